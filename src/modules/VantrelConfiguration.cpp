#include "VantrelConfiguration.h"

#include "utils/Amf3Fields.h"

#include <cmath>

using namespace Amf3;

namespace {
const QString DESCRIPTOR_CLASS = QStringLiteral("TvdModbusDescriptorIp");
}

ObjectPtr VantrelConfiguration::DescriptorToAmf3(const TvdModbusDescriptorIp &d)
{
    auto o = makeObject(DESCRIPTOR_CLASS);
    o->set(QStringLiteral("commType"), d.commType);
    o->set(QStringLiteral("unitName"), d.unitName);
    // The model is rebuilt from the type text, so the text is what is kept.
    o->set(QStringLiteral("unitType"), d.unitTypeText);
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
                                                                  QString *error)
{
    FieldReader r(object, where);
    auto d = std::make_shared<TvdModbusDescriptorIp>();
    if (auto v = r.text(QStringLiteral("commType")))
        d->commType = *v;
    d->unitName = r.text(QStringLiteral("unitName")).value_or(QString());
    d->unitTypeText = r.text(QStringLiteral("unitType")).value_or(QString());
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
    if (!r.ok()) {
        *error = r.error();
        return nullptr;
    }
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
                                                                   QString *error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("%1 is not a record").arg(where);
        return std::nullopt;
    }
    FieldReader r(value.toObject(), where);
    VantrelConfiguration c;
    c.powerScale = r.u32(QStringLiteral("powerScale")).value_or(0);
    if (const ObjectPtr d = r.object(QStringLiteral("descriptor"))) {
        QString why;
        c.descriptor = DescriptorFromAmf3(d, r.path(QStringLiteral("descriptor")), &why);
        if (!c.descriptor)
            r.fail(why);
    }
    // A chart field never set reads back as NaN, as it was written.
    c.chartStartTimestamp = r.number(QStringLiteral("chartStartTimestamp")).value_or(c.chartStartTimestamp);
    c.chartDuration = r.number(QStringLiteral("chartDuration")).value_or(c.chartDuration);
    c.chartRegister = r.u32List(QStringLiteral("chartRegister"));
    c.chartType = r.text(QStringLiteral("chartType"));
    c.serialNumber = r.text(QStringLiteral("serialNumber"));
    c.enabled = r.boolean(QStringLiteral("enabled")).value_or(false);
    if (!r.ok()) {
        *error = r.error();
        return std::nullopt;
    }
    return c;
}
