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
    void listenersMayComeAndGoEveryTick();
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

// Views that join only while they have something to do: the even ones
// leave in their own call, the odd ones stay; every one is called once per
// tick it is in for and found where it is, however the places are tidied.
void TestSharedTicker::listenersMayComeAndGoEveryTick()
{
    SharedTicker &ticker = SharedTicker::Every(1003);
    constexpr int N = 40;
    std::vector<std::unique_ptr<QObject>> views;
    QList<int> calls(N, 0);
    const auto join = [&](int i) {
        ticker.Add(views[size_t(i)].get(), [&, i] {
            ++calls[i];
            if (i % 2 == 0)
                ticker.Remove(views[size_t(i)].get());
        });
    };
    for (int i = 0; i < N; ++i) {
        views.push_back(std::make_unique<QObject>());
        join(i);
    }
    ticker.TickNow();
    QCOMPARE(calls, QList<int>(N, 1));
    QCOMPARE(ticker.listeners(), N / 2);
    for (int i = 0; i < N; ++i)
        QCOMPARE(ticker.Contains(views[size_t(i)].get()), i % 2 == 1);

    // One comes back, one stays deleted; a new object at any address is new.
    join(4);
    views[7].reset();
    views[7] = std::make_unique<QObject>();
    QVERIFY(!ticker.Contains(views[7].get()));
    ticker.TickNow();
    for (int i = 0; i < N; ++i)
        QCOMPARE(calls[i], (i % 2 == 1 && i != 7) || i == 4 ? 2 : 1);

    for (int i = 1; i < N; i += 2) {
        ticker.Remove(views[size_t(i)].get());
        QVERIFY(!ticker.Contains(views[size_t(i)].get()));
        for (int j = i + 2; j < N; j += 2)
            QVERIFY(j == 7 || ticker.Contains(views[size_t(j)].get()));
    }
    QCOMPARE(ticker.listeners(), 0);
    QVERIFY(!ticker.isActive());
}

QTEST_GUILESS_MAIN(TestSharedTicker)
#include "tst_SharedTicker.moc"
