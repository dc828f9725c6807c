#pragma once

#include "controls/menus/ConfigPage.h"

// The Basic page: the controller's name, charge stages, LED mode and the
// forced stages. For now it shows the model and battery that its replies load.
class ConfigPageBasic : public ConfigPageSummary
{
    Q_OBJECT

public:
    ConfigPageBasic(ConfigMenuLocal *menu, QWidget *parent);

    void FirstLoad(const ConfigMenuReply &reply) override;
};
