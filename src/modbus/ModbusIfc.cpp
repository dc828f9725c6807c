#include "modbus/ModbusIfc.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <algorithm>
#include <chrono>
#include <limits>

ModbusIfc::ModbusIfc(quint16 listenPort, QObject *parent)
    : QObject(parent), _listenPort(listenPort), _networkSource(&ModbusIfc::LocalNetworks)
{
    _silenceTimer.setSingleShot(true);
    connect(&_silenceTimer, &QTimer::timeout, this, &ModbusIfc::ExpireSilent);
}

ModbusIfc::~ModbusIfc() = default;

bool ModbusIfc::AutoDetect(bool on)
{
    if (!on) {
        if (_detectSocket) {
            _detectSocket->close();
            // Later, not now: this may be called from a slot of deviceDetected,
            // while the socket's datagrams are being read.
            _detectSocket->deleteLater();
            _detectSocket = nullptr;
        }
        return true;
    }
    if (_detectSocket)
        return true;

    auto *socket = new QUdpSocket(this);
    // IPv4 only: controllers are IPv4 hosts, and the sender's text must be a
    // plain dotted address, not an IPv4-mapped IPv6 one. Not shared, so that a
    // port held by another program is reported instead of silently split.
    if (!socket->bind(QHostAddress::AnyIPv4, _listenPort, QAbstractSocket::DontShareAddress)) {
        _errorString = tr("Cannot listen for controller announcements on UDP port %1: %2")
                           .arg(_listenPort)
                           .arg(socket->errorString());
        delete socket;
        return false;
    }
    _errorString.clear();
    _detectSocket = socket;
    connect(socket, &QUdpSocket::readyRead, this, &ModbusIfc::handleDatagrams);
    return true;
}

bool ModbusIfc::isListening() const
{
    return _detectSocket != nullptr;
}

quint16 ModbusIfc::listenPort() const
{
    return _detectSocket ? _detectSocket->localPort() : _listenPort;
}

QString ModbusIfc::errorString() const
{
    return _errorString;
}

QStringList ModbusIfc::detectedIps() const
{
    return _detectedIps;
}

void ModbusIfc::DeviceAnswered(const QString &address)
{
    if (_unanswered.remove(address))
        _answered.insert(address);
}

void ModbusIfc::DeviceLeft(const QString &address)
{
    _unanswered.remove(address);
    _answered.remove(address);
}

void ModbusIfc::setClock(Clock clock)
{
    _clock = std::move(clock);
    _silenceTimer.stop();
    armSilenceTimer();
}

qint64 ModbusIfc::now() const
{
    if (_clock)
        return _clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ModbusIfc::ExpireSilent()
{
    const qint64 t = now();
    QStringList silent;
    for (auto it = _unanswered.cbegin(); it != _unanswered.cend(); ++it)
        if (t - it->at >= SILENCE_LIMIT_MS)
            silent.append(it.key());
    // In the order they were reported.
    std::sort(silent.begin(), silent.end(), [this](const QString &a, const QString &b) {
        return _unanswered.value(a).order < _unanswered.value(b).order;
    });
    for (const QString &address : silent)
        _unanswered.remove(address);
    const QPointer<ModbusIfc> self(this);
    for (const QString &address : silent) {
        emit deviceSilent(address);
        if (!self)
            return;
    }
    armSilenceTimer();
}

void ModbusIfc::armSilenceTimer()
{
    // On a clock of the caller's the caller drives the checks.
    if (_clock || _unanswered.isEmpty() || _silenceTimer.isActive())
        return;
    qint64 first = std::numeric_limits<qint64>::max();
    for (const Reported &r : _unanswered)
        first = std::min(first, r.at);
    const qint64 left = std::clamp<qint64>(first + SILENCE_LIMIT_MS - now(), 0, SILENCE_LIMIT_MS);
    _silenceTimer.start(int(left));
}

void ModbusIfc::setNetworkSource(NetworkSource source)
{
    _networkSource = source ? std::move(source) : NetworkSource(&ModbusIfc::LocalNetworks);
}

QList<ModbusIfc::Network> ModbusIfc::LocalNetworks()
{
    QList<Network> networks{{QHostAddress(QHostAddress::LocalHost), 8}};
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &ifc : interfaces) {
        if (!ifc.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        const auto entries = ifc.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            // An unknown prefix admits the interface's own address only.
            const int prefix = entry.prefixLength() < 0 ? 32 : entry.prefixLength();
            networks.append({entry.ip(), prefix});
        }
    }
    return networks;
}

void ModbusIfc::handleDatagrams()
{
    const QPointer<QUdpSocket> socket = _detectSocket;
    // A slot of deviceDetected may switch listening off meanwhile.
    while (socket && socket == _detectSocket && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram(ANNOUNCEMENT_SIZE);
        if (datagram.isValid())
            handleDatagram(datagram.senderAddress(), datagram.data());
    }
}

void ModbusIfc::handleDatagram(const QHostAddress &sender, const QByteArray &data)
{
    bool isIPv4 = false;
    const QHostAddress address(sender.toIPv4Address(&isIPv4));
    if (!isIPv4)
        return;
    const QString text = address.toString();
    if (_heard.contains(text))
        return;
    // With every place held by a device that answered, once told, a new
    // sender costs no more than the look-up above.
    const bool full = listedCount() >= MAX_DETECTED;
    if (full && (_limitReported || answeredCount() < MAX_DETECTED))
        return;

    // A malformed or foreign datagram is dropped without marking its sender
    // heard, so that the controller's next proper announcement still counts.
    if (data.size() < ANNOUNCEMENT_SIZE)
        return;
    const quint16 port = quint16(quint8(data.at(4)) | (quint8(data.at(5)) << 8));
    if (port == 0 || !isLocal(address))
        return;

    if (full) {
        _limitReported = true;
        emit detectionLimitReached(MAX_DETECTED);
        return;
    }
    _detectedIps.append(text);
    _heard.insert(text);
    _unanswered.insert(text, {now(), ++_reports});
    armSilenceTimer();
    emit deviceDetected(text, port);
}

bool ModbusIfc::isLocal(const QHostAddress &address) const
{
    const auto networks = _networkSource();
    for (const Network &network : networks) {
        if (address.isInSubnet(network))
            return true;
    }
    return false;
}
