#include "simulator/PanelSimulator.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

#include "simulator/SimScreenGroups.h"

namespace {

const QString SCENE_13 = QStringLiteral("Scene 13");
const QString SCENE_15 = QStringLiteral("Scene 15");

} // namespace

PanelSimulator::PanelSimulator(QObject *parent)
    : PanelSimulator(Options{}, parent)
{
}

PanelSimulator::PanelSimulator(Options options, QObject *parent)
    : QObject(parent)
{
    build(options);
    if (options.runByItself) {
        _refreshTimer = new QTimer(this);
        _refreshTimer->setInterval(int(std::lround(REFRESH_INTERVAL_MS)));
        connect(_refreshTimer, &QTimer::timeout, this, [this] {
            // The simulator's clock follows real time, so its timers keep
            // their length when refreshes come late.
            refresh(double(_sinceRefresh.restart()));
        });
        _sinceRefresh.start();
        _refreshTimer->start();
    }
}

PanelSimulator::~PanelSimulator() = default;

void PanelSimulator::build(const Options &options)
{
    _clock = options.clock;
    _arrivalTiming = options.arrivalTiming;

    SimRegistry registry;
    if (options.screenGroups) {
        registerScreens5(registry);
        registerScreens6(registry);
        registerScreens7(registry);
        registerScreens8(registry);
        registerScreens9(registry);
        registerScreens10(registry);
    }
    if (options.extraScreens) {
        SimRegistry extra;
        options.extraScreens(extra);
        registry.overrideWith(extra);
    }
    QList<int> standIns;
    for (int screen : SimTimeline::scriptedScreens()) {
        if (!registry.hasScript(screen))
            standIns.append(screen);
    }
    registerStandIns(registry, standIns);
    _problems = registry.problems();

    // The screen table: one entry per screen that runs a script on arrival.
    _table.assign(SimTimeline::LAST_SCREEN + 1, TableEntry{});
    for (int screen = SimTimeline::FIRST_SCREEN; screen <= SimTimeline::LAST_SCREEN; ++screen) {
        if (!SimTimeline::hasScript(screen))
            continue;
        TableEntry &entry = _table[screen];
        entry.present = true;
        entry.scripted = SimTimeline::isScripted(screen);
        if (entry.scripted) {
            entry.script = registry._scripts.value(screen);
            entry.standIn = standIns.contains(screen);
        }
    }

    // Screens without art of their own show the art before them in their scene.
    _art = QHash<int, SimScreenArt>();
    for (auto it = registry._art.cbegin(); it != registry._art.cend(); ++it)
        _art.insert(it.key(), it.value());
    _artOwner.assign(SimTimeline::LAST_SCREEN + 1, 0);
    for (int screen = SimTimeline::FIRST_SCREEN; screen <= SimTimeline::LAST_SCREEN; ++screen) {
        if (_art.contains(screen))
            _artOwner[screen] = screen;
        else if (SimTimeline::sceneIndexOf(screen - 1) == SimTimeline::sceneIndexOf(screen))
            _artOwner[screen] = _artOwner[screen - 1];
    }

    for (const SimLabelPlace &place : SimTimeline::fixedLabels())
        placeLabel(place.screen, QString::fromLatin1(place.label));
    for (const auto &[screen, label] : registry._labels)
        placeLabel(screen, label);

    _handlers = registry._handlers;
    _routines = registry._routines;
    _clipRoutines = registry._clipRoutines;
    for (const QString &problem : std::as_const(_problems))
        qWarning("Panel simulator: %s", qPrintable(problem));

    // The play head stands on screen 1, playing, with its arrival pending.
    _current = SimTimeline::FIRST_SCREEN;
    _playing = true;
    _pending = {SimTimeline::FIRST_SCREEN};
    _display.show(_artOwner[_current], artOf(_artOwner[_current]), true, _generations);
    _display.scrollBar = SimScrollBar{};
    _display.scrollBar.index = SimTimeline::sceneOf(_current)->scrollBar;
}

void PanelSimulator::placeLabel(int screen, const QString &label)
{
    const int scene = SimTimeline::sceneIndexOf(screen);
    QHash<QString, int> &labels = _labels[scene];
    const auto it = labels.constFind(label);
    if (it != labels.cend()) {
        if (*it != screen)
            _problems.append(QStringLiteral("label \"%1\" of %2 placed on screens %3 and %4")
                                 .arg(label, QLatin1String(SimTimeline::scenes()[scene].name))
                                 .arg(*it)
                                 .arg(screen));
        return;
    }
    labels.insert(label, screen);
    _labelsByScreen.insert(screen, label);
}

const SimScreenArt &PanelSimulator::artOf(int owner) const
{
    const auto it = _art.constFind(owner);
    return it == _art.cend() ? _emptyArt : *it;
}

// ---- Play head -------------------------------------------------------------

int PanelSimulator::resolve(int number, const QString *scene) const
{
    const SimScene *target = scene ? SimTimeline::sceneNamed(*scene) : SimTimeline::sceneOf(_current);
    if (!target)
        return 0;
    const int screen = target->first + number - 1;
    return target->holds(screen) ? screen : 0;
}

int PanelSimulator::resolve(const QString &label, const QString *scene) const
{
    int index = SimTimeline::sceneIndexOf(_current);
    if (scene) {
        const SimScene *named = SimTimeline::sceneNamed(*scene);
        if (!named)
            return 0;
        index = int(named - SimTimeline::scenes().data());
    }
    return _labels[index].value(label, 0);
}

bool PanelSimulator::goToAndStop(int number) { return moveTo(resolve(number, nullptr), false); }
bool PanelSimulator::goToAndStop(int number, const QString &scene) { return moveTo(resolve(number, &scene), false); }
bool PanelSimulator::goToAndStop(const QString &label) { return moveTo(resolve(label, nullptr), false); }
bool PanelSimulator::goToAndStop(const QString &label, const QString &scene)
{
    return moveTo(resolve(label, &scene), false);
}
bool PanelSimulator::goToAndPlay(int number) { return moveTo(resolve(number, nullptr), true); }
bool PanelSimulator::goToAndPlay(int number, const QString &scene) { return moveTo(resolve(number, &scene), true); }
bool PanelSimulator::goToAndPlay(const QString &label) { return moveTo(resolve(label, nullptr), true); }
bool PanelSimulator::goToAndPlay(const QString &label, const QString &scene)
{
    return moveTo(resolve(label, &scene), true);
}

bool PanelSimulator::goToAndStopHeld(const Sim::Text &label, const Sim::Text &scene)
{
    if (!label)
        return false;
    if (!scene || scene->isEmpty())
        return goToAndStop(*label);
    return goToAndStop(*label, *scene);
}

bool PanelSimulator::stepForward()
{
    const int target = _current + 1;
    return SimTimeline::sceneIndexOf(target) == SimTimeline::sceneIndexOf(_current) && moveTo(target, false);
}

bool PanelSimulator::stepBack()
{
    const int target = _current - 1;
    return SimTimeline::sceneIndexOf(target) == SimTimeline::sceneIndexOf(_current) && moveTo(target, false);
}

void PanelSimulator::stop()
{
    _playing = false;
}

void PanelSimulator::play()
{
    _playing = true;
}

QString PanelSimulator::currentScene() const
{
    return QString::fromLatin1(SimTimeline::sceneOf(_current)->name);
}

QStringList PanelSimulator::currentLabels() const
{
    return labelsOf(_current);
}

QStringList PanelSimulator::labelsOf(int screen) const
{
    QStringList labels = _labelsByScreen.values(screen);
    labels.sort();
    return labels;
}

int PanelSimulator::labelScreen(const QString &label, const QString &scene) const
{
    return resolve(label, &scene);
}

bool PanelSimulator::moveTo(int target, bool play)
{
    if (!SimTimeline::isScreen(target))
        return false;
    if (target == _current) {
        // Only the playing or stopped state changes; nothing runs again.
        _playing = play;
        return true;
    }
    changeScreen(target, true);
    _playing = play;
    _pending.append(target);
    if (_arrivalTiming == ArrivalTiming::BeforeHandlerGoesOn && _scriptDepth == 0)
        drain();
    return true;
}

void PanelSimulator::changeScreen(int target, bool fresh)
{
    endAllHolds();
    const int oldScene = SimTimeline::sceneIndexOf(_current);
    const int newScene = SimTimeline::sceneIndexOf(target);
    if (oldScene != newScene)
        leaveScene(oldScene);
    _current = target;
    _display.show(_artOwner[target], artOf(_artOwner[target]), fresh, _generations);
    if (oldScene != newScene) {
        _display.scrollBar = SimScrollBar{};
        _display.scrollBar.index = SimTimeline::scenes()[newScene].scrollBar;
    }
}

void PanelSimulator::leaveScene(int sceneIndex)
{
    // The scene's scroll bar goes, and with it its entry of the help map.
    helpSpanMap.remove(SimTimeline::scenes()[sceneIndex].scrollBar);
}

void PanelSimulator::drain()
{
    if (_draining)
        return;
    _draining = true;
    const bool arrived = !_pending.isEmpty();
    while (!_pending.isEmpty())
        arrive(_pending.takeFirst());
    // A clip that plays by itself shows its first picture with its screen.
    if (arrived)
        runClipRoutines();
    _draining = false;
}

void PanelSimulator::arrive(int screen)
{
    const TableEntry &entry = _table[screen];
    if (!entry.present)
        return;
    ++_scriptDepth;
    if (screen != 1 && screen != 3)
        helpStep(screen);
    if (entry.script)
        entry.script(*this);
    --_scriptDepth;
}

void PanelSimulator::helpStep(int screen)
{
    const SimHelpSpan *span = SimTimeline::helpSpanOf(screen);
    if (!span)
        return;
    const auto it = helpSpanMap.constFind(span->scrollBar);
    if (it != helpSpanMap.cend() && span->holds(*it))
        return;
    helpSpanMap.insert(span->scrollBar, screen);
    SimScrollBar &bar = _display.scrollBar;
    if (bar.index == span->scrollBar) {
        bar.helpField = QString::fromLatin1(span->helpField);
        bar.appliedAt = screen;
        bar.position = 0;
        ++bar.applyCount;
    }
}

// ---- Keys --------------------------------------------------------------------

void PanelSimulator::bind(const QString &instance, SimInput input, const QString &handler)
{
    SimKeyObject *key = _display.key(instance);
    if (!key)
        return;
    QStringList &handlers = key->handlers[input];
    if (!handlers.contains(handler))
        handlers.append(handler);
}

void PanelSimulator::unbind(const QString &instance, SimInput input, const QString &handler)
{
    if (SimKeyObject *key = _display.key(instance))
        key->handlers[input].removeAll(handler);
}

void PanelSimulator::bindKey(SimKey key, SimInput input, const QString &handler)
{
    bind(keyInstance(key), input, handler);
}

void PanelSimulator::bindMenuAndStatus(const QString &menuHandler, const QString &statusHandler)
{
    bindKey(SimKey::MainMenu, SimInput::Click, menuHandler);
    bindKey(SimKey::Status, SimInput::Click, statusHandler);
}

QString PanelSimulator::keyInstance(SimKey key) const
{
    return _display.keyMap().instance(key);
}

QStringList PanelSimulator::boundHandlers(const QString &instance, SimInput input) const
{
    const SimKeyObject *key = _display.key(instance);
    return key ? key->handlers.value(input) : QStringList();
}

void PanelSimulator::bindKeyboard(SimInput input, const QString &handler)
{
    QStringList &handlers = _keyboard[input];
    if (!handlers.contains(handler))
        handlers.append(handler);
}

void PanelSimulator::unbindKeyboard(SimInput input, const QString &handler)
{
    _keyboard[input].removeAll(handler);
}

void PanelSimulator::startHold(const QString &clip, const QString &step, const QString &release,
                               const QString &leave)
{
    if (!_display.key(clip))
        return;
    startRoutine(step);
    bind(clip, SimInput::Release, release);
    if (!leave.isEmpty() && SimTimeline::leaveEndsHold(_current))
        bind(clip, SimInput::Leave, leave);
    const bool known = std::any_of(_holds.cbegin(), _holds.cend(),
                                   [&](const Hold &h) { return h.clip == clip && h.step == step; });
    if (!known)
        _holds.append({clip, step, release});
}

void PanelSimulator::endHold(const QString &clip, const QString &step, const QString &release)
{
    stopRoutine(step);
    unbind(clip, SimInput::Release, release);
    _holds.removeIf([&](const Hold &h) { return h.clip == clip && h.step == step; });
}

bool PanelSimulator::isHolding() const
{
    return !_holds.isEmpty();
}

void PanelSimulator::endAllHolds()
{
    const QList<Hold> holds = std::exchange(_holds, {});
    for (const Hold &hold : holds) {
        stopRoutine(hold.step);
        unbind(hold.clip, SimInput::Release, hold.release);
    }
}

// ---- Routines and timers -------------------------------------------------------

void PanelSimulator::startRoutine(const QString &name)
{
    if (isRoutineRunning(name))
        return;
    if (!_routines.contains(name)) {
        _problems.append(QStringLiteral("routine %1 is not defined").arg(name));
        qWarning("Panel simulator: routine %s is not defined", qPrintable(name));
        return;
    }
    _running.append({name, _refreshCount});
}

void PanelSimulator::stopRoutine(const QString &name)
{
    _running.removeIf([&](const Routine &r) { return r.name == name; });
}

bool PanelSimulator::isRoutineRunning(const QString &name) const
{
    return std::any_of(_running.cbegin(), _running.cend(), [&](const Routine &r) { return r.name == name; });
}

Sim::TimerRef PanelSimulator::addTimer(double delayMs, int repeatCount, const QString &handler)
{
    const Sim::TimerRef ref{++_lastTimerId};
    _timers.append({ref, handler, delayMs, _clockMs + delayMs, std::max(repeatCount, 1)});
    return ref;
}

bool PanelSimulator::isTimerRunning(Sim::TimerRef timer) const
{
    return std::any_of(_timers.cbegin(), _timers.cend(), [&](const Timer &t) { return t.ref == timer; });
}

QDateTime PanelSimulator::now() const
{
    return _clock ? _clock() : QDateTime::currentDateTime();
}

void PanelSimulator::fireDueTimers()
{
    for (;;) {
        auto due = std::min_element(_timers.begin(), _timers.end(),
                                    [](const Timer &a, const Timer &b) { return a.dueMs < b.dueMs; });
        if (due == _timers.end() || due->dueMs > _clockMs)
            return;
        const QString handler = due->handler;
        if (--due->remaining <= 0)
            _timers.erase(due);
        else
            due->dueMs += due->delayMs;
        runHandler(handler, SimEvent{SimInput::Click, QStringLiteral("timer"), 0});
        drain();
    }
}

void PanelSimulator::runRoutines()
{
    QStringList due;
    for (const Routine &r : std::as_const(_running)) {
        if (r.startedAt < _refreshCount)
            due.append(r.name);
    }
    for (const QString &name : std::as_const(due)) {
        if (!isRoutineRunning(name))
            continue; // stopped by a routine that ran before it
        _routines.value(name)(*this);
        drain();
    }
}

void PanelSimulator::runClipRoutines()
{
    for (auto it = _clipRoutines.cbegin(); it != _clipRoutines.cend(); ++it) {
        if (_display.clip(it.key()))
            it.value()(*this);
    }
}

void PanelSimulator::stepPopups()
{
    for (SimPopup &popup : _display.popups) {
        ++popup.step;
        if (popup.step == 1)
            popup.overlayAlpha = backlite;
    }
    _display.popups.removeIf([](const SimPopup &p) { return p.step >= SimPopup::STEPS; });
}

// ---- Display objects -------------------------------------------------------------

void PanelSimulator::setText(const QString &name, const QString &text)
{
    if (SimTextObject *object = _display.text(name))
        object->text = text;
}

QString PanelSimulator::text(const QString &name) const
{
    const SimTextObject *object = _display.text(name);
    return object ? object->text : QString();
}

bool PanelSimulator::shows(const QString &name) const
{
    return _display.text(name) || _display.clip(name) || _display.key(name);
}

void PanelSimulator::setAlpha(const QString &name, double alpha)
{
    if (SimClipObject *clip = _display.clip(name))
        clip->alpha = alpha;
}

double PanelSimulator::alpha(const QString &name) const
{
    const SimClipObject *clip = _display.clip(name);
    return clip ? clip->alpha : Sim::UNSET;
}

void PanelSimulator::setPos(const QString &name, const QPointF &pos)
{
    if (SimClipObject *clip = _display.clip(name))
        clip->rect.moveTopLeft(pos);
}

QPointF PanelSimulator::pos(const QString &name) const
{
    const SimClipObject *clip = _display.clip(name);
    return clip ? clip->rect.topLeft() : QPointF();
}

void PanelSimulator::setSize(const QString &name, const QSizeF &size)
{
    if (SimClipObject *clip = _display.clip(name))
        clip->rect.setSize(size);
}

void PanelSimulator::moveBy(const QString &name, double dx, double dy)
{
    if (SimClipObject *clip = _display.clip(name))
        clip->rect.translate(dx, dy);
}

Sim::ClipRef PanelSimulator::clipRef(const QString &name) const
{
    const SimClipObject *clip = _display.clip(name);
    return clip ? Sim::ClipRef{name, clip->generation} : Sim::ClipRef{};
}

SimClipObject *PanelSimulator::liveClip(const Sim::ClipRef &ref)
{
    SimClipObject *clip = _display.clip(ref.name);
    return clip && !ref.isNull() && clip->generation == ref.generation ? clip : nullptr;
}

const SimClipObject *PanelSimulator::liveClip(const Sim::ClipRef &ref) const
{
    const SimClipObject *clip = _display.clip(ref.name);
    return clip && !ref.isNull() && clip->generation == ref.generation ? clip : nullptr;
}

void PanelSimulator::setAlpha(const Sim::ClipRef &ref, double alpha)
{
    if (SimClipObject *clip = liveClip(ref))
        clip->alpha = alpha;
}

void PanelSimulator::setPos(const Sim::ClipRef &ref, const QPointF &pos)
{
    if (SimClipObject *clip = liveClip(ref))
        clip->rect.moveTopLeft(pos);
}

void PanelSimulator::setSize(const Sim::ClipRef &ref, const QSizeF &size)
{
    if (SimClipObject *clip = liveClip(ref))
        clip->rect.setSize(size);
}

void PanelSimulator::moveBy(const Sim::ClipRef &ref, double dx, double dy)
{
    if (SimClipObject *clip = liveClip(ref))
        clip->rect.translate(dx, dy);
}

QPointF PanelSimulator::pos(const Sim::ClipRef &ref) const
{
    const SimClipObject *clip = liveClip(ref);
    return clip ? clip->rect.topLeft() : QPointF();
}

// ---- The common steps of a screen script ----------------------------------------

void PanelSimulator::applyOverlay()
{
    setAlpha(SimDisplay::OVERLAY, backlite);
}

void PanelSimulator::applyLamps()
{
    setAlpha(SimDisplay::RED_LAMP, redLightAlpha);
    setAlpha(SimDisplay::YELLOW_LAMP, yellowLightAlpha);
    setAlpha(SimDisplay::GREEN_LAMP, greenLightAlpha);
    setAlpha(SimDisplay::YELLOW_ON_LAMP, yellowLightAlphaOn);
}

void PanelSimulator::applyPanel()
{
    applyOverlay();
    applyLamps();
}

QString PanelSimulator::helpField() const
{
    const SimHelpSpan *span = SimTimeline::helpSpanOf(_current);
    return span ? QString::fromLatin1(span->helpField) : SimDisplay::DEFAULT_HELP_FIELD;
}

void PanelSimulator::setHelp(const QString &text)
{
    setText(helpField(), text);
    if (text.isEmpty()) {
        const QString scene = currentScene();
        if (scene == SCENE_13 || scene == SCENE_15)
            setText(SimDisplay::HELP_TITLE, QString());
    }
}

QString PanelSimulator::helpText() const
{
    return text(helpField());
}

QString PanelSimulator::helpTitle() const
{
    return text(SimDisplay::HELP_TITLE);
}

void PanelSimulator::goToStatus()
{
    goToAndStop(1, SCENE_15);
}

void PanelSimulator::goToMainMenu()
{
    goToAndStop(1, SCENE_13);
}

void PanelSimulator::showDataSaved()
{
    _display.popups.append({QPointF(SimPanelGeometry::POPUP_X, SimPanelGeometry::POPUP_Y), 0, 0});
}

void PanelSimulator::playSound(double volume)
{
    emit soundRequested(volume);
}

// ---- Input ---------------------------------------------------------------------------

void PanelSimulator::runHandler(const QString &name, const SimEvent &event)
{
    const auto it = _handlers.constFind(name);
    if (it == _handlers.cend()) {
        _problems.append(QStringLiteral("handler %1 is not defined").arg(name));
        qWarning("Panel simulator: handler %s is not defined", qPrintable(name));
        return;
    }
    // Copied: a handler may not outlive a rebuilt table, but it may change bindings.
    const SimHandler handler = *it;
    handler(*this, event);
}

void PanelSimulator::fire(const QString &instance, SimInput input)
{
    const SimKeyObject *key = _display.key(instance);
    if (!key)
        return;
    const QStringList handlers = key->handlers.value(input);
    const SimEvent event{input, instance, 0};
    for (const QString &name : handlers)
        runHandler(name, event);
}

void PanelSimulator::pointerPress(SimKey key)
{
    drain();
    const QString instance = keyInstance(key);
    const SimKeyObject *object = _display.key(instance);
    _pressed = Pressed{key, instance, object ? object->generation : 0};
    fire(instance, SimInput::Press);
    drain();
    emit displayChanged();
}

void PanelSimulator::pointerRelease(SimKey key)
{
    drain();
    const std::optional<Pressed> pressed = std::exchange(_pressed, std::nullopt);
    const QString instance = keyInstance(key);
    fire(instance, SimInput::Release);
    // A click needs the press and the release on the same showing of the
    // key: a press that moved to another screen clicks nothing there.
    const SimKeyObject *object = _display.key(instance);
    if (pressed && object && pressed->instance == instance && pressed->generation == object->generation)
        fire(instance, SimInput::Click);
    drain();
    emit displayChanged();
}

void PanelSimulator::pointerReleaseOutside()
{
    _pressed.reset();
}

void PanelSimulator::pointerLeave(SimKey key)
{
    drain();
    fire(keyInstance(key), SimInput::Leave);
    drain();
    emit displayChanged();
}

void PanelSimulator::keyboardInput(int keyCode, SimInput input)
{
    drain();
    const QStringList handlers = _keyboard.value(input);
    for (const QString &name : handlers)
        runHandler(name, SimEvent{input, QStringLiteral("keyboard"), keyCode});
    drain();
    emit displayChanged();
}

std::optional<SimKey> PanelSimulator::pressedKey() const
{
    return _pressed ? std::optional<SimKey>(_pressed->key) : std::nullopt;
}

void PanelSimulator::refresh(double elapsedMs)
{
    drain();
    ++_refreshCount;
    _clockMs += elapsedMs;
    if (_playing) {
        if (_current < SimTimeline::LAST_SCREEN) {
            // Playing on keeps the objects and bindings of the run it moves in.
            changeScreen(_current + 1, false);
            _pending.append(_current);
            drain();
        } else {
            _playing = false; // the timeline ends here
        }
    }
    fireDueTimers();
    runRoutines();
    runClipRoutines();
    stepPopups();
    emit displayChanged();
}

// ---- For checks ---------------------------------------------------------------------

bool PanelSimulator::isStandIn(int screen) const
{
    return SimTimeline::isScreen(screen) && _table[screen].standIn;
}

bool PanelSimulator::hasTableEntry(int screen) const
{
    return SimTimeline::isScreen(screen) && _table[screen].present;
}

int PanelSimulator::tableEntries() const
{
    return int(std::count_if(_table.cbegin(), _table.cend(), [](const TableEntry &e) { return e.present; }));
}
