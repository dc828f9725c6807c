#include "controls/menus/ConfigPageTech.h"

#include "controls/menus/ConfigMenuLocal.h"
#include "controls/menus/ConfigMenuReply.h"

ConfigPageTech::ConfigPageTech(ConfigMenuLocal *menu, QWidget *parent)
    : ConfigPageSummary(menu, ConfigMenuLocal::SUBMENU_VANTREL_TECH, parent)
{
}

void ConfigPageTech::FirstLoad(const ConfigMenuReply &reply)
{
    setSummary(tr("<b>Firmware</b><br/>Application revision: %1<br/>Network revision: %2")
                   .arg(menu()->AppRevision())
                   .arg(reply.UnsignedValue(16389)));
}
