#pragma once

#include <QList>
#include <QString>

class SimRegistry;

// The screen groups of the simulator and how one is written.
//
// A group is the screens of one part of the panel's menus in files of its
// own, named after what they hold: ScreensWizardSite.cpp (and .h when other
// groups or tests need something of it). The build picks up every
// src/simulator/screens/Screens*.cpp; the group adds one line to the list in
// SimScreenGroups.cpp, under the comment that names its screens:
//
//     SIM_SCREEN_GROUP(WizardSite);   // calls registerWizardSite(registry)
//
// and defines that function. Every scripted screen that no group builds
// runs a stand-in, so a group can come before its neighbours.
//
// A screen is built in the registry, the one way: its art, its labels, its
// MAIN MENU and STATUS handlers, its help text, its keys and its own part.
// The engine runs the common steps of the script from the timeline's lists
// (help-panel step, MAIN MENU and STATUS, stop, backlight, lamps, help text,
// the title cleared in "Scene 13" and "Scene 15"), then binds the keys, then
// runs the group's script, which sets values and value fields:
//
//     void registerWizardSite(SimRegistry &r)
//     {
//         const SimTarget mainMenuTime = r.target("timeBtn", SimSceneName::SCENE_13);
//         SimScreen hours = r.screen(171);
//         hours.art(SimScreenArt().withKeys(SimKeyMap::fromTag("12"))
//                       .field("myText_txt", 1, 10, 6).captions("BACK", ""))
//             .label("hrs")
//             .mainMenu("menuBtn12", [mainMenuTime](PanelSimulator &s, const SimEvent &) {
//                 if (s.state().timeNav == QStringLiteral("time"))
//                     s.goToAndStop(mainMenuTime);
//                 else
//                     s.goToMainMenu();
//             })
//             .status("statusBtn12")                    // to the first status screen
//             .help(QStringLiteral("Set the hours.") + SimHelp::SIMULATION_NOTE)
//             .on(SimKey::SoftLeft, "myBack12", SimGo::stopAt(hours.target("dSaveNo")))
//             .hold(SimKey::Up, SimHold::standard("12", SimStepper(&SimState::varHours,
//                       -SimStepper::UNBOUNDED, SimStepper::UNBOUNDED, 1.0), SimStepDirection::Up))
//             .script([](PanelSimulator &s) {
//                 SimState &v = s.state();
//                 if (Sim::isUnset(v.varHours))
//                     v.varHours = 0;
//             });
//     }
//
// Names are checked when the simulator is built, not when a key is pressed:
// go-to targets are made by the registry (r.target, r.localTarget,
// r.screenOf, or screen.target for a label of the screen's own scene), so
// each must name a label some screen carries; handlers are defined where
// they are bound (on, mainMenu, status, hold, pressKey) or by r.handler;
// labels must be of their scene's vocabulary; state fields are members of
// SimState (the compiler checks them). Names that only a running script can
// show (a value field written, a key bound in the script, a routine
// started) are checked when the screen is entered: tests/simulator's
// registry walk enters every registered screen and works every key it
// binds, and fails on every problem() that reports.
//
// Tests of a group use tests/simulator/SimFixtures.h and the headless
// driver PanelSimulatorDriver (refreshes on demand, key presses, the LCD's
// lines, fields by name, and go-tos by label from outside):
//
//     PanelSimulatorDriver d;              // the groups, on a fixed clock
//     SimFixtures::startUp(d);             // plays the logo, stops on 130
//     d.goTo("hrs", "Scene 1");
//     d.press(SimKey::Up); d.tick(3); d.release(SimKey::Up);
//     QCOMPARE(d.sim().state().varHours, 3.0);
//     QVERIFY(d.sim().problems().isEmpty());
//
// A test of engine rules registers screens of its own over stand-ins
// (SimFixtures::with).

// Every group, in timeline order (SimScreenGroups.cpp).
void registerScreenGroups(SimRegistry &registry);

// Stand-in scripts (and art) for the scripted screens that no group has
// built: the common shape of a script without the screen's own values and
// keys, so that start-up plays and every go-to lands somewhere.
void registerStandIns(SimRegistry &registry, const QList<int> &screens);

// The scene names that go-tos use.
namespace SimSceneName {
inline const QString SCENE_1 = QStringLiteral("Scene 1");
inline const QString SCENE_3 = QStringLiteral("Scene 3");
inline const QString SCENE_4 = QStringLiteral("Scene 4");
inline const QString SCENE_5 = QStringLiteral("Scene 5");
inline const QString SCENE_6 = QStringLiteral("Scene 6");
inline const QString SCENE_7 = QStringLiteral("Scene 7");
inline const QString SCENE_8 = QStringLiteral("Scene 8");
inline const QString SCENE_13 = QStringLiteral("Scene 13");
inline const QString SCENE_14 = QStringLiteral("Scene 14");
inline const QString SCENE_15 = QStringLiteral("Scene 15");
} // namespace SimSceneName

// Texts that the help panels of several groups share.
namespace SimHelp {
// The notice that closes the help texts of the screens that give procedures.
inline const QString SIMULATION_NOTE = QStringLiteral(
    "NOTE: This online program is only a simulation of the actual Vantrel Control Panel. Its procedures and "
    "figures may not suit real installations.");
} // namespace SimHelp
