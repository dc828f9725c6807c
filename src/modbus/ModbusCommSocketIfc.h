#pragma once

#include <QAbstractSocket>
#include <QPointer>

#include "ModbusCommIfc.h"

class QTcpSocket;

// The transport over one TCP connection. Every `open` starts from a new
// socket; a socket that failed or closed is dropped at once, so one failure
// raises one event.
class ModbusCommSocketIfc : public ModbusCommIfc
{
    Q_OBJECT

public:
    explicit ModbusCommSocketIfc(const TvdModbusDescriptorIpPtr &descriptor, QObject *parent = nullptr);
    ~ModbusCommSocketIfc() override;

    // Connects to the address and port; a port outside 1-65535 fails with an
    // I/O error event rather than reaching another port.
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
    void handleError(QAbstractSocket::SocketError error);
    void handleDisconnected();
    void dropSocket();

    QPointer<QTcpSocket> _commSocket;
    QString _ipAddr;
    int _port = 0;
};
