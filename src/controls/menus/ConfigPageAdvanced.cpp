#include "controls/menus/ConfigPageAdvanced.h"

#include "controls/menus/ConfigMenuLocal.h"
#include "controls/menus/ConfigMenuReply.h"
#include "modules/VantrelInfo.h"

ConfigPageAdvanced::ConfigPageAdvanced(ConfigMenuLocal *menu, QWidget *parent)
    : ConfigPageSummary(menu, ConfigMenuLocal::SUBMENU_VANTREL_ADVANCED, parent)
{
}

void ConfigPageAdvanced::FirstLoad(const ConfigMenuReply &)
{
    const VantrelInfo *model = menu()->TypeInfo();
    const quint32 volts = menu()->BatteryVoltage();
    setSummary(tr("<b>Model limits</b><br/>Model: %1<br/>Input: up to %2 V<br/>Output current at %3 V: up to %4 A")
                   .arg(model ? model->name() : QString())
                   .arg(model ? model->GetMaxVoltage() : 0)
                   .arg(volts)
                   .arg(model ? model->GetOutputCurrentLimit(volts) : 0));
}
