#pragma once

#include <optional>

#include "simulator/engine/SimStepper.h"

class SimRegistry;

// The set-up wizard's battery screens: chemistry (202 to 205, which the
// charge menu's TYPE item reuses while `batChemNav` says so), bank voltage
// (209), whether the bank's capacity is known (213, 214), and either the
// rating, voltage and number of the batteries with the bank's total (218,
// 225, 236, 241) or the bank's capacity itself (246).
void registerWizardBattery(SimRegistry &registry);

namespace SimBattery {

// The equalize, absorb and float volts the bank-voltage screen proposes.
struct ChargeVolts
{
    double equalize;
    double absorb;
    double floatVolts;
    friend bool operator==(const ChargeVolts &, const ChargeVolts &) = default;
};

// The proposal for a bank of 12 to 72 V; none for any other bank voltage,
// which keeps the values it has.
std::optional<ChargeVolts> proposedChargeVolts(double bankVolts);

// The voltage of one battery one click on: 2, 6 and 12 V, held at both ends.
double nextBatteryVolts(double volts, SimStepDirection direction);

// The number of batteries as the count screen opens: the batteries of one
// series string, its bounds (one string to thirteen), and the count shown.
// A count below one string becomes one string; any other becomes 24,
// whether or not that fits the bounds or the string.
struct BatteryCount
{
    double perString;
    double min;
    double max;
    double count;
};
BatteryCount batteryCountOnEntry(double bankVolts, double batteryVolts, double count);

// The bank's amp-hours from its batteries, unrounded: batteries per string,
// strings in parallel, and the strings times the rating of one battery.
struct BankAmpHours
{
    double perString;
    double strings;
    double total;
};
BankAmpHours bankAmpHours(double bankVolts, double batteryVolts, double count, double rating);

} // namespace SimBattery
