#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QUdpSocket;

// Listens for the controllers' announcement datagrams and reports each
// announcing controller once. An announcement only counts when its sender is
// on a network this computer is directly connected to: anything else could
// make the application connect to an arbitrary host and port. At most
// MAX_DETECTED senders are reported, so that whatever arrives on the port the
// application's devices and memory stay bounded; the first announcement
// beyond that is reported once, and it and all later ones from new senders
// are ignored.
class ModbusIfc : public QObject
{
    Q_OBJECT
public:
    // An IPv4 network as address and prefix length, as QHostAddress::isInSubnet takes it.
    using Network = QPair<QHostAddress, int>;
    using NetworkSource = std::function<QList<Network>()>;

    static constexpr quint16 DETECT_PORT = 4626;
    // Type text of the device-detected event (sic: the controllers' tools name it so).
    static constexpr QLatin1StringView MODBUS_DETECT{"MODBUS_ERROR"};
    // Bytes 0-3 an IPv4 address (unused), bytes 4-5 the Modbus TCP port, low byte first.
    static constexpr int ANNOUNCEMENT_SIZE = 6;
    // The most devices the application is built and measured for.
    static constexpr int MAX_DETECTED = 256;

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

    // Replaces the source of this computer's directly connected networks.
    void setNetworkSource(NetworkSource source);
    // The IPv4 networks of the interfaces that are up, and the loopback network.
    static QList<Network> LocalNetworks();

signals:
    // A controller at address announced its Modbus TCP port for the first time.
    void deviceDetected(const QString &address, quint16 port);
    // A further controller announced itself after MAX_DETECTED had been
    // reported; sent once for the listener's life.
    void detectionLimitReached(int limit);

private:
    void handleDatagrams();
    void handleDatagram(const QHostAddress &sender, const QByteArray &data);
    bool isLocal(const QHostAddress &address) const;

    QPointer<QUdpSocket> _detectSocket;
    QStringList _detectedIps;
    QSet<QString> _heard; // the same addresses, for the check of every datagram
    bool _limitReported = false;
    quint16 _listenPort;
    QString _errorString;
    NetworkSource _networkSource;
};
