#pragma once

#include <QString>

#include "simulator/engine/SimStepper.h"
#include "simulator/engine/SimValues.h"

// The rules of the panel's two aux outputs, apart from their screens: who
// opened the selectors, which threshold group a relay mode belongs to, and
// one step of each threshold, offset and width. Every volt value stays on
// whole tenths: a step moves it by exactly one tenth, and a value pushed
// along by its partner is brought back to tenths as well.
namespace SimAux {

// Who the aux selector screens serve, by the navigation flag `auxNav`.
enum class Caller {
    MainMenu, // "yes": the main menu's AUX item
    Hydro,    // "hydro": the wizard's hydro path
    Solar,    // "4setUp": the wizard's solar path
    Wind,     // anything else, the wizard's wind path among it
};
Caller callerOf(const Sim::Text &auxNav);

// The threshold group of a relay mode, by its name in either output's mode
// table. A mode without thresholds belongs to none.
enum class Group { None, Diversion, Relative, PvTrigger };
Group groupOf(const Sim::Text &mode);
// What the threshold screens show over a group's values; empty for none.
QString heading(Group group);

// The aux1 threshold bounds, as the low-value screen stores them on entry.
struct Limits
{
    double diversionLowMin = 8;
    double voltsMax = 310;
    double relativeMin = -30;
    double relativeMax = 30;
    double unit = 0.1;
};
inline constexpr double TRIGGER_HIGH_MIN = 0;

// The aux2 bounds, as its offset and width screens store them on entry.
inline constexpr double OFFSET_MIN = -30, OFFSET_MAX = 30, OFFSET_UNIT = 0.1;
inline constexpr double WIDTH_MIN = 1, WIDTH_MAX = 5, WIDTH_UNIT = 1;

// The pair of aux1 values on show: low first, high second.
struct Pair
{
    double low;
    double high;
};

// One step of the low or of the high value of a group's pair. The
// diversion pair keeps its high value at least a step above the low one;
// a relative value that reaches its partner pushes the partner two steps
// beyond it. The PV trigger's low value is fixed.
Pair stepLow(Group group, Pair values, SimStepDirection direction, const Limits &limits);
Pair stepHigh(Group group, Pair values, SimStepDirection direction, const Limits &limits);

// One step of a volt value within [min, max]: at or beyond the bound it is
// set to the bound, else it moves by the unit; either way it lands on tenths.
double stepVolts(double value, SimStepDirection direction, double min, double max, double unit);
// The same for a whole number (aux2's width), without the tenths.
double stepWhole(double value, SimStepDirection direction, double min, double max, double unit);

} // namespace SimAux
