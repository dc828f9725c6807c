#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>

// The dashboard's pictures, drawn in code at the size they are shown: gauge
// dials, the readout plaque, the faceplate with its openings and the AUX
// lamp. Sizes are logical pixels; `ratio` is device pixels per pixel.
class GaugeArt
{
public:
    static constexpr QSize PLAQUE_SIZE{55, 14};

    // A round dial face filling the size; the power dial carries the emblem.
    static QImage Dial(QSize size, bool withEmblem, qreal ratio = 1);
    static QImage Plaque(qreal ratio = 1);
    // A dark plate with round openings where the dials show through.
    static QImage Faceplate(QSize size, const QList<QRectF> &openings, qreal ratio = 1);
    // An unlit lamp lens (a pale glass that a colour filter can tint) in a
    // square of `size`, the lens leaving room for a glow.
    static QImage Lamp(int size, qreal ratio = 1);
    // The dashboard's display font.
    static QFont DisplayFont();
    // The readout's font: Verdana, bold, 12 pixels, or its nearest stand-in.
    static QFont ReadoutFont();
};
