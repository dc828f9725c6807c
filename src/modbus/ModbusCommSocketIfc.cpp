#include "ModbusCommSocketIfc.h"

#include "ModbusError.h"

#include <QTcpSocket>

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <utility>

ModbusCommSocketIfc::ModbusCommSocketIfc(const TvdModbusDescriptorIpPtr &descriptor, QObject *parent)
    : ModbusCommIfc(descriptor, parent)
    , _ipAddr(descriptor ? descriptor->ipAddress : QString())
    , _port(descriptor ? parsePort(descriptor->port()) : 0)
{
}

ModbusCommSocketIfc::~ModbusCommSocketIfc()
{
    dropSocket();
}

int ModbusCommSocketIfc::parsePort(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - u'0'), 1'000'000'000);
    return int(negative ? -value : value);
}

void ModbusCommSocketIfc::open()
{
    dropSocket();
    auto *socket = new QTcpSocket(this);
    _commSocket = socket;
    connect(socket, &QTcpSocket::connected, this, &ModbusCommIfc::connectedEvent);
    connect(socket, &QTcpSocket::disconnected, this, &ModbusCommSocketIfc::handleDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &ModbusCommSocketIfc::handleError);
    connect(socket, &QTcpSocket::readyRead, this, &ModbusCommIfc::dataEvent);

    if (_port < 1 || _port > 65535) {
        // Reported like any failure to connect: later, from the event loop.
        QMetaObject::invokeMethod(
            socket,
            [this, socket] {
                if (_commSocket != socket)
                    return;
                dropSocket();
                emit ioErrorEvent(QStringLiteral("Invalid port %1").arg(_port));
            },
            Qt::QueuedConnection);
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->connectToHost(_ipAddr, quint16(_port));
}

void ModbusCommSocketIfc::close()
{
    if (!_commSocket || _commSocket->state() != QAbstractSocket::ConnectedState) {
        dropSocket(); // also ends an attempt to connect
        return;
    }
    // A connected socket says goodbye and goes once the peer has heard it.
    QTcpSocket *socket = std::exchange(_commSocket, nullptr);
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void ModbusCommSocketIfc::read(QByteArray &buffer)
{
    buffer = _commSocket ? _commSocket->readAll() : QByteArray();
}

void ModbusCommSocketIfc::write(const QByteArray &buffer)
{
    if (!_commSocket || _commSocket->state() != QAbstractSocket::ConnectedState)
        throw ModbusError(ModbusError::CONNECTION_CLOSED);
    const char *data = buffer.constData();
    qsizetype left = buffer.size();
    // Straight to the kernel while the socket holds nothing unsent: handing
    // every request to the socket's buffer would switch its write notifier
    // on and off each time. Only what the kernel refuses is buffered, behind
    // which later requests queue so that bytes keep their order.
    if (_commSocket->bytesToWrite() == 0) {
        const int fd = int(_commSocket->socketDescriptor());
        ssize_t sent;
        do
            sent = ::send(fd, data, std::size_t(left), MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        if (sent < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                throw ModbusError(std::strerror(errno));
            sent = 0;
        }
        data += sent;
        left -= sent;
        if (left == 0)
            return;
    }
    if (_commSocket->write(data, left) != left)
        throw ModbusError(_commSocket->errorString().toStdString());
}

void ModbusCommSocketIfc::setAddress(const QString &address)
{
    close();
    _ipAddr = address;
}

void ModbusCommSocketIfc::handleError(QAbstractSocket::SocketError error)
{
    // The peer's close is reported by the disconnect that follows.
    if (error == QAbstractSocket::RemoteHostClosedError || !_commSocket)
        return;
    const QString message = _commSocket->errorString();
    dropSocket();
    emit ioErrorEvent(message);
}

void ModbusCommSocketIfc::handleDisconnected()
{
    dropSocket();
    emit closedEvent();
}

void ModbusCommSocketIfc::dropSocket()
{
    QTcpSocket *socket = std::exchange(_commSocket, nullptr);
    if (!socket)
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
