#include <QtTest>

#include <QThread>

#include <atomic>

#include "modules/LogExportJob.h"

// The export's worker: where the write runs, how its progress and end come
// back, and how it stops.
class TestLogExportJob : public QObject
{
    Q_OBJECT

private slots:
    void writesOffTheEventLoopAndReportsOnIt();
    void cancelStopsAtTheNextBuffer();
    void deletingARunningJobWaitsForIt();
};

namespace {
// A write that runs until told to stop by the test or by its progress.
struct Gate
{
    std::atomic_bool release{false};
    std::atomic_int steps{0};
    std::atomic<Qt::HANDLE> thread{nullptr};

    ExportFileChooser::Write write()
    {
        return [this](const VantrelDataLogger::ExportProgress &progress) {
            thread = QThread::currentThreadId();
            LogExportResult result;
            while (!release) {
                ++steps;
                if (!progress(steps * 10, 0.5)) {
                    result.cancelled = true;
                    return result;
                }
                QThread::msleep(1);
            }
            result.ok = true;
            result.bytesWritten = steps * 10;
            return result;
        };
    }
};
} // namespace

void TestLogExportJob::writesOffTheEventLoopAndReportsOnIt()
{
    Gate gate;
    LogExportJob job("/data/x.csv", gate.write());
    QSignalSpy progressed(&job, &LogExportJob::progressed);
    QSignalSpy finished(&job, &LogExportJob::finished);
    QCOMPARE(job.path(), QString("/data/x.csv"));
    QVERIFY(!job.isRunning());
    job.Start();
    QVERIFY(job.isRunning());

    // The event loop goes on while the write runs: a timer of its own ticks.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QTRY_VERIFY(ticks >= 3 && progressed.size() >= 2);
    QVERIFY(gate.thread.load() != QThread::currentThreadId());
    // Progress is coalesced: never more signals than steps.
    QVERIFY(progressed.size() <= gate.steps);
    QCOMPARE(progressed.last().at(1).toDouble(), 0.5);

    gate.release = true;
    QTRY_COMPARE(finished.size(), 1);
    const auto result = finished.first().first().value<LogExportResult>();
    QVERIFY(result.ok);
    QVERIFY(job.result() && job.result()->ok);
    QVERIFY(!job.isRunning());
}

void TestLogExportJob::cancelStopsAtTheNextBuffer()
{
    Gate gate;
    LogExportJob job("/data/x.csv", gate.write());
    QSignalSpy finished(&job, &LogExportJob::finished);
    job.Start();
    QTRY_VERIFY(gate.steps >= 1);
    job.Cancel();
    QVERIFY(job.cancelRequested());
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(job.result()->cancelled);
    QVERIFY(!job.result()->ok);
}

void TestLogExportJob::deletingARunningJobWaitsForIt()
{
    Gate gate;
    auto *job = new LogExportJob("/data/x.csv", gate.write());
    job->Start();
    QTRY_VERIFY(gate.steps >= 1);
    delete job; // cancels, and returns once the worker has ended
    const int steps = gate.steps;
    QTest::qWait(20);
    QCOMPARE(gate.steps.load(), steps);
}

QTEST_GUILESS_MAIN(TestLogExportJob)
#include "tst_LogExportJob.moc"
