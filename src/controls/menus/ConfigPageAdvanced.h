#pragma once

#include "controls/menus/ConfigPage.h"

// The Advanced page: aux outputs, current limits, temperature compensation,
// the shunt accessory and USB. For now it shows the model limits that its
// replies load.
class ConfigPageAdvanced : public ConfigPageSummary
{
    Q_OBJECT

public:
    ConfigPageAdvanced(ConfigMenuLocal *menu, QWidget *parent);

    void FirstLoad(const ConfigMenuReply &reply) override;
};
