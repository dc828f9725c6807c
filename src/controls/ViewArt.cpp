#include "controls/ViewArt.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>

#include "controls/StatusPanelStates.h"

namespace {

QPixmap blank(QSize size)
{
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void roundBadge(QPainter &p, const QRectF &r, const QColor &light, const QColor &dark)
{
    QRadialGradient g(r.center() - QPointF(r.width() * 0.15, r.height() * 0.2), r.width() * 0.7);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.setPen(QPen(dark.darker(150), r.width() / 16.0));
    p.drawEllipse(r);
}

QPainterPath trianglePath(const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.center().x(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

// Two chain links across the square, as the link pictures share them.
void chain(QPainter &p, double s, const QColor &color)
{
    p.save();
    p.translate(s / 2, s / 2);
    p.rotate(-40);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, s * 0.11, Qt::SolidLine, Qt::RoundCap));
    const double w = s * 0.42;
    const double h = s * 0.24;
    p.drawRoundedRect(QRectF(-w + s * 0.06, -h / 2, w, h), h / 2, h / 2);
    p.drawRoundedRect(QRectF(-s * 0.06, -h / 2, w, h), h / 2, h / 2);
    p.restore();
}

} // namespace

namespace {

// A bevelled frame whose middle stays see-through.
QPixmap frame(QSize size, int border, double radius, int middleAlpha)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath outer;
    outer.addRoundedRect(r, radius, radius);
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(border, border, -border, -border), radius / 2, radius / 2);

    QLinearGradient metal(r.topLeft(), r.bottomLeft());
    metal.setColorAt(0, QColor(245, 245, 245));
    metal.setColorAt(0.5, QColor(150, 150, 150));
    metal.setColorAt(1, QColor(70, 70, 70));
    p.fillPath(outer.subtracted(inner), metal);
    QLinearGradient glass(r.topLeft(), r.bottomLeft());
    glass.setColorAt(0, QColor(255, 255, 255, middleAlpha));
    glass.setColorAt(0.5, QColor(255, 255, 255, 0));
    glass.setColorAt(1, QColor(0, 0, 0, middleAlpha));
    p.fillPath(inner, glass);
    p.setPen(QPen(QColor(25, 25, 25), 1));
    p.drawPath(outer);
    p.setPen(QPen(QColor(40, 40, 40, 180), 1));
    p.drawPath(inner);
    return pixmap;
}

} // namespace

namespace ViewArt {

namespace {

// Every picture is drawn once per size and state and shared by all views:
// the rows of a long device list show the same few icons.
QString keyPart(int n)
{
    return QString::number(n);
}
QString keyPart(QSize size)
{
    return QString::number(size.width()) + u'x' + QString::number(size.height());
}
QString keyPart(const QString &text)
{
    return text;
}

template <class... Parts>
QString key(const char *picture, const Parts &...parts)
{
    QString k = QStringLiteral("ViewArt/") + QLatin1String(picture);
    ((k += u'/' + keyPart(parts)), ...);
    return k;
}

template <class Draw>
QPixmap cached(const QString &key, Draw draw)
{
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = draw();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}


QPixmap drawRowIcon(const QString &status, int size)
{
    using S = StatusPanelStates;
    QPixmap pixmap = blank(QSize(size, size));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QRectF inner(s * 0.08, s * 0.08, s * 0.84, s * 0.84);

    if (status == S::STATUS_WARNING || status == S::STATUS_NEUTRAL) {
        p.setBrush(QColor(0xFFD21F));
        p.setPen(QPen(QColor(0x8A6A00), s / 16));
        p.drawPath(trianglePath(inner));
        p.setPen(QPen(Qt::black, s * 0.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s / 2, s * 0.38), QPointF(s / 2, s * 0.62));
        p.drawPoint(QPointF(s / 2, s * 0.76));
    } else if (status == S::STATUS_ERROR) {
        roundBadge(p, inner, QColor(0xFF7A6E), QColor(0xC0120A));
        p.setPen(QPen(Qt::white, s * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.35, s * 0.35), QPointF(s * 0.65, s * 0.65));
        p.drawLine(QPointF(s * 0.65, s * 0.35), QPointF(s * 0.35, s * 0.65));
    } else if (status == S::STATUS_CONNECTING) {
        roundBadge(p, inner, QColor(0x9FD0FF), QColor(0x1F5FA8));
        chain(p, s, Qt::white);
    } else if (status == S::STATUS_BUSY) {
        roundBadge(p, inner, QColor(0xFFB27A), QColor(0xB04A00));
        chain(p, s, Qt::white);
        p.setPen(QPen(QColor(0xD00000), s * 0.11, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.25, s * 0.75), QPointF(s * 0.75, s * 0.25));
    } else if (status == S::STATUS_DISABLED) {
        roundBadge(p, inner, QColor(0xC8C8C8), QColor(0x6A6A6A));
        chain(p, s, QColor(0x3A3A3A));
    } else {
        roundBadge(p, inner, QColor(0x9CF08C), QColor(0x1E8A12));
        p.setPen(QPen(Qt::white, s * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(s * 0.3, s * 0.52);
        tick.lineTo(s * 0.45, s * 0.66);
        tick.lineTo(s * 0.7, s * 0.36);
        p.drawPath(tick);
    }
    return pixmap;
}

QPixmap drawDeleteButtonSkin(ButtonSkin skin, int size)
{
    QPixmap pixmap = blank(QSize(size, size));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QColor light(0xE8584C), dark(0x8C1A12), cross(Qt::white);
    switch (skin) {
    case ButtonSkin::Up:
        break;
    case ButtonSkin::Over:
        light = QColor(0xFF8A7E);
        dark = QColor(0xB0241A);
        break;
    case ButtonSkin::Down:
        light = QColor(0x9C2A20);
        dark = QColor(0x5A0C06);
        cross = QColor(0xDDDDDD);
        break;
    case ButtonSkin::Disabled:
        light = QColor(0xB8B8B8);
        dark = QColor(0x6E6E6E);
        cross = QColor(0xE6E6E6);
        break;
    }
    const double inset = skin == ButtonSkin::Down ? s * 0.1 : s * 0.06;
    roundBadge(p, QRectF(inset, inset, s - 2 * inset, s - 2 * inset), light, dark);
    p.setPen(QPen(cross, s * 0.13, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
    p.drawLine(QPointF(s * 0.66, s * 0.34), QPointF(s * 0.34, s * 0.66));
    return pixmap;
}

QPixmap drawNamePlate(QSize size)
{
    return frame(size, ViewArt::NAME_PLATE_BORDER, ViewArt::NamePlateRadius(size), 90);
}

QPixmap drawDropArrow(int size, bool highlighted)
{
    QPixmap pixmap = blank(QSize(size, size));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath arrow;
    arrow.moveTo(s * 0.15, s * 0.3);
    arrow.lineTo(s * 0.85, s * 0.3);
    arrow.lineTo(s * 0.5, s * 0.78);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 20, 20), s / 12));
    p.setBrush(highlighted ? QColor(0xFFFFFF) : QColor(0x606060));
    p.drawPath(arrow);
    return pixmap;
}


QPixmap drawMonitorBackground(QSize size)
{
    return frame(size, 6, 12, 60);
}

QPixmap drawGrowPane(QSize size)
{
    return frame(size, 5, 10, 40);
}

QPixmap drawPageBar(QSize size)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    QLinearGradient metal(0, 0, 0, size.height());
    metal.setColorAt(0, QColor(210, 210, 210));
    metal.setColorAt(0.5, QColor(150, 150, 150));
    metal.setColorAt(1, QColor(95, 95, 95));
    p.fillRect(pixmap.rect(), metal);
    p.setPen(QColor(40, 40, 40));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QPixmap drawShrinkButton(int size, bool hovered)
{
    QPixmap pixmap = blank(QSize(size, size));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setBrush(hovered ? QColor(0xFFFFFF) : QColor(0xB0B0B0));
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s / 5, s / 5);
    QPainterPath arrow;
    arrow.moveTo(s * 0.22, s * 0.38);
    arrow.lineTo(s * 0.78, s * 0.38);
    arrow.lineTo(s * 0.5, s * 0.72);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawPath(arrow);
    return pixmap;
}

QPixmap drawSimulatorTab(QSize size)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient metal(r.topLeft(), r.topRight());
    metal.setColorAt(0, QColor(90, 90, 90));
    metal.setColorAt(1, QColor(200, 200, 200));
    p.setBrush(metal);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.drawRoundedRect(r, 6, 6);
    // A small front panel: a screen and a row of keys.
    const double w = r.width();
    p.setBrush(QColor(0x2E4F2E));
    p.drawRect(QRectF(w * 0.2, r.height() * 0.18, w * 0.6, r.height() * 0.3));
    p.setBrush(QColor(40, 40, 40));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(w * 0.5, r.height() * (0.6 + 0.12 * i)), w * 0.1, w * 0.1);
    return pixmap;
}

QPixmap drawAlertIcon(const QString &iconName, int size)
{
    enum Shape { Circle, Triangle, Square };
    struct Look
    {
        Shape shape;
        QRgb color;
        const char *glyph;
    };
    static const QHash<QString, Look> looks{
        {QStringLiteral("temperature"), {Circle, 0xD0201A, "T"}},
        {QStringLiteral("memory"), {Square, 0xD0201A, "M"}},
        {QStringLiteral("input-lower"), {Circle, 0x2C6FD0, "<"}},
        {QStringLiteral("limit"), {Triangle, 0xF2B600, "I"}},
        {QStringLiteral("shorted-sensor"), {Triangle, 0xF2B600, "S"}},
        {QStringLiteral("defcon"), {Square, 0xD0201A, "D"}},
        {QStringLiteral("battery"), {Square, 0xD0201A, "B"}},
        {QStringLiteral("input-high"), {Circle, 0xD0201A, ">"}},
        {QStringLiteral("arc-fault"), {Circle, 0xD0201A, "A"}},
        {QStringLiteral("ground-fault"), {Circle, 0xD0201A, "G"}},
        {QStringLiteral("partial-shade"), {Triangle, 0xF2B600, "P"}},
        {QStringLiteral("low-light"), {Circle, 0x2C6FD0, "L"}},
        {QStringLiteral("kalvoc"), {Triangle, 0xF2B600, "K"}},
        {QStringLiteral("snow"), {Circle, 0x2C6FD0, "*"}},
        {QStringLiteral("lock"), {Square, 0x2C6FD0, "#"}},
        {QStringLiteral("clock"), {Triangle, 0xF2B600, "C"}},
    };
    const Look look = looks.value(iconName, Look{Circle, 0x808080, "?"});

    QPixmap pixmap = blank(QSize(size, size));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QRectF r(s * 0.05, s * 0.05, s * 0.9, s * 0.9);
    const QColor fill = QColor::fromRgb(look.color);
    p.setPen(QPen(fill.darker(170), qMax(1.0, s / 14)));
    p.setBrush(fill);
    QRectF textRect = r;
    switch (look.shape) {
    case Circle:
        p.drawEllipse(r);
        break;
    case Square:
        p.drawRoundedRect(r, s * 0.15, s * 0.15);
        break;
    case Triangle:
        p.drawPath(trianglePath(r));
        textRect = r.adjusted(0, s * 0.25, 0, 0);
        break;
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qMax(6, int(s * (look.shape == Triangle ? 0.45 : 0.6))));
    p.setFont(font);
    p.setPen(look.shape == Triangle ? Qt::black : Qt::white);
    p.drawText(textRect, Qt::AlignCenter, QString::fromLatin1(look.glyph));
    return pixmap;
}

} // namespace

QPixmap RowIcon(const QString &status, int size)
{
    return cached(key("RowIcon", status, size), [&] { return drawRowIcon(status, size); });
}

QPixmap DeleteButtonSkin(ButtonSkin skin, int size)
{
    return cached(key("DeleteButtonSkin", int(skin), size), [&] { return drawDeleteButtonSkin(skin, size); });
}

double NamePlateRadius(QSize size)
{
    return qMin(size.width(), size.height()) * 0.18;
}

QPixmap NamePlate(QSize size)
{
    return cached(key("NamePlate", size), [&] { return drawNamePlate(size); });
}

QPixmap DropArrow(int size, bool highlighted)
{
    return cached(key("DropArrow", size, int(highlighted)), [&] { return drawDropArrow(size, highlighted); });
}

QPixmap MonitorBackground(QSize size)
{
    return cached(key("MonitorBackground", size), [&] { return drawMonitorBackground(size); });
}

QPixmap GrowPane(QSize size)
{
    return cached(key("GrowPane", size), [&] { return drawGrowPane(size); });
}

QPixmap PageBar(QSize size)
{
    return cached(key("PageBar", size), [&] { return drawPageBar(size); });
}

QPixmap ShrinkButton(int size, bool hovered)
{
    return cached(key("ShrinkButton", size, int(hovered)), [&] { return drawShrinkButton(size, hovered); });
}

QPixmap SimulatorTab(QSize size)
{
    return cached(key("SimulatorTab", size), [&] { return drawSimulatorTab(size); });
}

QPixmap AlertIcon(const QString &iconName, int size)
{
    return cached(key("AlertIcon", iconName, size), [&] { return drawAlertIcon(iconName, size); });
}

} // namespace ViewArt
