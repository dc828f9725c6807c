#pragma once

#include <QString>
#include <QStringList>

// Scale arithmetic of the analog gauge: the divisions and tick labels of a
// scale, the needle's half sweep and angle, and the digital readout's text.
// Graticule angles are screen angles (0° right, clockwise, -90° straight up);
// needle angles are measured from straight up, positive to the right.
class GaugeScale
{
public:
    // The arc starts 44° right of straight up and runs 85° counter-clockwise.
    static constexpr double ARC_START = -46.0;
    static constexpr double ARC_SWEEP = 85.0;
    // The arc's centre lies this far below the needle pivot.
    static constexpr double ARC_DROP = 25.0;
    static constexpr double TICK_LENGTH = 7.0;

    struct Divisions
    {
        int intervals;
        bool wholeNumbers;
    };

    // 3, 4 or 5 intervals with whole-number labels when (max - min) divides
    // by them, tried in that order; otherwise 4 with up to two decimals.
    static Divisions DivisionsFor(double min, double max);

    // One label per division, from the right end (max) to the left end (min).
    static QStringList TickLabels(double min, double max);

    // Screen angle of division k of n.
    static double DivisionAngle(int k, int n) { return ARC_START - k * ARC_SWEEP / n; }

    // Radius of the graticule for a pivot at height py.
    static double ArcRadius(double py) { return py * 13.0 / 20.0; }

    // The needle's half sweep in whole degrees for a pivot at height py.
    static int HalfSweep(double py);

    // Needle angle for value/scale on min..max; pinned to the ends outside
    // them, at the left end for an empty range or a value that is no number.
    static double NeedleAngle(double value, double scale, double min, double max, int halfSweep);

    // The readout shows the raw value: rounded to `precision` decimals, or
    // cut toward zero when precision is 0. A value that is no number shows 0.
    static QString ReadoutText(double value, uint precision);

    // "x1000" above 1, "÷0.5" below 1, empty for 1.
    static QString ScaleLabelText(double scale);

    // Plain shortest decimal form, never with an exponent.
    static QString ShortestDecimal(double value);

private:
    static QString WholeLabel(double value);
    static QString DecimalLabel(double value);
};
