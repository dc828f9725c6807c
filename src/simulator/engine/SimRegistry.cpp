#include "simulator/engine/SimRegistry.h"

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimTimeline.h"

QString SimTarget::describe() const
{
    const QString where = _label.isEmpty() ? QStringLiteral("screen %1").arg(_number)
                                           : QStringLiteral("label \"%1\"").arg(_label);
    return QStringLiteral("%1 of \"%2\"").arg(where, _scene);
}

SimHandler SimGo::stopAt(const SimTarget &target)
{
    return [target](PanelSimulator &sim, const SimEvent &) { sim.goToAndStop(target); };
}

SimHandler SimGo::playFrom(const SimTarget &target)
{
    return [target](PanelSimulator &sim, const SimEvent &) { sim.goToAndPlay(target); };
}

SimHandler SimGo::mainMenu()
{
    return [](PanelSimulator &sim, const SimEvent &) { sim.goToMainMenu(); };
}

SimHandler SimGo::status()
{
    return [](PanelSimulator &sim, const SimEvent &) { sim.goToStatus(); };
}

SimHandler SimGo::stepForward()
{
    return [](PanelSimulator &sim, const SimEvent &) { sim.stepForward(); };
}

SimHandler SimGo::stepBack()
{
    return [](PanelSimulator &sim, const SimEvent &) { sim.stepBack(); };
}

SimHandler SimGo::nothing()
{
    return [](PanelSimulator &, const SimEvent &) {};
}

SimHold SimHold::standard(const QString &suffix, SimRoutine step)
{
    return {QStringLiteral("mouseDownHandler") + suffix, QStringLiteral("startEnterFrame") + suffix,
            QStringLiteral("mouseUpHandler") + suffix, QStringLiteral("mouseOutHandler") + suffix,
            std::move(step), {}};
}

SimHold SimHold::standard(const QString &suffix, SimStepper stepper, SimStepDirection direction)
{
    return standard(suffix, [stepper = std::move(stepper), direction](PanelSimulator &sim) {
        stepper.step(sim, direction);
    });
}

// ---- One screen ----------------------------------------------------------------

SimScreenDef &SimScreen::def() const
{
    return _registry->_screens.at(_number);
}

SimScreen &SimScreen::art(SimScreenArt art)
{
    _registry->art(_number, std::move(art));
    return *this;
}

SimScreen &SimScreen::label(const QString &label)
{
    _registry->label(_number, label);
    return *this;
}

SimScreen &SimScreen::mainMenu(const QString &handler, SimHandler action)
{
    def().menuHandler = handler;
    _registry->handler(handler, std::move(action));
    return *this;
}

SimScreen &SimScreen::status(const QString &handler, SimHandler action)
{
    def().statusHandler = handler;
    _registry->handler(handler, std::move(action));
    return *this;
}

SimScreen &SimScreen::help(const QString &text)
{
    return help([text](const SimState &) { return text; });
}

SimScreen &SimScreen::help(SimHelpText text)
{
    def().help = std::move(text);
    def().hasHelp = true;
    return *this;
}

SimScreen &SimScreen::on(SimKey key, const QString &handler, SimHandler action, SimInput input)
{
    _registry->handler(handler, std::move(action));
    return bind(key, input, handler);
}

SimScreen &SimScreen::bind(SimKey key, SimInput input, const QString &handler)
{
    def().keys.push_back({key, input, handler});
    return *this;
}

SimScreen &SimScreen::hold(SimKey key, SimHold hold)
{
    const QString press = hold.press;
    _registry->hold(std::move(hold));
    return bind(key, SimInput::Press, press);
}

SimScreen &SimScreen::pressKey(SimKey key, const QString &handler, SimStepper stepper, SimStepDirection direction)
{
    _registry->pressKey(handler, std::move(stepper), direction);
    return bind(key, SimInput::Press, handler);
}

SimScreen &SimScreen::script(SimScript body)
{
    def().body = std::move(body);
    return *this;
}

SimTarget SimScreen::target(const QString &label) const
{
    const SimScene *scene = SimTimeline::sceneOf(def().number);
    return _registry->localTarget(label, scene ? QString::fromLatin1(scene->name) : QString());
}

// ---- The registry ------------------------------------------------------------------

SimScreen SimRegistry::screen(int number)
{
    if (!SimTimeline::isScripted(number))
        problem(QStringLiteral("screen %1 is not a scripted screen").arg(number));
    else if (_screens.count(number))
        problem(QStringLiteral("screen %1 has two scripts").arg(number));
    // A faulty screen is still built, in a place of its own, so that its
    // builder works; the engine never runs it.
    const int key = SimTimeline::isScripted(number) && !_screens.count(number) ? number : -1 - int(_screens.size());
    SimScreenDef def;
    def.number = number;
    _screens[key] = std::move(def);
    return SimScreen(*this, key);
}

void SimRegistry::script(int screen, SimScript script)
{
    if (!SimTimeline::isScripted(screen)) {
        problem(QStringLiteral("screen %1 is not a scripted screen").arg(screen));
        return;
    }
    if (_screens.count(screen)) {
        problem(QStringLiteral("screen %1 has two scripts").arg(screen));
        return;
    }
    SimScreenDef def;
    def.number = screen;
    def.commonShape = false;
    def.body = std::move(script);
    _screens[screen] = std::move(def);
}

void SimRegistry::label(int screen, const QString &label)
{
    if (!SimTimeline::isScreen(screen) || label.isEmpty()) {
        problem(QStringLiteral("label \"%1\" on screen %2").arg(label).arg(screen));
        return;
    }
    _labels.append({screen, label});
}

void SimRegistry::art(int screen, SimScreenArt art)
{
    if (!SimTimeline::isScreen(screen) || _art.contains(screen)) {
        problem(QStringLiteral("art of screen %1 placed twice or off the timeline").arg(screen));
        return;
    }
    _art.insert(screen, std::move(art));
}

void SimRegistry::handler(const QString &name, SimHandler handler)
{
    if (_handlers.contains(name)) {
        problem(QStringLiteral("handler %1 defined twice").arg(name));
        return;
    }
    _handlers.insert(name, std::move(handler));
}

void SimRegistry::routine(const QString &name, SimRoutine routine)
{
    if (_routines.contains(name)) {
        problem(QStringLiteral("routine %1 defined twice").arg(name));
        return;
    }
    _routines.insert(name, std::move(routine));
}

void SimRegistry::hold(SimHold hold)
{
    const QString step = hold.step;
    const QString release = hold.release;
    const QString leave = hold.leave;
    const SimHandler onPress = hold.onPress;
    routine(step, hold.stepOnce);
    handler(hold.press, [step, release, leave, onPress](PanelSimulator &sim, const SimEvent &event) {
        if (onPress)
            onPress(sim, event);
        sim.startHold(event.target, step, release, leave);
    });
    handler(release, [step, release](PanelSimulator &sim, const SimEvent &event) {
        sim.endHold(event.target, step, release);
    });
    if (!leave.isEmpty()) {
        handler(leave, [step, release](PanelSimulator &sim, const SimEvent &event) {
            sim.endHold(event.target, step, release);
        });
    }
}

void SimRegistry::pressKey(const QString &name, SimStepper stepper, SimStepDirection direction)
{
    handler(name, [stepper = std::move(stepper), direction](PanelSimulator &sim, const SimEvent &) {
        stepper.step(sim, direction);
    });
}

void SimRegistry::clipRoutine(const QString &clip, SimRoutine step)
{
    if (_clipRoutines.contains(clip)) {
        problem(QStringLiteral("clip %1 plays two routines").arg(clip));
        return;
    }
    _clipRoutines.insert(clip, std::move(step));
}

SimTarget SimRegistry::makeTarget(const QString &scene, const QString &label, int number, SimTarget::Lookup lookup)
{
    SimTarget target(scene, label, number, lookup);
    _targets.append(target);
    return target;
}

SimTarget SimRegistry::target(const QString &label, const QString &scene)
{
    return makeTarget(scene, label, 0, SimTarget::Lookup::NamedScene);
}

SimTarget SimRegistry::localTarget(const QString &label, const QString &scene)
{
    return makeTarget(scene, label, 0, SimTarget::Lookup::CurrentScene);
}

SimTarget SimRegistry::screenOf(int number, const QString &scene)
{
    return makeTarget(scene, QString(), number, SimTarget::Lookup::NamedScene);
}

void SimRegistry::overrideWith(const SimRegistry &other)
{
    for (const auto &[number, screen] : other._screens) {
        if (number > 0)
            _screens[number] = screen;
    }
    for (auto it = other._art.cbegin(); it != other._art.cend(); ++it)
        _art.insert(it.key(), it.value());
    for (auto it = other._handlers.cbegin(); it != other._handlers.cend(); ++it)
        _handlers.insert(it.key(), it.value());
    for (auto it = other._routines.cbegin(); it != other._routines.cend(); ++it)
        _routines.insert(it.key(), it.value());
    for (auto it = other._clipRoutines.cbegin(); it != other._clipRoutines.cend(); ++it)
        _clipRoutines.insert(it.key(), it.value());
    // The fixture's labels are placed first, so they win over ours.
    _labels = other._labels + _labels;
    _targets.append(other._targets);
    _problems.append(other._problems);
}
