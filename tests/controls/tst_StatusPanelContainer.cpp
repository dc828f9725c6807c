#include <QtTest>

#include "controls/StatusPanelContainer.h"
#include "controls/StatusPanelStates.h"
#include "modbus/ModbusPort.h"
#include "modules/VantrelDataLogger.h"
#include "support/FakePanel.h"
#include "support/LoopbackController.h"

#include <memory>

namespace {
using S = StatusPanelStates;
constexpr int RECONNECT_MS = 600;

PollTimings fastTimings()
{
    PollTimings t;
    t.reconnectMs = RECONNECT_MS;
    t.replyTimeoutMs = 300;
    return t;
}

TvdModbusDescriptorIpPtr descriptorFor(quint16 port, double id = 0, const QString &name = {})
{
    return std::make_shared<TvdModbusDescriptorIp>(id, QStringLiteral("127.0.0.1"), name, QString(),
                                                   QString::number(port));
}

// A container on a loopback controller, with its fake panel.
struct Device
{
    FakePanel *panel = new FakePanel;
    std::unique_ptr<StatusPanelContainer> container;
    std::unique_ptr<QSignalSpy> connects, closes, errors;

    Device(quint16 port, bool enabled = true, double id = 0, const QString &name = {})
        : container(StatusPanelContainer::Open(descriptorFor(port, id, name), panel, enabled, fastTimings()))
    {
        connects = std::make_unique<QSignalSpy>(container.get(), &StatusPanelContainer::connectedEvent);
        closes = std::make_unique<QSignalSpy>(container.get(), &StatusPanelContainer::closedEvent);
        errors = std::make_unique<QSignalSpy>(container.get(), &StatusPanelContainer::ioErrorEvent);
    }

    // One request answered on the current connection.
    bool answerOne()
    {
        QSignalSpy rx(container.get(), &StatusPanelContainer::rxEvent);
        return container->port()->RequestHoldingRegisters(254, 16385, 6) && rx.wait(2000);
    }

    QStringList texts() const
    {
        QStringList list;
        for (const FakePanel::State &s : panel->states)
            list << s.state + QLatin1Char('/') + s.text;
        return list;
    }
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort()
{
    LoopbackController probe;
    if (!probe.listen())
        return 0;
    return probe.port();
}
} // namespace

class TestStatusPanelContainer : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheDescriptorsIdentity_data();
    void opensWithTheDescriptorsIdentity();
    void relaysThePanelsEvents();
    void answeredConnectionIsRetriedAtOnceEveryTime();
    void acceptAndCloseFallsBackToTheReconnectTimer();
    void unreachableDeviceIsTriedEveryInterval();
};

void TestStatusPanelContainer::opensWithTheDescriptorsIdentity_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<double>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("shownId");
    QTest::addColumn<QString>("state");
    QTest::newRow("saved device") << true << 0x1A2B3C4D * 1.0 << "Barn" << quint32(0x1A2B3C4D) << S::STATE_CONNECTING;
    QTest::newRow("announced device") << true << 0.0 << "" << quint32(0) << S::STATE_CONNECTING;
    QTest::newRow("disabled static entry") << false << 0.0 << "" << quint32(0) << S::STATE_DISABLED;
    QTest::newRow("id that no controller has") << true << -5.0 << "" << quint32(0) << S::STATE_CONNECTING;
}

void TestStatusPanelContainer::opensWithTheDescriptorsIdentity()
{
    QFETCH(bool, enabled);
    QFETCH(double, id);
    QFETCH(QString, name);
    QFETCH(quint32, shownId);
    QFETCH(QString, state);
    LoopbackController controller;
    QVERIFY(controller.listen());

    Device d(controller.port(), enabled, id, name);
    QVERIFY(d.container);
    const QString key = QStringLiteral("127.0.0.1:%1").arg(controller.port());
    QCOMPARE(d.container->key(), key);
    QCOMPARE(d.panel->addressKey, key);
    QCOMPARE(d.panel->deviceId, shownId);
    QCOMPARE(d.container->logger()->DeviceId(), shownId);
    QCOMPARE(d.panel->deviceName, name);
    // Shown before any reply.
    QCOMPARE(d.texts(), QStringList{state + "/"});
    QCOMPARE(d.container->activeState(), StatusPanelContainer::A_STATE_INITIAL);
    QCOMPARE(d.container->ConnAttempts(), StatusPanelContainer::K_CONN_ATTEMPTS);

    if (enabled) {
        QVERIFY(d.connects->wait(2000));
        QVERIFY(d.container->connected());
        QCOMPARE(d.panel->resets, 1);
    } else {
        QTest::qWait(150);
        QCOMPARE(controller.acceptedConnections(), 0);
        QVERIFY(!d.container->connected());
    }
}

void TestStatusPanelContainer::relaysThePanelsEvents()
{
    Device d(closedPort(), false);
    QSignalSpy transactions(d.container.get(), &StatusPanelContainer::transactionEvent);
    QSignalSpy names(d.container.get(), &StatusPanelContainer::nameFound);
    QSignalSpy removes(d.container.get(), &StatusPanelContainer::removeEvent);
    QSignalSpy colors(d.container.get(), &StatusPanelContainer::colorChanged);

    d.panel->dispatch(nullptr);
    emit d.panel->nameFound(QStringLiteral("Shed"));
    emit d.panel->removeRequested();
    emit d.panel->colorChanged(0x123456);

    QCOMPARE(transactions.size(), 1);
    QCOMPARE(names.value(0).value(0).toString(), QStringLiteral("Shed"));
    QCOMPARE(removes.size(), 1);
    QCOMPARE(colors.value(0).value(0).toUInt(), 0x123456u);
}

// A connection that carried an answer and is then lost is made again at
// once, however often that happens: each answered connection gives back the
// immediate attempts.
void TestStatusPanelContainer::answeredConnectionIsRetriedAtOnceEveryTime()
{
    LoopbackController controller;
    QVERIFY(controller.listen());
    Device d(controller.port());
    QVERIFY(d.connects->wait(2000));

    for (int round = 1; round <= 5; ++round) {
        QVERIFY(d.answerOne());
        QCOMPARE(d.container->ConnAttempts(), StatusPanelContainer::K_CONN_ATTEMPTS);
        d.panel->active = true;
        QElapsedTimer lost;
        lost.start();
        controller.closeConnections();
        QVERIFY(d.closes->wait(2000));
        QCOMPARE(d.closes->last().value(0).toBool(), true);
        QCOMPARE(d.panel->lastState(), S::STATE_CONNECTING);
        QCOMPARE(d.panel->lastText(), QStringLiteral("Retrying"));
        QVERIFY(!d.panel->active); // reads stop while the connection is down
        QVERIFY(!d.container->connected());
        QVERIFY(d.connects->wait(2000));
        QVERIFY2(lost.elapsed() < RECONNECT_MS / 2, "reconnected at once, not after the timer");
        QCOMPARE(controller.acceptedConnections(), round + 1);
        QCOMPARE(d.panel->resets, round + 1);
    }
    QCOMPARE(d.errors->size(), 0);
}

// A controller that accepts every connection and drops it before answering
// gets the three immediate attempts, then one attempt per reconnect
// interval: it is not reconnected in a tight loop.
void TestStatusPanelContainer::acceptAndCloseFallsBackToTheReconnectTimer()
{
    LoopbackController controller;
    QVERIFY(controller.listen());
    controller.setCloseAfterAccept(true);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> accepts;
    connect(&controller, &LoopbackController::connectionAccepted, this, [&] { accepts << clock.elapsed(); });

    Device d(controller.port());
    QVERIFY(QTest::qWaitFor([&] { return d.closes->size() >= 6; }, 5000));

    // Connecting, three immediate attempts, then the wait.
    const QStringList expected{S::STATE_CONNECTING + "/",     S::STATE_CONNECTING + "/Retrying",
                               S::STATE_CONNECTING + "/Retrying", S::STATE_CONNECTING + "/Retrying",
                               S::STATE_BUSY + "/Busy"};
    QCOMPARE(d.texts().mid(0, 5), expected);
    for (int i = 5; i < d.texts().size(); ++i)
        QCOMPARE(d.texts().at(i), S::STATE_BUSY + "/Busy");
    QCOMPARE(d.closes->at(3).value(0).toBool(), false);

    QVERIFY(accepts.size() >= 6);
    // The first four follow each other at once; every later one waits.
    QVERIFY2(accepts[3] - accepts[0] < RECONNECT_MS / 2, qPrintable(QString::number(accepts[3] - accepts[0])));
    for (int i = 4; i < accepts.size(); ++i) {
        const qint64 gap = accepts[i] - accepts[i - 1];
        QVERIFY2(gap >= RECONNECT_MS * 9 / 10, qPrintable(QStringLiteral("gap %1 ms").arg(gap)));
        QVERIFY2(gap < RECONNECT_MS * 2, qPrintable(QStringLiteral("gap %1 ms").arg(gap)));
    }
    QVERIFY(d.container->ConnAttempts() <= 0);
}

// Nothing listens: every attempt ends in an I/O error, shown as "Device Not
// Available", and the next attempt comes one reconnect interval later. Once
// the device is there, it connects and the timer stops.
void TestStatusPanelContainer::unreachableDeviceIsTriedEveryInterval()
{
    const quint16 port = closedPort();
    QVERIFY(port != 0);
    QElapsedTimer clock;
    clock.start();
    Device d(port);
    QList<qint64> failures;
    connect(d.container.get(), &StatusPanelContainer::ioErrorEvent, this, [&] { failures << clock.elapsed(); });

    QVERIFY(QTest::qWaitFor([&] { return failures.size() >= 3; }, 5000));
    QCOMPARE(d.panel->lastState(), S::STATE_BUSY);
    QCOMPARE(d.panel->lastText(), QStringLiteral("<font size='10'>Device Not Available</font>"));
    for (int i = 1; i < failures.size(); ++i) {
        const qint64 gap = failures[i] - failures[i - 1];
        QVERIFY2(gap >= RECONNECT_MS * 9 / 10 && gap < RECONNECT_MS * 2,
                 qPrintable(QStringLiteral("gap %1 ms").arg(gap)));
    }
    QCOMPARE(d.closes->size(), 0);
    QCOMPARE(d.container->ConnAttempts(), StatusPanelContainer::K_CONN_ATTEMPTS);

    LoopbackController controller;
    QVERIFY(controller.listen(port));
    QVERIFY(d.connects->wait(RECONNECT_MS * 3));
    QVERIFY(!d.container->reconnectTimer().isActive());
    QVERIFY(d.container->connected());
}

QTEST_GUILESS_MAIN(TestStatusPanelContainer)
#include "tst_StatusPanelContainer.moc"
