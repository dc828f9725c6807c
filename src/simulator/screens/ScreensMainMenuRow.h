#pragma once

class SimRegistry;
struct SimState;

// The main-menu row of "Scene 13": nine items, SETUP (772, "setUp"), CHARGE
// (778), MODE (783), AUX (788), panel (793), LOGGING (797), TWEAKS (802),
// TEMP (807) and NETWORK (811). The arrows move along the row without
// wrapping, the soft keys jump to its ends, ENTER opens the item's branch,
// and every display of SETUP applies the main-menu reset.
void registerMainMenuRow(SimRegistry &registry);

// The whole main-menu reset, as every display of screen 772 stores it.
void storeMainMenuReset(SimState &state);

// The part of the reset that the reset-all action stores as well: the
// editors' values of the charge, mode, panel, tweaks and network branches
// (not the charge set-points, the mode lists, their indexes nor `menuNav`).
void storeMenuDefaults(SimState &state);
