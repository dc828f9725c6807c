#include "simulator/screens/ScreensModeMenu.h"

#include <array>
#include <vector>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensInstallerLogin.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

using G = SimPanelGeometry;
using namespace SimSceneName;

const QString ON_OFF_HELP = QStringLiteral(
    "With MPPT ON the controller tracks the maximum power point of its input. Set MPPT to OFF before you "
    "change the operating mode: up and down switch it, and the right arrow opens the function page. There up "
    "and down choose the mode, ENTER saves it and the right soft key opens its set-up. The right soft key of "
    "this page opens the power-curve graph.\n\n")
    + SimHelp::SIMULATION_NOTE;

const QString FUNCTION_HELP = QStringLiteral(
    "PV Learn operates the array at a percentage of its open-circuit voltage (VOC), set with the sweep "
    "interval on the page that the right soft key opens. Solar 1 O&P sets the input voltage by the battery "
    "current. Wind Track follows the power curve of a turbine. Pick the curve on the graph pages: MEM lists "
    "nine memory spaces for curves of your own, followed by the preset curves, and RECALL takes the curve "
    "shown. A custom curve is built in sixteen steps and kept with SAVE in the memory space chosen; this "
    "simulation only pages through the list. ENTER saves the operating mode.\n\n")
    + SimHelp::SIMULATION_NOTE;

// The function page's right soft key, by function index.
const std::array<ModeMenu::FunctionRow, 4> FUNCTIONS{{
    {QStringLiteral("MPPV %"), QStringLiteral("mppt%")},
    {QStringLiteral("SETUP"), QStringLiteral("funcSetup")},
    {QStringLiteral("GRAPH"), QStringLiteral("graph")},
    {QString(), QStringLiteral("funcSetup")},
}};

constexpr int VALUE_COLUMN = 11;

// An entry of a list by a stepped index; the empty text where there is none.
QString entryOf(const QStringList &list, double index)
{
    if (!(index >= 0 && index < list.size()))
        return {};
    return list.at(qsizetype(index));
}

// The ON/OFF and function pages: MPPT on row 0, the function on row 1, its
// description on row 2, and the right soft key's caption as it stands.
void showModePage(PanelSimulator &sim)
{
    const SimState &v = sim.state();
    sim.setText(QStringLiteral("myTextA_txt"), entryOf(v.mppt.toStringList(), v.indexA));
    sim.setText(QStringLiteral("myTextB_txt"), entryOf(v.myFunc.toStringList(), v.indexA2));
    sim.setText(QStringLiteral("myfunct_txt"), entryOf(v.myFuncText.value_or(QStringList()), v.indexA2));
    sim.setText(QStringLiteral("graphFunct_txt"), v.functTitle.value_or(QString()));
}

void showInterval(PanelSimulator &sim)
{
    SimState &v = sim.state();
    v.myInterval = ModeMenu::twoDigits(v.interval);
    sim.setText(QStringLiteral("interval_txt"), *v.myInterval);
}

void showPvVoc(PanelSimulator &sim)
{
    SimState &v = sim.state();
    v.pvVocTxt = Sim::numberText(v.pvVoc) + QLatin1Char('%');
    sim.setText(QStringLiteral("pvVoc_txt"), *v.pvVocTxt);
}

void showDepthWatts(PanelSimulator &sim)
{
    SimState &v = sim.state();
    v.myDepthWatts = ModeMenu::twoDigits(v.depthWatts);
    sim.setText(QStringLiteral("depthWatts_txt"), *v.myDepthWatts);
}

SimHandler dataSaved()
{
    return [](PanelSimulator &sim, const SimEvent &) { sim.showDataSaved(); };
}

// A hold key of a sweep value: press, step and release by their own names.
SimHold sweepHold(const QString &press, const QString &step, const QString &release, SimStepper stepper,
                  SimStepDirection direction)
{
    SimHold hold;
    hold.press = press;
    hold.step = step;
    hold.release = release;
    hold.stepOnce = [stepper = std::move(stepper), direction](PanelSimulator &sim) { stepper.step(sim, direction); };
    return hold;
}

SimStepper intervalStepper(Sim::Number SimState::*min, Sim::Number SimState::*max)
{
    return SimStepper(&SimState::interval, min, max, 1.0).then(showInterval);
}

// ---- Art ---------------------------------------------------------------------

SimScreenArt modePageArt(const QString &tag, bool functionActive)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag))
        .line(0, 0, QStringLiteral("MPPT MODE"))
        .field(QStringLiteral("myTextA_txt"), 0, VALUE_COLUMN, 3)
        .line(1, 0, QStringLiteral("FUNCTION"))
        .field(QStringLiteral("myTextB_txt"), 1, VALUE_COLUMN, 12)
        .field(QStringLiteral("myfunct_txt"), 2, 0, G::COLUMNS)
        .field(QStringLiteral("graphFunct_txt"), 3, G::COLUMNS - 10, 10, {}, SimAlign::Right)
        .clip({}, functionActive ? G::cells(1, VALUE_COLUMN - 1, 13) : G::cells(0, VALUE_COLUMN - 1, 5),
              SimClipLook::Highlight)
        .title(functionActive ? QStringLiteral("Operating Function") : QStringLiteral("MPPT Mode"));
    return art;
}

// The VOC percentage page, its VOC field or its interval field active.
SimScreenArt vocPageArt(const QString &tag, bool intervalActive)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag))
        .line(0, 0, QStringLiteral("PV VOC PERCENT"))
        .field(QStringLiteral("pvVoc_txt"), 0, 16, 4, {}, SimAlign::Right)
        .line(1, 0, QStringLiteral("SWEEP INTERVAL"))
        .field(QStringLiteral("interval_txt"), 1, 18, 2)
        .line(1, 21, QStringLiteral("MIN"))
        .centred(3, QStringLiteral("HOLD UP OR DOWN"))
        .clip({}, intervalActive ? G::cells(1, 17, 4) : G::cells(0, 15, 6), SimClipLook::Highlight);
    return art;
}

SimScreenArt setUpArt()
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QStringLiteral("153Qwa2")))
        .line(0, 0, QStringLiteral("FUNCTION SETUP"))
        .line(1, 0, QStringLiteral("MODBUS"))
        .field(QStringLiteral("modBus_txt"), 1, VALUE_COLUMN, 8)
        .line(2, 0, QStringLiteral("SWEEP INTERVAL"))
        .field(QStringLiteral("interval_txt"), 2, 18, 2)
        .line(2, 21, QStringLiteral("MIN"))
        .centred(3, QStringLiteral("HOLD UP OR DOWN"))
        .clip({}, G::cells(2, 17, 4), SimClipLook::Highlight);
    return art;
}

SimScreenArt sweepArt(const QString &tag, const QString &title, const QString &field, const QString &unit)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag))
        .line(0, 0, title)
        .field(field, 1, 12, 2)
        .line(1, 15, unit)
        .centred(3, QStringLiteral("HOLD UP OR DOWN"))
        .clip({}, G::cells(1, 11, 4), SimClipLook::Highlight);
    return art;
}

// ---- Pages -------------------------------------------------------------------

// The ON/OFF page and its twin: up and down step MPPT and show the twin.
void registerOnOffPages(SimRegistry &r)
{
    const SimTarget graph = r.localTarget(QStringLiteral("graph"), SCENE_13);
    const SimTarget funct = r.localTarget(QStringLiteral("funct"), SCENE_13);
    const SimTarget modeItem = r.localTarget(QStringLiteral("mMode"), SCENE_13);
    const SimTarget rowStart = r.screenOf(1, SCENE_13);
    struct Page
    {
        int screen;
        const char *tag;     // of its keys
        const char *suffix;  // of its handlers
        const char *twin;
    };
    for (const Page &page : {Page{832, "150Q", "186Qwa", "mppt2"}, Page{833, "150Qa", "187Qwa", "mppt"}}) {
        const QString suffix = QLatin1String(page.suffix);
        const SimTarget twin = r.localTarget(QLatin1String(page.twin), SCENE_13);
        const auto step = [twin](SimStepDirection direction) {
            return [twin, direction](PanelSimulator &sim, const SimEvent &) {
                SimState &v = sim.state();
                v.indexA = ModeMenu::stepIndex(v.indexA, ModeMenu::numberOf(v.mpptLen), direction);
                sim.goToAndStop(twin);
            };
        };
        SimScreen s = r.screen(page.screen);
        s.art(modePageArt(QLatin1String(page.tag), false))
            .mainMenu(QStringLiteral("menuBtn") + suffix, SimGo::stopAt(modeItem))
            .status(QStringLiteral("statusBtn") + suffix)
            .help(ON_OFF_HELP)
            .on(SimKey::Up, QStringLiteral("myUp") + suffix, step(SimStepDirection::Up))
            .on(SimKey::Down, QStringLiteral("myDown") + suffix, step(SimStepDirection::Down))
            .on(SimKey::ArrowRight, QStringLiteral("myRight") + suffix, SimGo::stopAt(funct))
            // Whatever the caption says, this page's right soft key opens the graph.
            .on(SimKey::SoftRight, QStringLiteral("myRightUp") + suffix, SimGo::stopAt(graph))
            .on(SimKey::Enter, QStringLiteral("myEnter") + suffix, dataSaved())
            .script(showModePage);
        if (page.screen == 833) {
            // Back to the row's first item, which applies the main-menu reset.
            s.label(QStringLiteral("mppt2"))
                .on(SimKey::SoftLeft, QStringLiteral("myBack") + suffix, SimGo::playFrom(rowStart));
        }
    }
}

// The function page and its twin. Up and down step the function, store the
// right soft key's caption and target for it and show the twin; the page
// behind the installer lock binds its keys only once the lock lets it open.
void registerFunctionPages(SimRegistry &r)
{
    const SimTarget onOff = r.localTarget(QStringLiteral("mppt"), SCENE_13);
    const SimTarget modeItem = r.localTarget(QStringLiteral("mMode"), SCENE_13);
    const SimLockGate gate(r, QStringLiteral("mppt"));

    struct Page
    {
        int screen;
        const char *label;
        const char *tag;
        const char *suffix;
        const char *softRight;
        const char *twin;
    };
    const Page pages[] = {
        {837, "funct", "150Qb", "188a", "myUpperRight150Qw", "funct2"},
        {838, "funct2", "150Qc", "189ab", "myUpperRight153Qwa", "funct"},
    };
    for (const Page &page : pages) {
        const QString suffix = QLatin1String(page.suffix);
        const SimTarget twin = r.localTarget(QLatin1String(page.twin), SCENE_13);
        const auto step = [twin](SimStepDirection direction) {
            return [twin, direction](PanelSimulator &sim, const SimEvent &) {
                SimState &v = sim.state();
                v.indexA2 = ModeMenu::stepIndex(v.indexA2, ModeMenu::numberOf(v.myFuncLen), direction);
                // Stored also when the index stays at its end.
                if (const std::optional<ModeMenu::FunctionRow> row = ModeMenu::functionRow(v.indexA2)) {
                    v.functTitle = row->caption;
                    v.myLabela = row->opens;
                }
                showModePage(sim);
                sim.goToAndStop(twin);
            };
        };
        const std::vector<SimKeyBinding> keys = {
            {SimKey::Up, SimInput::Click, QStringLiteral("myUp") + suffix},
            {SimKey::Down, SimInput::Click, QStringLiteral("myDown") + suffix},
            {SimKey::ArrowLeft, SimInput::Click, QStringLiteral("myLeft") + suffix},
            {SimKey::SoftRight, SimInput::Click, QLatin1String(page.softRight)},
            {SimKey::Enter, SimInput::Click, QStringLiteral("myEnter") + suffix},
        };
        r.handler(keys[0].handler, step(SimStepDirection::Up));
        r.handler(keys[1].handler, step(SimStepDirection::Down));
        r.handler(keys[2].handler, SimGo::stopAt(onOff));
        r.handler(keys[3].handler, [](PanelSimulator &sim, const SimEvent &) {
            sim.goToAndStopHeld(sim.state().myLabela);
        });
        r.handler(keys[4].handler, dataSaved());

        const bool gated = page.screen == 837;
        SimScreen s = r.screen(page.screen);
        s.art(modePageArt(QLatin1String(page.tag), true))
            .label(QLatin1String(page.label))
            .mainMenu(QStringLiteral("menuBtn") + suffix, SimGo::stopAt(modeItem))
            .status(QStringLiteral("statusBtn") + suffix)
            .help(FUNCTION_HELP);
        if (!gated) {
            for (const SimKeyBinding &key : keys)
                s.bind(key.key, key.input, key.handler);
            s.script(showModePage);
            continue;
        }
        s.script([keys, gate](PanelSimulator &sim) {
            if (gate.sendsToLogin(sim))
                return;
            for (const SimKeyBinding &key : keys)
                sim.bindKey(key.key, key.input, key.handler);
            showModePage(sim);
        });
    }
}

// The handler names of a sweep value's up and down holds: press, step and
// release of each.
struct SweepHolds
{
    const char *upPress, *upStep, *upRelease;
    const char *downPress, *downStep, *downRelease;
};

// What every sweep page has: a value held up and down, the data-saved
// popup on ENTER, MAIN MENU one level up and no help text.
SimScreen sweepPage(SimRegistry &r, int screen, const QString &label, const QString &tag, SimScreenArt art,
                    const SimTarget &menu, const SimStepper &stepper, const SweepHolds &holds)
{
    const auto name = [](const char *text) { return QLatin1String(text); };
    SimScreen s = r.screen(screen);
    s.art(std::move(art))
        .label(label)
        .mainMenu(QStringLiteral("menuBtn") + tag, SimGo::stopAt(menu))
        .status(QStringLiteral("statusBtn") + tag)
        .help(QString())
        .on(SimKey::Enter, QStringLiteral("myEnter") + tag, dataSaved())
        .hold(SimKey::Up, sweepHold(name(holds.upPress), name(holds.upStep), name(holds.upRelease), stepper,
                                    SimStepDirection::Up))
        .hold(SimKey::Down, sweepHold(name(holds.downPress), name(holds.downStep), name(holds.downRelease), stepper,
                                      SimStepDirection::Down));
    return s;
}

// The VOC percentage page, which starts at 30% on every arrival, and its
// interval page; the function set-up with the same interval.
void registerSweepPages(SimRegistry &r)
{
    const SimTarget funct = r.localTarget(QStringLiteral("funct"), SCENE_13);
    const SimTarget funct2 = r.localTarget(QStringLiteral("funct2"), SCENE_13);
    const SimTarget voc = r.localTarget(QStringLiteral("mppt%"), SCENE_13);
    const SimTarget vocInterval = r.localTarget(QStringLiteral("pvVocInterval"), SCENE_13);
    const SimTarget interval = r.localTarget(QStringLiteral("interval"), SCENE_13);
    const SimTarget depth = r.localTarget(QStringLiteral("depthWatts"), SCENE_13);

    const SimStepper pvVoc = SimStepper(&SimState::pvVoc, &SimState::pvVocMin, &SimState::pvVocMax, 1.0).then(showPvVoc);
    sweepPage(r, 841, QStringLiteral("mppt%"), QStringLiteral("153Qwa1"), vocPageArt(QStringLiteral("153Qwa1"), false),
              funct, pvVoc,
              {"goUpPvVocDown", "startEnterFrame153Qwa", "mouseUpHandler153Qwa", "goDownPvVocDown", "enterFramePvVoc",
               "goDownPvVocUp"})
        .on(SimKey::ArrowRight, QStringLiteral("goPvVocInterval"), SimGo::stopAt(vocInterval))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.pvVoc = 30;
            v.pvVocMin = 30;
            v.pvVocMax = 100;
            showPvVoc(sim);
            showInterval(sim);
        });

    sweepPage(r, 845, QStringLiteral("pvVocInterval"), QStringLiteral("153Qwa1a"),
              vocPageArt(QStringLiteral("153Qwa1a"), true), funct2,
              intervalStepper(&SimState::intervalMin, &SimState::intervalMax),
              {"upVocInterDown", "startVocInter", "upVocInterUp", "downVocInterDown", "startVocInterDown",
               "downVocInterUp"})
        .on(SimKey::ArrowLeft, QStringLiteral("goMppt"), SimGo::stopAt(voc))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.intervalMin = 0;
            v.intervalMax = 99;
            sim.setText(QStringLiteral("pvVoc_txt"), v.pvVocTxt.value_or(QString()));
            showInterval(sim);
        });

    sweepPage(r, 852, QStringLiteral("funcSetup"), QStringLiteral("153Qwa2"), setUpArt(), funct,
              intervalStepper(&SimState::setUpMin, &SimState::setUpMax),
              {"upVocInterDown1", "startVocInter1", "upVocInterUp1", "downVocInterDown1", "startVocInterDown1",
               "downVocInterUp1"})
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.setUpMin = 0;
            v.setUpMax = 99;
            sim.setText(QStringLiteral("modBus_txt"), v.modBus.value_or(QString()));
            showInterval(sim);
        });

    // Two pages that lead only to each other.
    sweepPage(r, 857, QStringLiteral("interval"), QStringLiteral("153Qwa3"),
              sweepArt(QStringLiteral("153Qwa3"), QStringLiteral("SWEEP INTERVAL"), QStringLiteral("interval_txt"),
                       QStringLiteral("MIN")),
              funct, intervalStepper(&SimState::intervalMin2, &SimState::intervalMax2),
              {"upVocInterDown2", "startVocInter2", "upVocInterUp2", "downVocInterDown2", "startVocInterDown2",
               "downVocInterUp2"})
        .on(SimKey::ArrowRight, QStringLiteral("goDepthWatts"), SimGo::stopAt(depth))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.intervalMin2 = 0;
            v.intervalMax2 = 99;
            showInterval(sim);
        });

    const SimStepper depthWatts =
        SimStepper(&SimState::depthWatts, &SimState::depthWattsMin, &SimState::depthWattsMax, 1.0).then(showDepthWatts);
    sweepPage(r, 861, QStringLiteral("depthWatts"), QStringLiteral("153Qwa4"),
              sweepArt(QStringLiteral("153Qwa4"), QStringLiteral("SWEEP DEPTH"), QStringLiteral("depthWatts_txt"),
                       QStringLiteral("WATTS")),
              funct, depthWatts,
              {"upDepthWattsDown", "startDepthWatts", "removeDepthWatts", "downDepthWattsDown", "startDepthWattsDown",
               "removeDepthWattsDown"})
        .on(SimKey::ArrowLeft, QStringLiteral("goInterval"), SimGo::stopAt(interval))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.depthWattsMin = 0;
            v.depthWattsMax = 99;
            showDepthWatts(sim);
        });
}

} // namespace

namespace ModeMenu {

double numberOf(const QVariant &value)
{
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? n : Sim::UNSET;
}

std::optional<FunctionRow> functionRow(double index)
{
    for (int i = 0; i < int(FUNCTIONS.size()); ++i) {
        if (index == i)
            return FUNCTIONS[i];
    }
    return std::nullopt;
}

double stepIndex(double index, double last, SimStepDirection direction)
{
    if (direction == SimStepDirection::Up)
        return index >= last ? index : index + 1;
    return index <= 0 ? index : index - 1;
}

QString twoDigits(double value)
{
    const QString text = Sim::numberText(value);
    return value < 10 ? QStringLiteral("0") + text : text;
}

} // namespace ModeMenu

void registerModeMenu(SimRegistry &r)
{
    registerOnOffPages(r);
    registerFunctionPages(r);
    registerSweepPages(r);
}
