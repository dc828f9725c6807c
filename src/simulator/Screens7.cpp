#include "simulator/SimScreenGroups.h"

// The main-menu row, the charge menu and the mode menu: 772-967 and
// 1103-1122 of "Scene 13".
// Until its screens are built they run their stand-ins.
void registerScreens7(SimRegistry &)
{
}
