#include "simulator/Screens6Opening.h"
#include "simulator/SimScreenGroups.h"

// The set-up wizard's site, system and battery screens: 130-252 of "Scene 1",
// 253-272 of "Scene 3" and 575-607 of "Scene 6".
// Screens not built yet run their stand-ins.
void registerScreens6(SimRegistry &registry)
{
    registerOpeningScreens(registry);
}
