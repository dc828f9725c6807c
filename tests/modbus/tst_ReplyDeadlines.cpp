#include <QtTest>

#include "modbus/ReplyDeadlines.h"

#include <memory>
#include <vector>

namespace {
constexpr qint64 MS = 1'000'000;

// A list on a clock of the test's own and entries that note when they expire.
struct Rig
{
    qint64 clock = 0;
    ReplyDeadlines list{[this] { return clock; }};
    QStringList expired;

    std::unique_ptr<ReplyDeadlines::Entry> entry(const QString &name)
    {
        return std::make_unique<ReplyDeadlines::Entry>([this, name] { expired << name; });
    }
    void advance(qint64 ns)
    {
        clock += ns;
        list.expireDue();
    }
};
} // namespace

class TestReplyDeadlines : public QObject
{
    Q_OBJECT

private slots:
    void expiresEachAtItsDeadlineInOrder();
    void stoppedRestartedAndDestroyedEntries();
    void handlersMayStartStopAndDestroyEntries();
    void timerIsSetOnlyForAnEarlierDeadline();
    void realTimerNeverFiresEarly();
};

// Time-outs of several lengths, started in turn: each expires when its own
// deadline has come, not a nanosecond before, earliest first.
void TestReplyDeadlines::expiresEachAtItsDeadlineInOrder()
{
    Rig r;
    auto a = r.entry("a"), b = r.entry("b"), c = r.entry("c"), d = r.entry("d");
    r.list.start(*a, 2000); // due at 2000 ms
    r.clock = 10 * MS;
    r.list.start(*b, 60000); // due at 60010 ms
    r.list.start(*c, 500);   // due at 510 ms
    r.clock = 20 * MS;
    r.list.start(*d, 2000); // due at 2020 ms
    QCOMPARE(r.list.size(), 4);

    r.advance(510 * MS - r.clock - 1);
    QCOMPARE(r.expired, QStringList{});
    r.advance(1);
    QCOMPARE(r.expired, QStringList{"c"});
    r.advance(2020 * MS - r.clock); // a and d are both due now
    QCOMPARE(r.expired, (QStringList{"c", "a", "d"}));
    QVERIFY(!a->active());
    QVERIFY(b->active());
    r.advance(60010 * MS - r.clock);
    QCOMPARE(r.expired, (QStringList{"c", "a", "d", "b"}));
    QCOMPARE(r.list.size(), 0);
}

void TestReplyDeadlines::stoppedRestartedAndDestroyedEntries()
{
    Rig r;
    auto a = r.entry("a"), b = r.entry("b"), c = r.entry("c");
    r.list.start(*a, 100);
    r.list.start(*b, 100);
    r.list.start(*c, 100);
    r.list.stop(*a);
    r.list.stop(*a); // twice is harmless
    c.reset();       // leaves the list as it goes
    QCOMPARE(r.list.size(), 1);
    r.advance(50 * MS);
    r.list.start(*b, 100); // restarted: counted from now
    r.advance(99 * MS);
    QCOMPARE(r.expired, QStringList{});
    r.advance(1 * MS);
    QCOMPARE(r.expired, QStringList{"b"});
    QCOMPARE(r.list.size(), 0);

    // Entries that outlive their list are left stopped.
    auto e = r.entry("e");
    {
        ReplyDeadlines shortLived([&r] { return r.clock; });
        shortLived.start(*e, 100);
        QVERIFY(e->active());
    }
    QVERIFY(!e->active());
}

// A handler may start, stop or destroy entries, its own among them; what it
// starts is never due in the same pass, even on a clock that stands still.
void TestReplyDeadlines::handlersMayStartStopAndDestroyEntries()
{
    Rig r;
    std::unique_ptr<ReplyDeadlines::Entry> a, b, c, again;
    a = std::make_unique<ReplyDeadlines::Entry>([&] {
        r.expired << "a";
        b.reset();                  // due in the same pass, gone before its turn
        r.list.start(*again, 0);    // as short as can be
        r.list.start(*a, 10);       // its own, once more
    });
    b = r.entry("b");
    c = std::make_unique<ReplyDeadlines::Entry>([&] {
        r.expired << "c";
        c.reset(); // itself
    });
    again = r.entry("again");
    r.list.start(*a, 10);
    r.list.start(*b, 10);
    r.list.start(*c, 10);
    r.advance(10 * MS);
    QCOMPARE(r.expired, (QStringList{"a", "c"}));
    QVERIFY(!c);
    QCOMPARE(r.list.size(), 2);
    r.list.expireDue(); // the clock stands still: nothing more is due
    QCOMPARE(r.expired.size(), 2);
    r.advance(1 * MS);
    QCOMPARE(r.expired, (QStringList{"a", "c", "again"}));
}

// One timer for every time-out: it is set when a deadline comes before the
// one it is set for, and after each pass for the earliest left; a stopped
// entry leaves it as it is.
void TestReplyDeadlines::timerIsSetOnlyForAnEarlierDeadline()
{
    ReplyDeadlines list; // the monotonic clock and a real timer
    QCOMPARE(list.armedFor(), ReplyDeadlines::NONE);
    std::vector<std::unique_ptr<ReplyDeadlines::Entry>> entries;
    for (int i = 0; i < 1000; ++i)
        entries.push_back(std::make_unique<ReplyDeadlines::Entry>([] {}));
    list.start(*entries[0], 60000);
    const qint64 first = list.armedFor();
    QCOMPARE(first, entries[0]->deadline());
    for (std::size_t i = 1; i < entries.size(); ++i)
        list.start(*entries[i], 60000);
    QCOMPARE(list.armedFor(), first);
    list.stop(*entries[0]);
    QCOMPARE(list.armedFor(), first);

    auto shorter = std::make_unique<ReplyDeadlines::Entry>([] {});
    list.start(*shorter, 30000);
    QCOMPARE(list.armedFor(), shorter->deadline());
    list.stop(*shorter);
    list.expireDue(); // nothing is due: set for the earliest left
    QCOMPARE(list.armedFor(), entries[1]->deadline());
}

void TestReplyDeadlines::realTimerNeverFiresEarly()
{
    ReplyDeadlines list;
    QElapsedTimer clock;
    int fired = 0;
    qint64 firedAfter = 0;
    ReplyDeadlines::Entry entry([&] {
        ++fired;
        firedAfter = clock.nsecsElapsed();
    });
    clock.start();
    list.start(entry, 30);
    QTRY_COMPARE_WITH_TIMEOUT(fired, 1, 10000);
    QVERIFY(firedAfter >= 30 * MS);
    QCOMPARE(list.size(), 0);
}

QTEST_GUILESS_MAIN(TestReplyDeadlines)
#include "tst_ReplyDeadlines.moc"
