#include "ModbusHttpMsg.h"

std::unique_ptr<ModbusHttpMsg> ModbusHttpMsgFactory(const QByteArray &entry)
{
    const int status = entry.isEmpty() ? -1 : quint8(entry[0]);
    if (status == ModbusHttpMsg::MB_HTTP_DATA)
        return std::make_unique<ModbusHttpMsgData>(entry);
    if (status == ModbusHttpMsg::MB_HTTP_PENDING)
        return std::make_unique<ModbusHttpMsgPending>();
    return std::make_unique<ModbusHttpMsgError>();
}
