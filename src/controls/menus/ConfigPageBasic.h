#pragma once

#include <QDoubleSpinBox>
#include <QPointer>

#include <functional>

#include "controls/menus/ConfigPage.h"

// The Basic page: the controller's name, charge stages, LED mode and the
// forced stages. For now it shows the model and battery that its replies load.
class ConfigPageBasic : public ConfigPageSummary
{
    Q_OBJECT

public:
    ConfigPageBasic(ConfigMenuLocal *menu, QWidget *parent);

    // The Advanced page's "Limits" steppers that the voltage rules and quick
    // set reach: "Minimum Volts", "Maximum Volts" and the maximum of
    // "Output Amps" (in amps).
    void LinkLimits(QDoubleSpinBox *minimumVolts, QDoubleSpinBox *maximumVolts,
                    std::function<void(quint32 amps)> outputAmpsMaximum);

    void FirstLoad(const ConfigMenuReply &reply) override;

private:
    QPointer<QDoubleSpinBox> _minimumVolts;
    QPointer<QDoubleSpinBox> _maximumVolts;
    std::function<void(quint32)> _outputAmpsMaximum;
};
