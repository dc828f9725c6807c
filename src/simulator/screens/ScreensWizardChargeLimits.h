#pragma once

#include "simulator/engine/SimValues.h"

class SimRegistry;

// The set-up wizard's charge limits, "Scene 6": maximum charge current
// (575), absorb volts (580) and time (585), float volts (590), equalize volts
// (595) and time (600), one value each, walked in that order.
void registerWizardChargeLimits(SimRegistry &registry);

namespace SimChargeLimits {

// The most charge current the model allows at the bank voltage, in amperes.
// Where the model's table has no value for the bank voltage (a bank above
// 72 V chosen before the model was changed) the model's lowest limit holds,
// and for a model of no known name the lowest of all: the current always has
// a bound.
double chargeCurrentLimit(const Sim::Text &model, double bankVolts);
inline constexpr double CHARGE_CURRENT_MIN = 20;

// What a charge-volts screen proposes and its bounds, for the bank voltage:
// the proposal to one decimal, the lower bound as it is, the upper bound
// rounded up to whole volts.
struct VoltsRange
{
    double proposed;
    double lower;
    double upper;
};
VoltsRange absorbVolts(double bankVolts);
VoltsRange floatVolts(double bankVolts);
// The equalize volts' lower bound is the absorb volts set last.
VoltsRange equalizeVolts(double bankVolts, double absorb);

// The absorb and equalize times: proposed, lower and upper bound, in minutes.
inline constexpr double TIME_PROPOSED = 120, TIME_MIN = 0, TIME_MAX = 480, TIME_STEP = 10;

} // namespace SimChargeLimits
