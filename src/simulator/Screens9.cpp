#include "simulator/SimScreenGroups.h"

// The set-up wizard's wind and hydro screens: "Scene 7" and "Scene 8".
// Until its screens are built they run their stand-ins.
void registerScreens9(SimRegistry &)
{
}
