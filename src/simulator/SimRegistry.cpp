#include "simulator/SimRegistry.h"

#include "simulator/PanelSimulator.h"
#include "simulator/SimTimeline.h"

SimHandler SimGo::stopAt(const QString &label)
{
    return [label](PanelSimulator &sim, const SimEvent &) { sim.goToAndStop(label); };
}

SimHandler SimGo::playFrom(const QString &label)
{
    return [label](PanelSimulator &sim, const SimEvent &) { sim.goToAndPlay(label); };
}

SimHandler SimGo::mainMenu()
{
    return [](PanelSimulator &sim, const SimEvent &) { sim.goToMainMenu(); };
}

SimHandler SimGo::status()
{
    return [](PanelSimulator &sim, const SimEvent &) { sim.goToStatus(); };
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

void SimRegistry::script(int screen, SimScript script)
{
    if (!SimTimeline::isScripted(screen)) {
        _problems.append(QStringLiteral("screen %1 is not a scripted screen").arg(screen));
        return;
    }
    if (_scripts.contains(screen)) {
        _problems.append(QStringLiteral("screen %1 has two scripts").arg(screen));
        return;
    }
    _scripts.insert(screen, std::move(script));
}

void SimRegistry::label(int screen, const QString &label)
{
    if (!SimTimeline::isScreen(screen) || label.isEmpty()) {
        _problems.append(QStringLiteral("label \"%1\" on screen %2").arg(label).arg(screen));
        return;
    }
    _labels.append({screen, label});
}

void SimRegistry::art(int screen, SimScreenArt art)
{
    if (!SimTimeline::isScreen(screen) || _art.contains(screen)) {
        _problems.append(QStringLiteral("art of screen %1 placed twice or off the timeline").arg(screen));
        return;
    }
    _art.insert(screen, std::move(art));
}

void SimRegistry::handler(const QString &name, SimHandler handler)
{
    if (_handlers.contains(name)) {
        _problems.append(QStringLiteral("handler %1 defined twice").arg(name));
        return;
    }
    _handlers.insert(name, std::move(handler));
}

void SimRegistry::routine(const QString &name, SimRoutine routine)
{
    if (_routines.contains(name)) {
        _problems.append(QStringLiteral("routine %1 defined twice").arg(name));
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
    _holds.insert(step, std::move(hold));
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
        _problems.append(QStringLiteral("clip %1 plays two routines").arg(clip));
        return;
    }
    _clipRoutines.insert(clip, std::move(step));
}

void SimRegistry::overrideWith(const SimRegistry &other)
{
    for (auto it = other._scripts.cbegin(); it != other._scripts.cend(); ++it)
        _scripts.insert(it.key(), it.value());
    for (auto it = other._art.cbegin(); it != other._art.cend(); ++it)
        _art.insert(it.key(), it.value());
    for (auto it = other._handlers.cbegin(); it != other._handlers.cend(); ++it)
        _handlers.insert(it.key(), it.value());
    for (auto it = other._routines.cbegin(); it != other._routines.cend(); ++it)
        _routines.insert(it.key(), it.value());
    for (auto it = other._holds.cbegin(); it != other._holds.cend(); ++it)
        _holds.insert(it.key(), it.value());
    for (auto it = other._clipRoutines.cbegin(); it != other._clipRoutines.cend(); ++it)
        _clipRoutines.insert(it.key(), it.value());
    // The fixture's labels are placed first, so they win over ours.
    _labels = other._labels + _labels;
    _problems.append(other._problems);
}
