#include <QtTest>

#include "modbus/SocketWatch.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {
// Both ends of a local stream connection.
struct Pair
{
    int ours = -1;
    int peer = -1;

    Pair()
    {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) == 0) {
            ours = fds[0];
            peer = fds[1];
        }
    }
    ~Pair()
    {
        if (ours >= 0)
            ::close(ours);
        if (peer >= 0)
            ::close(peer);
    }
    bool send(const char *text) const { return ::send(peer, text, std::strlen(text), 0) > 0; }
};

// Reads one byte a call, so that level-triggered readiness shows.
struct ByteReader : SocketWatch::Handler
{
    int fd = -1;
    QByteArray received;
    int calls = 0;
    std::function<void()> onCall;

    void socketReady(quint32) override
    {
        ++calls;
        char c;
        if (::recv(fd, &c, 1, 0) == 1)
            received += c;
        if (onCall)
            onCall();
    }
};
// Runs the event loop a pass at a time until `done` holds after one, for at
// most 5 s: what a pass leaves behind is seen before anything else runs.
template <typename Done>
bool passUntil(Done done)
{
    const QDeadlineTimer deadline(5000);
    // Ends a wait that nothing else would.
    QTimer beat;
    beat.start(50);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
} // namespace

class TestSocketWatch : public QObject
{
    Q_OBJECT

private slots:
    void oneWatchPerThreadWhileInUse();
    void callsAgainUntilDrained();
    void removedHandlerHearsNothingMoreInThePass();
    void lastOwnerMayLetGoDuringThePass();
    void manyLinksRestAfterAPass();
    void aSingleLinkNeverRests();
};

void TestSocketWatch::oneWatchPerThreadWhileInUse()
{
    std::shared_ptr<SocketWatch> first = SocketWatch::forThisThread();
    QCOMPARE(SocketWatch::forThisThread(), first);
    bool ownWatch = false;
    QThread *thread = QThread::create([&ownWatch, mine = first.get()] {
        const std::shared_ptr<SocketWatch> theirs = SocketWatch::forThisThread();
        ownWatch = theirs && theirs.get() != mine && SocketWatch::forThisThread() == theirs;
    });
    thread->start();
    QVERIFY(thread->wait(5000));
    delete thread;
    QVERIFY(ownWatch);
    const std::weak_ptr<SocketWatch> gone = first;
    first.reset();
    QVERIFY(gone.expired()); // freed with its last user
}

void TestSocketWatch::callsAgainUntilDrained()
{
    const auto watch = SocketWatch::forThisThread();
    Pair pair;
    ByteReader reader;
    reader.fd = pair.ours;
    QVERIFY(watch->add(pair.ours, &reader, false));
    QVERIFY(pair.send("abc"));
    QTRY_COMPARE_WITH_TIMEOUT(reader.received, QByteArray("abc"), 5000);
    // A byte more, sent once the three are read, comes after any call that
    // the drained socket could still have caused: there was none.
    QVERIFY(pair.send("d"));
    QTRY_COMPARE_WITH_TIMEOUT(reader.received, QByteArray("abcd"), 5000);
    QCOMPARE(reader.calls, 4);
    watch->remove(pair.ours, &reader);
}

// A handler that ends another link in the same pass must not see it called
// afterwards, though the kernel had reported it ready.
void TestSocketWatch::removedHandlerHearsNothingMoreInThePass()
{
    const auto watch = SocketWatch::forThisThread();
    Pair a, b;
    ByteReader first, second;
    first.fd = a.ours;
    second.fd = b.ours;
    QVERIFY(watch->add(a.ours, &first, false));
    QVERIFY(watch->add(b.ours, &second, false));
    // Whichever is called first takes the other off the watch.
    first.onCall = [&] { watch->remove(b.ours, &second); };
    second.onCall = [&] { watch->remove(a.ours, &first); };
    QVERIFY(a.send("x"));
    QVERIFY(b.send("y"));
    // The pass that made the first call is over once it is seen here, and
    // the other socket is off the watch for every pass after it.
    QTRY_VERIFY_WITH_TIMEOUT(first.calls + second.calls > 0, 5000);
    QCOMPARE(first.calls + second.calls, 1);
    watch->remove(a.ours, &first);
    watch->remove(b.ours, &second);
}

void TestSocketWatch::lastOwnerMayLetGoDuringThePass()
{
    std::shared_ptr<SocketWatch> watch = SocketWatch::forThisThread();
    const std::weak_ptr<SocketWatch> observed = watch;
    Pair pair;
    ByteReader reader;
    reader.fd = pair.ours;
    QVERIFY(watch->add(pair.ours, &reader, false));
    reader.onCall = [&] {
        if (watch) {
            watch->remove(pair.ours, &reader);
            watch.reset();
        }
    };
    QVERIFY(pair.send("zz"));
    // Gone at the end of the pass, with the descriptor it polled: the byte
    // left unread can call nobody.
    QTRY_VERIFY_WITH_TIMEOUT(observed.expired(), 5000);
    QCOMPARE(reader.calls, 1);
}

// What arrives just after a pass waits out the rest and is then read, all
// of it; a link left alone stops the rest at once.
void TestSocketWatch::manyLinksRestAfterAPass()
{
    const auto watch = SocketWatch::forThisThread();
    Pair a, b, c;
    ByteReader first, second, third;
    first.fd = a.ours;
    second.fd = b.ours;
    third.fd = c.ours;
    QVERIFY(watch->add(a.ours, &first, false));
    QVERIFY(watch->add(b.ours, &second, false));
    QVERIFY(watch->add(c.ours, &third, false));
    QElapsedTimer sincePass;
    qint64 secondAfterMs = -1;
    // The bytes for the others are there before the pass is over.
    first.onCall = [&] {
        if (first.calls == 1) {
            QVERIFY(b.send("y"));
            QVERIFY(c.send("z"));
            sincePass.start();
        }
    };
    second.onCall = [&] { secondAfterMs = sincePass.elapsed(); };
    QVERIFY(a.send("x"));
    QVERIFY(passUntil([&] { return second.calls == 1 && third.calls == 1; }));
    QCOMPARE(first.received + second.received + third.received, QByteArray("xyz"));
    QVERIFY2(secondAfterMs >= SocketWatch::REST_MS - 1, qPrintable(QString::number(secondAfterMs)));

    // Two left: resting after a pass; one left: not kept waiting.
    watch->remove(c.ours, &third);
    QVERIFY(passUntil([&] { return !watch->resting(); }));
    QVERIFY(a.send("x"));
    QVERIFY(passUntil([&] { return first.calls == 2; }));
    QVERIFY(watch->resting());
    watch->remove(b.ours, &second);
    QVERIFY(!watch->resting());
    QVERIFY(a.send("x"));
    QVERIFY(passUntil([&] { return first.calls == 3; }));
    QVERIFY(!watch->resting());
    watch->remove(a.ours, &first);
}

void TestSocketWatch::aSingleLinkNeverRests()
{
    const auto watch = SocketWatch::forThisThread();
    Pair pair;
    ByteReader reader;
    reader.fd = pair.ours;
    QVERIFY(watch->add(pair.ours, &reader, false));
    // Each call sends the next byte, as a back-to-back exchange does.
    reader.onCall = [&] {
        if (reader.calls < 20)
            QVERIFY(pair.send("n"));
    };
    bool rested = false;
    QVERIFY(pair.send("n"));
    QVERIFY(passUntil([&] {
        rested = rested || watch->resting();
        return reader.calls == 20;
    }));
    QVERIFY(!rested);
    watch->remove(pair.ours, &reader);
}

QTEST_GUILESS_MAIN(TestSocketWatch)
#include "tst_SocketWatch.moc"
