#include "simulator/rules/SimAux.h"

#include <array>

#include "simulator/rules/SimRounding.h"

namespace {

using SimAux::Group;

struct ModeGroup
{
    const char *name;
    Group group;
};

// Both outputs' modes that have thresholds; aux1 and aux2 share the
// relative pair's names.
constexpr std::array<ModeGroup, 10> MODE_GROUPS{{
    {"DIVERSION SLW+", Group::Diversion},
    {"DIVERSION SLW-", Group::Diversion},
    {"DIVERT DGTL F+", Group::Diversion},
    {"DIVERT DGTL F-", Group::Diversion},
    {"BAT DIV V REL+", Group::Relative},
    {"BAT DIV V REL-", Group::Relative},
    {"PV V TRIGGER +", Group::PvTrigger},
    {"PV V TRIGGER -", Group::PvTrigger},
    {"PV IN TRIG +", Group::PvTrigger},
    {"PV IN TRIG -", Group::PvTrigger},
}};

constexpr double TENTHS = 10;

bool rises(SimStepDirection direction)
{
    return direction == SimStepDirection::Up;
}

// A stepped value back on its tenth: up after a rise, down after a fall, so
// that a sum a hair off the grid never skips a tenth.
double onTenths(double value, SimStepDirection direction)
{
    return SimRound::myDecimal22(value, TENTHS, rises(direction) ? QStringLiteral("up") : QStringLiteral("down"));
}

// The test-first step of every aux value: at or beyond the bound the value
// is set to it, else it moves by the unit.
double testFirst(double value, SimStepDirection direction, double min, double max, double unit)
{
    return SimStepper::next(value, rises(direction) ? max : min, unit, direction, SimStepper::Order::TestFirst);
}

} // namespace

namespace SimAux {

Caller callerOf(const Sim::Text &auxNav)
{
    if (auxNav == QStringLiteral("yes"))
        return Caller::MainMenu;
    if (auxNav == QStringLiteral("hydro"))
        return Caller::Hydro;
    if (auxNav == QStringLiteral("4setUp"))
        return Caller::Solar;
    return Caller::Wind;
}

Group groupOf(const Sim::Text &mode)
{
    if (!mode)
        return Group::None;
    for (const ModeGroup &entry : MODE_GROUPS) {
        if (*mode == QLatin1String(entry.name))
            return entry.group;
    }
    return Group::None;
}

QString heading(Group group)
{
    switch (group) {
    case Group::Diversion:
    case Group::PvTrigger: return QStringLiteral("OFF AND ON V FOR DIVERSION");
    case Group::Relative: return QStringLiteral("OFFSET RELATIVE TO STAGE V");
    case Group::None: break;
    }
    return {};
}

double stepVolts(double value, SimStepDirection direction, double min, double max, double unit)
{
    return onTenths(testFirst(value, direction, min, max, unit), direction);
}

double stepWhole(double value, SimStepDirection direction, double min, double max, double unit)
{
    return testFirst(value, direction, min, max, unit);
}

Pair stepLow(Group group, Pair values, SimStepDirection direction, const Limits &limits)
{
    const double unit = limits.unit;
    switch (group) {
    case Group::Diversion:
        // The low value stays a step under the high one.
        if (rises(direction))
            values.low = values.low >= values.high - 2 * unit ? values.high - unit : values.low + unit;
        else
            values.low = values.low <= limits.diversionLowMin ? limits.diversionLowMin : values.low - unit;
        values.low = onTenths(values.low, direction);
        break;
    case Group::Relative: {
        const bool atBound = rises(direction) ? values.low >= limits.relativeMax : values.low <= limits.relativeMin;
        values.low = stepVolts(values.low, direction, limits.relativeMin, limits.relativeMax, unit);
        // Only a rise pushes: a value set to its bound leaves the partner as it is.
        if (!atBound && rises(direction) && values.low >= values.high)
            values.high = SimRound::toTenths(values.low + 2 * unit);
        break;
    }
    case Group::PvTrigger:
    case Group::None: break;
    }
    return values;
}

Pair stepHigh(Group group, Pair values, SimStepDirection direction, const Limits &limits)
{
    const double unit = limits.unit;
    switch (group) {
    case Group::Diversion:
        // The high value stays a step over the low one.
        if (rises(direction))
            values.high = values.high >= limits.voltsMax ? limits.voltsMax : values.high + unit;
        else
            values.high = values.high <= values.low + 2 * unit ? values.low + unit : values.high - unit;
        values.high = onTenths(values.high, direction);
        break;
    case Group::Relative: {
        const bool atBound = rises(direction) ? values.high >= limits.relativeMax : values.high <= limits.relativeMin;
        values.high = stepVolts(values.high, direction, limits.relativeMin, limits.relativeMax, unit);
        if (!atBound && !rises(direction) && values.high <= values.low)
            values.low = SimRound::toTenths(values.high - 2 * unit);
        break;
    }
    case Group::PvTrigger:
        values.high = stepVolts(values.high, direction, TRIGGER_HIGH_MIN, limits.voltsMax, unit);
        break;
    case Group::None: break;
    }
    return values;
}

} // namespace SimAux
