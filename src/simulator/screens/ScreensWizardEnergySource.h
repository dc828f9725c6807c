#pragma once

class SimRegistry;

// The set-up wizard's choice of energy source, "Scene 3": solar (253), wind
// (254) or hydro (255), each handing over to the first screen of its branch.
void registerWizardEnergySource(SimRegistry &registry);
