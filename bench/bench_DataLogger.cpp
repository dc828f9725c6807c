// Data logger costs: recording one sample for 64 devices, and a query and a
// CSV export over 31 days of one device's log at the two-second period.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "modules/ExportFileChooser.h"
#include "modules/LogStore.h"
#include "modules/VantrelDataLogger.h"

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace {

const QList<uint> LOGGED = {4115, 4116, 4117, 4118, 4119, 4121, 4126, 4128, 4132, 4133, 4134, 4120};
const QTimeZone ZONE(10 * 3600);
constexpr int DAYS = 31;
constexpr int SAMPLES_PER_DAY = 86400 / 2;

qint64 firstDay()
{
    return QDateTime(QDate(2024, 5, 1), QTime(0, 0), ZONE).toMSecsSinceEpoch();
}

double maxRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QVariantList page(int n)
{
    QVariantList values;
    for (qsizetype i = 0; i < LOGGED.size(); ++i)
        values.append(i % 3 == 0 ? QVariant(qlonglong(n % 1000 + i)) : QVariant(12.0 + (n % 97) / 10.0 + i));
    return values;
}

// 64 devices recording into one temporary store on one clock.
struct Fleet
{
    QTemporaryDir tmp;
    qint64 now = firstDay() + 8 * 3600000LL;
    std::vector<std::unique_ptr<VantrelDataLogger>> loggers;

    Fleet()
    {
        for (quint32 id = 1; id <= 64; ++id) {
            auto logger = std::make_unique<VantrelDataLogger>(id);
            logger->setStorageDirectory(tmp.path());
            logger->setClock([this] { return now; });
            logger->setTimeZone(ZONE);
            (void)logger->BeginLogging(LOGGED, 2);
            loggers.push_back(std::move(logger));
        }
    }

    // One tick of the logging timer: a page for every device.
    void tick(const QVariantList &values)
    {
        now += 2000;
        for (auto &logger : loggers)
            logger->AddDataPage(values);
    }
};

void BM_RecordSample64Devices(benchmark::State &state)
{
    Fleet fleet;
    const QVariantList values = page(7);
    for (auto _ : state)
        fleet.tick(values);
    for (auto &logger : fleet.loggers)
        logger->EndLogging();
    // Seconds per device and sample.
    state.counters["per_device_sample"] =
        benchmark::Counter(64, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordSample64Devices)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The tick on which every device closes its segment, the closes written
// within it (no log writer): what the log writer's thread does for such a
// tick. What the window's thread itself is held up is bench/log_stall's.
void BM_SegmentCloseTick64Devices(benchmark::State &state)
{
    Fleet fleet;
    const QVariantList values = page(3);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 5; ++i)
            fleet.tick(values);
        state.ResumeTiming();
        fleet.tick(values); // past ten seconds: every segment closes and reopens
    }
}
BENCHMARK(BM_SegmentCloseTick64Devices)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 31 uninterrupted days of one device, written the way the logger leaves
// them: per day twelve register files and one manifest.
class Store31Days
{
public:
    Store31Days()
    {
        const QString dir = LogStore::deviceDirectory(_tmp.path(), 77);
        QDir().mkpath(dir);
        QByteArray buffer;
        for (int d = 0; d < DAYS; ++d) {
            const qint64 dayStart = firstDay() + d * 86400000LL;
            const qint64 stamp = LogStore::dayStamp(dayStart, ZONE);
            for (qsizetype r = 0; r < LOGGED.size(); ++r) {
                buffer.clear();
                for (int k = 0; k < SAMPLES_PER_DAY; ++k)
                    LogStore::appendDouble(buffer, 12.0 + double((k + r) % 200) / 10.0);
                QFile f(LogStore::registerFilePath(dir, stamp, LOGGED[r]));
                f.open(QIODevice::WriteOnly);
                f.write(buffer);
            }
            TempManifest m;
            m.startTime = double(dayStart + 500);
            m.endTime = double(dayStart + 86399000);
            m.granularity = 2;
            m.dataLocation = 0;
            m.numDataBytes = qint64(SAMPLES_PER_DAY) * LogStore::SAMPLE_SIZE;
            m.registersLogged = LOGGED;
            QFile f(LogStore::manifestFilePath(dir, stamp));
            f.open(QIODevice::WriteOnly);
            f.write(m.encode());
        }
        logger.setStorageDirectory(_tmp.path());
        logger.setTimeZone(ZONE);
    }
    QString path(const QString &name) const { return _tmp.filePath(name); }

    VantrelDataLogger logger{77};

private:
    QTemporaryDir _tmp;
};

Store31Days &store()
{
    static Store31Days s;
    return s;
}

void BM_Query31Days(benchmark::State &state)
{
    Store31Days &s = store();
    const double rssBefore = maxRssMiB();
    const double start = double(firstDay());
    const double end = start + DAYS * 86400000.0;
    qsizetype entries = 0;
    for (auto _ : state) {
        const auto data = s.logger.GetData(start, end, LOGGED, int(state.range(0)));
        entries = data.first().values.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["entries_per_register"] = double(entries);
    state.counters["max_rss_growth_MiB"] = maxRssMiB() - rssBefore;
}
BENCHMARK(BM_Query31Days)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond);

struct WriteTo : ExportFileChooser
{
    QString path;
    void ChooseSaveFile(const QString &, const QString &, Chosen chosen) override { chosen(path); }
};

void BM_Export31Days(benchmark::State &state)
{
    Store31Days &s = store();
    auto chooser = std::make_shared<WriteTo>();
    chooser->path = s.path("export.csv");
    s.logger.setExportFileChooser(chooser);
    const double rssBefore = maxRssMiB();
    const double start = double(firstDay());
    const double end = start + DAYS * 86400000.0 - 1;
    const QList<uint> registers = state.range(0) ? LOGGED : QList<uint>{4115, 4117};
    for (auto _ : state)
        s.logger.Export(start, end, registers);
    state.counters["file_MiB"] = double(QFile(chooser->path).size()) / (1024.0 * 1024.0);
    state.counters["rows"] = double(DAYS) * SAMPLES_PER_DAY;
    state.counters["max_rss_growth_MiB"] = maxRssMiB() - rssBefore;
    QFile::remove(chooser->path);
}
BENCHMARK(BM_Export31Days)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
