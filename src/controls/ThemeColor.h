#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// The text colour that goes with a theme colour: light text on dark colours.
// The name switcher and the monitor view use the same rule.
namespace ThemeColor {

constexpr quint32 LIGHT_TEXT = 0xEEEEEE;
constexpr quint32 DARK_TEXT = 0x000000;
constexpr quint32 DEFAULT_THEME = 0x00FF00;

constexpr quint32 TextColorFor(quint32 rgb)
{
    const quint32 sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    return sum < 230 ? LIGHT_TEXT : DARK_TEXT;
}

inline QColor ToQColor(quint32 rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | (rgb & 0xFFFFFFu)));
}

// What a text of that colour is drawn in on that ground: the colour itself
// where it reads there with a little to spare, else its nearest shade that
// does. The rule above
// goes by the sum of the three components alone, which leaves black on a
// pure blue (2.4:1) and light grey on a bright red (4.3:1).
QColor Ink(const QColor &text, const QColor &ground);
// What the same text is drawn in on a disabled control: half way to the
// ground, and still legible as disabled.
QColor DisabledInk(const QColor &text, const QColor &ground);

// `ground` moved a fraction `t` of the way away from `ink` (towards white
// under a dark ink, towards black under a light one): a field or a pressed
// button that stands apart from its ground and whose text reads even better.
QColor AwayFrom(const QColor &ground, const QColor &ink, double t);

// The palette of the widgets that lie on a ground of one colour (a menu in
// the theme colour): texts in the ground's ink, fields, buttons and
// selections drawn so that every text on them reads, disabled texts legible
// as disabled. Roles it does not concern are taken from `base`.
QPalette GroundPalette(const QPalette &base, const QColor &ground, const QColor &text);

} // namespace ThemeColor
