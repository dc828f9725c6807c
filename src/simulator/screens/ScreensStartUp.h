#pragma once

#include <QStringList>

class SimRegistry;
struct SimState;

// Start-up: screens 1 and 3 store the start values, screen 3 sends the play
// head through the logo animation to the first screen.
void registerStartUp(SimRegistry &registry);

// The 43 symbols of the dealer message, in index order.
QStringList dealerSymbols();
// Rows 0 and 1 of all 80 cells of the dealer message buffer to the default
// text (the reset-all action stores it again).
void storeDealerDefaults(SimState &state);
// The start values that the reset-all action stores again: the navigation
// flags, the battery's cell voltage and capacity, the network identity, the
// equalize voltage and the dealer message.
void storeRestoredDefaults(SimState &state);
