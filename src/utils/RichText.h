#pragma once

#include <QColor>
#include <QString>

// The views build their rich texts with <font size='N'> meaning N pixels,
// while Qt's rich text reads that attribute as an HTML size from 1 to 7. The
// built strings stay as they are (they are what the views compose and what
// their tests compare); this turns one into what a Qt text widget shows.
class RichText
{
public:
    RichText() = delete;

    // Every <font> tag becomes a <span> whose style carries the tag's size in
    // pixels, its colour and its face; every </font> becomes </span>. A size
    // given as "N * _ScalingText" is multiplied by textScale; a plain number
    // is taken as it stands. A size that is not a number is dropped, and so
    // is a closing tag without its opening one. Everything else is kept.
    // A size below `leastPixels` is raised to it, for texts whose fixed sizes
    // would be too small to read at the window's text scale. With a `ground`,
    // a colour that would not read on it takes its nearest shade that does.
    static QString ForDisplay(const QString &html, double textScale = 1.0, double leastPixels = 0,
                              const QColor &ground = {});

    // The pixel size a size attribute stands for, or a negative number when
    // it is neither a number nor a number times "_ScalingText".
    static double PixelSize(const QString &sizeAttribute, double textScale = 1.0);

    // Controller-supplied text (a device name, an address) made safe to put
    // between tags.
    static QString Escaped(const QString &text);
};
