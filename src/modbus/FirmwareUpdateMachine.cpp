#include "FirmwareUpdateMachine.h"

#include <QRandomGenerator>

DesRecordAlbum::DesRecordAlbum(const QByteArray &image)
{
    const auto *in = reinterpret_cast<const quint8 *>(image.constData());
    const qsizetype size = image.size();
    QByteArray album;
    album.reserve(size);
    uint records = 0;
    for (qsizetype at = 0; at < size;) {
        const uint number = records + 1;
        if (size - at < LENGTH_FIELD) {
            _error = QStringLiteral("the image ends inside the length of record %1").arg(number);
            return;
        }
        const uint length = uint(in[at]) | (uint(in[at + 1]) << 8);
        at += LENGTH_FIELD;
        if (length == 0) {
            _error = QStringLiteral("record %1 is empty").arg(number);
            return;
        }
        if (size - at < qsizetype(length)) {
            _error = QStringLiteral("record %1 is cut short (%2 of %3 bytes)").arg(number).arg(size - at).arg(length);
            return;
        }
        album.append(char(length >> 8));
        album.append(char(length));
        album.append(image.constData() + at, length);
        at += length;
        _largestRecord = std::max(_largestRecord, length);
        records = number;
    }
    _buffer = std::move(album);
    _numRecords = records;
    loadRecordSize();
}

void DesRecordAlbum::loadRecordSize()
{
    if (_buffer.size() - _position < LENGTH_FIELD) {
        _currentRecordSize = 0;
        _position = _buffer.size();
        return;
    }
    _currentRecordSize = (uint(quint8(_buffer[_position])) << 8) | quint8(_buffer[_position + 1]);
    _position += LENGTH_FIELD;
}

QByteArray DesRecordAlbum::getRecord()
{
    if (_currentRecordSize == 0)
        return {};
    const QByteArray record = _buffer.mid(_position - LENGTH_FIELD, LENGTH_FIELD + _currentRecordSize);
    _position += _currentRecordSize;
    loadRecordSize();
    return record;
}

FirmwareUpdateMachine::FirmwareUpdateMachine(quint32 region, const QByteArray &image)
    : _cookie(quint32(QRandomGenerator::global()->generateDouble() * 4294967295.0))
    , _data(image)
    , _region(region)
{
    _totalData = _data.unread();
    _remainingData = _totalData;
}

QString FirmwareUpdateMachine::imageError() const
{
    if (!_data.error().isEmpty())
        return QStringLiteral("The firmware image is damaged: %1.").arg(_data.error());
    if (_data.largestRecord() >= GROUP_LIMIT)
        return QStringLiteral("The firmware image holds a record of %1 bytes; a record must be under %2 bytes.")
            .arg(_data.largestRecord())
            .arg(GROUP_LIMIT);
    return {};
}

void FirmwareUpdateMachine::reset()
{
    _state = STATE_BEGIN;
    _cookie = 0;
    _data = DesRecordAlbum();
    _packetData.clear();
    _packetPosition = 0;
    _packetDataTotalLength = 0;
    _currentPacket = 0;
}

quint32 FirmwareUpdateMachine::remainingData()
{
    _remainingData = _data.unread();
    return _remainingData;
}

bool FirmwareUpdateMachine::stalled() const
{
    return _packetPosition >= _packetData.size() && _data.getRecordSize() >= GROUP_LIMIT;
}

CmdFirmwareUpdatePrepare FirmwareUpdateMachine::getUpdatePrepareCmd()
{
    _state = STATE_SENDING_START;
    return CmdFirmwareUpdatePrepare(_cookie);
}

CmdFirmwareUpdateStart FirmwareUpdateMachine::getUpdateStartCmd()
{
    _state = STATE_SENDING_PACKETS;
    return CmdFirmwareUpdateStart(_cookie, _region);
}

// Takes whole records while their bytes (length fields not counted) stay
// under the limit.
void FirmwareUpdateMachine::fillGroup()
{
    _packetData.clear();
    _packetPosition = 0;
    uint sum = 0;
    while (_data.getRecordSize() != 0 && sum + _data.getRecordSize() < GROUP_LIMIT) {
        sum += _data.getRecordSize();
        _packetData.append(_data.getRecord());
    }
    _packetDataTotalLength = quint32(_packetData.size());
}

std::optional<CmdFirmwareUpdatePacket> FirmwareUpdateMachine::getNextUpdatePacketCmd()
{
    _state = STATE_SENDING_PACKETS;
    if (_packetPosition >= _packetData.size())
        fillGroup();
    const qsizetype left = _packetData.size() - _packetPosition;
    if (left == 0) {
        // A record too large for any group is still there: not done.
        if (_data.getRecordSize() == 0)
            _state = STATE_SENDING_END;
        return std::nullopt;
    }
    const qsizetype size = std::min(left, PACKET_SIZE);
    const QByteArray chunk = _packetData.mid(_packetPosition, size);
    _packetPosition += size;
    return CmdFirmwareUpdatePacket(_cookie, _currentPacket++, _packetDataTotalLength, quint32(size), chunk);
}

CmdFirmwareUpdateEnd FirmwareUpdateMachine::getUpdateEndCmd()
{
    _state = STATE_FINISHED;
    return CmdFirmwareUpdateEnd(_cookie);
}
