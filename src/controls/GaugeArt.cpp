#include "GaugeArt.h"

#include "controls/AppFonts.h"

#include <QCache>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {
QImage canvas(QSizeF size, qreal ratio)
{
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// A small sun over the maker's name, faint on the dial.
void drawEmblem(QPainter &p, QPointF centre, qreal radius)
{
    const QColor ink(196, 120, 32, 90);
    p.setPen(QPen(ink, radius / 6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * std::numbers::pi / 6;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(centre + dir * radius * 0.75, centre + dir * radius * 1.1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(centre, radius * 0.5, radius * 0.5);
    QFont font = GaugeArt::DisplayFont();
    font.setPixelSize(std::max(6, int(radius * 0.7)));
    font.setLetterSpacing(QFont::PercentageSpacing, 130);
    p.setFont(font);
    p.setPen(QColor(80, 70, 60, 110));
    const QRectF text(centre.x() - radius * 4, centre.y() + radius * 1.25, radius * 8, radius * 1.2);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("VANTREL"));
}

QImage drawDial(QSize size, bool withEmblem, qreal ratio)
{
    QImage image = canvas(size, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    const qreal ring = std::max(2.0, size.width() * 0.035);

    QLinearGradient metal(outer.topLeft(), outer.bottomRight());
    metal.setColorAt(0, QColor(214, 216, 220));
    metal.setColorAt(0.5, QColor(120, 124, 130));
    metal.setColorAt(1, QColor(60, 62, 66));
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawEllipse(outer);

    const QRectF face = outer.adjusted(ring, ring, -ring, -ring);
    QRadialGradient paper(face.center(), face.width() / 2);
    paper.setColorAt(0, QColor(250, 248, 240));
    paper.setColorAt(0.8, QColor(240, 236, 222));
    paper.setColorAt(1, QColor(218, 212, 196));
    p.setBrush(paper);
    p.drawEllipse(face);

    if (withEmblem)
        drawEmblem(p, QPointF(size.width() / 2.0, size.height() * 0.45), size.height() / 16.0);
    return image;
}

QImage drawPlaque(qreal ratio)
{
    QImage image = canvas(GaugeArt::PLAQUE_SIZE, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, GaugeArt::PLAQUE_SIZE.width() - 1.0, GaugeArt::PLAQUE_SIZE.height() - 1.0);
    QLinearGradient glass(r.topLeft(), r.bottomLeft());
    glass.setColorAt(0, QColor(206, 220, 196));
    glass.setColorAt(1, QColor(176, 194, 168));
    p.setPen(QPen(QColor(70, 72, 76), 1));
    p.setBrush(glass);
    p.drawRoundedRect(r, 2.5, 2.5);
    return image;
}

QImage drawFaceplate(QSize size, const QList<QRectF> &openings, qreal ratio)
{
    QImage image = canvas(size, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate(0, 0, size.width(), size.height());
    QLinearGradient graphite(plate.topLeft(), plate.bottomLeft());
    graphite.setColorAt(0, QColor(72, 76, 82));
    graphite.setColorAt(1, QColor(38, 40, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(graphite);
    p.drawRoundedRect(plate, 14, 14);

    // Fine horizontal brushing.
    p.setPen(QPen(QColor(255, 255, 255, 10), 1));
    for (int y = 2; y < size.height(); y += 3)
        p.drawLine(QPointF(0, y + 0.5), QPointF(size.width(), y + 0.5));

    // A chrome ring round every opening, then the opening itself.
    for (const QRectF &o : openings) {
        const qreal ring = std::max(3.0, o.width() * 0.03);
        QLinearGradient chrome(o.topLeft(), o.bottomRight());
        chrome.setColorAt(0, QColor(236, 238, 240));
        chrome.setColorAt(1, QColor(96, 100, 106));
        p.setPen(Qt::NoPen);
        p.setBrush(chrome);
        p.drawEllipse(o.adjusted(-ring, -ring, ring, ring));
    }
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    for (const QRectF &o : openings)
        p.drawEllipse(o.adjusted(1, 1, -1, -1));
    return image;
}

QImage drawLamp(int size, qreal ratio)
{
    QImage image = canvas(QSizeF(size, size), ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    const qreal r = size * 0.34;
    p.setPen(Qt::NoPen);
    QLinearGradient bezel(c - QPointF(r, r), c + QPointF(r, r));
    bezel.setColorAt(0, QColor(220, 222, 226));
    bezel.setColorAt(1, QColor(80, 82, 88));
    p.setBrush(bezel);
    p.drawEllipse(c, r, r);
    QRadialGradient glass(c - QPointF(r * 0.3, r * 0.3), r);
    glass.setColorAt(0, QColor(250, 250, 250));
    glass.setColorAt(0.6, QColor(200, 204, 200));
    glass.setColorAt(1, QColor(150, 154, 150));
    p.setBrush(glass);
    p.drawEllipse(c, r * 0.78, r * 0.78);
    return image;
}

// Every picture is drawn once per size and shared by all dashboards.
template <class Draw>
QImage cached(const QString &key, Draw draw)
{
    static QCache<QString, QImage> pictures(64 * 1024 * 1024);
    if (const QImage *image = pictures.object(key))
        return *image;
    const QImage image = draw();
    pictures.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

QString sizeKey(QSizeF size, qreal ratio)
{
    return QStringLiteral("%1x%2@%3").arg(size.width()).arg(size.height()).arg(ratio);
}
} // namespace

QImage GaugeArt::Dial(QSize size, bool withEmblem, qreal ratio)
{
    return cached(QStringLiteral("dial/%1/").arg(int(withEmblem)) + sizeKey(size, ratio),
                  [&] { return drawDial(size, withEmblem, ratio); });
}

QImage GaugeArt::Plaque(qreal ratio)
{
    return cached(QStringLiteral("plaque/") + sizeKey(PLAQUE_SIZE, ratio), [&] { return drawPlaque(ratio); });
}

QImage GaugeArt::Faceplate(QSize size, const QList<QRectF> &openings, qreal ratio)
{
    QString key = QStringLiteral("faceplate/") + sizeKey(size, ratio);
    for (const QRectF &o : openings)
        key += QStringLiteral("/%1,%2,%3,%4").arg(o.x()).arg(o.y()).arg(o.width()).arg(o.height());
    return cached(key, [&] { return drawFaceplate(size, openings, ratio); });
}

QImage GaugeArt::Lamp(int size, qreal ratio)
{
    return cached(QStringLiteral("lamp/") + sizeKey(QSizeF(size, size), ratio), [&] { return drawLamp(size, ratio); });
}

QFont GaugeArt::DisplayFont()
{
    QFont font;
    // The face the application ships with.
    AppFonts::Load();
    font.setFamily(AppFonts::PANEL_FAMILY);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont GaugeArt::ReadoutFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setBold(true);
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
