#include "simulator/SimScreenGroups.h"

// The set-up wizard's solar array and aux output screens: "Scene 4" and
// "Scene 5".
// Until its screens are built they run their stand-ins.
void registerScreens8(SimRegistry &)
{
}
