#include <QHostAddress>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include "modbus/ModbusIfc.h"

namespace {

// Announcements go to the listener's port on loopback; the sender is bound to
// a loopback address of its own, which is the address the listener reports.
class Announcer
{
public:
    explicit Announcer(const QString &from = QStringLiteral("127.0.0.1"))
    {
        QVERIFY2(_socket.bind(QHostAddress(from), 0), qPrintable(_socket.errorString()));
    }

    void send(quint16 to, const QByteArray &datagram)
    {
        QCOMPARE(_socket.writeDatagram(datagram, QHostAddress::LocalHost, to), qint64(datagram.size()));
    }

private:
    QUdpSocket _socket;
};

QByteArray announcement(quint16 port, const QByteArray &address = QByteArray::fromHex("c0a80105"))
{
    return address + QByteArray(1, char(port & 0xff)) + QByteArray(1, char(port >> 8));
}

// The listener on a clock of the test's own.
struct Listener
{
    Listener()
    {
        ifc.setClock([this] { return clock; });
        QVERIFY2(ifc.AutoDetect(true), qPrintable(ifc.errorString()));
        QVERIFY(ifc.listenPort() != 0);
    }

    qint64 clock = 1000;
    ModbusIfc ifc{0};
    QSignalSpy detected{&ifc, &ModbusIfc::deviceDetected};
    QSignalSpy silent{&ifc, &ModbusIfc::deviceSilent};
    QSignalSpy limit{&ifc, &ModbusIfc::detectionLimitReached};

    void advance(qint64 ms)
    {
        clock += ms;
        ifc.ExpireSilent();
    }
    // Announces from `count` senders of their own, from sender `first` on,
    // one at a time so that the
    // socket's buffer never overflows, each reported before the next.
    void fill(int count, int first = 0)
    {
        for (int n = first; n < first + count; ++n) {
            const qsizetype before = detected.size();
            Announcer(senderAddress(n)).send(ifc.listenPort(), announcement(quint16(1000 + n)));
            QTRY_COMPARE_WITH_TIMEOUT(detected.size(), before + 1, 5000);
        }
    }
    // Sender n's own loopback address, 127.0.1.1 onwards.
    static QString senderAddress(int n) { return QStringLiteral("127.0.%1.%2").arg(1 + n / 200).arg(n % 200 + 1); }
};

} // namespace

class tst_ModbusIfc : public QObject
{
    Q_OBJECT

private slots:
    void reportsAnnouncedPort_data();
    void reportsAnnouncedPort();
    void malformedDatagramIsIgnored_data();
    void malformedDatagramIsIgnored();
    void eachSenderIsReportedOnce();
    void silentSendersGiveUpTheirPlaces();
    void limitIsToldOnceWhenAnsweringDevicesHoldEveryPlace();
    void switchingOffAndOnKeepsHeardSenders();
    void switchingOffFromTheEventStopsAtOnce();
    void senderOutsideLocalNetworksIsIgnored();
    void localNetworksIncludeLoopbackAndInterfaces();
    void portInUseIsReported();
};

void tst_ModbusIfc::reportsAnnouncedPort_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<quint16>("port");

    QTest::newRow("F6 01 is 502") << QByteArray::fromHex("0a000005f601") << quint16(502);
    QTest::newRow("02 02 is 514") << QByteArray::fromHex("0a0000050202") << quint16(514);
    QTest::newRow("lowest port") << announcement(1) << quint16(1);
    QTest::newRow("highest port") << announcement(65535) << quint16(65535);
    QTest::newRow("trailing bytes unread") << announcement(1502) + QByteArray(200, 'x') << quint16(1502);
}

// The datagram's own address bytes (here 192.168.1.5 or 10.0.0.5) never
// matter: the controller is reached at the sender's address.
void tst_ModbusIfc::reportsAnnouncedPort()
{
    QFETCH(QByteArray, datagram);
    QFETCH(quint16, port);

    Listener l;
    Announcer controller;
    controller.send(l.ifc.listenPort(), datagram);

    QVERIFY(l.detected.wait(10000));
    QCOMPARE(l.detected.size(), 1);
    QCOMPARE(l.detected.at(0).at(0).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(l.detected.at(0).at(1).value<quint16>(), port);
    QCOMPARE(l.ifc.detectedIps(), QStringList{QStringLiteral("127.0.0.1")});
}

void tst_ModbusIfc::malformedDatagramIsIgnored_data()
{
    QTest::addColumn<QByteArray>("datagram");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("five bytes") << QByteArray::fromHex("0a000005f6");
    QTest::newRow("port 0") << announcement(0);
}

// A bad datagram neither raises an event nor hides the sender: its next
// proper announcement is still reported.
void tst_ModbusIfc::malformedDatagramIsIgnored()
{
    QFETCH(QByteArray, datagram);

    Listener l;
    Announcer controller;
    controller.send(l.ifc.listenPort(), datagram);
    controller.send(l.ifc.listenPort(), announcement(503));

    QVERIFY(l.detected.wait(10000));
    QTest::qWait(50);
    QCOMPARE(l.detected.size(), 1);
    QCOMPARE(l.detected.at(0).at(1).value<quint16>(), quint16(503));
}

void tst_ModbusIfc::eachSenderIsReportedOnce()
{
    Listener l;
    Announcer first;
    Announcer second(QStringLiteral("127.0.0.2"));
    const quint16 to = l.ifc.listenPort();

    first.send(to, announcement(502));
    first.send(to, announcement(503));   // a changed port is not seen
    second.send(to, announcement(504));
    first.send(to, announcement(502));

    QTRY_COMPARE_WITH_TIMEOUT(l.detected.size(), 2, 10000);
    QTest::qWait(50);
    QCOMPARE(l.detected.size(), 2);
    QCOMPARE(l.detected.at(0), (QVariantList{QStringLiteral("127.0.0.1"), quint16(502)}));
    QCOMPARE(l.detected.at(1), (QVariantList{QStringLiteral("127.0.0.2"), quint16(504)}));
    QCOMPARE(l.ifc.detectedIps(), (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}));
}

// Senders that never answer fill the places for no longer than the silence
// limit; one that found no place is not marked heard, so it counts once a
// place is free.
void tst_ModbusIfc::silentSendersGiveUpTheirPlaces()
{
    Listener l;
    const quint16 to = l.ifc.listenPort();
    l.fill(ModbusIfc::MAX_DETECTED);
    QCOMPARE(l.ifc.listedCount(), ModbusIfc::MAX_DETECTED);
    const QString late = Listener::senderAddress(ModbusIfc::MAX_DETECTED);
    Announcer(late).send(to, announcement(1502));

    l.advance(ModbusIfc::SILENCE_LIMIT_MS - 1);
    QCOMPARE(l.silent.size(), 0);
    l.advance(1);
    QCOMPARE(l.silent.size(), ModbusIfc::MAX_DETECTED);
    QCOMPARE(l.silent.first().first().toString(), Listener::senderAddress(0));
    QCOMPARE(l.silent.last().first().toString(), Listener::senderAddress(ModbusIfc::MAX_DETECTED - 1));
    QCOMPARE(l.ifc.listedCount(), 0);

    // A silent sender stays heard; the one turned away is reported now, as
    // the only report since the places filled.
    Announcer(Listener::senderAddress(0)).send(to, announcement(1000));
    Announcer(late).send(to, announcement(1502));
    QTRY_COMPARE_WITH_TIMEOUT(l.detected.size(), ModbusIfc::MAX_DETECTED + 1, 5000);
    QCOMPARE(l.detected.last(), (QVariantList{late, quint16(1502)}));
    QCOMPARE(l.limit.size(), 0); // the places were never held by devices that answered
    l.advance(ModbusIfc::SILENCE_LIMIT_MS);
    QCOMPARE(l.silent.size(), ModbusIfc::MAX_DETECTED + 1);
    QCOMPARE(l.silent.size(), l.detected.size());
}

void tst_ModbusIfc::limitIsToldOnceWhenAnsweringDevicesHoldEveryPlace()
{
    Listener l;
    const quint16 to = l.ifc.listenPort();
    l.fill(ModbusIfc::MAX_DETECTED - 1);
    for (const QVariantList &report : std::as_const(l.detected))
        l.ifc.DeviceAnswered(report.first().toString());
    // The last place is held by one that has not answered yet: no word.
    l.fill(1, ModbusIfc::MAX_DETECTED - 1);
    const QString last = Listener::senderAddress(ModbusIfc::MAX_DETECTED - 1);
    l.ifc.DeviceAnswered(last);
    QCOMPARE(l.ifc.answeredCount(), ModbusIfc::MAX_DETECTED);

    const QString turnedAway = Listener::senderAddress(ModbusIfc::MAX_DETECTED);
    Announcer(turnedAway).send(to, announcement(2000));
    QVERIFY(l.limit.wait(5000));
    QCOMPARE(l.limit.first().first().toInt(), ModbusIfc::MAX_DETECTED);
    l.advance(10 * ModbusIfc::SILENCE_LIMIT_MS); // devices that answered stay
    QCOMPARE(l.silent.size(), 0);

    // A place that comes free is taken by the next new sender, not by the
    // one that left (it stays heard); the limit is not told again.
    l.ifc.DeviceLeft(Listener::senderAddress(7));
    QCOMPARE(l.ifc.listedCount(), ModbusIfc::MAX_DETECTED - 1);
    Announcer(Listener::senderAddress(7)).send(to, announcement(1007));
    Announcer(turnedAway).send(to, announcement(2000));
    QTRY_COMPARE_WITH_TIMEOUT(l.detected.size(), ModbusIfc::MAX_DETECTED + 1, 5000);
    QCOMPARE(l.detected.last(), (QVariantList{turnedAway, quint16(2000)}));
    QCOMPARE(l.limit.size(), 1);
}

void tst_ModbusIfc::switchingOffAndOnKeepsHeardSenders()
{
    Listener l;
    Announcer first;
    first.send(l.ifc.listenPort(), announcement(502));
    QVERIFY(l.detected.wait(10000));

    QVERIFY(l.ifc.AutoDetect(true));   // already listening: goes on as before
    QVERIFY(l.ifc.AutoDetect(false));
    QVERIFY(!l.ifc.isListening());
    QVERIFY(l.ifc.AutoDetect(true));
    QVERIFY(l.ifc.isListening());

    Announcer second(QStringLiteral("127.0.0.3"));
    first.send(l.ifc.listenPort(), announcement(502));
    second.send(l.ifc.listenPort(), announcement(505));
    QVERIFY(l.detected.wait(10000));
    QTest::qWait(50);
    QCOMPARE(l.detected.size(), 2);
    QCOMPARE(l.detected.at(1).at(0).toString(), QStringLiteral("127.0.0.3"));
}

// The root may switch listening off while handling an announcement; datagrams
// already queued behind it are then dropped, and the socket outlives the read.
void tst_ModbusIfc::switchingOffFromTheEventStopsAtOnce()
{
    Listener l;
    QObject::connect(&l.ifc, &ModbusIfc::deviceDetected, &l.ifc, [&] { l.ifc.AutoDetect(false); });
    Announcer first;
    Announcer second(QStringLiteral("127.0.0.2"));
    first.send(l.ifc.listenPort(), announcement(502));
    second.send(l.ifc.listenPort(), announcement(503));

    QVERIFY(l.detected.wait(10000));
    QTest::qWait(50);
    QCOMPARE(l.detected.size(), 1);
    QVERIFY(!l.ifc.isListening());
}

// Only 127.0.0.1/32 counts as local here, so 127.0.0.2 stands for a host
// beyond a router.
void tst_ModbusIfc::senderOutsideLocalNetworksIsIgnored()
{
    Listener l;
    l.ifc.setNetworkSource([] {
        return QList<ModbusIfc::Network>{{QHostAddress(QStringLiteral("127.0.0.1")), 32}};
    });
    Announcer foreign(QStringLiteral("127.0.0.2"));
    Announcer local;
    foreign.send(l.ifc.listenPort(), announcement(502));
    local.send(l.ifc.listenPort(), announcement(506));

    QVERIFY(l.detected.wait(10000));
    QTest::qWait(50);
    QCOMPARE(l.detected.size(), 1);
    QCOMPARE(l.detected.at(0).at(0).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(l.ifc.detectedIps(), QStringList{QStringLiteral("127.0.0.1")});

    // The foreign sender was not marked heard: once its network is local it counts.
    l.ifc.setNetworkSource({});
    foreign.send(l.ifc.listenPort(), announcement(502));
    QVERIFY(l.detected.wait(10000));
    QCOMPARE(l.detected.at(1).at(0).toString(), QStringLiteral("127.0.0.2"));
}

void tst_ModbusIfc::localNetworksIncludeLoopbackAndInterfaces()
{
    const auto networks = ModbusIfc::LocalNetworks();
    const auto inAny = [&](const QHostAddress &address) {
        return std::any_of(networks.begin(), networks.end(),
                           [&](const ModbusIfc::Network &n) { return address.isInSubnet(n); });
    };
    QVERIFY(inAny(QHostAddress(QStringLiteral("127.0.0.1"))));
    QVERIFY(inAny(QHostAddress(QStringLiteral("127.255.0.9"))));
    QVERIFY(!inAny(QHostAddress(QStringLiteral("::1"))));

    for (const QNetworkInterface &ifc : QNetworkInterface::allInterfaces()) {
        if (!ifc.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : ifc.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                QVERIFY2(inAny(entry.ip()), qPrintable(entry.ip().toString()));
        }
    }
}

void tst_ModbusIfc::portInUseIsReported()
{
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    const quint16 taken = holder.localPort();

    ModbusIfc ifc(taken);
    QSignalSpy detected(&ifc, &ModbusIfc::deviceDetected);
    QVERIFY(!ifc.AutoDetect(true));
    QVERIFY(!ifc.isListening());
    QVERIFY2(ifc.errorString().contains(QString::number(taken)), qPrintable(ifc.errorString()));

    // Switching off without a socket is harmless, and once the port is free
    // listening starts.
    QVERIFY(ifc.AutoDetect(false));
    holder.close();
    QVERIFY2(ifc.AutoDetect(true), qPrintable(ifc.errorString()));
    QVERIFY(ifc.errorString().isEmpty());
    Announcer controller;
    controller.send(taken, announcement(502));
    QVERIFY(detected.wait(10000));
}

QTEST_GUILESS_MAIN(tst_ModbusIfc)
#include "tst_ModbusIfc.moc"
