#pragma once

class PanelSimulator;
class SimRegistry;

// The panel branch of the main menu ("Scene 13"): the panel grid (968-978:
// LCD, AUDIO, LEDS, COMM, TIME, MEMORY), the LCD menu ("LCD" 1001) with
// BACKLIGHT and CONTRAST, the audio menu with VOLUME and PLAY, the LEDs,
// COMM and memory screens.
void registerPanelMenu(SimRegistry &registry);

// Lights the four lamps for the LED mode at `it`: "BLinkY" lights red,
// yellow and green and darkens yellow-on, "TOVIN MODE" the other way round;
// any other mode leaves them.
void lights(PanelSimulator &sim);
