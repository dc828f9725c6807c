#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "simulator/SimArt.h"
#include "simulator/SimKeys.h"
#include "simulator/SimStepper.h"

class PanelSimulator;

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

// Handlers that only move the play head, as most keys' handlers do.
namespace SimGo {
SimHandler stopAt(const QString &label);   // go to the label of the shown scene and stop
SimHandler playFrom(const QString &label); // go to it and play on
SimHandler mainMenu();                     // screen 1 of "Scene 13", the main-menu row
SimHandler status();                       // screen 1 of "Scene 15", the first status screen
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
};

// Filled by each screen group while the simulator is made: the scripts of
// its screens, their labels and art, and its handlers and routines by name.
// Registering a second script for a screen, a handler name twice, or a label
// that its scene already holds on another screen is a fault that problems()
// reports; the first registration stays.
class SimRegistry
{
public:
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

    bool hasScript(int screen) const { return _scripts.contains(screen); }
    bool hasArt(int screen) const { return _art.contains(screen); }
    bool hasHandler(const QString &name) const { return _handlers.contains(name); }
    QStringList problems() const { return _problems; }

    // Entries of `other` replace those of this registry (test fixtures).
    void overrideWith(const SimRegistry &other);

private:
    friend class PanelSimulator;

    QMap<int, SimScript> _scripts;
    QMap<int, SimScreenArt> _art;
    QHash<QString, SimHandler> _handlers;
    QHash<QString, SimRoutine> _routines;
    QHash<QString, SimHold> _holds; // by step routine name
    QMap<QString, SimRoutine> _clipRoutines;
    QList<QPair<int, QString>> _labels;
    QStringList _problems;
};
