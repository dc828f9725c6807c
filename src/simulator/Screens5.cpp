#include "simulator/Screens5Clock.h"
#include "simulator/Screens5StartUp.h"
#include "simulator/Screens5Status.h"
#include "simulator/SimScreenGroups.h"

// Start-up and defaults, the status screens ("Scene 15"), the panel clock
// and the data-saved popup (the engine's own).
void registerScreens5(SimRegistry &registry)
{
    registerStartUp(registry);
    registerStatusScreens(registry);
    registerPanelClock(registry);
}
