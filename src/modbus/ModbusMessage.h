#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <span>

// A received Modbus TCP frame. Every accessor reads the frame afresh from its
// fixed offsets and never past its end; a frame too short for a field gives 0
// for that field.
class ModbusMessage
{
public:
    static inline const QString TYPE_UNDEFINED = QStringLiteral("Undefined");

    explicit ModbusMessage(const QByteArray &frame)
        : _frame(frame)
    {
    }
    virtual ~ModbusMessage() = default;

    // Bytes 0-6, or nothing when the frame is shorter.
    QByteArray getMbap() const;
    virtual QString getType() const { return TYPE_UNDEFINED; }
    // Every byte from the function code on, each as a signed byte.
    virtual QList<int> getPayload() const;
    void setPayload(const QList<int> &) {}

    const QByteArray &frame() const { return _frame; }
    quint16 transactionId() const { return uint16At(0); }

protected:
    quint8 byteAt(qsizetype i) const { return i < _frame.size() ? quint8(_frame[i]) : 0; }
    quint16 uint16At(qsizetype i) const { return quint16((byteAt(i) << 8) | byteAt(i + 1)); }
    quint32 uint32At(qsizetype i) const { return (quint32(uint16At(i)) << 16) | uint16At(i + 2); }

    QByteArray _frame;
};

class ModbusResponse : public ModbusMessage
{
public:
    static constexpr quint8 EXCEPTION_BIT = 0x80;

    using ModbusMessage::ModbusMessage;
    quint8 funcCode() const { return byteAt(7); }
    bool isException() const { return (funcCode() & EXCEPTION_BIT) != 0; }
};

class RspReadHoldingRegisters : public ModbusResponse
{
public:
    static constexpr quint8 FUNCTION = 3;
    static constexpr int FIRST_WORD = 9;

    using ModbusResponse::ModbusResponse;
    // The words from byte 9, each as a signed 16-bit value; the byte count
    // (byte 8) is not consulted and an odd last byte is dropped.
    QList<int> getPayload() const override;

    quint8 byteCount() const { return byteAt(8); }
    int registerCount() const;
    // Copies the words as they came (unsigned) into `out`; returns how many.
    std::size_t words(std::span<quint16> out) const;
};

class RspWriteHoldingRegisters : public ModbusResponse
{
public:
    static constexpr quint8 FUNCTION = 16;
    static constexpr int MIN_SIZE = 12;

    using ModbusResponse::ModbusResponse;
    // The echoed start address and quantity.
    QList<int> getPayload() const override;
    quint16 startAddress() const { return uint16At(8); }
    quint16 quantity() const { return uint16At(10); }
};

class RspFirmwareUpdate : public ModbusResponse
{
public:
    static inline const QString TYPE_FIRMWRE_UPDATE_RESP = QStringLiteral("FirmwareUpdateResponse");

    using ModbusResponse::ModbusResponse;
    QString getType() const override { return TYPE_FIRMWRE_UPDATE_RESP; }
};

// Replies to device-file reads (104) and writes (105) share their header:
// device number, length, two unused bytes, the 32-bit address.
class RspDeviceFile : public ModbusResponse
{
public:
    static constexpr int MIN_SIZE = 16;

    explicit RspDeviceFile(const QByteArray &frame);
    uint device() const { return _device; }
    uint dataLength() const { return _data_len; }
    quint32 address() const { return _address; }

protected:
    uint _device;
    uint _data_len;
    quint32 _address;
};

class RspReadInternal : public RspDeviceFile
{
public:
    static constexpr quint8 FUNCTION = 104;

    using RspDeviceFile::RspDeviceFile;
    // The file bytes (0 to 255) from byte 16: as many as the length byte says
    // (0 standing for all), or as many as the frame holds if it holds fewer.
    QList<int> getPayload() const override;
    // Bytes the frame carries after its header.
    int carriedLength() const { return int(_frame.size()) - MIN_SIZE; }
};

class RspWriteInternal : public RspDeviceFile
{
public:
    static constexpr quint8 FUNCTION = 105;
    using RspDeviceFile::RspDeviceFile;
};

class RspException : public ModbusResponse
{
public:
    static inline const QString TYPE_EXCEPTION_RESP = QStringLiteral("ExceptionResponse");
    // The whole answer: the MBAP header, the function with its exception bit
    // and the exception code.
    static constexpr int SIZE = 9;

    using ModbusResponse::ModbusResponse;
    QString getType() const override { return TYPE_EXCEPTION_RESP; }
    quint8 getExceptionCode() const { return byteAt(8); }
    QString getExceptionString() const;
};

using ModbusResponsePtr = std::shared_ptr<const ModbusResponse>;
Q_DECLARE_METATYPE(ModbusResponsePtr)

// Types a received frame by its function code. Knows nothing of requests: it
// does not look at the transaction id, protocol id, length field or unit id.
class ModbusMessageFactory
{
public:
    // Null for 7 bytes or fewer, for a function it does not know (72 among
    // them), for a function-16 reply under 12 bytes and for a device-file
    // reply under 16 bytes.
    static ModbusResponsePtr getMessage(const QByteArray &bytes);
    static ModbusResponsePtr getResponse(const QByteArray &bytes) { return getMessage(bytes); }
};
