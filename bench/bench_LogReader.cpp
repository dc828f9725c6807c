// The log reader on a damaged manifest file: a query of the day whose
// manifest file is a run of object markers (0x0A, where the reader has to try
// every byte), random bytes, manifests back to back each with its last byte
// changed (so that each runs into the next), or, for comparison, intact ones.
//
//   bench_logreader --benchmark_filter=ReadManifestFile
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "modules/LogStore.h"
#include "modules/VantrelDataLogger.h"

#include <random>

namespace {

const QTimeZone ZONE(10 * 3600);
const QList<uint> LOGGED = {4115, 4116, 4117, 4118, 4119, 4121, 4126, 4128, 4132, 4133, 4134, 4120};

enum Content { MARKERS, RANDOM, INTACT, FLIPPED };

QByteArray content(Content kind, qsizetype size, qint64 dayStart)
{
    QByteArray bytes;
    switch (kind) {
    case MARKERS:
        bytes.fill('\x0a', size);
        break;
    case RANDOM: {
        std::mt19937 rng(45);
        bytes.resize(size);
        for (char &c : bytes)
            c = char(rng());
        break;
    }
    case INTACT:
    case FLIPPED:
        for (qint64 k = 0;; ++k) {
            TempManifest m;
            m.startTime = double(dayStart + 1000 * k);
            m.endTime = m.startTime + 500;
            m.granularity = 2;
            m.dataLocation = 8 * k;
            m.numDataBytes = 8;
            m.registersLogged = LOGGED;
            QByteArray one = m.encode();
            if (kind == FLIPPED)
                one.back() = char(one.back() ^ 0x80);
            if (bytes.size() + one.size() > size)
                break;
            bytes += one;
        }
        break;
    }
    return bytes;
}

// One device whose day has a manifest file of the given size and kind.
void BM_ReadManifestFile(benchmark::State &state)
{
    const auto kind = Content(state.range(0));
    const qsizetype size = qsizetype(state.range(1)) << 20;
    const qint64 dayStart = QDateTime(QDate(2024, 6, 15), QTime(0, 0), ZONE).toMSecsSinceEpoch();

    QTemporaryDir tmp;
    const QString dir = LogStore::deviceDirectory(tmp.path(), 45);
    QDir().mkpath(dir);
    const qint64 stamp = LogStore::dayStamp(dayStart, ZONE);
    {
        QFile f(LogStore::manifestFilePath(dir, stamp));
        const QByteArray bytes = content(kind, size, dayStart);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the manifest file");
            return;
        }
    }
    VantrelDataLogger logger(45);
    logger.setStorageDirectory(tmp.path());
    logger.setTimeZone(ZONE);
    logger.setClock([dayStart] { return dayStart + 12 * 3600000LL; });

    qsizetype entries = 0;
    for (auto _ : state) {
        const auto data = logger.GetData(double(dayStart), double(dayStart) + 86400000.0, {4115}, 25);
        entries = data.first().values.size();
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_ReadManifestFile)
    ->ArgNames({"kind", "MiB"})
    ->Args({MARKERS, 1})
    ->Args({MARKERS, 16})
    ->Args({RANDOM, 16})
    ->Args({FLIPPED, 16})
    ->Args({INTACT, 16})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
