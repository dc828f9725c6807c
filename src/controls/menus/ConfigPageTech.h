#pragma once

#include "controls/menus/ConfigPage.h"

class QPushButton;

// The Tech page: MPPT tuning, end amps, re-bulk, network, Modbus, offsets,
// features and Follow Me. For now it shows the firmware its replies load.
class ConfigPageTech : public ConfigPageSummary
{
    Q_OBJECT

public:
    ConfigPageTech(ConfigMenuLocal *menu, QWidget *parent);

    void FirstLoad(const ConfigMenuReply &reply) override;

    // Opens the wind power-curve editor; shown in Wind Track mode only.
    QPushButton *WindGraphButton() const;
};
