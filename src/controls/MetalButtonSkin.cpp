#include "controls/MetalButtonSkin.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

QColor rgba(QRgb rgb, double alpha)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    return c;
}

} // namespace

MetalButtonSkin::Colors MetalButtonSkin::ColorsFor(const QString &skinName)
{
    const QColor black6 = rgba(0x000000, 0.6);
    const QColor black75 = rgba(0x000000, 0.75);
    const QColor white6 = rgba(0xFFFFFF, 0.6);
    const QColor grey5 = rgba(0x444444, 0.5);
    const QColor clear = rgba(0x000000, 0);

    if (skinName == u"upSkin")
        return {clear, black6, white6};
    if (skinName == u"overSkin")
        return {grey5, black6, white6};
    if (skinName == u"downSkin" || skinName == u"selectedDownSkin" || skinName == u"selectedOverSkin")
        return {grey5, black75, clear};
    if (skinName == u"disabledSkin")
        return {std::nullopt, black75, rgba(0xFFFFFF, 0.75)};
    if (skinName == u"selectedUpSkin")
        return {rgba(0x000000, 0.25), rgba(0x000000, 1.75), rgba(0x000000, 0.75)};
    return {clear, std::nullopt, std::nullopt};
}

QString MetalButtonSkin::SkinName(bool enabled, bool checked, bool down, bool hovered)
{
    if (!enabled)
        return checked ? QStringLiteral("selectedDisabledSkin") : QStringLiteral("disabledSkin");
    if (checked) {
        if (down)
            return QStringLiteral("selectedDownSkin");
        return hovered ? QStringLiteral("selectedOverSkin") : QStringLiteral("selectedUpSkin");
    }
    if (down)
        return QStringLiteral("downSkin");
    return hovered ? QStringLiteral("overSkin") : QStringLiteral("upSkin");
}

void MetalButtonSkin::Draw(QPainter &painter, const QString &skinName, int w, int h)
{
    const Colors colors = ColorsFor(skinName);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (colors.fill)
        painter.fillRect(QRect(0, 0, w, h), *colors.fill);

    // The outline runs from the bottom left up, across and down: no bottom edge.
    // Lines sit on pixel centres so each covers exactly one pixel column or row.
    if (colors.border) {
        painter.setPen(QPen(*colors.border, 1));
        QPainterPath border;
        border.moveTo(0.5, h);
        border.lineTo(0.5, 0.5);
        border.lineTo(w - 0.5, 0.5);
        border.lineTo(w - 0.5, h);
        painter.drawPath(border);
    }
    if (colors.highlight) {
        painter.setPen(QPen(*colors.highlight, 1));
        QPainterPath highlight;
        highlight.moveTo(w - 1.5, h);
        highlight.lineTo(w - 1.5, 1.5);
        highlight.lineTo(1.5, 1.5);
        highlight.lineTo(1.5, h);
        painter.drawPath(highlight);
    }
    painter.restore();
}

MetalButton::MetalButton(const QString &label, QWidget *parent)
    : QPushButton(label, parent)
{
    setObjectName(MetalButtonSkin::STYLE_NAME);
    setAttribute(Qt::WA_Hover);
    setFlat(true);
}

QString MetalButton::CurrentSkinName() const
{
    return MetalButtonSkin::SkinName(isEnabled(), isChecked(), isDown(), underMouse());
}

void MetalButton::SetGround(const QColor &ground)
{
    _ground = ground;
    update();
}

void MetalButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    if (_ground.isValid())
        painter.fillRect(rect(), _ground);
    MetalButtonSkin::Draw(painter, CurrentSkinName(), width(), height());

    QStyleOptionButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionButton::Flat;
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
