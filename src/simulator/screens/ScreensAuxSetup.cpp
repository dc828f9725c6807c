#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/rules/SimAux.h"
#include "simulator/engine/SimScreenGroups.h"

// The aux set-up screens of "Scene 5": each output's relay-mode list (530
// "auxSetup", 549 "aux2Setup"), aux1's low and high thresholds (537
// "auxSetupVolts", 543 "vHigh") and aux2's offset and width (556
// "aux2SetupVolts", 561 "vWidth"). Modes and values stay as long as the
// simulator runs.

namespace {

using namespace SimSceneName;

const QString VOLTS = QStringLiteral("VOLTS");
const QString NAME_FIELD_1 = QStringLiteral("relayLogic_txt");
const QString NAME_FIELD_2 = QStringLiteral("inputOutput_txt");
const QString DESCRIPTION_FIELD = QStringLiteral("descript_txt");
const QString UNIT_FIELD = QStringLiteral("volt_txt");
const QString HEADING_FIELD = QStringLiteral("heading_txt");
const QString FIRST_FIELD = QStringLiteral("vLow_txt");
const QString SECOND_FIELD = QStringLiteral("vHi_txt");

QString volts(double value)
{
    return Sim::addZero(value, QStringLiteral("0"));
}

// ---- Mode lists ------------------------------------------------------------------

struct ModeList
{
    int screen;
    const char *label;
    const char *suffix;
    Sim::TextTable SimState::*table;
    Sim::Whole SimState::*row;
    Sim::Text SimState::*mode;
    const QString *nameField;
    const char *thresholds; // label of the threshold screen
    const char *heading;
    const char *title;
};

const std::array<ModeList, 2> MODE_LISTS{{
    {530, "auxSetup", "Aux1Mode", &SimState::aux1Setup, &SimState::iAux, &SimState::relayLogic, &NAME_FIELD_1,
     "auxSetupVolts", "AUX 1 MODE", "Aux 1 Setup"},
    {549, "aux2Setup", "Aux2Mode", &SimState::aux2Setup, &SimState::iAux2, &SimState::inputOutput, &NAME_FIELD_2,
     "aux2SetupVolts", "AUX 2 MODE", "Aux 2 Setup"},
}};

QStringList rowOf(const SimState &v, const ModeList &list)
{
    const Sim::TextTable &table = v.*list.table;
    const Sim::Whole row = v.*list.row;
    if (!table || row < 0 || row >= table->size())
        return {};
    return table->at(row);
}

QString cell(const QStringList &row, int column)
{
    return column < row.size() ? row.at(column) : QString();
}

// `display` and `display1`: the row on show becomes the output's mode.
void showRow(PanelSimulator &sim, const ModeList &list)
{
    const QStringList row = rowOf(sim.state(), list);
    if (!row.isEmpty())
        sim.state().*list.mode = cell(row, 0);
    sim.setText(*list.nameField, cell(row, 0));
    sim.setText(DESCRIPTION_FIELD, cell(row, 1));
    sim.setText(UNIT_FIELD, cell(row, 2));
}

SimHandler stepRow(const ModeList &list, SimStepDirection direction)
{
    return [&list, direction](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        const Sim::TextTable &table = v.*list.table;
        const Sim::Whole last = table ? Sim::Whole(table->size()) - 1 : 0;
        Sim::Whole &row = v.*list.row;
        if (direction == SimStepDirection::Up)
            row = row < last ? row + 1 : last;
        else
            row = row > 0 ? row - 1 : 0;
        showRow(sim, list);
    };
}

SimScreenArt modeArt(const ModeList &list)
{
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(QLatin1String(list.suffix)))
        .line(0, 0, QLatin1String(list.heading))
        .field(*list.nameField, 0, 12, 16, {}, SimAlign::Right)
        .field(DESCRIPTION_FIELD, 1, 0, 30)
        .centred(2, QStringLiteral("UP OR DOWN CHOOSES THE MODE"))
        .captions(QStringLiteral("BACK"), QString())
        .field(UNIT_FIELD, 3, 20, 10, {}, SimAlign::Right)
        .title(QLatin1String(list.title));
}

// ---- Threshold screens -----------------------------------------------------------------

SimAux::Limits limitsOf(const SimState &v)
{
    return {v.vLowMin, v.vLowMax, v.batDivRelMin, v.batDivRelMax, v.vLowUnit};
}

// The aux1 pair of the mode's group; the PV trigger's low value is fixed.
struct PairFields
{
    Sim::Number SimState::*low;
    Sim::Number SimState::*high;
};

PairFields pairOf(SimAux::Group group)
{
    switch (group) {
    case SimAux::Group::Diversion: return {&SimState::diverSLW, &SimState::vHigh};
    case SimAux::Group::Relative: return {&SimState::batDivRelvLow, &SimState::batDivRelvHi};
    case SimAux::Group::PvTrigger: return {&SimState::triggerLow, &SimState::triggerHi};
    case SimAux::Group::None: break;
    }
    return {nullptr, nullptr};
}

void showPair(PanelSimulator &sim)
{
    const SimState &v = sim.state();
    const SimAux::Group group = SimAux::groupOf(v.relayLogic);
    const PairFields pair = pairOf(group);
    sim.setText(HEADING_FIELD, SimAux::heading(group));
    if (!pair.low) {
        sim.setText(FIRST_FIELD, QString());
        sim.setText(SECOND_FIELD, QString());
        return;
    }
    sim.setText(FIRST_FIELD, group == SimAux::Group::PvTrigger ? QStringLiteral("6.0") : volts(v.*pair.low));
    sim.setText(SECOND_FIELD, volts(v.*pair.high));
}

SimRoutine stepPair(bool low, SimStepDirection direction)
{
    return [low, direction](PanelSimulator &sim) {
        SimState &v = sim.state();
        const SimAux::Group group = SimAux::groupOf(v.relayLogic);
        const PairFields pair = pairOf(group);
        if (pair.low) {
            const SimAux::Pair values{v.*pair.low, v.*pair.high};
            const SimAux::Pair stepped = low ? SimAux::stepLow(group, values, direction, limitsOf(v))
                                             : SimAux::stepHigh(group, values, direction, limitsOf(v));
            v.*pair.low = stepped.low;
            v.*pair.high = stepped.high;
        }
        showPair(sim);
    };
}

// The aux2 offset of the mode's group; each group keeps its own.
Sim::Number SimState::*offsetOf(SimAux::Group group)
{
    switch (group) {
    case SimAux::Group::Diversion: return &SimState::voltsAux2a;
    case SimAux::Group::Relative: return &SimState::voltsAux2b;
    case SimAux::Group::PvTrigger: return &SimState::voltsAux2c;
    case SimAux::Group::None: break;
    }
    return nullptr;
}

void showOffsetAndWidth(PanelSimulator &sim)
{
    const SimState &v = sim.state();
    const auto offset = offsetOf(SimAux::groupOf(v.inputOutput));
    sim.setText(FIRST_FIELD, offset ? volts(v.*offset) : QString());
    sim.setText(SECOND_FIELD, Sim::numberText(v.widthAux2));
}

SimRoutine stepOffset(SimStepDirection direction)
{
    return [direction](PanelSimulator &sim) {
        SimState &v = sim.state();
        if (const auto offset = offsetOf(SimAux::groupOf(v.inputOutput)))
            v.*offset = SimAux::stepVolts(v.*offset, direction, v.aux2Min, v.aux2Max, v.aux2Unit);
        showOffsetAndWidth(sim);
    };
}

SimRoutine stepWidth(SimStepDirection direction)
{
    return [direction](PanelSimulator &sim) {
        SimState &v = sim.state();
        v.widthAux2 = SimAux::stepWhole(v.widthAux2, direction, v.widthMin, v.widthMax, v.widthUnit);
        showOffsetAndWidth(sim);
    };
}

struct ValueScreen
{
    int screen;
    const char *label;
    const char *suffix;
    const char *heading; // placed; nullptr where the screen writes it
    bool firstUnderEdit;
    const char *firstCaption;
    const char *secondCaption;
    const char *title;
    bool backKey; // the left soft key leads back
};

SimScreenArt valueArt(const ValueScreen &s)
{
    const QString mark = QStringLiteral("> ");
    const QString none = QStringLiteral("  ");
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QLatin1String(s.suffix)));
    if (s.heading)
        art.centred(0, QLatin1String(s.heading));
    else
        art.field(HEADING_FIELD, 0, 0, 30, {}, SimAlign::Centre);
    return art.line(1, 0, (s.firstUnderEdit ? mark : none) + QLatin1String(s.firstCaption))
        .field(FIRST_FIELD, 1, 9, 6, {}, SimAlign::Right)
        .line(2, 0, (s.firstUnderEdit ? none : mark) + QLatin1String(s.secondCaption))
        .field(SECOND_FIELD, 2, 9, 6, {}, SimAlign::Right)
        .line(1, 16, QStringLiteral("HOLD UP OR"))
        .line(2, 16, QStringLiteral("DOWN TO SET"))
        .captions(s.backKey ? QStringLiteral("BACK") : QString(), QString())
        .title(QLatin1String(s.title));
}

const ValueScreen LOW{537, "auxSetupVolts", "AuxLow", nullptr, true, "LOW", "HIGH", "Aux 1 Volts", false};
const ValueScreen HIGH{543, "vHigh", "AuxHigh", nullptr, false, "LOW", "HIGH", "Aux 1 Volts", false};
const ValueScreen OFFSET{556, "aux2SetupVolts", "Aux2Offset", nullptr, true, "OFFSET", "WIDTH", "Aux 2 Volts", true};
const ValueScreen WIDTH{561, "vWidth", "Aux2Width", "AUX 2 WIDTH", false, "OFFSET", "WIDTH", "Aux 2 Width", false};

SimScreen valueScreen(SimRegistry &r, const ValueScreen &s, SimRoutine down, SimRoutine up)
{
    const QString suffix = QLatin1String(s.suffix);
    SimScreen screen = r.screen(s.screen);
    screen.art(valueArt(s))
        .label(QLatin1String(s.label))
        .status(QStringLiteral("statusBtn") + suffix)
        .hold(SimKey::Down, SimHold::standard(suffix + QStringLiteral("Down"), std::move(down)).outlastingSlideOff())
        .hold(SimKey::Up, SimHold::standard(suffix + QStringLiteral("Up"), std::move(up)).outlastingSlideOff());
    return screen;
}

} // namespace

void registerAuxSetup(SimRegistry &r)
{
    const SimTarget aux1 = r.target(QStringLiteral("aux1"), SCENE_5);
    const SimTarget aux2 = r.target(QStringLiteral("aux2"), SCENE_5);
    // Back to the selector of the output in use.
    const SimHandler backByGoTo = [aux1, aux2](PanelSimulator &sim, const SimEvent &) {
        sim.goToAndStop(sim.state().goTo == QStringLiteral("aux1") ? aux1 : aux2);
    };

    for (const ModeList &list : MODE_LISTS) {
        const QString suffix = QLatin1String(list.suffix);
        SimScreen screen = r.screen(list.screen);
        const SimTarget thresholds = screen.target(QLatin1String(list.thresholds));
        screen.art(modeArt(list))
            .label(QLatin1String(list.label))
            .mainMenu(QStringLiteral("menuBtn") + suffix, backByGoTo)
            .status(QStringLiteral("statusBtn") + suffix)
            .on(SimKey::Up, QStringLiteral("myUp") + suffix, stepRow(list, SimStepDirection::Up))
            .on(SimKey::Down, QStringLiteral("myDown") + suffix, stepRow(list, SimStepDirection::Down))
            .on(SimKey::SoftLeft, QStringLiteral("myBack") + suffix, backByGoTo)
            .on(SimKey::SoftRight, QStringLiteral("goVolts") + suffix,
                [&list, thresholds](PanelSimulator &sim, const SimEvent &) {
                    // Only a mode with thresholds has a screen of them.
                    if (cell(rowOf(sim.state(), list), 2) == VOLTS)
                        sim.goToAndStop(thresholds);
                })
            .script([&list](PanelSimulator &sim) {
                const SimState &v = sim.state();
                const QStringList row = rowOf(v, list);
                sim.setText(*list.nameField, (v.*list.mode).value_or(QString()));
                sim.setText(DESCRIPTION_FIELD, cell(row, 1));
                sim.setText(UNIT_FIELD, cell(row, 2));
            });
    }

    const SimTarget modeList1 = r.target(QStringLiteral("auxSetup"), SCENE_5);
    const SimTarget low = r.target(QLatin1String(LOW.label), SCENE_5);
    const SimTarget high = r.target(QLatin1String(HIGH.label), SCENE_5);
    valueScreen(r, LOW, stepPair(true, SimStepDirection::Down), stepPair(true, SimStepDirection::Up))
        .mainMenu(QStringLiteral("menuBtnAuxLow"), SimGo::stopAt(modeList1))
        .on(SimKey::ArrowRight, QStringLiteral("goVhigh"), SimGo::stopAt(high))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            const SimAux::Limits limits;
            v.vLowMax = limits.voltsMax;
            v.vLowMin = limits.diversionLowMin;
            v.batDivRelMax = limits.relativeMax;
            v.batDivRelMin = limits.relativeMin;
            v.vLowUnit = limits.unit;
            // The timeline's common steps leave this screen's help alone.
            sim.setHelp(QString());
            showPair(sim);
        });
    valueScreen(r, HIGH, stepPair(false, SimStepDirection::Down), stepPair(false, SimStepDirection::Up))
        .mainMenu(QStringLiteral("menuBtnAuxHigh"), SimGo::stopAt(modeList1))
        .on(SimKey::ArrowLeft, QStringLiteral("goVlow"), SimGo::stopAt(low))
        .script(showPair);

    const SimTarget offset = r.target(QLatin1String(OFFSET.label), SCENE_5);
    const SimTarget width = r.target(QLatin1String(WIDTH.label), SCENE_5);
    valueScreen(r, OFFSET, stepOffset(SimStepDirection::Down), stepOffset(SimStepDirection::Up))
        .mainMenu(QStringLiteral("menuBtnAux2Offset"), backByGoTo)
        .on(SimKey::ArrowRight, QStringLiteral("goVhighA"), SimGo::stopAt(width))
        .on(SimKey::SoftLeft, QStringLiteral("myBackAux2Offset"), backByGoTo)
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.aux2Max = SimAux::OFFSET_MAX;
            v.aux2Min = SimAux::OFFSET_MIN;
            v.aux2Unit = SimAux::OFFSET_UNIT;
            sim.setText(HEADING_FIELD, SimAux::heading(SimAux::groupOf(v.inputOutput)));
            showOffsetAndWidth(sim);
        });
    valueScreen(r, WIDTH, stepWidth(SimStepDirection::Down), stepWidth(SimStepDirection::Up))
        .mainMenu(QStringLiteral("menuBtnAux2Width"), backByGoTo)
        .on(SimKey::ArrowLeft, QStringLiteral("goVlowA"), SimGo::stopAt(offset))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.widthMax = SimAux::WIDTH_MAX;
            v.widthMin = SimAux::WIDTH_MIN;
            v.widthUnit = SimAux::WIDTH_UNIT;
            showOffsetAndWidth(sim);
        });
}
