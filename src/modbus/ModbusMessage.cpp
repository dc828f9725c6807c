#include "ModbusMessage.h"

#include "ModbusCommand.h"

#include <QtEndian>

#include <algorithm>

QByteArray ModbusMessage::getMbap() const
{
    return _frame.size() < 7 ? QByteArray() : _frame.left(7);
}

QList<int> ModbusMessage::getPayload() const
{
    QList<int> payload;
    if (_frame.size() <= 7)
        return payload;
    payload.reserve(_frame.size() - 7);
    for (qsizetype i = 7; i < _frame.size(); ++i)
        payload.append(int(qint8(_frame[i])));
    return payload;
}

int RspReadHoldingRegisters::registerCount() const
{
    return _frame.size() <= FIRST_WORD ? 0 : int((_frame.size() - FIRST_WORD) / 2);
}

QList<int> RspReadHoldingRegisters::getPayload() const
{
    const int n = registerCount();
    QList<int> payload;
    payload.reserve(n);
    const auto *p = reinterpret_cast<const quint8 *>(_frame.constData()) + FIRST_WORD;
    for (int i = 0; i < n; ++i, p += 2)
        payload.append(int(qint16(quint16((p[0] << 8) | p[1]))));
    return payload;
}

std::size_t RspReadHoldingRegisters::words(std::span<quint16> out) const
{
    const std::size_t n = std::min(out.size(), std::size_t(registerCount()));
    if (n > 0)
        qFromBigEndian<quint16>(_frame.constData() + FIRST_WORD, qsizetype(n), out.data());
    return n;
}

QList<int> RspWriteHoldingRegisters::getPayload() const
{
    return {startAddress(), quantity()};
}

RspDeviceFile::RspDeviceFile(const QByteArray &frame)
    : ModbusResponse(frame)
    , _device(byteAt(8))
    , _data_len(byteAt(9))
    , _address(uint32At(12))
{
}

QList<int> RspReadInternal::getPayload() const
{
    const int carried = std::max(0, carriedLength());
    const int n = _data_len == 0 ? carried : std::min(int(_data_len), carried);
    QList<int> payload;
    payload.reserve(n);
    for (int i = 0; i < n; ++i)
        payload.append(int(quint8(_frame[MIN_SIZE + i])));
    return payload;
}

QString RspException::getExceptionString() const
{
    static const char *const texts[] = {
        "modbus_srv_success",
        "modbus_srv_ex_illegal_function",
        "modbus_srv_ex_illegal_data_addr",
        "modbus_srv_ex_illegal_data_val",
        "modbus_srv_ex_device_failure",
        "modbus_srv_ex_acknowledge",
        "modbus_srv_ex_device_busy",
        "modbus_srv_ex_memory_parity_err",
        "modbus_srv_ex_invalid_1",
        "modbus_srv_ex_invalid_2",
        "modbus_srv_ex_gateway_path",
        "modbus_srv_ex_gateway_target",
    };
    const quint8 code = getExceptionCode();
    if (code < std::size(texts))
        return QString::fromLatin1(texts[code]);
    return TYPE_UNDEFINED;
}

ModbusResponsePtr ModbusMessageFactory::getMessage(const QByteArray &bytes)
{
    if (bytes.size() <= 7)
        return nullptr;
    const quint8 function = quint8(bytes[7]);
    if (function & ModbusResponse::EXCEPTION_BIT)
        return std::make_shared<const RspException>(bytes);
    switch (function) {
    case RspReadHoldingRegisters::FUNCTION:
        return std::make_shared<const RspReadHoldingRegisters>(bytes);
    case RspWriteHoldingRegisters::FUNCTION:
        if (bytes.size() < RspWriteHoldingRegisters::MIN_SIZE)
            return nullptr;
        return std::make_shared<const RspWriteHoldingRegisters>(bytes);
    case CmdFirmwareUpdatePrepare::FIRMWARE_UPDATE_PREPARE:
    case CmdFirmwareUpdateStart::FIRMWARE_UPDATE_START:
    case CmdFirmwareUpdatePacket::FIRMWARE_UPDATE_PACKET:
    case CmdFirmwareUpdateEnd::FIRMWARE_UPDATE_END:
        return std::make_shared<const RspFirmwareUpdate>(bytes);
    case RspReadInternal::FUNCTION:
        if (bytes.size() < RspDeviceFile::MIN_SIZE)
            return nullptr;
        return std::make_shared<const RspReadInternal>(bytes);
    case RspWriteInternal::FUNCTION:
        if (bytes.size() < RspDeviceFile::MIN_SIZE)
            return nullptr;
        return std::make_shared<const RspWriteInternal>(bytes);
    default:
        return nullptr;
    }
}
