#include "controls/TvdModbusDescriptor.h"

#include "modbus/ModbusCommIfc.h"

TvdModbusDescriptor::TvdModbusDescriptor(QString communication, double deviceId, QString name,
                                         QString typeText, QList<uint> netRev, QList<uint> appRev,
                                         quint32 appBuild, quint32 netBuild)
    : commType(std::move(communication))
    , unitName(std::move(name))
    , unitTypeText(std::move(typeText))
    , unitNetRev(std::move(netRev))
    , unitAppRev(std::move(appRev))
    , unitAppBuild(appBuild)
    , unitNetBuild(netBuild)
    , unitDeviceId(deviceId)
{
}

TvdModbusDescriptorIp::TvdModbusDescriptorIp(double deviceId, QString address, QString name,
                                             QString typeText, QString port, QList<uint> netRev,
                                             QList<uint> appRev)
    : TvdModbusDescriptor(ModbusCommIfcFactory::IFC_SOCKET_COMM, deviceId, std::move(name),
                          std::move(typeText), std::move(netRev), std::move(appRev))
    , ipAddress(std::move(address))
    , _port(std::move(port))
{
}

std::shared_ptr<TvdModbusDescriptorIp> TvdModbusDescriptorIp::Reopened(const TvdModbusDescriptorIp &saved)
{
    auto d = std::make_shared<TvdModbusDescriptorIp>(saved.unitDeviceId, saved.ipAddress, saved.unitName,
                                                     saved.unitTypeText, saved.port());
    if (saved.commType == ModbusCommIfcFactory::IFC_SERIAL_COMM)
        d->commType = saved.commType;
    return d;
}
