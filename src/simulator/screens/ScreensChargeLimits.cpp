#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensChargeMenu.h"
#include "simulator/screens/ScreensInstallerLogin.h"
#include "simulator/rules/SimChargeValues.h"
#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimScreenGroups.h"

// The charge menu's LIMITS editors on one display: the output current
// (939) and the low and high temperature-compensation limits (940, 941),
// which keep at least 1 apart. The installer lock guards all three.

namespace {

using SimChargeMenu::named;

struct LimitEditor : SimChargeMenu::FieldBoundEditor
{
    // Each limit's bound comes from the other limit, once, on entry.
    void (*setBounds)(SimState &);
    double (*round)(double); // nullptr: the output current is not rounded
    const char *field;
    const char *left; // labels of "Scene 13"; nullptr: nothing
    const char *right;
    const char *caption;
};

const std::array<LimitEditor, 3> EDITORS{{
    {{939, "limits", &SimState::out, &SimState::outMin, &SimState::outMax, &SimState::outUnit},
     [](SimState &v) {
         v.outMin = 5;
         v.outMax = 99;
         v.outUnit = 1;
     },
     nullptr, "out_txt", nullptr, "limits2", "OUTPUT A"},
    {{940, "limits2", &SimState::lowTcomp, &SimState::lowTcompMin, &SimState::lowTcompMax, &SimState::lowTcompUnit},
     [](SimState &v) {
         v.lowTcompMin = 10;
         v.lowTcompMax = v.high - 1;
         v.lowTcompUnit = 0.1;
     },
     SimRound::myDecimal6, "tComp_txt", "limits", "limits3", "T-COMP LOW"},
    {{941, "limits3", &SimState::high, &SimState::highMin, &SimState::highMax, &SimState::highUnit},
     [](SimState &v) {
         v.highMin = v.lowTcomp + 1;
         v.highMax = 150;
         v.highUnit = 0.1;
     },
     SimRound::myDecimal6a, "high_txt", "limits2", nullptr, "T-COMP HIGH"},
}};

constexpr int VALUE_COLUMN = 14;

SimScreenArt limitsArt(std::size_t edited)
{
    SimScreenArt art;
    art.withKeys(SimChargeMenu::keysOf(EDITORS[edited].screen));
    for (std::size_t i = 0; i < EDITORS.size(); ++i) {
        art.line(int(i), 1, QLatin1String(EDITORS[i].caption))
            .field(QLatin1String(EDITORS[i].field), int(i), VALUE_COLUMN, 6);
    }
    art.clip({}, SimPanelGeometry::cells(int(edited), VALUE_COLUMN - 1, 8), SimClipLook::Highlight);
    return art;
}

// While stepped, a limit shows one decimal ("93.0"); the output current
// never shows a point.
SimStepper limitStepper(const LimitEditor &editor)
{
    SimStepper stepper = editor.stepper();
    stepper.stepThenClamp();
    if (editor.round)
        stepper.rounded(editor.round);
    stepper.then([&editor](PanelSimulator &sim) {
        SimState &v = sim.state();
        const double value = v.*editor.value;
        v.p = editor.round ? SimCharge::oneDecimalText(value) : Sim::numberText(value);
        sim.setText(QLatin1String(editor.field), *v.p);
    });
    return stepper;
}

} // namespace

void registerChargeLimits(SimRegistry &r)
{
    using namespace SimSceneName;
    const SimTarget limitsItem = r.target(QStringLiteral("lmts"), SCENE_13);
    // The charge grid records where a good login continues.
    const SimLockGate gate(r);

    for (const LimitEditor &editor : EDITORS) {
        const int n = editor.screen;
        const SimStepper stepper = limitStepper(editor);
        const SimHold up = SimHold::standard(QString::number(n) + QStringLiteral("up"), stepper, SimStepDirection::Up);
        const SimHold down =
            SimHold::standard(QString::number(n) + QStringLiteral("down"), stepper, SimStepDirection::Down);
        const QString upPress = up.press, downPress = down.press;
        r.hold(up);
        r.hold(down);
        const QString enter = named("myEnter", n);
        r.handler(enter, SimChargeMenu::dataSaved());
        QString left, right;
        SimScreen screen = r.screen(n);
        if (editor.left) {
            left = named("myLeft", n);
            r.handler(left, SimGo::stopAt(screen.target(QLatin1String(editor.left))));
        }
        if (editor.right) {
            right = named("myRight", n);
            r.handler(right, SimGo::stopAt(screen.target(QLatin1String(editor.right))));
        }
        screen.art(limitsArt(std::size_t(&editor - EDITORS.data())))
            .label(QLatin1String(editor.label))
            .mainMenu(named("menuBtn", n), SimGo::stopAt(limitsItem))
            .status(named("statusBtn", n))
            .script([gate, enter, left, right, upPress, downPress, &editor](PanelSimulator &sim) {
                if (gate.sendsToLogin(sim))
                    return;
                sim.bindKey(SimKey::Enter, SimInput::Click, enter);
                if (!left.isEmpty())
                    sim.bindKey(SimKey::ArrowLeft, SimInput::Click, left);
                if (!right.isEmpty())
                    sim.bindKey(SimKey::ArrowRight, SimInput::Click, right);
                SimState &v = sim.state();
                for (const LimitEditor &shown : EDITORS)
                    sim.setText(QLatin1String(shown.field), Sim::numberText(v.*shown.value));
                editor.setBounds(v);
                sim.bindKey(SimKey::Up, SimInput::Press, upPress);
                sim.bindKey(SimKey::Down, SimInput::Press, downPress);
            });
    }
}
