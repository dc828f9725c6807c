#include <QtTest>

#include <QTcpServer>
#include <QTcpSocket>

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <linux/sockios.h>

#include "modbus/ModbusCommSocketIfc.h"
#include "modbus/ModbusError.h"
#include "modbus/ModbusPort.h"

namespace {
TvdModbusDescriptorIpPtr descriptorFor(const QString &address, quint16 port)
{
    return std::make_shared<TvdModbusDescriptorIp>(0, address, QString(), QString(), QString::number(port));
}

// A port on a socket transport with spies on its connection outcomes.
struct Link
{
    ModbusCommSocketIfc transport;
    ModbusPort port{&transport, transport.timeout()};
    QSignalSpy connects{&port, &ModbusPort::connectedEvent};
    QSignalSpy closes{&port, &ModbusPort::closedEvent};
    QSignalSpy errors{&port, &ModbusPort::ioErrorEvent};

    explicit Link(const TvdModbusDescriptorIpPtr &d)
        : transport(d)
    {
    }
};

// A link to a server of the test's own on 127.0.0.1.
struct ServedLink
{
    QTcpServer server;
    std::unique_ptr<Link> link;

    ServedLink()
    {
        server.listen(QHostAddress::LocalHost, 0);
        link = std::make_unique<Link>(descriptorFor("127.0.0.1", server.serverPort()));
    }

    // Connects; the server's end of the connection, or null.
    QTcpSocket *connect()
    {
        link->port.Attach();
        if (!link->connects.wait(5000))
            return nullptr;
        if (!server.hasPendingConnections() && !server.waitForNewConnection(5000))
            return nullptr;
        return server.nextPendingConnection();
    }
};

// The descriptor of this process's socket that is the other end of `peer`,
// found by its addresses; -1 when there is none.
int otherEndOf(const QTcpSocket &peer)
{
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in local{}, remote{};
        socklen_t length = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0 || local.sin_family != AF_INET)
            continue;
        length = sizeof remote;
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&remote), &length) != 0)
            continue;
        if (ntohs(local.sin_port) == peer.peerPort() && ntohs(remote.sin_port) == peer.localPort())
            return fd;
    }
    return -1;
}

// A port number on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
} // namespace

class TestModbusTransport : public QObject
{
    Q_OBJECT

private slots:
    void descriptorDefaults();
    void readsPortText_data();
    void readsPortText();
    void factory_data();
    void factory();
    void connectsByAddressOrHostName_data();
    void connectsByAddressOrHostName();
    void refusedConnectionIsAnIoError();
    void portOutsideRangeIsAnIoError_data();
    void portOutsideRangeIsAnIoError();
    void peerCloseRaisesOneClose();
    void closeBeforeConnectEndsTheAttempt();
    void reopenDropsTheFormerSocket();
    void ownCloseRaisesNothing();
    void writeWithoutConnectionThrows();
    void writesKeepTheirOrderWhenTheKernelRefusesPart();
    void writeAfterAPartlyTakenOneQueuesBehindIt();
    void bytesSentBeforeTheCloseArriveFirst_data();
    void bytesSentBeforeTheCloseArriveFirst();
    void transportMayGoInItsOwnDataHandler();
};

void TestModbusTransport::descriptorDefaults()
{
    const TvdModbusDescriptorIp d(42);
    QCOMPARE(d.unitDeviceId, 42.0);
    QCOMPARE(d.ipAddress, QString());
    QCOMPARE(d.unitName, QString());
    QCOMPARE(d.unitTypeText, QString());
    QCOMPARE(d.port(), QString("502"));
    QCOMPARE(d.commType, QString("SocketInterface"));
    QCOMPARE(d.unitAppBuild, 0u);
    QVERIFY(d.unitAppRev.isEmpty());
    QCOMPARE(TvdModbusDescriptorIp().unitDeviceId, TvdModbusDescriptor::UNKNOWN_DEVICE_ID);
}

void TestModbusTransport::readsPortText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("502") << "502" << "502";
    QTest::newRow("abc") << "abc" << "0";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("leading digits") << "1502x" << "1502";
    QTest::newRow("spaces") << "  8080" << "8080";
    QTest::newRow("huge") << "99999999999999999999" << "1000000000";
}

void TestModbusTransport::readsPortText()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    auto d = std::make_shared<TvdModbusDescriptorIp>(0, "10.0.0.5", "", "", text);
    ModbusCommSocketIfc t(d);
    QCOMPARE(t.port(), readBack);
    QCOMPARE(t.ipAddr(), QString("10.0.0.5"));
    t.setPort("503");
    QCOMPARE(t.port(), QString("503"));
    QCOMPARE(t.timeout(), 2000);
}

void TestModbusTransport::factory_data()
{
    QTest::addColumn<QString>("commType");
    QTest::addColumn<QString>("error");
    QTest::newRow("socket") << "SocketInterface" << "";
    QTest::newRow("pipe") << "PipeInterface" << "Unsupported Class";
    QTest::newRow("empty") << "" << "Unknown Class";
    QTest::newRow("other") << "socketinterface" << "Unknown Class";
}

void TestModbusTransport::factory()
{
    QFETCH(QString, commType);
    QFETCH(QString, error);
    auto d = std::make_shared<TvdModbusDescriptorIp>(0, "127.0.0.1");
    d->commType = commType;
    QObject owner;
    try {
        ModbusCommIfc *t = ModbusCommIfcFactory::GetIfc(d, &owner);
        QVERIFY(error.isEmpty());
        QVERIFY(qobject_cast<ModbusCommSocketIfc *>(t));
        QCOMPARE(t->parent(), &owner);
        QCOMPARE(t->descriptor(), TvdModbusDescriptorPtr(d));
    } catch (const ModbusError &e) {
        QCOMPARE(QString(e.what()), error);
    }
}

void TestModbusTransport::connectsByAddressOrHostName_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("IPv4") << "127.0.0.1";
    QTest::newRow("host name") << "localhost";
}

void TestModbusTransport::connectsByAddressOrHostName()
{
    QFETCH(QString, address);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Link link(descriptorFor(address, server.serverPort()));
    link.port.Attach();
    QVERIFY(link.connects.wait(5000));
    QVERIFY(link.port.connected());
    QCOMPARE(link.errors.size(), 0);
}

void TestModbusTransport::refusedConnectionIsAnIoError()
{
    Link link(descriptorFor("127.0.0.1", closedPort()));
    link.port.Attach();
    QVERIFY(link.errors.wait(5000));
    QVERIFY(!link.port.connected());
    QTest::qWait(20);
    QCOMPARE(link.errors.size(), 1); // one failure, one event
    QCOMPARE(link.closes.size() + link.connects.size(), 0);
}

void TestModbusTransport::portOutsideRangeIsAnIoError_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("0") << "0";
    QTest::newRow("abc") << "abc";
    QTest::newRow("65536") << "65536";
    QTest::newRow("negative") << "-502";
}

void TestModbusTransport::portOutsideRangeIsAnIoError()
{
    QFETCH(QString, port);
    Link link(std::make_shared<TvdModbusDescriptorIp>(0, "127.0.0.1", "", "", port));
    link.port.Attach();
    QCOMPARE(link.errors.size(), 0); // reported from the event loop, as any failure
    QVERIFY(link.errors.wait(10000));
    QVERIFY(!link.port.connected());
}

void TestModbusTransport::peerCloseRaisesOneClose()
{
    ServedLink s;
    Link &link = *s.link;
    QTcpSocket *peer = s.connect();
    QVERIFY(peer);
    peer->disconnectFromHost();
    QVERIFY(link.closes.wait(5000));
    QVERIFY(!link.port.connected());
    QTest::qWait(20);
    QCOMPARE(link.closes.size(), 1);
    QCOMPARE(link.errors.size(), 0);
    QVERIFY_THROWS_EXCEPTION(ModbusError, link.port.RequestHoldingRegisters(254, 4101, 1));

    // The same port connects again.
    QVERIFY(s.connect());
    QCOMPARE(link.connects.size(), 2);
}

void TestModbusTransport::closeBeforeConnectEndsTheAttempt()
{
    ServedLink s;
    Link &link = *s.link;
    link.port.Attach();
    link.port.Detach();
    QTest::qWait(100);
    QCOMPARE(link.connects.size() + link.closes.size() + link.errors.size(), 0);
    QVERIFY(!link.port.connected());
}

void TestModbusTransport::reopenDropsTheFormerSocket()
{
    ServedLink s;
    QTcpSocket *first = s.connect();
    QVERIFY(first);
    QSignalSpy firstGone(first, &QTcpSocket::disconnected);
    QVERIFY(s.connect());
    QTRY_COMPARE_WITH_TIMEOUT(firstGone.size(), 1, 5000); // no second live connection to the controller
    QCOMPARE(s.link->connects.size(), 2);
    QCOMPARE(s.link->closes.size() + s.link->errors.size(), 0);
}

void TestModbusTransport::ownCloseRaisesNothing()
{
    ServedLink s;
    Link &link = *s.link;
    QTcpSocket *peer = s.connect();
    QVERIFY(peer);
    QSignalSpy peerGone(peer, &QTcpSocket::disconnected);
    link.transport.setAddress("127.0.0.2");
    QCOMPARE(link.transport.ipAddr(), QString("127.0.0.2"));
    QTRY_COMPARE_WITH_TIMEOUT(peerGone.size(), 1, 5000);
    QTest::qWait(20);
    QCOMPARE(link.closes.size() + link.errors.size(), 0);
}

void TestModbusTransport::writeWithoutConnectionThrows()
{
    ModbusCommSocketIfc t(descriptorFor("127.0.0.1", 502));
    QVERIFY_THROWS_EXCEPTION(ModbusError, t.write("x"));
    t.close(); // never opened: nothing to do
    QByteArray buffer("stale");
    t.read(buffer);
    QVERIFY(buffer.isEmpty());
}

// More than the kernel takes at once: what it refuses waits in the socket,
// and what is written after it follows it, byte for byte.
void TestModbusTransport::writesKeepTheirOrderWhenTheKernelRefusesPart()
{
    ServedLink s;
    QTcpSocket *peer = s.connect();
    QVERIFY(peer);
    QByteArray large(16 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 4096);
    const QByteArray tail1("first after"), tail2("second after");
    s.link->transport.write(large);
    s.link->transport.write(tail1);
    s.link->transport.write(tail2);

    const QByteArray expected = large + tail1 + tail2;
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    while (received.size() < expected.size() && clock.elapsed() < 20000) {
        if (!peer->waitForReadyRead(200))
            QCoreApplication::processEvents(); // lets the link's socket send what it holds
        received += peer->readAll();
    }
    QCOMPARE(received.size(), expected.size());
    QVERIFY(received == expected);
    QCOMPARE(s.link->closes.size() + s.link->errors.size(), 0);
}

// The kernel takes part of a large write and the rest waits in the
// transport; the peer then reads all the kernel took, so that the kernel has
// room again before the transport has had a chance to send the rest. What is
// written now must still go behind the rest.
void TestModbusTransport::writeAfterAPartlyTakenOneQueuesBehindIt()
{
    ServedLink s;
    QTcpSocket *peer = s.connect();
    QVERIFY(peer);
    const int fd = otherEndOf(*peer);
    QVERIFY(fd >= 0);
    const int small = 64 * 1024;
    QCOMPARE(::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    QByteArray large(4 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 4096);
    s.link->transport.write(large);

    // Everything the kernel took is read, without the event loop, until
    // nothing of it is left in the kernel's send queue.
    // The kernel hands loopback bytes over at once: a long run of waits that
    // bring nothing while bytes are still queued means it never will.
    QByteArray received;
    int emptyWaits = 0;
    for (;;) {
        int queued = 0;
        QCOMPARE(::ioctl(fd, SIOCOUTQ, &queued), 0);
        if (queued == 0 && peer->bytesAvailable() == 0 && !peer->waitForReadyRead(0))
            break;
        if (peer->bytesAvailable() > 0 || peer->waitForReadyRead(100)) {
            received += peer->readAll();
            emptyWaits = 0;
        } else {
            QVERIFY2(++emptyWaits < 600, "the kernel's queue never emptied");
        }
    }
    QVERIFY2(received.size() < large.size(), "the kernel took the whole write: nothing waited");
    const QByteArray tail("written while the rest waits");
    s.link->transport.write(tail);

    const QByteArray expected = large + tail;
    emptyWaits = 0;
    while (received.size() < expected.size() && emptyWaits < 600) {
        if (!peer->waitForReadyRead(100))
            QCoreApplication::processEvents(); // lets the link send what it holds
        const QByteArray more = peer->readAll();
        emptyWaits = more.isEmpty() ? emptyWaits + 1 : 0;
        received += more;
    }
    QCOMPARE(received.size(), expected.size());
    QVERIFY(received == expected);
    QCOMPARE(s.link->closes.size() + s.link->errors.size(), 0);
}

void TestModbusTransport::bytesSentBeforeTheCloseArriveFirst_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("close") << false;
    QTest::newRow("reset") << true;
}

// A reply the controller sent just before it went is handed over before the
// close, and a reset reads as the peer's close, not a failure of the network.
void TestModbusTransport::bytesSentBeforeTheCloseArriveFirst()
{
    QFETCH(bool, reset);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    ModbusCommSocketIfc transport(descriptorFor("127.0.0.1", server.serverPort()));
    QSignalSpy connects(&transport, &ModbusCommIfc::connectedEvent);
    QSignalSpy closes(&transport, &ModbusCommIfc::closedEvent);
    QSignalSpy errors(&transport, &ModbusCommIfc::ioErrorEvent);
    QByteArray received;
    QStringList order;
    connect(&transport, &ModbusCommIfc::dataEvent, this, [&] {
        QByteArray bytes;
        transport.read(bytes);
        received += bytes;
        order << "data";
    });
    connect(&transport, &ModbusCommIfc::closedEvent, this, [&] { order << "close"; });
    transport.open();
    QVERIFY(connects.wait(5000));
    QVERIFY(server.hasPendingConnections() || server.waitForNewConnection(5000));
    QTcpSocket *peer = server.nextPendingConnection();

    const QByteArray reply = QByteArray::fromHex("0001 0000 0005 01 03 02 1234");
    peer->write(reply);
    QVERIFY(peer->waitForBytesWritten(5000));
    if (reset) {
        // Nothing lingers: the kernel answers the close with a reset.
        const linger abortive{1, 0};
        QCOMPARE(::setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive), 0);
    }
    peer->abort();
    QVERIFY(closes.wait(5000));
    if (!reset) {
        QCOMPARE(received, reply);
        QCOMPARE(order.first(), QString("data"));
    }
    QCOMPARE(order.last(), QString("close"));
    QCOMPARE(closes.size(), 1);
    QCOMPARE(errors.size(), 0);
    QVERIFY_THROWS_EXCEPTION(ModbusError, transport.write("x"));
}

// The owner of a link may end it from the link's own event, here the last
// link of all, so that the watch over the sockets goes too.
void TestModbusTransport::transportMayGoInItsOwnDataHandler()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto *transport = new ModbusCommSocketIfc(descriptorFor("127.0.0.1", server.serverPort()));
    QPointer<ModbusCommSocketIfc> alive(transport);
    QSignalSpy connects(transport, &ModbusCommIfc::connectedEvent);
    connect(transport, &ModbusCommIfc::dataEvent, this, [transport] { delete transport; });
    transport->open();
    QVERIFY(connects.wait(5000));
    QVERIFY(server.hasPendingConnections() || server.waitForNewConnection(5000));
    QTcpSocket *peer = server.nextPendingConnection();
    peer->write("ab");
    QTRY_VERIFY_WITH_TIMEOUT(!alive, 5000);
    peer->write("cd"); // to a socket that is gone
    QTest::qWait(50);
}

QTEST_GUILESS_MAIN(TestModbusTransport)
#include "tst_ModbusTransport.moc"
