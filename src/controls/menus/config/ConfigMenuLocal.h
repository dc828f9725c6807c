#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>

#include "controls/menus/config/ConfigMenuReply.h"
#include "controls/menus/MonitorMenuClass.h"
#include "modules/VantrelInfo.h"

class ConfigMenuSharedWords;
class ConfigPage;
class ConfigPageAdvanced;
class ConfigPageBasic;
class ConfigPageSettings;
class ConfigPageTech;
class StatusPanel;
class monitor;

// The Config menu of a device's dashboard: the Settings page (the
// application's own settings and the controller's unlock code) and the
// Basic, Advanced and Tech pages of the controller's settings. The monitor
// view makes a new one on every press of its Config button; all four pages
// are built at once and live as long as the menu.
//
// Every 500 ms the menu reads the list of the page shown from the device's
// register cache (the root answers within the dispatch, once the cache is
// valid). The reply updates the state all pages share, the lock and the
// firmware gates, shows the page (a page becomes visible with its first
// reply), loads each settings group once and runs the page's per-reply
// work. Writes go through the root's per-device queue in the order they are
// sent; most commits end with CommitSettingsToEEPROM. How a page adds a
// settings group is described in ConfigMenuGroup.h.
class ConfigMenuLocal : public MonitorMenuClass
{
    Q_OBJECT

public:
    static constexpr uint SUBMENU_SETTINGS = 1;
    static constexpr uint SUBMENU_VANTREL_BASIC = 2;
    static constexpr uint SUBMENU_VANTREL_ADVANCED = 3;
    static constexpr uint SUBMENU_VANTREL_TECH = 4;

    // MPPT mode codes.
    static constexpr uint ENUM_U_SET = 0;
    static constexpr uint ENUM_DYNAMIC = 2;
    static constexpr uint ENUM_WIND_TRACK = 4;
    static constexpr uint ENUM_LEGACY_PO = 8;
    static constexpr uint ENUM_SOLAR = 10;
    static constexpr uint ENUM_MICRO_HYDRO = 12;

    // Source keys of the aux function tables; each text is its own name.
    static inline const QString K_NONE = QStringLiteral("K_NONE");
    static inline const QString K_VOLTS_LOW_ABS = QStringLiteral("K_VOLTS_LOW_ABS");
    static inline const QString K_DELAY_TIME = QStringLiteral("K_DELAY_TIME");
    static inline const QString K_HOLD_TIME = QStringLiteral("K_HOLD_TIME");
    static inline const QString K_VOLTS_HIGH_ABS = QStringLiteral("K_VOLTS_HIGH_ABS");
    static inline const QString K_VOLTS_LOW_REL = QStringLiteral("K_VOLTS_LOW_REL");
    static inline const QString K_VOLTS_HIGH_REL = QStringLiteral("K_VOLTS_HIGH_REL");
    static inline const QString K_VOLTS_LO_PV = QStringLiteral("K_VOLTS_LO_PV");
    static inline const QString K_VOLTS_HI_PV = QStringLiteral("K_VOLTS_HI_PV");
    static inline const QString K_PWM_V_WIDTH = QStringLiteral("K_PWM_V_WIDTH");
    static inline const QString K_FAN_SPEED1_PWM_COMPARE = QStringLiteral("K_FAN_SPEED1_PWM_COMPARE");
    static inline const QString K_AUX2_VOLTS_ABS = QStringLiteral("K_AUX2_VOLTS_ABS");
    static inline const QString K_AUX2_VOLTS_HI_REL = QStringLiteral("K_AUX2_VOLTS_HI_REL");
    static inline const QString K_AUX2_VOLTS_HI_PV = QStringLiteral("K_AUX2_VOLTS_HI_PV");

    // Gates.
    static constexpr quint32 LOCK_BIT = 4;                    // register 4130
    static constexpr quint32 MIN_APP_REVISION = 1032;        // register 16387
    static constexpr quint32 MIN_NETWORK_REVISION = 983;     // register 16389
    static constexpr quint32 FEATURES_REVISION = 1181;
    static inline const QString UPGRADE_TEXT_BEFORE = QStringLiteral(
        "You must upgrade to the latest Vantrel firmware to enable this feature. Point your browser to ");
    static inline const QString UPGRADE_TEXT_AFTER = QStringLiteral(" and navigate to the FIRMWARE link.");

    // One entry of a choice list.
    struct Option
    {
        QString label;
        int value;
    };
    static const QList<Option> _updateFreqList;
    static const QList<Option> _auxEnableList;
    static const QList<Option> _aux2BrindorDcAcData;
    static const QList<Option> _ledModeFunctionList;
    static const QList<Option> _mpptActiveList;
    static const QList<Option> _vantrelWebAccessData;
    static const QList<Option> _vantrelAddressTypeData;
    static const QList<Option> _qsetComboData;
    static const QList<Option> _usbModeData;
    // The position of `value` in the list, or -1.
    static int IndexOf(const QList<Option> &list, int value);

    // Whether a commit ends with the store-to-memory write.
    enum class Store { No, After };

    explicit ConfigMenuLocal(QWidget *parent = nullptr);
    explicit ConfigMenuLocal(const ViewContext &context, QWidget *parent = nullptr);
    ~ConfigMenuLocal() override;

    bool MenuActive(uint page) const override;
    bool GrowPane() const override;
    void ActivateSubMenu(uint page) override;
    void SetDataValues(const QVariantList &values) override;
    void transactionComplete(const TransactionPtr &transaction) override;

    // The list the next tick reads: the Settings list for page 1 and for any
    // page number other than 2 to 4, else the pages' list.
    QList<uint> RequestList() const;

    // The write path of every commit: one write transaction per payload, in
    // the order given, then (Store::After) the store-to-memory write. The
    // shared flag registers' words are recorded as they go (see
    // LatestWord). Returns the transactions dispatched.
    QList<TransactionPtr> SendWrites(const QList<WritePayload> &payloads, Store store);
    // Makes the controller store its settings: register 4160, the last-read
    // force flags' low word with bit value 4 set.
    TransactionPtr CommitSettingsToEEPROM();

    // The latest word of a shared flag register (4182, 4186, 4187): what a
    // read-modify-write of it starts from. None before it was read.
    std::optional<quint16> LatestWord(uint reg) const;

    // The page's controls load again from its next reply (after a change
    // that makes the page's loaded values stale).
    void ReloadPage(uint page);

    // "Wind Graph": a new wind power-curve editor for this device.
    void handleWindButton();

    // The pages.
    ConfigPage *Page(uint page) const;
    ConfigPageSettings *SettingsPage() const { return _appConfigBkg; }
    ConfigPageBasic *BasicPage() const { return _vantrelBasicCnvs; }
    ConfigPageAdvanced *AdvancedPage() const { return _vantrelAdvancedCnvs; }
    ConfigPageTech *TechPage() const { return _vantrelTechCnvs; }

    // The device this menu belongs to: the status panel its monitor view
    // sits on, and the panel's device id (0 when there is none yet).
    StatusPanel *statusPanel() const;
    monitor *monitorView() const;
    quint32 DeviceID() const;

    // The maker's web site that the upgrade text names.
    QUrl MakerSite() const;

    // The shared state, as the last replies left it.
    quint32 ForceFlags() const { return _forceFlags; }
    quint32 EnableFlags() const { return _enableFlags; }
    quint32 EnableFlags2() const { return _enableFlags2; }
    quint32 EnableFlags3() const { return _enableFlags3; }
    quint32 FirmwareRevision() const { return _firmware_rev; }
    quint32 AppRevision() const { return _app_revision; }
    bool WrongFirmwareVersion() const { return _wrong_firmware_version; }
    bool Locked() const { return _vantrel_locked; }
    quint32 UnitType() const { return _unitType; }
    const VantrelInfo *TypeInfo() const { return _vantrelTypeInfo.get(); }
    quint32 BatteryVoltage() const { return _batteryVoltage; }
    bool PageInitialized(uint page) const;

    static bool FirmwareTooOld(quint32 appRevision, quint32 networkRevision);
    // The height of the page panels in a menu of this height.
    static int PanelHeight(int menuHeight);
    static int PanelWidth(int menuWidth);

protected:
    void createChildren() override;
    void handleTimerEvent() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void routeSettings(const ConfigMenuReply &reply);
    void routePage(uint page, const ConfigMenuReply &reply);
    void prepareModel(quint32 unitIdWord);
    void handleLockState(quint32 infoFlags1, quint32 infoFlags2);
    void readSharedWords(const ConfigMenuReply &reply);
    ConfigMenuSharedWords *sharedWords();
    void handleResize();
    void updateDisplayList(int width, int height);
    bool &initialized(uint page);

    quint32 _forceFlags = 0;
    quint32 _enableFlags = 0;
    quint32 _enableFlags2 = 0;
    quint32 _enableFlags3 = 0;
    quint32 _firmware_rev = 0;
    quint32 _app_revision = 0;
    bool _wrong_firmware_version = true;
    bool _vantrel_locked = true;
    quint32 _unitType = 0;
    std::unique_ptr<VantrelInfo> _vantrelTypeInfo;
    std::optional<quint32> _unitIdWord; // register 4101 the model was made from
    quint32 _batteryVoltage = 0;
    bool _settingsInitialized = false;
    bool _basicInitialized = false;
    bool _advancedInitialized = false;
    bool _techInitialized = false;
    bool _settingsReplied = false;
    bool _fResize = false;
    int _settingsHeight = -1;

    // The list the last read asked for: its reply is read against it.
    QList<uint> _requested;
    ConfigPollPlans _plans;
    // Kept by the device's status panel, watched here.
    QPointer<ConfigMenuSharedWords> _shared;

    ConfigPageSettings *_appConfigBkg = nullptr;
    ConfigPageBasic *_vantrelBasicCnvs = nullptr;
    ConfigPageAdvanced *_vantrelAdvancedCnvs = nullptr;
    ConfigPageTech *_vantrelTechCnvs = nullptr;
};
