#include "GaugeScale.h"

#include <QLocale>

#include <cmath>
#include <numbers>

namespace {
constexpr double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Qt writes a negative zero as "-0"; a label or readout of zero shows 0.
QString withoutNegativeZero(QString text)
{
    if (text.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (QChar c : QStringView(text).mid(1))
            allZero = allZero && (c == QLatin1Char('0') || c == QLatin1Char('.'));
        if (allZero)
            text.remove(0, 1);
    }
    return text;
}

QString fixed(double value, int decimals)
{
    return withoutNegativeZero(QString::number(value, 'f', decimals));
}
} // namespace

GaugeScale::Divisions GaugeScale::DivisionsFor(double min, double max)
{
    const double range = max - min;
    for (int n : {3, 4, 5}) {
        if (std::fmod(range, n) == 0)
            return {n, true};
    }
    return {4, false};
}

QStringList GaugeScale::TickLabels(double min, double max)
{
    const Divisions d = DivisionsFor(min, max);
    const double step = (max - min) / d.intervals;
    QStringList labels;
    double value = max;
    for (int k = 0; k < d.intervals; ++k) {
        labels << (d.wholeNumbers ? WholeLabel(value) : DecimalLabel(value));
        value -= step;
    }
    labels << ShortestDecimal(min);
    return labels;
}

QString GaugeScale::WholeLabel(double value)
{
    return fixed(value, 0);
}

QString GaugeScale::DecimalLabel(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    double hundredths = value * 100;
    int decimals = 2;
    while (decimals > 0 && std::fmod(hundredths, 10) == 0) {
        hundredths /= 10;
        --decimals;
    }
    const QString text = fixed(value, decimals);
    if (text.section(QLatin1Char('.'), 0, 0) == QLatin1String("0") && decimals > 0)
        return text.mid(1);
    return text;
}

int GaugeScale::HalfSweep(double py)
{
    const double r = ArcRadius(py);
    const double gx = r * std::cos(radians(-45));
    const double gy = py + r * std::sin(radians(-45));
    return int(std::ceil(90 - degrees(std::atan2(gy - ARC_DROP, gx))));
}

double GaugeScale::NeedleAngle(double value, double scale, double min, double max, int halfSweep)
{
    const double shown = value / scale;
    double deflection = 0;
    if (std::isnan(shown) || shown < min)
        deflection = 0;
    else if (shown > max)
        deflection = 2.0 * halfSweep;
    else if (max != min)
        deflection = 2.0 * halfSweep * (shown - min) / (max - min);
    return deflection - halfSweep;
}

QString GaugeScale::ReadoutText(double value, uint precision)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (precision > 0)
        return fixed(value, int(precision));
    return fixed(std::trunc(value), 0);
}

QString GaugeScale::ScaleLabelText(double scale)
{
    if (scale > 1)
        return QStringLiteral("x") + ShortestDecimal(scale);
    if (scale < 1)
        return QStringLiteral("\u00F7") + ShortestDecimal(scale);
    return {};
}

QString GaugeScale::ShortestDecimal(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    return withoutNegativeZero(QString::number(value, 'f', QLocale::FloatingPointShortest));
}
