#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensChargeMenu.h"
#include "simulator/rules/SimChargeValues.h"
#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimScreenGroups.h"

// The charge menu's T-COMP screens: the temperature compensation (900) with
// its YES/NO choice (904 NO, 905 YES), and the controller's Modbus address
// (906, and the view 909).

namespace {

using SimChargeMenu::named;

const QString COMP_FIELD = QStringLiteral("comp_txt");
const QString CHOICE_FIELD = QStringLiteral("eqComp_txt");
const QString MODBUS_FIELD = QStringLiteral("modBus_txt");
const QString YES = QStringLiteral("YES");
const QString NO = QStringLiteral("NO");
constexpr int VALUE_COLUMN = 12;

enum class Row { Compensation, Choice, Address };

SimScreenArt tCompArt(int screen, bool showsChoice, Row edited)
{
    SimScreenArt art;
    art.withKeys(SimChargeMenu::keysOf(screen));
    int row = 0;
    art.line(row, 1, QStringLiteral("TEMP COMP")).field(COMP_FIELD, row, VALUE_COLUMN, 9);
    if (showsChoice) {
        ++row;
        art.line(row, 1, QStringLiteral("EQ COMP")).field(CHOICE_FIELD, row, VALUE_COLUMN, 3);
    }
    ++row;
    art.line(row, 1, QStringLiteral("MODBUS")).field(MODBUS_FIELD, row, VALUE_COLUMN, 8);
    const int editedRow = edited == Row::Compensation ? 0 : edited == Row::Choice ? 1 : row;
    art.clip({}, SimPanelGeometry::cells(editedRow, VALUE_COLUMN - 1, 11), SimClipLook::Highlight)
        .captions({}, QStringLiteral("VIEW"));
    return art;
}

SimScreenArt viewArt(int screen)
{
    SimKeyMap keys = SimChargeMenu::keysOf(screen);
    keys.set(SimKey::Up, QStringLiteral("up161QwA_mc")).set(SimKey::Down, QStringLiteral("down161QwA_mc"));
    return SimScreenArt()
        .withKeys(keys)
        .line(0, 1, QStringLiteral("COMP VOLTS"))
        .field(QStringLiteral("voltsZZ_txt"), 0, VALUE_COLUMN, 5)
        .line(1, 1, QStringLiteral("MODBUS"))
        .field(MODBUS_FIELD, 1, VALUE_COLUMN, 8)
        .clip({}, SimPanelGeometry::cells(1, VALUE_COLUMN - 1, 11), SimClipLook::Highlight);
}

void showAll(PanelSimulator &sim, bool showsChoice)
{
    const SimState &v = sim.state();
    sim.setText(COMP_FIELD, v.myComp.value_or(QString()));
    if (showsChoice)
        sim.setText(CHOICE_FIELD, v.eqComp.value_or(QString()));
    sim.setText(MODBUS_FIELD, v.modBus.value_or(QString()));
}

// A change of the compensation sets the choice to match it: YES from 0.5 up,
// NO while disabled.
void showCompensation(PanelSimulator &sim)
{
    SimState &v = sim.state();
    v.myComp = SimCharge::compensationText(v.comp);
    v.eqComp = v.myComp == SimCharge::COMPENSATION_DISABLED ? NO : YES;
    sim.setText(COMP_FIELD, *v.myComp);
    sim.setText(CHOICE_FIELD, *v.eqComp);
}

SimHandler compensationStep(SimStepDirection direction)
{
    return [direction](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        if (direction == SimStepDirection::Up)
            v.comp = v.comp >= v.myMaxZ ? v.myMaxZ : v.comp + v.myUnitZ;
        else if (!(v.comp < v.myMinZ)) // at 0 it stays disabled
            v.comp -= v.myUnitZ;
        showCompensation(sim);
    };
}

SimHandler addressStep(SimStepDirection direction)
{
    return [direction](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        if (direction == SimStepDirection::Up && v.modBusAddress < v.modBusMax.toDouble())
            v.modBusAddress += 1;
        else if (direction == SimStepDirection::Down && v.modBusAddress > v.modBusMin.toDouble())
            v.modBusAddress -= 1;
        v.modBus = SimCharge::modBusName(v.modBusAddress);
        sim.setText(MODBUS_FIELD, *v.modBus);
    };
}

} // namespace

void registerTempCompModbus(SimRegistry &r)
{
    using namespace SimSceneName;
    const SimTarget tCompItem = r.target(QStringLiteral("tCp"), SCENE_13);
    const SimTarget view = r.target(QStringLiteral("view"), SCENE_13);
    const SimTarget choiceNo = r.target(QStringLiteral("cCellno"), SCENE_13);
    const SimTarget choiceYes = r.target(QStringLiteral("cCellyes"), SCENE_13);
    const SimTarget compensation = r.target(QStringLiteral("tComp"), SCENE_13);
    const SimTarget address = r.target(QStringLiteral("cCellview"), SCENE_13);

    // The screens of the T-COMP item share their ways up and out.
    const auto tCompScreen = [&](int n, SimScreenArt art, const char *label) {
        SimScreen screen = SimChargeMenu::settingsScreen(r, n, QLatin1String(label), tCompItem, std::move(art));
        screen.on(SimKey::SoftRight, named("myRightUp", n), SimGo::stopAt(view));
        return screen;
    };

    tCompScreen(900, tCompArt(900, true, Row::Compensation), "tComp")
        .on(SimKey::Up, named("myUp", 900), compensationStep(SimStepDirection::Up), SimInput::Press)
        .on(SimKey::Down, named("myDown", 900), compensationStep(SimStepDirection::Down), SimInput::Press)
        .on(SimKey::ArrowRight, named("myRight", 900),
            [choiceNo, choiceYes](PanelSimulator &sim, const SimEvent &) {
                sim.goToAndStop(sim.state().eqComp == NO ? choiceNo : choiceYes);
            })
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            if (Sim::isUnset(v.comp)) {
                v.myComp = SimCharge::COMPENSATION_DISABLED;
                v.comp = 0;
            } else {
                v.comp = SimRound::myDecimal4a(v.comp);
            }
            if (Sim::isUnset(v.eqComp))
                v.eqComp = NO;
            v.myMinZ = 0.5;
            v.myMaxZ = 10;
            v.myUnitZ = 0.5;
            showAll(sim, true);
        });

    tCompScreen(904, tCompArt(904, true, Row::Choice), "cCellno")
        .on(SimKey::Up, named("myUp", 904), SimGo::stopAt(choiceYes))
        .on(SimKey::ArrowLeft, named("myLeft", 904), SimGo::stopAt(compensation))
        .on(SimKey::ArrowRight, named("myRight", 904), SimGo::stopAt(address))
        .script([](PanelSimulator &sim) {
            sim.state().eqComp = NO;
            showAll(sim, true);
        });

    tCompScreen(905, tCompArt(905, true, Row::Choice), "cCellyes")
        .on(SimKey::Down, named("myDown", 905), SimGo::stopAt(choiceNo))
        .on(SimKey::ArrowLeft, named("myLeft", 905), SimGo::stopAt(compensation))
        .on(SimKey::ArrowRight, named("myRight", 905), SimGo::stopAt(address))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.eqComp = v.myComp == SimCharge::COMPENSATION_DISABLED ? NO : YES;
            showAll(sim, true);
        });

    SimScreenArt addressArt = tCompArt(906, false, Row::Address);
    addressArt.keys.set(SimKey::Up, QStringLiteral("up1612_mc")).set(SimKey::Down, QStringLiteral("down1612_mc"));
    tCompScreen(906, addressArt, "cCellview")
        .on(SimKey::Up, QStringLiteral("goUp1612"), addressStep(SimStepDirection::Up))
        .on(SimKey::Down, QStringLiteral("goDown1612"), addressStep(SimStepDirection::Down))
        .on(SimKey::ArrowLeft, named("myLeft", 906), SimGo::stopAt(choiceYes))
        .script([](PanelSimulator &sim) { showAll(sim, false); });

    r.screen(909)
        .art(viewArt(909))
        .label(QStringLiteral("view"))
        .mainMenu(named("menuBtn", 909), SimGo::stopAt(compensation))
        .status(named("statusBtn", 909))
        .on(SimKey::Up, QStringLiteral("goUp161QwA"), addressStep(SimStepDirection::Up))
        .on(SimKey::Down, QStringLiteral("goDown161QwA"), addressStep(SimStepDirection::Down))
        .script([](PanelSimulator &sim) {
            sim.setText(QStringLiteral("voltsZZ_txt"), QStringLiteral("0.0"));
            sim.setText(MODBUS_FIELD, sim.state().modBus.value_or(QString()));
        });
}
