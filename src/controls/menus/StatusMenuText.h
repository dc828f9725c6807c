#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <optional>

#include "controls/RegisterNumbers.h"

class VantrelError;

// What the Status menu asks the register cache for and the rich texts it
// builds from the answers, apart from any widget. Each page builder takes the
// decoded values in the order of that page's request list; an answer that
// lacks one of the values every list of the page carries builds nothing (the
// page keeps its texts), and a value of the revision-dependent tail that the
// answer lacks shows as MISSING_VALUE.
//
// Font sizes are written as the menu's text areas take them, "N" or
// "N * _ScalingText" (see RichText::ForDisplay).
class StatusMenuText
{
public:
    StatusMenuText() = delete;

    static inline const QString SYNCHRONIZING =
        QStringLiteral("<font size='20 * _ScalingText'><b>Synchronizing</b></font> ");
    static inline const QString SENSOR_NOT_INSTALLED =
        QStringLiteral("<b><font color='#880000'>Sensor Not Installed</font></b>");
    static inline const QString ALERTS_NONE = QStringLiteral("<b><font size='22 * _ScalingText'>None</font></b>");
    static inline const QString MISSING_VALUE = QStringLiteral("--");
    // The mode name of a code the mode table does not name.
    static inline const QString UNKNOWN_MPPT_MODE = QStringLiteral("UNKNOWN");

    // Firmware revisions (register 16387) from which the lists grow: the
    // shunt accessory's current and amp-hours, its state of charge and
    // remaining amp-hours, and the four debug words.
    static constexpr quint32 REV_DRUVEL = 1609;
    static constexpr quint32 REV_DRUVEL_SOC = 1731;
    static constexpr quint32 REV_DEBUG_WORDS = 1758;
    static constexpr quint32 AUX2_FUNCTION_DRUVEL = 18;
    static constexpr quint32 INFO_SENSOR_INSTALLED = 0x2000; // register 4130

    // Requested from REV_DEBUG_WORDS on although it lies outside the cache,
    // so it yields no value; it is the last of its list.
    static constexpr uint INFO_UNCACHED_REGISTER = 4387;

    static QList<uint> OverviewRequest(quint32 firmwareRev);
    static QList<uint> InfoRequest(quint32 firmwareRev);
    static inline const QList<uint> ALERTS_REQUEST{4130, 4276};
    static inline const QList<uint> VANTREL_REQUEST{
        4101, 4104, 4106, 4109, 4111, 4130, 4133, 4134, RegisterNumbers::MPPT_MODE, 16387, 16389,
        RegisterNumbers::AUX_FUNCTIONS};
    static inline const QList<uint> BATTERY_REQUEST{
        4120, 4130, 4132, 4138, 4140, 4275, RegisterNumbers::BATTERY_NOMINAL_VOLTS, 4139, 4143};

    // Shared pieces.
    // "<model> (rev <pcb>)" parts of register 4101.
    static QString ModelName(quint32 unitId);
    static quint32 PcbRevision(quint32 unitId);
    static QString MpptModeName(quint32 mode);
    static QString AuxStateText(bool active);
    // "<b>RESTING</b> (<code>:<reason>)" or "Charge Status: <b><stage></b>".
    static QString ChargeText(quint32 chargeStage, quint32 restingReason);
    // Shortest decimal form of a number, a text as it is, MISSING_VALUE for
    // no value.
    static QString Number(const QVariant &value);
    // "C" for the unit system "M", else "F".
    static QString TemperatureUnit(const std::optional<QString> &unitsMetric);
    // "12 AB": the halves of a 32-bit id in upper-case hexadecimal.
    static QString DeviceIdText(quint32 deviceId);

    enum class OverviewDisplay { Plain, EarlyShunt, Shunt };
    struct OverviewTexts
    {
        quint32 firmwareRev = 0;
        OverviewDisplay display = OverviewDisplay::Plain;
        QString info;
        QString aux;
        QString battery;
        QString temperature;
    };
    static std::optional<OverviewTexts> Overview(const QVariantList &values);

    struct AlertsText
    {
        QString html;
        bool centred = false;
    };
    static AlertsText Alerts(const VantrelError &alerts);

    struct InfoTexts
    {
        QString identity;
        QString timers;
    };
    // `firmwareRev` is the revision the Overview found, which chose the list.
    static std::optional<InfoTexts> Info(const QVariantList &values, quint32 firmwareRev, const QString &ipAddress);

    struct VantrelTexts
    {
        QString left;
        QString aux;
        QString right;
    };
    // `unit` as TemperatureUnit gives it.
    static std::optional<VantrelTexts> Vantrel(const QVariantList &values, const QString &unit);

    struct BatteryTexts
    {
        QString stage;
        QString timer;
        QString temperature;
    };
    static std::optional<BatteryTexts> Battery(const QVariantList &values, const QString &unit);
};
