#include <QtTest>

#include "QuennickSettings.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanelContainer.h"
#include "controls/StatusPanelStates.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/menus/Transaction.h"
#include "modbus/ModbusCommIfc.h"
#include "modules/ExportFileChooser.h"
#include "modules/VantrelDataLogger.h"
#include "modules/WritePayload.h"
#include "support/DemoController.h"
#include "support/FakePanel.h"
#include "support/LoopbackController.h"

#include <memory>

namespace {
using S = StatusPanelStates;
using C = StatusPanelContainer;
using Request = LoopbackController::Request;

constexpr int POLL_MS = 100;
constexpr int WAIT_MS = 5000;
constexpr quint32 DEVICE_ID = 12345678; // what the demonstration controller holds in 4111

// A reply time-out that no answer of a busy machine's loopback comes near;
// the cases about lost requests take a short one.
constexpr int REPLY_TIMEOUT_MS = 60000;
constexpr int SHORT_REPLY_TIMEOUT_MS = 250;

PollTimings fastTimings(int replyTimeoutMs = REPLY_TIMEOUT_MS)
{
    PollTimings t;
    t.pollMs = POLL_MS;
    t.progressMs = 10;
    t.reconnectMs = 300;
    t.replyTimeoutMs = replyTimeoutMs;
    return t;
}

// "3:4101x100", "16:4150x2", "104:4@0": a request as the controller saw it.
QString describe(const Request &r)
{
    switch (r.function()) {
    case 3:
    case 16:
        return QStringLiteral("%1:%2x%3").arg(r.function()).arg(r.firstRegister()).arg(r.quantity());
    default:
        return QStringLiteral("%1:%2@%3").arg(r.function()).arg(r.device()).arg(r.fileAddress());
    }
}

QByteArray bytesOf(const QList<quint16> &words)
{
    QByteArray data;
    for (quint16 w : words) {
        data.append(char(w >> 8));
        data.append(char(w & 0xFF));
    }
    return data;
}

TransactionPtr writeOf(uint base, const QList<quint16> &words)
{
    auto t = Transaction::Make(Transaction::WRITE_REQUEST);
    t->SetRequest({QVariant::fromValue(WritePayload{base, bytesOf(words)})});
    return t;
}

TransactionPtr readOf(const QList<uint> &registers)
{
    auto t = Transaction::Make(Transaction::READ_REQUEST);
    QVariantList request;
    for (uint r : registers)
        request << r;
    t->SetRequest(request);
    return t;
}

// A loopback controller with the demonstration values and one device
// container on it. The test gives the poll loop its ticks (`step`), so what
// is checked is what each tick does, not when the timer fires.
struct Rig
{
    LoopbackController controller;
    QuennickSettings settings;
    PollTimings timings;
    std::unique_ptr<PollLoop> loop;
    FakePanel *panel = new FakePanel;
    std::unique_ptr<StatusPanelContainer> container;
    std::unique_ptr<QSignalSpy> messages;
    std::unique_ptr<QSignalSpy> progressShown;

    explicit Rig(uint revision = 1800, bool enabled = true, PollTimings t = fastTimings())
        : timings(t)
    {
        if (!controller.listen())
            qFatal("no loopback port");
        DemoController::load(controller, controller.port(), QDateTime::currentDateTime());
        controller.setRegisters(16387, {quint16(revision), quint16(revision >> 16)});
        loop = std::make_unique<PollLoop>(&settings, timings);
        messages = std::make_unique<QSignalSpy>(loop.get(), &PollLoop::userMessage);
        progressShown = std::make_unique<QSignalSpy>(loop.get(), &PollLoop::writeProgressShown);
        container.reset(C::Open(std::make_shared<TvdModbusDescriptorIp>(0, QStringLiteral("127.0.0.1"), QString(),
                                                                        QString(), QString::number(controller.port())),
                                panel, enabled, timings));
        loop->Add(container.get());
    }

    bool waitConnected()
    {
        return QTest::qWaitFor([this] { return container->connected(); }, WAIT_MS);
    }
    // Ticks until a tick sends a request; false when none does in time.
    bool send()
    {
        return QTest::qWaitFor(
            [this] {
                loop->handleTimer();
                return container->transactionActive() != 0;
            },
            WAIT_MS);
    }
    // One request from first tick to its end: ticks until one sends it, then
    // ticks on while it is out (those must send nothing) until its answer
    // or its loss is taken. The request as the controller saw it; empty when
    // no tick sent anything.
    QString step()
    {
        const qsizetype before = controller.requests().size();
        if (!send())
            return {};
        const bool ended = QTest::qWaitFor(
            [this] {
                if (container->transactionActive() == 0)
                    return true;
                loop->handleTimer();
                return false;
            },
            WAIT_MS);
        if (!ended || !waitRequests(before + 1))
            return {};
        return describe(controller.requests().at(before));
    }
    QStringList steps(int n)
    {
        QStringList list;
        for (int i = 0; i < n; ++i)
            list << step();
        return list;
    }
    // Steps through the first sweep.
    bool sweepToMonitoring()
    {
        if (!waitConnected())
            return false;
        for (int i = 0; i < 20 && container->activeState() != C::A_STATE_DYNAMIC_POLL; ++i)
            if (step().isEmpty())
                return false;
        return container->activeState() == C::A_STATE_DYNAMIC_POLL;
    }
    bool waitRequests(qsizetype n)
    {
        return QTest::qWaitFor([&] { return controller.requests().size() >= n; }, WAIT_MS);
    }
    bool waitCompletions(qsizetype n)
    {
        return QTest::qWaitFor([&] { return panel->completions.size() >= n; }, WAIT_MS);
    }
    QStringList requests(qsizetype from = 0) const
    {
        QStringList list;
        const QList<Request> &all = controller.requests();
        for (qsizetype i = from; i < all.size(); ++i)
            list << describe(all[i]);
        return list;
    }
    QString lastMessage() const { return messages->isEmpty() ? QString() : messages->last().value(0).toString(); }
};

// Stands in for the save dialog: answers at once with `path`.
struct ChooserAt : ExportFileChooser
{
    QString path;
    int asked = 0;
    explicit ChooserAt(QString p)
        : path(std::move(p))
    {
    }
    void ChooseSaveFile(const QString &, const QString &, Chosen chosen) override
    {
        ++asked;
        chosen(path);
    }
};

const QStringList SWEEP_1758{"3:4101x100", "3:4201x100", "3:4301x83", "3:20481x11"};
} // namespace

class TestPollLoop : public QObject
{
    Q_OBJECT

private slots:
    void firstSweepThenSteadySweeps_data();
    void firstSweepThenSteadySweeps();
    void pollTimerDrivesTheLoop();
    void queuedWritesGoBeforeTheNextPollBlock();
    void transactionQueuedInTheFirstSweepWaitsForIt();
    void refusedBlockKeepsItsWords();
    void transfersEndAsTheControllerAnswers_data();
    void transfersEndAsTheControllerAnswers();
    void readsAreAnsweredFromTheCache();
    void logQueriesAreAnsweredFromTheLogger();
    void silentControllerIsAskedAgainAfterTheTimeout();
    void lostRequestsInSteadyPolling();
    void queuedWritesAreReportedWhenTheConnectionCloses();
    void writeInFlightEndsWhenTheConnectionCloses();
    void writeProgressTimesOut();
    void loggingFollowsTheSwitch_data();
    void loggingFollowsTheSwitch();
    void closingFlagEndsPolling();
};

void TestPollLoop::firstSweepThenSteadySweeps_data()
{
    QTest::addColumn<uint>("revision");
    QTest::addColumn<int>("replyDelay");
    QTest::addColumn<QStringList>("sweep");
    QTest::newRow("revision 1800") << 1800u << 0 << SWEEP_1758;
    QTest::newRow("revision 1800, ticks while each reply is out") << 1800u << 50 << SWEEP_1758;
    QTest::newRow("revision 1609") << 1609u << 0
                                   << QStringList{"3:4101x100", "3:4201x100", "3:4301x72", "3:20481x11"};
    QTest::newRow("revision 1181") << 1181u << 0 << QStringList{"3:4101x100", "3:4201x82", "3:20481x11"};
}

// The version block, the plan its revision chooses, then that plan again and
// again; one request per tick at most and never two outstanding: the ticks
// that come while an answer is out send nothing.
void TestPollLoop::firstSweepThenSteadySweeps()
{
    QFETCH(uint, revision);
    QFETCH(int, replyDelay);
    QFETCH(QStringList, sweep);
    Rig rig(revision);
    rig.controller.setReplyDelay(replyDelay);
    // What the container shows as each request arrives.
    QList<uint> states;
    QStringList panelStates;
    connect(&rig.controller, &LoopbackController::requestReceived, this, [&] {
        states << rig.container->activeState();
        panelStates << rig.panel->lastState();
    });

    QVERIFY(rig.waitConnected());
    const QStringList expected = QStringList{"3:16385x6"} + sweep + sweep;
    QCOMPARE(rig.steps(int(expected.size())), expected);
    QCOMPARE(rig.requests(), expected);

    // Monitoring begins with the reply to the first sweep's last block.
    const qsizetype firstSteady = 1 + sweep.size();
    QCOMPARE(states[firstSteady - 1], C::A_STATE_INITIAL);
    QCOMPARE(panelStates[firstSteady - 1], S::STATE_CONNECTING);
    QCOMPARE(states[firstSteady], C::A_STATE_DYNAMIC_POLL);
    QCOMPARE(panelStates[firstSteady], S::STATE_MONITORING);
    QVERIFY(rig.panel->active);
    QCOMPARE(rig.panel->activeInterval, 250u);

    // The first sweep's end: id, cache, device list.
    QCOMPARE(rig.panel->deviceId, DEVICE_ID);
    QCOMPARE(rig.container->logger()->DeviceId(), DEVICE_ID);
    QCOMPARE(rig.container->appRevision(), revision);
    QVERIFY(rig.container->dictionary()->DataValid());
    QVERIFY(rig.settings.system.contains(DEVICE_ID));
    const VantrelConfiguration &entry = rig.settings.system[DEVICE_ID];
    QCOMPARE(entry.descriptor.get(), rig.container->transport()->descriptor().get());
    QCOMPARE(entry.descriptor->unitDeviceId, double(DEVICE_ID));

    // What the cache holds is what the controller holds, region by region
    // (every plan reads the probed registers).
    VantrelDataDictionary expectedCache;
    const auto copy = [&](uint first, uint last) {
        for (uint reg = first; reg <= last; ++reg)
            expectedCache.WriteRawValue(reg, QString::number(*rig.controller.registerValue(reg)));
    };
    copy(4101, 4282);
    copy(16385, 16390);
    copy(20481, 20491);
    const QList<uint> probe{4111, 4115, 4137, 4210, 4245, 16387, 20482};
    QCOMPARE(rig.container->dictionary()->ReadValues(probe), expectedCache.ReadValues(probe));
    QCOMPARE(rig.messages->size(), 0);
}

// The loop's own timer gives the ticks, at the interval of its timings.
void TestPollLoop::pollTimerDrivesTheLoop()
{
    Rig rig;
    QVERIFY(!rig.loop->pollTimer().isActive());
    rig.loop->Start();
    QVERIFY(rig.loop->pollTimer().isActive());
    QCOMPARE(rig.loop->pollTimer().interval(), POLL_MS);
    QVERIFY(QTest::qWaitFor([&] { return rig.container->activeState() == C::A_STATE_DYNAMIC_POLL; }, 20000));
    QCOMPARE(rig.requests().mid(0, 5), QStringList{"3:16385x6"} + SWEEP_1758);
}

// Two writes queued together go out on the next two free ticks, before any
// further poll block; the progress box goes with the second reply.
void TestPollLoop::queuedWritesGoBeforeTheNextPollBlock()
{
    Rig rig;
    QVERIFY(rig.sweepToMonitoring());
    qsizetype completionsAtHide = -1;
    connect(rig.loop.get(), &PollLoop::writeProgressShown, this, [&](bool visible) {
        if (!visible)
            completionsAtHide = rig.panel->completions.size();
    });

    const TransactionPtr first = writeOf(4150, {0x0102, 0x0304});
    const TransactionPtr second = writeOf(4220, {0x0506});
    rig.panel->dispatch(first);
    rig.panel->dispatch(second);
    QVERIFY(rig.loop->writeProgressVisible());

    QCOMPARE(rig.step(), QStringLiteral("16:4150x2"));
    QCOMPARE(rig.panel->completions, QList<TransactionPtr>{first});
    QVERIFY(rig.loop->writeProgressVisible());
    QCOMPARE(rig.step(), QStringLiteral("16:4220x1"));
    QCOMPARE(rig.panel->completions, (QList<TransactionPtr>{first, second}));
    QCOMPARE(completionsAtHide, 2);
    QVERIFY(!rig.loop->writeProgressVisible());
    QCOMPARE(rig.step(), QStringLiteral("3:4101x100"));

    QVERIFY(!first->isError());
    QVERIFY(!second->isError());
    QCOMPARE(*rig.controller.registerValue(4150), quint16(0x0102));
    QCOMPARE(*rig.controller.registerValue(4151), quint16(0x0304));
    QCOMPARE(*rig.controller.registerValue(4220), quint16(0x0506));
    QCOMPARE(rig.messages->size(), 0);
}

// A write that arrives before the first sweep is done waits for its end:
// the sweep is never cut off, and the cache becomes valid.
void TestPollLoop::transactionQueuedInTheFirstSweepWaitsForIt()
{
    Rig rig;
    QVERIFY(rig.waitConnected());
    QCOMPARE(rig.step(), QStringLiteral("3:16385x6"));
    const TransactionPtr write = writeOf(4150, {7});
    rig.panel->dispatch(write);
    QCOMPARE(rig.steps(5), SWEEP_1758 + QStringList{"16:4150x1"});
    QCOMPARE(rig.panel->completions, QList<TransactionPtr>{write});
    QVERIFY(rig.container->dictionary()->DataValid());
}

// A block the controller refuses keeps its former words; the sweep goes on
// with the next block.
void TestPollLoop::refusedBlockKeepsItsWords()
{
    Rig rig;
    QVERIFY(rig.sweepToMonitoring());
    const QVariantList before = rig.container->dictionary()->ReadValues({4210});
    const QVariantList addressBefore = rig.container->dictionary()->ReadValues({20482});

    rig.controller.setRegister(4210, quint16('X' << 8 | 'Y'));
    rig.controller.setRegister(4115, 999);
    rig.controller.setRegister(20482, 0x0A0B);
    rig.controller.setRefused(4250);
    // A whole sweep, the refused block among it, and the next one's start.
    QCOMPARE(rig.steps(5), SWEEP_1758 + QStringList{"3:4101x100"});

    QCOMPARE(rig.container->dictionary()->ReadValues({4210}), before);
    QCOMPARE(rig.container->dictionary()->ReadValues({4115}).value(0).toDouble(), 99.9);
    QVERIFY(rig.container->dictionary()->ReadValues({20482}) != addressBefore);
    QCOMPARE(rig.messages->size(), 0);
}

Q_DECLARE_METATYPE(std::optional<LoopbackController::WrongAnswer>)

void TestPollLoop::transfersEndAsTheControllerAnswers_data()
{
    using W = LoopbackController::WrongAnswer;
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("request");
    QTest::addColumn<std::optional<W>>("wrong"); // how the controller spoils its answer
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("failure"); // empty: completes without error
    QTest::addColumn<QString>("error");   // what the requester is told
    QTest::addColumn<QVariantList>("response");

    const QVariantList none;
    const std::optional<W> right;
    const QString refused = QStringLiteral("The controller refused it (illegal data address).");
    QTest::newRow("register write") << Transaction::WRITE_REQUEST
                                    << QVariant::fromValue(WritePayload{4150, bytesOf({0x1234})}) << right
                                    << "16:4150x1" << "" << "" << none;
    QTest::newRow("refused register write")
        << Transaction::WRITE_REQUEST << QVariant::fromValue(WritePayload{4249, bytesOf({1, 2, 3})}) << right
        << "16:4249x3" << "The write to registers 4249 to 4251 failed: the controller refused it (illegal data address)."
        << refused << none;
    const QString unreadable = QStringLiteral("The write to register 4150 got a reply from the controller that could "
                                              "not be read; it may not have taken effect.");
    QTest::newRow("register write echoed at another address")
        << Transaction::WRITE_REQUEST << QVariant::fromValue(WritePayload{4150, bytesOf({0x1234})})
        << std::optional(W::WriteAddress) << "16:4150x1" << unreadable << unreadable << none;
    QTest::newRow("register write answered by another unit")
        << Transaction::WRITE_REQUEST << QVariant::fromValue(WritePayload{4150, bytesOf({0x1234})})
        << std::optional(W::UnitId) << "16:4150x1" << unreadable << unreadable << none;
    QVariantList curve;
    for (int i = 0; i < 16; ++i)
        curve << QString::number(i * 10);
    QTest::newRow("device-file read") << Transaction::FILE_READ_REQUEST
                                      << QVariant::fromValue(FileReadRequest{4, 16, 0}) << right << "104:4@0" << ""
                                      << "" << curve;
    QTest::newRow("refused device-file read")
        << Transaction::FILE_READ_REQUEST << QVariant::fromValue(FileReadRequest{9, 16, 0}) << right << "104:9@0"
        << "The read of device file 9 at address 0 failed: the controller refused it (illegal data address)."
        << refused << none;
    QTest::newRow("device-file write") << Transaction::FILE_WRITE_REQUEST
                                       << QVariant::fromValue(FileWriteRequest{4, {5, 6, 7}, 3, 1}) << right
                                       << "105:4@1" << "" << "" << none;
}

// Every queued transfer is completed once its reply is in; a refusal or a
// malformed answer is not a success: the requester gets the error and the
// user is told which transfer failed. Refused file bytes never reach the
// requester.
void TestPollLoop::transfersEndAsTheControllerAnswers()
{
    QFETCH(QString, type);
    QFETCH(QVariant, request);
    QFETCH(std::optional<LoopbackController::WrongAnswer>, wrong);
    QFETCH(QString, wire);
    QFETCH(QString, failure);
    QFETCH(QString, error);
    QFETCH(QVariantList, response);
    Rig rig;
    QByteArray file(16, 0);
    for (int i = 0; i < 16; ++i)
        file[i] = char(i * 10);
    rig.controller.setDeviceFile(4, 0, file);
    QVERIFY(rig.sweepToMonitoring());
    rig.controller.setRefused(4250);
    if (wrong)
        rig.controller.answerWrongly(*wrong);

    auto t = Transaction::Make(type);
    t->SetRequest({request});
    rig.panel->dispatch(t);
    QCOMPARE(rig.step(), wire);
    QCOMPARE(rig.panel->completions, QList<TransactionPtr>{t});
    QCOMPARE(t->isError(), !failure.isEmpty());
    if (!failure.isEmpty()) {
        QCOMPARE(rig.lastMessage(), failure);
        QCOMPARE(*t->GetError(), error);
    } else {
        QCOMPARE(rig.messages->size(), 0);
    }
    if (type == Transaction::FILE_READ_REQUEST) {
        QCOMPARE(rig.panel->responses.value(0), t);
        if (failure.isEmpty())
            QCOMPARE(*t->GetResponse(), response);
    }
    if (type == Transaction::FILE_WRITE_REQUEST)
        QCOMPARE(rig.controller.deviceFile(4, 1).left(3), QByteArray("\x05\x06\x07"));
    QVERIFY(!rig.loop->writeProgressVisible());
    // Polling goes on where it was, and the next answers are taken.
    QCOMPARE(rig.steps(2), (QStringList{"3:4101x100", "3:4201x100"}));
}

// Reads never reach the network: answered at once from the cache once it is
// valid, and from its stored words while a new first sweep runs.
void TestPollLoop::readsAreAnsweredFromTheCache()
{
    Rig rig;
    QVERIFY(rig.waitConnected());
    rig.panel->dispatch(readOf({4115}));
    QCOMPARE(rig.panel->responses.size(), 0);

    QVERIFY(rig.sweepToMonitoring());
    const qsizetype requests = rig.controller.requests().size();
    const TransactionPtr read = readOf({4115, 4384, 4116});
    rig.panel->dispatch(read);
    QCOMPARE(rig.panel->responses.value(0), read);
    QCOMPARE(*read->GetResponse(), rig.container->dictionary()->ReadValues({4115, 4116}));
    QCOMPARE(read->GetResponse()->size(), 2);
    QCOMPARE(rig.controller.requests().size(), requests);

    rig.controller.closeConnections();
    QVERIFY(QTest::qWaitFor([&] { return rig.panel->resets == 2; }, WAIT_MS));
    QCOMPARE(rig.container->activeState(), C::A_STATE_INITIAL);
    const TransactionPtr again = readOf({4115});
    rig.panel->dispatch(again);
    QCOMPARE(rig.panel->responses.value(1), again);
    QCOMPARE(*again->GetResponse(), rig.container->dictionary()->ReadValues({4115}));
    QCOMPARE(rig.steps(2), (QStringList{"3:16385x6", "3:4101x100"}));
}

// The log queries are answered within their dispatch from the device's
// logger: its ranges, its resampled series, and its export, with the
// query's range and registers.
void TestPollLoop::logQueriesAreAnsweredFromTheLogger()
{
    constexpr int PAGES = 5;
    constexpr qint64 PAGE_MS = 2000;
    QTemporaryDir storage;
    Rig rig;
    VantrelDataLogger *logger = rig.container->logger();
    logger->setStorageDirectory(storage.path());
    logger->setTimeZone(QTimeZone::utc());
    const qint64 start = QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    qint64 now = start;
    logger->setClock([&now] { return now; });
    rig.settings.logValuesToLog = {4115};
    rig.settings.logEnabled = true;
    QVERIFY(rig.sweepToMonitoring());
    QVERIFY(!rig.step().isEmpty()); // the first steady reply begins the log
    QVERIFY(logger->logging());
    for (int i = 1; i <= PAGES; ++i) {
        rig.loop->handleLogTimer();
        now = start + i * PAGE_MS;
    }
    rig.settings.logEnabled = false;
    QVERIFY(!rig.step().isEmpty());
    QVERIFY(!logger->logging());
    const double value = rig.container->dictionary()->ReadValues({4115}).value(0).toDouble();
    const double end = double(start + PAGES * PAGE_MS);

    auto ranges = Transaction::Make(Transaction::LOG_VALID_TIMES_REQUEST);
    rig.panel->dispatch(ranges);
    QCOMPARE(rig.panel->responses.value(0), ranges);
    QCOMPARE(ranges->GetResponse()->size(), 1);
    QCOMPARE(ranges->GetResponse()->value(0).value<LogRange>(), (LogRange{double(start), end}));

    auto read = Transaction::Make(Transaction::LOG_READ_REQUEST);
    read->SetRequest({QVariant::fromValue(LogReadRequest{double(start), end, {4115}, PAGES})});
    rig.panel->dispatch(read);
    QCOMPARE(rig.panel->responses.value(1), read);
    const auto series = read->GetResponse()->value(0).value<QMap<uint, LogSeries>>();
    QCOMPARE(series.keys(), QList<uint>{4115});
    int found = 0;
    for (const LogEntry &e : series[4115].values) {
        QVERIFY(e.timestamp >= double(start) && e.timestamp <= end);
        if (e.value) {
            QCOMPARE(*e.value, value);
            ++found;
        }
    }
    QVERIFY(found >= 1);

    const QString csv = storage.filePath(QStringLiteral("export.csv"));
    auto chooser = std::make_shared<ChooserAt>(csv);
    logger->setExportFileChooser(chooser);
    auto exported = Transaction::Make(Transaction::LOG_EXPORT_REQUEST);
    exported->SetRequest({double(start), double(start + PAGE_MS), QVariant::fromValue(QList<uint>{4115})});
    rig.panel->dispatch(exported);
    QCOMPARE(chooser->asked, 1);
    QByteArrayList lines;
    QVERIFY(QTest::qWaitFor(
        [&] {
            QFile f(csv);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            lines = f.readAll().split('\n');
            return lines.size() >= 6;
        },
        WAIT_MS));
    // Three header lines, then one row per page of the manifest in the range.
    const QByteArray row = "," + QByteArray::number(start) + "," + QByteArray::number(value);
    QVERIFY2(lines.value(3).endsWith(row), lines.value(3).constData());
    QCOMPARE(rig.panel->responses.size(), 2); // an export has no response
}

// A controller that does not answer holds its device only until the port's
// reply time-out: the version block is asked again, one at a time, the row
// tells why after the third loss, and the device is monitored as soon as the
// controller talks.
void TestPollLoop::silentControllerIsAskedAgainAfterTheTimeout()
{
    Rig rig(1800, true, fastTimings(SHORT_REPLY_TIMEOUT_MS));
    rig.controller.setSilent(true);
    QVERIFY(rig.waitConnected());
    for (int i = 1; i <= C::K_LOST_BEFORE_REASON; ++i) {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(rig.step(), QStringLiteral("3:16385x6"));
        // Given up no earlier than the reply time-out.
        QVERIFY(clock.elapsed() >= rig.timings.replyTimeoutMs);
        QCOMPARE(rig.panel->lastState(), i < C::K_LOST_BEFORE_REASON ? S::STATE_CONNECTING : S::STATE_ERROR);
    }
    QCOMPARE(rig.panel->lastText(), C::NO_VALID_REPLY.arg(rig.container->key()));

    rig.controller.setSilent(false);
    QCOMPARE(rig.steps(5), QStringList{"3:16385x6"} + SWEEP_1758);
    QCOMPARE(rig.container->activeState(), C::A_STATE_DYNAMIC_POLL);
    QCOMPARE(rig.panel->lastState(), S::STATE_MONITORING);
    QCOMPARE(rig.messages->size(), 0);
}

// In steady polling a block without an answer is passed over (it keeps its
// words), and a write without an answer ends with an error the user sees.
void TestPollLoop::lostRequestsInSteadyPolling()
{
    Rig rig(1800, true, fastTimings(SHORT_REPLY_TIMEOUT_MS));
    QVERIFY(rig.sweepToMonitoring());
    rig.controller.setSilent(true);
    const TransactionPtr write = writeOf(4150, {42});
    rig.panel->dispatch(write);
    QCOMPARE(rig.step(), QStringLiteral("16:4150x1"));
    QCOMPARE(rig.panel->completions, QList<TransactionPtr>{write});
    QVERIFY(write->isError());
    QCOMPARE(rig.lastMessage(),
             QStringLiteral("The write to register 4150 got no reply from the controller; it may not have taken effect."));
    QVERIFY(!rig.loop->writeProgressVisible());

    // The next block goes unanswered too; then the controller talks again
    // and the sweep goes on after the lost block.
    QCOMPARE(rig.step(), QStringLiteral("3:4101x100"));
    rig.controller.setSilent(false);
    QCOMPARE(rig.steps(2), (QStringList{"3:4201x100", "3:4301x83"}));
    QCOMPARE(rig.panel->completions.size(), 1);
}

// Writes still waiting when the connection closes are not dropped silently:
// each is completed with an error and the user is told they were not sent.
void TestPollLoop::queuedWritesAreReportedWhenTheConnectionCloses()
{
    Rig rig(1800, true, fastTimings(SHORT_REPLY_TIMEOUT_MS));
    QVERIFY(rig.sweepToMonitoring());
    // A poll block waits for its answer, so the writes stay queued.
    rig.controller.setSilent(true);
    QVERIFY(rig.send());
    const TransactionPtr first = writeOf(4150, {1});
    const TransactionPtr second = writeOf(4160, {2, 3});
    rig.panel->dispatch(first);
    rig.panel->dispatch(second);
    QVERIFY(rig.loop->writeProgressVisible());
    rig.controller.closeConnections();

    QVERIFY(rig.waitCompletions(2));
    QVERIFY(first->isError());
    QVERIFY(second->isError());
    const QString key = rig.container->key();
    QCOMPARE(rig.lastMessage(), QStringLiteral("The write to register 4150 was not sent: the connection to %1 closed.\n"
                                               "The write to registers 4160 to 4161 was not sent: the connection to %1 closed.")
                                    .arg(key));
    QVERIFY(!rig.loop->writeProgressVisible());

    // The new connection starts over with the version block; the writes never go out.
    rig.controller.setSilent(false);
    QVERIFY(QTest::qWaitFor([&] { return rig.panel->resets == 2; }, WAIT_MS));
    QVERIFY(rig.sweepToMonitoring());
    for (const Request &r : rig.controller.requests())
        QVERIFY(r.function() != 16);
    QCOMPARE(rig.panel->completions.size(), 2);
}

// The controller closes the connection while a write waits for its answer:
// the write ends with the close, in one message with the one still queued,
// and the next connection's first sweep goes out at once, long before the
// reply time-out.
void TestPollLoop::writeInFlightEndsWhenTheConnectionCloses()
{
    Rig rig;
    QVERIFY(rig.sweepToMonitoring());
    rig.controller.setSilent(true);
    const TransactionPtr inFlight = writeOf(4150, {1});
    const TransactionPtr queued = writeOf(4160, {2});
    rig.panel->dispatch(inFlight);
    const qsizetype before = rig.controller.requests().size();
    QVERIFY(rig.send());
    rig.panel->dispatch(queued);
    QVERIFY(rig.waitRequests(before + 1));
    QCOMPARE(rig.requests(before), QStringList{"16:4150x1"});
    rig.controller.closeConnections();

    QVERIFY(rig.waitCompletions(2));
    QCOMPARE(rig.panel->completions, (QList<TransactionPtr>{inFlight, queued}));
    const QString key = rig.container->key();
    QCOMPARE(*inFlight->GetError(), QStringLiteral("The write to register 4150 was not completed: the connection to %1 "
                                                  "closed.")
                                       .arg(key));
    QCOMPARE(rig.messages->size(), 1);
    QCOMPARE(rig.lastMessage(), QStringLiteral("The write to register 4150 was not completed: the connection to %1 "
                                               "closed.\nThe write to register 4160 was not sent: the connection to "
                                               "%1 closed.")
                                    .arg(key));

    rig.controller.setSilent(false);
    QVERIFY(QTest::qWaitFor([&] { return rig.panel->resets == 2; }, WAIT_MS));
    QVERIFY(rig.sweepToMonitoring());
    QCOMPARE(rig.messages->size(), 1);
}

// A write that waits without an answer: the progress bar steps from 0 to 30
// and the time-out message comes on the 31st step.
void TestPollLoop::writeProgressTimesOut()
{
    PollTimings t = fastTimings();
    t.progressMs = 3600 * 1000; // the test gives the steps
    Rig rig(1800, false, t);    // never connects
    QSignalSpy steps(rig.loop.get(), &PollLoop::writeProgressChanged);
    rig.panel->dispatch(writeOf(4150, {1}));
    QCOMPARE(rig.progressShown->value(0).value(0).toBool(), true);
    QVERIFY(rig.loop->progressTimer().isActive());
    QCOMPARE(rig.loop->progressTimer().interval(), t.progressMs);

    for (int i = 0; i < 30; ++i)
        rig.loop->handleProgTimer();
    QVERIFY(rig.messages->isEmpty());
    QVERIFY(rig.loop->writeProgressVisible());
    rig.loop->handleProgTimer();

    QCOMPARE(steps.size(), 31);
    for (int i = 0; i < steps.size(); ++i) {
        QCOMPARE(steps[i].value(0).toInt(), i);
        QCOMPARE(steps[i].value(1).toInt(), 30);
    }
    QCOMPARE(rig.lastMessage(), QStringLiteral("TIMEOUT ON WRITE ERROR"));
    QVERIFY(!rig.loop->writeProgressVisible());
    QVERIFY(!rig.loop->progressTimer().isActive());
    QCOMPARE(rig.controller.requests().size(), 0);
}

void TestPollLoop::loggingFollowsTheSwitch_data()
{
    QTest::addColumn<quint32>("deviceId");
    QTest::newRow("device with an id") << DEVICE_ID;
    QTest::newRow("device id 0 is not logged") << 0u;
}

// Logging begins with the first steady reply after the switch is set and
// ends with the first one after it is cleared; a device whose id reads 0 is
// polled as usual but not logged.
void TestPollLoop::loggingFollowsTheSwitch()
{
    QFETCH(quint32, deviceId);
    QTemporaryDir storage;
    Rig rig;
    rig.controller.setRegisters(4111, {quint16(deviceId), quint16(deviceId >> 16)});
    rig.container->logger()->setStorageDirectory(storage.path());
    rig.settings.logEnabled = true;
    QVERIFY(rig.sweepToMonitoring());
    QVERIFY(!rig.loop->logTimer().isActive());
    QVERIFY(!rig.container->logger()->logging());
    QVERIFY(!rig.step().isEmpty());

    QVERIFY(rig.loop->logTimer().isActive());
    QCOMPARE(rig.loop->logTimer().interval(), 2000);
    QCOMPARE(rig.container->logger()->logging(), deviceId != 0);
    rig.loop->handleLogTimer();
    rig.loop->handleLogTimer();

    rig.settings.logEnabled = false;
    QVERIFY(rig.loop->logTimer().isActive());
    QVERIFY(!rig.step().isEmpty());
    QVERIFY(!rig.loop->logTimer().isActive());
    QVERIFY(!rig.container->logger()->logging());
    QCOMPARE(rig.container->logger()->GetAvailableDataRanges().size(), deviceId != 0 ? 1 : 0);
    QCOMPARE(rig.panel->lastState(), S::STATE_MONITORING);
}

void TestPollLoop::closingFlagEndsPolling()
{
    Rig rig;
    QSignalSpy shutDown(rig.loop.get(), &PollLoop::shutDownDue);
    rig.loop->SetClosing(true);
    QVERIFY(rig.waitConnected());
    rig.loop->handleTimer();
    QCOMPARE(shutDown.size(), 1);
    QVERIFY(rig.container->transactionActive() == 0);
    rig.loop->handleTimer();
    QCOMPARE(shutDown.size(), 2);
    QCOMPARE(rig.controller.requests().size(), 0);
}

QTEST_GUILESS_MAIN(TestPollLoop)
#include "tst_PollLoop.moc"
