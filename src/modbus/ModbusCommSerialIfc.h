#pragma once

#include "ModbusCommIfc.h"

// The serial transport: a stand-by that keeps a saved device of that kind in
// the list. It opens nothing and raises nothing, so a port on it never
// connects and every request on that port fails as "Connection Closed".
class ModbusCommSerialIfc : public ModbusCommIfc
{
    Q_OBJECT

public:
    explicit ModbusCommSerialIfc(TvdModbusDescriptorPtr descriptor, QObject *parent = nullptr);
};
