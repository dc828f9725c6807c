#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// A Modbus TCP request: the MBAP header (transaction id, protocol id 0,
// length, unit id 1) and the PDU, all fields big-endian. `funcCode` starts a
// frame, the data follow, `finalize` writes the length. Every frame built
// takes the next value of one counter shared by the whole application.
class ModbusCommand
{
public:
    static constexpr quint8 UNIT_ID = 1;
    static constexpr int HEADER_SIZE = 8; // MBAP header and function code

    ModbusCommand() = default;

    // Empties the buffer and writes bytes 0-7 with a length of 0; room is
    // made for `dataSizeHint` bytes of data.
    void funcCode(quint8 code, int dataSizeHint = 0);
    // Writes the length field: the frame's size minus 6.
    void finalize();

    void writeUInt8(quint8 value) { *room(1) = char(value); }
    void writeUInt16(quint16 value);
    void writeUInt32(quint32 value);
    void writeBytes(const char *data, qsizetype size);

    // The frame; complete once finalized.
    const QByteArray &bytes() const { return _buffer; }
    quint16 transactionId() const;
    quint8 functionCode() const;

    // The value the next frame will take (its low 16 bits go on the wire).
    static quint32 transactionCount() { return _transactionCount; }

protected:
    QByteArray _buffer;

private:
    // Grows the frame by `n` bytes and points at the first of them.
    char *room(qsizetype n);

    qsizetype _length = 0; // bytes written; the buffer may hold more room
    static quint32 _transactionCount;
};

class CmdWriteHoldingRegisters : public ModbusCommand
{
public:
    static constexpr quint8 WRITE_HOLDING_REGISTERS = 16;
    static constexpr int MAX_REGISTERS = 123;

    // Writes whole words only: an odd last byte and words past 123 stay out,
    // so quantity, byte count and data agree.
    CmdWriteHoldingRegisters(uint startAddress, const QByteArray &data);
};

class CmdFirmwareUpdatePrepare : public ModbusCommand
{
public:
    static constexpr quint8 FIRMWARE_UPDATE_PREPARE = 100;
    explicit CmdFirmwareUpdatePrepare(quint32 cookie);
};

class CmdFirmwareUpdateStart : public ModbusCommand
{
public:
    static constexpr quint8 FIRMWARE_UPDATE_START = 101;
    CmdFirmwareUpdateStart(quint32 cookie, quint32 region);
};

class CmdFirmwareUpdatePacket : public ModbusCommand
{
public:
    static constexpr quint8 FIRMWARE_UPDATE_PACKET = 102;
    CmdFirmwareUpdatePacket(quint32 cookie, quint32 packetIndex, quint32 groupLength,
                            quint32 chunkLength, const QByteArray &chunk);

    quint32 cookie() const { return _cookie; }
    quint32 currentPacket() const { return _currentPacket; }
    quint32 packetSize() const { return _packetSize; }

private:
    quint32 _cookie;
    quint32 _currentPacket;
    quint32 _totalPacketLength;
    quint32 _packetSize;
};

class CmdFirmwareUpdateEnd : public ModbusCommand
{
public:
    static constexpr quint8 FIRMWARE_UPDATE_END = 103;
    explicit CmdFirmwareUpdateEnd(quint32 cookie);
};

// Device-file transfers carry at most this many bytes.
constexpr uint DEVICE_FILE_MAX_LENGTH = 128;

class CmdReadInternal : public ModbusCommand
{
public:
    static constexpr quint8 READ_INTERNAL = 104;
    CmdReadInternal(uint device, uint length, quint32 address);
};

class CmdWriteInternal : public ModbusCommand
{
public:
    static constexpr quint8 WRITE_INTERNAL = 105;
    // Sends min(length, 128, values) bytes, each a value's low eight bits, so
    // that the length byte never claims more data than the frame carries.
    CmdWriteInternal(uint device, uint length, quint32 address, const QList<int> &values);
};
