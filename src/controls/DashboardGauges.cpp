#include "DashboardGauges.h"

#include <QPainter>
#include <QPaintEvent>

#include "controls/AuxLamp.h"
#include "controls/GaugeArt.h"
#include "controls/PaintedTexts.h"
#include "controls/vuMeterDataUnit.h"
#include "controls/vuMeterExtended.h"

namespace {
struct GaugeMeasures
{
    QRect geometry;
    QPoint pivot;
    int needleLength;
    const char *title;
    const char *units;
    uint precision;
    double scale;
};

// Power at the top centre, energy to its left, battery volts to its right,
// input volts lower left, battery amps lower right.
const GaugeMeasures MEASURES[DashboardGauges::GAUGE_COUNT] = {
    {{264, 22, 240, 240}, {120, 160}, 110, "Power", "Watts", 0, 1000},
    {{62, 52, 150, 150}, {75, 100}, 65, "Energy", "kWh", 1, 1},
    {{557, 52, 150, 150}, {75, 100}, 65, "Battery", "Volts", 1, 1},
    {{611, 290, 150, 150}, {75, 100}, 65, "Battery", "Amps", 1, 1},
    {{8, 290, 150, 150}, {75, 100}, 65, "Input", "Volts", 0, 1},
};

// The order in which the layout pass gives the gauges their data.
constexpr DashboardGauges::Gauge BINDING_ORDER[] = {
    DashboardGauges::POWER, DashboardGauges::ENERGY, DashboardGauges::BATTERY_AMPS,
    DashboardGauges::INPUT_VOLTS, DashboardGauges::BATTERY_VOLTS};

const QRect LAMPS[2] = {{222, 34, 30, 30}, {517, 34, 30, 30}};
const QRect MONITOR{162, 275, 445, 135};
const QRect MINIMIZE{344, 3, 80, 15};

// The plate over the gauges, with an opening for each dial; drawn once per size.
class Faceplate : public QWidget, public PaintedTexts
{
public:
    QList<PaintedTexts::Text> paintedTexts() const override { return {}; }
    // The dials show through the openings.
    std::optional<QRegion> paintedShape() const override
    {
        QRegion shape(rect());
        for (const QRectF &opening : _openings)
            shape -= QRegion(opening.toRect(), QRegion::Ellipse);
        return shape;
    }

    Faceplate(QList<QRectF> openings, QWidget *parent)
        : QWidget(parent), _openings(std::move(openings))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (_picture.size() != size() * devicePixelRatioF() || _picture.isNull())
            _picture = GaugeArt::Faceplate(size(), _openings, devicePixelRatioF());
        // Rectangle by rectangle: under a plain rectangular clip Qt blits fast.
        QPainter p(this);
        const qreal ratio = devicePixelRatioF();
        for (const QRect &r : event->region()) {
            p.setClipRect(r);
            p.drawImage(QRectF(r), _picture,
                        QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
        }
    }

private:
    QList<QRectF> _openings;
    QImage _picture;
};
} // namespace

DashboardGauges::DashboardGauges(double scaling, QWidget *parent)
    : QWidget(parent), _scaling(scaling)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(Scaled(QRect(QPoint(), FACEPLATE_SIZE)).size());

    QList<QRectF> openings;
    for (int g = 0; g < GAUGE_COUNT; ++g) {
        _gauges[size_t(g)] = new vuMeterExtended(nullptr, {}, std::nullopt, std::nullopt, 0, this);
        _gauges[size_t(g)]->hide();
        openings << QRectF(Scaled(MEASURES[g].geometry));
    }
    _powerDial = GaugeArt::Dial(Scaled(MEASURES[POWER].geometry).size(), true);
    _faceplate = new Faceplate(openings, this);
    _faceplate->hide();
    for (int aux = 1; aux <= 2; ++aux) {
        _lamps[size_t(aux - 1)] = new AuxLamp(aux, this);
        _lamps[size_t(aux - 1)]->hide();
    }
}

DashboardGauges::~DashboardGauges()
{
    // The gauges go first: they still point into the data lists.
    for (auto *&g : _gauges) {
        delete g;
        g = nullptr;
    }
}

QRect DashboardGauges::Scaled(const QRect &r) const
{
    return QRect(qRound(r.x() * _scaling), qRound(r.y() * _scaling), qRound(r.width() * _scaling),
                 qRound(r.height() * _scaling));
}

QRect DashboardGauges::MonitorGeometry() const
{
    return Scaled(MONITOR);
}

QRect DashboardGauges::MinimizeGeometry() const
{
    return Scaled(MINIMIZE);
}

void DashboardGauges::SetPowerMeterMax(uint kW)
{
    _ranges.SetPowerMeterMax(kW);
    RequestLayOut();
}

void DashboardGauges::SetEnergyMeterMax(uint kWh)
{
    _ranges.SetEnergyMeterMax(kWh);
    RequestLayOut();
}

void DashboardGauges::SetBatteryMeter(double low, double high)
{
    _ranges.SetBatteryMeter(low, high);
    RequestLayOut();
}

void DashboardGauges::RequestLayOut()
{
    if (!_laidOut || _layOutPending)
        return;
    _layOutPending = true;
    QMetaObject::invokeMethod(this, [this] {
        if (_layOutPending)
            LayOut();
    }, Qt::QueuedConnection);
}

GaugeRange DashboardGauges::RangeOf(Gauge g) const
{
    switch (g) {
    case POWER:
        return _ranges.Power();
    case ENERGY:
        return _ranges.Energy();
    case BATTERY_VOLTS:
        return _ranges.BatteryVolts();
    case BATTERY_AMPS:
        return _ranges.BatteryAmps();
    case INPUT_VOLTS:
    case GAUGE_COUNT:
        break;
    }
    return _ranges.InputVolts();
}

void DashboardGauges::LayOut()
{
    _layOutPending = false;
    for (int g = 0; g < GAUGE_COUNT; ++g) {
        const GaugeMeasures &m = MEASURES[g];
        vuMeterExtended *gauge = _gauges[size_t(g)];
        gauge->setGeometry(Scaled(m.geometry));
        gauge->setGaugeFont(GaugeArt::DisplayFont());
        gauge->setNeedlePosition(QPointF(m.pivot) * _scaling);
        gauge->setTitle(QString::fromLatin1(m.title));
        gauge->setUnits(QString::fromLatin1(m.units));
        gauge->setPrecision(m.precision);
        if (g == POWER)
            gauge->setBackgroundImage(_powerDial);
        gauge->show();
    }
    _faceplate->setGeometry(rect());
    _faceplate->show();
    _faceplate->raise();
    for (AuxLamp *lamp : _lamps) {
        lamp->setGeometry(Scaled(LAMPS[lamp->auxNumber() - 1]));
        lamp->resetTooltip();
        lamp->show();
        lamp->raise();
    }
    for (Gauge g : BINDING_ORDER) {
        const GaugeMeasures &m = MEASURES[g];
        const GaugeRange range = RangeOf(g);
        auto list = std::make_unique<VuDataList>();
        list->append(std::make_unique<vuMeterDataUnit>(range.low, range.high, range.low, 0, QImage(),
                                                       std::nullopt, std::nullopt,
                                                       m.needleLength * _scaling, m.scale));
        _gauges[g]->SetDataProvider(list.get());
        _data[g] = std::move(list);
    }
    _laidOut = true;
}

bool DashboardGauges::ApplyRunValues(const QVariantList &values)
{
    const std::optional<DashboardReadings> readings = DashboardReadings::FromRunResponse(values);
    return readings ? ApplyReadings(*readings) : false;
}

bool DashboardGauges::ApplyReadings(const DashboardReadings &r)
{
    _last = r;
    bool grew = _ranges.GrowPower(r.powerWatts);
    SetGaugeValue(POWER, r.powerWatts);
    SetGaugeValue(INPUT_VOLTS, r.inputVolts);
    SetGaugeValue(BATTERY_VOLTS, r.batteryVolts);
    grew = _ranges.GrowEnergy(r.energyKWh) || grew;
    SetGaugeValue(ENERGY, r.energyKWh);
    SetGaugeValue(BATTERY_AMPS, r.batteryAmps);
    if (_laidOut) {
        _lamps[0]->setActive(r.Aux1Active());
        _lamps[1]->setActive(r.Aux2Active());
    }
    if (grew) {
        RequestLayOut();
        emit RangesGrown();
    }
    return grew;
}

void DashboardGauges::SetGaugeValue(Gauge g, double value)
{
    VuDataList *list = _data[g].get();
    if (!list || list->size() == 0)
        return;
    list->at(0)->setValue(value);
    list->refresh();
}
