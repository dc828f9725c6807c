#pragma once

#include <QDate>
#include <QString>

// Sunrise and sunset of the set-up wizard's site screen: the fractional-year
// series of the general solar position, with the panel's own constants, for
// a calendar date and a site (latitude north positive, longitude west
// positive), in local standard time of the longitude's nominal zone.
namespace SimSunTimes {

struct Day
{
    // Day of the year and its three partial terms.
    double n1 = 0, n2 = 0, n3 = 0, n = 0;
    double Y = 0;        // fractional year, radians
    double eqTime = 0;   // equation of time, minutes
    double decl = 0;     // declination, radians
    double zOffset = 0;  // local solar time against zone time, minutes
    double haRadians = 0;
    double ha = 0;       // hour angle, hours; not a number where the sun does not rise or set
    double solarNoon = 0;
    double sunRise = 0;  // decimal hours
    double sunSet = 0;
};

// The computation in the panel's order. Every year divisible by four counts
// as a leap year, and the year has 365 days in the fractional year.
Day compute(const QDate &date, double lat, double long_);

// "HH:MM" from a number's shortest text: the whole hours with a leading
// zero below 10, and the fraction's written digits times 60, cut to whole
// minutes. Not a number gives "NaN:Na".
QString convertToTime(const QString &hours);

// The time of day a computed hour value shows: a sunrise before midnight
// or a sunset after it, which the polar circles give, is written as the
// clock reads it on the previous or next day.
QString clockText(double hours);

} // namespace SimSunTimes
