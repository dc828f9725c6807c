#include <QScopeGuard>
#include <QtTest>

#include "modules/LogWriter.h"

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// The log writer on its own: jobs in order off the caller's thread, their
// results back on the writer's thread, and nothing given up at the end.
class TestLogWriter : public QObject
{
    Q_OBJECT

private slots:
    void jobsRunInOrderAndTellOnTheWritersThread();
    void finishRunsTheOwnersWaitingJobsAheadOfOthers();
    void finishWaitsForTheOwnersRunningJobBeforeTheNext();
    void goingAwayWritesEveryWaitingJob();
};

namespace {

struct Journal
{
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    void note(int n)
    {
        const std::lock_guard lock(mutex);
        ran.push_back(n);
        threads.push_back(std::this_thread::get_id());
    }
};

} // namespace

void TestLogWriter::jobsRunInOrderAndTellOnTheWritersThread()
{
    LogWriter writer;
    Journal journal;
    QList<int> told;
    const quint64 a = LogWriter::NewOwner();
    const quint64 b = LogWriter::NewOwner();
    for (int n = 0; n < 20; ++n) {
        writer.Submit(n % 2 ? a : b, [&journal, &told, n] {
            journal.note(n);
            return LogWriter::Done([&told, n] {
                QCOMPARE(QThread::currentThread(), QCoreApplication::instance()->thread());
                told.append(n);
            });
        });
    }
    // Told through the event loop, without anyone waiting.
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 20, 30000);
    for (int n = 0; n < 20; ++n)
        QCOMPARE(told[n], n);
    const std::lock_guard lock(journal.mutex);
    QCOMPARE(journal.ran.size(), 20u);
    for (int n = 0; n < 20; ++n) {
        QCOMPARE(journal.ran[std::size_t(n)], n);
        QVERIFY(journal.threads[std::size_t(n)] != std::this_thread::get_id());
    }
}

// While another owner's job holds the thread, Finish runs the owner's jobs
// that wait, in their order, here; the other owners' stay queued.
void TestLogWriter::finishRunsTheOwnersWaitingJobsAheadOfOthers()
{
    LogWriter writer;
    Journal journal;
    std::promise<void> go;
    std::promise<void> holding;
    const quint64 mine = LogWriter::NewOwner();
    const quint64 other = LogWriter::NewOwner();
    writer.Submit(other, [&holding, held = go.get_future().share()] {
        holding.set_value();
        held.wait();
        return LogWriter::Done();
    });
    holding.get_future().wait();
    for (int n = 1; n <= 4; ++n)
        writer.Submit(n % 2 ? mine : other, [&journal, n] {
            journal.note(n);
            return LogWriter::Done();
        });
    writer.Finish(mine);
    {
        const std::lock_guard lock(journal.mutex);
        QCOMPARE(journal.ran, (std::vector<int>{1, 3}));
        QCOMPARE(journal.threads[0], std::this_thread::get_id());
    }
    go.set_value();
    writer.Flush();
    const std::lock_guard lock(journal.mutex);
    QCOMPARE(journal.ran, (std::vector<int>{1, 3, 2, 4}));
}

// The owner's own job holds the thread and another of its jobs waits behind
// it: Finish returns only once both are done, the waiting one begun after the
// running one ended, as a second close of a day must follow the first.
void TestLogWriter::finishWaitsForTheOwnersRunningJobBeforeTheNext()
{
    LogWriter writer;
    Journal journal;
    std::promise<void> holding;
    std::promise<void> go;
    const quint64 mine = LogWriter::NewOwner();
    writer.Submit(mine, [&journal, &holding, held = go.get_future().share()] {
        holding.set_value();
        held.wait();
        journal.note(1);
        return LogWriter::Done();
    });
    writer.Submit(mine, [&journal] {
        journal.note(2);
        return LogWriter::Done();
    });
    holding.get_future().wait();
    // Let go once this thread waits in Finish; late rather than never.
    std::thread releaser([&writer, &go] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (writer.waiting() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        go.set_value();
    });
    const auto joined = qScopeGuard([&releaser] { releaser.join(); });
    writer.Finish(mine);
    const std::lock_guard lock(journal.mutex);
    QCOMPARE(journal.ran, (std::vector<int>{1, 2}));
}

void TestLogWriter::goingAwayWritesEveryWaitingJob()
{
    Journal journal;
    int told = 0;
    {
        LogWriter writer;
        std::promise<void> go;
        writer.Submit(LogWriter::NewOwner(), [held = go.get_future().share()] {
            held.wait();
            return LogWriter::Done();
        });
        for (int n = 0; n < 5; ++n)
            writer.Submit(LogWriter::NewOwner(), [&journal, &told, n] {
                journal.note(n);
                return LogWriter::Done([&told] { ++told; });
            });
        go.set_value();
    }
    const std::lock_guard lock(journal.mutex);
    QCOMPARE(journal.ran, (std::vector<int>{0, 1, 2, 3, 4}));
    // Whoever would have heard may be gone already.
    QCoreApplication::processEvents();
    QCOMPARE(told, 0);
}

QTEST_GUILESS_MAIN(TestLogWriter)
#include "tst_LogWriter.moc"
