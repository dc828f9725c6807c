#pragma once

#include <QByteArray>

#include <memory>

// One device's entry in the relay's answer: a status byte, then, for data,
// the device's Modbus TCP reply frame.
class ModbusHttpMsg
{
public:
    static constexpr quint8 MB_HTTP_DATA = 253;
    static constexpr quint8 MB_HTTP_PENDING = 254;
    static constexpr quint8 MB_HTTP_ERROR = 255;

    virtual ~ModbusHttpMsg() = default;
};

class ModbusHttpMsgData : public ModbusHttpMsg
{
public:
    // The bytes after the status byte.
    explicit ModbusHttpMsgData(const QByteArray &entry)
        : _data(entry.mid(1))
    {
    }
    const QByteArray &getData() const { return _data; }

private:
    QByteArray _data;
};

// No reply yet; the relay does not say when one comes.
class ModbusHttpMsgPending : public ModbusHttpMsg
{
};

class ModbusHttpMsgError : public ModbusHttpMsg
{
};

// Types an entry by its first byte: 253 data, 254 pending; 255, any other
// status and an empty entry are errors.
std::unique_ptr<ModbusHttpMsg> ModbusHttpMsgFactory(const QByteArray &entry);
