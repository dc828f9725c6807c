#include "LoopbackController.h"

#include "modbus/RegisterNumber.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <deque>

namespace {
quint16 u16(const QByteArray &f, int i) { return quint16((quint8(f[i]) << 8) | quint8(f[i + 1])); }
quint32 u32(const QByteArray &f, int i) { return (quint32(u16(f, i)) << 16) | u16(f, i + 2); }

void put16(QByteArray &f, quint16 v)
{
    f.append(char(v >> 8));
    f.append(char(v));
}

// An MBAP header answering `request`, with the length for `pduSize` bytes.
QByteArray replyHeader(const QByteArray &request, int pduSize)
{
    QByteArray r = request.left(2);
    put16(r, 0);
    put16(r, quint16(pduSize + 1));
    r.append(request[6]);
    return r;
}

QByteArray exception(const QByteArray &request, quint8 code)
{
    QByteArray r = replyHeader(request, 2);
    r.append(char(quint8(request[7]) | 0x80));
    r.append(char(code));
    return r;
}
} // namespace

const QList<LoopbackController::Region> LoopbackController::DEFAULT_REGIONS = {
    {4101, 4383}, {16385, 16390}, {20481, 20493}};

struct LoopbackController::Connection
{
    QTcpSocket *socket = nullptr;
    QTimer *sendTimer = nullptr;
    QByteArray buffer;
    int requestCount = 0;
    qint64 lastSendAt = 0;
    struct Pending
    {
        qint64 at;
        QByteArray bytes;
    };
    std::deque<Pending> pending;
};

quint16 LoopbackController::Request::transactionId() const { return u16(frame, 0); }
quint8 LoopbackController::Request::unitId() const { return quint8(frame[6]); }
quint8 LoopbackController::Request::function() const { return quint8(frame[7]); }
uint LoopbackController::Request::firstRegister() const
{
    return frame.size() >= 10 ? RegisterNumber::fromWireAddress(u16(frame, 8)) : 0;
}
uint LoopbackController::Request::quantity() const { return frame.size() >= 12 ? u16(frame, 10) : 0; }
QByteArray LoopbackController::Request::data() const
{
    if (function() == 16)
        return frame.mid(13);
    if (function() == 105)
        return frame.mid(16);
    return {};
}
uint LoopbackController::Request::device() const { return frame.size() > 8 ? quint8(frame[8]) : 0; }
quint32 LoopbackController::Request::fileAddress() const { return frame.size() >= 16 ? u32(frame, 12) : 0; }
quint32 LoopbackController::Request::cookie() const { return frame.size() >= 12 ? u32(frame, 8) : 0; }
quint32 LoopbackController::Request::region() const { return function() == 101 && frame.size() >= 16 ? u32(frame, 12) : 0; }
quint32 LoopbackController::Request::packetIndex() const { return function() == 102 && frame.size() >= 24 ? u32(frame, 12) : 0; }
quint32 LoopbackController::Request::groupLength() const { return function() == 102 && frame.size() >= 24 ? u32(frame, 16) : 0; }
QByteArray LoopbackController::Request::chunk() const { return function() == 102 ? frame.mid(24) : QByteArray(); }

LoopbackController::LoopbackController(QObject *parent)
    : QObject(parent)
    , _server(new QTcpServer(this))
{
    qRegisterMetaType<LoopbackController::Request>();
    _clock.start();
    for (const Region &r : DEFAULT_REGIONS)
        for (uint reg = r.first; reg <= r.last; ++reg)
            _registers[reg] = 0;
    setDeviceFile(4, 0, QByteArray(16, 0));
    setDeviceFile(4, 1, QByteArray(16, 0));
    setDeviceFile(7, 0, QByteArray(20, 0));
    connect(_server, &QTcpServer::newConnection, this, &LoopbackController::accept);
}

LoopbackController::~LoopbackController()
{
    closeConnections();
}

bool LoopbackController::listen(quint16 port)
{
    return _server->listen(QHostAddress::LocalHost, port);
}

quint16 LoopbackController::port() const { return _server->serverPort(); }
QHostAddress LoopbackController::address() const { return _server->serverAddress(); }
QString LoopbackController::errorString() const { return _server->errorString(); }

void LoopbackController::closeConnections()
{
    const auto connections = _connections;
    _connections.clear();
    for (const auto &c : connections) {
        c->socket->disconnect(this);
        c->socket->abort();
        c->socket->deleteLater();
    }
}

bool LoopbackController::setRegister(uint reg, quint16 word)
{
    return setRegisters(reg, {word});
}

bool LoopbackController::setRegisters(uint first, const QList<quint16> &words)
{
    if (!allInMap(first, uint(words.size())))
        return false;
    for (int i = 0; i < words.size(); ++i)
        _registers[first + uint(i)] = words[i];
    return true;
}

std::optional<quint16> LoopbackController::registerValue(uint reg) const
{
    const auto it = _registers.find(reg);
    if (it == _registers.end())
        return std::nullopt;
    return it->second;
}

void LoopbackController::setDeviceFile(uint device, quint32 address, const QByteArray &bytes)
{
    _files[{device, address}] = bytes;
}

QByteArray LoopbackController::deviceFile(uint device, quint32 address) const
{
    return _files.value({device, address});
}

void LoopbackController::setSplitReplies(int firstPartBytes, int gapMs)
{
    _splitAt = firstPartBytes;
    _splitGapMs = gapMs;
}

bool LoopbackController::allInMap(uint first, uint count) const
{
    for (uint i = 0; i < count; ++i)
        if (!inMap(first + i) || _refused.contains(first + i))
            return false;
    return true;
}

void LoopbackController::accept()
{
    while (QTcpSocket *socket = _server->nextPendingConnection()) {
        ++_accepted;
        socket->setParent(this);
        if (_closeAfterAccept) {
            emit connectionAccepted();
            socket->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto c = std::make_shared<Connection>();
        c->socket = socket;
        c->sendTimer = new QTimer(socket);
        c->sendTimer->setSingleShot(true);
        _connections.append(c);
        connect(c->sendTimer, &QTimer::timeout, this, [this, c] { pump(c); });
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { receive(c); });
        connect(socket, &QTcpSocket::disconnected, this, [this, c] {
            _connections.removeOne(c);
            c->socket->deleteLater();
        });
        emit connectionAccepted();
    }
}

void LoopbackController::receive(const std::shared_ptr<Connection> &c)
{
    c->buffer.append(c->socket->readAll());
    while (c->buffer.size() >= 6 && _connections.contains(c)) {
        const int length = u16(c->buffer, 4);
        if (u16(c->buffer, 2) != 0 || length < 2 || length > 254) {
            // Out of step: a controller would drop such a peer.
            _connections.removeOne(c);
            c->socket->disconnect(this);
            c->socket->abort();
            c->socket->deleteLater();
            return;
        }
        if (c->buffer.size() < 6 + length)
            return;
        const QByteArray frame = c->buffer.left(6 + length);
        c->buffer.remove(0, 6 + length);
        handleRequest(c, frame);
    }
}

void LoopbackController::handleRequest(const std::shared_ptr<Connection> &c, const QByteArray &frame)
{
    _requests.append({_clock.elapsed(), frame});
    ++c->requestCount;
    emit requestReceived(_requests.last());
    if (_closeAfterRequests > 0 && c->requestCount >= _closeAfterRequests) {
        _connections.removeOne(c);
        c->socket->disconnect(this);
        c->sendTimer->stop();
        connect(c->socket, &QTcpSocket::disconnected, c->socket, &QObject::deleteLater);
        c->socket->disconnectFromHost();
        return;
    }
    if (_silent)
        return;
    if (const quint8 f = quint8(frame[7]); f >= 100 && f <= 103) {
        if (std::optional<QByteArray> reply = firmware(frame))
            queueReply(c, *reply);
        return;
    }
    queueReply(c, answer(frame));
}

QByteArray LoopbackController::answer(const QByteArray &frame)
{
    switch (quint8(frame[7])) {
    case 3:
        return readRegisters(frame);
    case 16:
        return writeRegisters(frame);
    case 104:
        return readFile(frame);
    case 105:
        return writeFile(frame);
    default:
        return exception(frame, ILLEGAL_FUNCTION);
    }
}

QByteArray LoopbackController::readRegisters(const QByteArray &frame)
{
    if (frame.size() != 12)
        return exception(frame, ILLEGAL_DATA_VALUE);
    const uint first = RegisterNumber::fromWireAddress(u16(frame, 8));
    const uint count = u16(frame, 10);
    if (count < 1 || count > 125)
        return exception(frame, ILLEGAL_DATA_VALUE);
    if (!allInMap(first, count))
        return exception(frame, ILLEGAL_DATA_ADDRESS);
    QByteArray r = replyHeader(frame, 2 + 2 * int(count));
    r.append(char(3));
    r.append(char(2 * count));
    for (uint i = 0; i < count; ++i)
        put16(r, _registers.at(first + i));
    return r;
}

QByteArray LoopbackController::writeRegisters(const QByteArray &frame)
{
    if (frame.size() < 13)
        return exception(frame, ILLEGAL_DATA_VALUE);
    const uint first = RegisterNumber::fromWireAddress(u16(frame, 8));
    const uint count = u16(frame, 10);
    const int bytes = quint8(frame[12]);
    if (count < 1 || count > 123 || bytes != int(2 * count) || frame.size() != 13 + bytes)
        return exception(frame, ILLEGAL_DATA_VALUE);
    if (!allInMap(first, count))
        return exception(frame, ILLEGAL_DATA_ADDRESS);
    for (uint i = 0; i < count; ++i)
        _registers[first + i] = u16(frame, 13 + 2 * int(i));
    QByteArray r = replyHeader(frame, 5);
    r.append(frame.mid(7, 5));
    return r;
}

QByteArray LoopbackController::readFile(const QByteArray &frame)
{
    if (frame.size() != 16)
        return exception(frame, ILLEGAL_DATA_VALUE);
    const auto key = qMakePair(uint(quint8(frame[8])), u32(frame, 12));
    const int n = quint8(frame[9]);
    if (!_files.contains(key))
        return exception(frame, ILLEGAL_DATA_ADDRESS);
    const QByteArray &record = _files[key];
    if (n == 0 || n > record.size())
        return exception(frame, ILLEGAL_DATA_VALUE);
    QByteArray r = replyHeader(frame, 9 + n);
    r.append(frame.mid(7, 9));
    r.append(record.left(n));
    return r;
}

QByteArray LoopbackController::writeFile(const QByteArray &frame)
{
    if (frame.size() < 16)
        return exception(frame, ILLEGAL_DATA_VALUE);
    const auto key = qMakePair(uint(quint8(frame[8])), u32(frame, 12));
    const int n = quint8(frame[9]);
    if (frame.size() != 16 + n)
        return exception(frame, ILLEGAL_DATA_VALUE);
    if (!_files.contains(key))
        return exception(frame, ILLEGAL_DATA_ADDRESS);
    QByteArray &record = _files[key];
    if (n == 0 || n > record.size())
        return exception(frame, ILLEGAL_DATA_VALUE);
    record.replace(0, n, frame.mid(16, n));
    QByteArray r = replyHeader(frame, 9);
    r.append(frame.mid(7, 9));
    return r;
}

std::optional<QByteArray> LoopbackController::firmware(const QByteArray &frame)
{
    const FirmwareStep step = _firmwareScript.isEmpty() ? FirmwareStep{} : _firmwareScript.takeFirst();
    if (step.kind == FirmwareStep::Silence)
        return std::nullopt;
    if (step.kind == FirmwareStep::Exception)
        return exception(frame, step.exceptionCode);

    const quint8 function = quint8(frame[7]);
    const qsizetype size = frame.size();
    const quint32 cookie = size >= 12 ? u32(frame, 8) : 0;
    FirmwareUpdate &u = _firmware;
    bool valid = false;
    switch (function) {
    case 100:
        valid = size == 12;
        if (valid)
            u = {true, false, false, cookie, 0, 0, {}};
        break;
    case 101:
        valid = size == 16 && u.prepared && !u.started && cookie == u.cookie;
        if (valid) {
            u.started = true;
            u.region = u32(frame, 12);
        }
        break;
    case 102: {
        valid = size >= 24 && u.started && !u.ended && cookie == u.cookie && u32(frame, 12) == u.nextPacket
             && qsizetype(u32(frame, 20)) == size - 24 && size > 24;
        if (valid) {
            ++u.nextPacket;
            u.received.append(frame.mid(24));
        }
        break;
    }
    case 103:
        valid = size == 12 && u.started && !u.ended && cookie == u.cookie;
        if (valid)
            u.ended = true;
        break;
    }
    if (!valid)
        return exception(frame, ILLEGAL_DATA_VALUE);
    QByteArray r = replyHeader(frame, 5);
    r.append(char(function));
    r.append(frame.mid(8, 4));
    return r;
}

void LoopbackController::spoil(QByteArray &reply)
{
    if (_wrongReplies <= 0)
        return;
    const bool writeAnswer = quint8(reply[7]) == 16;
    switch (_wrong) {
    case WrongAnswer::WriteAddress:
    case WrongAnswer::WriteCount: {
        if (!writeAnswer)
            return;
        const int at = _wrong == WrongAnswer::WriteAddress ? 8 : 10;
        const quint16 echoed = quint16(u16(reply, at) + 1);
        reply[at] = char(echoed >> 8);
        reply[at + 1] = char(echoed);
        break;
    }
    case WrongAnswer::UnitId:
        reply[6] = char(quint8(reply[6]) + 1);
        break;
    case WrongAnswer::LongLength: {
        const quint16 length = quint16(u16(reply, 4) + 1);
        reply[4] = char(length >> 8);
        reply[5] = char(length);
        break;
    }
    }
    --_wrongReplies;
}

void LoopbackController::queueReply(const std::shared_ptr<Connection> &c, QByteArray reply)
{
    spoil(reply);
    reply += _stray;
    const qint64 now = _clock.elapsed();
    qint64 at = std::max(now + _replyDelayMs, c->lastSendAt);
    if (_splitAt > 0 && _splitAt < reply.size()) {
        c->pending.push_back({at, reply.left(_splitAt)});
        at += _splitGapMs;
        c->pending.push_back({at, reply.mid(_splitAt)});
    } else {
        c->pending.push_back({at, reply});
    }
    c->lastSendAt = at;
    pump(c);
}

void LoopbackController::pump(const std::shared_ptr<Connection> &c)
{
    if (!_connections.contains(c))
        return;
    const qint64 now = _clock.elapsed();
    while (!c->pending.empty() && c->pending.front().at <= now) {
        c->socket->write(c->pending.front().bytes);
        c->socket->flush();
        c->pending.pop_front();
    }
    if (!c->pending.empty())
        c->sendTimer->start(int(c->pending.front().at - now));
}
