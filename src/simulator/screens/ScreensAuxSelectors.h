#pragma once

#include "simulator/engine/SimRegistry.h"

// The aux output selectors of "Scene 5": aux1 (504 "aux1" and its twin 505
// "aux1a") and aux2 (509 "aux2", 510 "aux2a"), each OFF, its function or
// ON. They end the wizard's wind and hydro paths and serve as the main
// menu's AUX sub-menu; `auxNav` tells which.
void registerAuxSelectors(SimRegistry &registry);

// The left soft key of the selectors and of the first finish screen: back
// to the screen that led there, by `auxNav`; nothing from the main menu.
SimHandler backToAuxCaller(SimRegistry &registry);
