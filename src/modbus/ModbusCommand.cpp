#include "ModbusCommand.h"

#include <algorithm>
#include <cstring>

quint32 ModbusCommand::_transactionCount = 1;

namespace {
constexpr quint16 DEVICE_FILE_RESERVED = 0xFFFF;

void writeDeviceFileHeader(ModbusCommand &cmd, uint device, uint length, quint32 address)
{
    cmd.writeUInt8(quint8(device));
    cmd.writeUInt8(quint8(length));
    cmd.writeUInt16(DEVICE_FILE_RESERVED);
    cmd.writeUInt32(address);
}
} // namespace

void ModbusCommand::funcCode(quint8 code, int dataSizeHint)
{
    const quint16 id = quint16(_transactionCount++);
    _buffer = QByteArray(HEADER_SIZE + std::max(0, dataSizeHint), Qt::Uninitialized);
    _length = 0;
    char *h = room(HEADER_SIZE);
    h[0] = char(id >> 8);
    h[1] = char(id);
    h[2] = h[3] = h[4] = h[5] = 0;
    h[6] = char(UNIT_ID);
    h[7] = char(code);
}

void ModbusCommand::finalize()
{
    if (_buffer.size() != _length)
        _buffer.truncate(_length);
    const qsizetype length = _length - 6;
    char *d = _buffer.data();
    d[4] = char(length >> 8);
    d[5] = char(length);
}

char *ModbusCommand::room(qsizetype n)
{
    if (_length + n > _buffer.size())
        _buffer.resize(_length + n);
    char *at = _buffer.data() + _length;
    _length += n;
    return at;
}

void ModbusCommand::writeUInt16(quint16 value)
{
    char *b = room(2);
    b[0] = char(value >> 8);
    b[1] = char(value);
}

void ModbusCommand::writeUInt32(quint32 value)
{
    char *b = room(4);
    b[0] = char(value >> 24);
    b[1] = char(value >> 16);
    b[2] = char(value >> 8);
    b[3] = char(value);
}

void ModbusCommand::writeBytes(const char *data, qsizetype size)
{
    if (size > 0)
        std::memcpy(room(size), data, size_t(size));
}

quint16 ModbusCommand::transactionId() const
{
    if (_buffer.size() < 2)
        return 0;
    return quint16((quint8(_buffer[0]) << 8) | quint8(_buffer[1]));
}

quint8 ModbusCommand::functionCode() const
{
    return _buffer.size() < HEADER_SIZE ? 0 : quint8(_buffer[7]);
}

CmdWriteHoldingRegisters::CmdWriteHoldingRegisters(uint startAddress, const QByteArray &data)
{
    const int quantity = int(std::min<qsizetype>(data.size() / 2, MAX_REGISTERS));
    funcCode(WRITE_HOLDING_REGISTERS, 5 + 2 * quantity);
    writeUInt16(quint16(startAddress));
    writeUInt16(quint16(quantity));
    writeUInt8(quint8(2 * quantity));
    writeBytes(data.constData(), 2 * quantity);
    finalize();
}

CmdFirmwareUpdatePrepare::CmdFirmwareUpdatePrepare(quint32 cookie)
{
    funcCode(FIRMWARE_UPDATE_PREPARE, 4);
    writeUInt32(cookie);
    finalize();
}

CmdFirmwareUpdateStart::CmdFirmwareUpdateStart(quint32 cookie, quint32 region)
{
    funcCode(FIRMWARE_UPDATE_START, 8);
    writeUInt32(cookie);
    writeUInt32(region);
    finalize();
}

CmdFirmwareUpdatePacket::CmdFirmwareUpdatePacket(quint32 cookie, quint32 packetIndex,
                                                 quint32 groupLength, quint32 chunkLength,
                                                 const QByteArray &chunk)
    : _cookie(cookie)
    , _currentPacket(packetIndex)
    , _totalPacketLength(groupLength)
    , _packetSize(chunkLength)
{
    funcCode(FIRMWARE_UPDATE_PACKET, int(16 + chunk.size()));
    writeUInt32(_cookie);
    writeUInt32(_currentPacket);
    writeUInt32(_totalPacketLength);
    writeUInt32(_packetSize);
    writeBytes(chunk.constData(), chunk.size());
    finalize();
}

CmdFirmwareUpdateEnd::CmdFirmwareUpdateEnd(quint32 cookie)
{
    funcCode(FIRMWARE_UPDATE_END, 4);
    writeUInt32(cookie);
    finalize();
}

CmdReadInternal::CmdReadInternal(uint device, uint length, quint32 address)
{
    funcCode(READ_INTERNAL, 8);
    writeDeviceFileHeader(*this, device, std::min(length, DEVICE_FILE_MAX_LENGTH), address);
    finalize();
}

CmdWriteInternal::CmdWriteInternal(uint device, uint length, quint32 address, const QList<int> &values)
{
    const uint n = std::min({length, DEVICE_FILE_MAX_LENGTH, uint(values.size())});
    funcCode(WRITE_INTERNAL, int(8 + n));
    writeDeviceFileHeader(*this, device, n, address);
    for (uint i = 0; i < n; ++i)
        writeUInt8(quint8(values[i]));
    finalize();
}
