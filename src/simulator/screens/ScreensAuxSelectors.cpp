#include "simulator/screens/ScreensAuxSelectors.h"

#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/rules/SimAux.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

using namespace SimSceneName;

const QString AUX1 = QStringLiteral("aux1");
const QString AUX2 = QStringLiteral("aux2");
const QString AUX1_FIELD = QStringLiteral("myText_txt");
const QString AUX2_FIELD = QStringLiteral("myText2_txt");
constexpr double LAST_CHOICE = 2;

const QString HELP = QStringLiteral(
    "The Vantrel has two signals that can be configured, Aux1 and Aux2. Aux1 is an output only; Aux2 can be "
    "an input or an output. The left and right buttons choose the signal, the up and down buttons choose its "
    "function: OFF, the function, or ON. The upper-right key opens the SETUP of the function.");

struct Selector
{
    int screen;
    const char *label;
    const char *suffix; // of its handlers and key instances
    const char *twin;
    const char *setUp;  // right soft key's handler
    bool aux1;          // the output this screen changes
};

const std::array<Selector, 4> SELECTORS{{
    {504, "aux1", "95a", "aux1a", "goAuxSetup", true},
    {505, "aux1a", "95ab", "aux1", "goAuxSetupA", true},
    {509, "aux2", "95abc", "aux2a", "goAuxSetupB", false},
    {510, "aux2a", "95abcd", "aux2", "goAuxSetupC", false},
}};

QString choiceText(const Sim::TextList &choices, double index)
{
    if (!choices || !(index >= 0) || index >= double(choices->size()))
        return {};
    return choices->at(qsizetype(index));
}

void showChoices(PanelSimulator &sim)
{
    const SimState &v = sim.state();
    sim.setText(AUX1_FIELD, choiceText(v.aux1, v.index));
    sim.setText(AUX2_FIELD, choiceText(v.aux2, v.index2));
}

// 504 builds the lists again and gives the choices their first value.
void buildChoices(SimState &v)
{
    v.aux1 = QStringList{QStringLiteral("OFF"), QStringLiteral("BAT DIV V REL-"), QStringLiteral("ON")};
    v.aux2 = QStringList{QStringLiteral("OFF"), QStringLiteral("DIVERT DGTL F+"), QStringLiteral("ON")};
    v.aux1Len = LAST_CHOICE;
    v.aux2Len = LAST_CHOICE;
    if (Sim::isUnset(v.index))
        v.index = 0;
    if (Sim::isUnset(v.index2))
        v.index2 = 0;
    v.aux1selection = choiceText(v.aux1, v.index);
    v.aux2selection = choiceText(v.aux2, v.index2);
}

// One step of the choice, no wrap; the twin shows it either way.
SimHandler stepChoice(Sim::Number SimState::*choice, SimStepDirection direction, const SimTarget &twin)
{
    return [choice, direction, twin](PanelSimulator &sim, const SimEvent &) {
        double &value = sim.state().*choice;
        if (direction == SimStepDirection::Up && value < LAST_CHOICE)
            value += 1;
        else if (direction == SimStepDirection::Down && value > 0)
            value -= 1;
        sim.goToAndStop(twin);
    };
}

SimScreenArt selectorArt(const Selector &s)
{
    const QString tag = QLatin1String(s.suffix);
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(tag))
        .line(0, 0, s.aux1 ? QStringLiteral("> AUX 1") : QStringLiteral("  AUX 1"))
        .field(AUX1_FIELD, 0, 10, 16)
        .line(1, 0, s.aux1 ? QStringLiteral("  AUX 2") : QStringLiteral("> AUX 2"))
        .field(AUX2_FIELD, 1, 10, 16)
        .centred(2, QStringLiteral("UP OR DOWN CHANGES FUNCTION"))
        .captions(QStringLiteral("BACK"), QStringLiteral("SETUP"))
        .title(s.aux1 ? QStringLiteral("Aux 1 Output") : QStringLiteral("Aux 2 Output"));
}

} // namespace

SimHandler backToAuxCaller(SimRegistry &r)
{
    const SimTarget hydro = r.target(QStringLiteral("consultM"), SCENE_8);
    const SimTarget solar = r.target(QStringLiteral("output"), SCENE_4);
    const SimTarget wind = r.target(QStringLiteral("consult"), SCENE_7);
    return [=](PanelSimulator &sim, const SimEvent &) {
        switch (SimAux::callerOf(sim.state().auxNav)) {
        case SimAux::Caller::MainMenu: return;
        case SimAux::Caller::Hydro: sim.goToAndStop(hydro); return;
        case SimAux::Caller::Solar: sim.goToAndStop(solar); return;
        case SimAux::Caller::Wind: sim.goToAndStop(wind); return;
        }
    };
}

void registerAuxSelectors(SimRegistry &r)
{
    const SimHandler back = backToAuxCaller(r);
    const SimTarget auxItem = r.target(QStringLiteral("mAux"), SCENE_13);
    const SimTarget writeInfo = r.target(QStringLiteral("writeInfo"), SCENE_5);

    // From the main menu the choice is saved where it stands; from the
    // wizard ENTER goes on to its finish screens.
    const SimHandler enter = [writeInfo](PanelSimulator &sim, const SimEvent &) {
        if (SimAux::callerOf(sim.state().auxNav) == SimAux::Caller::MainMenu)
            sim.showDataSaved();
        else
            sim.goToAndStop(writeInfo);
    };
    const SimHandler mainMenu = [auxItem](PanelSimulator &sim, const SimEvent &) {
        if (SimAux::callerOf(sim.state().auxNav) == SimAux::Caller::MainMenu)
            sim.goToAndStop(auxItem);
        else
            sim.goToMainMenu();
    };

    for (const Selector &s : SELECTORS) {
        const QString suffix = QLatin1String(s.suffix);
        SimScreen screen = r.screen(s.screen);
        const SimTarget twin = screen.target(QLatin1String(s.twin));
        Sim::Number SimState::*choice = s.aux1 ? &SimState::index : &SimState::index2;
        screen.art(selectorArt(s))
            .label(QLatin1String(s.label))
            .mainMenu(QStringLiteral("menuBtn78") + suffix.mid(2), mainMenu)
            .status(QStringLiteral("statusBtn78") + suffix.mid(2))
            .help(HELP)
            .on(SimKey::Up, QStringLiteral("myUp") + suffix, stepChoice(choice, SimStepDirection::Up, twin))
            .on(SimKey::Down, QStringLiteral("myDown") + suffix, stepChoice(choice, SimStepDirection::Down, twin))
            .on(SimKey::Enter, QStringLiteral("myEnter") + suffix, enter)
            .on(SimKey::SoftLeft, QStringLiteral("myBack") + suffix, back);
        if (s.aux1) {
            screen.on(SimKey::ArrowRight, QStringLiteral("myRight") + suffix, SimGo::stopAt(screen.target(AUX2)))
                .on(SimKey::SoftRight, QLatin1String(s.setUp),
                    SimGo::stopAt(screen.target(QStringLiteral("auxSetup"))));
        } else {
            screen.on(SimKey::ArrowLeft, QStringLiteral("myLeft") + suffix, SimGo::stopAt(screen.target(AUX1)))
                .on(SimKey::SoftRight, QLatin1String(s.setUp),
                    SimGo::stopAt(screen.target(QStringLiteral("aux2Setup"))));
        }
        const bool builds = s.screen == 504;
        const QString output = s.aux1 ? AUX1 : AUX2;
        screen.script([builds, output](PanelSimulator &sim) {
            SimState &v = sim.state();
            if (builds)
                buildChoices(v);
            v.goTo = output;
            showChoices(sim);
        });
    }
}
