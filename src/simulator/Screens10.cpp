#include "simulator/SimScreenGroups.h"

// The panel, network, logging, tweaks and temperature menus (968-1102 and
// 1123-1170 of "Scene 13") and the keyboard menu ("Scene 14").
// Until its screens are built they run their stand-ins.
void registerScreens10(SimRegistry &)
{
}
