#include <QtTest>

#include "modbus/ModbusError.h"
#include "modbus/ModbusPort.h"
#include "support/FakeTransport.h"

namespace {
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A reply to `request`: its transaction id, then `afterId` (bytes 2 on).
QByteArray replyTo(const QByteArray &request, const QByteArray &afterId, int idOffset = 0)
{
    const quint16 id = quint16(((quint8(request[0]) << 8) | quint8(request[1])) + idOffset);
    QByteArray r;
    r.append(char(id >> 8));
    r.append(char(id));
    return r + afterId;
}

constexpr int TIMEOUT_MS = 40;
constexpr qint64 MS = 1'000'000; // in the clock's nanoseconds

// A port on a fake transport, connected, with spies on every outcome. Its
// reply time-outs are kept on a clock of the test's own, moved by `advance`.
struct Fixture
{
    qint64 clock = 0;
    std::shared_ptr<ReplyDeadlines> deadlines = std::make_shared<ReplyDeadlines>([this] { return clock; });
    FakeTransport transport;
    ModbusPort port{&transport, TIMEOUT_MS, deadlines};
    QSignalSpy rx{&port, &ModbusPort::rxEvent};
    QSignalSpy lost{&port, &ModbusPort::requestLost};
    QSignalSpy connects{&port, &ModbusPort::connectedEvent};
    QSignalSpy closes{&port, &ModbusPort::closedEvent};
    QSignalSpy errors{&port, &ModbusPort::ioErrorEvent};

    explicit Fixture(bool connect = true)
    {
        if (connect)
            transport.raiseConnected();
    }
    const QByteArray &lastRequest() const { return transport.written.constLast(); }
    ModbusResponsePtr lastReply() const { return rx.constLast().at(0).value<ModbusResponsePtr>(); }
    ModbusPort::Loss lastLoss() const { return lost.constLast().at(0).value<ModbusPort::Loss>(); }
    // Moves the clock on and expires what is due.
    void advance(qint64 ns)
    {
        clock += ns;
        deadlines->expireDue();
    }
};

const QByteArray READ2_ANSWER = hex("0000 0007 01 03 04 0102 0304");
} // namespace

class TestModbusPort : public QObject
{
    Q_OBJECT

private slots:
    void buildersSendTheirFrames_data();
    void buildersSendTheirFrames();
    void notConnectedThrowsBeforeBusyTest();
    void busyPortSendsNothing();
    void matchesAnswers_data();
    void matchesAnswers();
    void wrongLengthFieldDoesNotOutliveItsRequest_data();
    void wrongLengthFieldDoesNotOutliveItsRequest();
    void strayBytesCostNoAnswer_data();
    void strayBytesCostNoAnswer();
    void lateReplyIsNotTakenForTheNext();
    void replyWithNothingOutstandingIsDropped();
    void splitAndJoinedArrivals();
    void timesOutExactlyAtItsTimeout();
    void timesOutOnTheThreadsListNoEarlier();
    void refusedWriteFreesPort();
    void connectionEndFailsTheRequestAtOnce_data();
    void connectionEndFailsTheRequestAtOnce();
    void connectionEndFailsAnUpdateAtOnce();
    void connectionEvents();
    void securityErrorChangesNothing();
    void detachKeepsConnectedAndRaisesNothing();
    void newConnectionForgetsStaleBytes();
    void lock();
    void portDeletedWhileHandlingAnswer();
};

void TestModbusPort::buildersSendTheirFrames_data()
{
    QTest::addColumn<int>("builder");
    QTest::addColumn<QByteArray>("afterId");
    QTest::newRow("read") << 0 << hex("0000 0006 01 03 1004 0064");
    QTest::newRow("write") << 1 << hex("0000 0009 01 10 1071 0001 02 ABCD");
    QTest::newRow("cached") << 2 << hex("0000 0003 01 48 05");
    QTest::newRow("active cached") << 3 << hex("0000 0003 01 48 06");
    QTest::newRow("file read") << 4 << hex("0000 000A 01 68 04 10 FFFF 00000001");
    QTest::newRow("file write") << 5 << hex("0000 000C 01 69 07 02 FFFF 00000000 0102");
}

void TestModbusPort::buildersSendTheirFrames()
{
    QFETCH(int, builder);
    QFETCH(QByteArray, afterId);
    Fixture f;
    const quint32 next = ModbusCommand::transactionCount();
    bool sent = false;
    switch (builder) {
    case 0: sent = f.port.RequestHoldingRegisters(254, 4101, 100); break; // unit 254 never reaches the wire
    case 1: sent = f.port.WriteHoldingRegisters(254, 4210, hex("ABCD")); break;
    case 2: sent = f.port.RequestCachedRegisters(); break;
    case 3: sent = f.port.RequestActiveCachedRegisters(); break;
    case 4: sent = f.port.ReadInternal(4, 16, 1); break;
    case 5: sent = f.port.WriteInternal(7, 2, 0, {1, 2}); break;
    }
    QVERIFY(sent);
    QVERIFY(f.port.busy());
    QCOMPARE(f.transport.written.size(), 1);
    QCOMPARE(f.lastRequest().mid(2).toHex(' '), afterId.toHex(' '));
    QCOMPARE(quint16((quint8(f.lastRequest()[0]) << 8) | quint8(f.lastRequest()[1])), quint16(next));
}

void TestModbusPort::notConnectedThrowsBeforeBusyTest()
{
    Fixture f(false);
    const quint32 next = ModbusCommand::transactionCount();
    QVERIFY_THROWS_EXCEPTION(ModbusError, f.port.RequestHoldingRegisters(254, 4101, 1));
    QCOMPARE(ModbusCommand::transactionCount(), next); // nothing was built
    QVERIFY(!f.port.busy());

    f.transport.raiseConnected();
    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 1));
    f.transport.raiseClosed();
    try {
        f.port.ReadInternal(4, 16, 0);
        QFAIL("no error");
    } catch (const ModbusError &e) {
        QCOMPARE(QString(e.what()), QString("Connection Closed"));
    }
    QCOMPARE(f.transport.written.size(), 1);
}

void TestModbusPort::busyPortSendsNothing()
{
    Fixture f;
    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2));
    QVERIFY(!f.port.RequestHoldingRegisters(254, 4201, 2));
    QVERIFY(!f.port.WriteHoldingRegisters(254, 4210, hex("0001")));
    QVERIFY(f.port.busy());
    QCOMPARE(f.transport.written.size(), 1);
}

void TestModbusPort::matchesAnswers_data()
{
    QTest::addColumn<int>("request"); // 0: read 2 registers, 1: cached registers, 2: file read 16, 3: write 2 registers at 4210
    QTest::addColumn<QByteArray>("afterId");
    QTest::addColumn<int>("idOffset");
    QTest::addColumn<QString>("outcome"); // rx, lost (answered but unusable), dropped (not an answer)

    QTest::newRow("answer") << 0 << READ2_ANSWER << 0 << "rx";
    QTest::newRow("exception answer") << 0 << hex("0000 0003 01 83 02") << 0 << "rx";
    QTest::newRow("wrong id") << 0 << READ2_ANSWER << 1 << "dropped";
    QTest::newRow("earlier id") << 0 << READ2_ANSWER << -1 << "dropped";
    QTest::newRow("other function") << 0 << hex("0000 0006 01 10 1004 0002") << 0 << "dropped";
    QTest::newRow("exception of other function") << 0 << hex("0000 0003 01 90 02") << 0 << "dropped";
    QTest::newRow("fewer registers than asked") << 0 << hex("0000 0005 01 03 02 0102") << 0 << "lost";
    QTest::newRow("more registers than asked") << 0 << hex("0000 0009 01 03 06 0102 0304 0506") << 0 << "lost";
    QTest::newRow("byte count beyond the frame") << 0 << hex("0000 0005 01 03 04 0102") << 0 << "lost";
    QTest::newRow("exception without code") << 0 << hex("0000 0002 01 83") << 0 << "lost";
    QTest::newRow("exception with a byte more") << 0 << hex("0000 0004 01 83 02 00") << 0 << "lost";
    QTest::newRow("exception with two bytes more") << 0 << hex("0000 0005 01 83 02 0000") << 0 << "lost";
    QTest::newRow("length field too large") << 0 << hex("0000 00FF 01 03 04 0102 0304") << 0 << "dropped";
    QTest::newRow("protocol id not 0") << 0 << hex("0001 0007 01 03 04 0102 0304") << 0 << "dropped";
    QTest::newRow("cached registers: no reply type") << 1 << hex("0000 0004 01 48 05 00") << 0 << "lost";
    QTest::newRow("file read whole") << 2 << hex("0000 001A 01 68 04 10 FFFF 00000001") + QByteArray(16, 7) << 0 << "rx";
    QTest::newRow("file read shorter than its length")
        << 2 << hex("0000 0012 01 68 04 10 FFFF 00000001") + QByteArray(8, 7) << 0 << "lost";
    QTest::newRow("file read longer than its length")
        << 2 << hex("0000 001B 01 68 04 10 FFFF 00000001") + QByteArray(17, 7) << 0 << "lost";
    QTest::newRow("file read of length 0: what follows its header")
        << 2 << hex("0000 000F 01 68 04 00 FFFF 00000001") + QByteArray(5, 7) << 0 << "rx";
    QTest::newRow("file read under 16 bytes") << 2 << hex("0000 0007 01 68 04 10 FFFF 00") << 0 << "lost";
    QTest::newRow("read from another unit") << 0 << hex("0000 0007 02 03 04 0102 0304") << 0 << "lost";
    QTest::newRow("exception from another unit") << 0 << hex("0000 0003 02 83 02") << 0 << "lost";
    QTest::newRow("write echoed") << 3 << hex("0000 0006 01 10 1071 0002") << 0 << "rx";
    QTest::newRow("write echoes another start address") << 3 << hex("0000 0006 01 10 1072 0002") << 0 << "lost";
    QTest::newRow("write echoes another count") << 3 << hex("0000 0006 01 10 1071 0003") << 0 << "lost";
    QTest::newRow("write echo with a byte more") << 3 << hex("0000 0007 01 10 1071 0002 00") << 0 << "lost";
    QTest::newRow("write from another unit") << 3 << hex("0000 0006 00 10 1071 0002") << 0 << "lost";
    QTest::newRow("file write from another unit")
        << 4 << hex("0000 000A 02 69 07 02 FFFF 00000000") << 0 << "lost";
}

void TestModbusPort::matchesAnswers()
{
    QFETCH(int, request);
    QFETCH(QByteArray, afterId);
    QFETCH(int, idOffset);
    QFETCH(QString, outcome);

    Fixture f;
    switch (request) {
    case 0: f.port.RequestHoldingRegisters(254, 4101, 2); break;
    case 1: f.port.RequestCachedRegisters(); break;
    case 2: f.port.ReadInternal(4, 16, 1); break;
    case 3: f.port.WriteHoldingRegisters(254, 4210, hex("0102 0304")); break;
    default: f.port.WriteInternal(7, 2, 0, {1, 2}); break;
    }
    const QByteArray reply = replyTo(f.lastRequest(), afterId, idOffset);
    f.transport.deliver(reply);

    QCOMPARE(f.rx.size(), outcome == "rx" ? 1 : 0);
    QCOMPARE(f.lost.size(), outcome == "lost" ? 1 : 0);
    QCOMPARE(f.port.busy(), outcome == "dropped");
    if (outcome == "rx")
        QCOMPARE(f.lastReply()->frame(), reply);
    if (outcome == "lost")
        QCOMPARE(f.lastLoss(), ModbusPort::Loss::MalformedReply);
}

void TestModbusPort::wrongLengthFieldDoesNotOutliveItsRequest_data()
{
    QTest::addColumn<QByteArray>("afterId");
    QTest::addColumn<bool>("onArrival"); // lost as it arrives, or at the time-out
    // Waits for a byte that never comes.
    QTest::newRow("one byte more than sent") << hex("0000 0008 01 03 04 0102 0304") << false;
    // Leaves its last byte behind as the start of a frame.
    QTest::newRow("one byte less than sent") << hex("0000 0006 01 03 04 0102 0304") << true;
}

// What is left of an answer whose length field is wrong goes with its
// request: the next answers are read from their own first byte.
void TestModbusPort::wrongLengthFieldDoesNotOutliveItsRequest()
{
    QFETCH(QByteArray, afterId);
    QFETCH(bool, onArrival);
    Fixture f;
    f.port.RequestHoldingRegisters(254, 4101, 2);
    f.transport.deliver(replyTo(f.lastRequest(), afterId));
    QCOMPARE(f.lost.size(), onArrival ? 1 : 0);
    if (!onArrival) {
        f.advance(TIMEOUT_MS * MS);
        QCOMPARE(f.lost.size(), 1);
        QCOMPARE(f.lastLoss(), ModbusPort::Loss::NoReply);
    }
    QVERIFY(!f.port.busy());

    for (int i = 1; i <= 3; ++i) {
        QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2));
        const QByteArray answer = replyTo(f.lastRequest(), READ2_ANSWER);
        f.transport.deliver(answer);
        QCOMPARE(f.rx.size(), i);
        QCOMPARE(f.lastReply()->frame(), answer);
    }
    QCOMPARE(f.lost.size(), 1);
}

void TestModbusPort::strayBytesCostNoAnswer_data()
{
    QTest::addColumn<QByteArray>("afterFirst");   // in the first answer's arrival, behind it
    QTest::addColumn<QByteArray>("beforeSecond"); // in front of the second answer
    QTest::addColumn<bool>("ownArrival");         // beforeSecond arrives on its own

    QTest::newRow("three stray bytes after an answer") << hex("FFFFFF") << QByteArray() << false;
    QTest::newRow("stray bytes after an answer that begin like a header") << hex("000000") << QByteArray() << false;
    QTest::newRow("seven stray bytes after an answer") << hex("00000000000000") << QByteArray() << false;
    QTest::newRow("stray bytes in front of the answer") << QByteArray() << hex("A5A5A5") << false;
    QTest::newRow("stray bytes arriving on their own") << QByteArray() << hex("0000") << true;
    QTest::newRow("stray bytes on both sides") << hex("01") << hex("0203040506") << true;
    QTest::newRow("half a header of another transaction") << QByteArray() << hex("FFFF0000") << true;
}

// Bytes that cannot start the awaited answer are dropped one by one; the
// answer behind them is found, and no request waits for its time-out.
void TestModbusPort::strayBytesCostNoAnswer()
{
    QFETCH(QByteArray, afterFirst);
    QFETCH(QByteArray, beforeSecond);
    QFETCH(bool, ownArrival);
    Fixture f;
    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2));
    f.transport.deliver(replyTo(f.lastRequest(), READ2_ANSWER) + afterFirst);
    QCOMPARE(f.rx.size(), 1);

    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2));
    const QByteArray second = replyTo(f.lastRequest(), READ2_ANSWER);
    if (ownArrival) {
        f.transport.deliver(beforeSecond);
        f.transport.deliver(second);
    } else {
        f.transport.deliver(beforeSecond + second);
    }
    QCOMPARE(f.rx.size(), 2);
    QCOMPARE(f.lastReply()->frame(), second);
    QCOMPARE(f.lost.size(), 0);
    QVERIFY(!f.port.busy());
}

void TestModbusPort::lateReplyIsNotTakenForTheNext()
{
    Fixture f;
    f.port.RequestHoldingRegisters(254, 4101, 2);
    const QByteArray first = f.lastRequest();
    f.advance(TIMEOUT_MS * MS);
    QCOMPARE(f.lost.size(), 1);
    QVERIFY(!f.port.busy());

    QVERIFY(f.port.RequestHoldingRegisters(254, 16385, 6));
    const QByteArray second = f.lastRequest();
    f.transport.deliver(replyTo(first, READ2_ANSWER));
    QCOMPARE(f.rx.size(), 0);
    QVERIFY(f.port.busy());

    const QByteArray answer = replyTo(second, hex("0000 000F 01 03 0C 0001 0002 0708 0000 03E8 0000"));
    f.transport.deliver(answer);
    QCOMPARE(f.rx.size(), 1);
    QCOMPARE(f.lastReply()->frame(), answer);
    QCOMPARE(f.lastReply()->getPayload(), (QList<int>{1, 2, 1800, 0, 1000, 0}));
}

void TestModbusPort::replyWithNothingOutstandingIsDropped()
{
    Fixture f;
    f.port.RequestHoldingRegisters(254, 4101, 2);
    const QByteArray answer = replyTo(f.lastRequest(), READ2_ANSWER);
    f.transport.deliver(answer);
    f.transport.deliver(answer); // a duplicate
    QCOMPARE(f.rx.size(), 1);
    QCOMPARE(f.lost.size(), 0);
}

void TestModbusPort::splitAndJoinedArrivals()
{
    Fixture f;
    f.port.RequestHoldingRegisters(254, 4101, 2);
    const QByteArray answer = replyTo(f.lastRequest(), READ2_ANSWER);
    f.transport.deliver(answer.left(5));
    QVERIFY(f.port.busy());
    QCOMPARE(f.rx.size(), 0);
    f.transport.deliver(answer.mid(5));
    QCOMPARE(f.rx.size(), 1);
    QCOMPARE(f.lastReply()->getPayload(), (QList<int>{0x0102, 0x0304}));

    // A stray frame and the answer in one arrival: the answer is found.
    f.port.RequestHoldingRegisters(254, 4101, 2);
    const QByteArray next = replyTo(f.lastRequest(), READ2_ANSWER);
    f.transport.deliver(replyTo(f.lastRequest(), READ2_ANSWER, 7) + next);
    QCOMPARE(f.rx.size(), 2);
    QCOMPARE(f.lastReply()->frame(), next);
}

// Counted from when the transport took the request: not a nanosecond
// before its time-out, and at it.
void TestModbusPort::timesOutExactlyAtItsTimeout()
{
    Fixture f;
    f.advance(5 * MS);
    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2));
    f.advance(TIMEOUT_MS * MS - 1);
    QCOMPARE(f.lost.size(), 0);
    QVERIFY(f.port.busy());
    f.advance(1);
    QCOMPARE(f.lost.size(), 1);
    QCOMPARE(f.lastLoss(), ModbusPort::Loss::NoReply);
    QVERIFY(!f.port.busy());
    QVERIFY(f.port.connected());
    QCOMPARE(f.rx.size(), 0);

    // The port takes the next request at once; an answered one never times out.
    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2));
    f.advance(TIMEOUT_MS * MS / 2);
    f.transport.deliver(replyTo(f.lastRequest(), READ2_ANSWER));
    QCOMPARE(f.rx.size(), 1);
    QCOMPARE(f.deadlines->size(), 0);
    f.advance(10 * TIMEOUT_MS * MS);
    QCOMPARE(f.lost.size(), 1);
}

// On the thread's list and its real timer.
void TestModbusPort::timesOutOnTheThreadsListNoEarlier()
{
    FakeTransport transport;
    ModbusPort port(&transport, TIMEOUT_MS);
    QSignalSpy lost(&port, &ModbusPort::requestLost);
    transport.raiseConnected();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(port.RequestHoldingRegisters(254, 4101, 2));
    QVERIFY(lost.wait(10000));
    QVERIFY(clock.elapsed() >= TIMEOUT_MS);
    QCOMPARE(lost.size(), 1);
    QVERIFY(!port.busy());
}

void TestModbusPort::refusedWriteFreesPort()
{
    Fixture f;
    f.transport.refuseWrites = true;
    QVERIFY_THROWS_EXCEPTION(ModbusError, f.port.RequestHoldingRegisters(254, 4101, 2));
    QVERIFY(!f.port.busy());
    QCOMPARE(f.deadlines->size(), 0); // the refused request waits for nothing
    f.transport.refuseWrites = false;
    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2));
    f.advance(TIMEOUT_MS * MS);
    QCOMPARE(f.lost.size(), 1);
}

void TestModbusPort::connectionEndFailsTheRequestAtOnce_data()
{
    QTest::addColumn<bool>("ioError");
    QTest::newRow("closed by the controller") << false;
    QTest::newRow("failed") << true;
}

// The request in flight cannot be answered any more: it is lost at once,
// before the close or error is passed on, and does not time out later.
void TestModbusPort::connectionEndFailsTheRequestAtOnce()
{
    QFETCH(bool, ioError);
    Fixture f;
    QStringList order;
    connect(&f.port, &ModbusPort::requestLost, this, [&](ModbusPort::Loss) { order << "lost"; });
    connect(&f.port, &ModbusPort::closedEvent, this, [&] { order << "closed"; });
    connect(&f.port, &ModbusPort::ioErrorEvent, this, [&] { order << "error"; });
    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2));
    if (ioError)
        f.transport.raiseIoError("Network is unreachable");
    else
        f.transport.raiseClosed();
    QCOMPARE(order, (QStringList{"lost", ioError ? "error" : "closed"}));
    QCOMPARE(f.lastLoss(), ModbusPort::Loss::ConnectionLost);
    QVERIFY(!f.port.busy());
    f.advance(10 * TIMEOUT_MS * MS);
    QCOMPARE(f.lost.size(), 1);

    // A new connection takes a request at once; an end with nothing in
    // flight loses nothing.
    f.transport.raiseConnected();
    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2));
    f.transport.deliver(replyTo(f.lastRequest(), READ2_ANSWER));
    QCOMPARE(f.rx.size(), 1);
    f.transport.raiseClosed();
    QCOMPARE(f.lost.size(), 1);
}

void TestModbusPort::connectionEndFailsAnUpdateAtOnce()
{
    Fixture f;
    QSignalSpy failed(&f.port, &ModbusPort::updateFailed);
    // One record of three bytes, its length low byte first.
    QVERIFY(f.port.CommandFirmwareUpdate(254, 1, hex("0300 010203")));
    QVERIFY(f.port.busy());
    f.transport.raiseClosed();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), ModbusPort::UPDATE_ERROR);
    QVERIFY(!f.port.busy());
    QCOMPARE(f.deadlines->size(), 0);
    QCOMPARE(f.lost.size(), 0);
}

void TestModbusPort::connectionEvents()
{
    Fixture f(false);
    QVERIFY(!f.port.connected());
    bool connectedWhenRaised = false;
    connect(&f.port, &ModbusPort::connectedEvent, this, [&] { connectedWhenRaised = f.port.connected(); });
    f.transport.raiseConnected();
    QCOMPARE(f.connects.size(), 1);
    QVERIFY(connectedWhenRaised);

    f.transport.raiseClosed();
    QCOMPARE(f.closes.size(), 1);
    QVERIFY(!f.port.connected());

    f.transport.raiseConnected();
    f.transport.raiseIoError("Connection refused");
    QCOMPARE(f.errors.size(), 1);
    QCOMPARE(f.errors.constLast().at(0).toString(), QString("Connection refused"));
    QVERIFY(!f.port.connected());

    f.port.Attach();
    QCOMPARE(f.transport.opens, 1);
}

void TestModbusPort::securityErrorChangesNothing()
{
    Fixture f;
    f.port.RequestHoldingRegisters(254, 4101, 2);
    f.transport.raiseSecurityError();
    QVERIFY(f.port.connected());
    QVERIFY(f.port.busy());
    QCOMPARE(f.closes.size() + f.errors.size() + f.rx.size() + f.lost.size(), 0);
}

void TestModbusPort::detachKeepsConnectedAndRaisesNothing()
{
    Fixture f;
    f.port.Detach();
    QCOMPARE(f.transport.closes, 1);
    QVERIFY(f.port.connected());
    QCOMPARE(f.closes.size(), 0);
}

void TestModbusPort::newConnectionForgetsStaleBytes()
{
    Fixture f;
    f.transport.deliver(hex("0001 0000 0007 01")); // an unfinished frame
    f.transport.raiseClosed();
    f.transport.raiseConnected();
    f.port.RequestHoldingRegisters(254, 4101, 2);
    f.transport.deliver(replyTo(f.lastRequest(), READ2_ANSWER));
    QCOMPARE(f.rx.size(), 1);
}

void TestModbusPort::lock()
{
    Fixture f;
    QVERIFY(f.port.Lock());
    QVERIFY(!f.port.Lock());
    QVERIFY(f.port.RequestHoldingRegisters(254, 4101, 2)); // builders ignore the lock
    f.transport.deliver(replyTo(f.lastRequest(), READ2_ANSWER));
    QVERIFY(f.port.Lock()); // an answer clears it
    QVERIFY(f.port.UnLock());
    QVERIFY(f.port.Lock());
}

// A handler of the answer may delete the port: the rest of the arrival is
// not looked at (the sanitizers see any use of the port after it went).
void TestModbusPort::portDeletedWhileHandlingAnswer()
{
    FakeTransport transport;
    auto *port = new ModbusPort(&transport, 1000);
    const QPointer<ModbusPort> alive(port);
    transport.raiseConnected();
    QVERIFY(port->RequestHoldingRegisters(254, 4101, 2));
    int answers = 0;
    connect(port, &ModbusPort::rxEvent, this, [&] {
        ++answers;
        delete port;
    });
    const QByteArray answer = replyTo(transport.written.constLast(), READ2_ANSWER);
    transport.deliver(answer + answer);
    QCOMPARE(answers, 1);
    QVERIFY(!alive);
    // The transport lives on and its events reach nothing.
    transport.raiseClosed();
    transport.deliver(answer);
    QCOMPARE(answers, 1);
}

QTEST_GUILESS_MAIN(TestModbusPort)
#include "tst_ModbusPort.moc"
