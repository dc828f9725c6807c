#pragma once

#include <QString>

#include "simulator/SimRegistry.h"

// The charge menu of the main menu: its grid (820 to 826) and what the
// groups of its editors share.
void registerChargeMenu(SimRegistry &registry);

namespace SimChargeMenu {

// ENTER on a settings screen: one more data-saved popup; the screen stays.
SimHandler dataSaved();

// A handler's or routine's name: its family word and the screen's number.
QString named(const char *family, int screen);

// The keys of a screen, named by the screen's number.
SimKeyMap keysOf(int screen);

} // namespace SimChargeMenu
