#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "ModbusCommand.h"

// A firmware image as the controller takes it. The image file holds records
// one after another, each a 16-bit length (low byte first) and that many
// bytes; the album holds the same records with the length high byte first.
// The read position always stands just after the current record's length.
//
// An image that does not split into whole, non-empty records is refused: the
// album stays empty and `error` says why, so a damaged file never reaches the
// controller in part.
class DesRecordAlbum
{
public:
    static constexpr int LENGTH_FIELD = 2;

    explicit DesRecordAlbum(const QByteArray &image = {});

    // The current record, its length field (high byte first) included; moves
    // to the next record. Empty when none is left.
    QByteArray getRecord();
    // The current record's length; 0 when none is left.
    uint getRecordSize() const { return _currentRecordSize; }
    uint getNumRecords() const { return _numRecords; }
    // Bytes after the read position.
    quint32 unread() const { return quint32(_buffer.size() - _position); }
    // The largest record of the image.
    uint largestRecord() const { return _largestRecord; }

    const QByteArray &bytes() const { return _buffer; }
    const QString &error() const { return _error; }

private:
    void loadRecordSize();

    QByteArray _buffer;
    qsizetype _position = 0;
    uint _numRecords = 0;
    uint _currentRecordSize = 0;
    uint _largestRecord = 0;
    QString _error;
};

// The state of one firmware update and the commands that carry it: prepare,
// start (after a pause), the image in packets, end. Records are grouped so
// that a group holds less than GROUP_LIMIT record bytes; a group goes out in
// packets of at most PACKET_SIZE bytes, numbered over the whole update.
//
// A record of GROUP_LIMIT bytes or more fits no group. Such an image is
// refused up front (`imageError`), and the machine never reaches
// STATE_SENDING_END while a record is left unsent: it then offers no packet
// and stays in STATE_SENDING_PACKETS.
class FirmwareUpdateMachine
{
public:
    static inline const QString STATE_BEGIN = QStringLiteral("StateBegin");
    static inline const QString STATE_SENDING_START = QStringLiteral("StateSendingStart");
    static inline const QString STATE_SENDING_PACKETS = QStringLiteral("StateSendingPackets");
    static inline const QString STATE_SENDING_END = QStringLiteral("StateSendingEnd");
    static inline const QString STATE_FINISHED = QStringLiteral("StateFinished");

    static constexpr uint GROUP_LIMIT = 400;
    static constexpr qsizetype PACKET_SIZE = 200;

    // Draws a random cookie that every command of the update carries.
    FirmwareUpdateMachine(quint32 region, const QByteArray &image);

    // Why the image cannot be sent, or empty.
    QString imageError() const;

    void reset();
    const QString &state() const { return _state; }
    void setState(const QString &state) { _state = state; }
    quint32 currentPacket() const { return _currentPacket; }
    quint32 cookie() const { return _cookie; }
    quint32 totalData() const { return _totalData; }
    // The album's unread bytes now.
    quint32 remainingData();
    // True when records are left that no group could take.
    bool stalled() const;

    CmdFirmwareUpdatePrepare getUpdatePrepareCmd();
    CmdFirmwareUpdateStart getUpdateStartCmd();
    // The next packet, or none when the image is done (the state is then
    // STATE_SENDING_END) or stalled.
    std::optional<CmdFirmwareUpdatePacket> getNextUpdatePacketCmd();
    CmdFirmwareUpdateEnd getUpdateEndCmd();

private:
    void fillGroup();

    QString _state = STATE_BEGIN;
    quint32 _cookie = 0;
    DesRecordAlbum _data;
    quint32 _currentPacket = 0;
    QByteArray _packetData;
    qsizetype _packetPosition = 0;
    quint32 _totalData = 0;
    quint32 _remainingData = 0;
    quint32 _packetDataTotalLength = 0;
    quint32 _region = 0;
};
