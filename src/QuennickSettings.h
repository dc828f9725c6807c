#pragma once

#include "modules/VantrelConfiguration.h"
#include "utils/Amf3.h"

#include <QList>
#include <QMap>
#include <QString>

#include <limits>
#include <optional>

// One entry of the static address table, as the user typed it.
struct StaticAddressEntry
{
    static inline const QString CLASS_NAME = QStringLiteral("StaticAddressEntry");

    QString ipAddress; // an IPv4 address or a host name
    QString port;      // decimal text
    std::optional<bool> enabled; // none until the root or the dialog sets it
};

// The application's one settings record, kept in "settings.ini" (see
// SettingsStorage). A plain record: the root and the views read and write its
// fields directly. Fields are stored in declaration order; the initial values
// are those of a first start (FirstStart fills in the two that depend on the
// running application).
struct QuennickSettings
{
    static inline const QString CLASS_NAME = QStringLiteral("QuennickSettings");
    static constexpr quint32 DEFAULT_THEME_COLOR = 0x00FF00;
    static constexpr quint32 LOG_FREQUENCY = 2; // seconds
    // Logged registers at a first start, and from the next start on, when the
    // charge stage (4120) is logged as well.
    static const QList<uint> FIRST_START_LOGGED_REGISTERS;
    static const QList<uint> LOGGED_REGISTERS;

    std::optional<QString> version;
    std::optional<QString> defaultIP;
    double appX = std::numeric_limits<double>::quiet_NaN();
    double appY = std::numeric_limits<double>::quiet_NaN();
    double appWidth = std::numeric_limits<double>::quiet_NaN();
    double appHeight = std::numeric_limits<double>::quiet_NaN();
    std::optional<QString> aspect = QStringLiteral("meduim");
    double appScale = std::numeric_limits<double>::quiet_NaN();
    std::optional<QString> commType;
    std::optional<QString> commDetail;
    quint32 modbusPort = 0;
    quint32 modbusDeviceId = 0;
    quint32 updateCheckFrequency = 1;
    bool applicationUpdateAvailable = false;
    std::optional<QString> degreesLocale = QStringLiteral("F");
    std::optional<QString> unitsMetric = QStringLiteral("M"); // "M": Celsius
    bool autoDetect = true;
    bool logEnabled = false;
    std::optional<QString> logFilePath;
    quint32 logFrequency = LOG_FREQUENCY;
    QList<uint> logValuesToLog = FIRST_START_LOGGED_REGISTERS;
    std::optional<QList<StaticAddressEntry>> manualIpAddresses; // none until the first entry
    QMap<quint32, VantrelConfiguration> system; // the device list, by device id
    // Unlock codes by device id. A code that is none is held in the secret
    // store but could not be fetched this run; it stays listed.
    QMap<quint32, std::optional<QString>> passwords;
    bool EULAAccepted = false;
    quint32 themeColor = DEFAULT_THEME_COLOR;

    // A new record as a first start makes it.
    static QuennickSettings FirstStart(const QString &runningVersion, double scale);

    // The record the application starts with: a new one when nothing was
    // read; a record whose agreement was accepted, completed; any other as
    // read. The agreement is shown when the result has EULAAccepted clear.
    static QuennickSettings ForStart(std::optional<QuennickSettings> read, const QString &runningVersion,
                                     double scale);
    // The completion of a record with an accepted agreement.
    void Complete(const QString &runningVersion);

    // The record as an AMF3 object. Unlock codes are never part of it: every
    // id of `passwords` is listed with null in their place.
    Amf3::ObjectPtr ToAmf3() const;
    // The record an AMF3 value holds: an object of any class name; nothing,
    // with the reason, for any other value. A member of the wrong kind, one
    // that every file carries but this one lacks, and one of a name no
    // version wrote are damage: the field takes its default (an entry of a
    // list that is not a record is left out), each is named in `problems`,
    // and the rest of the record is kept. Codes that an older file holds in
    // the clear are read.
    static std::optional<QuennickSettings> FromAmf3(const Amf3::Value &value, QString *error,
                                                    QStringList *problems = nullptr);
};
