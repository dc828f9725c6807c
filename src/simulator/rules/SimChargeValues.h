#pragma once

#include <QString>

#include "simulator/engine/SimStepper.h"
#include "simulator/engine/SimValues.h"

// The rules of the charge menu's editors that need no screen: the quick
// set's default charge voltages, the charge times' steps, the texts the
// editors draw, and the installer lock's test and login number.
namespace SimCharge {

// ---- Quick set of the bank voltage ------------------------------------------

// The charge voltages a bank voltage gives: absorb (and equalize) 1.19 and
// float 1.13 times the bank, each to one decimal.
struct ChargeDefaults
{
    double absorb;
    double equalize;
    double floatVolts;
};
ChargeDefaults chargeDefaults(double bankVolts);

// One press of the quick set: a step of `unit`, then back to the bound when
// the step went a volt or more past it. A bank above the upper bound (from
// an earlier model) only comes down to it by an up press.
double quickSetStep(double bankVolts, double minVolts, double maxVolts, double unit, SimStepDirection direction);

// The highest bank voltage the quick set offers for a model.
double quickSetMaxVolts(const Sim::Text &model);

// ---- Charge times, hh:mm ------------------------------------------------------

struct ChargeTime
{
    double hours = 0;
    double minutes = 0;
    friend bool operator==(const ChargeTime &, const ChargeTime &) = default;
};

// A minute more, carrying into the hours, and never past `bound`.
ChargeTime timeUp(ChargeTime time, ChargeTime bound);
// A minute less, borrowing from the hours, and never below 00:00.
ChargeTime timeDown(ChargeTime time);
// The maximum absorb time's lower limit, compared part by part with the
// minimum absorb time: when neither its hours nor its minutes are above
// those of the minimum, it becomes the minimum plus one minute.
ChargeTime aboveMinimum(ChargeTime maximum, ChargeTime minimum, ChargeTime bound);
// "hh:mm", each part with a leading zero below 10.
QString timePart(double part);
QString timeText(ChargeTime time);

// ---- Texts of the editors -------------------------------------------------------

// A whole number followed by ".0", any other value in its shortest form.
QString oneDecimalText(double value);
// The temperature compensation as shown: "DISABLED" below 0.5, else "- "
// before the value with one decimal ("- 0.5", "- 10.0").
QString compensationText(double comp);
inline const QString COMPENSATION_DISABLED = QStringLiteral("DISABLED");
// The Modbus address's display name: 0 "ALL", 10 "MASTER", 11 "SLAVE 1",
// 12 "BRINDOR", any other the address itself.
QString modBusName(double address);
// The state of charge as the panel draws it: "0." and the digit below 10
// (5 shows as "0.5"), the plain number from 10 up.
QString stateOfChargeText(double percent);

// ---- Installer lock ---------------------------------------------------------------

// Armed while the switch is "Yes" and the stored password is not the
// no-password marker.
bool lockArmed(const Sim::Text &passYesNo, double password);
// The login digits' texts joined, read as a whole decimal number: the
// digits up to the first other character; not-a-number when there are none.
double loginNumber(const QString &joined);

} // namespace SimCharge
