#pragma once

#include <QVariant>

#include <optional>

struct GaugeRange
{
    double low = 0;
    double high = 0;
    friend bool operator==(const GaugeRange &, const GaugeRange &) = default;
};

// The ranges of a device's five dashboard gauges. Battery volts, battery amps
// and input volts come from the model and the nominal battery voltage of the
// panel's initial read; the power and energy maxima start small and grow one
// step per response, never shrinking, for as long as the panel lives.
class DashboardRanges
{
public:
    static constexpr uint POWER_METER_MAX_START = 1;   // kW
    static constexpr uint ENERGY_METER_MAX_START = 10; // kWh
    static constexpr uint POWER_GROWTH = 1;
    static constexpr uint ENERGY_GROWTH = 2;

    // The nominal battery voltage as a whole number of volts; anything that
    // is not a non-negative number counts as 0.
    static uint NominalVoltage(const QVariant &value);

    // 40 % either side of the nominal voltage, whole volts, never below 0.
    static GaugeRange BatteryVoltsRange(uint nominalVolts);

    // From the model's maximum input voltage and its output current limit
    // for the nominal voltage (both 0 for a model without limits).
    void SetFromModel(uint nominalVolts, double maxInputVolts, double outputCurrentLimit);

    uint PowerMeterMax() const { return _powerMeterMax; }
    void SetPowerMeterMax(uint kW) { _powerMeterMax = kW; }
    uint EnergyMeterMax() const { return _energyMeterMax; }
    void SetEnergyMeterMax(uint kWh) { _energyMeterMax = kWh; }

    // A fixed battery volts range that wins over the computed one.
    void SetBatteryMeter(double low, double high) { _fixedBatteryVolts = GaugeRange{low, high}; }

    // One step of growth when the reading exceeds the maximum; true when it grew.
    bool GrowPower(double watts);
    bool GrowEnergy(double kWh);

    GaugeRange Power() const { return {0, double(_powerMeterMax)}; }
    GaugeRange Energy() const { return {0, double(_energyMeterMax)}; }
    GaugeRange BatteryVolts() const { return _fixedBatteryVolts.value_or(_batteryVolts); }
    GaugeRange BatteryAmps() const { return _batteryAmps; }
    GaugeRange InputVolts() const { return _inputVolts; }

private:
    static bool Grow(uint &maximum, double reading, uint step);

    uint _powerMeterMax = POWER_METER_MAX_START;
    uint _energyMeterMax = ENERGY_METER_MAX_START;
    GaugeRange _batteryVolts;
    GaugeRange _batteryAmps;
    GaugeRange _inputVolts;
    std::optional<GaugeRange> _fixedBatteryVolts;
};
