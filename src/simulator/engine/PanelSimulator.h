#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "simulator/engine/SimDisplay.h"
#include "simulator/engine/SimKeys.h"
#include "simulator/engine/SimRegistry.h"
#include "simulator/engine/SimState.h"
#include "simulator/engine/SimTimeline.h"

class QTimer;
class SimProgram;

// The front-panel simulator: one object that shows one screen at a time out
// of a timeline of 1,539 screens in ten scenes, with a play head that is
// stopped or plays one screen per display refresh. Arriving at a screen runs
// its script; scripts bind the panel keys of their screen to handlers, and
// handlers move the play head. Every value lives in state(); nothing passes
// between the simulator and the rest of the application.
//
// The screens come from the screen groups (SimScreenGroups.h), built once
// into a program that every simulator shares; every scripted screen that no
// group has built yet runs a stand-in, so the whole timeline runs.
//
// A simulator does no work between inputs while it is still: with the play
// head stopped and no routine, timer, popup or self-playing clip running it
// schedules no refresh. Every change tells which parts of the panel it
// touched (displayChanged), so a view repaints those alone.
//
// One thread: key input, display refreshes, timers and routines are handled
// one at a time; the arrivals a move causes are taken before the next one.
class PanelSimulator : public QObject
{
    Q_OBJECT

public:
    static constexpr int REFRESH_RATE = 24; // display refreshes per second
    static constexpr double REFRESH_INTERVAL_MS = 1000.0 / REFRESH_RATE;

    // When a handler moves the play head, the target's script runs after the
    // handler has returned, so the target shows what the handler changed
    // after its go-to. The other order (the target's script first, then the
    // rest of the handler) is kept as the one switch that selects it.
    enum class ArrivalTiming { AfterHandler, BeforeHandlerGoesOn };
    static constexpr ArrivalTiming ARRIVAL_TIMING = ArrivalTiming::AfterHandler;

    struct Options
    {
        // Refresh by its own timer while anything moves (the application),
        // or only by refresh() calls (tests).
        bool runByItself = true;
        // Build the screen groups; when false every scripted screen runs its
        // stand-in.
        bool screenGroups = true;
        // Test fixtures: registered after the groups, replacing their entries.
        std::function<void(SimRegistry &)> extraScreens;
        // The system date and time; tests set a fixed clock.
        std::function<QDateTime()> clock;
        ArrivalTiming arrivalTiming = ARRIVAL_TIMING;
    };

    explicit PanelSimulator(QObject *parent = nullptr);
    explicit PanelSimulator(Options options, QObject *parent = nullptr);
    ~PanelSimulator() override;

    // Everything the simulator knows, read and stored by the screens.
    SimState &state() { return _state; }
    const SimState &state() const { return _state; }

    // ---- Play head -------------------------------------------------------
    // Go-tos to a target that the registry made, or by number within the
    // current scene. A target that does not resolve leaves the play head
    // where it is and returns false.
    bool goToAndStop(const SimTarget &target);
    bool goToAndPlay(const SimTarget &target);
    bool goToAndStop(int number);
    bool goToAndPlay(int number);
    // A label held in a field, with the scene held in another (absent or
    // empty: the current scene).
    bool goToAndStopHeld(const Sim::Text &label, const Sim::Text &scene = std::nullopt);
    bool stepForward();
    bool stepBack();
    void stop();
    void play();
    // STATUS and MAIN MENU as most screens have them: screen 1 of "Scene 15"
    // and screen 1 of "Scene 13".
    void goToStatus();
    void goToMainMenu();

    int currentScreen() const { return _current; }
    QString currentScene() const;
    bool isPlaying() const { return _playing; }
    QStringList currentLabels() const;
    QStringList labelsOf(int screen) const;
    // The screen a label marks in a scene; 0 when the scene holds no such label.
    int labelScreen(const QString &label, const QString &scene) const;

    // ---- Keys --------------------------------------------------------------
    // Binds a handler (by name) to a key instance of the shown screen for an
    // input; binding it again, or binding an instance the screen does not
    // show, changes nothing.
    void bind(const QString &instance, SimInput input, const QString &handler);
    void unbind(const QString &instance, SimInput input, const QString &handler);
    void bindKey(SimKey key, SimInput input, const QString &handler);
    // The MAIN MENU and STATUS buttons of the shown screen, for a click.
    void bindMenuAndStatus(const QString &menuHandler, const QString &statusHandler);
    QString keyInstance(SimKey key) const;
    QStringList boundHandlers(const QString &instance, SimInput input) const;
    // Computer-keyboard keys, bound on the whole panel and kept until unbound.
    void bindKeyboard(SimInput input, const QString &handler);
    void unbindKeyboard(SimInput input, const QString &handler);

    // The hold-to-repeat mechanics that SimRegistry::hold builds handlers
    // from: start the step routine for the pressed clip and bind its release
    // (and leave) handler; end it again.
    void startHold(const QString &clip, const QString &step, const QString &release, const QString &leave);
    void endHold(const QString &clip, const QString &step, const QString &release);
    bool isHolding() const;

    // ---- Routines and timers ----------------------------------------------
    // A routine runs once per display refresh, from the refresh after it was
    // started, until stopped; starting a running routine changes nothing.
    void startRoutine(const QString &name);
    void stopRoutine(const QString &name);
    bool isRoutineRunning(const QString &name) const;
    // A timer of the simulator's own clock: calls the handler `repeatCount`
    // times, `delayMs` apart, whatever screen is shown by then.
    Sim::TimerRef addTimer(double delayMs, int repeatCount, const QString &handler);
    bool isTimerRunning(Sim::TimerRef timer) const;
    // Milliseconds of the simulator's own clock; it runs while refreshes do.
    double clockMs() const { return _clockMs; }
    QDateTime now() const;

    // ---- Display objects ---------------------------------------------------
    // By instance name, on the shown screen or the whole panel; an object the
    // screen does not show ignores every change.
    void setText(const QString &name, const QString &text);
    QString text(const QString &name) const;
    bool shows(const QString &name) const;
    void setAlpha(const QString &name, double alpha);
    double alpha(const QString &name) const;
    void setPos(const QString &name, const QPointF &pos);
    QPointF pos(const QString &name) const;
    void setSize(const QString &name, const QSizeF &size);
    void moveBy(const QString &name, double dx, double dy);
    // A reference to a clip of the shown screen, and the same operations on
    // it: they reach the clip only while that showing of it lasts.
    Sim::ClipRef clipRef(const QString &name) const;
    void setAlpha(const Sim::ClipRef &clip, double alpha);
    void setPos(const Sim::ClipRef &clip, const QPointF &pos);
    void setSize(const Sim::ClipRef &clip, const QSizeF &size);
    void moveBy(const Sim::ClipRef &clip, double dx, double dy);
    QPointF pos(const Sim::ClipRef &clip) const;

    // ---- Steps of a screen script --------------------------------------------
    // The common steps run by themselves for the screens the registry builds
    // (SimScreen); these are for the steps a script takes again or on its own.
    void applyOverlay();  // the backlight overlay takes `backlite`
    void applyLamps();    // the four lamps take their alphas
    void applyPanel();    // both
    // Writes the help field of the current screen's span; an empty help text
    // in "Scene 13" and "Scene 15" clears the help title as well.
    void setHelp(const QString &text);
    QString helpField() const;
    QString helpText() const;
    QString helpTitle() const;
    // A new data-saved popup over the panel, lit at `backlite` from its first frame.
    void showDataSaved();
    int popupCount() const { return int(_display.popups.size()); }
    // Asks whoever hosts the simulator to play the built-in sound.
    void playSound(double volume);

    // ---- Input from the view or a test driver ------------------------------
    void pointerPress(SimKey key);
    // The button comes up over `key`: the pressed key gets its release
    // wherever the pointer is, and a click when it is the key released over.
    void pointerRelease(SimKey key);
    void pointerReleaseOutside(); // the button comes up away from every key
    void pointerLeave(SimKey key);
    void keyboardInput(int keyCode, SimInput input);
    // One display refresh: the play head advances while playing, due timers
    // fire, routines take a step, popups play on.
    void refresh(double elapsedMs = REFRESH_INTERVAL_MS);
    quint64 refreshCount() const { return _refreshCount; }
    // Runs the scripts of the screens arrived at, as every input and refresh
    // does first; for callers that move the play head from outside.
    void runPendingArrivals();
    // Nothing moves: no refresh is due until an input comes.
    bool isStill() const;

    // ---- For the view and for checks ----------------------------------------
    const SimDisplay &display() const { return _display; }
    bool isStandIn(int screen) const;
    bool hasTableEntry(int screen) const;
    int tableEntries() const;
    // Faults of the screens: those found while building them, and those met
    // since (a handler, routine or held label that nothing defines, an object
    // a script or key handler names that its screen does not show).
    QStringList problems() const;
    std::optional<SimKey> pressedKey() const;

    // The state's fields by their own names (SimState::field), for tests.
    QVariant field(const QString &name) const { return _state.field(name); }
    bool setField(const QString &name, const QVariant &value) { return _state.setField(name, value); }

signals:
    // The parts of the panel (SimChange) that changed since the last signal.
    void displayChanged(unsigned parts);
    void soundRequested(double volume);

private:
    friend class PanelSimulatorDriver; // moves the play head by name, for tests

    struct Routine
    {
        QString name;
        quint64 startedAt;
    };
    struct Timer
    {
        Sim::TimerRef ref;
        QString handler;
        double delayMs;
        double dueMs;
        int remaining;
    };
    struct Hold
    {
        QString clip;
        QString step;
        QString release;
        quint64 generation;
    };
    struct Pressed
    {
        SimKey key;
        QString instance;
        quint64 generation;
    };

    bool goToAndStop(const QString &label, const QString &scene);
    bool goToAndPlay(const QString &label, const QString &scene);
    bool goToAndStop(int number, const QString &scene);
    bool goToAndPlay(int number, const QString &scene);
    int resolveLabel(const QString &label, const QString *scene) const;
    int resolveNumber(int number, const QString *scene) const;
    bool moveTo(int target, bool play);
    void changeScreen(int target, bool fresh);
    void leaveScene(int sceneIndex);
    void endHoldsOfGoneKeys();
    void drain();
    void arrive(int screen);
    void enterScreen(const SimScreenDef &screen);
    void helpStep(int screen);
    void runHandler(const QString &name, const SimEvent &event);
    void fire(const QString &instance, SimInput input);
    void fireDueTimers();
    void runRoutines();
    void runClipRoutines();
    void stepPopups();
    // After each input and refresh: the arrivals, the changes told, and the
    // refresh timer started or stopped as the simulator moves or is still.
    void finishTurn();
    bool clipPlaysOnScreen() const;
    // Notes a name that a script or key handler uses on the screen it runs
    // for, when that screen does not show it.
    void noteMissing(const QString &name);
    void noteProblem(const QString &problem);
    SimClipObject *liveClip(const Sim::ClipRef &clip);
    const SimClipObject *liveClip(const Sim::ClipRef &clip) const;

    std::shared_ptr<const SimProgram> _program;
    SimState _state;
    std::function<QDateTime()> _clock;
    ArrivalTiming _arrivalTiming = ARRIVAL_TIMING;

    int _current = 1;
    bool _playing = true;
    QList<int> _pending;
    bool _draining = false;
    int _scriptDepth = 0;
    // The screen whose script or key handler runs while its screen is
    // shown; 0 once it moved the play head, or while a timer or routine runs.
    int _checkedScreen = 0;

    SimDisplay _display;
    quint64 _generations = 0;
    std::optional<Pressed> _pressed;
    QList<Hold> _holds;
    QList<Routine> _running;
    QList<Timer> _timers;
    quint32 _lastTimerId = 0;
    QMap<SimInput, QStringList> _keyboard;
    double _clockMs = 0;
    quint64 _refreshCount = 0;
    QStringList _problems;

    QTimer *_refreshTimer = nullptr;
    QElapsedTimer _sinceRefresh;
};
