#include "ModbusCommIfc.h"

#include "ModbusCommIfcHttp.h"
#include "ModbusCommSerialIfc.h"
#include "ModbusCommSocketIfc.h"
#include "ModbusError.h"

ModbusCommIfc::ModbusCommIfc(TvdModbusDescriptorPtr descriptor, QObject *parent)
    : QObject(parent)
    , _descriptor(std::move(descriptor))
{
}

ModbusCommIfc *ModbusCommIfcFactory::GetIfc(const TvdModbusDescriptorPtr &descriptor, QObject *parent)
{
    const QString type = descriptor ? descriptor->commType : QString();
    if (type == IFC_SOCKET_COMM) {
        if (auto ip = std::dynamic_pointer_cast<TvdModbusDescriptorIp>(descriptor))
            return new ModbusCommSocketIfc(ip, parent);
        throw ModbusError(ModbusError::UNKNOWN_CLASS);
    }
    if (type == IFC_HTTP_COMM) {
        if (auto relay = std::dynamic_pointer_cast<TvdModbusDescriptorHttp>(descriptor))
            return new ModbusCommIfcHttp(relay, parent);
        throw ModbusError(ModbusError::UNKNOWN_CLASS);
    }
    if (type == IFC_SERIAL_COMM)
        return new ModbusCommSerialIfc(descriptor, parent);
    if (type == IFC_PIPE_COMM)
        throw ModbusError(ModbusError::UNSUPPORTED_CLASS);
    throw ModbusError(ModbusError::UNKNOWN_CLASS);
}
