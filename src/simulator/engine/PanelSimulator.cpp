#include "simulator/engine/PanelSimulator.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

#include "simulator/engine/SimProgram.h"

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
    , _program(options.screenGroups && !options.extraScreens
                   ? SimProgram::standard()
                   : SimProgram::build(options.screenGroups, options.extraScreens))
    , _clock(std::move(options.clock))
    , _arrivalTiming(options.arrivalTiming)
{
    // The play head stands on screen 1, playing, with its arrival pending.
    _current = SimTimeline::FIRST_SCREEN;
    _playing = true;
    _pending = {SimTimeline::FIRST_SCREEN};
    const int owner = _program->artOwner(_current);
    _display.show(owner, _program->artOf(owner), true, _generations);
    _display.scrollBar.index = SimTimeline::sceneOf(_current)->scrollBar;
    _display.takeChanges();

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

// ---- Play head -------------------------------------------------------------

int PanelSimulator::resolveNumber(int number, const QString *scene) const
{
    const SimScene *target = scene ? SimTimeline::sceneNamed(*scene) : SimTimeline::sceneOf(_current);
    if (!target)
        return 0;
    const int screen = target->first + number - 1;
    return target->holds(screen) ? screen : 0;
}

int PanelSimulator::resolveLabel(const QString &label, const QString *scene) const
{
    int index = SimTimeline::sceneIndexOf(_current);
    if (scene) {
        const SimScene *named = SimTimeline::sceneNamed(*scene);
        if (!named)
            return 0;
        index = int(named - SimTimeline::scenes().data());
    }
    return _program->labelScreen(index, label);
}

bool PanelSimulator::goToAndStop(const SimTarget &target) { return moveTo(_program->resolve(target, _current), false); }
bool PanelSimulator::goToAndPlay(const SimTarget &target) { return moveTo(_program->resolve(target, _current), true); }
bool PanelSimulator::goToAndStop(int number) { return moveTo(resolveNumber(number, nullptr), false); }
bool PanelSimulator::goToAndPlay(int number) { return moveTo(resolveNumber(number, nullptr), true); }
bool PanelSimulator::goToAndStop(int number, const QString &scene) { return moveTo(resolveNumber(number, &scene), false); }
bool PanelSimulator::goToAndPlay(int number, const QString &scene) { return moveTo(resolveNumber(number, &scene), true); }

bool PanelSimulator::goToAndStop(const QString &label, const QString &scene)
{
    return moveTo(resolveLabel(label, scene.isEmpty() ? nullptr : &scene), false);
}

bool PanelSimulator::goToAndPlay(const QString &label, const QString &scene)
{
    return moveTo(resolveLabel(label, scene.isEmpty() ? nullptr : &scene), true);
}

bool PanelSimulator::goToAndStopHeld(const Sim::Text &label, const Sim::Text &scene)
{
    if (!label)
        return false;
    const QString named = scene.value_or(QString());
    if (goToAndStop(*label, named))
        return true;
    noteProblem(QStringLiteral("a go-to to the held label \"%1\" of \"%2\", which no screen carries")
                    .arg(*label, named.isEmpty() ? currentScene() : named));
    return false;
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

void PanelSimulator::goToStatus()
{
    goToAndStop(1, SCENE_15);
}

void PanelSimulator::goToMainMenu()
{
    goToAndStop(1, SCENE_13);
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
    return _program->labelsOf(screen);
}

int PanelSimulator::labelScreen(const QString &label, const QString &scene) const
{
    return resolveLabel(label, &scene);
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
    // Within one run of art (the status animation's loop) the objects and
    // their bindings stay; elsewhere the screen arrived at starts afresh.
    changeScreen(target, _program->artOwner(target) != _program->artOwner(_current));
    _playing = play;
    _pending.append(target);
    _checkedScreen = 0;
    if (_arrivalTiming == ArrivalTiming::BeforeHandlerGoesOn && _scriptDepth == 0)
        drain();
    return true;
}

void PanelSimulator::changeScreen(int target, bool fresh)
{
    const int oldScene = SimTimeline::sceneIndexOf(_current);
    const int newScene = SimTimeline::sceneIndexOf(target);
    if (oldScene != newScene)
        leaveScene(oldScene);
    _current = target;
    const int owner = _program->artOwner(target);
    _display.show(owner, _program->artOf(owner), fresh, _generations);
    // An animation draws the screen number: every screen is its next frame.
    if (_display.backdrop() != SimBackdrop::Lcd)
        _display.markChanged(SimChange::Backdrop);
    if (oldScene != newScene) {
        _display.scrollBar = SimScrollBar{};
        _display.scrollBar.index = SimTimeline::scenes()[newScene].scrollBar;
        _display.markChanged(SimChange::Help);
    }
    endHoldsOfGoneKeys();
}

void PanelSimulator::leaveScene(int sceneIndex)
{
    // The scene's scroll bar goes, and with it its entry of the help map.
    _state.helpSpanMap.remove(SimTimeline::scenes()[sceneIndex].scrollBar);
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
    const SimProgram::Entry &entry = _program->entry(screen);
    if (!entry.present)
        return;
    ++_scriptDepth;
    const int checkedBefore = std::exchange(_checkedScreen, screen == _current ? screen : 0);
    if (screen != 1 && screen != 3)
        helpStep(screen);
    if (entry.screen)
        enterScreen(*entry.screen);
    _checkedScreen = checkedBefore;
    --_scriptDepth;
}

void PanelSimulator::enterScreen(const SimScreenDef &screen)
{
    const int n = screen.number;
    if (screen.commonShape) {
        if (SimTimeline::bindsMenuAndStatus(n))
            bindMenuAndStatus(screen.menuHandler, screen.statusHandler);
        if (SimTimeline::stopsPlay(n))
            stop();
        if (SimTimeline::appliesOverlay(n))
            applyOverlay();
        if (SimTimeline::appliesLamps(n))
            applyLamps();
        if (SimTimeline::setsHelpText(n))
            setHelp(screen.hasHelp ? screen.help(_state) : QString());
        for (const SimKeyBinding &binding : screen.keys)
            bindKey(binding.key, binding.input, binding.handler);
    }
    if (screen.body)
        screen.body(*this);
}

void PanelSimulator::helpStep(int screen)
{
    const SimHelpSpan *span = SimTimeline::helpSpanOf(screen);
    if (!span)
        return;
    const auto it = _state.helpSpanMap.constFind(span->scrollBar);
    if (it != _state.helpSpanMap.cend() && span->holds(*it))
        return;
    _state.helpSpanMap.insert(span->scrollBar, screen);
    SimScrollBar &bar = _display.scrollBar;
    if (bar.index == span->scrollBar) {
        bar.helpField = QString::fromLatin1(span->helpField);
        bar.appliedAt = screen;
        bar.position = 0;
        ++bar.applyCount;
        _display.markChanged(SimChange::Help);
    }
}

// ---- Keys --------------------------------------------------------------------

void PanelSimulator::bind(const QString &instance, SimInput input, const QString &handler)
{
    if (!_program->handler(handler))
        noteProblem(QStringLiteral("screen %1 binds %2, which is not defined").arg(_current).arg(handler));
    SimKeyObject *key = _display.key(instance);
    if (!key) {
        noteMissing(instance);
        return;
    }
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
    const QString instance = keyInstance(key);
    if (instance.isEmpty() && _checkedScreen != 0 && _checkedScreen == _current)
        noteProblem(QStringLiteral("screen %1 binds %2 to a key its art lacks").arg(_current).arg(handler));
    bind(instance, input, handler);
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
    if (!_program->handler(handler))
        noteProblem(QStringLiteral("screen %1 binds %2, which is not defined").arg(_current).arg(handler));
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
    const SimKeyObject *key = _display.key(clip);
    if (!key)
        return;
    startRoutine(step);
    bind(clip, SimInput::Release, release);
    if (!leave.isEmpty() && SimTimeline::leaveEndsHold(_current))
        bind(clip, SimInput::Leave, leave);
    const bool known = std::any_of(_holds.cbegin(), _holds.cend(),
                                   [&](const Hold &h) { return h.clip == clip && h.step == step; });
    if (!known)
        _holds.append({clip, step, release, key->generation});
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

void PanelSimulator::endHoldsOfGoneKeys()
{
    // A hold ends with its key clip: no step routine outlives the showing
    // of the key that started it.
    const QList<Hold> holds = _holds;
    for (const Hold &hold : holds) {
        const SimKeyObject *key = _display.key(hold.clip);
        if (!key || key->generation != hold.generation)
            endHold(hold.clip, hold.step, hold.release);
    }
}

// ---- Routines and timers -------------------------------------------------------

void PanelSimulator::startRoutine(const QString &name)
{
    if (isRoutineRunning(name))
        return;
    if (!_program->routine(name)) {
        noteProblem(QStringLiteral("routine %1 is not defined").arg(name));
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
    if (!_program->handler(handler))
        noteProblem(QStringLiteral("a timer calls %1, which is not defined").arg(handler));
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
        if (const SimRoutine *routine = _program->routine(name))
            (*routine)(*this);
        drain();
    }
}

void PanelSimulator::runClipRoutines()
{
    const QMap<QString, SimRoutine> &routines = _program->clipRoutines();
    for (auto it = routines.cbegin(); it != routines.cend(); ++it) {
        if (_display.clip(it.key()))
            it.value()(*this);
    }
}

bool PanelSimulator::clipPlaysOnScreen() const
{
    const QMap<QString, SimRoutine> &routines = _program->clipRoutines();
    return std::any_of(routines.keyBegin(), routines.keyEnd(), [this](const QString &clip) {
        return _display.clip(clip) != nullptr;
    });
}

void PanelSimulator::stepPopups()
{
    for (SimPopup &popup : _display.popups)
        ++popup.step;
    _display.removeEndedPopups();
}

// ---- Display objects -------------------------------------------------------------

void PanelSimulator::noteMissing(const QString &name)
{
    // Only while a script or key handler runs for the screen shown: after a
    // move, or from a timer or routine, writing to absent objects is allowed.
    if (_checkedScreen != 0 && _checkedScreen == _current && !name.isEmpty())
        noteProblem(QStringLiteral("screen %1 names %2, which it does not show").arg(_current).arg(name));
}

void PanelSimulator::noteProblem(const QString &problem)
{
    if (_problems.contains(problem))
        return;
    _problems.append(problem);
    qWarning("Panel simulator: %s", qPrintable(problem));
}

void PanelSimulator::setText(const QString &name, const QString &text)
{
    if (SimTextObject *object = _display.text(name))
        _display.setText(*object, text);
    else
        noteMissing(name);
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
        _display.setAlpha(*clip, alpha);
    else
        noteMissing(name);
}

double PanelSimulator::alpha(const QString &name) const
{
    const SimClipObject *clip = _display.clip(name);
    return clip ? clip->alpha : Sim::UNSET;
}

void PanelSimulator::setPos(const QString &name, const QPointF &pos)
{
    if (SimClipObject *clip = _display.clip(name))
        _display.setRect(*clip, QRectF(pos, clip->rect.size()));
    else
        noteMissing(name);
}

QPointF PanelSimulator::pos(const QString &name) const
{
    const SimClipObject *clip = _display.clip(name);
    return clip ? clip->rect.topLeft() : QPointF();
}

void PanelSimulator::setSize(const QString &name, const QSizeF &size)
{
    if (SimClipObject *clip = _display.clip(name))
        _display.setRect(*clip, QRectF(clip->rect.topLeft(), size));
    else
        noteMissing(name);
}

void PanelSimulator::moveBy(const QString &name, double dx, double dy)
{
    if (SimClipObject *clip = _display.clip(name))
        _display.setRect(*clip, clip->rect.translated(dx, dy));
    else
        noteMissing(name);
}

Sim::ClipRef PanelSimulator::clipRef(const QString &name) const
{
    const SimClipObject *clip = _display.clip(name);
    return clip ? Sim::ClipRef{name, clip->generation} : Sim::ClipRef{};
}

SimClipObject *PanelSimulator::liveClip(const Sim::ClipRef &ref)
{
    return const_cast<SimClipObject *>(std::as_const(*this).liveClip(ref));
}

const SimClipObject *PanelSimulator::liveClip(const Sim::ClipRef &ref) const
{
    const SimClipObject *clip = _display.clip(ref.name);
    return clip && !ref.isNull() && clip->generation == ref.generation ? clip : nullptr;
}

void PanelSimulator::setAlpha(const Sim::ClipRef &ref, double alpha)
{
    if (SimClipObject *clip = liveClip(ref))
        _display.setAlpha(*clip, alpha);
}

void PanelSimulator::setPos(const Sim::ClipRef &ref, const QPointF &pos)
{
    if (SimClipObject *clip = liveClip(ref))
        _display.setRect(*clip, QRectF(pos, clip->rect.size()));
}

void PanelSimulator::setSize(const Sim::ClipRef &ref, const QSizeF &size)
{
    if (SimClipObject *clip = liveClip(ref))
        _display.setRect(*clip, QRectF(clip->rect.topLeft(), size));
}

void PanelSimulator::moveBy(const Sim::ClipRef &ref, double dx, double dy)
{
    if (SimClipObject *clip = liveClip(ref))
        _display.setRect(*clip, clip->rect.translated(dx, dy));
}

QPointF PanelSimulator::pos(const Sim::ClipRef &ref) const
{
    const SimClipObject *clip = liveClip(ref);
    return clip ? clip->rect.topLeft() : QPointF();
}

// ---- Steps of a screen script --------------------------------------------------

void PanelSimulator::applyOverlay()
{
    setAlpha(SimDisplay::OVERLAY, _state.backlite);
}

void PanelSimulator::applyLamps()
{
    setAlpha(SimDisplay::RED_LAMP, _state.redLightAlpha);
    setAlpha(SimDisplay::YELLOW_LAMP, _state.yellowLightAlpha);
    setAlpha(SimDisplay::GREEN_LAMP, _state.greenLightAlpha);
    setAlpha(SimDisplay::YELLOW_ON_LAMP, _state.yellowLightAlphaOn);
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

void PanelSimulator::showDataSaved()
{
    // Its first step, taking the backlight level, is the frame it appears in.
    _display.addPopup({QPointF(SimPanelGeometry::POPUP_X, SimPanelGeometry::POPUP_Y), 1, _state.backlite});
}

void PanelSimulator::playSound(double volume)
{
    emit soundRequested(volume);
}

// ---- Input ---------------------------------------------------------------------------

void PanelSimulator::runHandler(const QString &name, const SimEvent &event)
{
    const SimHandler *handler = _program->handler(name);
    if (!handler) {
        noteProblem(QStringLiteral("handler %1 is not defined").arg(name));
        return;
    }
    (*handler)(*this, event);
}

void PanelSimulator::fire(const QString &instance, SimInput input)
{
    const SimKeyObject *key = _display.key(instance);
    if (!key)
        return;
    const QStringList handlers = key->handlers.value(input);
    const quint64 generation = key->generation;
    const SimEvent event{input, instance, 0};
    for (const QString &name : handlers) {
        // A key handler runs for the screen that shows its key, as long as
        // the key is shown.
        const SimKeyObject *shown = _display.key(instance);
        const bool onItsScreen = shown && shown->generation == generation;
        const int checkedBefore = std::exchange(_checkedScreen, onItsScreen ? _current : 0);
        runHandler(name, event);
        _checkedScreen = checkedBefore;
    }
}

void PanelSimulator::pointerPress(SimKey key)
{
    drain();
    const QString instance = keyInstance(key);
    const SimKeyObject *object = _display.key(instance);
    _pressed = Pressed{key, instance, object ? object->generation : 0};
    fire(instance, SimInput::Press);
    finishTurn();
}

void PanelSimulator::pointerRelease(SimKey key)
{
    drain();
    const std::optional<Pressed> pressed = std::exchange(_pressed, std::nullopt);
    if (pressed) {
        // The release goes to the pressed key, as long as that showing of
        // it lasts, wherever the pointer is: a hold ends when the button
        // comes up. A click needs the release over the pressed key too.
        const SimKeyObject *object = _display.key(pressed->instance);
        if (object && object->generation == pressed->generation) {
            fire(pressed->instance, SimInput::Release);
            object = _display.key(pressed->instance);
            if (key == pressed->key && object && object->generation == pressed->generation)
                fire(pressed->instance, SimInput::Click);
        }
    }
    finishTurn();
}

void PanelSimulator::pointerReleaseOutside()
{
    drain();
    const std::optional<Pressed> pressed = std::exchange(_pressed, std::nullopt);
    if (pressed) {
        const SimKeyObject *object = _display.key(pressed->instance);
        if (object && object->generation == pressed->generation)
            fire(pressed->instance, SimInput::Release);
    }
    finishTurn();
}

void PanelSimulator::pointerLeave(SimKey key)
{
    drain();
    fire(keyInstance(key), SimInput::Leave);
    finishTurn();
}

void PanelSimulator::keyboardInput(int keyCode, SimInput input)
{
    drain();
    const QStringList handlers = _keyboard.value(input);
    for (const QString &name : handlers)
        runHandler(name, SimEvent{input, QStringLiteral("keyboard"), keyCode});
    finishTurn();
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
    finishTurn();
}

void PanelSimulator::runPendingArrivals()
{
    finishTurn();
}

bool PanelSimulator::isStill() const
{
    return !_playing && _pending.isEmpty() && _running.isEmpty() && _timers.isEmpty() && _display.popups.isEmpty()
        && !clipPlaysOnScreen();
}

void PanelSimulator::finishTurn()
{
    drain();
    if (_refreshTimer) {
        const bool still = isStill();
        if (still && _refreshTimer->isActive()) {
            _refreshTimer->stop();
        } else if (!still && !_refreshTimer->isActive()) {
            _sinceRefresh.restart(); // the simulator's clock stood still meanwhile
            _refreshTimer->start();
        }
    }
    if (const unsigned parts = _display.takeChanges())
        emit displayChanged(parts);
}

// ---- For checks ---------------------------------------------------------------------

bool PanelSimulator::isStandIn(int screen) const
{
    return SimTimeline::isScreen(screen) && _program->entry(screen).standIn;
}

bool PanelSimulator::hasTableEntry(int screen) const
{
    return SimTimeline::isScreen(screen) && _program->entry(screen).present;
}

int PanelSimulator::tableEntries() const
{
    return _program->tableEntries();
}

QStringList PanelSimulator::problems() const
{
    return _program->problems() + _problems;
}
