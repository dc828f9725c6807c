#pragma once

#include <QList>

class SimRegistry;

// The screen groups of the simulator, one per part of the panel's menus.
// Each fills the registry with the scripts, labels, art, handlers and
// routines of its screens; a group adds its own files and calls them from
// its function here.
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
