#pragma once

#include <QString>

// Zero-padded numbers and durations for the views.
class TvNumberFormatter
{
public:
    TvNumberFormatter() = delete;

    // The number's shortest decimal text, padded with "0" to `width`
    // characters (after the sign of a negative number); a longer text is
    // returned whole.
    static QString toFixWidthString(double number, int width);
    // "hh:mm:ss" from whole seconds; hours do not wrap at 24, so 360000
    // seconds give "100:00:00". The seconds are taken as an unsigned 32-bit
    // number, as the controller's timers are.
    static QString timeFormatter(double seconds);
};
