#include "FakeTransport.h"

#include "modbus/ModbusError.h"

FakeTransport::FakeTransport(QObject *parent)
    : ModbusCommIfc(std::make_shared<TvdModbusDescriptorIp>(), parent)
{
}

void FakeTransport::read(QByteArray &buffer)
{
    buffer = std::exchange(_received, {});
}

void FakeTransport::write(const QByteArray &buffer)
{
    if (refuseWrites)
        throw ModbusError("socket not open");
    written.append(buffer);
}

void FakeTransport::deliver(const QByteArray &bytes)
{
    _received.append(bytes);
    emit dataEvent();
}
