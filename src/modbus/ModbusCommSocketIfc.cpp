#include "ModbusCommSocketIfc.h"

#include "ModbusError.h"

#include <QAbstractSocket>
#include <QHostInfo>
#include <QPointer>

#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {
QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The peer ended the connection, as opposed to the network failing it.
bool isPeerClose(int error)
{
    return error == 0 || error == ECONNRESET || error == EPIPE;
}

bool toSocketAddress(const QHostAddress &address, quint16 port, sockaddr_storage &out, socklen_t &length)
{
    std::memset(&out, 0, sizeof out);
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (isIPv4) {
        auto *in = reinterpret_cast<sockaddr_in *>(&out);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(ipv4);
        length = sizeof *in;
        return true;
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    auto *in6 = reinterpret_cast<sockaddr_in6 *>(&out);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(port);
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    std::memcpy(&in6->sin6_addr, &ipv6, sizeof ipv6);
    if (const QString scope = address.scopeId(); !scope.isEmpty()) {
        bool numeric = false;
        const uint id = scope.toUInt(&numeric);
        in6->sin6_scope_id = numeric ? id : if_nametoindex(scope.toLatin1().constData());
    }
    length = sizeof *in6;
    return true;
}
} // namespace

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
    if (_port < 1 || _port > 65535) {
        failLater(QStringLiteral("Invalid port %1").arg(_port));
        return;
    }
    if (!_watch)
        _watch = SocketWatch::forThisThread();
    QHostAddress literal;
    if (literal.setAddress(_ipAddr)) {
        _addresses = {literal};
        connectNext(EADDRNOTAVAIL);
        return;
    }
    _state = State::LookingUp;
    const quint64 attempt = _attempt;
    _lookupId = QHostInfo::lookupHost(_ipAddr, this, [this, attempt](const QHostInfo &info) {
        if (attempt == _attempt)
            handleLookup(info);
    });
}

void ModbusCommSocketIfc::handleLookup(const QHostInfo &info)
{
    _lookupId = -1;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        const QString message = info.error() != QHostInfo::NoError ? info.errorString() : QStringLiteral("Host not found");
        dropSocket();
        emit ioErrorEvent(message);
        return;
    }
    _addresses = info.addresses();
    connectNext(EADDRNOTAVAIL);
}

void ModbusCommSocketIfc::connectNext(int lastError)
{
    while (!_addresses.isEmpty()) {
        const QHostAddress address = _addresses.takeFirst();
        sockaddr_storage socketAddress;
        socklen_t length = 0;
        if (!toSocketAddress(address, quint16(_port), socketAddress, length)) {
            lastError = EAFNOSUPPORT;
            continue;
        }
        const int fd = ::socket(socketAddress.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Interrupted, the connection goes on being made: it is told like one
        // in progress, by the socket turning writable.
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&socketAddress), length) < 0 && errno != EINPROGRESS
            && errno != EINTR) {
            lastError = errno;
            ::close(fd);
            continue;
        }
        if (!_watch->add(fd, this, true)) {
            lastError = errno;
            ::close(fd);
            continue;
        }
        _fd = fd;
        _state = State::Connecting;
        return;
    }
    failLater(errorText(lastError));
}

void ModbusCommSocketIfc::socketReady(quint32 events)
{
    switch (_state) {
    case State::Connecting:
        finishConnect();
        return;
    case State::Connected: {
        if (events & EPOLLOUT) {
            const QPointer<ModbusCommSocketIfc> self(this);
            sendUnsent();
            if (!self || _state != State::Connected)
                return;
        }
        if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))
            receive();
        return;
    }
    default:
        return;
    }
}

void ModbusCommSocketIfc::finishConnect()
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
        error = errno;
    if (error != 0) {
        closeSocket();
        connectNext(error);
        return;
    }
    _addresses.clear();
    _state = State::Connected;
    _watch->setWritable(_fd, this, false);
    emit connectedEvent();
}

void ModbusCommSocketIfc::receive()
{
    char chunk[4096];
    bool arrived = false;
    int error = -1; // none
    for (;;) {
        const ssize_t n = ::recv(_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            _received.append(chunk, n);
            arrived = true;
            if (std::size_t(n) < sizeof chunk)
                break; // the next pass reads what follows, the peer's close too
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        error = n == 0 ? 0 : errno;
        break;
    }
    if (arrived) {
        // The bytes go first, so that a reply the peer sent before closing
        // is not lost; a handler may end or restart the connection.
        const QPointer<ModbusCommSocketIfc> self(this);
        const quint64 attempt = _attempt;
        emit dataEvent();
        if (!self || attempt != _attempt)
            return;
    }
    if (error >= 0)
        fail(error);
}

void ModbusCommSocketIfc::read(QByteArray &buffer)
{
    buffer = std::exchange(_received, QByteArray());
}

void ModbusCommSocketIfc::write(const QByteArray &buffer)
{
    if (_state != State::Connected)
        throw ModbusError(ModbusError::CONNECTION_CLOSED);
    const char *data = buffer.constData();
    qsizetype left = buffer.size();
    // Bytes that wait go first: what follows queues behind them.
    if (_unsent.isEmpty()) {
        ssize_t sent;
        do
            sent = ::send(_fd, data, std::size_t(left), MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        if (sent < 0) {
            // A broken connection is reported by the receiving side as well.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                throw ModbusError(errorText(errno).toStdString());
            sent = 0;
        }
        data += sent;
        left -= sent;
        if (left == 0)
            return;
        _watch->setWritable(_fd, this, true);
    }
    _unsent.append(data, left);
}

void ModbusCommSocketIfc::sendUnsent()
{
    while (_unsentFrom < _unsent.size()) {
        const ssize_t sent = ::send(_fd, _unsent.constData() + _unsentFrom, std::size_t(_unsent.size() - _unsentFrom),
                                    MSG_NOSIGNAL);
        if (sent > 0) {
            _unsentFrom += sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        fail(sent < 0 ? errno : EPIPE);
        return;
    }
    _unsent.clear();
    _unsentFrom = 0;
    _watch->setWritable(_fd, this, false);
}

void ModbusCommSocketIfc::close()
{
    // What the kernel has taken still reaches the peer before the close;
    // bytes it refused so far go with the connection.
    dropSocket();
}

void ModbusCommSocketIfc::setAddress(const QString &address)
{
    close();
    _ipAddr = address;
}

void ModbusCommSocketIfc::failLater(const QString &message)
{
    closeSocket();
    _state = State::Idle;
    const quint64 attempt = _attempt;
    QMetaObject::invokeMethod(
        this,
        [this, attempt, message] {
            if (attempt != _attempt)
                return;
            dropSocket();
            emit ioErrorEvent(message);
        },
        Qt::QueuedConnection);
}

void ModbusCommSocketIfc::fail(int error)
{
    dropSocket();
    if (isPeerClose(error))
        emit closedEvent();
    else
        emit ioErrorEvent(errorText(error));
}

void ModbusCommSocketIfc::closeSocket()
{
    if (_fd < 0)
        return;
    _watch->remove(_fd, this);
    ::close(_fd);
    _fd = -1;
}

void ModbusCommSocketIfc::dropSocket()
{
    ++_attempt;
    if (_lookupId >= 0) {
        QHostInfo::abortHostLookup(_lookupId);
        _lookupId = -1;
    }
    closeSocket();
    _addresses.clear();
    _received.clear();
    _unsent.clear();
    _unsentFrom = 0;
    _state = State::Idle;
}
