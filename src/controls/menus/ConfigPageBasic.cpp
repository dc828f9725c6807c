#include "controls/menus/ConfigPageBasic.h"

#include "controls/menus/ConfigMenuLocal.h"
#include "controls/menus/ConfigMenuReply.h"
#include "modules/VantrelInfo.h"

ConfigPageBasic::ConfigPageBasic(ConfigMenuLocal *menu, QWidget *parent)
    : ConfigPageSummary(menu, ConfigMenuLocal::SUBMENU_VANTREL_BASIC, parent)
{
}

void ConfigPageBasic::FirstLoad(const ConfigMenuReply &)
{
    const VantrelInfo *model = menu()->TypeInfo();
    setSummary(tr("<b>Controller</b><br/>Model: %1, hardware revision %2<br/>Battery: %3 V nominal")
                   .arg(model ? model->name() : QString())
                   .arg(model ? model->HardwareRev() : 0)
                   .arg(menu()->BatteryVoltage()));
}
