#pragma once

#include <QStringList>

#include "simulator/PanelSimulatorDriver.h"

// Screens that tests register over the stand-ins: they follow the common
// shape of a script and write into a log the test reads.
namespace SimFixtures {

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
