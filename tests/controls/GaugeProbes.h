#pragma once

#include <QDir>
#include <QImage>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

// Pixel probes for screenshots of gauges.
namespace GaugeProbes {

// The point `distance` along a needle turned `degrees` from straight up.
inline QPointF alongNeedle(QPointF pivot, double degrees, double distance)
{
    const double a = degrees * std::numbers::pi / 180;
    return pivot + QPointF(std::sin(a), -std::cos(a)) * distance;
}

// The darkest grey level in the square of `radius` round a point.
inline int darkest(const QImage &image, QPointF at, int radius = 2)
{
    int least = 255;
    const QPoint c = at.toPoint();
    for (int y = c.y() - radius; y <= c.y() + radius; ++y) {
        for (int x = c.x() - radius; x <= c.x() + radius; ++x) {
            if (image.rect().contains(x, y))
                least = std::min(least, qGray(image.pixel(x, y)));
        }
    }
    return least;
}

// Whether a dark needle crosses every probe point from `from` to `to` pixels
// out from the pivot.
inline bool needleAlong(const QImage &image, QPointF pivot, double degrees, double from, double to)
{
    for (double d = from; d <= to; d += 5) {
        if (darkest(image, alongNeedle(pivot, degrees, d)) > 110)
            return false;
    }
    return true;
}

inline bool nothingDarkAlong(const QImage &image, QPointF pivot, double degrees, double from, double to)
{
    for (double d = from; d <= to; d += 5) {
        if (darkest(image, alongNeedle(pivot, degrees, d)) < 150)
            return false;
    }
    return true;
}

// A needle along `degrees` and nothing dark along the mirror angle: the
// needle points there and not merely somewhere.
inline bool needleTurned(const QImage &image, QPointF pivot, double degrees, double from, double to)
{
    return needleAlong(image, pivot, degrees, from, to) && nothingDarkAlong(image, pivot, -degrees, from, to);
}

// A lit AUX lamp: strongly green, next to no red or blue.
inline bool isLitGreen(QRgb px)
{
    return qGreen(px) > 120 && qRed(px) < 40 && qBlue(px) < 40;
}

inline void saveArtifact(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("VANTREL_TEST_ARTIFACTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name));
}

} // namespace GaugeProbes
