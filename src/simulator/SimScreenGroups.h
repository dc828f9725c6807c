#pragma once

#include <QList>

class SimRegistry;

// The screen groups of the simulator, one per part of the panel's menus.
// Each fills the registry with the scripts, labels, art, handlers and
// routines of its screens; a group adds its own files and calls them from
// its function here. A screen of a group, in short:
//
//   registry.art(171, SimScreenArt().withKeys(SimKeyMap::fromTag("12"))
//                         .field("myText_txt", 1, 10, 6).captions("BACK", ""));
//   registry.label(171, "hrs");
//   registry.script(171, [](PanelSimulator &s) {
//       s.bindMenuAndStatus("menuBtn12", "statusBtn12");  // the help step ran already
//       s.stop();
//       s.applyPanel();
//       s.setHelp("...");
//       s.setText("myText_txt", Sim::numberText(s.varHours));
//       s.bindKey(SimKey::Up, SimInput::Press, "mouseDownHandler12");
//   });
//   registry.handler("menuBtn12", SimGo::mainMenu());  // SimGo: handlers that only move
//   // Hold and press keys take their one step from a SimStepper: the value,
//   // its bounds and step (constants or fields such as myMin/myMax/myUnit),
//   // the order of test and step, rounding, and the field that shows it.
//   registry.hold(SimHold::standard("12", SimStepper{&SimState::varHours, -SimStepper::UNBOUNDED,
//                                                    SimStepper::UNBOUNDED, 1.0}, SimStepDirection::Up));
//   registry.pressKey("myUp8", SimStepper(&SimState::batVolts, 12.0, 72.0, 12.0).stepThenClamp()
//                                  .shownIn("volts_txt"), SimStepDirection::Up);
//
// Go-tos made by a handler take effect when it returns; the pass-through
// screens and the help-panel step are the engine's.
void registerScreens5(SimRegistry &registry);  // start-up, status screens, clock and popup
void registerScreens6(SimRegistry &registry);  // set-up wizard: site, system and battery
void registerScreens7(SimRegistry &registry);  // main menu: charge and mode settings
void registerScreens8(SimRegistry &registry);  // set-up wizard: solar array and aux outputs
void registerScreens9(SimRegistry &registry);  // set-up wizard: wind and hydro sources
void registerScreens10(SimRegistry &registry); // main menu: panel, network, logging and service

// Stand-in scripts (and art) for the scripted screens that no group has
// built: the common shape of a script without the screen's own values and
// keys, so that start-up plays and every go-to lands somewhere.
void registerStandIns(SimRegistry &registry, const QList<int> &screens);
