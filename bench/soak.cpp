// The soak run: the application's poll loop and device containers against N
// loopback controllers served by soak_server (started from beside this
// program), most of them healthy and the rest stalling, dropping their
// connections, going away and coming back, refusing requests, answering late
// or sending malformed frames. Logging is on, into a temporary directory, and
// commits are queued as the Config menu sends them: a write transaction, then
// the one that makes the controller store its settings (every fourth commit a
// wind power-curve write), dispatched from the device's panel to the poll
// loop's queue.
//
// It fails (exit status 1) when a healthy controller's polling stalls (a gap
// between its requests longer than --max-gap-ms, or more than --max-gap-ticks
// poll ticks between its replies), when memory or open descriptors grow after
// the warm-up, or when a commit is neither done nor reported to its sender.
//
//   soak [--seconds S] [--warmup W] [--drain D] [--controllers N] [--timeline T]
//   soak --seconds 3600 --timeline 300       the long form

#include "QuennickSettings.h"
#include "ProcessUsage.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanelContainer.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/menus/Transaction.h"
#include "modules/LogWriter.h"
#include "modules/VantrelDataLogger.h"
#include "modules/VantrelRegisterConversions.h"
#include "soak_faults.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using Soak::Fault;

namespace {

// Stands in for a device's status panel: once monitoring it reads its values
// from the cache four times a second, as the status row does, and it hands
// every completed transaction to the run's bookkeeping. It keeps nothing.
class SoakPanel : public DevicePanel
{
public:
    std::function<void(const TransactionPtr &)> onComplete;
    qint64 responses = 0;
    quint32 deviceId = 0;

    explicit SoakPanel(QObject *parent = nullptr)
        : DevicePanel(parent)
    {
        connect(&_reads, &QTimer::timeout, this, [this] {
            TransactionPtr t = Transaction::Make(Transaction::READ_REQUEST);
            t->SetTarget(this);
            QVariantList registers;
            for (uint r : QuennickSettings::FIRST_START_LOGGED_REGISTERS)
                registers.append(r);
            t->SetRequest(registers);
            emit transactionDispatched(t);
        });
    }

    void SetState(const QString &, const QString &) override {}
    void Reset() override {}
    void Activate(bool enable, uint interval) override
    {
        if (enable)
            _reads.start(int(interval));
        else
            _reads.stop();
    }
    void DataResponse(const TransactionPtr &) override { ++responses; }
    void TransactionComplete(const TransactionPtr &t) override
    {
        if (onComplete)
            onComplete(t);
    }
    quint32 DeviceID() const override { return deviceId; }
    void SetDeviceID(quint32 id) override { deviceId = id; }
    void SetDeviceName(const QString &) override {}
    void SetAddressKey(const QString &) override {}

    void dispatch(const TransactionPtr &t) { emit transactionDispatched(t); }

private:
    QTimer _reads;
};

struct Descriptors
{
    int sockets = 0;
    int others = 0;
};

Descriptors openDescriptors()
{
    Descriptors d;
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return d;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || atoi(entry->d_name) == dirfd(dir))
            continue;
        char target[64] = {};
        const ssize_t n = readlinkat(dirfd(dir), entry->d_name, target, sizeof target - 1);
        if (n > 0 && std::strncmp(target, "socket:", 7) == 0)
            ++d.sockets;
        else
            ++d.others;
    }
    closedir(dir);
    return d;
}

struct Sample
{
    qint64 second;
    long rssKb;
    Descriptors fds;
};

qint64 median(std::vector<qint64> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + qsizetype(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct Device
{
    int index = 0;
    Fault fault = Fault::None;
    StatusPanelContainer *container = nullptr;
    SoakPanel *panel = nullptr;

    qint64 replies = 0;
    qint64 lost = 0;
    qint64 closes = 0;
    qint64 ioErrors = 0;
    qint64 lastReplyTick = -1;
    qint64 maxTickGap = 0;

    int done = 0;
    int reported = 0;
    QList<int> settingsDone; // values of the commits completed without error
    int storesDone = 0;
    int curvesDone = 0;
};

enum class Kind { Setting, Store, Curve };

struct Queued
{
    TransactionPtr transaction;
    int device;
    Kind kind;
    int value;
    qint64 queuedMs;
};

struct FaultTotals
{
    qint64 replies = 0, lost = 0, closes = 0, ioErrors = 0;
    int done = 0, reported = 0;
    qint64 worstGapMs = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    auto option = [&](const char *name, const char *help, const char *value) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help), QStringLiteral("n"),
                             QString::fromLatin1(value));
        parser.addOption(o);
        return o;
    };
    const auto secondsOption = option("seconds", "Length of the run in seconds.", "100");
    const auto warmupOption = option("warmup", "Seconds before memory and descriptors are taken as settled.", "40");
    const auto drainOption = option("drain", "Seconds at the end with no new commits.", "30");
    const auto countOption = option("controllers", "Number of controllers.", "64");
    const auto timelineOption = option("timeline", "Seconds between progress lines.", "20");
    const auto commitOption = option("commit-every-ms", "Time between two commits (to different devices).", "400");
    const auto gapMsOption = option("max-gap-ms", "Longest gap between requests to a healthy controller.", "5000");
    const auto gapTicksOption = option("max-gap-ticks", "Most poll ticks between a healthy controller's replies.", "3");
    const auto rssOption = option("max-rss-growth-kb", "Most growth of resident memory after the warm-up.", "1024");
    const auto fdOption = option("max-fd-growth", "Most growth of open files after the warm-up.", "1");
    const QCommandLineOption serverOption(QStringLiteral("server"), QStringLiteral("The controllers' program."),
                                          QStringLiteral("path"));
    parser.addOption(serverOption);
    parser.addHelpOption();
    parser.process(app);

    const int seconds = parser.value(secondsOption).toInt();
    const int warmup = parser.value(warmupOption).toInt();
    const int drain = parser.value(drainOption).toInt();
    const int count = parser.value(countOption).toInt();
    const int timeline = parser.value(timelineOption).toInt();
    const int commitEveryMs = parser.value(commitOption).toInt();
    const qint64 maxGapMs = parser.value(gapMsOption).toLongLong();
    const qint64 maxGapTicks = parser.value(gapTicksOption).toLongLong();
    const long maxRssGrowthKb = parser.value(rssOption).toLong();
    const int maxFdGrowth = parser.value(fdOption).toInt();
    if (seconds < 30 || warmup < 10 || drain < 20 || warmup + drain + 10 > seconds || count < 8 || count > 500
        || timeline < 1 || commitEveryMs < 50) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }
    const QString serverPath = parser.isSet(serverOption)
        ? parser.value(serverOption)
        : QCoreApplication::applicationDirPath() + QStringLiteral("/soak_server");

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(serverPath, {QStringLiteral("--controllers"), QString::number(count), QStringLiteral("--seconds"),
                              QString::number(seconds + 300)});
    QList<QByteArray> endpoints;
    for (QDeadlineTimer deadline(30000); endpoints.isEmpty() && !deadline.hasExpired();) {
        if (!server.canReadLine() && !server.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        const QByteArray line = server.readLine().trimmed();
        if (line.startsWith("ports "))
            endpoints = line.mid(6).split(' ');
    }
    if (endpoints.size() != count) {
        std::fprintf(stderr, "soak: %s did not start its controllers\n", qPrintable(serverPath));
        return 1;
    }

    QTemporaryDir logs;
    if (!logs.isValid()) {
        std::fprintf(stderr, "soak: no temporary directory\n");
        return 1;
    }

    QuennickSettings settings;
    settings.logEnabled = true;
    PollLoop loop(&settings);
    // As the application writes the logs: off the event loop's thread.
    const auto logWriter = std::make_shared<LogWriter>();
    QElapsedTimer clock;
    clock.start();

    qint64 ticks = 0;
    QObject::connect(&loop.pollTimer(), &QTimer::timeout, [&ticks] { ++ticks; });
    int messages = 0;
    int writeTimeouts = 0;
    QObject::connect(&loop, &PollLoop::userMessage, [&](const QString &text) {
        ++messages;
        if (text == PollLoop::TIMEOUT_ON_WRITE_ERROR)
            ++writeTimeouts;
    });

    std::vector<Device> devices(static_cast<std::size_t>(count));
    QHash<const Transaction *, Queued> queued;
    int unexpectedCompletions = 0;
    qint64 worstDoneMs = 0;
    qint64 worstReportedMs = 0;
    qint64 markMs = -1;

    for (int i = 0; i < count; ++i) {
        Device &d = devices[std::size_t(i)];
        d.index = i;
        d.fault = Soak::faultOf(i);
        const QList<QByteArray> endpoint = endpoints[i].split(':');
        auto descriptor = std::make_shared<TvdModbusDescriptorIp>(0, QString::fromLatin1(endpoint.value(0)), QString(),
                                                                  QString(), QString::fromLatin1(endpoint.value(1)));
        d.panel = new SoakPanel;
        d.panel->onComplete = [&, i](const TransactionPtr &t) {
            const auto it = queued.find(t.get());
            if (it == queued.end() || it->device != i) {
                ++unexpectedCompletions; // completed twice, or on another device
                return;
            }
            Device &owner = devices[std::size_t(i)];
            const qint64 took = clock.elapsed() - it->queuedMs;
            if (t->isError()) {
                ++owner.reported;
                worstReportedMs = std::max(worstReportedMs, took);
            } else {
                ++owner.done;
                worstDoneMs = std::max(worstDoneMs, took);
                if (it->kind == Kind::Setting)
                    owner.settingsDone.append(it->value);
                else if (it->kind == Kind::Store)
                    ++owner.storesDone;
                else
                    ++owner.curvesDone;
            }
            queued.erase(it);
        };
        d.container = StatusPanelContainer::Open(descriptor, d.panel, true, PollTimings{}, &app);
        if (!d.container) {
            std::fprintf(stderr, "soak: no container for %s\n", endpoints[i].constData());
            return 1;
        }
        d.container->logger()->setStorageDirectory(logs.path());
        d.container->logger()->setWriter(logWriter);
        QObject::connect(d.container, &StatusPanelContainer::rxEvent, [&, i] {
            Device &dev = devices[std::size_t(i)];
            ++dev.replies;
            if (markMs >= 0 && dev.lastReplyTick >= 0)
                dev.maxTickGap = std::max(dev.maxTickGap, ticks - dev.lastReplyTick);
            dev.lastReplyTick = ticks;
        });
        QObject::connect(d.container, &StatusPanelContainer::requestLost, [&, i] { ++devices[std::size_t(i)].lost; });
        QObject::connect(d.container, &StatusPanelContainer::closedEvent, [&, i] { ++devices[std::size_t(i)].closes; });
        QObject::connect(d.container, &StatusPanelContainer::ioErrorEvent,
                         [&, i] { ++devices[std::size_t(i)].ioErrors; });
        loop.Add(d.container);
    }
    loop.Start();

    // Commits, one every commitEveryMs, to the devices in a spread order.
    int commits = 0;
    int next = 0;
    const int stride = count % 5 == 0 ? 3 : 5;
    QTimer committer;
    QObject::connect(&committer, &QTimer::timeout, [&] {
        ++commits;
        Device &d = devices[std::size_t(next)];
        next = (next + stride) % count;
        const auto send = [&](const TransactionPtr &t, Kind kind, int value) {
            t->SetTarget(d.panel);
            queued.insert(t.get(), {t, d.index, kind, value, clock.elapsed()});
            d.panel->dispatch(t);
        };
        if (commits % 4 == 0) {
            QList<uint> volts;
            for (uint k = 0; k < 16; ++k)
                volts.append((uint(commits) + k * 7) & 0xFF);
            auto t = Transaction::Make(Transaction::FILE_WRITE_REQUEST);
            t->SetRequest({QVariant::fromValue(FileWriteRequest{Soak::CURVE_DEVICE, volts, 16, 0})});
            send(t, Kind::Curve, 0);
            return;
        }
        const int value = commits & 0xFFFF;
        auto setting = Transaction::Make(Transaction::WRITE_REQUEST);
        setting->SetRequest({QVariant::fromValue(VantrelRegisterConversions::RebulkToRegister4249(double(value)))});
        send(setting, Kind::Setting, value);
        // The store request carries the register's other switches as read.
        const QVariantList current = d.container->dictionary()->ReadValues({Soak::STORE_REGISTER});
        auto store = Transaction::Make(Transaction::WRITE_REQUEST);
        store->SetRequest({QVariant::fromValue(
            VantrelRegisterConversions::ForceWriteToEEPROM4160(current.isEmpty() ? 0.0 : current.first().toDouble()))});
        send(store, Kind::Store, 0);
    });

    std::vector<Sample> samples;
    samples.reserve(std::size_t(seconds / 5 + 16));
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { samples.push_back({clock.elapsed() / 1000, residentKb(), openDescriptors()}); });
    sampler.start(5000);

    const auto healthyWorstTicks = [&] {
        qint64 worst = 0;
        for (const Device &d : devices)
            if (d.fault == Fault::None)
                worst = std::max(worst, d.maxTickGap);
        return worst;
    };
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        qint64 replies = 0, lost = 0;
        int done = 0, reported = 0;
        for (const Device &d : devices) {
            replies += d.replies;
            lost += d.lost;
            done += d.done;
            reported += d.reported;
        }
        const Descriptors fds = openDescriptors();
        std::printf("soak: t=%llds rss_kb=%ld sockets=%d files=%d replies=%lld lost=%lld commits=%d writes_done=%d "
                    "writes_reported=%d writes_waiting=%lld healthy_worst_tick_gap=%lld\n",
                    qint64(clock.elapsed() / 1000), residentKb(), fds.sockets, fds.others, replies, lost, commits, done,
                    reported, qint64(queued.size()), healthyWorstTicks());
        std::fflush(stdout);
    });
    progress.start(timeline * 1000);

    // The measurement begins once every healthy device polls steadily.
    QTimer starter;
    QObject::connect(&starter, &QTimer::timeout, [&] {
        for (const Device &d : devices)
            if (d.fault == Fault::None && d.container->activeState() != StatusPanelContainer::A_STATE_DYNAMIC_POLL) {
                if (clock.elapsed() > 60000) {
                    std::fprintf(stderr, "soak: FAIL first sweeps of healthy controllers not done after 60 s\n");
                    app.exit(1);
                }
                return;
            }
        starter.stop();
        markMs = clock.elapsed();
        for (Device &d : devices)
            d.lastReplyTick = d.lastReplyTick >= 0 ? ticks : -1;
        server.write("mark\n");
        server.waitForBytesWritten(5000);
        committer.start(commitEveryMs);
        std::printf("soak: first sweeps done after %.1f s\n", double(markMs) / 1000.0);
        std::fflush(stdout);
    });
    starter.start(100);
    QTimer::singleShot(qint64(seconds - drain) * 1000, &committer, &QTimer::stop);

    int status = 0;
    QTimer::singleShot(qint64(seconds) * 1000, [&] {
        committer.stop();
        sampler.stop();
        progress.stop();
        loop.pollTimer().stop();
        QStringList failures;

        // Writes.
        if (!queued.isEmpty())
            failures << QStringLiteral("%1 writes neither done nor reported %2 s after the last commit")
                            .arg(queued.size())
                            .arg(drain);
        if (unexpectedCompletions)
            failures << QStringLiteral("%1 completions of writes that were not waiting").arg(unexpectedCompletions);

        // Logging: segments end, and every healthy device has its log.
        qint64 logBytes = 0;
        for (Device &d : devices) {
            if (d.container->logger()->logging())
                d.container->logger()->EndLogging();
            if (d.fault == Fault::None && d.container->logger()->GetAvailableDataRanges().isEmpty())
                failures << QStringLiteral("healthy controller %1 has no log").arg(d.index);
        }
        logWriter->Flush();
        for (QDirIterator it(logs.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            logBytes += QFileInfo(it.next()).size();

        // The controllers' side: gaps between requests, commits taken.
        server.write("report\n");
        server.closeWriteChannel();
        if (!server.waitForFinished(60000))
            server.kill();
        QJsonObject report;
        for (const QByteArray &line : server.readAllStandardOutput().split('\n'))
            if (line.startsWith('{'))
                report = QJsonDocument::fromJson(line).object();
        const QJsonArray controllers = report.value(QStringLiteral("controllers")).toArray();
        if (controllers.size() != count)
            failures << QStringLiteral("the controllers' program gave no report");

        QMap<Fault, FaultTotals> totals;
        qint64 healthyMaxGap = 0, healthyP99 = 0, healthyP50 = 0;
        for (const QJsonValue &v : controllers) {
            const QJsonObject o = v.toObject();
            const int i = o.value(QStringLiteral("index")).toInt(-1);
            if (i < 0 || i >= count)
                continue;
            const Device &d = devices[std::size_t(i)];
            const QJsonObject gaps = o.value(QStringLiteral("gaps")).toObject();
            const qint64 maxGap = gaps.value(QStringLiteral("max")).toInteger();
            FaultTotals &t = totals[d.fault];
            t.replies += d.replies;
            t.lost += d.lost;
            t.closes += d.closes;
            t.ioErrors += d.ioErrors;
            t.done += d.done;
            t.reported += d.reported;
            t.worstGapMs = std::max(t.worstGapMs, maxGap);
            if (d.fault == Fault::None) {
                healthyMaxGap = std::max(healthyMaxGap, maxGap);
                healthyP99 = std::max(healthyP99, gaps.value(QStringLiteral("p99")).toInteger());
                healthyP50 = std::max(healthyP50, gaps.value(QStringLiteral("p50")).toInteger());
                if (gaps.value(QStringLiteral("count")).toInteger() == 0)
                    failures << QStringLiteral("healthy controller %1 was not polled").arg(i);
                if (maxGap > maxGapMs)
                    failures << QStringLiteral("healthy controller %1 waited %2 ms between requests").arg(i).arg(maxGap);
                if (d.maxTickGap > maxGapTicks)
                    failures << QStringLiteral("healthy controller %1 waited %2 ticks between replies")
                                    .arg(i)
                                    .arg(d.maxTickGap);
                if (d.reported)
                    failures << QStringLiteral("%1 writes to healthy controller %2 failed").arg(d.reported).arg(i);
            }
            // What was done reached the controller.
            QList<int> taken;
            for (const QJsonValue &value : o.value(QStringLiteral("settingsTaken")).toArray())
                taken.append(value.toInt());
            std::sort(taken.begin(), taken.end());
            for (int value : d.settingsDone)
                if (!std::binary_search(taken.begin(), taken.end(), value))
                    failures << QStringLiteral("commit %1 to controller %2 was done but never taken").arg(value).arg(i);
            if (d.storesDone > o.value(QStringLiteral("storesTaken")).toInt()
                || d.curvesDone > o.value(QStringLiteral("curvesTaken")).toInt())
                failures << QStringLiteral("controller %1 took fewer writes than were done").arg(i);
        }

        // Memory and descriptors after the warm-up: the last quarter against
        // the first.
        std::vector<Sample> settled;
        for (const Sample &s : samples)
            if (s.second >= warmup)
                settled.push_back(s);
        const std::size_t quarter = std::max<std::size_t>(1, settled.size() / 4);
        long rssGrowth = 0;
        int fileGrowth = 0, socketsMax = 0;
        if (settled.size() >= 4) {
            std::vector<qint64> first, last;
            int filesFirst = 0, filesLast = 0;
            for (std::size_t k = 0; k < quarter; ++k) {
                first.push_back(settled[k].rssKb);
                last.push_back(settled[settled.size() - 1 - k].rssKb);
                filesFirst = std::max(filesFirst, settled[k].fds.others);
                filesLast = std::max(filesLast, settled[settled.size() - 1 - k].fds.others);
            }
            rssGrowth = long(median(last) - median(first));
            fileGrowth = filesLast - filesFirst;
            for (const Sample &s : settled)
                socketsMax = std::max(socketsMax, s.fds.sockets);
            if (rssGrowth > maxRssGrowthKb)
                failures << QStringLiteral("resident memory grew by %1 kB after the warm-up").arg(rssGrowth);
            if (fileGrowth > maxFdGrowth)
                failures << QStringLiteral("open files grew by %1 after the warm-up").arg(fileGrowth);
            // One connection per device, and one that is closing.
            if (socketsMax > count + 2 + 8)
                failures << QStringLiteral("%1 sockets open for %2 devices").arg(socketsMax).arg(count);
        } else {
            failures << QStringLiteral("too few samples after the warm-up");
        }

        std::printf("soak: memory and descriptors (s rss_kb sockets files):");
        for (std::size_t k = 0; k < samples.size(); k += std::max<std::size_t>(1, std::size_t(timeline / 5)))
            std::printf(" %lld:%ld/%d/%d", samples[k].second, samples[k].rssKb, samples[k].fds.sockets,
                        samples[k].fds.others);
        std::printf("\n");
        std::printf("soak: kind        replies    lost  closes  io_errors  writes_done  writes_reported  worst_gap_ms\n");
        for (auto it = totals.cbegin(); it != totals.cend(); ++it)
            std::printf("soak: %-10s %8lld %7lld %7lld %10lld %12d %16d %13lld\n", Soak::faultName(it.key()),
                        it->replies, it->lost, it->closes, it->ioErrors, it->done, it->reported, it->worstGapMs);
        std::printf("soak: healthy worst gap by minute (ms):");
        for (const QJsonValue &v : report.value(QStringLiteral("healthyMaxGapByMinute")).toArray())
            std::printf(" %lld", v.toInteger());
        std::printf("\n");
        std::printf("soak: controllers=%d seconds=%d first_sweeps_s=%.1f commits=%d healthy_gap_ms p50=%lld "
                    "p99=%lld max=%lld healthy_worst_tick_gap=%lld writes_waiting=%lld worst_done_ms=%lld "
                    "worst_reported_ms=%lld messages=%d write_timeouts=%d rss_growth_kb=%ld file_growth=%d "
                    "sockets_max=%d log_bytes=%lld outage_refused=%d\n",
                    count, seconds, double(markMs) / 1000.0, commits, healthyP50, healthyP99, healthyMaxGap,
                    healthyWorstTicks(), qint64(queued.size()), worstDoneMs, worstReportedMs, messages, writeTimeouts,
                    rssGrowth, fileGrowth, socketsMax, logBytes,
                    int(report.value(QStringLiteral("outageOwnAddress")).toBool()));
        for (const QString &f : failures)
            std::printf("soak: FAIL %s\n", qPrintable(f));
        std::printf("soak: %s\n", failures.isEmpty() ? "PASS" : "FAIL");
        std::fflush(stdout);
        status = failures.isEmpty() ? 0 : 1;
        app.exit(status);
    });
    const int exitCode = app.exec();
    if (server.state() != QProcess::NotRunning) {
        server.kill();
        server.waitForFinished(5000);
    }
    return exitCode != 0 ? exitCode : status;
}
