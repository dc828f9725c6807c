#include "simulator/engine/SimProgram.h"

#include <QSet>

#include <algorithm>
#include <mutex>

#include "simulator/engine/SimScreenGroups.h"

namespace {

const char *keyName(SimKey key)
{
    switch (key) {
    case SimKey::Status: return "STATUS";
    case SimKey::MainMenu: return "MAIN MENU";
    case SimKey::SoftLeft: return "the left soft key";
    case SimKey::SoftRight: return "the right soft key";
    case SimKey::ArrowLeft: return "the left arrow";
    case SimKey::ArrowRight: return "the right arrow";
    case SimKey::Up: return "up";
    case SimKey::Down: return "down";
    case SimKey::Enter: return "ENTER";
    }
    return "a key";
}

} // namespace

std::shared_ptr<const SimProgram> SimProgram::standard()
{
    // Built on first use and kept: every simulator of the application shares it.
    static std::once_flag once;
    static std::shared_ptr<const SimProgram> program;
    std::call_once(once, [] { program = build(true, {}); });
    return program;
}

std::shared_ptr<const SimProgram> SimProgram::build(bool screenGroups, const std::function<void(SimRegistry &)> &extra)
{
    SimRegistry registry;
    if (screenGroups)
        registerScreenGroups(registry);
    if (extra) {
        SimRegistry fixtures;
        extra(fixtures);
        registry.overrideWith(fixtures);
    }
    QList<int> standIns;
    for (int screen : SimTimeline::scriptedScreens()) {
        if (!registry.hasScript(screen))
            standIns.append(screen);
    }
    registerStandIns(registry, standIns);

    std::shared_ptr<SimProgram> program(new SimProgram);
    program->assemble(registry, standIns);
    for (const QString &problem : std::as_const(program->_problems))
        qWarning("Panel simulator: %s", qPrintable(problem));
    return program;
}

void SimProgram::assemble(SimRegistry &registry, const QList<int> &standIns)
{
    _problems = registry._problems;
    for (auto &[number, screen] : registry._screens) {
        if (number > 0)
            _screens.emplace(number, std::move(screen));
    }

    // The screen table: one entry per screen that runs a script on arrival.
    _table.assign(SimTimeline::LAST_SCREEN + 1, Entry{});
    const QSet<int> standInSet(standIns.cbegin(), standIns.cend());
    for (int screen = SimTimeline::FIRST_SCREEN; screen <= SimTimeline::LAST_SCREEN; ++screen) {
        if (!SimTimeline::hasScript(screen))
            continue;
        Entry &entry = _table[screen];
        entry.present = true;
        const auto it = _screens.find(screen);
        if (it != _screens.end() && SimTimeline::isScripted(screen)) {
            entry.screen = &it->second;
            entry.standIn = standInSet.contains(screen);
        }
    }

    // Screens without art of their own show the art before them in their scene.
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
    for (const auto &[screen, label] : std::as_const(registry._labels))
        placeLabel(screen, label);

    _handlers = std::move(registry._handlers);
    _routines = std::move(registry._routines);
    _clipRoutines = std::move(registry._clipRoutines);
    check(registry);
}

void SimProgram::placeLabel(int screen, const QString &label)
{
    const int scene = SimTimeline::sceneIndexOf(screen);
    if (!SimTimeline::labelVocabulary(scene).contains(label)) {
        _problems.append(QStringLiteral("label \"%1\" on screen %2 is no label of \"%3\"")
                             .arg(label)
                             .arg(screen)
                             .arg(QLatin1String(SimTimeline::scenes()[scene].name)));
        return;
    }
    QHash<QString, int> &labels = _labels[scene];
    const auto it = labels.constFind(label);
    if (it != labels.cend()) {
        if (*it != screen)
            _problems.append(QStringLiteral("label \"%1\" of \"%2\" placed on screens %3 and %4")
                                 .arg(label, QLatin1String(SimTimeline::scenes()[scene].name))
                                 .arg(*it)
                                 .arg(screen));
        return;
    }
    labels.insert(label, screen);
    _labelsByScreen.insert(screen, label);
}

void SimProgram::check(const SimRegistry &registry)
{
    for (const auto &[number, screen] : _screens)
        checkScreen(screen);
    for (const SimTarget &target : registry._targets) {
        if (!SimTimeline::sceneNamed(target.scene()))
            _problems.append(QStringLiteral("a go-to names \"%1\", which is no scene").arg(target.scene()));
        else if (resolve(target, SimTimeline::sceneNamed(target.scene())->first) == 0)
            _problems.append(QStringLiteral("a go-to to %1, which no screen carries").arg(target.describe()));
    }
}

void SimProgram::checkScreen(const SimScreenDef &screen)
{
    const int n = screen.number;
    const SimKeyMap &keys = artOf(_artOwner[n]).keys;
    const auto checkBinding = [&](SimKey key, const QString &handler) {
        if (!_handlers.contains(handler))
            _problems.append(QStringLiteral("screen %1 binds %2, which is not defined").arg(n).arg(handler));
        if (keys.instance(key).isEmpty())
            _problems.append(QStringLiteral("screen %1 binds %2 to %3, which its art lacks")
                                 .arg(n)
                                 .arg(handler, QLatin1String(keyName(key))));
    };
    if (screen.commonShape) {
        const bool named = !screen.menuHandler.isEmpty() || !screen.statusHandler.isEmpty();
        if (SimTimeline::bindsMenuAndStatus(n)) {
            if (screen.menuHandler.isEmpty() || screen.statusHandler.isEmpty())
                _problems.append(QStringLiteral("screen %1 binds MAIN MENU and STATUS but names no handler "
                                                "for one of them").arg(n));
            else {
                checkBinding(SimKey::MainMenu, screen.menuHandler);
                checkBinding(SimKey::Status, screen.statusHandler);
            }
        } else if (named) {
            _problems.append(QStringLiteral("screen %1 binds neither MAIN MENU nor STATUS").arg(n));
        }
        if (screen.hasHelp && !SimTimeline::setsHelpText(n))
            _problems.append(QStringLiteral("screen %1 sets no help text").arg(n));
    }
    for (const SimKeyBinding &binding : screen.keys)
        checkBinding(binding.key, binding.handler);
}

const SimScreenArt &SimProgram::artOf(int owner) const
{
    const auto it = _art.constFind(owner);
    return it == _art.cend() ? _emptyArt : *it;
}

int SimProgram::tableEntries() const
{
    return int(std::count_if(_table.cbegin(), _table.cend(), [](const Entry &e) { return e.present; }));
}

const SimHandler *SimProgram::handler(const QString &name) const
{
    const auto it = _handlers.constFind(name);
    return it == _handlers.cend() ? nullptr : &*it;
}

const SimRoutine *SimProgram::routine(const QString &name) const
{
    const auto it = _routines.constFind(name);
    return it == _routines.cend() ? nullptr : &*it;
}

int SimProgram::labelScreen(int sceneIndex, const QString &label) const
{
    if (sceneIndex < 0 || sceneIndex >= SimTimeline::SCENE_COUNT)
        return 0;
    return _labels[sceneIndex].value(label, 0);
}

QStringList SimProgram::labelsOf(int screen) const
{
    QStringList labels = _labelsByScreen.values(screen);
    labels.sort();
    return labels;
}

int SimProgram::resolve(const SimTarget &target, int current) const
{
    const SimScene *scene = target.lookup() == SimTarget::Lookup::CurrentScene ? SimTimeline::sceneOf(current)
                                                                               : SimTimeline::sceneNamed(target.scene());
    if (!scene)
        return 0;
    if (target.label().isEmpty()) {
        const int screen = scene->first + target.number() - 1;
        return scene->holds(screen) ? screen : 0;
    }
    return labelScreen(int(scene - SimTimeline::scenes().data()), target.label());
}
