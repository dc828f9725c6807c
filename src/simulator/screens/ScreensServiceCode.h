#pragma once

class SimRegistry;
struct SimState;

// The LCD menu's LOAD DFLTS item ("Scene 13"): the service code entry
// (1025-1027), its decision (1031), the reset-all confirmation and reset
// (1035-1043) and the dealer-message screens (1137-1149).
void registerServiceCode(SimRegistry &registry);

// What the reset-all action stores, before it opens the LCD menu.
void storeResetAll(SimState &state);
