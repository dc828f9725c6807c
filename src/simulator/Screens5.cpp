#include "simulator/Screens5StartUp.h"
#include "simulator/SimScreenGroups.h"

// Start-up and defaults, the status screens ("Scene 15"), the panel clock
// and the data-saved popup.
void registerScreens5(SimRegistry &registry)
{
    registerStartUp(registry);
}
