#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QUdpSocket;

// Listens for the controllers' announcement datagrams and reports each
// announcing controller once. An announcement only counts when its sender is
// on a network this computer is directly connected to: anything else could
// make the application connect to an arbitrary host and port.
//
// At most MAX_DETECTED reported devices are listed at a time, so that
// whatever arrives on the port the application's devices and memory stay
// bounded. The owner says which of them gave a valid reply (they keep their
// place) and which left the list; one that has not answered within
// SILENCE_LIMIT_MS of being reported is reported silent and gives up its
// place, so that senders that never answer cannot hold the places for good.
// A new sender that finds no place is ignored, not marked heard, and counts
// once it announces again with a place free. Only when every place is held
// by a device that answered is that reported, once.
class ModbusIfc : public QObject
{
    Q_OBJECT
public:
    // An IPv4 network as address and prefix length, as QHostAddress::isInSubnet takes it.
    using Network = QPair<QHostAddress, int>;
    using NetworkSource = std::function<QList<Network>()>;

    static constexpr quint16 DETECT_PORT = 4626;
    // Type text of the event that reports a newly announced controller.
    static constexpr QLatin1StringView MODBUS_DETECT{"MODBUS_ERROR"};
    // Bytes 0-3 an IPv4 address (unused), bytes 4-5 the Modbus TCP port, low byte first.
    static constexpr int ANNOUNCEMENT_SIZE = 6;
    // The most devices the application is built and measured for.
    static constexpr int MAX_DETECTED = 256;
    // How long a reported device may stay listed without a valid reply.
    static constexpr qint64 SILENCE_LIMIT_MS = 5 * 60 * 1000;

    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    explicit ModbusIfc(quint16 listenPort = DETECT_PORT, QObject *parent = nullptr);
    ~ModbusIfc() override;

    // Switches listening on or off; the heard list is kept either way. Returns
    // false, with errorString() telling why, when the port cannot be bound.
    bool AutoDetect(bool on);
    bool isListening() const;
    // The bound port (differs from the requested one only when that was 0).
    quint16 listenPort() const;
    QString errorString() const;

    // Senders reported so far, in order of first hearing.
    QStringList detectedIps() const;

    // What became of a reported device: it gave a valid reply, so it keeps
    // its place for as long as it is listed; or it left the list, so its
    // place is free (it stays heard and is not reported again).
    void DeviceAnswered(const QString &address);
    void DeviceLeft(const QString &address);
    // Reported devices listed now, and of them those that answered.
    int listedCount() const { return int(_unanswered.size() + _answered.size()); }
    int answeredCount() const { return int(_answered.size()); }

    // Reports with deviceSilent, and gives up the place of, every reported
    // device that has not answered within SILENCE_LIMIT_MS. The handler of
    // the listener's timer; on a clock of the caller's it is driven by
    // calling it.
    void ExpireSilent();
    // Replaces the monotonic clock silence is measured by.
    void setClock(Clock clock);

    // Replaces the source of this computer's directly connected networks.
    void setNetworkSource(NetworkSource source);
    // The IPv4 networks of the interfaces that are up, and the loopback network.
    static QList<Network> LocalNetworks();

signals:
    // A controller at address announced its Modbus TCP port for the first time.
    void deviceDetected(const QString &address, quint16 port);
    // A further controller announced itself while MAX_DETECTED devices that
    // answered were listed; sent once for the listener's life.
    void detectionLimitReached(int limit);
    // A reported device gave no valid reply within SILENCE_LIMIT_MS; its
    // place is free.
    void deviceSilent(const QString &address);

private:
    void handleDatagrams();
    void handleDatagram(const QHostAddress &sender, const QByteArray &data);
    bool isLocal(const QHostAddress &address) const;
    qint64 now() const;
    void armSilenceTimer();

    QPointer<QUdpSocket> _detectSocket;
    QStringList _detectedIps;
    QSet<QString> _heard; // the same addresses, for the check of every datagram
    // The listed devices: when and as which each was reported, until it answers.
    struct Reported
    {
        qint64 at = 0;
        quint64 order = 0;
    };
    QHash<QString, Reported> _unanswered;
    quint64 _reports = 0;
    QSet<QString> _answered;
    QTimer _silenceTimer;
    Clock _clock;
    bool _limitReported = false;
    quint16 _listenPort;
    QString _errorString;
    NetworkSource _networkSource;
};
