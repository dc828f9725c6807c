#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensChargeMenu.h"
#include "simulator/rules/SimChargeValues.h"
#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimScreenGroups.h"

// The charge menu's END AMPS editors, end amps, rebulk volts and the source
// value on one display (926 to 928), and the state of charge (933) that
// their right soft key opens.

namespace {

using SimChargeMenu::named;

const std::array<QString, 3> &FIELDS = SimChargeMenu::VALUE_FIELDS;
constexpr int STATE_OF_CHARGE = 933;

struct EndAmpsEditor
{
    int screen;
    const char *label;
    Sim::Number SimState::*value;
    double max;
    double unit;
    Sim::Text SimState::*drawn; // the text last drawn, for the values shown with one decimal
    const char *left;           // labels of "Scene 13"; nullptr: nothing
    const char *right;
};

const std::array<EndAmpsEditor, 3> EDITORS{{
    {926, "endA-Soc", &SimState::ending, 80, 0.1, &SimState::p, nullptr, "EndA2"},
    {927, "EndA2", &SimState::rebulk, 150, 0.1, &SimState::qa, "endA-Soc", "EndA3"},
    {928, "EndA3", &SimState::source_13F, 250, 1, nullptr, "EndA2", nullptr},
}};

// End amps and rebulk volts with one decimal ("0.0"), the source value plain.
QString valueText(const EndAmpsEditor &editor, double value)
{
    return editor.drawn ? SimCharge::oneDecimalText(value) : Sim::numberText(value);
}

void showValue(PanelSimulator &sim, std::size_t index)
{
    const EndAmpsEditor &editor = EDITORS[index];
    SimState &v = sim.state();
    const QString text = valueText(editor, v.*editor.value);
    if (editor.drawn)
        v.*editor.drawn = text;
    sim.setText(FIELDS[index], text);
}

SimScreenArt editorArt(std::size_t edited)
{
    const std::array<QString, 3> captions{QStringLiteral("END A"), QStringLiteral("REBULK V"),
                                          QStringLiteral("SOURCE")};
    SimScreenArt art = SimChargeMenu::threeValues(EDITORS[edited].screen, captions, FIELDS, 6, edited);
    art.line(2, 1, QStringLiteral("MODBUS"))
        .field(QStringLiteral("modBus_txt"), 2, 11, 8)
        .captions({}, QStringLiteral("SOC"));
    return art;
}

void registerEditors(SimRegistry &r)
{
    using namespace SimSceneName;
    const SimTarget endAmpsItem = r.target(QStringLiteral("endAs"), SCENE_13);
    const SimTarget stateOfCharge = r.target(QStringLiteral("batSoc"), SCENE_13);
    for (std::size_t index = 0; index < EDITORS.size(); ++index) {
        const EndAmpsEditor &editor = EDITORS[index];
        const int n = editor.screen;
        SimStepper stepper(editor.value, &SimState::myMin, &SimState::myMax, &SimState::myUnit);
        stepper.rounded(SimRound::myDecimal4a).then([index](PanelSimulator &sim) { showValue(sim, index); });
        SimScreen screen =
            SimChargeMenu::settingsScreen(r, n, QLatin1String(editor.label), endAmpsItem, editorArt(index));
        screen.on(SimKey::SoftRight, named("goBatSoc", n), SimGo::stopAt(stateOfCharge))
            .hold(SimKey::Up, SimHold::standard(QString::number(n) + QStringLiteral("up"), stepper, SimStepDirection::Up))
            .hold(SimKey::Down,
                  SimHold::standard(QString::number(n) + QStringLiteral("down"), stepper, SimStepDirection::Down));
        SimChargeMenu::arrows(screen, n, editor.left, editor.right);
        screen.script([&editor](PanelSimulator &sim) {
            SimState &v = sim.state();
            for (std::size_t shown = 0; shown < EDITORS.size(); ++shown)
                showValue(sim, shown);
            sim.setText(QStringLiteral("modBus_txt"), v.modBus.value_or(QString()));
            v.myMin = 0;
            v.myMax = editor.max;
            v.myUnit = editor.unit;
        });
    }
}

// The state of charge starts at 0 on every entry; nothing keeps it.
void registerStateOfCharge(SimRegistry &r)
{
    const QString field = QStringLiteral("stateCharged_txt");
    const QString suffix = QString::number(STATE_OF_CHARGE);
    SimStepper stepper(&SimState::stateCharged, &SimState::minCharge, &SimState::maxCharge, 1.0);
    stepper.then([field](PanelSimulator &sim) {
        SimState &v = sim.state();
        v.myStateCharge = SimCharge::stateOfChargeText(v.stateCharged);
        sim.setText(field, *v.myStateCharge);
    });
    SimScreen screen = r.screen(STATE_OF_CHARGE);
    screen
        .art(SimScreenArt()
                 .withKeys(SimChargeMenu::keysOf(STATE_OF_CHARGE))
                 .centred(0, QStringLiteral("STATE OF CHARGE"))
                 .field(field, 1, 13, 4))
        .label(QStringLiteral("batSoc"))
        .mainMenu(named("menuBtn", STATE_OF_CHARGE), SimGo::stopAt(screen.target(QStringLiteral("endA-Soc"))))
        .status(named("statusBtn", STATE_OF_CHARGE))
        .on(SimKey::Enter, named("myEnter", STATE_OF_CHARGE), SimChargeMenu::dataSaved())
        .hold(SimKey::Up, SimHold::standard(suffix + QStringLiteral("up"), stepper, SimStepDirection::Up))
        .hold(SimKey::Down, SimHold::standard(suffix + QStringLiteral("down"), stepper, SimStepDirection::Down))
        .script([field](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.stateCharged = 0;
            v.minCharge = 0;
            v.maxCharge = 100;
            v.myStateCharge = SimCharge::stateOfChargeText(v.stateCharged);
            sim.setText(field, *v.myStateCharge);
        });
}

} // namespace

void registerEndAmpsSoc(SimRegistry &r)
{
    registerEditors(r);
    registerStateOfCharge(r);
}
