#pragma once

#include <QList>
#include <QLabel>
#include <QPointer>
#include <QString>

#include <memory>

#include "controls/menus/config/ConfigPage.h"
#include "modules/WritePayload.h"

class ConfigCommitButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class StatusPanel;

// The Tech page: from the top, the MPPT Mode group (the Basic page's MPPT
// settings place it here), then Ending Amps, Rebulk Volts, Days Between
// Bulk, the network group, MODBUS Port, Offsets, Features, Follow Me and
// Modbus Address. Each group loads once from the controller's registers and commits on its own,
// most of them followed by the store-to-memory write.
//
// Safety rules beyond the frame's:
// - The shunt (Druvel) switches load only on firmware that has them; on any
//   other the end-amps box is disabled and the commit sends bit 512 of 4186
//   as it stands, so a switch the user never saw is never cleared.
// - An address field that is not four numbers from 0 to 255, or a port
//   outside 1 to 65535, is refused with a message before anything is
//   written. Bits of 20481 other than the address type and web access go
//   back as the controller reported them.
// - A network or port commit makes the controller drop the connection: the
//   page says so before, and again when it drops, with where the controller
//   is to be found when its address or port changed.
class ConfigPageTech : public ConfigPage
{
    Q_OBJECT

public:
    // Group headings.
    static inline const QString END_AMPS = QStringLiteral("Ending Amps");
    static inline const QString REBULK = QStringLiteral("Rebulk Volts");
    static inline const QString DAYS_BULK = QStringLiteral("Days Between\nBulk");
    static inline const QString NETWORK = QStringLiteral("Network");
    static inline const QString MODBUS_PORT = QStringLiteral("MODBUS Port");
    static inline const QString OFFSETS = QStringLiteral("Offsets");
    static inline const QString FEATURES = QStringLiteral("Features");
    static inline const QString FOLLOW_ME = QStringLiteral("Follow Me");
    static inline const QString MODBUS_ADDRESS = QStringLiteral("Modbus Address");

    static inline const QString SYNCHRONIZING = QStringLiteral("SYNCHRONIZING");
    static inline const QString REBOOT_REQUIRED = QStringLiteral("Reboot Required");
    static inline const QString DISCONNECT_WARNING =
        QStringLiteral("This will cause the Vantrel to disconnect. You may want to restart the application.");
    static inline const QString ADDRESS_RULE = QStringLiteral(
        "An address is four numbers from 0 to 255 with a dot between them, such as 192.168.1.20. Nothing was "
        "written.");
    static inline const QString DAYS_BULK_UNREAD =
        QStringLiteral("Not read from the controller: a commit writes the days shown.");
    static inline const QString NO_DRUVEL_NOTE =
        QStringLiteral("This controller's firmware has no Druvel settings; the setting is left as it stands.");

    // Shunt settings come with this firmware revision and later.
    static constexpr quint32 DRUVEL_AFTER_REVISION = 1731;
    static constexpr int FOLLOW_ME_ON = 15;
    static constexpr quint32 DHCP_BIT = 1;
    static constexpr quint32 WEB_ACCESS_BIT = 2;

    ConfigPageTech(ConfigMenuLocal *menu, QWidget *parent);

    void FirstLoad(const ConfigMenuReply &reply) override;
    void EveryReply(const ConfigMenuReply &reply) override;
    void TransactionComplete(const TransactionPtr &transaction) override;

    // The preview of a measured voltage with its offset, both in tenths: the
    // sum in volts to the nearest tenth ("12.8", "-0.5", "12").
    static QString VoltsText(int tenths);
    // The offsets preview's rich text.
    static QString OffsetPreview(int inputTenths, int batteryTenths);

    // Opens the wind power-curve editor; shown in Wind Track mode only.
    QPushButton *WindGraphButton() const;

    // Controls, for the page's own tests and its neighbours.
    QDoubleSpinBox *EndAmps() const { return _endAmpsEnd; }
    QCheckBox *EndAmpsDruvel() const { return _endAmpsDruvel; }
    QDoubleSpinBox *Rebulk() const { return _rebulkRebulk; }
    QSpinBox *DaysBulk() const { return _daysBulk; }
    QComboBox *AddressType() const { return _vantrelAddressType; }
    QComboBox *WebAccess() const { return _vantrelWebAccess; }
    QLineEdit *IpAddress() const { return _vantrelIP; }
    QLineEdit *Subnet() const { return _vantrelSubnet; }
    QLineEdit *Gateway() const { return _vantrelGateway; }
    QLineEdit *PrimaryDns() const { return _vantrelDNS1; }
    QLineEdit *DnsOverride() const { return _vantrelDNS2; }
    QLineEdit *ModbusPort() const { return _modbusPort; }
    QSpinBox *ModbusAddress() const { return _mbAddr; }
    QDoubleSpinBox *BatteryOffset() const { return _offsetBattVoltage; }
    QDoubleSpinBox *InputOffset() const { return _offsetPvVoltage; }
    QLabel *OffsetDisplay() const { return _offsetDisplay; }
    QCheckBox *ArcFaultEnable() const { return _arcFaultEnable; }
    QLabel *ArcFaultWarning() const { return _arcFaultWarningLabel; }
    QSpinBox *ArcFaultMode() const { return _arcFaultMode; }
    QSpinBox *ArcFaultTime() const { return _arcFaultTime; }
    QSpinBox *ArcFaultSensitivity() const { return _arcFaultSensitivity; }
    QCheckBox *GroundFaultEnable() const { return _groundFaultEnable; }
    QCheckBox *LoMaxEnable() const { return _loMaxEnable; }
    QCheckBox *NightResetEnable() const { return _24HourResetEnable; }
    QCheckBox *InsomniaEnable() const { return _insomniaEnable; }
    QCheckBox *PartialShadingEnable() const { return _partialShadingEnable; }
    QCheckBox *LogAtNight() const { return _logAtNight; }
    QCheckBox *DruvelResetAh() const { return _druvelResetAhonSOC; }
    QCheckBox *FollowMe() const { return _fmEnable; }
    QCheckBox *BatteryNet() const { return _batteryNet; }
    int FollowMeValue() const { return _fmDelay; }
    // What the network and port groups last told about their commit.
    QLabel *NetworkNotice() const { return _networkNotice; }
    QLabel *PortNotice() const { return _portNotice; }

private:
    // A commit whose connection drop is being followed.
    struct ConnectionWatch
    {
        QPointer<QLabel> notice;
        QString where; // where the controller is to be found when it moved
        QString key;   // where the application reaches it
        std::weak_ptr<Transaction> write;
    };

    void addEndAmpsGroup();
    void addRebulkGroup();
    void addDaysBulkGroup();
    void addNetworkGroup();
    void addModbusPortGroup();
    void addOffsetsGroup();
    void addFeaturesGroup();
    void addFollowMeGroup();
    void addModbusAddressGroup();
    ConfigMenuGroup *addSettingsGroup(const QString &title, const QString &commitTip);
    QFormLayout *rowsOf(ConfigMenuGroup *group) const;
    QLabel *addNotice(ConfigMenuGroup *group);

    void handleBtnEndAmpsCommit();
    void handleBtnRebulkCommit();
    void handleBtnDaysBulkCommit();
    void handleBtnChangePort();
    void handleBtnChangeModbusPort();
    void handleBtnMbAddrCommit();
    void handleVantrelIpChange(QLineEdit *field);
    void handleAddressTypeChange();
    void handleOffsetCommit();
    void handleBtnFeaturesCommit();
    void handleBtnFmeCommit();
    void handleFmEnable(bool checked);
    void handleArcChange();

    QList<WritePayload> featuresPayloads() const;
    void updatePreview(const ConfigMenuReply &reply);
    QList<QLineEdit *> addressFields() const;
    void networkReply(const ConfigMenuReply &reply);

    // The device's key (address ":" port), when the menu sits on a device.
    QString deviceKey() const;
    // Follows the connection after a commit that makes the controller drop it.
    void watchConnection(QLabel *notice, const QString &where, const QList<TransactionPtr> &sent);
    // The first drop after it: says so, in the group and in a message box.
    void connectionDropped(const QString &pattern);

    QDoubleSpinBox *_endAmpsEnd = nullptr;
    QCheckBox *_endAmpsDruvel = nullptr;
    QDoubleSpinBox *_rebulkRebulk = nullptr;
    QSpinBox *_daysBulk = nullptr;

    QLineEdit *_vantrelIP = nullptr;
    QLineEdit *_vantrelSubnet = nullptr;
    QLineEdit *_vantrelGateway = nullptr;
    QLineEdit *_vantrelDNS1 = nullptr;
    QLineEdit *_vantrelDNS2 = nullptr;
    QComboBox *_vantrelWebAccess = nullptr;
    QComboBox *_vantrelAddressType = nullptr;
    QLabel *_networkNotice = nullptr;
    QLineEdit *_modbusPort = nullptr;
    QLabel *_portNotice = nullptr;
    QSpinBox *_mbAddr = nullptr;

    QDoubleSpinBox *_offsetBattVoltage = nullptr;
    QDoubleSpinBox *_offsetPvVoltage = nullptr;
    QLabel *_offsetDisplay = nullptr;

    QCheckBox *_arcFaultEnable = nullptr;
    QLabel *_arcFaultWarningLabel = nullptr;
    QSpinBox *_arcFaultMode = nullptr;
    QSpinBox *_arcFaultTime = nullptr;
    QSpinBox *_arcFaultSensitivity = nullptr;
    QCheckBox *_groundFaultEnable = nullptr;
    QCheckBox *_loMaxEnable = nullptr;
    QCheckBox *_24HourResetEnable = nullptr;
    QCheckBox *_insomniaEnable = nullptr;
    QCheckBox *_partialShadingEnable = nullptr;
    QCheckBox *_logAtNight = nullptr;
    QCheckBox *_druvelResetAhonSOC = nullptr;

    QCheckBox *_fmEnable = nullptr;
    QCheckBox *_batteryNet = nullptr;
    int _fmDelay = 0;

    ConfigMenuGroup *_endAmpsGroup = nullptr;
    ConfigMenuGroup *_networkGroup = nullptr;
    ConfigMenuGroup *_portGroup = nullptr;
    ConfigMenuGroup *_featuresGroup = nullptr;
    ConfigMenuGroup *_followMeGroup = nullptr;

    // Whether this load showed the shunt switches (firmware above 1731).
    bool _druvel = false;
    // Register 20481 as last reported, and the addresses the controller held.
    quint16 _networkWord = 0;
    QString _loadedIp;
    quint32 _loadedAddressType = 0;
    quint16 _loadedPort = 0;

    std::unique_ptr<ConnectionWatch> _watch;
    QPointer<StatusPanel> _watched;
};
