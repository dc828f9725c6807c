#include "chart/Loading.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {
constexpr qreal PADDING = 5; // each side: the box is 10 pixels larger than the text each way
constexpr qreal CORNER = 6;
constexpr qreal SPINNER_GAP = 8;
constexpr qreal SPINNER_RADIUS = 7;
constexpr qreal DOT_RADIUS = 2.2;
constexpr int SHADOW_LAYERS = 4;
constexpr int TEXT_PIXEL_SIZE = 11;
} // namespace

Loading::Loading(const QString &text, qreal width, qreal height, QWidget *parent)
    : QWidget(parent), _text(text), _width(width), _height(height), _frames(new QTimer(this))
{
    QFont small = font();
    small.setPixelSize(TEXT_PIXEL_SIZE);
    setFont(small);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(qCeil(qMax<qreal>(0, width)), qCeil(qMax<qreal>(0, height)));
    connect(_frames, &QTimer::timeout, this, &Loading::advanceFrame);
    _frames->start(FRAME_INTERVAL_MS);
}

QRectF Loading::boxRect() const
{
    const QFontMetricsF fm(font());
    const QSizeF box(fm.horizontalAdvance(_text) + 2 * PADDING, fm.height() + 2 * PADDING);
    return QRectF(QPointF((_width - box.width()) / 2, (_height - box.height()) / 2), box);
}

QRectF Loading::spinnerRect() const
{
    const QRectF box = boxRect();
    const qreal size = 2 * (SPINNER_RADIUS + DOT_RADIUS);
    return QRectF(box.right() + SPINNER_GAP, box.center().y() - size / 2, size, size);
}

void Loading::advanceFrame()
{
    _angle = std::fmod(_angle + TURN_PER_FRAME, 360.0);
    update();
}

void Loading::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();

    // Soft shadow: a few widening, fading layers below and right of the box.
    painter.setPen(Qt::NoPen);
    for (int i = SHADOW_LAYERS; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(box.translated(2, 2).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), CORNER + i / 2.0,
                                CORNER + i / 2.0);
    }
    painter.setPen(QPen(QColor(BOX_OUTLINE), 1));
    painter.setBrush(QColor(BOX_FILL));
    painter.drawRoundedRect(box, CORNER, CORNER);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, _text);

    // Dot 0 is the darkest and leads; the others fade behind it.
    const QPointF centre = spinnerRect().center();
    const QColor dark(DOT_DARK);
    const QColor light(DOT_LIGHT);
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < DOTS; ++k) {
        const qreal t = qreal(k) / (DOTS - 1);
        const QColor shade = QColor::fromRgbF(dark.redF() + (light.redF() - dark.redF()) * t,
                                              dark.greenF() + (light.greenF() - dark.greenF()) * t,
                                              dark.blueF() + (light.blueF() - dark.blueF()) * t);
        const qreal radians = (_angle - k * 360.0 / DOTS) * std::numbers::pi / 180;
        painter.setBrush(shade);
        painter.drawEllipse(centre + QPointF(std::cos(radians), std::sin(radians)) * SPINNER_RADIUS, DOT_RADIUS,
                            DOT_RADIUS);
    }
}
