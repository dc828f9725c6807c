#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QRegion>
#include <QString>

#include <optional>

// A widget that paints its texts itself tells where it puts them, so a check
// of the window's layout can see whether each one has room and stays clear of
// the others.
class PaintedTexts
{
public:
    struct Text
    {
        QString text;
        QRectF drawn; // where the glyphs go, in the widget's coordinates
        QRectF room;  // the box the text is given; empty: the whole widget
    };

    virtual ~PaintedTexts() = default;
    virtual QList<Text> paintedTexts() const = 0;
    // The part of the widget that hides what lies beneath it; none: all of it.
    virtual std::optional<QRegion> paintedShape() const { return std::nullopt; }
};
