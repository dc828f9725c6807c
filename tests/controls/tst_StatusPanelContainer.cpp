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
constexpr int RECONNECT_MS = 400;
// A coarse timer may fire up to 5 % early.
constexpr int RECONNECT_AT_LEAST_MS = RECONNECT_MS * 95 / 100;
constexpr int WAIT_MS = 5000;

PollTimings fastTimings(int reconnectMs = RECONNECT_MS)
{
    PollTimings t;
    t.reconnectMs = reconnectMs;
    t.replyTimeoutMs = 60000; // no answer here may be lost to it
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

    Device(quint16 port, bool enabled = true, double id = 0, const QString &name = {},
           const PollTimings &timings = fastTimings())
        : container(StatusPanelContainer::Open(descriptorFor(port, id, name), panel, enabled, timings))
    {
        connects = std::make_unique<QSignalSpy>(container.get(), &StatusPanelContainer::connectedEvent);
        closes = std::make_unique<QSignalSpy>(container.get(), &StatusPanelContainer::closedEvent);
        errors = std::make_unique<QSignalSpy>(container.get(), &StatusPanelContainer::ioErrorEvent);
    }

    // One request answered on the current connection.
    bool answerOne()
    {
        QSignalSpy rx(container.get(), &StatusPanelContainer::rxEvent);
        return container->port()->RequestHoldingRegisters(254, 16385, 6) && rx.wait(WAIT_MS);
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
        QVERIFY(d.connects->wait(WAIT_MS));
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
    // A reconnect wait far beyond the test's deadlines: every connection
    // made here was made without it.
    Device d(controller.port(), true, 0, {}, fastTimings(3600 * 1000));
    QVERIFY(d.connects->wait(WAIT_MS));

    for (int round = 1; round <= 5; ++round) {
        QVERIFY(d.answerOne());
        QCOMPARE(d.container->ConnAttempts(), StatusPanelContainer::K_CONN_ATTEMPTS);
        d.panel->active = true;
        controller.closeConnections();
        QVERIFY(d.closes->wait(WAIT_MS));
        QCOMPARE(d.closes->last().value(0).toBool(), true);
        QCOMPARE(d.panel->lastState(), S::STATE_CONNECTING);
        QCOMPARE(d.panel->lastText(), QStringLiteral("Retrying"));
        QVERIFY(!d.panel->active); // reads stop while the connection is down
        QVERIFY(!d.container->connected());
        QVERIFY(!d.container->reconnectTimer().isActive());
        QVERIFY(d.connects->wait(WAIT_MS));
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
    // Whether each close left the device waiting for the reconnect timer.
    QList<bool> waiting;
    connect(d.container.get(), &StatusPanelContainer::closedEvent, this,
            [&] { waiting << d.container->reconnectTimer().isActive(); });
    QVERIFY(QTest::qWaitFor([&] { return d.closes->size() >= 6; }, 4 * WAIT_MS));

    // Connecting, three immediate attempts, then the wait.
    const QStringList expected{S::STATE_CONNECTING + "/",     S::STATE_CONNECTING + "/Retrying",
                               S::STATE_CONNECTING + "/Retrying", S::STATE_CONNECTING + "/Retrying",
                               S::STATE_BUSY + "/Busy"};
    QCOMPARE(d.texts().mid(0, 5), expected);
    for (int i = 5; i < d.texts().size(); ++i)
        QCOMPARE(d.texts().at(i), S::STATE_BUSY + "/Busy");
    // The first three closes are followed by a new attempt at once, every
    // later one by the timer.
    for (int i = 0; i < d.closes->size(); ++i) {
        QCOMPARE(d.closes->at(i).value(0).toBool(), i < 3);
        QCOMPARE(waiting.value(i), i >= 3);
    }

    QVERIFY(accepts.size() >= 6);
    for (int i = 4; i < accepts.size(); ++i) {
        const qint64 gap = accepts[i] - accepts[i - 1];
        QVERIFY2(gap >= RECONNECT_AT_LEAST_MS, qPrintable(QStringLiteral("gap %1 ms").arg(gap)));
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

    QVERIFY(QTest::qWaitFor([&] { return failures.size() >= 3; }, 4 * WAIT_MS));
    QCOMPARE(d.panel->lastState(), S::STATE_BUSY);
    QCOMPARE(d.panel->lastText(), QStringLiteral("<font size='10'>Device Not Available</font>"));
    QVERIFY(d.container->reconnectTimer().isActive());
    for (int i = 1; i < failures.size(); ++i) {
        const qint64 gap = failures[i] - failures[i - 1];
        QVERIFY2(gap >= RECONNECT_AT_LEAST_MS, qPrintable(QStringLiteral("gap %1 ms").arg(gap)));
    }
    QCOMPARE(d.closes->size(), 0);
    QCOMPARE(d.container->ConnAttempts(), StatusPanelContainer::K_CONN_ATTEMPTS);

    LoopbackController controller;
    QVERIFY(controller.listen(port));
    QVERIFY(d.connects->wait(WAIT_MS));
    QVERIFY(!d.container->reconnectTimer().isActive());
    QVERIFY(d.container->connected());
}

QTEST_GUILESS_MAIN(TestStatusPanelContainer)
#include "tst_StatusPanelContainer.moc"
