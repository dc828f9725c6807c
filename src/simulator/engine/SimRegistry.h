#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

#include "simulator/engine/SimArt.h"
#include "simulator/engine/SimKeys.h"
#include "simulator/engine/SimStepper.h"

class PanelSimulator;
struct SimState;

// What a handler is given: the input, the key instance (or "timer", or
// "keyboard") it came from, and the key code of a computer-keyboard key.
struct SimEvent
{
    SimInput input = SimInput::Click;
    QString target;
    int keyCode = 0;
};

// A screen script runs on each arrival of the play head at its screen; a
// handler runs for a key, a timer or a keyboard key it is bound to; a routine
// runs once per display refresh while started.
using SimScript = std::function<void(PanelSimulator &)>;
using SimHandler = std::function<void(PanelSimulator &, const SimEvent &)>;
using SimRoutine = std::function<void(PanelSimulator &)>;
using SimHelpText = std::function<QString(const SimState &)>;

// A go-to target: a label of a scene, or screen N of a scene. Targets are
// made by the registry while the screens are registered, so that building
// the simulator checks every one of them against the labels placed; a
// target that resolves nowhere is a fault the build reports.
class SimTarget
{
public:
    // Where the go-to looks the label up when it runs: in the scene the
    // target names, or in the scene of the screen shown then ("a label
    // alone"). The named scene is where the build checks it either way.
    enum class Lookup { NamedScene, CurrentScene };

    const QString &scene() const { return _scene; }
    const QString &label() const { return _label; } // empty for a screen number
    int number() const { return _number; }          // 0 for a label
    Lookup lookup() const { return _lookup; }
    QString describe() const;

private:
    friend class SimRegistry;
    friend class PanelSimulator;
    SimTarget(QString scene, QString label, int number, Lookup lookup)
        : _scene(std::move(scene)), _label(std::move(label)), _number(number), _lookup(lookup) {}

    QString _scene;
    QString _label;
    int _number = 0;
    Lookup _lookup = Lookup::NamedScene;
};

// Handlers that only move the play head, as most keys' handlers do.
namespace SimGo {
SimHandler stopAt(const SimTarget &target);   // go to the target and stop
SimHandler playFrom(const SimTarget &target); // go to it and play on
SimHandler mainMenu();                        // screen 1 of "Scene 13", the main-menu row
SimHandler status();                          // screen 1 of "Scene 15", the first status screen
SimHandler stepForward();                     // the next screen, stopped
SimHandler stepBack();                        // the previous screen, stopped
SimHandler nothing();                         // a key that is bound and does nothing
} // namespace SimGo

// A hold-to-repeat key: the press handler starts the step routine and binds
// the release handler (and, on the screens where leaving ends a hold, the
// leave handler) to the pressed key clip; the release and leave handlers
// stop the routine and unbind the release handler. `onPress`, when given,
// acts once before the repeat starts.
struct SimHold
{
    QString press;
    QString step;
    QString release;
    QString leave;
    SimRoutine stepOnce;
    SimHandler onPress;

    // `mouseDownHandler<suffix>`, `startEnterFrame<suffix>`,
    // `mouseUpHandler<suffix>` and `mouseOutHandler<suffix>`.
    static SimHold standard(const QString &suffix, SimRoutine step);
    // The same with the common step routine of an editing key.
    static SimHold standard(const QString &suffix, SimStepper stepper, SimStepDirection direction);

    // This hold without its leave handler: sliding off the key does not end
    // it, only a release does.
    SimHold outlastingSlideOff() const
    {
        SimHold hold = *this;
        hold.leave.clear();
        return hold;
    }
};

// A key binding a screen makes on every arrival.
struct SimKeyBinding
{
    SimKey key;
    SimInput input;
    QString handler;
};

// Everything a screen is: its art and labels, and its script. A screen of
// the common shape names its MAIN MENU and STATUS handlers and its help
// text, and the engine runs the common steps of its script from the
// timeline's lists (help-panel step, MAIN MENU and STATUS, stop, backlight,
// lamps, help text) before its key bindings and its own part (`body`). A
// raw screen (start-up, test fixtures) runs its body alone after the
// help-panel step.
struct SimScreenDef
{
    int number = 0;
    bool commonShape = true;
    QString menuHandler;
    QString statusHandler;
    SimHelpText help;   // unset: an empty help text
    bool hasHelp = false;
    std::vector<SimKeyBinding> keys;
    SimScript body;
};

class SimRegistry;

// Builds one screen in the registry, step by step:
//
//   registry.screen(139)
//       .art(...).label("scr2")
//       .mainMenu("menuBtn3").status("statusBtn3")
//       .help("...")
//       .on(SimKey::Enter, "myEnter3", SimGo::stopAt(registry.target("2A1", "Scene 1")))
//       .script([](PanelSimulator &s) { ... values and texts ... });
class SimScreen
{
public:
    SimScreen &art(SimScreenArt art);
    SimScreen &label(const QString &label);
    // The MAIN MENU and STATUS handlers, defined here: by default the go-to
    // of most screens (the main-menu row, the first status screen).
    SimScreen &mainMenu(const QString &handler, SimHandler action = SimGo::mainMenu());
    SimScreen &status(const QString &handler, SimHandler action = SimGo::status());
    SimScreen &help(const QString &text);
    SimScreen &help(SimHelpText text);
    // A key bound on every arrival: to a handler defined here, or to one
    // that the registry defines elsewhere.
    SimScreen &on(SimKey key, const QString &handler, SimHandler action, SimInput input = SimInput::Click);
    SimScreen &bind(SimKey key, SimInput input, const QString &handler);
    // A hold-to-repeat key (its press handler bound) and a press-step key.
    SimScreen &hold(SimKey key, SimHold hold);
    SimScreen &pressKey(SimKey key, const QString &handler, SimStepper stepper, SimStepDirection direction);
    // The screen's own part: values, value fields, navigation flags, and
    // bindings that depend on them. It runs after the common steps and the
    // key bindings above.
    SimScreen &script(SimScript body);

    // A label of this screen's scene, looked up in the current scene when
    // the go-to runs: what most keys go to.
    SimTarget target(const QString &label) const;
    int number() const { return def().number; }

private:
    friend class SimRegistry;
    SimScreen(SimRegistry &registry, int number) : _registry(&registry), _number(number) {}
    SimScreenDef &def() const;

    SimRegistry *_registry;
    int _number; // where the registry keeps it
};

// Filled by each screen group while the simulator is built: its screens,
// their labels and art, and its handlers and routines by name. Building the
// simulator checks every name: a second script for a screen, a handler or
// routine defined twice, a label placed on two screens of a scene or missing
// from its scene's vocabulary, a binding of a handler nobody defines or of a
// key the screen's art lacks, a target that resolves to no screen, and a
// screen that leaves out (or adds) its MAIN MENU and STATUS handlers or its
// help text against the timeline. problems() lists them; the first
// registration stays.
class SimRegistry
{
public:
    // A screen of the common shape, built step by step (SimScreen).
    SimScreen screen(int number);
    // A screen whose script does not take the common shape: the start-up
    // screens and test fixtures.
    void script(int screen, SimScript script);
    void label(int screen, const QString &label);
    void art(int screen, SimScreenArt art);
    void handler(const QString &name, SimHandler handler);
    void routine(const QString &name, SimRoutine routine);
    void hold(SimHold hold);
    // A press key: one step of `stepper` on each press it is bound to.
    void pressKey(const QString &name, SimStepper stepper, SimStepDirection direction);
    // A placed clip that plays by itself: `step` runs once per display
    // refresh, and when a screen placing it is entered, for as long as the
    // shown screen places a clip of that name. It may change what the panel
    // shows, nothing else.
    void clipRoutine(const QString &clip, SimRoutine step);

    // Go-to targets, checked when the simulator is built.
    SimTarget target(const QString &label, const QString &scene);
    SimTarget localTarget(const QString &label, const QString &scene);
    SimTarget screenOf(int number, const QString &scene);

    bool hasScript(int screen) const { return _screens.count(screen) > 0; }
    bool hasArt(int screen) const { return _art.contains(screen); }
    bool hasHandler(const QString &name) const { return _handlers.contains(name); }
    QStringList problems() const { return _problems; }

    // Entries of `other` replace those of this registry (test fixtures).
    void overrideWith(const SimRegistry &other);

private:
    friend class SimScreen;
    friend class SimProgram;

    void problem(const QString &text) { _problems.append(text); }
    SimTarget makeTarget(const QString &scene, const QString &label, int number, SimTarget::Lookup lookup);

    std::map<int, SimScreenDef> _screens;
    QMap<int, SimScreenArt> _art;
    QHash<QString, SimHandler> _handlers;
    QHash<QString, SimRoutine> _routines;
    QMap<QString, SimRoutine> _clipRoutines;
    QList<QPair<int, QString>> _labels;
    QList<SimTarget> _targets;
    QStringList _problems;
};
