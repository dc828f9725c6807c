#include "controls/menus/ConfigPageTech.h"

#include "controls/menus/ConfigMenuLocal.h"
#include "controls/menus/ConfigMenuReply.h"
#include "controls/menus/ConfigMpptSettings.h"
#include "controls/menus/ConfigPageBasic.h"

#include <QPushButton>

ConfigPageTech::ConfigPageTech(ConfigMenuLocal *menu, QWidget *parent)
    : ConfigPageSummary(menu, ConfigMenuLocal::SUBMENU_VANTREL_TECH, parent)
{
    // First: the sweep settings of the mode chosen on the Basic page, with
    // the Wind Graph button that opens the power-curve editor.
    ConfigMpptSettings *mppt = menu->BasicPage()->Mppt();
    mppt->AddTechGroup(this);
    connect(mppt, &ConfigMpptSettings::windGraphRequested, menu, &ConfigMenuLocal::handleWindButton);
}

QPushButton *ConfigPageTech::WindGraphButton() const
{
    return menu()->BasicPage()->Mppt()->WindGraphButton();
}

void ConfigPageTech::FirstLoad(const ConfigMenuReply &reply)
{
    setSummary(tr("<b>Firmware</b><br/>Application revision: %1<br/>Network revision: %2")
                   .arg(menu()->AppRevision())
                   .arg(reply.UnsignedValue(16389)));
}
