#pragma once

#include <QByteArray>

#include <optional>

// Cuts the received byte stream into whole Modbus TCP frames by the MBAP
// length field, so that a reply split across arrivals is joined and replies
// joined in one arrival are separated.
//
// A frame starts only where a plausible header stands: protocol id 0, a
// length of at least 2 (unit id and function code) and at most what a
// Modbus TCP frame may hold, and, once told what is awaited, the awaited
// transaction id and function (an exception of it included). A byte where
// none stands cannot start a frame: it alone is dropped and the search goes
// on at the next one, so that stray bytes cost nothing of the reply behind
// them.
class ModbusFrameAssembler
{
public:
    static constexpr int MBAP_PREFIX = 6;  // id, protocol id, length
    static constexpr int HEADER = 8;       // the prefix, unit id and function code
    static constexpr int MIN_LENGTH = 2;   // unit id and function code
    static constexpr int MAX_LENGTH = 254; // a frame holds at most 260 bytes

    // From now on only frames of this transaction id and function start.
    void await(quint16 transactionId, quint8 function);
    // Any transaction id and function (as at first).
    void awaitAny();

    void append(const QByteArray &bytes);
    // The next whole frame, or nullopt until more bytes arrive.
    std::optional<QByteArray> takeFrame();
    void clear();

    qsizetype pendingBytes() const { return _buffer.size() - _head; }
    // Bytes dropped because they could not start a frame.
    qsizetype droppedBytes() const { return _dropped; }

private:
    // Whether a frame may start at `h`, judged on the `available` bytes
    // there: false as soon as one of them rules it out.
    bool mayStartFrame(const quint8 *h, qsizetype available) const;

    QByteArray _buffer;
    qsizetype _head = 0;
    qsizetype _dropped = 0;
    bool _awaiting = false;
    quint16 _transactionId = 0;
    quint8 _function = 0;
};
