#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QWidget>

// Screenshots of widget tests, kept under $VANTREL_TEST_ARTIFACTS (the build
// tree) so a person can look at what the pixel probes checked.
namespace ViewArtifacts {

inline QImage Grab(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Saves the image as <name>.png and tells whether it was written; without
// the variable nothing is saved and that counts as written.
inline bool Save(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("VANTREL_TEST_ARTIFACTS");
    if (dir.isEmpty())
        return true;
    // A name may hold folders of its own.
    const QString path = dir + u'/' + name + QStringLiteral(".png");
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    return image.save(path);
}

// How many distinct colours a region holds: a blank or broken widget has one.
inline int DistinctColors(const QImage &image, const QRect &region = {})
{
    const QRect r = region.isNull() ? image.rect() : region.intersected(image.rect());
    QList<QRgb> seen;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (!seen.contains(c)) {
                seen.append(c);
                if (seen.size() > 64)
                    return int(seen.size());
            }
        }
    }
    return int(seen.size());
}

// Whether some pixel of the region is within `tolerance` of the colour.
inline bool HasColorNear(const QImage &image, const QRect &region, QColor color, int tolerance = 24)
{
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) <= tolerance && qAbs(c.green() - color.green()) <= tolerance
                && qAbs(c.blue() - color.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

} // namespace ViewArtifacts
