#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensWizardSolar.h"
#include "simulator/engine/SimScreenGroups.h"
#include "simulator/rules/SimSolar.h"

namespace {

using namespace SimSceneName;
using namespace SimSolarScreens;
using G = SimPanelGeometry;

const QString TEXT = QStringLiteral("myText_txt");
const QString LENGTH = QStringLiteral("wireLength2_txt");
const QString NO_WIRE = QStringLiteral("NO LISTED WIRE FITS");


SimScreen common(SimRegistry &r, int screen, const char *label, const QString &title, SimScreenArt art)
{
    art.withKeys(SimKeyMap::fromTag(QString::number(screen))).title(title);
    SimScreen s = r.screen(screen);
    s.art(art)
        .label(QLatin1String(label))
        .mainMenu(handler("menuBtn", screen))
        .status(handler("statusBtn", screen));
    return s;
}

// ---- The two wire systems ----------------------------------------------------------------------------

struct WireSystem
{
    bool metric;
    int pick, twin, otherTwin, drop, length;
    const char *pickLabel, *twinLabel, *otherTwinLabel;
    const char *pickUp, *twinUp, *twinDown, *otherUp, *otherDown; // handler names
    Sim::Number SimState::*ohms;

    std::span<const SimSolar::WireRow> table() const
    {
        return metric ? SimSolar::metricWires() : SimSolar::awgWires();
    }
};

const std::array<WireSystem, 2> SYSTEMS{{
    {false, 413, 414, 419, 423, 405, "wireGauge", "awg2", "awg3", "myRight75", "myUp76", "myDown76", "myUp78",
     "myDown78", &SimState::wireGauge},
    {true, 432, 433, 434, 438, 427, "m_wireGauge", "met2", "met3", "myRight81", "myUp82", "myDown82", "myUp83",
     "myDown83", &SimState::wireGaugeF},
}};

// The row on display, when the pick found one.
const SimSolar::WireRow *rowOnDisplay(const SimState &v, std::span<const SimSolar::WireRow> table)
{
    if (!(v.i >= 0 && v.i < double(table.size())))
        return nullptr;
    return &table[std::size_t(v.i)];
}

void takeRow(PanelSimulator &sim, const WireSystem &w)
{
    SimState &v = sim.state();
    const SimSolar::WireRow *row = rowOnDisplay(v, w.table());
    if (!row) {
        sim.setText(TEXT, NO_WIRE);
        return;
    }
    v.*w.ohms = row->ohms;
    v.myWireGauge = QLatin1String(row->label);
    sim.setText(TEXT, *v.myWireGauge);
}

void pickRow(PanelSimulator &sim, const WireSystem &w)
{
    SimState &v = sim.state();
    QList<QStringList> rows;
    for (const SimSolar::WireRow &row : w.table())
        rows.append({QLatin1String(row.label), Sim::numberText(row.ohms), Sim::numberText(row.ampacity)});
    v.wireArray = rows;
    v.maxAmps = v.numStrings * v.fuseRate;
    const std::optional<int> picked = SimSolar::pickWire(w.table(), v.maxAmps);
    v.i = picked ? double(*picked) : Sim::UNSET;
    v.myMin = v.i;
    takeRow(sim, w);
}

// One row heavier or lighter, on the other twin; nothing past either end.
SimHandler moveRow(const WireSystem &w, const SimTarget &to, bool heavier)
{
    return [&w, to, heavier](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        if (!rowOnDisplay(v, w.table()))
            return;
        const double last = double(w.table().size()) - 1;
        if (heavier ? v.i >= last : !(v.i > v.myMin))
            return;
        v.i += heavier ? 1 : -1;
        sim.goToAndStop(to);
    };
}

SimScreenArt sizeArt(bool metric)
{
    SimScreenArt art;
    art.centred(0, metric ? QStringLiteral("METRIC WIRE SIZE") : QStringLiteral("AWG WIRE SIZE"))
        .field(TEXT, 1, 5, 20, {}, SimAlign::Centre)
        .centred(2, QStringLiteral("UP: HEAVIER, DOWN: LIGHTER"))
        .captions(QStringLiteral("BACK"), QString());
    return art;
}

const QString DROP_HELP = QStringLiteral(
    "Voltage drops of up to 2% are acceptable.  To reduce the voltage drop, go back to the previous screen "
    "and select a larger wire size.");

void registerSystem(SimRegistry &r, const WireSystem &w)
{
    const SimTarget length = at(r, w.length);
    const SimTarget drop = at(r, w.drop);
    const SimTarget twin = at(r, w.twin), otherTwin = at(r, w.otherTwin);
    const QString title = w.metric ? QStringLiteral("Metric Wire Size") : QStringLiteral("AWG Wire Size");
    const auto toDrop = [drop, &w](PanelSimulator &sim, const SimEvent &) {
        // No listed wire carries the array's current: nothing to go on with.
        if (rowOnDisplay(sim.state(), w.table()))
            sim.goToAndStop(drop);
    };

    common(r, w.pick, w.pickLabel, title, sizeArt(w.metric))
        .help(QString())
        .on(SimKey::Up, QLatin1String(w.pickUp), moveRow(w, twin, true))
        .on(SimKey::Enter, handler("myEnter", w.pick), toDrop)
        .on(SimKey::SoftLeft, handler("myBack", w.pick), SimGo::stopAt(length))
        .script([&w](PanelSimulator &sim) { pickRow(sim, w); });

    for (const bool first : {true, false}) {
        const int screen = first ? w.twin : w.otherTwin;
        const SimTarget other = first ? otherTwin : twin;
        common(r, screen, first ? w.twinLabel : w.otherTwinLabel, title, sizeArt(w.metric))
            .help(QString())
            .on(SimKey::Up, QLatin1String(first ? w.twinUp : w.otherUp), moveRow(w, other, true))
            .on(SimKey::Down, QLatin1String(first ? w.twinDown : w.otherDown), moveRow(w, other, false))
            .on(SimKey::Enter, handler("myEnter", screen), toDrop)
            .on(SimKey::SoftLeft, handler("myBack", screen), SimGo::stopAt(length))
            .script([&w](PanelSimulator &sim) { takeRow(sim, w); });
    }

    SimScreenArt dropArt;
    if (w.metric) {
        dropArt.block(QStringLiteral("wireGauge_txt"), 0, G::ROWS);
    } else {
        dropArt.centred(0, QStringLiteral("VOLTAGE DROP"))
            .field(QStringLiteral("wireGauge_txt"), 1, 0, 8, {}, SimAlign::Right)
            .line(1, 9, QStringLiteral("WIRE GIVES"))
            .field(QStringLiteral("percentDrop_txt"), 1, 20, 6, {}, SimAlign::Right)
            .line(1, 26, QStringLiteral("%"))
            .centred(2, QStringLiteral("2% IS CONSIDERED OK"))
            .captions(QStringLiteral("BACK"), QString())
            .lineToEnd(3, QStringLiteral("ENTER GOES ON"));
    }
    common(r, w.drop, w.metric ? "m_Total" : "awgTotal", QStringLiteral("Voltage Drop"), dropArt)
        .help(DROP_HELP)
        .on(SimKey::Enter, handler("myEnter", w.drop), SimGo::stopAt(r.target(QStringLiteral("sizeBreaker"), SCENE_4)))
        .on(SimKey::SoftLeft, handler("myBack", w.drop), SimGo::stopAt(at(r, w.pick)))
        .script([&w](PanelSimulator &sim) {
            SimState &v = sim.state();
            const SimSolar::VoltageDrop d =
                SimSolar::voltageDrop(v.wireLength, v.*w.ohms, v.mfrsVolts, v.modSeries, v.numStrings, v.mfrsWatts,
                                      w.metric ? SimSolar::Hundredths::Cut : SimSolar::Hundredths::Rounded);
            v.resistance = d.resistance;
            v.mpv = d.mpv;
            v.amps = d.amps;
            v.voltDrop = d.voltDrop;
            v.percentVoltDrop = d.percent;
            if (w.metric) {
                sim.setText(QStringLiteral("wireGauge_txt"),
                            v.myWireGauge.value_or(QString()) + QStringLiteral(" RESULTS IN \n")
                                + Sim::numberText(v.percentVoltDrop)
                                + QStringLiteral("% VOLTAGE DROP \n 2.00% CONSIDERED OK \n ENTER"));
                return;
            }
            const SimSolar::WireRow *row = rowOnDisplay(v, w.table());
            v.myWire = row ? QLatin1String(row->plain) : QString();
            sim.setText(QStringLiteral("wireGauge_txt"), *v.myWire);
            sim.setText(QStringLiteral("percentDrop_txt"), Sim::numberText(v.percentVoltDrop));
        });
}

// ---- Wire system and run length --------------------------------------------------------------------

const QString SYSTEM_HELP = QStringLiteral(
    "These screens set the gauge of the wires from the combiner box to the controller. American Wire Gauge "
    "measures the length in feet, metric wire gauge in meters.");

SimScreenArt systemArt(bool metric)
{
    SimScreenArt art;
    art.centred(0, QStringLiteral("WIRE SYSTEM"))
        .line(1, 3, QStringLiteral("AWG, FEET"))
        .line(1, 16, QStringLiteral("METRIC, METRES"))
        .clip({}, G::cells(1, metric ? 16 : 3, metric ? 14 : 9).adjusted(-2, 0, 2, 0), SimClipLook::Highlight)
        .centred(2, QStringLiteral("ARROWS CHOOSE, ENTER GOES ON"))
        .captions(QStringLiteral("BACK"), QString());
    return art;
}

struct LengthScreen
{
    int screen;
    const char *label;
    const char *unit;
    const char *help;
    double proposed, lower, upper, step;
    const char *down, *up;
    int enter, back;
};

const std::array<LengthScreen, 2> LENGTHS{{
    {405, "wireLength", "FEET",
     "Enter the one-way length of the wire from the combiner box to the controller, along the route the wire "
     "takes, not the line of sight. For example, 30 feet of line of sight may need 50 feet of wire: enter 50.",
     50, 10, 1000, 10, "73", "74", 413, 401},
    {427, "m_wireLength", "METRES",
     "Enter the one-way length of the wire from the combiner box to the controller, along the route the wire "
     "takes, not the line of sight. For example, 10 meters of line of sight may need 15 meters of wire: "
     "enter 15.",
     70, 3, 300, 1, "80", "81", 432, 400},
}};

void registerSystemAndLength(SimRegistry &r)
{
    const SimTarget combiner = r.target(QStringLiteral("combiner"), SCENE_4);
    for (const bool metric : {true, false}) {
        const int screen = metric ? 400 : 401;
        SimScreen s = common(r, screen, metric ? "metric" : "awg",
                             metric ? QStringLiteral("Metric Wire") : QStringLiteral("American Wire Gauge"),
                             systemArt(metric));
        s.help(SYSTEM_HELP)
            .on(SimKey::Enter, handler("myEnter", screen), SimGo::stopAt(at(r, metric ? 427 : 405)))
            .on(SimKey::SoftLeft, handler("myBack", screen), SimGo::stopAt(combiner))
            .script([metric](PanelSimulator &sim) {
                sim.state().wireType = metric ? QStringLiteral("metric") : QStringLiteral("awg");
            });
        if (metric)
            s.on(SimKey::ArrowLeft, handler("myLeft", screen), SimGo::stopAt(at(r, 401)));
        else
            s.on(SimKey::ArrowRight, handler("myRight", screen), SimGo::stopAt(at(r, 400)));
    }

    for (const LengthScreen &l : LENGTHS) {
        SimStepper stepper(&SimState::wireLength, &SimState::myMin, &SimState::myMax, &SimState::myUnit);
        stepper.shownIn(LENGTH);
        SimScreenArt art;
        art.centred(0, QStringLiteral("ONE-WAY WIRE LENGTH"))
            .field(LENGTH, 1, 7, 8, {}, SimAlign::Right)
            .line(1, 16, QLatin1String(l.unit))
            .centred(2, QStringLiteral("HOLD UP OR DOWN TO CHANGE"))
            .captions(QStringLiteral("BACK"), QString());
        common(r, l.screen, l.label, QStringLiteral("Wire Length"), art)
            .help(QLatin1String(l.help))
            .hold(SimKey::Down, SimHold::standard(QLatin1String(l.down), stepper, SimStepDirection::Down))
            .hold(SimKey::Up, SimHold::standard(QLatin1String(l.up), stepper, SimStepDirection::Up))
            .on(SimKey::Enter, handler("myEnter", l.screen), SimGo::stopAt(at(r, l.enter)))
            .on(SimKey::SoftLeft, handler("myBack", l.screen), SimGo::stopAt(at(r, l.back)))
            .script([&l](PanelSimulator &sim) {
                SimState &v = sim.state();
                v.wireLength = l.proposed;
                v.myMin = l.lower;
                v.myMax = l.upper;
                v.myUnit = l.step;
                sim.setText(LENGTH, Sim::numberText(v.wireLength));
            });
    }
}

// ---- Breakers ----------------------------------------------------------------------------------------

bool awgChosen(const SimState &v)
{
    return v.wireType == QLatin1String("awg");
}

// The ampacity of the wire row chosen; none where no row was.
double chosenAmpacity(const SimState &v)
{
    const std::span<const SimSolar::WireRow> table = awgChosen(v) ? SimSolar::awgWires() : SimSolar::metricWires();
    const SimSolar::WireRow *row = rowOnDisplay(v, table);
    return row ? row->ampacity : Sim::UNSET;
}

QString summaryHelp(const SimState &v)
{
    return QStringLiteral(
               "Breaker sizing follows NEC 690.8 (B) Exceptions 1 & 2: the system current is the operating amps "
               "times the number of strings, and the input breaker is sized at that current times the NEC factor "
               "of 1.25. With the ISC rating of screen 4B (STC ISC Rating) and the number of strings of screen 4E "
               "(Number of strings connected to the controller): ")
           + Sim::numberText(v.iscRating) + QStringLiteral(" x ") + Sim::numberText(v.numStrings)
           + QStringLiteral(" x 1.25 = ") + Sim::numberText(v.zAmps2)
           + QStringLiteral(". The maker's magnetic/hydraulic breakers are listed for continuous operation at 100% "
                            "of their rating. Wire sizing uses operating amps x strings x 1.56 per NEC 690.8 (B) 1.");
}

void registerBreakers(SimRegistry &r)
{
    const SimTarget awgDrop = at(r, 423), metricDrop = at(r, 438);
    SimScreenArt summary;
    summary.block(TEXT, 0, 3).captions(QStringLiteral("BACK"), QString());
    common(r, 443, "sizeBreaker", QStringLiteral("Sizing Breakers"), summary)
        .on(SimKey::Enter, handler("myEnter", 443), SimGo::stopAt(r.target(QStringLiteral("input"), SCENE_4)))
        .on(SimKey::SoftLeft, handler("myBack", 443), [=](PanelSimulator &sim, const SimEvent &) {
            sim.goToAndStop(awgChosen(sim.state()) ? awgDrop : metricDrop);
        })
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.zAmps = v.numStrings * v.iscRating;
            v.zAmps2 = v.zAmps * 1.25;
            v.maxVoltsSt = Sim::numberText(v.maxVolts);
            sim.setText(TEXT, SimSolar::sizingSummary(v.maxVolts, v.zAmps, v.myWireGauge.value_or(QString())));
            sim.setHelp(summaryHelp(v));
        });

    SimScreenArt input;
    input.block(TEXT, 0, 3).captions(QStringLiteral("BACK"), QString());
    common(r, 448, "input", QStringLiteral("Input Breaker"), input)
        .on(SimKey::Enter, handler("myEnter", 448), SimGo::stopAt(r.target(QStringLiteral("output"), SCENE_4)))
        .on(SimKey::SoftLeft, handler("myBack", 448), SimGo::stopAt(r.target(QStringLiteral("sizeBreaker"), SCENE_4)))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.Wmax = chosenAmpacity(v);
            v.myBreaker150 = SimSolar::breaker150;
            v.myBreaker150_down = SimSolar::breaker150Down;
            v.myBreaker300 = SimSolar::breaker300;
            v.myBreaker300_down = SimSolar::breaker300Down;
            const SimSolar::InputBreaker b = SimSolar::inputBreaker(v.maxVolts, v.myAmps, v.Wmax);
            v.ampSize = b.ampSize;
            v.wireSize = b.wireSize;
            v.myBreaker = b.text;
            sim.setText(TEXT, b.text);
            sim.setHelp(QStringLiteral("This display shows the Torvane part number of the Vantrel\u2019s input "
                                       "circuit breaker.  Because only 20, 30, 50, and 80 amp breakers are "
                                       "available, your system amperage of ")
                        + Sim::numberText(v.myAmps) + QStringLiteral(" requires the ") + b.ampSize
                        + QStringLiteral(" breaker and the minimum ") + v.myWireGauge.value_or(QString())
                        + QStringLiteral("  wire for that breaker."));
        });

    SimScreenArt output;
    output.block(TEXT, 0, G::ROWS);
    const SimTarget writeInfo = r.target(QStringLiteral("writeInfo"), SCENE_5);
    common(r, 453, "output", QStringLiteral("Output Breaker"), output)
        .help(QStringLiteral("If more than one circuit breaker is listed, you may install either breaker."))
        .on(SimKey::Enter, handler("myEnter", 453),
            [writeInfo](PanelSimulator &sim, const SimEvent &) {
                sim.state().auxNav = QStringLiteral("4setUp");
                sim.goToAndStop(writeInfo);
            })
        .on(SimKey::SoftLeft, handler("myBack", 453), SimGo::stopAt(r.target(QStringLiteral("input"), SCENE_4)))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.myMessage = SimSolar::outputBreakerText(v.modelNum, v.myWireGauge.value_or(QString()));
            sim.setText(TEXT, *v.myMessage);
        });
}

} // namespace

void registerWizardSolarWiring(SimRegistry &r)
{
    registerSystemAndLength(r);
    for (const WireSystem &w : SYSTEMS)
        registerSystem(r, w);
    registerBreakers(r);
}
