#include <QtTest>

#include <QRandomGenerator>

#include "support/ReplyParserExercise.h"

// Arbitrary and mangled replies through the parser, the frame assembler and
// the port's answer checks. Bounded in count and time; run under the
// sanitizers it shows that no input reads past its buffer.
class TestReplyParserRandom : public QObject
{
    Q_OBJECT

private slots:
    void survivesRandomBytes();
    void survivesMangledReplies();
};

namespace {
constexpr int RUNS = 40000;
constexpr qint64 BUDGET_MS = 20000;

void feed(const QByteArray &bytes)
{
    exerciseReplyParser(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}
} // namespace

void TestReplyParserRandom::survivesRandomBytes()
{
    QRandomGenerator rng(0x5eed);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < RUNS && clock.elapsed() < BUDGET_MS; ++i) {
        QByteArray bytes(rng.bounded(0, 300), 0);
        for (char &c : bytes)
            c = char(rng.bounded(256));
        feed(bytes);
    }
}

void TestReplyParserRandom::survivesMangledReplies()
{
    const QByteArray valid[] = {
        QByteArray::fromHex("0001 0000 0007 01 03 04 FFFF 000A"),
        QByteArray::fromHex("0001 0000 0003 01 83 02"),
        QByteArray::fromHex("0001 0000 0006 01 10 1071 0004"),
        QByteArray::fromHex("0001 0000 001A 01 68 04 10 FFFF 00000000") + QByteArray(16, 9),
        QByteArray::fromHex("0001 0000 000A 01 69 07 14 FFFF 00000000"),
        QByteArray::fromHex("0001 0000 0002 01 66"),
    };
    QRandomGenerator rng(0xbad);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < RUNS && clock.elapsed() < BUDGET_MS; ++i) {
        QByteArray bytes = valid[rng.bounded(int(std::size(valid)))];
        switch (rng.bounded(4)) {
        case 0: // cut short
            bytes.truncate(rng.bounded(bytes.size() + 1));
            break;
        case 1: // a header that lies about the length or the count
            bytes[rng.bounded(4, 10 < bytes.size() ? 10 : int(bytes.size()))] = char(rng.bounded(256));
            break;
        case 2: // flipped bits anywhere
            for (int k = 0; k < 3; ++k)
                bytes[rng.bounded(int(bytes.size()))] ^= char(1 << rng.bounded(8));
            break;
        default: // joined with garbage or a second reply
            bytes += valid[rng.bounded(int(std::size(valid)))].left(rng.bounded(20));
            break;
        }
        feed(bytes);
    }
}

QTEST_GUILESS_MAIN(TestReplyParserRandom)
#include "tst_ReplyParserRandom.moc"
