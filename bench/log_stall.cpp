// How long the window's thread is held up while the log segments of many
// devices close: the root's logging timer drives the poll loop's logging tick
// for N devices recording into real files in a temporary directory, and a
// 1 ms probe timer on the same thread measures how late it fires.
//
//   log_stall [--devices N] [--closes C] [--interval-ms MS] [--sync]
//   bench/run_log_stall.sh [build dir]     three runs each way, medians
//
// The loggers' clock moves two seconds per tick whatever the timer's real
// interval, so a segment closes on every sixth tick, all devices on the same
// one, as when they all began logging together. --sync writes the closes
// within the tick, on the window's thread (no writer).
//
// Printed: the longest logging tick (the handler alone) on close ticks and
// on the others; the probe's worst lateness in the 500 ms after each close
// tick (the tick itself and the closes' results coming back) and in the rest
// of the run, which shows what the machine's own load adds; and the most CPU
// time the thread spent between two probe ticks in the same two stretches,
// which is the thread's own work that held the loop up, whatever the load.
// Of the close ticks also the CPU time of the slowest one and how often the
// thread gave up the processor within them, waiting (close_waited) or taken
// off it by the scheduler for other work on the machine (close_preempted).

#include "QuennickSettings.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanelContainer.h"
#include "modules/LogWriter.h"
#include "modules/VantrelDataLogger.h"
#include "support/FakePanel.h"
#include "support/FakeTransport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr qint64 PROBE_NS = 1000000;
constexpr qint64 AFTER_CLOSE_NS = 500 * 1000000LL;

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// CPU time of the calling thread, user and system.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Times the calling thread gave up the processor: waiting on something
// (voluntary) or taken off it by the scheduler (involuntary).
struct Switches
{
    long waited = 0;
    long preempted = 0;
};

Switches threadSwitches()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {u.ru_nvcsw, u.ru_nivcsw};
}

double median(std::vector<qint64> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return ms(v[v.size() / 2]);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption devicesOption(QStringLiteral("devices"), QStringLiteral("Devices logging."),
                                           QStringLiteral("N"), QStringLiteral("64"));
    const QCommandLineOption closesOption(QStringLiteral("closes"), QStringLiteral("Close ticks to measure."),
                                          QStringLiteral("C"), QStringLiteral("30"));
    const QCommandLineOption intervalOption(QStringLiteral("interval-ms"), QStringLiteral("The logging timer's interval."),
                                            QStringLiteral("MS"), QStringLiteral("300"));
    const QCommandLineOption syncOption(QStringLiteral("sync"), QStringLiteral("Write the closes within the tick."));
    parser.addOptions({devicesOption, closesOption, intervalOption, syncOption});
    parser.addHelpOption();
    parser.process(app);
    const int devices = parser.value(devicesOption).toInt();
    const int closes = parser.value(closesOption).toInt();
    const int interval = parser.value(intervalOption).toInt();
    const bool sync = parser.isSet(syncOption);
    if (devices < 1 || devices > 4096 || closes < 1 || closes > 10000 || interval < 20 || interval > 10000) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }

    QTemporaryDir storage;
    if (!storage.isValid()) {
        std::fprintf(stderr, "log_stall: no temporary directory\n");
        return 1;
    }
    QuennickSettings settings;
    settings.logEnabled = true;
    // As a restarted application logs.
    if (!settings.logValuesToLog.contains(4120u))
        settings.logValuesToLog.append(4120u);
    PollLoop loop(&settings);

    const QTimeZone zone(10 * 3600);
    qint64 logicalNow = QDateTime(QDate(2024, 5, 1), QTime(8, 0), zone).toMSecsSinceEpoch();
    std::shared_ptr<LogWriter> writer = sync ? nullptr : std::make_shared<LogWriter>();
    int told = 0;
    std::vector<std::unique_ptr<StatusPanelContainer>> containers;
    for (int i = 0; i < devices; ++i) {
        auto c = std::make_unique<StatusPanelContainer>(new FakePanel, new FakeTransport, 2000);
        VantrelDataLogger *logger = c->logger();
        logger->setDeviceId(quint32(1000 + i));
        logger->setStorageDirectory(storage.path());
        logger->setTimeZone(zone);
        logger->setClock([&logicalNow] { return logicalNow; });
        logger->setReporter([&told](const QString &) { ++told; });
        if (writer)
            logger->setWriter(writer);
        if (logger->BeginLogging(settings.logValuesToLog, settings.logFrequency)) {
            std::fprintf(stderr, "log_stall: logging did not begin\n");
            return 1;
        }
        loop.Add(c.get());
        containers.push_back(std::move(c));
    }

    QElapsedTimer clock;
    clock.start();
    // The 500 ms after a close tick began count as its stall.
    qint64 closeWindowEnd = -1;
    std::vector<qint64> closeTicks, plainTicks;
    qint64 lateAfterClose = 0, lateElsewhere = 0;

    // The root's logging timer, its handler timed.
    QTimer &logTimer = loop.logTimer();
    QObject::disconnect(&logTimer, &QTimer::timeout, &loop, nullptr);
    int tick = 0;
    qint64 segmentStart = logicalNow;
    // Of the close ticks: the CPU time of the slowest, and the times the
    // thread gave up the processor within them.
    qint64 slowestCloseCpu = 0;
    long closeWaited = 0, closePreempted = 0;
    QObject::connect(&logTimer, &QTimer::timeout, [&] {
        ++tick;
        logicalNow += qint64(settings.logFrequency) * 1000;
        // The logger's own rule: the page after ten seconds closes the segment.
        const bool closing = logicalNow - segmentStart > VantrelDataLogger::SEGMENT_LENGTH_MS;
        const Switches before = threadSwitches();
        const qint64 startCpu = threadCpuNs();
        const qint64 start = clock.nsecsElapsed();
        loop.handleLogTimer();
        const qint64 took = clock.nsecsElapsed() - start;
        const qint64 tookCpu = threadCpuNs() - startCpu;
        const Switches after = threadSwitches();
        if (closing) {
            segmentStart = logicalNow;
            if (closeTicks.empty() || took > *std::max_element(closeTicks.begin(), closeTicks.end()))
                slowestCloseCpu = tookCpu;
            closeTicks.push_back(took);
            closeWaited += after.waited - before.waited;
            closePreempted += after.preempted - before.preempted;
            closeWindowEnd = start + AFTER_CLOSE_NS;
            if (int(closeTicks.size()) >= closes)
                QTimer::singleShot(AFTER_CLOSE_NS / 1000000, &app, &QCoreApplication::quit);
        } else {
            plainTicks.push_back(took);
        }
    });

    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(int(PROBE_NS / 1000000));
    qint64 last = -1;
    qint64 lastCpu = 0;
    qint64 busyAfterClose = 0, busyElsewhere = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 t = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        if (last >= 0) {
            const qint64 late = std::max<qint64>(0, t - last - PROBE_NS);
            // A gap that reaches into a close window is the close's.
            const bool afterClose = closeWindowEnd >= 0 && last <= closeWindowEnd;
            qint64 &worst = afterClose ? lateAfterClose : lateElsewhere;
            worst = std::max(worst, late);
            qint64 &busiest = afterClose ? busyAfterClose : busyElsewhere;
            busiest = std::max(busiest, cpu - lastCpu);
        }
        last = t;
        lastCpu = cpu;
    });

    logTimer.start(interval);
    probe.start();
    app.exec();
    probe.stop();
    logTimer.stop();

    for (auto &c : containers)
        c->logger()->EndLogging();
    if (writer)
        writer->Flush();
    qint64 ranges = 0;
    for (auto &c : containers)
        ranges += c->logger()->GetAvailableDataRanges().size();

    std::printf("log_stall: mode=%s devices=%d closes=%zu interval_ms=%d tick_close_max_ms=%.3f "
                "tick_close_median_ms=%.3f tick_close_slowest_cpu_ms=%.3f close_waited=%ld close_preempted=%ld tick_plain_max_ms=%.3f stall_close_max_ms=%.3f stall_other_max_ms=%.3f "
                "busy_close_max_ms=%.3f busy_other_max_ms=%.3f manifests=%lld told=%d\n",
                sync ? "sync" : "writer", devices, closeTicks.size(), interval,
                closeTicks.empty() ? 0.0 : ms(*std::max_element(closeTicks.begin(), closeTicks.end())),
                median(closeTicks), ms(slowestCloseCpu), closeWaited, closePreempted,
                plainTicks.empty() ? 0.0 : ms(*std::max_element(plainTicks.begin(), plainTicks.end())),
                ms(lateAfterClose), ms(lateElsewhere), ms(busyAfterClose), ms(busyElsewhere),
                static_cast<long long>(ranges), told);
    std::fflush(stdout);
    // One manifest per device: every close folded into the one before.
    return ranges == devices && told == 0 ? 0 : 1;
}
