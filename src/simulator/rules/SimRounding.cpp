#include "simulator/rules/SimRounding.h"

#include <cmath>

#include "simulator/engine/SimValues.h"

namespace {

// Adding +0 turns -0 into +0 and leaves every other number as it is.
double withoutNegativeZero(double value)
{
    return value + 0.0;
}

// Halves toward the greater whole number. The difference below is exact for
// every product a double can hold with a fraction, so a product a hair below
// the half stays below it.
double roundHalfUp(double product)
{
    const double below = std::floor(product);
    return product - below >= 0.5 ? below + 1 : below;
}

// How far from a whole number a scaled value may lie and still count as
// that whole number: far above one unit in the last place of any product of
// the editors' ranges, far below the smallest step they take.
constexpr double GRID_TOLERANCE = 1e-9;

} // namespace

namespace SimRound {

double toDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    return withoutNegativeZero(roundHalfUp(value * scale) / scale);
}

double directed(double value, double factor, const QString &direction)
{
    if (!std::isfinite(value) || !std::isfinite(factor) || factor == 0)
        return value;
    double scaled = value * factor;
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) <= GRID_TOLERANCE * std::max(1.0, std::fabs(scaled)))
        scaled = nearest;
    const double whole = direction == QLatin1String("up") ? std::ceil(scaled) : std::floor(scaled);
    return withoutNegativeZero(whole / factor);
}

double cut(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    const QString text = Sim::numberText(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QStringLiteral("0") : text.mid(point + 1, std::max(digits, 0));
    const double result = (whole + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction)).toDouble();
    return withoutNegativeZero(result);
}

} // namespace SimRound
