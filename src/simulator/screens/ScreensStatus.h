#pragma once

#include <QString>

class SimRegistry;

// The status screens of "Scene 15": a ring of four stops that STATUS steps
// through (first status screen 1283, second 1289, the looping status
// animation 1296 to 1524, the status info screen 1528).
void registerStatusScreens(SimRegistry &registry);

// The battery-volts text of the first status screen for a nominal bank
// voltage: the table's text for 12 to 72 V, and for any other bank the
// table's own rule, 14.3 V per 12 V, with one decimal ("143.0" for 120 V);
// the empty text when the bank voltage holds no number.
QString statusBatteryVolts(double batVolts);
