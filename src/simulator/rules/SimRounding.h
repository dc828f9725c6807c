#pragma once

#include <QString>

// The value editors' rounding routines. Each takes a number and returns a
// number; none keeps state or formats text, and none gives -0 (a result of
// zero is always +0, so it shows as "0").
namespace SimRound {

// To `decimals` decimals, nearest, a product exactly halfway going to the
// greater whole number (2.5 gives 3, -2.5 gives -2). The product is taken in
// double precision as it stands: 1.005 to two decimals gives 1.
double toDecimals(double value, int decimals);
inline double toTenths(double value) { return toDecimals(value, 1); }
inline double toHundredths(double value) { return toDecimals(value, 2); }

// To a multiple of 1/factor: upward when `direction` is "up", downward for
// any other text. A value that lies on the grid but for the slip of a
// floating-point sum (16.1 + 0.1 is 16.200000000000003) counts as on the
// grid and is returned as that grid value, in either direction.
double directed(double value, double factor, const QString &direction);

// Cut after `digits` decimals of the value's shown text: nothing is rounded.
double cut(double value, int digits);

// The routines by the editors that call them.
inline double myDecimal2(double value) { return toTenths(value); }   // wizard absorb volts
inline double myDecimal3(double value) { return toTenths(value); }   // wizard float volts
inline double myDecimal4(double value) { return toTenths(value); }   // wizard equalize volts
inline double myDecimal4a(double value) { return toTenths(value); }  // charge volts, quick set, end amps, tweaks
inline double myDecimal4ab(double value) { return toTenths(value); } // equalize volts editor
inline double myDecimal5(double value) { return toHundredths(value); }   // backlight
inline double myDecimal5gh(double value) { return toHundredths(value); } // contrast
inline double myDecimal6(double value) { return toHundredths(value); }   // limits low value
inline double myDecimal6a(double value) { return toHundredths(value); }  // limits high value
inline double myDecimal22(double value, double factor, const QString &direction)
{
    return directed(value, factor, direction); // aux thresholds
}
inline double myDecimal(double value, int digits) { return cut(value, digits); } // module short-circuit current

} // namespace SimRound
