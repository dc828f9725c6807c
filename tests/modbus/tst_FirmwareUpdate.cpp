#include <QtTest>

#include "modbus/FirmwareUpdateMachine.h"
#include "modbus/ModbusCommSocketIfc.h"
#include "modbus/ModbusPort.h"
#include "support/FakeTransport.h"
#include "support/LoopbackController.h"

namespace {
using Step = LoopbackController::FirmwareStep;

// An image file of records with these lengths (length low byte first); the
// bytes of record n are n + 1, n + 2, ...
QByteArray imageOf(const QList<int> &lengths)
{
    QByteArray image;
    for (int n = 0; n < lengths.size(); ++n) {
        image.append(char(lengths[n] & 0xFF));
        image.append(char(lengths[n] >> 8));
        for (int i = 0; i < lengths[n]; ++i)
            image.append(char(n + 1 + i));
    }
    return image;
}

// The same records with their lengths high byte first, as the controller
// receives them.
QByteArray albumOf(const QList<int> &lengths)
{
    QByteArray album;
    const QByteArray image = imageOf(lengths);
    for (qsizetype at = 0; at < image.size();) {
        const int length = quint8(image[at]) | (quint8(image[at + 1]) << 8);
        album.append(char(length >> 8));
        album.append(char(length));
        album.append(image.mid(at + 2, length));
        at += 2 + length;
    }
    return album;
}

struct Packet
{
    quint32 index;
    quint32 groupLength;
    quint32 size;
    bool operator==(const Packet &) const = default;
};

QList<int> functionsOf(const LoopbackController &controller)
{
    QList<int> functions;
    for (const auto &r : controller.requests())
        functions << r.function();
    return functions;
}

// A port on a socket transport, connected to a loopback controller, with
// spies on the update's outcomes.
struct Link
{
    LoopbackController controller;
    std::unique_ptr<ModbusCommSocketIfc> transport;
    std::unique_ptr<ModbusPort> port;
    std::unique_ptr<QSignalSpy> rx, lost, progress, complete, failed;

    explicit Link(int timeoutMs = 2000, int startDelayMs = 20)
    {
        QVERIFY(controller.listen());
        transport = std::make_unique<ModbusCommSocketIfc>(std::make_shared<TvdModbusDescriptorIp>(
            0, "127.0.0.1", "", "", QString::number(controller.port())));
        port = std::make_unique<ModbusPort>(transport.get(), timeoutMs);
        port->setUpdateStartDelay(startDelayMs);
        rx = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::rxEvent);
        lost = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::requestLost);
        progress = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::updateProgress);
        complete = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::updateComplete);
        failed = std::make_unique<QSignalSpy>(port.get(), &ModbusPort::updateFailed);
        QSignalSpy connects(port.get(), &ModbusPort::connectedEvent);
        port->Attach();
        QVERIFY(connects.wait(5000));
    }

    bool waitForEnd() const
    {
        return QTest::qWaitFor([&] { return !complete->isEmpty() || !failed->isEmpty(); }, 5000);
    }

    // The port takes ordinary requests again and their answers reach rxEvent.
    bool readsAgain() const
    {
        if (!QTest::qWaitFor([&] { return !port->busy(); }, 5000))
            return false;
        const qsizetype answers = rx->size();
        if (!port->RequestHoldingRegisters(254, 16385, 6))
            return false;
        return QTest::qWaitFor([&] { return rx->size() > answers; }, 5000)
            && !rx->constLast().at(0).value<ModbusResponsePtr>()->isException();
    }
};
} // namespace

Q_DECLARE_METATYPE(Packet)

class TestFirmwareUpdate : public QObject
{
    Q_OBJECT

private slots:
    void groupsRecordsIntoPackets_data();
    void groupsRecordsIntoPackets();
    void refusesImagesItCannotSendWhole_data();
    void refusesImagesItCannotSendWhole();
    void neverEndsWithARecordUnsent();
    void sendsTheImageToTheController();
    void emptyImageStartsAndEnds();
    void controllerRefusesAStep_data();
    void controllerRefusesAStep();
    void unansweredStepEndsTheUpdate();
    void portRefusesAnImageItCannotSend();
    void strayAnswerDoesNotMoveTheUpdateOn();
};

void TestFirmwareUpdate::groupsRecordsIntoPackets_data()
{
    QTest::addColumn<QList<int>>("records");
    QTest::addColumn<QList<Packet>>("packets");
    QTest::newRow("three of 150") << QList<int>{150, 150, 150}
                                  << QList<Packet>{{0, 304, 200}, {1, 304, 104}, {2, 152, 152}};
    QTest::newRow("250 and 149 share a group") << QList<int>{250, 149}
                                               << QList<Packet>{{0, 403, 200}, {1, 403, 200}, {2, 403, 3}};
    QTest::newRow("250 and 150 reach the limit") << QList<int>{250, 150}
                                                 << QList<Packet>{{0, 252, 200}, {1, 252, 52}, {2, 152, 152}};
    QTest::newRow("largest record") << QList<int>{399} << QList<Packet>{{0, 401, 200}, {1, 401, 200}, {2, 401, 1}};
    QTest::newRow("one byte") << QList<int>{1} << QList<Packet>{{0, 3, 3}};
    QTest::newRow("empty image") << QList<int>{} << QList<Packet>{};
}

void TestFirmwareUpdate::groupsRecordsIntoPackets()
{
    QFETCH(QList<int>, records);
    QFETCH(QList<Packet>, packets);
    FirmwareUpdateMachine machine(5, imageOf(records));
    QVERIFY(machine.imageError().isEmpty());
    const QByteArray album = albumOf(records);
    QCOMPARE(machine.totalData(), quint32(std::max<qsizetype>(0, album.size() - 2)));

    QCOMPARE(machine.getUpdatePrepareCmd().functionCode(), quint8(100));
    QCOMPARE(machine.state(), FirmwareUpdateMachine::STATE_SENDING_START);
    QCOMPARE(machine.getUpdateStartCmd().functionCode(), quint8(101));
    QList<Packet> sent;
    QByteArray bytes;
    while (std::optional<CmdFirmwareUpdatePacket> p = machine.getNextUpdatePacketCmd()) {
        QCOMPARE(machine.state(), FirmwareUpdateMachine::STATE_SENDING_PACKETS);
        QCOMPARE(p->cookie(), machine.cookie());
        const QByteArray &frame = p->bytes();
        sent.append({p->currentPacket(), qFromBigEndian<quint32>(frame.constData() + 16), p->packetSize()});
        bytes += frame.mid(24);
        QVERIFY(sent.size() <= packets.size());
    }
    QCOMPARE(sent, packets);
    QCOMPARE(bytes, album);
    QCOMPARE(machine.state(), FirmwareUpdateMachine::STATE_SENDING_END);
    QCOMPARE(machine.remainingData(), 0u);
    QCOMPARE(machine.getUpdateEndCmd().functionCode(), quint8(103));
    QCOMPARE(machine.state(), FirmwareUpdateMachine::STATE_FINISHED);

    machine.reset();
    QCOMPARE(machine.state(), FirmwareUpdateMachine::STATE_BEGIN);
    QCOMPARE(machine.cookie(), 0u);
    QCOMPARE(machine.currentPacket(), 0u);
}

void TestFirmwareUpdate::refusesImagesItCannotSendWhole_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("error");
    QTest::newRow("record of 400") << imageOf({150, 400}) << "a record of 400 bytes";
    QTest::newRow("record beyond 32767") << imageOf({40000}) << "a record of 40000 bytes";
    QTest::newRow("record cut short") << imageOf({150, 20}).chopped(5) << "record 2 is cut short (15 of 20 bytes)";
    QTest::newRow("length cut short") << imageOf({150}) + QByteArray(1, 7) << "ends inside the length of record 2";
    QTest::newRow("empty record") << imageOf({150, 0, 150}) << "record 2 is empty";
}

void TestFirmwareUpdate::refusesImagesItCannotSendWhole()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, error);
    const FirmwareUpdateMachine machine(0, image);
    QVERIFY2(machine.imageError().contains(error), qPrintable(machine.imageError()));
}

// Even a machine told to go on with an image it refused offers no end while
// the large record waits.
void TestFirmwareUpdate::neverEndsWithARecordUnsent()
{
    FirmwareUpdateMachine machine(0, imageOf({150, 450, 10}));
    QVERIFY(!machine.imageError().isEmpty());
    machine.getUpdatePrepareCmd();
    machine.getUpdateStartCmd();
    const std::optional<CmdFirmwareUpdatePacket> first = machine.getNextUpdatePacketCmd();
    QVERIFY(first);
    QCOMPARE(first->packetSize(), 152u);
    QVERIFY(!machine.getNextUpdatePacketCmd());
    QCOMPARE(machine.state(), FirmwareUpdateMachine::STATE_SENDING_PACKETS);
    QVERIFY(machine.stalled());
    QVERIFY(!machine.getNextUpdatePacketCmd());
    QCOMPARE(machine.state(), FirmwareUpdateMachine::STATE_SENDING_PACKETS);
}

void TestFirmwareUpdate::sendsTheImageToTheController()
{
    const int delayMs = 150;
    Link link(2000, delayMs);
    const QList<int> records{150, 150, 150};
    bool completedBeforeEndAnswer = false;
    connect(link.port.get(), &ModbusPort::updateComplete, this, [&] {
        // The end command is out; its answer has not come yet.
        completedBeforeEndAnswer = link.rx->isEmpty() && link.port->busy() && !link.port->updating();
    });

    QVERIFY(link.port->CommandFirmwareUpdate(254, 0x12345678, imageOf(records)));
    QVERIFY(link.port->busy());
    QVERIFY(link.port->updating());
    QVERIFY(!link.port->RequestHoldingRegisters(254, 4101, 1)); // nothing comes between the steps

    QVERIFY(link.waitForEnd());
    QCOMPARE(link.failed->size(), 0);
    QCOMPARE(link.complete->size(), 1);
    QVERIFY(completedBeforeEndAnswer);
    QVERIFY(link.rx->wait(5000));
    const auto endAnswer = link.rx->constFirst().at(0).value<ModbusResponsePtr>();
    QCOMPARE(endAnswer->getType(), QString("FirmwareUpdateResponse"));
    QCOMPARE(endAnswer->funcCode(), quint8(103));

    QCOMPARE(functionsOf(link.controller), (QList<int>{100, 101, 102, 102, 102, 103}));
    const auto &requests = link.controller.requests();
    for (const auto &r : requests)
        QCOMPARE(r.cookie(), requests[0].cookie());
    QVERIFY(requests[1].arrivalMs - requests[0].arrivalMs >= delayMs - 5);
    QCOMPARE(link.controller.firmwareRegion(), 0x12345678u);
    QCOMPARE(link.controller.firmwareReceived(), albumOf(records));
    QVERIFY(link.controller.firmwareEnded());

    // Before each packet and once more at the end: the bytes not yet grouped.
    QList<QList<quint32>> progress;
    for (const auto &p : *link.progress)
        progress << QList<quint32>{p.at(0).toUInt(), p.at(1).toUInt()};
    QCOMPARE(progress, (QList<QList<quint32>>{{150, 454}, {150, 454}, {0, 454}, {0, 454}}));
    QVERIFY(link.readsAgain());
}

void TestFirmwareUpdate::emptyImageStartsAndEnds()
{
    Link link;
    QVERIFY(link.port->CommandFirmwareUpdate(254, 1, {}));
    QVERIFY(link.waitForEnd());
    QCOMPARE(link.complete->size(), 1);
    QVERIFY(link.rx->wait(5000));
    QCOMPARE(functionsOf(link.controller), (QList<int>{100, 101, 103}));
    QCOMPARE(link.progress->size(), 1);
    QCOMPARE(link.progress->constFirst().at(0).toUInt(), 0u);
    QVERIFY(link.controller.firmwareEnded());
}

void TestFirmwareUpdate::controllerRefusesAStep_data()
{
    QTest::addColumn<int>("refused"); // the firmware request answered with an exception
    QTest::addColumn<QList<int>>("functions");
    QTest::newRow("prepare") << 0 << QList<int>{100};
    QTest::newRow("start") << 1 << QList<int>{100, 101};
    QTest::newRow("second packet") << 3 << QList<int>{100, 101, 102, 102};
}

void TestFirmwareUpdate::controllerRefusesAStep()
{
    QFETCH(int, refused);
    QFETCH(QList<int>, functions);
    Link link;
    QList<Step> script(refused);
    script << Step{Step::Exception, 4};
    link.controller.scriptFirmwareReplies(script);

    QVERIFY(link.port->CommandFirmwareUpdate(254, 1, imageOf({150, 150, 150})));
    QVERIFY(link.waitForEnd());
    QCOMPARE(link.complete->size(), 0);
    QCOMPARE(link.failed->size(), 1);
    QCOMPARE(link.failed->constFirst().at(0).toString(), QString("An error has occurred during update"));
    QVERIFY(!link.port->updating());
    QTest::qWait(60); // longer than the start delay: nothing more goes out
    QCOMPARE(functionsOf(link.controller), functions);
    QVERIFY(!link.controller.firmwareEnded());
    QCOMPARE(link.rx->size(), 0); // the refusal was the update's, not an ordinary answer
    QVERIFY(link.readsAgain());
}

void TestFirmwareUpdate::unansweredStepEndsTheUpdate()
{
    Link link(200);
    link.controller.scriptFirmwareReplies({Step{}, Step{}, Step{Step::Silence}});
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link.port->CommandFirmwareUpdate(254, 1, imageOf({150, 150, 150})));
    QVERIFY(link.waitForEnd());
    QVERIFY(clock.elapsed() >= 200);
    QCOMPARE(link.failed->constFirst().at(0).toString(), ModbusPort::UPDATE_NO_REPLY);
    QCOMPARE(functionsOf(link.controller), (QList<int>{100, 101, 102}));
    QVERIFY(!link.port->busy());
    QVERIFY(link.readsAgain());
}

void TestFirmwareUpdate::portRefusesAnImageItCannotSend()
{
    Link link;
    QVERIFY(!link.port->CommandFirmwareUpdate(254, 1, imageOf({150, 400, 150})));
    QCOMPARE(link.failed->size(), 1);
    QVERIFY(link.failed->constFirst().at(0).toString().contains("400"));
    QVERIFY(!link.port->busy());
    QTest::qWait(50);
    QVERIFY(link.controller.requests().isEmpty()); // not a byte of it went out
    QCOMPARE(link.complete->size(), 0);
    QVERIFY(link.readsAgain());
}

// Only the answer to the step outstanding moves the update on; while an
// ordinary request is outstanding no update starts.
void TestFirmwareUpdate::strayAnswerDoesNotMoveTheUpdateOn()
{
    FakeTransport transport;
    ModbusPort port(&transport, 1000);
    port.setUpdateStartDelay(10);
    transport.raiseConnected();

    QVERIFY(port.RequestHoldingRegisters(254, 4101, 1));
    QVERIFY(!port.CommandFirmwareUpdate(254, 1, imageOf({10})));
    QCOMPARE(transport.written.size(), 1);
    const QByteArray read = transport.written.constLast();
    QByteArray readAnswer = read.left(2) + QByteArray::fromHex("0000 0005 01 03 02 0001");
    transport.deliver(readAnswer);
    QVERIFY(!port.busy());

    QVERIFY(port.CommandFirmwareUpdate(254, 1, imageOf({10})));
    const QByteArray prepare = transport.written.constLast();
    QCOMPARE(quint8(prepare[7]), quint8(100));
    QByteArray answer = prepare.left(2) + QByteArray::fromHex("0000 0006 01 64") + prepare.mid(8, 4);
    QByteArray stray = answer;
    stray[1] = char(stray[1] + 1);
    transport.deliver(stray);
    transport.deliver(readAnswer); // an earlier request's answer, again
    QTest::qWait(40);
    QCOMPARE(transport.written.size(), 2); // no start yet

    transport.deliver(answer);
    QTRY_COMPARE(transport.written.size(), 3);
    QCOMPARE(quint8(transport.written.constLast()[7]), quint8(101));
}

QTEST_GUILESS_MAIN(TestFirmwareUpdate)
#include "tst_FirmwareUpdate.moc"
