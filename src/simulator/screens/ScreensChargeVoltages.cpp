#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensChargeMenu.h"
#include "simulator/screens/ScreensInstallerLogin.h"
#include "simulator/rules/SimChargeValues.h"
#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimScreenGroups.h"

// The VOLTS editors of the charge menu, equalize (869), absorb (870) and
// float (871) volts on one display, the quick set of the bank voltage
// (946), which the installer lock guards, and the equalize-volts editor
// (962), which no key of the panel reaches.

namespace {

using SimChargeMenu::named;

const std::array<QString, 3> &FIELDS = SimChargeMenu::VALUE_FIELDS;
constexpr int FIELD_WIDTH = 7;
constexpr int QUICK_SET = 946;
constexpr int EQUALIZE_VOLTS = 962;
const QString EQUALIZE_VOLTS_FIELD = QStringLiteral("equalVolts_txt");

struct VoltsEditor
{
    int screen;
    const char *label;
    Sim::Number SimState::*value;
    double min;
    double max;
    double unit;
    double (*round)(double);
    std::size_t field;  // which of the three fields shows the value
    const char *left;   // labels of "Scene 13"; nullptr: nothing
    const char *right;
    const char *title;
    const char *help;
};

const std::array<VoltsEditor, 3> EDITORS{{
    {869, "volts", &SimState::myEq, 5, 98, 1, SimRound::myDecimal4ab, 0, nullptr, "absorb", "Equalize Volts",
     "Equalization is a controlled overcharge that stirs the electrolyte of flooded batteries and brings their "
     "cells back to an even charge. Hold the up or down button to set the equalize voltage; the arrows move to the "
     "absorb and float voltages. ENTER saves the settings. The upper-right key opens the quick set, which sets "
     "all three voltages from the battery bank voltage."},
    {870, "absorb", &SimState::batCharge, 27.2, 120, 0.1, SimRound::myDecimal4a, 1, "volts", "float",
     "Absorb Volts",
     "In the absorb stage the battery is held at the absorb voltage until it is nearly full. Hold the up or down "
     "button to set the absorb voltage. The first value is the maximum charge current. ENTER saves the settings; "
     "the upper-right key opens the quick set."},
    {871, "float", &SimState::floatVolt, 5, 120, 0.1, SimRound::myDecimal4a, 2, "absorb", nullptr, "Float Volts",
     "In the float stage a full battery is kept at the lower float voltage. Hold the up or down button to set the "
     "float voltage. ENTER saves the settings; the upper-right key opens the quick set."},
}};

SimScreenArt editorArt(const VoltsEditor &editor)
{
    const bool equalize = editor.screen == 869;
    const std::array<QString, 3> captions{equalize ? QStringLiteral("EQ V") : QStringLiteral("MAX A"),
                                          QStringLiteral("ABSORB V"), QStringLiteral("FLOAT V")};
    const QString edits[3] = {QStringLiteral("EQUALIZE VOLTS"), QStringLiteral("ABSORB VOLTS"),
                              QStringLiteral("FLOAT VOLTS")};
    SimScreenArt art = SimChargeMenu::threeValues(editor.screen, captions, FIELDS, FIELD_WIDTH, editor.field);
    art.centred(2, edits[editor.field])
        .captions({}, QStringLiteral("QUICK SET"))
        .title(QLatin1String(editor.title));
    return art;
}

SimScreenArt quickSetArt()
{
    return SimScreenArt()
        .withKeys(SimChargeMenu::keysOf(QUICK_SET))
        .centred(0, QStringLiteral("QUICK SET"))
        .line(1, 4, QStringLiteral("BATTERY BANK"))
        .field(FIELDS[0], 1, 18, 3, {}, SimAlign::Right)
        .line(1, 22, QStringLiteral("V"))
        .centred(2, QStringLiteral("SETS THE CHARGE VOLTS"));
}

void showVolts(PanelSimulator &sim, bool equalize)
{
    const SimState &v = sim.state();
    sim.setText(FIELDS[0], Sim::numberText(equalize ? v.myEq : v.currentLimit));
    sim.setText(FIELDS[1], Sim::numberText(v.batCharge));
    sim.setText(FIELDS[2], Sim::numberText(v.floatVolt));
}

// One press of the quick set: the bank voltage by one step, and the three
// charge voltages back to that bank's defaults, also at either end.
SimHandler quickSetStep(SimStepDirection direction)
{
    return [direction](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        v.batVolts = SimCharge::quickSetStep(v.batVolts, v.minVolt, v.maxVolt, v.voltUnitsz, direction);
        const SimCharge::ChargeDefaults volts = SimCharge::chargeDefaults(v.batVolts);
        v.batCharge = volts.absorb;
        v.myEq = volts.equalize;
        v.floatVolt = volts.floatVolts;
        sim.setText(FIELDS[0], Sim::numberText(v.batVolts));
    };
}

// Every entry proposes 42.9 V, which holds keep on the tenths between 1 and
// 151.1 V; a whole value shows its ".0".
void registerEqualizeVolts(SimRegistry &r, const SimTarget &eqItem)
{
    const auto show = [](PanelSimulator &sim) {
        SimState &v = sim.state();
        v.myEqualVolts = SimCharge::oneDecimalText(v.equalVolts);
        sim.setText(EQUALIZE_VOLTS_FIELD, *v.myEqualVolts);
    };
    SimStepper stepper(&SimState::equalVolts, &SimState::myMinZA, &SimState::myMaxZA, &SimState::myUnitZA);
    stepper.rounded(SimRound::toTenths).then(show);
    const int n = EQUALIZE_VOLTS;
    r.screen(n)
        .art(SimScreenArt()
                 .withKeys(SimChargeMenu::keysOf(n))
                 .centred(0, QStringLiteral("EQUALIZE VOLTS"))
                 .field(EQUALIZE_VOLTS_FIELD, 1, 10, 5, {}, SimAlign::Right)
                 .line(1, 16, QStringLiteral("V"))
                 .centred(2, QStringLiteral("HOLD UP OR DOWN TO CHANGE"))
                 .title(QStringLiteral("Equalize Volts")))
        .mainMenu(named("menuBtn", n), SimGo::stopAt(eqItem))
        .status(named("statusBtn", n))
        .help(QStringLiteral("The voltage that the equalize charge holds the battery bank at. Hold the up or down "
                             "button to set it; ENTER saves the setting."))
        .on(SimKey::Enter, named("myEnter", n), SimChargeMenu::dataSaved())
        .hold(SimKey::Up, SimHold::standard(QString::number(n) + QStringLiteral("up"), stepper, SimStepDirection::Up))
        .hold(SimKey::Down,
              SimHold::standard(QString::number(n) + QStringLiteral("down"), stepper, SimStepDirection::Down))
        .script([show](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.equalVolts = 42.9;
            v.myMinZA = 1;
            v.myMaxZA = 151.1;
            v.myUnitZA = 0.1;
            show(sim);
        });
}

} // namespace

void registerChargeVoltages(SimRegistry &r)
{
    using namespace SimSceneName;
    const SimTarget voltsItem = r.target(QStringLiteral("vlts"), SCENE_13);
    const SimTarget quickSet = r.target(QStringLiteral("setDefault"), SCENE_13);

    for (const VoltsEditor &editor : EDITORS) {
        const int n = editor.screen;
        SimStepper stepper(editor.value, &SimState::myMin, &SimState::myMax, &SimState::myUnit);
        stepper.rounded(editor.round).shownIn(FIELDS[editor.field]);
        const QString up = QString::number(n) + QStringLiteral("up");
        const QString down = QString::number(n) + QStringLiteral("down");
        SimScreen screen =
            SimChargeMenu::settingsScreen(r, n, QLatin1String(editor.label), voltsItem, editorArt(editor));
        screen.help(QLatin1String(editor.help))
            .on(SimKey::SoftRight, named("quickSet", n), SimGo::stopAt(quickSet))
            .hold(SimKey::Up, SimHold::standard(up, stepper, SimStepDirection::Up))
            .hold(SimKey::Down, SimHold::standard(down, stepper, SimStepDirection::Down));
        SimChargeMenu::arrows(screen, n, editor.left, editor.right);
        screen.script([editor](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.myMin = editor.min;
            v.myMax = editor.max;
            v.myUnit = editor.unit;
            // The main-menu reset leaves them unrounded.
            v.batCharge = SimRound::myDecimal4a(v.batCharge);
            v.floatVolt = SimRound::myDecimal4a(v.floatVolt);
            showVolts(sim, editor.screen == 869);
        });
    }

    registerEqualizeVolts(r, r.target(QStringLiteral("eqG"), SCENE_13));

    // The quick set binds its keys only once the lock has let the user in.
    const SimLockGate gate(r, QStringLiteral("quickSet"));
    const QString upHandler = named("myUp", QUICK_SET);
    const QString downHandler = named("myDown", QUICK_SET);
    const QString enterHandler = named("myEnter", QUICK_SET);
    r.handler(upHandler, quickSetStep(SimStepDirection::Up));
    r.handler(downHandler, quickSetStep(SimStepDirection::Down));
    r.handler(enterHandler, SimChargeMenu::dataSaved());
    r.screen(QUICK_SET)
        .art(quickSetArt())
        .label(QStringLiteral("setDefault"))
        .mainMenu(named("menuBtn", QUICK_SET), SimGo::stopAt(r.target(QStringLiteral("volts"), SCENE_13)))
        .status(named("statusBtn", QUICK_SET))
        .script([=](PanelSimulator &sim) {
            if (gate.sendsToLogin(sim))
                return;
            sim.bindKey(SimKey::Up, SimInput::Press, upHandler);
            sim.bindKey(SimKey::Down, SimInput::Press, downHandler);
            sim.bindKey(SimKey::Enter, SimInput::Click, enterHandler);
            SimState &v = sim.state();
            v.maxVolt = SimCharge::quickSetMaxVolts(v.modelNum);
            v.minVolt = 12;
            v.voltUnitsz = 12;
            sim.setText(FIELDS[0], Sim::numberText(v.batVolts));
        });
}
