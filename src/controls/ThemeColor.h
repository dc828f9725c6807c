#pragma once

#include <QColor>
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

} // namespace ThemeColor
