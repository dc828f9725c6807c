#include <QtTest>

#include "controls/VantrelDataDictionary.h"
#include "modbus/ModbusCommSocketIfc.h"
#include "modbus/ModbusError.h"
#include "modbus/ModbusPort.h"
#include "modules/WritePayload.h"
#include "support/LoopbackController.h"

#include <array>
#include <functional>

namespace {
// A port on a socket transport, connected to a loopback controller.
struct Link
{
    LoopbackController controller;
    std::unique_ptr<ModbusCommSocketIfc> transport;
    std::unique_ptr<ModbusPort> port;
    std::unique_ptr<QSignalSpy> rx, lost, connects, closes, errors;

    explicit Link(int timeoutMs = 2000)
    {
        QVERIFY(controller.listen());
        transport = std::make_unique<ModbusCommSocketIfc>(std::make_shared<TvdModbusDescriptorIp>(
            0, "127.0.0.1", "", "", QString::number(controller.port())));
        port = std::make_unique<ModbusPort>(transport.get(), timeoutMs);
        rx = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::rxEvent);
        lost = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::requestLost);
        connects = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::connectedEvent);
        closes = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::closedEvent);
        errors = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::ioErrorEvent);
        port->Attach();
        QVERIFY(connects->wait(5000));
    }

    // Sends with `send` and waits until the request ends; the answer, or null.
    ModbusResponsePtr roundTrip(const std::function<bool(ModbusPort &)> &send)
    {
        const qsizetype answers = rx->size();
        const qsizetype losses = lost->size();
        if (!send(*port))
            return nullptr;
        (void)QTest::qWaitFor([&] { return rx->size() > answers || lost->size() > losses; }, 5000);
        if (rx->size() == answers)
            return nullptr;
        return rx->constLast().at(0).value<ModbusResponsePtr>();
    }

    ModbusResponsePtr read(uint reg, uint count)
    {
        return roundTrip([&](ModbusPort &p) { return p.RequestHoldingRegisters(254, reg, count); });
    }
};

QList<quint16> pattern(uint first, int count)
{
    QList<quint16> words;
    for (int i = 0; i < count; ++i)
        words << quint16((first + uint(i)) * 37 + 0x8000);
    return words;
}

QList<quint16> wordsOf(const ModbusResponsePtr &r)
{
    const auto *read = dynamic_cast<const RspReadHoldingRegisters *>(r.get());
    if (!read)
        return {};
    std::array<quint16, ModbusPort::MAX_READ_REGISTERS> buffer{};
    const std::size_t n = read->words(buffer);
    return QList<quint16>(buffer.begin(), buffer.begin() + n);
}
} // namespace

class TestLinkIntegration : public QObject
{
    Q_OBJECT

private slots:
    void readsEachRegionIntoTheCache_data();
    void readsEachRegionIntoTheCache();
    void writeLandsAtItsRegisters();
    void readsAndWritesDeviceFiles();
    void exceptionReplies_data();
    void exceptionReplies();
    void wrongAnswersAreLost_data();
    void wrongAnswersAreLost();
    void timeoutFreesThePort();
    void splitReplyIsReassembled_data();
    void splitReplyIsReassembled();
    void lateReplyIsDropped();
    void strayBytesAfterRepliesCostNoReply_data();
    void strayBytesAfterRepliesCostNoReply();
    void closeAfterRequest();
    void closeAfterAccept();
    void refusedConnectionIsAnIoError();
};

void TestLinkIntegration::readsEachRegionIntoTheCache_data()
{
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("count");
    QTest::newRow("main 4101") << 4101u << 100u;
    QTest::newRow("main 4201") << 4201u << 100u;
    QTest::newRow("main 4301") << 4301u << 83u;
    QTest::newRow("version") << 16385u << 6u;
    QTest::newRow("network") << 20481u << 11u;
}

void TestLinkIntegration::readsEachRegionIntoTheCache()
{
    QFETCH(uint, first);
    QFETCH(uint, count);
    Link link;
    const QList<quint16> words = pattern(first, int(count));
    QVERIFY(link.controller.setRegisters(first, words));

    const ModbusResponsePtr reply = link.read(first, count);
    QVERIFY(reply);
    QVERIFY(!reply->isException());
    QCOMPARE(wordsOf(reply), words);
    QCOMPARE(link.controller.requests().size(), 1);
    QCOMPARE(link.controller.requests()[0].firstRegister(), first);
    QCOMPARE(link.controller.requests()[0].unitId(), quint8(1));

    // Each block starts with a one-word unsigned register, which reads back
    // from the cache as the controller holds it.
    VantrelDataDictionary cache;
    const QList<quint16> got = wordsOf(reply);
    QVERIFY(cache.WriteRawWords(first, got));
    QCOMPARE(cache.ReadValues({first}), (QVariantList{qlonglong(words[0])}));
}

void TestLinkIntegration::writeLandsAtItsRegisters()
{
    Link link;
    QVERIFY(link.controller.setRegisters(4209, {0x1111, 0, 0, 0, 0, 0x2222}));
    WritePayload payload{4210, QByteArray::fromHex("4544 4F4D 0000 0000")}; // "DEMO"
    const ModbusResponsePtr reply = link.roundTrip(
        [&](ModbusPort &p) { return p.WriteHoldingRegisters(254, payload.baseRegister, payload.data); });
    QVERIFY(reply);
    QCOMPARE(reply->getPayload(), (QList<int>{4209, 4})); // wire address, quantity

    const LoopbackController::Request &logged = link.controller.requests().constLast();
    QCOMPARE(logged.function(), quint8(16));
    QCOMPARE(logged.firstRegister(), 4210u);
    QCOMPARE(logged.quantity(), 4u);
    QCOMPARE(logged.data(), payload.data);
    QCOMPARE(*link.controller.registerValue(4209), quint16(0x1111));
    QCOMPARE(*link.controller.registerValue(4210), quint16(0x4544));
    QCOMPARE(*link.controller.registerValue(4211), quint16(0x4F4D));
    QCOMPARE(*link.controller.registerValue(4214), quint16(0x2222));
}

void TestLinkIntegration::readsAndWritesDeviceFiles()
{
    Link link;
    QByteArray volts, amps;
    for (int i = 0; i < 16; ++i) {
        volts.append(char(20 + 4 * i));
        amps.append(char(200 + i)); // bytes above 127 come back as 200.., not negative
    }
    link.controller.setDeviceFile(4, 0, volts);
    link.controller.setDeviceFile(4, 1, amps);

    for (quint32 address : {0u, 1u}) {
        const ModbusResponsePtr r = link.roundTrip([&](ModbusPort &p) { return p.ReadInternal(4, 16, address); });
        const auto *file = dynamic_cast<const RspReadInternal *>(r.get());
        QVERIFY(file);
        QCOMPARE(file->device(), 4u);
        QCOMPARE(file->address(), address);
        QList<int> expected;
        for (char c : address == 0 ? volts : amps)
            expected << quint8(c);
        QCOMPARE(file->getPayload(), expected);
    }

    QList<int> clock(20, 0);
    clock[9] = 13, clock[10] = 45, clock[12] = 7, clock[13] = 234, clock[14] = 12, clock[15] = 21;
    const ModbusResponsePtr w = link.roundTrip([&](ModbusPort &p) { return p.WriteInternal(7, 20, 0, clock); });
    QVERIFY(dynamic_cast<const RspWriteInternal *>(w.get()));
    QByteArray expected;
    for (int v : clock)
        expected.append(char(v));
    QCOMPARE(link.controller.deviceFile(7, 0), expected);
    QCOMPARE(link.controller.requests().constLast().data(), expected);

    const ModbusResponsePtr back = link.roundTrip([&](ModbusPort &p) { return p.ReadInternal(7, 20, 0); });
    QVERIFY(back);
    QCOMPARE(back->getPayload(), clock);
}

void TestLinkIntegration::exceptionReplies_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("read past the main region") << 0 << 2 << "modbus_srv_ex_illegal_data_addr";
    QTest::newRow("read between regions") << 1 << 2 << "modbus_srv_ex_illegal_data_addr";
    QTest::newRow("read 126 registers") << 2 << 3 << "modbus_srv_ex_illegal_data_val";
    QTest::newRow("write outside the map") << 3 << 2 << "modbus_srv_ex_illegal_data_addr";
    QTest::newRow("file it does not have") << 4 << 2 << "modbus_srv_ex_illegal_data_addr";
    QTest::newRow("function it does not serve") << 5 << 1 << "modbus_srv_ex_illegal_function";
}

void TestLinkIntegration::exceptionReplies()
{
    QFETCH(int, request);
    QFETCH(int, code);
    QFETCH(QString, text);
    Link link;
    const ModbusResponsePtr r = link.roundTrip([&](ModbusPort &p) {
        switch (request) {
        case 0: return p.RequestHoldingRegisters(254, 4383, 2);
        case 1: return p.RequestHoldingRegisters(254, 16391, 1);
        case 2: return p.RequestHoldingRegisters(254, 4101, 126);
        case 3: return p.WriteHoldingRegisters(254, 4100, QByteArray(2, 0));
        case 4: return p.ReadInternal(5, 16, 0);
        default: return p.RequestCachedRegisters();
        }
    });
    const auto *e = dynamic_cast<const RspException *>(r.get());
    QVERIFY(e);
    QVERIFY(e->isException());
    QCOMPARE(int(e->getExceptionCode()), code);
    QCOMPARE(e->getExceptionString(), text);
    QVERIFY(!link.port->busy());
}

Q_DECLARE_METATYPE(LoopbackController::WrongAnswer)

void TestLinkIntegration::wrongAnswersAreLost_data()
{
    using W = LoopbackController::WrongAnswer;
    QTest::addColumn<int>("request"); // 0: read, 1: write, 2: refused read, 3: file read
    QTest::addColumn<W>("wrong");
    QTest::addColumn<bool>("onArrival"); // lost as it arrives, or only at the time-out
    QTest::newRow("write echoes another start address") << 1 << W::WriteAddress << true;
    QTest::newRow("write echoes another count") << 1 << W::WriteCount << true;
    QTest::newRow("read from another unit") << 0 << W::UnitId << true;
    QTest::newRow("write from another unit") << 1 << W::UnitId << true;
    QTest::newRow("exception from another unit") << 2 << W::UnitId << true;
    QTest::newRow("file read from another unit") << 3 << W::UnitId << true;
    QTest::newRow("read announcing a byte more than it has") << 0 << W::LongLength << false;
    QTest::newRow("write announcing a byte more than it has") << 1 << W::LongLength << false;
}

// A wrong answer ends its request as lost, never as an answer, and leaves
// the link in step: the requests after it get their own answers.
void TestLinkIntegration::wrongAnswersAreLost()
{
    using W = LoopbackController::WrongAnswer;
    QFETCH(int, request);
    QFETCH(W, wrong);
    QFETCH(bool, onArrival);
    // Answers that are wrong on arrival must not wait for the time-out.
    const int timeoutMs = onArrival ? 60000 : 300;
    Link link(timeoutMs);
    const QList<quint16> words = pattern(16385, 6);
    link.controller.setRegisters(16385, words);
    link.controller.setRefused(4250);
    link.controller.answerWrongly(wrong);

    QElapsedTimer clock;
    clock.start();
    const ModbusResponsePtr r = link.roundTrip([&](ModbusPort &p) {
        switch (request) {
        case 0: return p.RequestHoldingRegisters(254, 4101, 10);
        case 1: return p.WriteHoldingRegisters(254, 4210, QByteArray::fromHex("4142 4344"));
        case 2: return p.RequestHoldingRegisters(254, 4250, 1);
        default: return p.ReadInternal(4, 16, 0);
        }
    });
    QVERIFY(!r);
    QCOMPARE(link.lost->size(), 1);
    QCOMPARE(link.rx->size(), 0);
    QVERIFY(!link.port->busy());
    if (!onArrival)
        QVERIFY(clock.elapsed() >= timeoutMs);

    for (int i = 0; i < 5; ++i) {
        const ModbusResponsePtr next = link.read(16385, 6);
        QVERIFY2(next, qPrintable(QStringLiteral("request %1 after the wrong answer").arg(i + 1)));
        QCOMPARE(next->transactionId(), link.controller.requests().constLast().transactionId());
        QCOMPARE(wordsOf(next), words);
    }
    QCOMPARE(link.lost->size(), 1);
}

void TestLinkIntegration::timeoutFreesThePort()
{
    constexpr int TIMEOUT_MS = 150;
    Link link(TIMEOUT_MS);
    link.controller.setSilent(true);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link.port->RequestHoldingRegisters(254, 4101, 10));
    QVERIFY(link.port->busy());
    QVERIFY(!link.port->RequestHoldingRegisters(254, 4101, 10));
    QVERIFY(link.lost->wait(5000));
    QVERIFY(clock.elapsed() >= TIMEOUT_MS);
    QVERIFY(!link.port->busy());
    QVERIFY(link.port->connected());

    link.controller.setSilent(false);
    QVERIFY(link.read(4101, 10));
    QCOMPARE(link.controller.requests().size(), 2);
}

void TestLinkIntegration::splitReplyIsReassembled_data()
{
    QTest::addColumn<int>("firstPart");
    QTest::newRow("inside the header") << 5;
    QTest::newRow("inside the data") << 20;
}

void TestLinkIntegration::splitReplyIsReassembled()
{
    QFETCH(int, firstPart);
    Link link;
    const QList<quint16> words = pattern(4101, 100);
    link.controller.setRegisters(4101, words);
    link.controller.setSplitReplies(firstPart, 40);
    const ModbusResponsePtr r = link.read(4101, 100);
    QVERIFY(r);
    QCOMPARE(wordsOf(r), words);
    QCOMPARE(link.rx->size(), 1);
    QCOMPARE(link.lost->size(), 0);
}

void TestLinkIntegration::lateReplyIsDropped()
{
    // The first reply leaves half a time-out after the first request's
    // time-out, half a time-out before the second's: margins that a busy
    // machine does not eat up.
    Link link(1000);
    link.controller.setRegisters(16385, {1, 2, 1800, 0, 1000, 0});
    link.controller.setReplyDelay(1500);
    QVERIFY(link.port->RequestHoldingRegisters(254, 4101, 2));
    QVERIFY(link.lost->wait(5000));
    // The second request is answered at once, but the controller answers in
    // order: the late reply to the first comes on the same stream just before.
    link.controller.setReplyDelay(0);
    const ModbusResponsePtr second = link.read(16385, 6);
    QVERIFY(second);
    QCOMPARE(wordsOf(second), (QList<quint16>{1, 2, 1800, 0, 1000, 0}));
    QCOMPARE(second->transactionId(), link.controller.requests()[1].transactionId());
    QCOMPARE(link.rx->size(), 1);
    QCOMPARE(link.lost->size(), 1);
    QVERIFY(!link.port->busy());
}

void TestLinkIntegration::strayBytesAfterRepliesCostNoReply_data()
{
    QTest::addColumn<QByteArray>("stray");
    QTest::newRow("three bytes") << QByteArray::fromHex("FFFFFF");
    QTest::newRow("the start of a header") << QByteArray::fromHex("000000");
    QTest::newRow("seven zeros") << QByteArray(7, 0);
}

// Every reply comes with bytes behind it that belong to no frame: each
// request still gets its own reply, none is lost.
void TestLinkIntegration::strayBytesAfterRepliesCostNoReply()
{
    QFETCH(QByteArray, stray);
    Link link(60000);
    link.controller.setStrayBytes(stray);
    for (uint reg = 4101; reg < 4111; ++reg) {
        QVERIFY(link.controller.setRegisters(reg, {quint16(reg)}));
        const ModbusResponsePtr reply = link.read(reg, 1);
        QVERIFY(reply);
        QCOMPARE(wordsOf(reply), QList<quint16>{quint16(reg)});
    }
    QCOMPARE(link.lost->size(), 0);
}

void TestLinkIntegration::closeAfterRequest()
{
    // A time-out the test never waits for: the loss comes with the close.
    Link link(60000);
    link.controller.setCloseAfterRequests(2);
    QVERIFY(link.read(4101, 1));
    QVERIFY(link.port->RequestHoldingRegisters(254, 4101, 1));
    QVERIFY(link.closes->wait(10000));
    QVERIFY(!link.port->connected());
    QCOMPARE(link.errors->size(), 0);
    QCOMPARE(link.lost->size(), 1);
    QCOMPARE(link.lost->constLast().at(0).value<ModbusPort::Loss>(), ModbusPort::Loss::ConnectionLost);
    QVERIFY(!link.port->busy());

    link.port->Attach();
    QVERIFY(link.connects->wait(10000));
    QVERIFY(link.read(4101, 1));
    QCOMPARE(link.controller.acceptedConnections(), 2);
}

void TestLinkIntegration::closeAfterAccept()
{
    LoopbackController controller;
    controller.setCloseAfterAccept(true);
    QVERIFY(controller.listen());
    ModbusCommSocketIfc transport(std::make_shared<TvdModbusDescriptorIp>(
        0, "127.0.0.1", "", "", QString::number(controller.port())));
    ModbusPort port(&transport, 2000);
    QSignalSpy closes(&port, &ModbusPort::closedEvent);
    QSignalSpy errors(&port, &ModbusPort::ioErrorEvent);
    port.Attach();
    QTRY_COMPARE_WITH_TIMEOUT(closes.size() + errors.size(), 1, 5000);
    QCOMPARE(closes.size(), 1);
    QVERIFY(!port.connected());
    QCOMPARE(controller.acceptedConnections(), 1);
}

void TestLinkIntegration::refusedConnectionIsAnIoError()
{
    quint16 port;
    {
        LoopbackController gone;
        QVERIFY(gone.listen());
        port = gone.port();
    }
    ModbusCommSocketIfc transport(std::make_shared<TvdModbusDescriptorIp>(0, "127.0.0.1", "", "", QString::number(port)));
    ModbusPort modbus(&transport, 2000);
    QSignalSpy errors(&modbus, &ModbusPort::ioErrorEvent);
    modbus.Attach();
    QVERIFY(errors.wait(5000));
    QVERIFY(!modbus.connected());
    QVERIFY_THROWS_EXCEPTION(ModbusError, modbus.RequestHoldingRegisters(254, 4101, 1));
}

QTEST_GUILESS_MAIN(TestLinkIntegration)
#include "tst_LinkIntegration.moc"
