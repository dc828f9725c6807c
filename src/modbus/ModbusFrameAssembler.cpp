#include "ModbusFrameAssembler.h"

namespace {
constexpr quint8 EXCEPTION_BIT = 0x80;
}

void ModbusFrameAssembler::await(quint16 transactionId, quint8 function)
{
    _awaiting = true;
    _transactionId = transactionId;
    _function = quint8(function & ~EXCEPTION_BIT);
}

void ModbusFrameAssembler::awaitAny()
{
    _awaiting = false;
}

void ModbusFrameAssembler::append(const QByteArray &bytes)
{
    if (pendingBytes() == 0) {
        _buffer = bytes; // shares, no copy
        _head = 0;
    } else {
        // Keep only the unfinished frame, so the buffer never outgrows one
        // frame plus the latest arrival.
        if (_head > 0) {
            _buffer.remove(0, _head);
            _head = 0;
        }
        _buffer.append(bytes);
    }
}

bool ModbusFrameAssembler::mayStartFrame(const quint8 *h, qsizetype available) const
{
    if (_awaiting) {
        if (h[0] != quint8(_transactionId >> 8))
            return false;
        if (available > 1 && h[1] != quint8(_transactionId))
            return false;
    }
    if (available > 2 && h[2] != 0)
        return false;
    if (available > 3 && h[3] != 0)
        return false;
    if (available >= MBAP_PREFIX) {
        const int length = (h[4] << 8) | h[5];
        if (length < MIN_LENGTH || length > MAX_LENGTH)
            return false;
    }
    if (_awaiting && available >= HEADER && quint8(h[7] & ~EXCEPTION_BIT) != _function)
        return false;
    return true;
}

std::optional<QByteArray> ModbusFrameAssembler::takeFrame()
{
    const auto *bytes = reinterpret_cast<const quint8 *>(_buffer.constData());
    qsizetype available = pendingBytes();
    while (available > 0 && !mayStartFrame(bytes + _head, available)) {
        ++_head;
        ++_dropped;
        --available;
    }
    if (available == 0) {
        clear();
        return std::nullopt;
    }
    if (available < HEADER)
        return std::nullopt;
    const quint8 *h = bytes + _head;
    const qsizetype size = MBAP_PREFIX + ((h[4] << 8) | h[5]);
    if (available < size)
        return std::nullopt;
    QByteArray frame;
    if (_head == 0 && size == _buffer.size()) {
        frame = std::move(_buffer);
        _buffer = QByteArray();
    } else {
        frame = _buffer.mid(_head, size);
        _head += size;
        if (_head == _buffer.size())
            clear();
    }
    return frame;
}

void ModbusFrameAssembler::clear()
{
    _buffer = QByteArray();
    _head = 0;
}
