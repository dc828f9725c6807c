#include "simulator/rules/SimChargeValues.h"

#include <cmath>

#include "simulator/rules/SimInstallerCodes.h"
#include "simulator/rules/SimRounding.h"

namespace SimCharge {

ChargeDefaults chargeDefaults(double bankVolts)
{
    // The products are taken in double precision before rounding: 36 x 1.19
    // is 42.839999999999996, which gives 42.8.
    const double absorb = SimRound::myDecimal4a(bankVolts * 1.19);
    return {absorb, absorb, SimRound::myDecimal4a(bankVolts * 1.13)};
}

double quickSetStep(double bankVolts, double minVolts, double maxVolts, double unit, SimStepDirection direction)
{
    if (direction == SimStepDirection::Up) {
        const double raised = bankVolts + unit;
        return raised >= maxVolts + 1 ? maxVolts : raised;
    }
    const double lowered = bankVolts - unit;
    return lowered <= minVolts - 1 ? minVolts : lowered;
}

double quickSetMaxVolts(const Sim::Text &model)
{
    return model == QStringLiteral("VANTREL 250 QX") ? 120 : 72;
}

ChargeTime timeUp(ChargeTime time, ChargeTime bound)
{
    if (time.hours == bound.hours && time.minutes == bound.minutes)
        return time;
    if (time.minutes == 59 && time.hours < bound.hours)
        return {time.hours + 1, 0};
    return {time.hours, time.minutes + 1};
}

ChargeTime timeDown(ChargeTime time)
{
    if (time.minutes > 0)
        return {time.hours, time.minutes - 1};
    if (time.hours > 0)
        return {time.hours - 1, 59};
    return time;
}

ChargeTime aboveMinimum(ChargeTime maximum, ChargeTime minimum, ChargeTime bound)
{
    if (maximum.hours <= minimum.hours && maximum.minutes <= minimum.minutes)
        return timeUp(minimum, bound);
    return maximum;
}

QString timePart(double part)
{
    const QString text = Sim::numberText(part);
    return part < 10 ? QStringLiteral("0") + text : text;
}

QString timeText(ChargeTime time)
{
    return timePart(time.hours) + QLatin1Char(':') + timePart(time.minutes);
}

QString oneDecimalText(double value)
{
    const QString text = Sim::numberText(value);
    return std::isfinite(value) && value == std::floor(value) ? text + QStringLiteral(".0") : text;
}

QString compensationText(double comp)
{
    if (!(comp >= 0.5))
        return COMPENSATION_DISABLED;
    return QStringLiteral("- ") + oneDecimalText(comp);
}

QString modBusName(double address)
{
    if (address == 0)
        return QStringLiteral("ALL");
    if (address == 10)
        return QStringLiteral("MASTER");
    if (address == 11)
        return QStringLiteral("SLAVE 1");
    if (address == 12)
        return QStringLiteral("BRINDOR");
    return Sim::numberText(address);
}

QString stateOfChargeText(double percent)
{
    const QString text = Sim::numberText(percent);
    return percent < 10 ? QStringLiteral("0.") + text : text;
}

bool lockArmed(const Sim::Text &passYesNo, double password)
{
    // An unset password differs from the marker too: no login can match it.
    return passYesNo == QStringLiteral("Yes") && !(password == SimInstallerCodes::NO_PASSWORD);
}

double loginNumber(const QString &joined)
{
    qsizetype i = 0;
    const bool negative = i < joined.size() && joined.at(i) == QLatin1Char('-');
    if (negative || (i < joined.size() && joined.at(i) == QLatin1Char('+')))
        ++i;
    const qsizetype digitsFrom = i;
    double number = 0;
    for (; i < joined.size() && joined.at(i).isDigit() && joined.at(i).unicode() < 128; ++i)
        number = number * 10 + (joined.at(i).unicode() - '0');
    if (i == digitsFrom)
        return Sim::UNSET;
    return negative ? -number : number;
}

} // namespace SimCharge
