#include <QtTest>

#include "QuennickSettings.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanel.h"
#include "controls/StatusPanelAdapter.h"
#include "controls/StatusPanelContainer.h"
#include "controls/WriteProgressBox.h"
#include "controls/monitor.h"
#include "controls/menus/MonitorMenuClass.h"
#include "events/TransactionEvent.h"
#include "modules/WritePayload.h"
#include "support/DemoController.h"
#include "support/LoopbackController.h"
#include "utils/SharedTicker.h"

#include <QProgressBar>

#include <array>
#include <memory>

namespace {
using S = StatusPanelStates;

PollTimings fastTimings()
{
    PollTimings t;
    t.pollMs = 100;
    t.progressMs = 10;
    t.reconnectMs = 300;
    t.replyTimeoutMs = 250;
    return t;
}

// A menu that counts its completed transactions.
class CountingMenu : public MonitorMenuClass
{
public:
    using MonitorMenuClass::MonitorMenuClass;
    void transactionComplete(const TransactionPtr &transaction) override { completed.append(transaction); }
    void send(const TransactionPtr &transaction) { SendTransaction(transaction); }
    TransactionPtr write(uint base, const QByteArray &words) { return generateWriteRequest(this, {base, words}); }
    QList<TransactionPtr> completed;
};

// The real status panel of one loopback controller, in a window, behind a
// device container that the poll loop drives.
struct LiveDevice
{
    LoopbackController controller;
    QuennickSettings settings;
    QWidget window;
    StatusPanel *panel = new StatusPanel(&window);
    PollLoop loop{&settings, fastTimings()};
    std::unique_ptr<StatusPanelContainer> container;
    int eventsPastThePanel = 0;

    LiveDevice()
    {
        if (!controller.listen())
            qFatal("no loopback port");
        DemoController::load(controller, controller.port(), QDateTime::currentDateTime());
        // Anything the container should have taken would reach the window.
        VantrelEvent::Listen<VantrelEvent>(&window, TransactionEvent::DATA_EVENT, &window,
                                           [this](VantrelEvent &) { ++eventsPastThePanel; });
        window.resize(800, 480);
        panel->resize(800, 60);
        panel->setAspect(S::STATUS_PANEL_ASPECT_MINI);
        window.show();
        container.reset(StatusPanelContainer::Open(
            std::make_shared<TvdModbusDescriptorIp>(0, QStringLiteral("127.0.0.1"), QString(), QString(),
                                                    QString::number(controller.port())),
            new StatusPanelAdapter(panel), true, fastTimings()));
        loop.Add(container.get());
        loop.Start();
    }
};
// Counts the paints of a widget and its children.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *w)
    {
        w->installEventFilter(this);
        for (QWidget *child : w->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Two rows of a device list, one window, one poll loop, each row behind the
// container of its own loopback controller.
struct TwoRows
{
    QuennickSettings settings;
    PollLoop loop{&settings, fastTimings()};
    QWidget window;
    std::array<LoopbackController, 2> controllers;
    std::array<StatusPanel *, 2> rows{};
    std::array<std::unique_ptr<StatusPanelContainer>, 2> containers;

    TwoRows()
    {
        window.resize(800, 200);
        for (size_t i = 0; i < 2; ++i) {
            if (!controllers[i].listen())
                qFatal("no loopback port");
            DemoController::load(controllers[i], controllers[i].port(), QDateTime::currentDateTime());
            rows[i] = new StatusPanel(&window);
            rows[i]->SetArea(window.rect());
            // One row's height apart, and a little more.
            rows[i]->miniOffset(0, double(i) * (rows[i]->RowRect().height() + 10));
            rows[i]->setAspect(S::STATUS_PANEL_ASPECT_MINI);
            containers[i].reset(StatusPanelContainer::Open(
                std::make_shared<TvdModbusDescriptorIp>(0, QStringLiteral("127.0.0.1"), QString(), QString(),
                                                        QString::number(controllers[i].port())),
                new StatusPanelAdapter(rows[i]), true, fastTimings()));
            loop.Add(containers[i].get());
        }
        window.show();
        loop.Start();
    }
};
} // namespace

class TestStatusPanelAdapter : public QObject
{
    Q_OBJECT

private slots:
    void rowShowsTheControllersValues();
    void rowsWakeOnlyForWhatChanged();
    void connectionStatesReachTheRow();
    void menuHearsOfItsWrite();
    void progressBoxFollowsTheWrites();
    void panelGoesWithItsContainer();
};

// From "Connecting" to a row with the controller's values: the panel's own
// reads are answered from the cache through the container.
void TestStatusPanelAdapter::rowShowsTheControllersValues()
{
    LiveDevice d;
    QSignalSpy names(d.container.get(), &StatusPanelContainer::nameFound);
    QCOMPARE(d.panel->MiniState(), S::STATE_CONNECTING);
    QCOMPARE(d.panel->ipAddress(), d.container->key());
    QCOMPARE(d.panel->DeviceIp(), d.container->key());

    QVERIFY(QTest::qWaitFor([&] { return d.panel->MiniState() == S::STATE_MONITORING; }, 3000));
    QVERIFY(QTest::qWaitFor([&] { return d.panel->Info1Html().contains(QStringLiteral("kWh")); }, 2000));
    QCOMPARE(d.panel->DeviceID(), 12345678u);
    QVERIFY(d.panel->Info2Html().contains(QStringLiteral("<b>Power</b>")));
    QVERIFY(!names.isEmpty());
    QCOMPARE(names.first().value(0).toString(), d.panel->DeviceName());
    QCOMPARE(d.eventsPastThePanel, 0);

    if (const QByteArray dir = qgetenv("VANTREL_TEST_ARTIFACTS"); !dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        d.window.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/live_status_row.png"));
    }
}

// The poll loop stores the same words again and again: the rows read and
// repaint nothing, however many ticks pass. When one controller's power
// changes, only its row reads and repaints.
void TestStatusPanelAdapter::rowsWakeOnlyForWhatChanged()
{
    TwoRows list;
    QVERIFY(QTest::qWaitForWindowExposed(&list.window));
    for (StatusPanel *row : list.rows)
        QVERIFY(QTest::qWaitFor([&] { return row->Info2Html().contains(QStringLiteral("<b>Power</b>")); }, 5000));
    // Settled: every block of the plan read again with nothing new.
    QVERIFY(QTest::qWaitFor([&] { return !list.rows[0]->WantsRead() && !list.rows[1]->WantsRead(); }, 5000));
    QTest::qWait(4 * fastTimings().pollMs);
    QSignalSpy reads0(list.containers[0].get(), &StatusPanelContainer::transactionEvent);
    QSignalSpy reads1(list.containers[1].get(), &StatusPanelContainer::transactionEvent);
    PaintCounter paints0(list.rows[0]);
    PaintCounter paints1(list.rows[1]);

    SharedTicker &ticker = SharedTicker::Every(int(PollLoop::PANEL_READ_MS));
    for (int tick = 0; tick < 6; ++tick) {
        ticker.TickNow();
        QTest::qWait(fastTimings().pollMs);
    }
    QCOMPARE(reads0.size() + reads1.size(), 0);
    QCOMPARE(paints0.paints + paints1.paints, 0);

    QVERIFY(list.controllers[0].setRegister(4119, 987));
    QVERIFY(QTest::qWaitFor(
        [&] {
            ticker.TickNow();
            return list.rows[0]->Info2Html().contains(QStringLiteral("987.00 W"));
        },
        5000));
    QVERIFY(QTest::qWaitFor([&] { return paints0.paints > 0; }, 5000));
    QVERIFY(reads0.size() >= 1);
    QVERIFY(!list.rows[0]->WantsRead());
    QCOMPARE(reads1.size(), 0);
    QCOMPARE(paints1.paints, 0);
}

void TestStatusPanelAdapter::connectionStatesReachTheRow()
{
    LiveDevice d;
    QVERIFY(QTest::qWaitFor([&] { return d.panel->MiniState() == S::STATE_MONITORING; }, 3000));
    QSignalSpy closes(d.container.get(), &StatusPanelContainer::closedEvent);
    d.controller.closeConnections();
    QVERIFY(closes.wait(2000));
    QCOMPARE(d.panel->StateText(), QStringLiteral("Retrying"));
    QCOMPARE(d.panel->ReadInterval(), 0);
    // Back to monitoring on the new connection.
    QVERIFY(QTest::qWaitFor([&] { return d.panel->MiniState() == S::STATE_MONITORING; }, 3000));
}

// A menu's write goes through the panel and the container to the poll loop;
// the menu hears of it when the controller has answered.
void TestStatusPanelAdapter::menuHearsOfItsWrite()
{
    LiveDevice d;
    QVERIFY(QTest::qWaitFor([&] { return d.panel->MiniState() == S::STATE_MONITORING; }, 3000));
    auto *menu = new CountingMenu(d.panel->Monitor());
    const TransactionPtr write = menu->write(4150, QByteArray("\x12\x34", 2));
    menu->send(write);
    QVERIFY(QTest::qWaitFor([&] { return !menu->completed.isEmpty(); }, 2000));
    QCOMPARE(menu->completed.first(), write);
    QVERIFY(!write->isError());
    QCOMPARE(*d.controller.registerValue(4150), quint16(0x1234));
    QCOMPARE(d.eventsPastThePanel, 0);
}

void TestStatusPanelAdapter::progressBoxFollowsTheWrites()
{
    QuennickSettings settings;
    PollLoop loop(&settings, fastTimings());
    QWidget window;
    window.resize(800, 480);
    window.show();
    auto *box = new WriteProgressBox(&window);
    box->Follow(&loop);
    auto *container = StatusPanelContainer::Open(
        std::make_shared<TvdModbusDescriptorIp>(0, QStringLiteral("127.0.0.1")), new StatusPanelAdapter(new StatusPanel),
        false, fastTimings(), &window);
    loop.Add(container);
    QSignalSpy messages(&loop, &PollLoop::userMessage);

    QVERIFY(!box->isVisible());
    auto write = Transaction::Make(Transaction::WRITE_REQUEST);
    write->SetRequest({QVariant::fromValue(WritePayload{4150, QByteArray(2, 0)})});
    emit container->transactionEvent(write);
    QVERIFY(box->isVisible());
    QCOMPARE(box->geometry().center(), window.rect().center());
    QVERIFY(QTest::qWaitFor([&] { return box->bar()->value() >= 15; }, 2000));
    QCOMPARE(box->bar()->maximum(), 30);
    QVERIFY(messages.wait(2000));
    QCOMPARE(messages.last().value(0).toString(), QStringLiteral("TIMEOUT ON WRITE ERROR"));
    QVERIFY(!box->isVisible());
}

void TestStatusPanelAdapter::panelGoesWithItsContainer()
{
    QWidget window;
    QPointer<StatusPanel> panel = new StatusPanel(&window);
    auto *container = StatusPanelContainer::Open(std::make_shared<TvdModbusDescriptorIp>(0, QStringLiteral("127.0.0.1")),
                                                 new StatusPanelAdapter(panel), false, fastTimings());
    QCOMPARE(panel->MiniState(), S::STATE_DISABLED);
    delete container;
    QVERIFY(panel.isNull());
}

QTEST_MAIN(TestStatusPanelAdapter)
#include "tst_StatusPanelAdapter.moc"
