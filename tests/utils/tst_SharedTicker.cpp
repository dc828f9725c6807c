#include <QtTest>

#include "utils/SharedTicker.h"

// The one timer that the views of one refresh period share.
class TestSharedTicker : public QObject
{
    Q_OBJECT

private slots:
    void oneTickCallsEveryListenerInOrder();
    void listenersLeavingDuringATickAreNotCalled();
    void runsOnlyWhileSomeoneListens();
};

void TestSharedTicker::oneTickCallsEveryListenerInOrder()
{
    SharedTicker &ticker = SharedTicker::Every(1001);
    QCOMPARE(&SharedTicker::Every(1001), &ticker);
    QCOMPARE(ticker.interval(), 1001);
    QObject a, b;
    QStringList calls;
    ticker.Add(&a, [&] { calls << "a"; });
    ticker.Add(&b, [&] { calls << "b"; });
    // Joining again replaces the call, keeping the place.
    ticker.Add(&a, [&] { calls << "a2"; });
    ticker.TickNow();
    QCOMPARE(calls, (QStringList{"a2", "b"}));
    QCOMPARE(ticker.listeners(), 2);
    ticker.Remove(&a);
    ticker.Remove(&b);
}

void TestSharedTicker::listenersLeavingDuringATickAreNotCalled()
{
    SharedTicker &ticker = SharedTicker::Every(1002);
    auto *deleted = new QObject;
    QObject first, removed, joiner, late;
    QStringList calls;
    ticker.Add(&first, [&] {
        calls << "first";
        delete deleted;
        ticker.Remove(&removed);
        ticker.Add(&late, [&] { calls << "late"; });
    });
    ticker.Add(deleted, [&] { calls << "deleted"; });
    ticker.Add(&removed, [&] { calls << "removed"; });
    ticker.Add(&joiner, [&] { calls << "joiner"; });
    ticker.TickNow();
    // One that joins during a tick waits for the next.
    QCOMPARE(calls, (QStringList{"first", "joiner"}));
    calls.clear();
    ticker.Remove(&first);
    ticker.TickNow();
    QCOMPARE(calls, (QStringList{"joiner", "late"}));
    ticker.Remove(&joiner);
    ticker.Remove(&late);
}

void TestSharedTicker::runsOnlyWhileSomeoneListens()
{
    SharedTicker &ticker = SharedTicker::Every(20);
    QVERIFY(!ticker.isActive());
    int ticks = 0;
    {
        QObject listener;
        ticker.Add(&listener, [&] { ++ticks; });
        QVERIFY(ticker.isActive());
        QTRY_VERIFY(ticks >= 2);
    }
    // The listener is gone: the next tick stops the timer.
    QTRY_VERIFY(!ticker.isActive());
    const int seen = ticks;
    QTest::qWait(60);
    QCOMPARE(ticks, seen);
}

QTEST_GUILESS_MAIN(TestSharedTicker)
#include "tst_SharedTicker.moc"
