// The log reader on any bytes, as a damaged disk or a foreign program leaves
// a device's log directory: a day's manifest file and its register files
// (layout of an input in log_reader_input.h). Reading the manifests and the
// samples, the logged ranges, a resampled query and a CSV export must never
// crash, hang or read past the data; every manifest read must write back and
// read again the same, a range must be one that a manifest gives, and a
// query's series must lie on its grid.
//
//   fuzz_log_reader -dict=fuzz/log_reader.dict -max_len=16384 corpus/ fuzz/corpus/log_reader
#include "log_reader_input.h"
#include "modules/LogStore.h"
#include "modules/VantrelDataLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTimeZone>

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace LogReaderInput;

constexpr quint32 DEVICE = 1;
constexpr uint NOT_LOGGED = 4999;
constexpr qsizetype MOST_REGISTERS = 16;
constexpr qsizetype MOST_QUERIED = 6;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Whether files can be made and written under `dir`: a directory that exists
// but is not writable would make every input fail as if it were a finding.
bool writable(const QString &dir)
{
    const QString probe = dir + QStringLiteral("/probe");
    QFile f(probe);
    const bool ok = QDir().mkpath(dir) && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("x", 1) == 1
                 && f.flush();
    f.close();
    QFile::remove(probe);
    return ok;
}

// The log directory of this process, in memory where there is such a file
// system that takes files, else in the temporary directory; gone when the
// run ends. Empty when neither takes files.
struct StoreRoot
{
    QString path;
    QStringList tried;

    StoreRoot()
    {
        const QString name = QStringLiteral("/vantrel-fuzz-log-") + QString::number(getpid());
        for (const QString &base : {QStringLiteral("/dev/shm"), QDir::tempPath()}) {
            // An empty base (the temporary directory when TMPDIR names none)
            // would be the working directory.
            if (base.isEmpty() || tried.contains(base) || !QDir(base).exists())
                continue;
            tried.append(base);
            if (writable(base + name)) {
                path = base + name;
                return;
            }
            QDir(base + name).removeRecursively();
        }
    }
    ~StoreRoot()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

const StoreRoot &store()
{
    static const StoreRoot root;
    return root;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

bool sameBits(double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); }

// Whatever the bytes, the manifests read are ones the logger could have
// written, each stands alone where it was found, they do not overlap, and
// the file is called damaged exactly when some bytes are not in one.
void checkManifestReader(const QByteArray &bytes, const LogStore::ManifestFile &file)
{
    qint64 previousEnd = 0;
    qint64 covered = 0;
    for (const auto &entry : file.manifests) {
        const TempManifest &m = entry.manifest;
        check(entry.offset >= previousEnd && entry.size > 0 && entry.size <= LogStore::MAX_MANIFEST_BYTES
              && entry.offset + entry.size <= bytes.size());
        previousEnd = entry.offset + entry.size;
        covered += entry.size;
        check(LogStore::registersLoggable(m.registersLogged) && m.sampleCount() <= LogStore::MAX_SAMPLES
              && m.dataLocation % LogStore::SAMPLE_SIZE == 0 && m.granularity >= 0);

        const QByteArrayView own = QByteArrayView(bytes).sliced(entry.offset, entry.size);
        const LogStore::ManifestFile alone = LogStore::parseManifests(own);
        check(alone.manifests.size() == 1 && !alone.damaged && alone.manifests.first().manifest == m);
        const QByteArray again = m.encode();
        const LogStore::ManifestFile back = LogStore::parseManifests(again);
        check(back.manifests.size() == 1 && !back.damaged && back.manifests.first().manifest == m
              && back.manifests.first().size == again.size());
    }
    check(file.damaged == (covered != bytes.size()));
}

// Samples are whole 8-byte doubles; a manifest takes its own stretch of them.
void checkRegisterReader(const QByteArray &bytes, const LogStore::ManifestFile &file)
{
    const LogStore::RegisterFile samples = LogStore::parseSamples(bytes);
    check(samples.samples.size() == bytes.size() / LogStore::SAMPLE_SIZE);
    check(samples.damaged == (bytes.size() % LogStore::SAMPLE_SIZE != 0));
    for (qsizetype k = 0; k < samples.samples.size(); ++k)
        check(sameBits(samples.samples[k], LogStore::readDouble(bytes.constData() + k * LogStore::SAMPLE_SIZE)));
    for (const auto &entry : file.manifests) {
        const TempManifest &m = entry.manifest;
        const QList<double> taken = LogStore::manifestSamples(m, bytes);
        check(taken.size() == LogStore::samplesPresent(m, bytes.size()) && taken.size() <= m.sampleCount());
        const qsizetype first = qsizetype(m.dataLocation / LogStore::SAMPLE_SIZE);
        for (qsizetype k = 0; k < taken.size(); ++k)
            check(sameBits(taken[k], samples.samples[first + k]));
    }
}

} // namespace

// Before any input: without a directory to write the logs in, say so and
// stop rather than fail on every input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (store().path.isEmpty()) {
        std::fprintf(stderr, "fuzz_log_reader: no directory to write logs in (tried %s); point TMPDIR at one\n",
                     qPrintable(store().tried.join(QStringLiteral(", "))));
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_log_reader";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QString &root = store().path;

    const Parts parts = split(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const LogStore::ManifestFile file = LogStore::parseManifests(parts.manifests);
    checkManifestReader(parts.manifests, file);
    for (const QByteArray &registerFile : parts.registerFiles)
        checkRegisterReader(registerFile, file);

    // The registers the manifests log, in order, as the register files name them.
    QList<uint> registers;
    for (const auto &entry : file.manifests)
        for (uint reg : entry.manifest.registersLogged)
            if (registers.size() < MOST_REGISTERS && !registers.contains(reg))
                registers.append(reg);

    QDir(root).removeRecursively();
    const QString dir = LogStore::deviceDirectory(root, DEVICE);
    check(QDir().mkpath(dir));
    const int days = parts.switches & SECOND_DAY ? 2 : 1;
    for (int day = 0; day < days; ++day) {
        const qint64 stamp = DAY + day * 86400;
        writeFile(LogStore::manifestFilePath(dir, stamp), parts.manifests);
        for (qsizetype i = 0; i < registers.size() && i < parts.registerFiles.size(); ++i)
            writeFile(LogStore::registerFilePath(dir, stamp, registers[i]), parts.registerFiles[i]);
    }
    if (parts.switches & STRAY_MANIFEST)
        writeFile(dir + QStringLiteral("/notaday.") + LogStore::MANIFEST_SUFFIX, parts.manifests);

    VantrelDataLogger logger(DEVICE);
    logger.setStorageDirectory(root);
    logger.setDocumentsDirectory(root);
    logger.setTimeZone(QTimeZone::utc());

    // Every range is one that a manifest gives, and none comes of nothing.
    const QList<LogRange> ranges = logger.GetAvailableDataRanges();
    const int files = days + (parts.switches & STRAY_MANIFEST ? 1 : 0);
    check(ranges.size() <= file.manifests.size() * files);
    for (const LogRange &range : ranges) {
        bool found = false;
        for (const auto &entry : file.manifests)
            found = found || (entry.manifest.startTime == range.startTime && entry.manifest.endTime == range.endTime);
        check(found);
    }

    double start = double(DAY) * 1000.0;
    double end = start + 86400000.0;
    const TempManifest *first = file.manifests.isEmpty() ? nullptr : &file.manifests.first().manifest;
    const TempManifest *last = file.manifests.isEmpty() ? nullptr : &file.manifests.last().manifest;
    // Windows from the manifests only where the logger takes times at all
    // (its callers give it no other).
    const auto isTime = [](double ms) { return std::isfinite(ms) && std::abs(ms) <= 8.0e15; };
    if (first && !(isTime(first->startTime) && isTime(last->endTime)))
        first = last = nullptr;
    switch (parts.switches & WINDOW_MASK) {
    case WINDOW_MANIFESTS:
        if (first) {
            start = first->startTime;
            end = last->endTime;
        }
        break;
    case WINDOW_BACKWARDS:
        std::swap(start, end);
        break;
    case WINDOW_POINT:
        if (first)
            start = first->startTime;
        end = start;
        break;
    default:
        break;
    }

    QList<uint> query = registers.first(std::min(registers.size(), MOST_QUERIED));
    if (!query.contains(NOT_LOGGED))
        query.append(NOT_LOGGED);
    const int points = parts.points;
    const QMap<uint, LogSeries> series = logger.GetData(start, end, query, points);
    // The series share one grid: it begins at the window's start, rises, and
    // holds about the points asked for.
    check(series.size() == query.size());
    const QList<LogEntry> &grid = series.first().values;
    check(grid.size() <= 4 * qsizetype(points) + 2);
    for (qsizetype k = 0; k < grid.size(); ++k) {
        check(grid[k].timestamp < end);
        check(k == 0 ? grid[k].timestamp == start : grid[k].timestamp > grid[k - 1].timestamp);
    }
    for (uint reg : query) {
        const LogSeries &s = series.value(reg);
        check(s.registerNumber == reg && s.values.size() == grid.size());
        for (qsizetype k = 0; k < grid.size(); ++k)
            check(s.values[k].timestamp == grid[k].timestamp);
    }
    for (const LogEntry &e : series.value(NOT_LOGGED).values)
        check(!e.value.has_value());

    if (parts.switches & EXPORT) {
        const QString path = root + QStringLiteral("/export.csv");
        const LogExportResult result = logger.WriteExport(path, start, end, query);
        QFile csv(path);
        check(result.ok && csv.open(QIODevice::ReadOnly) && csv.size() == result.bytesWritten
              && csv.read(18) == "Format this column");
    }
    return 0;
}
