#pragma once

#include <QByteArray>

#include <optional>

// Cuts the received byte stream into whole Modbus TCP frames by the MBAP
// length field, so that a reply split across arrivals is joined and replies
// joined in one arrival are separated. A header that cannot start a frame
// (protocol id not 0, a length below 2 or above what a Modbus TCP frame may
// hold) means the stream is out of step: everything buffered is dropped.
class ModbusFrameAssembler
{
public:
    static constexpr int MBAP_PREFIX = 6;   // id, protocol id, length
    static constexpr int MIN_LENGTH = 2;    // unit id and function code
    static constexpr int MAX_LENGTH = 254;  // a frame holds at most 260 bytes

    void append(const QByteArray &bytes);
    // The next whole frame, or nullopt until more bytes arrive.
    std::optional<QByteArray> takeFrame();
    void clear();

    qsizetype pendingBytes() const { return _buffer.size() - _head; }
    // Bytes dropped because they could not start a frame.
    qsizetype droppedBytes() const { return _dropped; }

private:
    QByteArray _buffer;
    qsizetype _head = 0;
    qsizetype _dropped = 0;
};
