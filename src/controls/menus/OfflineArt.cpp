#include "controls/menus/OfflineArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace OfflineArt {

QImage Logo(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawn in the logo's own coordinates and stretched to the size asked.
    p.scale(qreal(size.width()) / LOGO_SIZE.width(), qreal(size.height()) / LOGO_SIZE.height());

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(LOGO_GROUND));
    p.drawRoundedRect(QRectF(0, 0, LOGO_SIZE.width(), LOGO_SIZE.height()), 14, 14);

    const QPointF sun(80, 62);
    p.setBrush(QColor(LOGO_SUN));
    p.drawEllipse(sun, 26, 26);
    p.setPen(QPen(QColor(LOGO_SUN), 4, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 12; ++ray) {
        const double a = ray * std::numbers::pi / 6;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(sun + dir * 33, sun + dir * 43);
    }

    const QColor outline(0xf2, 0xf2, 0xf2);
    p.setPen(QPen(outline, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(150, 34, 110, 56), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawRoundedRect(QRectF(262, 50, 9, 24), 2, 2);
    // Three bars lit, one to go: charging.
    for (int bar = 0; bar < 4; ++bar) {
        p.setBrush(bar < 3 ? QColor(LOGO_CELL) : QColor(LOGO_CELL).darker(260));
        p.drawRect(QRectF(160 + bar * 24.5, 44, 18, 36));
    }

    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(40);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(font);
    p.setPen(outline);
    p.drawText(QRectF(0, 110, LOGO_SIZE.width(), 50), Qt::AlignCenter, QStringLiteral("VANTREL"));
    return image;
}

QImage CloseButton(int side, bool pointerOver)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal ring = qMax(1.5, side / 12.0);
    const QRectF circle = QRectF(0, 0, side, side).adjusted(ring, ring, -ring, -ring);
    const QColor cross = pointerOver ? QColor(Qt::white) : QColor(CLOSE_NORMAL_RING);
    p.setPen(QPen(pointerOver ? QColor(CLOSE_OVER_FILL) : QColor(CLOSE_NORMAL_RING), ring));
    p.setBrush(pointerOver ? QBrush(QColor(CLOSE_OVER_FILL)) : QBrush(Qt::NoBrush));
    p.drawEllipse(circle);
    p.setPen(QPen(cross, ring * 1.2, Qt::SolidLine, Qt::RoundCap));
    const qreal arm = side * 0.22;
    const QPointF c = circle.center();
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    return image;
}

} // namespace OfflineArt

PictureButton::PictureButton(QImage normal, QImage over, QWidget *parent)
    : QAbstractButton(parent), _normal(std::move(normal)), _overImage(std::move(over))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize PictureButton::sizeHint() const
{
    return _normal.size();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), _over && !_overImage.isNull() ? _overImage : _normal);
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    _over = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    _over = false;
    update();
    QAbstractButton::leaveEvent(event);
}
