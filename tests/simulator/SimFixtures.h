#pragma once

#include <QStringList>

#include "simulator/engine/PanelSimulatorDriver.h"

// What the tests of the simulator share: start-up on the headless driver,
// and screens that tests register over the stand-ins, which follow the
// common shape of a script and write into a log the test reads.
namespace SimFixtures {

// Plays start-up through the logo; it stops on the first screen.
inline bool startUp(PanelSimulatorDriver &d)
{
    return d.runUntilStopped() && d.currentScreen() == 130;
}

// Goes to a screen by its number on the timeline, in whatever scene.
inline bool goToScreen(PanelSimulatorDriver &d, int screen)
{
    const SimScene *scene = SimTimeline::sceneOf(screen);
    return scene && d.goTo(screen - scene->first + 1, QString::fromLatin1(scene->name));
}

inline const QString MENU = QStringLiteral("fixMenu");
inline const QString STATUS = QStringLiteral("fixStatus");

inline void registerMenuAndStatus(SimRegistry &r)
{
    r.handler(MENU, [](PanelSimulator &s, const SimEvent &) { s.goToMainMenu(); });
    r.handler(STATUS, [](PanelSimulator &s, const SimEvent &) { s.goToStatus(); });
}

// MAIN MENU and STATUS, stop, backlight and lamps.
inline void commonShape(PanelSimulator &s)
{
    s.bindMenuAndStatus(MENU, STATUS);
    s.stop();
    s.applyPanel();
}

// Art with the keys of `tag` and a value field `myText_txt` on row 1.
inline SimScreenArt art(const QString &tag)
{
    SimScreenArt a;
    a.withKeys(SimKeyMap::fromTag(tag)).field(QStringLiteral("myText_txt"), 1, 0, 12).title(QStringLiteral("Title ") + tag);
    return a;
}

// A handler that only appends its name to the log.
inline SimHandler logs(QStringList &log, const QString &name)
{
    return [&log, name](PanelSimulator &, const SimEvent &) { log.append(name); };
}

// A stand-ins-only simulator on the test's clock with the given fixtures.
inline PanelSimulator::Options with(std::function<void(SimRegistry &)> fixtures)
{
    return PanelSimulatorDriver::manual(false, [fixtures](SimRegistry &r) {
        registerMenuAndStatus(r);
        fixtures(r);
    });
}

} // namespace SimFixtures
