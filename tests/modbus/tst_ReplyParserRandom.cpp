#include <QtTest>

#include <QRandomGenerator>

#include "modbus/ModbusFrameAssembler.h"
#include "modbus/ModbusMessage.h"
#include "modbus/ModbusPort.h"
#include "support/FakeTransport.h"
#include "support/ReplyParserExercise.h"

// Random and mangled replies, from fixed seeds and in fixed numbers, through
// the reply factory, the frame assembler and the port's answer checks. Each
// result is held against what the Modbus TCP rules say of those bytes,
// worked out here on their own; under the sanitizers the same runs show
// that no input reads past its buffer.
class TestReplyParserRandom : public QObject
{
    Q_OBJECT

private slots:
    void randomBytesAreTypedByTheirFunctionCode();
    void strayBytesNeverHideTheAwaitedFrame();
    void portTakesOnlyExactAnswers();
};

namespace {
constexpr int RUNS = 20000;

quint8 at(const QByteArray &b, qsizetype i) { return quint8(b[i]); }
quint16 wordAt(const QByteArray &b, qsizetype i) { return quint16((at(b, i) << 8) | at(b, i + 1)); }

QByteArray randomBytes(QRandomGenerator &rng, int size)
{
    QByteArray bytes(size, 0);
    for (char &c : bytes)
        c = char(rng.bounded(256));
    return bytes;
}

// What the factory makes of `b`: "null", "exception", "read", "write",
// "firmware", "fileRead" or "fileWrite".
QString expectedKind(const QByteArray &b)
{
    if (b.size() <= 7)
        return "null";
    const quint8 function = at(b, 7);
    if (function & 0x80)
        return "exception";
    switch (function) {
    case 3: return "read";
    case 16: return b.size() >= 12 ? "write" : "null";
    case 100: case 101: case 102: case 103: return "firmware";
    case 104: return b.size() >= 16 ? "fileRead" : "null";
    case 105: return b.size() >= 16 ? "fileWrite" : "null";
    default: return "null";
    }
}

QString kindOf(const ModbusResponse *r)
{
    if (!r)
        return "null";
    if (dynamic_cast<const RspException *>(r))
        return "exception";
    if (dynamic_cast<const RspReadHoldingRegisters *>(r))
        return "read";
    if (dynamic_cast<const RspWriteHoldingRegisters *>(r))
        return "write";
    if (dynamic_cast<const RspFirmwareUpdate *>(r))
        return "firmware";
    if (dynamic_cast<const RspReadInternal *>(r))
        return "fileRead";
    if (dynamic_cast<const RspWriteInternal *>(r))
        return "fileWrite";
    return "other";
}

// A request the port sends and what the answer to it must be.
struct Asked
{
    enum Kind { Read, Write, FileRead } kind = Read;
    uint count = 1;      // registers read or written, or file bytes asked
    quint16 address = 0; // a write's start address on the wire

    quint8 function() const { return kind == Read ? 3 : kind == Write ? 16 : 104; }
};

// A right answer to `asked` under transaction `id`, built from the rules.
QByteArray rightAnswer(const Asked &asked, quint16 id, bool exception, QRandomGenerator &rng)
{
    QByteArray pdu;
    if (exception) {
        pdu.append(char(asked.function() | 0x80));
        pdu.append(char(1 + rng.bounded(11)));
    } else if (asked.kind == Asked::Read) {
        pdu.append(char(3));
        pdu.append(char(2 * asked.count));
        pdu += randomBytes(rng, int(2 * asked.count));
    } else if (asked.kind == Asked::Write) {
        pdu.append(char(16));
        pdu.append(char(asked.address >> 8));
        pdu.append(char(asked.address));
        pdu.append(char(asked.count >> 8));
        pdu.append(char(asked.count));
    } else {
        pdu.append(char(104));
        pdu.append(char(4));
        pdu.append(char(asked.count));
        pdu += QByteArray::fromHex("FFFF 00000000");
        pdu += randomBytes(rng, int(asked.count));
    }
    QByteArray frame;
    frame.append(char(id >> 8));
    frame.append(char(id));
    frame += QByteArray::fromHex("0000");
    frame.append(char((pdu.size() + 1) >> 8));
    frame.append(char(pdu.size() + 1));
    frame.append(char(1));
    return frame + pdu;
}

// Whether `f` is an answer the port may take for `asked` under `id`: its
// header right, from unit 1, and exactly as long as it must be.
bool isExactAnswer(const QByteArray &f, const Asked &asked, quint16 id)
{
    if (f.size() < 8 || wordAt(f, 0) != id || wordAt(f, 2) != 0 || wordAt(f, 4) != f.size() - 6 || at(f, 6) != 1
        || (at(f, 7) & 0x7F) != asked.function())
        return false;
    if (at(f, 7) & 0x80)
        return f.size() == 9;
    switch (asked.kind) {
    case Asked::Read:
        return at(f, 8) == 2 * asked.count && f.size() == 9 + 2 * qsizetype(asked.count);
    case Asked::Write:
        return f.size() == 12 && wordAt(f, 8) == asked.address && wordAt(f, 10) == asked.count;
    case Asked::FileRead:
        return f.size() >= 16 && (at(f, 9) == 0 || f.size() - 16 == at(f, 9));
    }
    return false;
}
} // namespace

void TestReplyParserRandom::randomBytesAreTypedByTheirFunctionCode()
{
    QRandomGenerator rng(0x5eed);
    QHash<QString, int> seen;
    for (int i = 0; i < RUNS; ++i) {
        QByteArray bytes = randomBytes(rng, int(rng.bounded(0, 300)));
        // Every known code often enough to matter.
        static const quint8 codes[] = {3, 16, 100, 103, 104, 105, 0x83};
        if (bytes.size() > 7 && rng.bounded(2) == 0)
            bytes[7] = char(codes[rng.bounded(int(std::size(codes)))]);
        const ModbusResponsePtr r = ModbusMessageFactory::getMessage(bytes);
        const QString kind = expectedKind(bytes);
        QCOMPARE(kindOf(r.get()), kind);
        ++seen[kind];
        if (r) {
            QCOMPARE(r->frame(), bytes);
            QCOMPARE(r->getMbap(), bytes.left(7));
            QCOMPARE(r->funcCode(), at(bytes, 7));
            QCOMPARE(r->isException(), (at(bytes, 7) & 0x80) != 0);
        }
        if (kind == "read") {
            QList<int> words;
            for (qsizetype k = 9; k + 1 < bytes.size(); k += 2)
                words << int(qint16(wordAt(bytes, k)));
            QCOMPARE(r->getPayload(), words);
        }
        if (kind == "exception" && bytes.size() > 8)
            QCOMPARE(static_cast<const RspException &>(*r).getExceptionCode(), at(bytes, 8));
        exerciseReplyParser(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    }
    for (const char *kind : {"null", "exception", "read", "write", "firmware", "fileRead", "fileWrite"})
        QVERIFY2(seen.value(kind) > 100, kind);
}

// Frames of the awaited transaction behind bytes that cannot start one,
// all cut into random arrivals: each frame comes out whole, the bytes in
// front of it are dropped, one for one.
void TestReplyParserRandom::strayBytesNeverHideTheAwaitedFrame()
{
    QRandomGenerator rng(0xfea7);
    ModbusFrameAssembler assembler;
    qsizetype strayTotal = 0;
    for (int i = 0; i < RUNS; ++i) {
        const quint16 id = quint16(rng.bounded(65536));
        const quint8 function = quint8(1 + rng.bounded(127));
        QByteArray frame;
        frame.append(char(id >> 8));
        frame.append(char(id));
        const int length = int(rng.bounded(2, 255));
        frame += QByteArray::fromHex("0000");
        frame.append(char(length >> 8));
        frame.append(char(length));
        frame.append(char(rng.bounded(256)));
        frame.append(char(rng.bounded(2) ? function : function | 0x80));
        frame += randomBytes(rng, length - 2);

        // No stray byte is the first byte of the awaited header.
        QByteArray stray = randomBytes(rng, int(rng.bounded(0, 12)));
        for (char &c : stray)
            if (quint8(c) == quint8(id >> 8))
                c = char(~c);
        strayTotal += stray.size();

        assembler.await(id, function);
        const QByteArray stream = stray + frame;
        QList<QByteArray> taken;
        for (qsizetype from = 0; from < stream.size();) {
            const qsizetype cut = 1 + rng.bounded(int(stream.size() - from));
            assembler.append(stream.mid(from, cut));
            from += cut;
            while (std::optional<QByteArray> f = assembler.takeFrame())
                taken << *f;
        }
        QCOMPARE(taken, QList<QByteArray>{frame});
        QCOMPARE(assembler.pendingBytes(), 0);
        QCOMPARE(assembler.droppedBytes(), strayTotal);
    }
}

// Whatever arrives, the port takes an answer only when it is exactly right
// for the request, ends the request at most once, and takes every right
// answer, stray bytes in front of it or not.
void TestReplyParserRandom::portTakesOnlyExactAnswers()
{
    QRandomGenerator rng(0xbad);
    qint64 frozen = 0;
    const auto deadlines = std::make_shared<ReplyDeadlines>([&frozen] { return frozen; });
    int taken = 0;
    for (int i = 0; i < RUNS; ++i) {
        FakeTransport transport;
        ModbusPort port(&transport, 1000, deadlines);
        QSignalSpy rx(&port, &ModbusPort::rxEvent);
        QSignalSpy lost(&port, &ModbusPort::requestLost);
        transport.raiseConnected();

        Asked asked;
        asked.kind = Asked::Kind(rng.bounded(3));
        asked.count = uint(rng.bounded(1, asked.kind == Asked::FileRead ? 129 : 126));
        if (asked.kind == Asked::Read) {
            QVERIFY(port.RequestHoldingRegisters(254, 4101, asked.count));
        } else if (asked.kind == Asked::Write) {
            asked.count = qMin<uint>(asked.count, 123);
            const uint reg = uint(rng.bounded(1, 65536));
            asked.address = quint16(reg - 1);
            QVERIFY(port.WriteHoldingRegisters(254, reg, randomBytes(rng, int(2 * asked.count))));
        } else {
            QVERIFY(port.ReadInternal(4, asked.count, 0));
        }
        const QByteArray &request = transport.written.constLast();
        const quint16 id = wordAt(request, 0);
        const QByteArray right = rightAnswer(asked, id, rng.bounded(4) == 0, rng);

        QByteArray bytes = right;
        bool mangled = true;
        switch (rng.bounded(6)) {
        case 0: // cut short
            bytes.truncate(rng.bounded(int(bytes.size())));
            break;
        case 1: // a header byte or the count changed
            bytes[rng.bounded(2, qMin(10, int(bytes.size())))] ^= char(1 + rng.bounded(255));
            break;
        case 2: // bits flipped anywhere
            for (int k = 0; k < 3; ++k)
                bytes[rng.bounded(int(bytes.size()))] ^= char(1 << rng.bounded(8));
            mangled = bytes != right;
            break;
        case 3: { // stray bytes in front, none the first byte of the header
            QByteArray stray = randomBytes(rng, int(rng.bounded(1, 10)));
            for (char &c : stray)
                if (quint8(c) == quint8(id >> 8))
                    c = char(~c);
            bytes = stray + bytes;
            mangled = false;
            break;
        }
        case 4: // a byte more or less than its length field says
            bytes = rng.bounded(2) ? bytes + char(rng.bounded(256)) : bytes.chopped(1);
            bytes[4] = char((bytes.size() - 6) >> 8);
            bytes[5] = char(bytes.size() - 6);
            break;
        default: // right
            mangled = false;
            break;
        }
        const qsizetype cut = rng.bounded(int(bytes.size()) + 1);
        transport.deliver(bytes.left(cut));
        transport.deliver(bytes.mid(cut));

        QVERIFY(rx.size() + lost.size() <= 1);
        QCOMPARE(port.busy(), rx.size() + lost.size() == 0);
        if (!rx.isEmpty()) {
            const QByteArray frame = rx.first().first().value<ModbusResponsePtr>()->frame();
            QVERIFY2(isExactAnswer(frame, asked, id), frame.toHex(' ').constData());
            ++taken;
        }
        if (!mangled)
            QCOMPARE(rx.size(), 1);
    }
    QVERIFY(taken > RUNS / 4);
    QCOMPARE(deadlines->size(), 0);
}

QTEST_GUILESS_MAIN(TestReplyParserRandom)
#include "tst_ReplyParserRandom.moc"
