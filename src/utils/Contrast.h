#pragma once

#include <QColor>

// How well a text colour reads on the ground behind it, by the usual
// accessibility measure: the ratio of the two colours' relative luminances,
// each plus 0.05, from 1:1 (the same) to 21:1 (black on white).
namespace Contrast {

// The least ratio of normal text, of large text (18 pt, or 14 pt bold) and
// of the text of a disabled control, which only has to read as disabled.
constexpr double NORMAL_TEXT = 4.5;
constexpr double LARGE_TEXT = 3.0;
constexpr double DISABLED_TEXT = 3.0;
// What the application aims at when it chooses a colour, a little above the
// least: the thin strokes of small text never show their colour whole.
constexpr double MARGIN = 1.1;

// Relative luminance of the colour's red, green and blue (alpha ignored).
double Luminance(const QColor &color);
double Ratio(const QColor &a, const QColor &b);

// Whether a font of that pixel size counts as large (at 96 pixels an inch).
bool IsLargeText(double pixels, bool bold);

// `from` moved a fraction `t` (0 to 1) of the way to `to`, alpha kept.
QColor Mix(const QColor &from, const QColor &to, double t);

// The colour itself when it reaches `least` on `ground`; otherwise the shade
// of it nearest to it, towards black or towards white, that does; when none
// does, black or white, whichever reads better.
QColor ReadableShade(const QColor &color, const QColor &ground, double least = NORMAL_TEXT);

} // namespace Contrast
