#include "ModbusCommSerialIfc.h"

ModbusCommSerialIfc::ModbusCommSerialIfc(TvdModbusDescriptorPtr descriptor, QObject *parent)
    : ModbusCommIfc(std::move(descriptor), parent)
{
}
