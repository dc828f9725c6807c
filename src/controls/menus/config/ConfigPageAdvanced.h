#pragma once

#include <optional>

#include "controls/menus/config/ConfigPage.h"

class ConfigAuxOutputs;
class QCheckBox;
class QLabel;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
struct WritePayload;

// The Advanced page: the aux outputs (ConfigAuxOutputs), the output and
// input current limits with the temperature-compensation voltage limits,
// the temperature compensation, the battery status meter (the settings of
// the shunt accessory) and the USB mode.
//
// The Basic page's voltage rules and quick set reach the Limits group's
// "Minimum Volts", "Maximum Volts" and the maximum of "Output Amps"
// (ConfigPageBasic::LinkLimits); a commit writes what the steppers hold.
// The current-limit lamp and the compensated target voltage follow every
// reply; everything else loads once per menu.
//
// What is not written: the limits while the model's output current limit
// for the nominal battery voltage is unknown; the temperature window and
// the battery status meter unless the controller reported them (firmware
// that has them); a USB mode code that is none of the list until the user
// chooses one; a group while a value read lies outside its stepper's range
// (ConfigMenuGroup.h).
class ConfigPageAdvanced : public ConfigPage
{
    Q_OBJECT

public:
    static constexpr int OUTPUT_AMPS_MINIMUM = 5;
    static constexpr int INPUT_AMPS_MINIMUM = 2;
    static constexpr int INPUT_AMPS_MAXIMUM = 99;
    static constexpr double MAXIMUM_VOLTS_TOP = 150;
    static constexpr double MINIMUM_VOLTS_TOP = MAXIMUM_VOLTS_TOP - 1;
    static constexpr double COMPENSATION_MINIMUM = -10;
    static constexpr double COMPENSATION_STEP = 0.5;
    static constexpr double WINDOW_MINIMUM = 10;
    static constexpr double WINDOW_MAXIMUM = 40;
    static constexpr int EFFICIENCY_MINIMUM = 10;
    static constexpr int EFFICIENCY_MAXIMUM = 100;
    static constexpr int CAPACITY_MINIMUM = 5;
    static constexpr int CAPACITY_MAXIMUM = 32000;
    static constexpr double AH_COMPENSATION_MAXIMUM = 3;
    // Register 4130: the controller is limiting its current.
    static constexpr quint32 CURRENT_LIMIT_BIT = 512;

    static inline const QString LIMITS_TITLE = QStringLiteral("Limits");
    static inline const QString TEMP_COMP_TITLE = QStringLiteral("Temperature\nCompensation");
    static inline const QString DRUVEL_TITLE = QStringLiteral("Battery\nStatus\nMeter");
    static inline const QString USB_MODE_TITLE = QStringLiteral("USB Mode");
    static inline const QString LIMITS_TOOLTIP = QStringLiteral("Write Limits to the Vantrel");
    static inline const QString USB_MODE_TOOLTIP = QStringLiteral("Write Usb Mode to the Vantrel");
    static inline const QString CLIP_TOOLTIP = QStringLiteral("Current limit reached when lit (colored)");
    static inline const QString TARGET_BEFORE = QStringLiteral("Target Voltage:\n10 V");
    static inline const QString TARGET_HEADING = QStringLiteral("Compensation:");
    static inline const QString OUTPUT_LIMIT_NOTE = QStringLiteral(
        "The output current limit of this model at this battery voltage is not known: the limits are not written.");
    static inline const QString UNKNOWN_USB_MODE_NOTE =
        QStringLiteral("The controller's USB mode (code %1) is none of this list: choose a mode to write one.");

    ConfigPageAdvanced(ConfigMenuLocal *menu, QWidget *parent);

    void EveryReply(const ConfigMenuReply &reply) override;
    void ModelChanged() override;

    // The compensated target voltage as the page shows it: 572 gives
    // "Compensation:" over "57.2 V".
    static QString TargetText(quint16 tenthsOfVolt);

    ConfigAuxOutputs *Aux() const { return _aux; }
    ConfigMenuGroup *LimitsGroup() const { return _limitsGroup; }
    ConfigMenuGroup *TempCompGroup() const { return _tempCompGroup; }
    ConfigMenuGroup *DruvelGroup() const { return _druvelGroup; }
    ConfigMenuGroup *UsbModeGroup() const { return _usbModeGroup; }

    QSpinBox *OutputAmps() const { return _limitsOutputAmps; }
    QSpinBox *InputAmps() const { return _limitsInputAmps; }
    QLabel *CurrentLimitLamp() const { return _limitsClip; }
    QDoubleSpinBox *MinimumVolts() const { return _tempMinVolt; }
    QDoubleSpinBox *MaximumVolts() const { return _tempMaxVolt; }
    QCheckBox *CompensateEqualize() const { return _tempCbCompEq; }
    QDoubleSpinBox *Compensation() const { return _tempComp; }
    QLabel *TargetVoltage() const { return _tempTargetV; }
    QDoubleSpinBox *TemperatureWindow() const { return _tempWindow; }
    QLabel *TemperatureWindowText() const { return _tempWindowText; }
    QSpinBox *Efficiency() const { return _druvelEff; }
    QSpinBox *Capacity() const { return _druvelCapacity; }
    QDoubleSpinBox *AhCompensation() const { return _druvelAhCompPercent; }
    QComboBox *UsbMode() const { return _usbMode; }

private:
    void addLimitsGroup();
    void addTempCompGroup();
    void addDruvelGroup();
    void addUsbModeGroup();
    void setOutputAmpsMaximum(quint32 amps);
    QString limitsProblem() const;
    QString usbModeProblem() const;

    void handleBtnLmitsCommit();
    void handleBtnTempCompCommit();
    void handleBtnDruvelCommit();
    void handleBtnUsbModeCommit();

    ConfigAuxOutputs *_aux = nullptr;
    ConfigMenuGroup *_limitsGroup = nullptr;
    ConfigMenuGroup *_tempCompGroup = nullptr;
    ConfigMenuGroup *_druvelGroup = nullptr;
    ConfigMenuGroup *_usbModeGroup = nullptr;

    QSpinBox *_limitsOutputAmps = nullptr;
    QSpinBox *_limitsInputAmps = nullptr;
    QLabel *_limitsClip = nullptr;
    QDoubleSpinBox *_tempMinVolt = nullptr;
    QDoubleSpinBox *_tempMaxVolt = nullptr;
    QCheckBox *_tempCbCompEq = nullptr;
    QDoubleSpinBox *_tempComp = nullptr;
    QLabel *_tempTargetV = nullptr;
    QLabel *_tempWindowText = nullptr;
    QDoubleSpinBox *_tempWindow = nullptr;
    QSpinBox *_druvelEff = nullptr;
    QSpinBox *_druvelCapacity = nullptr;
    QDoubleSpinBox *_druvelAhCompPercent = nullptr;
    QComboBox *_usbMode = nullptr;

    // The output current limit last given ("Output Amps" maximum).
    quint32 _outputLimit = 0;
    // The temperature window was read, so it is written.
    bool _windowLoaded = false;
    std::optional<uint> _unknownUsbMode;
};
