#include "DashboardRanges.h"

#include <cmath>
#include <limits>

uint DashboardRanges::NominalVoltage(const QVariant &value)
{
    bool ok = false;
    const double volts = value.toDouble(&ok);
    if (!ok || !(volts >= 0))
        return 0;
    if (volts >= double(std::numeric_limits<uint>::max()))
        return std::numeric_limits<uint>::max();
    return uint(volts);
}

GaugeRange DashboardRanges::BatteryVoltsRange(uint nominalVolts)
{
    // In tenths, so that whole results such as 0.6 × 10 are not cut to 5.
    const quint64 n = nominalVolts;
    return {double(n * 6 / 10), double(n * 14 / 10)};
}

void DashboardRanges::SetFromModel(uint nominalVolts, double maxInputVolts, double outputCurrentLimit)
{
    _batteryVolts = BatteryVoltsRange(nominalVolts);
    _batteryAmps = {0, outputCurrentLimit};
    _inputVolts = {0, maxInputVolts};
}

bool DashboardRanges::Grow(uint &maximum, double reading, uint step)
{
    constexpr uint top = std::numeric_limits<uint>::max();
    if (!(double(maximum) < reading) || maximum == top)
        return false;
    maximum = maximum > top - step ? top : maximum + step;
    return true;
}

bool DashboardRanges::GrowPower(double watts)
{
    return Grow(_powerMeterMax, watts / 1000, POWER_GROWTH);
}

bool DashboardRanges::GrowEnergy(double kWh)
{
    return Grow(_energyMeterMax, kWh, ENERGY_GROWTH);
}
