#include "QuennickSettings.h"

#include "utils/Amf3Fields.h"

using namespace Amf3;

namespace {
// Every member a settings file has held since the first version: each one is
// written, null when it has no value.
const QStringList RECORD_MEMBERS = {
    QStringLiteral("version"),        QStringLiteral("defaultIP"),
    QStringLiteral("appX"),           QStringLiteral("appY"),
    QStringLiteral("appWidth"),       QStringLiteral("appHeight"),
    QStringLiteral("aspect"),         QStringLiteral("appScale"),
    QStringLiteral("commType"),       QStringLiteral("commDetail"),
    QStringLiteral("modbusPort"),     QStringLiteral("modbusDeviceId"),
    QStringLiteral("updateCheckFrequency"), QStringLiteral("applicationUpdateAvailable"),
    QStringLiteral("degreesLocale"),  QStringLiteral("unitsMetric"),
    QStringLiteral("autoDetect"),     QStringLiteral("logEnabled"),
    QStringLiteral("logFilePath"),    QStringLiteral("logFrequency"),
    QStringLiteral("logValuesToLog"), QStringLiteral("manualIpAddresses"),
    QStringLiteral("system"),         QStringLiteral("passwords"),
    QStringLiteral("EULAAccepted"),   QStringLiteral("themeColor"),
};
const QStringList STATIC_ENTRY_MEMBERS = {QStringLiteral("ipAddress"), QStringLiteral("port"),
                                          QStringLiteral("enabled")};
} // namespace

const QList<uint> QuennickSettings::FIRST_START_LOGGED_REGISTERS = {4115, 4116, 4117, 4118, 4119, 4121,
                                                                    4126, 4128, 4132, 4133, 4134};
const QList<uint> QuennickSettings::LOGGED_REGISTERS = QuennickSettings::FIRST_START_LOGGED_REGISTERS + QList<uint>{4120};

QuennickSettings QuennickSettings::FirstStart(const QString &runningVersion, double scale)
{
    QuennickSettings s;
    s.version = runningVersion;
    s.appScale = scale;
    return s;
}

QuennickSettings QuennickSettings::ForStart(std::optional<QuennickSettings> read, const QString &runningVersion,
                                            double scale)
{
    if (!read)
        return FirstStart(runningVersion, scale);
    if (read->EULAAccepted)
        read->Complete(runningVersion);
    return std::move(*read);
}

void QuennickSettings::Complete(const QString &runningVersion)
{
    if (!degreesLocale)
        degreesLocale = QStringLiteral("F");
    if (!unitsMetric)
        unitsMetric = QStringLiteral("M");
    // (The device list and the codes are never none here: they read as empty.)
    if (!version)
        autoDetect = true;
    version = runningVersion;
    logFrequency = LOG_FREQUENCY;
    logValuesToLog = LOGGED_REGISTERS;
}

ObjectPtr QuennickSettings::ToAmf3() const
{
    auto o = makeObject(CLASS_NAME);
    o->set(QStringLiteral("version"), text(version));
    o->set(QStringLiteral("defaultIP"), text(defaultIP));
    o->set(QStringLiteral("appX"), appX);
    o->set(QStringLiteral("appY"), appY);
    o->set(QStringLiteral("appWidth"), appWidth);
    o->set(QStringLiteral("appHeight"), appHeight);
    o->set(QStringLiteral("aspect"), text(aspect));
    o->set(QStringLiteral("appScale"), appScale);
    o->set(QStringLiteral("commType"), text(commType));
    o->set(QStringLiteral("commDetail"), text(commDetail));
    o->set(QStringLiteral("modbusPort"), modbusPort);
    o->set(QStringLiteral("modbusDeviceId"), modbusDeviceId);
    o->set(QStringLiteral("updateCheckFrequency"), updateCheckFrequency);
    o->set(QStringLiteral("applicationUpdateAvailable"), applicationUpdateAvailable);
    o->set(QStringLiteral("degreesLocale"), text(degreesLocale));
    o->set(QStringLiteral("unitsMetric"), text(unitsMetric));
    o->set(QStringLiteral("autoDetect"), autoDetect);
    o->set(QStringLiteral("logEnabled"), logEnabled);
    o->set(QStringLiteral("logFilePath"), text(logFilePath));
    o->set(QStringLiteral("logFrequency"), logFrequency);
    o->set(QStringLiteral("logValuesToLog"), numberList(logValuesToLog));

    if (manualIpAddresses) {
        auto table = makeArray();
        for (const StaticAddressEntry &e : *manualIpAddresses) {
            auto entry = makeObject(StaticAddressEntry::CLASS_NAME);
            entry->set(QStringLiteral("ipAddress"), e.ipAddress);
            entry->set(QStringLiteral("port"), e.port);
            entry->set(QStringLiteral("enabled"), e.enabled ? Value(*e.enabled) : Value(Null{}));
            table->dense.append(entry);
        }
        o->set(QStringLiteral("manualIpAddresses"), table);
    } else {
        o->set(QStringLiteral("manualIpAddresses"), Null{});
    }

    QMap<quint32, Value> devices;
    for (auto it = system.constBegin(); it != system.constEnd(); ++it)
        devices.insert(it.key(), it.value().ToAmf3());
    o->set(QStringLiteral("system"), keyedArray(devices));

    QMap<quint32, Value> codes;
    for (auto it = passwords.constBegin(); it != passwords.constEnd(); ++it)
        codes.insert(it.key(), Null{});
    o->set(QStringLiteral("passwords"), keyedArray(codes));

    o->set(QStringLiteral("EULAAccepted"), EULAAccepted);
    o->set(QStringLiteral("themeColor"), themeColor);
    return o;
}

std::optional<QuennickSettings> QuennickSettings::FromAmf3(const Value &value, QString *error,
                                                          QStringList *problems)
{
    if (!value.isObject()) {
        *error = QStringLiteral("the file holds no settings record");
        return std::nullopt;
    }
    QStringList found;
    FieldReader r(value.toObject(), QString(), &found);
    r.expectMembers(RECORD_MEMBERS);
    QuennickSettings s;
    // A member that is null: none for a text, the first-start value for the
    // others. One that is missing or of the wrong kind: the same, and it is
    // named.
    s.version = r.text(QStringLiteral("version"));
    s.defaultIP = r.text(QStringLiteral("defaultIP"));
    s.appX = r.number(QStringLiteral("appX")).value_or(s.appX);
    s.appY = r.number(QStringLiteral("appY")).value_or(s.appY);
    s.appWidth = r.number(QStringLiteral("appWidth")).value_or(s.appWidth);
    s.appHeight = r.number(QStringLiteral("appHeight")).value_or(s.appHeight);
    s.aspect = r.text(QStringLiteral("aspect"));
    s.appScale = r.number(QStringLiteral("appScale")).value_or(s.appScale);
    s.commType = r.text(QStringLiteral("commType"));
    s.commDetail = r.text(QStringLiteral("commDetail"));
    s.modbusPort = r.u32(QStringLiteral("modbusPort")).value_or(s.modbusPort);
    s.modbusDeviceId = r.u32(QStringLiteral("modbusDeviceId")).value_or(s.modbusDeviceId);
    s.updateCheckFrequency = r.u32(QStringLiteral("updateCheckFrequency")).value_or(s.updateCheckFrequency);
    s.applicationUpdateAvailable =
        r.boolean(QStringLiteral("applicationUpdateAvailable")).value_or(s.applicationUpdateAvailable);
    s.degreesLocale = r.text(QStringLiteral("degreesLocale"));
    s.unitsMetric = r.text(QStringLiteral("unitsMetric"));
    s.autoDetect = r.boolean(QStringLiteral("autoDetect")).value_or(s.autoDetect);
    s.logEnabled = r.boolean(QStringLiteral("logEnabled")).value_or(s.logEnabled);
    s.logFilePath = r.text(QStringLiteral("logFilePath"));
    s.logFrequency = r.u32(QStringLiteral("logFrequency")).value_or(s.logFrequency);
    s.logValuesToLog = r.u32List(QStringLiteral("logValuesToLog")).value_or(s.logValuesToLog);

    if (const ArrayPtr table = r.array(QStringLiteral("manualIpAddresses"))) {
        if (!table->associative.isEmpty())
            r.fail(QStringLiteral("manualIpAddresses has entries outside the list; they were left out"));
        QList<StaticAddressEntry> entries;
        for (qsizetype i = 0; i < table->dense.size(); ++i) {
            const QString where = QStringLiteral("manualIpAddresses.%1").arg(i);
            if (!table->dense[i].isObject()) {
                r.fail(QStringLiteral("%1 is not a record; it was left out").arg(where));
                continue;
            }
            FieldReader er(table->dense[i].toObject(), where, &found);
            er.expectMembers(STATIC_ENTRY_MEMBERS);
            StaticAddressEntry e;
            e.ipAddress = er.text(QStringLiteral("ipAddress")).value_or(QString());
            e.port = er.text(QStringLiteral("port")).value_or(QString());
            e.enabled = er.boolean(QStringLiteral("enabled"));
            entries.append(e);
        }
        s.manualIpAddresses = entries;
    }

    if (const ArrayPtr devices = r.array(QStringLiteral("system"))) {
        const QMap<quint32, Value> entries = keyedEntries(*devices, QStringLiteral("system"), &found);
        // An entry is kept under the id its device reported; another id here
        // is a damaged name. Such an entry goes back under its device's id,
        // unless that one is listed already.
        QList<QPair<quint32, VantrelConfiguration>> misplaced;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            if (it.value().isNull() || it.value().isUndefined())
                continue; // an id without an entry
            const QString where = QStringLiteral("system.%1").arg(it.key());
            auto c = VantrelConfiguration::FromAmf3(it.value(), where, &found);
            if (!c)
                continue;
            const double reported = c->descriptor ? c->descriptor->unitDeviceId : double(it.key());
            if (reported != double(it.key()) && reported != TvdModbusDescriptor::UNKNOWN_DEVICE_ID)
                misplaced.append({it.key(), std::move(*c)});
            else
                s.system.insert(it.key(), std::move(*c));
        }
        for (auto &[key, c] : misplaced) {
            const QString where = QStringLiteral("system.%1").arg(key);
            const QString device = QString::number(c.descriptor->unitDeviceId, 'f', 0);
            const std::optional<quint32> id = toU32(c.descriptor->unitDeviceId);
            if (id && !s.system.contains(*id)) {
                r.fail(QStringLiteral("%1 holds the device %2; it is listed under that id").arg(where, device));
                s.system.insert(*id, std::move(c));
            } else {
                r.fail(QStringLiteral("%1 holds the device %2, which is listed already; it stays under %3")
                           .arg(where, device)
                           .arg(key));
                c.descriptor->unitDeviceId = key;
                s.system.insert(key, std::move(c));
            }
        }
    }

    if (const ArrayPtr codes = r.array(QStringLiteral("passwords"))) {
        const QMap<quint32, Value> entries = keyedEntries(*codes, QStringLiteral("passwords"), &found);
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            const Value &v = it.value();
            if (v.isString())
                s.passwords.insert(it.key(), v.toString().isNull() ? QStringLiteral("") : v.toString());
            else if (v.isNull() || v.isUndefined())
                s.passwords.insert(it.key(), std::nullopt);
            else
                r.fail(QStringLiteral("passwords.%1 is not a text").arg(it.key()));
        }
    }

    s.EULAAccepted = r.boolean(QStringLiteral("EULAAccepted")).value_or(s.EULAAccepted);
    s.themeColor = r.u32(QStringLiteral("themeColor")).value_or(s.themeColor);

    if (problems)
        *problems = std::move(found);
    return s;
}
