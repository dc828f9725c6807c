#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <map>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

// A stand-in controller on 127.0.0.1 that speaks Modbus TCP as the
// application expects of a controller: functions 3 and 16 on a register map
// (the main, version and network regions), 104 and 105 on device files, the
// firmware update functions 100 to 103, an exception reply for anything
// outside them. It logs every request with its
// arrival time and can be told to misbehave: stay silent, answer late, split
// its replies across two TCP segments, answer wrongly, close right after
// accepting or close on the Nth request of a connection.
//
// It parses requests with its own code, not the application's, so the two
// sides check each other. Replies go out in the order the requests came, as a
// controller answering one request after the other would send them.
class LoopbackController : public QObject
{
    Q_OBJECT

public:
    static constexpr quint8 ILLEGAL_FUNCTION = 1;
    static constexpr quint8 ILLEGAL_DATA_ADDRESS = 2;
    static constexpr quint8 ILLEGAL_DATA_VALUE = 3;

    // Inclusive ranges of one-based register numbers. The network region goes
    // on over the two words of the unlock code (20492, 20493), which the
    // application writes but never reads.
    struct Region
    {
        uint first;
        uint last;
    };
    static const QList<Region> DEFAULT_REGIONS;

    // Ways to spoil a reply that is otherwise right.
    enum class WrongAnswer {
        WriteAddress, // a register write's echo names the next start address
        WriteCount,   // a register write's echo names one register more
        UnitId,       // the reply carries another unit id
        LongLength,   // the MBAP length field counts one byte more than is sent
    };

    // How the controller answers one firmware update request.
    struct FirmwareStep
    {
        enum Kind { Acknowledge, Exception, Silence };
        Kind kind = Acknowledge;
        quint8 exceptionCode = ILLEGAL_DATA_VALUE;
    };

    struct Request
    {
        qint64 arrivalMs = 0; // since the controller was made
        QByteArray frame;

        quint16 transactionId() const;
        quint8 unitId() const;
        quint8 function() const;
        // Functions 3 and 16: the first register (one-based) and the count.
        uint firstRegister() const;
        uint quantity() const;
        // Function 16: the words written; 105: the bytes written.
        QByteArray data() const;
        // Functions 104 and 105.
        uint device() const;
        quint32 fileAddress() const;
        // Functions 100 to 103: the update's cookie; 101: the region;
        // 102: the packet's index, its group's length and its bytes.
        quint32 cookie() const;
        quint32 region() const;
        quint32 packetIndex() const;
        quint32 groupLength() const;
        QByteArray chunk() const;
    };

    explicit LoopbackController(QObject *parent = nullptr);
    ~LoopbackController() override;

    // Listens on 127.0.0.1; port 0 takes any free one.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QHostAddress address() const;
    QString errorString() const;
    // Drops every open connection at once.
    void closeConnections();

    bool inMap(uint reg) const { return _registers.count(reg) != 0; }
    // False, storing nothing, when a register lies outside the map.
    bool setRegister(uint reg, quint16 word);
    bool setRegisters(uint first, const QList<quint16> &words);
    std::optional<quint16> registerValue(uint reg) const;

    // A device file holds records by address (device 4: 0 and 1 of 16 bytes,
    // device 7: 0 of 20 bytes, all zero at first).
    void setDeviceFile(uint device, quint32 address, const QByteArray &bytes);
    QByteArray deviceFile(uint device, quint32 address) const;

    // Firmware updates: a prepare (100) begins one, start (101) opens its
    // region, packets (102) must follow with the prepare's cookie and indexes
    // counting up from 0, end (103) closes it. A request out of that order
    // gets an exception (illegal data value). Each request is acknowledged
    // with its function code and the cookie, unless the script says
    // otherwise: its steps are used up one per firmware request.
    void scriptFirmwareReplies(const QList<FirmwareStep> &steps) { _firmwareScript = steps; }
    // The bytes of the last update's packets in packet order, and whether its
    // end came.
    QByteArray firmwareReceived() const { return _firmware.received; }
    quint32 firmwareRegion() const { return _firmware.region; }
    bool firmwareEnded() const { return _firmware.ended; }

    const QList<Request> &requests() const { return _requests; }
    void clearRequests() { _requests.clear(); }
    int acceptedConnections() const { return _accepted; }

    void setSilent(bool silent) { _silent = silent; }
    // Each reply leaves no earlier than `ms` after its request arrived.
    void setReplyDelay(int ms) { _replyDelayMs = ms; }
    // Sends the first `firstPartBytes` of every reply, then the rest `gapMs`
    // later; 0 sends whole replies.
    void setSplitReplies(int firstPartBytes, int gapMs = 30);
    // Spoils the next `replies` replies that `how` applies to (the write
    // echoes apply only to answers of register writes), then answers
    // rightly again.
    void answerWrongly(WrongAnswer how, int replies = 1)
    {
        _wrong = how;
        _wrongReplies = replies;
    }
    // Sends these bytes right behind every reply, in the same write, as a
    // controller whose stack leaves bytes over might; empty: none.
    void setStrayBytes(const QByteArray &bytes) { _stray = bytes; }
    void setCloseAfterAccept(bool close) { _closeAfterAccept = close; }
    // Closes a connection, without answering, on its Nth request; 0: never.
    void setCloseAfterRequests(int n) { _closeAfterRequests = n; }
    // Reads and writes that touch a refused register get an illegal data
    // address exception, as for a register the controller lacks.
    void setRefused(uint reg, bool refused = true)
    {
        if (refused)
            _refused.insert(reg);
        else
            _refused.remove(reg);
    }

signals:
    void requestReceived(const LoopbackController::Request &request);
    void connectionAccepted();

private:
    struct Connection;

    void accept();
    void receive(const std::shared_ptr<Connection> &c);
    void handleRequest(const std::shared_ptr<Connection> &c, const QByteArray &frame);
    QByteArray answer(const QByteArray &frame);
    QByteArray readRegisters(const QByteArray &frame);
    QByteArray writeRegisters(const QByteArray &frame);
    QByteArray readFile(const QByteArray &frame);
    QByteArray writeFile(const QByteArray &frame);
    std::optional<QByteArray> firmware(const QByteArray &frame);
    void queueReply(const std::shared_ptr<Connection> &c, QByteArray reply);
    void spoil(QByteArray &reply);
    void pump(const std::shared_ptr<Connection> &c);
    bool allInMap(uint first, uint count) const;

    QTcpServer *_server;
    QElapsedTimer _clock;
    std::map<uint, quint16> _registers;
    QMap<QPair<uint, quint32>, QByteArray> _files;
    QList<Request> _requests;
    QList<FirmwareStep> _firmwareScript;
    struct FirmwareUpdate
    {
        bool prepared = false;
        bool started = false;
        bool ended = false;
        quint32 cookie = 0;
        quint32 region = 0;
        quint32 nextPacket = 0;
        QByteArray received;
    } _firmware;
    QList<std::shared_ptr<Connection>> _connections;
    int _accepted = 0;

    bool _silent = false;
    int _replyDelayMs = 0;
    int _splitAt = 0;
    int _splitGapMs = 30;
    QByteArray _stray;
    bool _closeAfterAccept = false;
    int _closeAfterRequests = 0;
    WrongAnswer _wrong = WrongAnswer::UnitId;
    int _wrongReplies = 0;
    QSet<uint> _refused;
};

Q_DECLARE_METATYPE(LoopbackController::Request)
