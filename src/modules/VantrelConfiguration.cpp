#include "VantrelConfiguration.h"

#include "modbus/ModbusCommIfc.h"
#include "modules/VantrelInfoMsgFactory.h"
#include "utils/Amf3Fields.h"

#include <cmath>

using namespace Amf3;

namespace {
const QString DESCRIPTOR_CLASS = QStringLiteral("TvdModbusDescriptorIp");
const QString MODEL_CLASS = QStringLiteral("VantrelInfo");
const QString LIMIT_ROW_CLASS = QStringLiteral("CurrentLimitRow");
constexpr quint32 MODEL_CODES[] = {150, 200, 250, 251};

// The members every file has written for each record (null when empty).
const QStringList ENTRY_MEMBERS = {
    QStringLiteral("powerScale"),    QStringLiteral("descriptor"), QStringLiteral("chartStartTimestamp"),
    QStringLiteral("chartDuration"), QStringLiteral("chartRegister"), QStringLiteral("chartType"),
    QStringLiteral("serialNumber"),  QStringLiteral("enabled")};
const QStringList DESCRIPTOR_MEMBERS = {
    QStringLiteral("commType"),     QStringLiteral("unitName"),     QStringLiteral("unitType"),
    QStringLiteral("unitNetRev"),   QStringLiteral("unitAppRev"),   QStringLiteral("unitAppBuild"),
    QStringLiteral("unitNetBuild"), QStringLiteral("unitDeviceId"), QStringLiteral("unitLastLoginTime")};
// Only a descriptor of a socket connection has these.
const QStringList SOCKET_MEMBERS = {QStringLiteral("ipAddress"), QStringLiteral("_port")};
const QStringList MODEL_MEMBERS = {
    QStringLiteral("_hardware_rev"),  QStringLiteral("_name"),           QStringLiteral("_kalvocLimit"),
    QStringLiteral("_vbattMax"),      QStringLiteral("_aux1VoltsHigh"),  QStringLiteral("_aux2VoltsHi"),
    QStringLiteral("_maxWindPowerTable"), QStringLiteral("_aux1VoltesHiPv"), QStringLiteral("_aux2VoltsHiPv"),
    QStringLiteral("_absorbVoltsMax"), QStringLiteral("_eqVoltsMax"),    QStringLiteral("_currentLimitTable")};
} // namespace

ObjectPtr VantrelConfiguration::UnitTypeToAmf3(const QString &typeText)
{
    const std::unique_ptr<VantrelInfo> m = VantrelInfoMsgFactory::Factory(typeText);
    auto o = makeObject(MODEL_CLASS);
    o->set(QStringLiteral("_hardware_rev"), m->HardwareRev());
    o->set(QStringLiteral("_name"), m->name());
    o->set(QStringLiteral("_kalvocLimit"), m->kalvocLimit());
    o->set(QStringLiteral("_vbattMax"), m->vbattMax());
    o->set(QStringLiteral("_aux1VoltsHigh"), m->aux1VoltsHigh());
    o->set(QStringLiteral("_aux2VoltsHi"), m->aux2VoltsHi());
    o->set(QStringLiteral("_maxWindPowerTable"), m->maxWindPowerTable());
    o->set(QStringLiteral("_aux1VoltesHiPv"), m->aux1VoltesHiPv());
    o->set(QStringLiteral("_aux2VoltsHiPv"), m->aux2VoltsHiPv());
    o->set(QStringLiteral("_absorbVoltsMax"), m->absorbVoltsMax());
    o->set(QStringLiteral("_eqVoltsMax"), m->eqVoltsMax());
    auto rows = makeArray();
    for (const VantrelInfo::CurrentLimitRow &row : m->currentLimitTable()) {
        auto r = makeObject(LIMIT_ROW_CLASS);
        r->set(QStringLiteral("battMin"), row.battMin);
        r->set(QStringLiteral("battMax"), row.battMax);
        r->set(QStringLiteral("limit"), row.limit);
        rows->dense.append(r);
    }
    o->set(QStringLiteral("_currentLimitTable"), rows);
    return o;
}

QString VantrelConfiguration::UnitTypeFromAmf3(const Value &value, const QString &where, QStringList *problems)
{
    if (value.isNull() || value.isUndefined())
        return {};
    if (value.isString())
        return value.toString().isNull() ? QStringLiteral("") : value.toString();
    if (!value.isObject()) {
        if (problems)
            problems->append(QStringLiteral("%1 is not a model record or a type text").arg(where));
        return {};
    }
    // The limits follow from the model; its code and revision are what count.
    FieldReader r(value.toObject(), where, problems);
    r.expectMembers(MODEL_MEMBERS);
    const QString name = r.text(QStringLiteral("_name")).value_or(QString());
    quint32 revision = r.u32(QStringLiteral("_hardware_rev")).value_or(0);
    if (revision > 0xFF) {
        r.fail(QStringLiteral("%1 is not a hardware revision").arg(r.path(QStringLiteral("_hardware_rev"))));
        revision = 0;
    }
    quint32 code = 0;
    for (quint32 c : MODEL_CODES)
        if (name == QString::number(c))
            code = c;
    if (code != 0 && revision == 0)
        return name;
    if (code != 0 || revision != 0)
        return QString::number(revision << 8 | code);
    return VantrelInfoMsgFactory::VANTREL_TYPE_UNKNOWN;
}

ObjectPtr VantrelConfiguration::DescriptorToAmf3(const TvdModbusDescriptorIp &d)
{
    auto o = makeObject(DESCRIPTOR_CLASS);
    o->set(QStringLiteral("commType"), d.commType);
    o->set(QStringLiteral("unitName"), d.unitName);
    o->set(QStringLiteral("unitType"), UnitTypeToAmf3(d.unitTypeText));
    o->set(QStringLiteral("unitNetRev"), d.unitNetRev.isEmpty() ? Value(Null{}) : numberList(d.unitNetRev));
    o->set(QStringLiteral("unitAppRev"), d.unitAppRev.isEmpty() ? Value(Null{}) : numberList(d.unitAppRev));
    o->set(QStringLiteral("unitAppBuild"), d.unitAppBuild);
    o->set(QStringLiteral("unitNetBuild"), d.unitNetBuild);
    o->set(QStringLiteral("unitDeviceId"), d.unitDeviceId);
    o->set(QStringLiteral("unitLastLoginTime"),
           d.unitLastLoginTime.isValid() ? Value(Date{double(d.unitLastLoginTime.toMSecsSinceEpoch())})
                                         : Value(Null{}));
    o->set(QStringLiteral("ipAddress"), d.ipAddress);
    o->set(QStringLiteral("_port"), d.port());
    return o;
}

TvdModbusDescriptorIpPtr VantrelConfiguration::DescriptorFromAmf3(const ObjectPtr &object, const QString &where,
                                                                  QStringList *problems)
{
    FieldReader r(object, where, problems);
    const Value *kind = object->find(QStringLiteral("commType"));
    if (!kind || kind->toString() == ModbusCommIfcFactory::IFC_SOCKET_COMM)
        r.expectMembers(DESCRIPTOR_MEMBERS + SOCKET_MEMBERS);
    else
        r.expectMembers(DESCRIPTOR_MEMBERS, SOCKET_MEMBERS);
    auto d = std::make_shared<TvdModbusDescriptorIp>();
    if (auto v = r.text(QStringLiteral("commType")))
        d->commType = *v;
    d->unitName = r.text(QStringLiteral("unitName")).value_or(QString());
    d->unitTypeText = UnitTypeFromAmf3(object->value(QStringLiteral("unitType")), r.path(QStringLiteral("unitType")),
                                       problems);
    d->unitNetRev = r.u32List(QStringLiteral("unitNetRev")).value_or(QList<uint>());
    d->unitAppRev = r.u32List(QStringLiteral("unitAppRev")).value_or(QList<uint>());
    d->unitAppBuild = r.u32(QStringLiteral("unitAppBuild")).value_or(0);
    d->unitNetBuild = r.u32(QStringLiteral("unitNetBuild")).value_or(0);
    d->unitDeviceId = r.number(QStringLiteral("unitDeviceId")).value_or(TvdModbusDescriptor::UNKNOWN_DEVICE_ID);
    if (auto t = r.date(QStringLiteral("unitLastLoginTime"))) {
        if (std::isfinite(t->millis) && std::abs(t->millis) < 8.64e15) // the range of a date
            d->unitLastLoginTime = QDateTime::fromMSecsSinceEpoch(qint64(t->millis), Qt::UTC);
        else
            r.fail(QStringLiteral("%1 is not a valid date").arg(r.path(QStringLiteral("unitLastLoginTime"))));
    }
    d->ipAddress = r.text(QStringLiteral("ipAddress")).value_or(QString());
    d->setPort(r.text(QStringLiteral("_port")).value_or(TvdModbusDescriptorIp::DEFAULT_PORT));
    return d;
}

ObjectPtr VantrelConfiguration::ToAmf3() const
{
    auto o = makeObject(CLASS_NAME);
    o->set(QStringLiteral("powerScale"), powerScale);
    o->set(QStringLiteral("descriptor"), descriptor ? Value(DescriptorToAmf3(*descriptor)) : Value(Null{}));
    o->set(QStringLiteral("chartStartTimestamp"), chartStartTimestamp);
    o->set(QStringLiteral("chartDuration"), chartDuration);
    o->set(QStringLiteral("chartRegister"), chartRegister ? numberList(*chartRegister) : Value(Null{}));
    o->set(QStringLiteral("chartType"), text(chartType));
    o->set(QStringLiteral("serialNumber"), text(serialNumber));
    o->set(QStringLiteral("enabled"), enabled);
    return o;
}

std::optional<VantrelConfiguration> VantrelConfiguration::FromAmf3(const Value &value, const QString &where,
                                                                   QStringList *problems)
{
    if (!value.isObject()) {
        if (problems)
            problems->append(QStringLiteral("%1 is not a record").arg(where));
        return std::nullopt;
    }
    FieldReader r(value.toObject(), where, problems);
    r.expectMembers(ENTRY_MEMBERS);
    VantrelConfiguration c;
    c.powerScale = r.u32(QStringLiteral("powerScale")).value_or(0);
    if (const ObjectPtr d = r.object(QStringLiteral("descriptor")))
        c.descriptor = DescriptorFromAmf3(d, r.path(QStringLiteral("descriptor")), problems);
    // A chart field never set reads back as NaN, as it was written.
    c.chartStartTimestamp = r.number(QStringLiteral("chartStartTimestamp")).value_or(c.chartStartTimestamp);
    c.chartDuration = r.number(QStringLiteral("chartDuration")).value_or(c.chartDuration);
    c.chartRegister = r.u32List(QStringLiteral("chartRegister"));
    c.chartType = r.text(QStringLiteral("chartType"));
    c.serialNumber = r.text(QStringLiteral("serialNumber"));
    c.enabled = r.boolean(QStringLiteral("enabled")).value_or(false);
    return c;
}
