#include "ModbusFrameAssembler.h"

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

std::optional<QByteArray> ModbusFrameAssembler::takeFrame()
{
    const qsizetype available = pendingBytes();
    if (available < MBAP_PREFIX)
        return std::nullopt;
    const auto *h = reinterpret_cast<const quint8 *>(_buffer.constData()) + _head;
    const int protocol = (h[2] << 8) | h[3];
    const int length = (h[4] << 8) | h[5];
    if (protocol != 0 || length < MIN_LENGTH || length > MAX_LENGTH) {
        _dropped += available;
        clear();
        return std::nullopt;
    }
    const qsizetype size = MBAP_PREFIX + length;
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
