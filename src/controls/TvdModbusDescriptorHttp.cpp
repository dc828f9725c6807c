#include "controls/TvdModbusDescriptorHttp.h"

#include "modbus/ModbusCommIfc.h"

TvdModbusDescriptorHttp::TvdModbusDescriptorHttp(QString relayAddress, double deviceId, QString user,
                                                 QString secret, QString name, QString typeText,
                                                 QList<uint> netRev, QList<uint> appRev)
    : TvdModbusDescriptor(ModbusCommIfcFactory::IFC_HTTP_COMM, deviceId, std::move(name),
                          std::move(typeText), std::move(netRev), std::move(appRev))
    , destUrl(std::move(relayAddress))
    , username(std::move(user))
    , password(std::move(secret))
{
}
