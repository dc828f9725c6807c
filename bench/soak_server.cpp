// The controllers of the soak run, in a process of their own (bench/soak.cpp
// starts it): N loopback test controllers with the demonstration values and
// device ids of their own, most of them healthy, the others misbehaving on a
// fixed schedule (see soak_faults.h). The misbehaving ones are reached
// through a proxy that can garble and hold back replies and stop listening.
//
//   soak_server --controllers N [--seconds S]
//
// It prints "ports ADDRESS:PORT ..." once every controller listens and then takes
// commands on standard input, one a line: "mark" starts the statistics of
// request gaps, "report" prints them as one line of JSON (with the commits
// each controller took) and ends the program. It ends by itself when its
// input closes or after S seconds.

#include "soak_faults.h"
#include "support/DemoController.h"
#include "support/LoopbackController.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

using Soak::Fault;

namespace {

quint16 u16(const QByteArray &f, int i) { return quint16((quint8(f[i]) << 8) | quint8(f[i + 1])); }

void set16(QByteArray &f, int i, quint16 v)
{
    f[i] = char(v >> 8);
    f[i + 1] = char(v);
}

// Sits between the poller and one loopback controller and does to the
// replies what the controller's fault asks.
class FaultProxy : public QObject
{
public:
    FaultProxy(Fault fault, quint16 backendPort, QObject *parent)
        : QObject(parent)
        , _fault(fault)
        , _backendPort(backendPort)
    {
        connect(&_server, &QTcpServer::newConnection, this, &FaultProxy::accept);
        _clock.start();
    }
    ~FaultProxy() override
    {
        // Before the members go: a socket closing in its destructor would
        // still reach close().
        for (const auto &link : std::exchange(_links, {}))
            drop(link);
    }

    bool listen(const QHostAddress &address)
    {
        _address = address;
        if (!_server.listen(address, _port))
            return false;
        _port = _server.serverPort();
        return true;
    }
    quint16 port() const { return _port; }
    QString errorString() const { return _server.errorString(); }

    // While down no one listens on the port: connections are refused. Where
    // the port cannot be given up safely (see main) connections are taken
    // and reset at once instead.
    void setDown(bool down, bool resetInstead)
    {
        _down = down;
        if (down) {
            for (const auto &link : std::exchange(_links, {}))
                drop(link);
            if (!resetInstead)
                _server.close();
        } else if (!_server.isListening() && !_server.listen(_address, _port)) {
            ++_relistenFailures; // tried again on the next turn of the schedule
        }
    }
    bool listening() const { return _server.isListening(); }
    int relistenFailures() const { return _relistenFailures; }

private:
    struct Link
    {
        QTcpSocket *client = nullptr;
        QTcpSocket *backend = nullptr;
        QByteArray toBackend; // until the backend connection is up
        QByteArray fromBackend;
        QTimer *release = nullptr;
        struct Pending
        {
            qint64 at;
            QByteArray bytes;
        };
        std::deque<Pending> pending;
        qint64 lastAt = 0;
    };
    using LinkPtr = std::shared_ptr<Link>;

    void accept()
    {
        while (QTcpSocket *client = _server.nextPendingConnection()) {
            if (_down) {
                client->abort();
                client->deleteLater();
                continue;
            }
            auto link = std::make_shared<Link>();
            link->client = client;
            link->backend = new QTcpSocket(client);
            link->release = new QTimer(client);
            link->release->setSingleShot(true);
            client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            _links.append(link);
            connect(client, &QTcpSocket::readyRead, this, [link] {
                link->toBackend += link->client->readAll();
                if (link->backend->state() == QAbstractSocket::ConnectedState)
                    link->backend->write(std::exchange(link->toBackend, {}));
            });
            connect(link->backend, &QTcpSocket::connected, this, [link] {
                link->backend->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                link->backend->write(std::exchange(link->toBackend, {}));
            });
            connect(link->backend, &QTcpSocket::readyRead, this, [this, link] { fromBackend(link); });
            connect(link->release, &QTimer::timeout, this, [this, link] { pump(link); });
            connect(client, &QTcpSocket::disconnected, this, [this, link] { close(link); });
            connect(link->backend, &QTcpSocket::disconnected, this, [this, link] { close(link); });
            link->backend->connectToHost(QHostAddress::LocalHost, _backendPort);
        }
    }

    void close(const LinkPtr &link)
    {
        if (_links.removeOne(link))
            drop(link);
    }

    static void drop(const LinkPtr &link)
    {
        link->release->stop();
        link->backend->disconnect();
        link->backend->abort();
        link->client->disconnect();
        link->client->abort();
        link->client->deleteLater(); // takes the backend socket and timer along
    }

    void fromBackend(const LinkPtr &link)
    {
        link->fromBackend += link->backend->readAll();
        while (link->fromBackend.size() >= 6) {
            const int size = 6 + u16(link->fromBackend, 4);
            if (link->fromBackend.size() < size)
                return;
            const QByteArray frame = link->fromBackend.left(size);
            link->fromBackend.remove(0, size);
            schedule(link, frame);
        }
    }

    // Replies leave in the order they came; one held back holds back those
    // after it, as on one TCP stream.
    void queue(const LinkPtr &link, int delayMs, const QByteArray &bytes)
    {
        const qint64 at = std::max(_clock.elapsed() + delayMs, link->lastAt);
        link->pending.push_back({at, bytes});
        link->lastAt = at;
    }

    void schedule(const LinkPtr &link, QByteArray frame)
    {
        const int k = _replies++;
        if (_fault == Fault::Late) {
            // Past a tick, but within the reply time-out; then past it.
            queue(link, k % 4 == 1 ? 1300 : k % 4 == 3 ? 2600 : 0, frame);
        } else if (_fault == Fault::Malformed && k % 3 == 2) {
            garble(link, frame, k / 3);
        } else {
            queue(link, 0, frame);
        }
        pump(link);
    }

    void garble(const LinkPtr &link, QByteArray frame, int variant)
    {
        switch (variant % 7) {
        case 0: // another request's transaction id
            set16(frame, 0, quint16(u16(frame, 0) + 1));
            break;
        case 1: // not Modbus: the protocol id is not 0
            set16(frame, 2, 1);
            break;
        case 2: // a register read whose byte count promises less than it asked
            if (frame.size() > 9 && quint8(frame[7]) == 3 && quint8(frame[8]) >= 2) {
                frame[8] = char(quint8(frame[8]) - 2);
                frame.chop(2);
                set16(frame, 4, quint16(frame.size() - 6));
            } else {
                set16(frame, 0, quint16(u16(frame, 0) + 1));
            }
            break;
        case 3: // cut short: the rest never comes, the next reply is read into it
            frame.truncate(std::max<qsizetype>(7, frame.size() / 2));
            break;
        case 4: // a header that cannot start a frame, then the reply
            frame.prepend(QByteArray::fromHex("abcd000000ff"));
            break;
        case 5: // the reply twice
            queue(link, 0, frame);
            break;
        case 6: // an exception without its code
            frame = frame.left(8);
            frame[7] = char(quint8(frame[7]) | 0x80);
            set16(frame, 4, 2);
            break;
        }
        queue(link, 0, frame);
    }

    void pump(const LinkPtr &link)
    {
        if (!_links.contains(link))
            return;
        const qint64 now = _clock.elapsed();
        while (!link->pending.empty() && link->pending.front().at <= now) {
            link->client->write(link->pending.front().bytes);
            link->pending.pop_front();
        }
        link->client->flush();
        if (!link->pending.empty())
            link->release->start(int(link->pending.front().at - now));
    }

    Fault _fault;
    quint16 _backendPort;
    QTcpServer _server;
    QHostAddress _address;
    quint16 _port = 0;
    bool _down = false;
    int _relistenFailures = 0;
    int _replies = 0;
    QList<LinkPtr> _links;
    QElapsedTimer _clock;
};

struct Controller
{
    int index = 0;
    Fault fault = Fault::None;
    std::unique_ptr<LoopbackController> device;
    FaultProxy *proxy = nullptr;
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 0;

    bool silent = false;
    bool down = false;
    bool settingRefused = false;

    qint64 lastRequestMs = -1;
    std::vector<qint32> gaps; // ms between requests, since the mark
    qint64 requests = 0;
    QList<int> settingsTaken; // values of the commits it took
    int storesTaken = 0;
    int curvesTaken = 0;
};

QJsonObject gapFigures(std::vector<qint32> gaps)
{
    QJsonObject o;
    o[QStringLiteral("count")] = qint64(gaps.size());
    if (gaps.empty())
        return o;
    std::sort(gaps.begin(), gaps.end());
    const auto at = [&](double q) { return gaps[std::min(gaps.size() - 1, std::size_t(q * double(gaps.size())))]; };
    o[QStringLiteral("p50")] = at(0.5);
    o[QStringLiteral("p99")] = at(0.99);
    o[QStringLiteral("p999")] = at(0.999);
    o[QStringLiteral("max")] = gaps.back();
    return o;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption countOption(QStringLiteral("controllers"), QStringLiteral("Number of controllers."),
                                         QStringLiteral("N"), QStringLiteral("64"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Longest run time."),
                                           QStringLiteral("S"), QStringLiteral("7500"));
    parser.addOptions({countOption, secondsOption});
    parser.addHelpOption();
    parser.process(app);
    const int count = parser.value(countOption).toInt();
    const int seconds = parser.value(secondsOption).toInt();
    if (count < 1 || count > 500 || seconds < 1 || seconds > 24 * 3600) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }

    QElapsedTimer clock;
    clock.start();
    qint64 markMs = -1;
    QMap<qint64, qint32> healthyMaxGapByMinute;

    // A controller that stops listening does so on an address of its own:
    // while it is down, another program that listens on 127.0.0.1 may be
    // given its port, and the poller must not reach that program instead.
    const QHostAddress outageAddress(QStringLiteral("127.0.0.2"));
    bool outageOwnAddress = true;

    std::vector<std::unique_ptr<Controller>> controllers;
    for (int i = 0; i < count; ++i) {
        auto c = std::make_unique<Controller>();
        c->index = i;
        c->fault = Soak::faultOf(i);
        c->device = std::make_unique<LoopbackController>();
        if (!c->device->listen(0)) {
            std::fprintf(stderr, "controller %d: %s\n", i, qPrintable(c->device->errorString()));
            return 1;
        }
        DemoController::load(*c->device, c->device->port(), QDateTime::currentDateTime());
        const quint32 id = Soak::deviceId(i);
        c->device->setRegisters(4111, {quint16(id), quint16(id >> 16)});
        c->port = c->device->port();
        if (c->fault == Fault::Exceptions)
            c->device->setRefused(Soak::REFUSED_REGISTER);
        if (c->fault == Fault::Outage || c->fault == Fault::Late || c->fault == Fault::Malformed) {
            c->proxy = new FaultProxy(c->fault, c->device->port(), &app);
            bool ok = false;
            if (c->fault == Fault::Outage && outageOwnAddress) {
                ok = c->proxy->listen(outageAddress);
                outageOwnAddress = ok;
                if (ok)
                    c->address = outageAddress;
            }
            if (!ok)
                ok = c->proxy->listen(QHostAddress::LocalHost);
            if (!ok) {
                std::fprintf(stderr, "proxy %d: %s\n", i, qPrintable(c->proxy->errorString()));
                return 1;
            }
            c->port = c->proxy->port();
        }
        Controller *raw = c.get();
        QObject::connect(raw->device.get(), &LoopbackController::requestReceived,
                         [raw, &clock, &markMs, &healthyMaxGapByMinute](const LoopbackController::Request &r) {
                             const qint64 now = clock.elapsed();
                             ++raw->requests;
                             if (markMs >= 0 && raw->lastRequestMs >= markMs) {
                                 const auto gap = qint32(now - raw->lastRequestMs);
                                 raw->gaps.push_back(gap);
                                 if (raw->fault == Fault::None) {
                                     qint32 &worst = healthyMaxGapByMinute[(now - markMs) / 60000];
                                     worst = std::max(worst, gap);
                                 }
                             }
                             raw->lastRequestMs = now;
                             // What the controller takes: a silent one answers
                             // nothing and changes nothing, a refused register
                             // is not written.
                             if (raw->silent)
                                 return;
                             if (r.function() == 16 && r.firstRegister() == Soak::SETTING_REGISTER
                                 && !raw->settingRefused && r.data().size() >= 2)
                                 raw->settingsTaken.append(u16(r.data(), 0));
                             else if (r.function() == 16 && r.firstRegister() == Soak::STORE_REGISTER)
                                 ++raw->storesTaken;
                             else if (r.function() == 105 && r.device() == Soak::CURVE_DEVICE)
                                 ++raw->curvesTaken;
                         });
        controllers.push_back(std::move(c));
    }

    // The schedule, once a second, each controller at a phase of its own.
    QTimer schedule;
    qint64 second = 0;
    QObject::connect(&schedule, &QTimer::timeout, [&] {
        ++second;
        for (auto &c : controllers) {
            const qint64 s = second + c->index * 7;
            switch (c->fault) {
            case Fault::Stall:
                c->silent = s % 20 < 6;
                c->device->setSilent(c->silent);
                break;
            case Fault::Flap:
                if (s % 15 == 0)
                    c->device->closeConnections();
                break;
            case Fault::Outage: {
                const bool down = s % 60 < 25;
                // Coming back is tried again while the port is not listening.
                if (down != c->down || (!down && !c->proxy->listening()))
                    c->proxy->setDown(down, !outageOwnAddress);
                c->down = down;
                break;
            }
            case Fault::Exceptions:
                c->settingRefused = (s / 10) % 2 == 0;
                c->device->setRefused(Soak::SETTING_REGISTER, c->settingRefused);
                break;
            default:
                break;
            }
            // The request log is not needed; the gaps are kept above.
            c->device->clearRequests();
        }
    });
    schedule.start(1000);

    const auto report = [&] {
        QJsonArray list;
        for (const auto &c : controllers) {
            QJsonObject o;
            o[QStringLiteral("index")] = c->index;
            o[QStringLiteral("address")] = c->address.toString();
            o[QStringLiteral("port")] = c->port;
            o[QStringLiteral("fault")] = QString::fromLatin1(Soak::faultName(c->fault));
            o[QStringLiteral("requests")] = c->requests;
            o[QStringLiteral("connections")] = c->device->acceptedConnections();
            o[QStringLiteral("gaps")] = gapFigures(c->gaps);
            QJsonArray taken;
            for (int v : c->settingsTaken)
                taken.append(v);
            o[QStringLiteral("settingsTaken")] = taken;
            o[QStringLiteral("storesTaken")] = c->storesTaken;
            o[QStringLiteral("curvesTaken")] = c->curvesTaken;
            if (c->proxy)
                o[QStringLiteral("relistenFailures")] = c->proxy->relistenFailures();
            list.append(o);
        }
        QJsonArray minutes;
        for (auto it = healthyMaxGapByMinute.cbegin(); it != healthyMaxGapByMinute.cend(); ++it)
            minutes.append(it.value());
        QJsonObject all;
        all[QStringLiteral("controllers")] = list;
        all[QStringLiteral("healthyMaxGapByMinute")] = minutes;
        all[QStringLiteral("outageOwnAddress")] = outageOwnAddress;
        std::printf("%s\n", QJsonDocument(all).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    };

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray line;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        line.append(buffer, qsizetype(n));
        qsizetype end;
        while ((end = line.indexOf('\n')) >= 0) {
            const QByteArray command = line.left(end).trimmed();
            line.remove(0, end + 1);
            if (command == "mark") {
                markMs = clock.elapsed();
            } else if (command == "report") {
                report();
                input.setEnabled(false);
                app.quit();
                return;
            }
        }
    });

    QTimer::singleShot(qint64(seconds) * 1000, &app, &QCoreApplication::quit);
    QByteArray ports = "ports";
    for (const auto &c : controllers)
        ports += ' ' + c->address.toString().toLatin1() + ':' + QByteArray::number(c->port);
    std::printf("%s\n", ports.constData());
    std::fflush(stdout);
    return app.exec();
}
