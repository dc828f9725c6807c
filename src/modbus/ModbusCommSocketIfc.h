#pragma once

#include <QHostAddress>
#include <QList>

#include "ModbusCommIfc.h"
#include "SocketWatch.h"

#include <memory>

class QHostInfo;

// The transport over one TCP connection. Every `open` starts from a new
// socket; a socket that failed or closed is dropped at once, so one failure
// raises one event.
//
// The socket is the operating system's own, watched with every other link's
// through one SocketWatch: the event loop then polls one descriptor for all
// controllers, a reply costs one receive call, and a request goes straight to
// the kernel, only what the kernel refuses waiting here until it can go.
class ModbusCommSocketIfc : public ModbusCommIfc, private SocketWatch::Handler
{
    Q_OBJECT

public:
    explicit ModbusCommSocketIfc(const TvdModbusDescriptorIpPtr &descriptor, QObject *parent = nullptr);
    ~ModbusCommSocketIfc() override;

    // Connects to the address (an IP address or a host name, whose addresses
    // are tried in turn) and port; a port outside 1-65535 fails with an I/O
    // error event rather than reaching another port. Every outcome comes
    // later, from the event loop.
    void open() override;
    // Ends the connection, or the attempt to make one, without an event.
    void close() override;
    void read(QByteArray &buffer) override;
    void write(const QByteArray &buffer) override;
    // Closes the connection (without an event) and takes the new address; it
    // does not reconnect.
    void setAddress(const QString &address) override;

    const QString &ipAddr() const { return _ipAddr; }
    void setIpAddr(const QString &address) { _ipAddr = address; }
    // The port as decimal text; a text is read by its leading digits ("abc"
    // reads as 0).
    QString port() const { return QString::number(_port); }
    void setPort(const QString &port) { _port = parsePort(port); }

    static int parsePort(const QString &text);

private:
    enum class State { Idle, LookingUp, Connecting, Connected };

    void socketReady(quint32 events) override;
    void handleLookup(const QHostInfo &info);
    // Tries the next address left; raises the I/O error once none is.
    void connectNext(int lastError);
    void finishConnect();
    void receive();
    void sendUnsent();
    // Raises the I/O error event from the event loop, for this attempt only.
    void failLater(const QString &message);
    // The connection ended: `error` is an errno value, 0 for the peer's close.
    void fail(int error);
    void closeSocket();
    void dropSocket();

    QString _ipAddr;
    int _port = 0;

    State _state = State::Idle;
    int _fd = -1;
    quint64 _attempt = 0; // tells a late lookup or queued failure from a later attempt
    int _lookupId = -1;
    QList<QHostAddress> _addresses; // still to try
    std::shared_ptr<SocketWatch> _watch;
    QByteArray _received;
    QByteArray _unsent;
    qsizetype _unsentFrom = 0; // bytes of _unsent already sent
};
