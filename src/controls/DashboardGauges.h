#pragma once

#include <QImage>
#include <QRect>
#include <QVariantList>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

#include "controls/DashboardRanges.h"
#include "controls/DashboardReadings.h"

class AuxLamp;
class VuDataList;
class vuMeterExtended;

// The gauge face of a device's dashboard: five analog gauges behind a
// faceplate and the two AUX lamps above it. It keeps the gauges' ranges,
// grows the power and energy maxima from the readings and moves needles and
// lamps from each run-phase response. The status panel places its monitor
// view and Minimize button over it at MonitorGeometry and MinimizeGeometry.
// Every measure is multiplied by the layout scale given at construction.
class DashboardGauges : public QWidget
{
    Q_OBJECT
public:
    enum Gauge { POWER, ENERGY, BATTERY_VOLTS, BATTERY_AMPS, INPUT_VOLTS, GAUGE_COUNT };

    static constexpr QSize FACEPLATE_SIZE{769, 473};

    explicit DashboardGauges(double scaling = 1, QWidget *parent = nullptr);
    ~DashboardGauges() override;

    // Ranges from the model and nominal voltage reach the gauges at the next
    // LayOut(); a change of a maximum or of the fixed battery range lays the
    // gauges out again at once (batched).
    DashboardRanges &Ranges() { return _ranges; }
    const DashboardRanges &Ranges() const { return _ranges; }
    uint PowerMeterMax() const { return _ranges.PowerMeterMax(); }
    void SetPowerMeterMax(uint kW);
    uint EnergyMeterMax() const { return _ranges.EnergyMeterMax(); }
    void SetEnergyMeterMax(uint kWh);
    void SetBatteryMeter(double low, double high);

    // The layout pass: places and shows gauges, faceplate and lamps and gives
    // every gauge new data for its current range. Needles keep their values
    // until the next response.
    void LayOut();
    bool IsLaidOut() const { return _laidOut; }

    // A decoded run-phase response (positions 0-5 of the run request): grows
    // the maxima, then moves the needles and lamps once laid out. True when a
    // maximum grew; a short response changes nothing.
    bool ApplyRunValues(const QVariantList &values);
    bool ApplyReadings(const DashboardReadings &readings);
    // The readings applied last, if any.
    const std::optional<DashboardReadings> &LastReadings() const { return _last; }

    double Scaling() const { return _scaling; }
    QRect MonitorGeometry() const;
    QRect MinimizeGeometry() const;
    vuMeterExtended *gauge(Gauge g) const { return _gauges[g]; }
    AuxLamp *lamp(int auxNumber) const { return _lamps[size_t(auxNumber - 1)]; }

signals:
    void RangesGrown();

private:
    void RequestLayOut();
    void SetGaugeValue(Gauge g, double value);
    QRect Scaled(const QRect &r) const;
    GaugeRange RangeOf(Gauge g) const;

    double _scaling;
    DashboardRanges _ranges;
    std::array<vuMeterExtended *, GAUGE_COUNT> _gauges{};
    std::array<std::unique_ptr<VuDataList>, GAUGE_COUNT> _data;
    std::array<AuxLamp *, 2> _lamps{};
    QWidget *_faceplate = nullptr;
    QImage _powerDial;
    std::optional<DashboardReadings> _last;
    bool _laidOut = false;
    bool _layOutPending = false;
};
