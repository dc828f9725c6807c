#include "AuxLamp.h"

#include <QPainter>

#include "controls/GaugeArt.h"
#include "controls/ImageEffects.h"

namespace {
constexpr int GLOW_BLUR = 6;
constexpr qreal GLOW_STRENGTH = 2;
} // namespace

AuxLamp::AuxLamp(int auxNumber, QWidget *parent) : QWidget(parent), _auxNumber(auxNumber)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resetTooltip();
}

QString AuxLamp::StatusTooltip(int auxNumber)
{
    return QStringLiteral("AUX %1 Status").arg(auxNumber);
}

QString AuxLamp::ActiveTooltip(int auxNumber)
{
    return QStringLiteral("AUX %1 active at 12V").arg(auxNumber);
}

QString AuxLamp::OffTooltip(int auxNumber)
{
    return QStringLiteral("AUX %1 Off").arg(auxNumber);
}

void AuxLamp::resetTooltip()
{
    setToolTip(StatusTooltip(_auxNumber));
}

void AuxLamp::setActive(bool active)
{
    setToolTip(active ? ActiveTooltip(_auxNumber) : OffTooltip(_auxNumber));
    if (_active == active)
        return;
    _active = active;
    update();
}

void AuxLamp::resizeEvent(QResizeEvent *event)
{
    _unlit = QImage();
    QWidget::resizeEvent(event);
}

void AuxLamp::buildPictures()
{
    const qreal ratio = devicePixelRatioF();
    _unlit = GaugeArt::Lamp(std::min(width(), height()), ratio);
    // A green glow round the lens, then only the green channel kept, which
    // tints the pale glass green.
    _lit = ImageEffects::Glow(_unlit, QColor(0, 255, 0), int(GLOW_BLUR * ratio), GLOW_STRENGTH);
    ImageEffects::KeepGreenOnly(_lit);
    _lit.setDevicePixelRatio(ratio);
}

void AuxLamp::paintEvent(QPaintEvent *)
{
    if (_unlit.isNull() || _unlit.devicePixelRatio() != devicePixelRatioF())
        buildPictures();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), _active ? _lit : _unlit);
}
