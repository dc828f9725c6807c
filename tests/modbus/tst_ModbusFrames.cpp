#include <QtTest>

#include "modbus/ModbusCommand.h"
#include "modbus/ModbusFrameAssembler.h"
#include "modbus/ModbusMessage.h"
#include "modbus/ModbusPort.h"

#include <array>

namespace {
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// The frame without its transaction id, which every build takes afresh.
QByteArray afterId(const ModbusCommand &cmd) { return cmd.bytes().mid(2); }

QString kindOf(const ModbusResponsePtr &r)
{
    if (!r)
        return "null";
    if (dynamic_cast<const RspException *>(r.get()))
        return "exception";
    if (dynamic_cast<const RspReadHoldingRegisters *>(r.get()))
        return "read";
    if (dynamic_cast<const RspWriteHoldingRegisters *>(r.get()))
        return "write";
    if (dynamic_cast<const RspFirmwareUpdate *>(r.get()))
        return "firmware";
    if (dynamic_cast<const RspReadInternal *>(r.get()))
        return "fileRead";
    if (dynamic_cast<const RspWriteInternal *>(r.get()))
        return "fileWrite";
    return "other";
}

QList<int> range(int from, int count)
{
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out << from + i;
    return out;
}
} // namespace

class TestModbusFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void writeKeepsWholeWordsUpTo123();
    void transactionIdWraps();
    void typesReplies_data();
    void typesReplies();
    void exceptionTexts_data();
    void exceptionTexts();
    void readReplyWords();
    void deviceFileReplyHeader();
    void assemblesFrames_data();
    void assemblesFrames();
    void resynchronisesAfterGarbage();
};

void TestModbusFrames::initTestCase()
{
    // The first request of the run carries id 1.
    QCOMPARE(ModbusCommand::transactionCount(), 1u);
    QCOMPARE(ModbusPort::BuildReadHoldingRegisters(16385, 6).bytes(), hex("0001 0000 0006 01 03 4000 0006"));
}

void TestModbusFrames::requests_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected"); // from byte 2 on

    QTest::newRow("read 100 at 4101")
        << afterId(ModbusPort::BuildReadHoldingRegisters(4101, 100)) << hex("0000 0006 01 03 1004 0064");
    QTest::newRow("read register 0 wraps to address FFFF")
        << afterId(ModbusPort::BuildReadHoldingRegisters(0, 1)) << hex("0000 0006 01 03 FFFF 0001");
    QTest::newRow("cached registers")
        << afterId(ModbusPort::BuildCachedRegisters(ModbusPort::CACHED_REGISTERS_SUBCODE)) << hex("0000 0003 01 48 05");
    QTest::newRow("active cached registers")
        << afterId(ModbusPort::BuildCachedRegisters(ModbusPort::ACTIVE_CACHED_REGISTERS_SUBCODE)) << hex("0000 0003 01 48 06");
    QTest::newRow("write 5 bytes: two words")
        << afterId(CmdWriteHoldingRegisters(4209, hex("0102030405"))) << hex("0000 000B 01 10 1071 0002 04 01020304");
    QTest::newRow("write nothing")
        << afterId(CmdWriteHoldingRegisters(4209, {})) << hex("0000 0007 01 10 1071 0000 00");
    QTest::newRow("firmware prepare")
        << afterId(CmdFirmwareUpdatePrepare(0x01020304)) << hex("0000 0006 01 64 01020304");
    QTest::newRow("firmware start")
        << afterId(CmdFirmwareUpdateStart(0xA1B2C3D4, 2)) << hex("0000 000A 01 65 A1B2C3D4 00000002");
    QTest::newRow("firmware packet")
        << afterId(CmdFirmwareUpdatePacket(7, 2, 304, 3, hex("AABBCC")))
        << hex("0000 0015 01 66 00000007 00000002 00000130 00000003 AABBCC");
    QTest::newRow("firmware end") << afterId(CmdFirmwareUpdateEnd(7)) << hex("0000 0006 01 67 00000007");
    QTest::newRow("file read capped at 128")
        << afterId(CmdReadInternal(4, 200, 1)) << hex("0000 000A 01 68 04 80 FFFF 00000001");
    QTest::newRow("file read 16")
        << afterId(CmdReadInternal(4, 16, 0)) << hex("0000 000A 01 68 04 10 FFFF 00000000");

    QList<int> twenty = range(250, 20); // 250..269: low eight bits go out
    QByteArray twentyBytes;
    for (int v : twenty)
        twentyBytes.append(char(v));
    QTest::newRow("file write 20 values: 36 bytes, length 30")
        << afterId(CmdWriteInternal(7, 20, 0, twenty)) << hex("0000 001E 01 69 07 14 FFFF 00000000") + twentyBytes;
    QTest::newRow("file write negative value")
        << afterId(CmdWriteInternal(7, 1, 0, {-1})) << hex("0000 000B 01 69 07 01 FFFF 00000000 FF");
    // The length byte never claims more than the frame carries.
    QTest::newRow("file write length beyond the values")
        << afterId(CmdWriteInternal(4, 16, 1, {1, 2, 3})) << hex("0000 000D 01 69 04 03 FFFF 00000001 010203");
    QTest::newRow("file write capped at 128")
        << afterId(CmdWriteInternal(4, 300, 0, range(0, 300))).left(14) << hex("0000 008A 01 69 04 80 FFFF 00000000");
}

void TestModbusFrames::requests()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    QCOMPARE(frame.toHex(' '), expected.toHex(' '));
}

void TestModbusFrames::writeKeepsWholeWordsUpTo123()
{
    const CmdWriteHoldingRegisters cmd(0, QByteArray(300, '\x5A'));
    const QByteArray &f = cmd.bytes();
    QCOMPARE(f.size(), 13 + 246);
    QCOMPARE(f.mid(4, 2), hex("00FD"));  // 259 - 6
    QCOMPARE(f.mid(10, 3), hex("007B F6")); // quantity 123, byte count 246
    QCOMPARE(f.mid(13), QByteArray(246, '\x5A'));
    QCOMPARE(cmd.functionCode(), quint8(16));
}

void TestModbusFrames::transactionIdWraps()
{
    // Every build takes the next value, whichever request it is.
    quint32 expected = ModbusCommand::transactionCount();
    QCOMPARE(CmdFirmwareUpdateEnd(1).transactionId(), quint16(expected++));
    QCOMPARE(ModbusPort::BuildCachedRegisters(5).transactionId(), quint16(expected++));
    QVERIFY(ModbusCommand::transactionCount() < 65536);
    while (ModbusCommand::transactionCount() < 65535)
        ModbusCommand().funcCode(3);
    QCOMPARE(ModbusPort::BuildReadHoldingRegisters(4101, 1).transactionId(), quint16(65535));
    // The 65,536th request carries 0, the next 1 again.
    const ModbusCommand wrapped = ModbusPort::BuildReadHoldingRegisters(4101, 1);
    QCOMPARE(wrapped.bytes().left(2), hex("0000"));
    QCOMPARE(ModbusPort::BuildReadHoldingRegisters(4101, 1).transactionId(), quint16(1));
    QCOMPARE(ModbusCommand::transactionCount(), 65538u);
}

void TestModbusFrames::typesReplies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<int>>("payload");

    const QString undefined = "Undefined";
    QTest::newRow("7 bytes") << hex("0001 0000 0001 01") << "null" << "" << QList<int>{};
    QTest::newRow("empty") << QByteArray() << "null" << "" << QList<int>{};
    QTest::newRow("function 72") << hex("0001 0000 0003 01 48 05") << "null" << "" << QList<int>{};
    QTest::newRow("function 0") << hex("0001 0000 0002 01 00") << "null" << "" << QList<int>{};
    QTest::newRow("function 4") << hex("0001 0000 0005 01 04 02 0001") << "null" << "" << QList<int>{};
    QTest::newRow("exception 0x83 code 2")
        << hex("0001 0000 0003 01 83 02") << "exception" << "ExceptionResponse" << QList<int>{-125, 2};
    QTest::newRow("exception whatever follows")
        << hex("0001 0000 0002 01 FF") << "exception" << "ExceptionResponse" << QList<int>{-1};
    QTest::newRow("read FF FF 00 0A")
        << hex("0001 0000 0007 01 03 04 FFFF 000A") << "read" << undefined << QList<int>{-1, 10};
    QTest::newRow("read of 8 bytes") << hex("0001 0000 0002 01 03") << "read" << undefined << QList<int>{};
    QTest::newRow("read odd byte dropped, count not consulted")
        << hex("0001 0000 0006 01 03 09 8000 7F") << "read" << undefined << QList<int>{-32768};
    QTest::newRow("write 11 bytes") << hex("0001 0000 0005 01 10 1071 00") << "null" << "" << QList<int>{};
    QTest::newRow("write echo")
        << hex("0001 0000 0006 01 10 1071 0004") << "write" << undefined << QList<int>{4209, 4};
    QTest::newRow("file read 15 bytes") << hex("0001 0000 0009 01 68 04 10 FFFF 000000") << "null" << "" << QList<int>{};
    QTest::newRow("file read length 0: every byte")
        << hex("0001 0000 001A 01 68 04 00 FFFF 00000000") + QByteArray::fromHex("00FF807F0102030405060708090A0B0C")
        << "fileRead" << undefined << QList<int>{0, 255, 128, 127, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("file read fewer bytes than its length")
        << hex("0001 0000 000E 01 68 04 10 FFFF 00000000 0A0B") << "fileRead" << undefined << QList<int>{10, 11};
    QTest::newRow("file read more bytes than its length")
        << hex("0001 0000 000E 01 68 04 01 FFFF 00000000 0A0B") << "fileRead" << undefined << QList<int>{10};
    QByteArray full = hex("0001 0000 008A 01 68 04 80 FFFF 00000000");
    for (int i = 0; i < 128; ++i)
        full.append(char(i * 2));
    QList<int> fullPayload;
    for (int i = 0; i < 128; ++i)
        fullPayload << (i * 2) % 256;
    QTest::newRow("file read 128") << full << "fileRead" << undefined << fullPayload;
    QTest::newRow("file write 15 bytes") << hex("0001 0000 0009 01 69 07 14 FFFF 000000") << "null" << "" << QList<int>{};
    QTest::newRow("file write echo")
        << hex("0001 0000 000A 01 69 07 14 FFFF 00000000") << "fileWrite" << undefined
        << QList<int>{105, 7, 20, -1, -1, 0, 0, 0, 0};
    for (int fn = 100; fn <= 103; ++fn)
        QTest::addRow("firmware %d", fn) << hex("0001 0000 0002 01") + char(fn) << "firmware"
                                         << "FirmwareUpdateResponse" << QList<int>{fn};
}

void TestModbusFrames::typesReplies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QString, type);
    QFETCH(QList<int>, payload);

    const ModbusResponsePtr r = ModbusMessageFactory::getMessage(bytes);
    QCOMPARE(kindOf(r), kind);
    if (!r)
        return;
    QCOMPARE(r->getType(), type);
    QCOMPARE(r->getPayload(), payload);
    QCOMPARE(r->getMbap(), bytes.left(7));
    QCOMPARE(r->funcCode(), quint8(bytes[7]));
    QCOMPARE(r->isException(), kind == "exception");
    // Reading never changes the frame.
    QCOMPARE(r->frame(), bytes);
    QCOMPARE(r->getPayload(), payload);
}

void TestModbusFrames::exceptionTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const char *texts[] = {"modbus_srv_success", "modbus_srv_ex_illegal_function",
                           "modbus_srv_ex_illegal_data_addr", "modbus_srv_ex_illegal_data_val",
                           "modbus_srv_ex_device_failure", "modbus_srv_ex_acknowledge",
                           "modbus_srv_ex_device_busy", "modbus_srv_ex_memory_parity_err",
                           "modbus_srv_ex_invalid_1", "modbus_srv_ex_invalid_2",
                           "modbus_srv_ex_gateway_path", "modbus_srv_ex_gateway_target"};
    for (int code = 0; code < 12; ++code)
        QTest::addRow("%d", code) << code << QString(texts[code]);
    QTest::newRow("12") << 12 << "Undefined";
    QTest::newRow("255") << 255 << "Undefined";
}

void TestModbusFrames::exceptionTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    const auto r = ModbusMessageFactory::getMessage(hex("0001 0000 0003 01 83") + char(code));
    const auto *e = dynamic_cast<const RspException *>(r.get());
    QVERIFY(e);
    QCOMPARE(int(e->getExceptionCode()), code);
    QCOMPARE(e->getExceptionString(), text);
}

void TestModbusFrames::readReplyWords()
{
    const auto r = ModbusMessageFactory::getMessage(hex("0001 0000 0009 01 03 06 FFFF 000A 8001"));
    const auto *read = dynamic_cast<const RspReadHoldingRegisters *>(r.get());
    QVERIFY(read);
    QCOMPARE(read->registerCount(), 3);
    std::array<quint16, 2> two{};
    QCOMPARE(read->words(two), std::size_t(2)); // never past the span
    QCOMPARE(two, (std::array<quint16, 2>{0xFFFF, 0x000A}));
    std::array<quint16, 8> all{};
    QCOMPARE(read->words(all), std::size_t(3));
    QCOMPARE(all[2], quint16(0x8001));
}

void TestModbusFrames::deviceFileReplyHeader()
{
    const auto r = ModbusMessageFactory::getMessage(hex("0001 0000 000A 01 68 07 14 FFFF 01020304"));
    const auto *file = dynamic_cast<const RspReadInternal *>(r.get());
    QVERIFY(file);
    QCOMPARE(file->device(), 7u);
    QCOMPARE(file->dataLength(), 20u);
    QCOMPARE(file->address(), 0x01020304u);
    QCOMPARE(file->getPayload(), QList<int>{});
}

void TestModbusFrames::assemblesFrames_data()
{
    QTest::addColumn<QList<QByteArray>>("arrivals");
    QTest::addColumn<int>("awaitedId"); // -1: any frame
    QTest::addColumn<int>("awaitedFunction");
    QTest::addColumn<QList<QByteArray>>("frames");

    const QByteArray a = hex("0001 0000 0007 01 03 04 FFFF 000A");
    const QByteArray b = hex("0002 0000 0003 01 83 02");
    QTest::newRow("one whole") << QList<QByteArray>{a} << -1 << 0 << QList<QByteArray>{a};
    for (int cut = 1; cut < a.size(); ++cut)
        QTest::addRow("split at %d", cut) << QList<QByteArray>{a.left(cut), a.mid(cut)} << -1 << 0
                                          << QList<QByteArray>{a};
    QTest::newRow("byte by byte") << [&] {
        QList<QByteArray> bytes;
        for (char c : a)
            bytes << QByteArray(1, c);
        return bytes;
    }() << -1 << 0 << QList<QByteArray>{a};
    QTest::newRow("two joined") << QList<QByteArray>{a + b} << -1 << 0 << QList<QByteArray>{a, b};
    QTest::newRow("joined across arrivals")
        << QList<QByteArray>{a + b.left(3), b.mid(3) + a.left(2), a.mid(2)} << -1 << 0 << QList<QByteArray>{a, b, a};
    QTest::newRow("unfinished frame waits") << QList<QByteArray>{a.left(a.size() - 1)} << -1 << 0
                                            << QList<QByteArray>{};
    QTest::newRow("length 0 is dropped") << QList<QByteArray>{hex("0001 0000 0000"), a} << -1 << 0
                                         << QList<QByteArray>{a};
    QTest::newRow("length 1 is dropped") << QList<QByteArray>{hex("0001 0000 0001 01"), a} << -1 << 0
                                         << QList<QByteArray>{a};
    QTest::newRow("longer than a frame may be")
        << QList<QByteArray>{hex("0001 0000 00FF 01 03") + QByteArray(253, 0), a} << -1 << 0 << QList<QByteArray>{a};
    QByteArray largest = hex("0001 0000 00FE 01 03 FB") + QByteArray(251, 1);
    QTest::newRow("largest frame") << QList<QByteArray>{largest} << -1 << 0 << QList<QByteArray>{largest};
    QTest::newRow("protocol id not 0") << QList<QByteArray>{hex("0001 0001 0003 01 83 02"), b} << -1 << 0
                                       << QList<QByteArray>{b};

    // Awaiting the answer to transaction 1, function 3: only where its
    // header stands does a frame start; nothing before it costs the answer.
    QTest::newRow("stray bytes after a frame") << QList<QByteArray>{a + hex("FFFFFF"), a} << 1 << 3
                                               << QList<QByteArray>{a, a};
    QTest::newRow("stray bytes that begin like a header") << QList<QByteArray>{hex("000000"), a} << 1 << 3
                                                          << QList<QByteArray>{a};
    QTest::newRow("stray bytes and a split header")
        << QList<QByteArray>{hex("FFFF") + a.left(3), a.mid(3)} << 1 << 3 << QList<QByteArray>{a};
    QTest::newRow("another transaction's frame first")
        << QList<QByteArray>{hex("0002 0000 0007 01 03 04 FFFF 000A") + a} << 1 << 3 << QList<QByteArray>{a};
    QTest::newRow("another function's frame first")
        << QList<QByteArray>{hex("0001 0000 0006 01 10 1071 0002") + a} << 1 << 3 << QList<QByteArray>{a};
    QTest::newRow("awaited id, protocol id not 0")
        << QList<QByteArray>{hex("0001 0001 0003 01 83 02") + a} << 1 << 3 << QList<QByteArray>{a};
    QTest::newRow("awaited id, length beyond a frame")
        << QList<QByteArray>{hex("0001 0000 0100 01 03") + a} << 1 << 3 << QList<QByteArray>{a};
    QTest::newRow("an exception of the awaited function")
        << QList<QByteArray>{hex("0001 0000 0003 01 83 02")} << 1 << 3 << QList<QByteArray>{hex("0001 0000 0003 01 83 02")};
}

void TestModbusFrames::assemblesFrames()
{
    QFETCH(QList<QByteArray>, arrivals);
    QFETCH(int, awaitedId);
    QFETCH(int, awaitedFunction);
    QFETCH(QList<QByteArray>, frames);
    ModbusFrameAssembler assembler;
    if (awaitedId >= 0)
        assembler.await(quint16(awaitedId), quint8(awaitedFunction));
    QList<QByteArray> taken;
    for (const QByteArray &arrival : arrivals) {
        assembler.append(arrival);
        while (auto f = assembler.takeFrame())
            taken << *f;
    }
    QCOMPARE(taken, frames);
}

// Bytes are dropped as soon as they cannot start the awaited frame, one by
// one, and the search goes on at the next.
void TestModbusFrames::resynchronisesAfterGarbage()
{
    ModbusFrameAssembler assembler;
    assembler.await(9, 3);
    assembler.append(hex("DEADBEEFCAFE 0102"));
    QVERIFY(!assembler.takeFrame());
    QCOMPARE(assembler.pendingBytes(), 0);
    QCOMPARE(assembler.droppedBytes(), 8);
    assembler.append(hex("00"));
    QVERIFY(!assembler.takeFrame());
    QCOMPARE(assembler.pendingBytes(), 1); // may begin the awaited header
    const QByteArray a = hex("0009 0000 0003 01 83 02");
    assembler.append(a);
    QCOMPARE(assembler.takeFrame(), std::optional<QByteArray>(a));
    QCOMPARE(assembler.droppedBytes(), 9);
    QCOMPARE(assembler.pendingBytes(), 0);

    // Awaiting anew judges what is buffered by the new transaction.
    const QByteArray next = hex("000A 0000 0003 01 83 02");
    assembler.append(a.left(4));
    assembler.await(10, 3);
    assembler.append(next);
    QCOMPARE(assembler.takeFrame(), std::optional<QByteArray>(next));
    QCOMPARE(assembler.droppedBytes(), 13);
}

QTEST_GUILESS_MAIN(TestModbusFrames)
#include "tst_ModbusFrames.moc"
