#pragma once

#include "simulator/engine/SimRegistry.h"
#include "simulator/engine/SimValues.h"

class PanelSimulator;

// The installer lock's login of the charge menu: three digit screens,
// "pass1" to "pass3" (950 to 952), and the decision 957, which opens the
// screen that `loginNav` names on a good code and the first digit again on
// a wrong one, as often as the user tries.
void registerInstallerLogin(SimRegistry &registry);

// The gate of a guarded screen (the operating function, the LIMITS editors,
// the quick set), which its script runs first, after MAIN MENU and STATUS
// are bound: while the lock is armed it records `loginTarget` in `loginNav`
// (when given), goes to the login and returns true, and the screen then
// shows and binds nothing more.
class SimLockGate
{
public:
    explicit SimLockGate(SimRegistry &registry, Sim::Text loginTarget = std::nullopt);
    bool sendsToLogin(PanelSimulator &sim) const;

private:
    SimTarget _login;
    Sim::Text _loginTarget;
};
