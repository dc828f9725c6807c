#include "simulator/screens/ScreensInstallerLogin.h"

#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensChargeMenu.h"
#include "simulator/rules/SimChargeValues.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

struct Digit : SimChargeMenu::FieldBoundEditor
{
    const char *field;
};

const std::array<Digit, 3> DIGITS{{
    {{950, "pass1", &SimState::pass1, &SimState::minPass1, &SimState::maxPass1, &SimState::pass1Units}, "pass1_txt"},
    {{951, "pass2", &SimState::pass2, &SimState::minPass2, &SimState::maxPass2, &SimState::pass2Units}, "pass2_txt"},
    {{952, "pass3", &SimState::pass3, &SimState::minPass3, &SimState::maxPass3, &SimState::pass3Units}, "pass3_txt"},
}};

constexpr int DECISION = 957;
constexpr int OPERATING_FUNCTION = 837; // "funct", of the MODE branch
constexpr int FIRST_DIGIT_COLUMN = 13;

SimScreenArt digitArt(std::size_t index)
{
    SimScreenArt art;
    art.withKeys(SimChargeMenu::keysOf(DIGITS[index].screen))
        .centred(0, QStringLiteral("INSTALLER PASSWORD"));
    for (std::size_t i = 0; i < DIGITS.size(); ++i)
        art.field(QLatin1String(DIGITS[i].field), 1, FIRST_DIGIT_COLUMN + 2 * int(i), 1);
    art.clip({}, SimPanelGeometry::cells(1, FIRST_DIGIT_COLUMN + 2 * int(index) - 1, 3), SimClipLook::Highlight)
        .centred(2, index + 1 < DIGITS.size() ? QStringLiteral("ENTER: NEXT DIGIT") : QStringLiteral("ENTER: LOG IN"));
    return art;
}

SimTarget inScene13(SimRegistry &r, int screen)
{
    return r.screenOf(screen - SimTimeline::sceneOf(screen)->first + 1, SimSceneName::SCENE_13);
}

} // namespace

SimLockGate::SimLockGate(SimRegistry &registry, Sim::Text loginTarget)
    : _login(registry.target(QStringLiteral("pass1"), SimSceneName::SCENE_13))
    , _loginTarget(std::move(loginTarget))
{
}

bool SimLockGate::sendsToLogin(PanelSimulator &sim) const
{
    SimState &v = sim.state();
    if (!SimCharge::lockArmed(v.passYesNo, v.myPassword))
        return false;
    if (_loginTarget)
        v.loginNav = _loginTarget;
    sim.goToAndStop(_login);
    return true;
}

void registerInstallerLogin(SimRegistry &r)
{
    using namespace SimSceneName;
    using SimChargeMenu::named;
    const SimTarget voltsItem = r.target(QStringLiteral("vlts"), SCENE_13);

    for (std::size_t index = 0; index < DIGITS.size(); ++index) {
        const Digit &digit = DIGITS[index];
        const int n = digit.screen;
        SimStepper stepper = digit.stepper();
        stepper.stepThenClamp().shownIn(QLatin1String(digit.field));
        SimScreen screen = r.screen(n);
        screen.art(digitArt(index))
            .label(QLatin1String(digit.label))
            .mainMenu(named("menuBtn", n), SimGo::stopAt(voltsItem))
            .status(named("statusBtn", n))
            .pressKey(SimKey::Up, named("myUp", n), stepper, SimStepDirection::Up)
            .pressKey(SimKey::Down, named("myDown", n), stepper, SimStepDirection::Down);
        if (index > 0)
            screen.on(SimKey::ArrowLeft, named("myLeft", n),
                      SimGo::stopAt(screen.target(QLatin1String(DIGITS[index - 1].label))));
        if (index + 1 < DIGITS.size()) {
            const SimTarget next = screen.target(QLatin1String(DIGITS[index + 1].label));
            screen.on(SimKey::ArrowRight, named("myRight", n), SimGo::stopAt(next))
                .on(SimKey::Enter, named("myEnter", n), SimGo::stopAt(next));
        } else {
            screen.on(SimKey::Enter, named("myEnter", n),
                      SimGo::stopAt(screen.target(QStringLiteral("decisionZ"))));
        }
        screen.script([digit](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.*digit.min = 1;
            v.*digit.max = 9;
            v.*digit.unit = 1;
            for (const Digit &shown : DIGITS)
                sim.setText(QLatin1String(shown.field), Sim::numberText(v.*shown.value));
        });
    }

    // The decision binds nothing and shows nothing: it leaves on arrival.
    const SimTarget firstDigit = r.target(QStringLiteral("pass1"), SCENE_13);
    const SimTarget quickSet = r.target(QStringLiteral("setDefault"), SCENE_13);
    const SimTarget limits = r.target(QStringLiteral("limits"), SCENE_13);
    const SimTarget operatingFunction = inScene13(r, OPERATING_FUNCTION);
    r.screen(DECISION)
        .art(SimScreenArt().centred(1, QStringLiteral("CHECKING PASSWORD")))
        .label(QStringLiteral("decisionZ"))
        .script([=](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.w = Sim::numberText(v.pass1);
            v.sb = Sim::numberText(v.pass2);
            v.t = Sim::numberText(v.pass3);
            const QString joined = *v.w + *v.sb + *v.t;
            v.myPassword2 = joined;
            const double entered = SimCharge::loginNumber(joined);
            v.myPassword2 = entered;
            if (!(entered == v.myPassword)) {
                sim.goToAndStop(firstDigit);
                return;
            }
            v.passYesNo = QStringLiteral("No");
            if (v.loginNav == QStringLiteral("quickSet"))
                sim.goToAndStop(quickSet);
            else if (v.loginNav == QStringLiteral("limit"))
                sim.goToAndStop(limits);
            else if (v.loginNav == QStringLiteral("mppt"))
                sim.goToAndStop(operatingFunction);
            else
                sim.goToAndStop(voltsItem); // no guarded screen asked: where the login's MAIN MENU leads
        });
}
