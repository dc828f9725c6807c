#pragma once

#include <QColor>
#include <QImage>

// Pixel filters for the dashboard's own drawings: drop shadows, bevels, glows
// and a colour filter. They run once when a picture is made and are cached by
// their callers, never per frame. Blur sizes are the width of the blur in
// device pixels; results are ARGB32 premultiplied and keep the input's
// device pixel ratio.
class ImageEffects
{
public:
    // The alpha channel of an image as an Alpha8 image.
    static QImage AlphaMask(const QImage &image);

    // Blurs an Alpha8 image in place; outside the image counts as transparent.
    static void BlurAlpha(QImage &alpha8, int blur);

    // One colour at `alpha` shaped by an Alpha8 mask.
    static QImage Colourise(const QImage &alpha8, const QColor &color, qreal alpha);

    // The image's silhouette in one colour, blurred, in an image of the same
    // size; the caller draws it offset. Leave room for the blur around the shape.
    static QImage DropShadow(const QImage &image, const QColor &color, qreal alpha, int blur);

    // An inner bevel: light on the edges facing away from `angle` (degrees,
    // screen angles), shade on those facing it; `distance` is the bevel's depth.
    static void Bevel(QImage &image, qreal distance, qreal angle, const QColor &highlight,
                      qreal highlightAlpha, const QColor &shadow, qreal shadowAlpha, int blur);

    // The image over a blurred glow of its shape; leave room for the glow.
    static QImage Glow(const QImage &image, const QColor &color, int blur, qreal strength);

    // Keeps only the green channel.
    static void KeepGreenOnly(QImage &image);
};
