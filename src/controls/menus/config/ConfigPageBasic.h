#pragma once

#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <optional>

#include "controls/menus/config/ConfigPage.h"
#include "modules/VantrelClock.h"

class ConfigMenuGroup;
class ConfigMpptSettings;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class SM_DurationEntry;
struct WritePayload;

// The Basic page: the controller's name, its MPPT mode, the battery's
// charge settings (nominal voltage with quick set, absorb, equalize and
// float), the LED mode, and buttons that force a charge stage, start or
// stop equalizing, or reboot the controller.
//
// Voltages are tenths of a volt throughout. Absorb bounds the others: float
// stays at least a tenth below it, equalize at or above it; the same rules
// narrow the Advanced page's "Minimum Volts" and "Maximum Volts" (linked
// with LinkLimits). Choosing a nominal voltage presets the stage values and
// writes nothing; the Battery commit writes them, asking first when the
// nominal voltage changes.
//
// What is not committed: a name the controller cannot hold (over eight
// characters, or characters outside printable Latin-1) is refused with a
// message; the battery settings of a model whose limits are unknown, or of
// a nominal voltage that is none of the quick-set voltages, are shown but
// not written; nor are they while a time is empty or past its bounds or a
// value read lies outside its stepper's range (ConfigMenuGroup.h), nor an
// LED mode that is none of the list until the user chooses one.
class ConfigPageBasic : public ConfigPage
{
    Q_OBJECT

public:
    static constexpr int NAME_LENGTH = 8;
    static constexpr int ABSORB_MINIMUM_TENTHS = 101;
    static constexpr int FLOAT_MINIMUM_TENTHS = 100;
    static constexpr int ABSORB_TIME_MAXIMUM_MINUTES = 1080;
    static constexpr int EQUALIZE_TIME_MAXIMUM_MINUTES = 6 * 60;
    static constexpr int INTERVAL_MAXIMUM_DAYS = 364;
    static constexpr int RETRY_MAXIMUM_DAYS = 10;
    static constexpr int QUICK_SET_ABSORB_MINUTES = 120;
    // Quick set, per 12 V of nominal voltage, in tenths of a volt.
    static constexpr int QUICK_ABSORB_TENTHS = 143;
    static constexpr int QUICK_FLOAT_TENTHS = 136;
    static constexpr int QUICK_MAXIMUM_TENTHS = 146;
    static constexpr int QUICK_MINIMUM_TENTHS = 132;
    // A 251 controller takes every entry of the quick-set list, others the first six.
    static constexpr quint32 WIDE_RANGE_UNIT_TYPE = 251;
    static constexpr int NARROW_QUICK_SET_ENTRIES = 6;

    static inline const QString WARNING_TITLE = QStringLiteral("WARNING");
    static inline const QString NAME_COMMIT_TOOLTIP = QStringLiteral("Write a new name to the Vantrel.");
    static inline const QString BATTERY_COMMIT_TOOLTIP = QStringLiteral("Write the Battery settings to the Vantrel");
    static inline const QString NAME_EMPTY = QStringLiteral("Type a name of one to eight characters.");
    static inline const QString NAME_TOO_LONG =
        QStringLiteral("The controller keeps names of up to 8 characters; \"%1\" has %2. Nothing was written.");
    static inline const QString NAME_UNSTORABLE = QStringLiteral(
        "The controller cannot store %1 in its name: it keeps letters, digits and signs of the Latin-1 set only. "
        "Nothing was written.");
    static inline const QString UNKNOWN_MODEL_NOTE = QStringLiteral(
        "The controller's model (unit type %1) is not known, nor its charge voltage limits: the battery settings "
        "are not written.");
    static inline const QString UNKNOWN_LED_MODE_NOTE =
        QStringLiteral("The controller's LED mode (code %1) is none of this list: choose a mode to write one.");
    static inline const QString UNLISTED_VOLTAGE_NOTE = QStringLiteral(
        "The controller's nominal battery voltage, %1 V, is none of the voltages of this model: the battery "
        "settings are not written.");

    ConfigPageBasic(ConfigMenuLocal *menu, QWidget *parent);

    // Why the controller cannot take this name; empty when it can.
    static QString NameProblem(const QString &name);
    // The question before a change of the nominal voltage.
    static QString WarningText(int volts);

    // The Advanced page's "Limits" steppers that the voltage rules and quick
    // set reach: "Minimum Volts", "Maximum Volts" and the maximum of
    // "Output Amps" (in amps).
    void LinkLimits(QDoubleSpinBox *minimumVolts, QDoubleSpinBox *maximumVolts,
                    std::function<void(quint32 amps)> outputAmpsMaximum);

    ConfigMpptSettings *Mppt() const { return _mppt; }
    // The controller's clock as the page's last first load read it. No page
    // shows it.
    std::optional<VantrelClock> ControllerClock() const { return _clock; }

    void FirstLoad(const ConfigMenuReply &reply) override;
    void EveryReply(const ConfigMenuReply &reply) override;

    ConfigMenuGroup *NameGroup() const { return _nameGroup; }
    ConfigMenuGroup *BatteryGroup() const { return _batteryGroup; }
    ConfigMenuGroup *LedGroup() const { return _ledGroup; }
    ConfigMenuGroup *BullyGroup() const { return _bullyGroup; }
    QLineEdit *NameField() const { return _vantrelName; }
    QComboBox *QuickSet() const { return _qsetCombo; }
    QDoubleSpinBox *AbsorbVolts() const { return _absorbVolts; }
    SM_DurationEntry *AbsorbTime() const { return _absorbMaxTime; }
    QPushButton *AbsorbForce() const { return _absorbForce; }
    QDoubleSpinBox *EqualizeVolts() const { return _eqVolts; }
    SM_DurationEntry *EqualizeTime() const { return _eqTime; }
    QPushButton *StartEqualize() const { return _eqButton; }
    QPushButton *StopEqualize() const { return _eqButtonStop; }
    QCheckBox *AutoEqualize() const { return _eqAuto; }
    QSpinBox *EqualizeInterval() const { return _eqInterval; }
    QSpinBox *EqualizeRetry() const { return _eqRetry; }
    QDoubleSpinBox *FloatVolts() const { return _floatVolts; }
    QPushButton *FloatForce() const { return _floatForce; }
    QComboBox *LedFunction() const { return _ledFunction; }
    QPushButton *Reboot() const { return _reboot; }
    // The open question of a Battery commit, if any.
    QMessageBox *BatteryQuestion() const { return _question; }

private:
    void addNameGroup();
    void addBatteryGroup();
    void addLedGroup();
    void addBullyGroup();

    QString loadBattery(const ConfigMenuReply &reply);
    void setBatteryEditable(bool editable);
    void manageVoltageLimits();
    void handleVoltsChange();
    void handleQsetButton(int index);
    void handleBtnBatteryCommit();
    void handleBatteryClose(bool yes);
    void handleBtnChangeName();
    void handleBtnLedMode();
    void handleAutoEqButton(bool checked);
    void applyAutoEqualize(bool on);
    // A write of the force flags or of the reboot; nothing until they were read.
    void sendCommand(ConfigMenuGroup *group, const QList<WritePayload> &writes);

    ConfigMpptSettings *_mppt = nullptr;
    ConfigMenuGroup *_nameGroup = nullptr;
    ConfigMenuGroup *_batteryGroup = nullptr;
    ConfigMenuGroup *_ledGroup = nullptr;
    ConfigMenuGroup *_bullyGroup = nullptr;

    QLineEdit *_vantrelName = nullptr;
    QComboBox *_qsetCombo = nullptr;
    QDoubleSpinBox *_absorbVolts = nullptr;
    SM_DurationEntry *_absorbMaxTime = nullptr;
    QPushButton *_absorbForce = nullptr;
    QDoubleSpinBox *_eqVolts = nullptr;
    QPushButton *_eqButton = nullptr;
    QPushButton *_eqButtonStop = nullptr;
    SM_DurationEntry *_eqTime = nullptr;
    QCheckBox *_eqAuto = nullptr;
    QSpinBox *_eqInterval = nullptr;
    QSpinBox *_eqRetry = nullptr;
    QDoubleSpinBox *_floatVolts = nullptr;
    QPushButton *_floatForce = nullptr;
    QComboBox *_ledFunction = nullptr;
    QPushButton *_reboot = nullptr;
    QPointer<QMessageBox> _question;

    QPointer<QDoubleSpinBox> _minimumVolts;
    QPointer<QDoubleSpinBox> _maximumVolts;
    std::function<void(quint32)> _outputAmpsMaximum;
    // The two Advanced bounds as they were before the rules first narrowed
    // them; quick set starts from them again.
    std::optional<double> _minimumVoltsTop;
    std::optional<double> _maximumVoltsBottom;

    int _eqIntervalCache = 0;
    int _eqRetryCache = 0;
    bool _batteryEditable = true;
    // Set while the page moves its own values, which run no rules.
    bool _settingValues = false;
    std::optional<VantrelClock> _clock;
};
