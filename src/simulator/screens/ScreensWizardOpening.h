#pragma once

class SimRegistry;

// The first screen (130, "start"), which also serves as the LCD menu's
// VERSION screen, and the set-up wizard's opening screens: notes (135, 139),
// dealer information (144) and the choice between beginning set-up (149) and
// skipping it (150).
void registerWizardOpening(SimRegistry &registry);
