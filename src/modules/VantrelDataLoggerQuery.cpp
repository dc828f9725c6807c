// Read side of the data logger: resampled series and the logged time ranges.
#include "VantrelDataLogger.h"
#include "modules/VantrelDataLoggerQuery_p.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace LogQuery {

std::optional<qint64> wholeMillis(double ms)
{
    // QDateTime's range is far wider; this keeps the conversion defined.
    if (!std::isfinite(ms) || std::abs(ms) > 8.0e15)
        return std::nullopt;
    return qint64(std::floor(ms));
}

double PointRun::time(qint64 i) const
{
    if (i == 0 && firstTime)
        return *firstTime;
    return manifest->sampleTime(first + i);
}

void PointRun::take(qint64 i, double t, double value)
{
    first += i;
    firstTime = t;
    firstValue = value;
}

double SampleReader::read(const QString &path, qint64 offset)
{
    if (_file.fileName() != path || !_file.isOpen()) {
        _file.close();
        _file.setFileName(path);
        if (!_file.open(QIODevice::ReadOnly))
            return std::numeric_limits<double>::quiet_NaN();
    }
    char bytes[LogStore::SAMPLE_SIZE];
    if (!_file.seek(offset) || _file.read(bytes, LogStore::SAMPLE_SIZE) != LogStore::SAMPLE_SIZE)
        return std::numeric_limits<double>::quiet_NaN();
    return LogStore::readDouble(bytes);
}

double SampleReader::value(const PointRun &run, qint64 i)
{
    if (i == 0 && run.firstValue)
        return *run.firstValue;
    return read(run.path, run.manifest->dataLocation + (run.first + i) * LogStore::SAMPLE_SIZE);
}

SearchResult BinaryValueSearch(double t, const PointRun &points)
{
    const qint64 count = points.size();
    if (count == 0 || t < points.time(0))
        return {SearchResult::Before, 0};
    if (t > points.time(count - 1))
        return {SearchResult::After, count - 1};

    const auto at = [&](double k) { return points.time(qint64(std::floor(k))); };
    double k = double(count) / 2.0;
    double s = std::ceil(k / 2.0);
    while (k > 0 && k < double(count) && t != at(k)) {
        if (t > at(k)) {
            if (k + 1 >= double(count) || t < at(k + 1))
                break;
            k += s;
        } else {
            if (k - 1 < 0 || t > at(k - 1))
                break;
            k -= s;
        }
        if (s > 1)
            s = std::ceil(s / 2.0);
    }
    const qint64 index = std::clamp<qint64>(qint64(std::floor(k)), 0, count - 1);
    return {SearchResult::Found, index};
}

qsizetype BinaryRangeSearch(double t, const QList<TempManifest> &manifests)
{
    const auto after = std::upper_bound(manifests.begin(), manifests.end(), t,
                                        [](double u, const TempManifest &m) { return u < m.startTime; });
    return std::max<qsizetype>(after - manifests.begin() - 1, 0);
}

} // namespace LogQuery

using namespace LogQuery;

double VantrelDataLogger::RoundToNearestDuration(double span, double points)
{
    struct Row
    {
        double upTo;
        double step;
    };
    static constexpr Row rows[] = {
        {30, 30},         {60, 60},           {120, 120},         {300, 300},
        {600, 600},       {1800, 1800},       {3600, 3600},       {86400, 86400},
        {604800, 172800}, {1209600, 604800},  {2592000, 2592000},
    };
    if (points == 0)
        return std::numeric_limits<double>::infinity();
    const double x = span / points / 1000.0;
    for (const Row &row : rows)
        if (x <= row.upTo)
            return row.step * 1000.0;
    return x * 1000.0;
}

QList<LogQuery::LoadedManifest> VantrelDataLogger::LoadValidManifestsFromLogFile(const QString &path, qint64 dayStamp,
                                                                                  double startTime, double endTime,
                                                                                  const QList<uint> &registers,
                                                                                  double latest) const
{
    const QList<TempManifest> manifests = LogStore::loadManifests(path, dayStamp, latest);
    qsizetype first = 0;
    qsizetype last = manifests.size() - 1;
    if (manifests.size() > 2) {
        first = BinaryRangeSearch(startTime, manifests);
        last = BinaryRangeSearch(endTime, manifests);
    }
    // Spans overlap where the clock was set back: an earlier manifest that
    // reaches into the range is taken too.
    const auto reaches = [&](const TempManifest &m) {
        return startTime <= endTime && std::max(m.endTime, m.lastSampleTime()) >= startTime;
    };

    const QString dir = QFileInfo(path).path();
    // Each register file is looked at once in a call, however many
    // manifests of the day it serves; nothing is kept past the call.
    QHash<uint, std::optional<qint64>> sizes;
    const auto sizeOf = [&](uint reg) {
        auto it = sizes.find(reg);
        if (it == sizes.end()) {
            QFile file(LogStore::registerFilePath(dir, dayStamp, reg));
            it = sizes.insert(reg, file.open(QIODevice::ReadOnly) ? std::optional<qint64>(file.size()) : std::nullopt);
        }
        return *it;
    };
    QList<LoadedManifest> result;
    for (qsizetype i = 0; i <= last && i < manifests.size(); ++i) {
        if (i < first && !reaches(manifests[i]))
            continue;
        LoadedManifest loaded;
        loaded.manifest = std::make_shared<const TempManifest>(manifests[i]);
        const TempManifest &m = *loaded.manifest;
        // LoadData: the points of every requested register the manifest
        // logged, or none at all when one of their files cannot be read.
        bool readable = true;
        for (uint reg : registers) {
            const qsizetype position = m.registersLogged.indexOf(reg);
            if (position < 0 || loaded.data.contains(position))
                continue;
            const std::optional<qint64> size = sizeOf(reg);
            if (!size) {
                readable = false;
                break;
            }
            PointRun run;
            run.manifest = loaded.manifest;
            run.path = LogStore::registerFilePath(dir, dayStamp, reg);
            // Whole samples only: a file cut short ends in part of one.
            run.count = LogStore::samplesPresent(m, *size);
            loaded.data.insert(position, run);
        }
        if (!readable)
            loaded.data.clear();
        result.append(std::move(loaded));
    }
    return result;
}

QList<LogQuery::LoadedManifest> VantrelDataLogger::GetRawData(double startTime, double endTime,
                                                   const QList<uint> &registers) const
{
    const auto startMs = wholeMillis(startTime);
    const auto endMs = wholeMillis(endTime);
    if (!startMs || !endMs)
        return {};
    const qint64 first = GetDayStampFromTimestamp(double(*startMs));
    const qint64 last = GetDayStampFromTimestamp(double(*endMs));
    const QString dir = deviceDirectory();
    const double latest = LogStore::latestPossibleTime(now(), _zone);

    QList<LoadedManifest> result;
    if (first == last) {
        result = LoadValidManifestsFromLogFile(LogStore::manifestFilePath(dir, first), first, startTime, endTime,
                                               registers, latest);
    } else {
        for (const auto &file : LogStore::listManifestFiles(dir)) {
            if (file.dayStamp && *file.dayStamp >= first && *file.dayStamp <= last)
                result += LoadValidManifestsFromLogFile(file.path, *file.dayStamp, startTime, endTime, registers,
                                                        latest);
        }
        // Days in time order hold manifests in time order only while no
        // clock was set back across a midnight.
        std::stable_sort(result.begin(), result.end(), [](const LoadedManifest &a, const LoadedManifest &b) {
            return a.manifest->startTime < b.manifest->startTime;
        });
    }
    return result;
}

QMap<uint, LogSeries> VantrelDataLogger::GetData(double startTime, double endTime, const QList<uint> &registers,
                                                 int numPoints) const
{
    FinishWriting();
    QList<LoadedManifest> manifests = GetRawData(startTime, endTime, registers);
    const double step = RoundToNearestDuration(endTime - startTime, numPoints);
    QList<double> grid;
    for (qint64 k = 0;; ++k) {
        const double t = k == 0 ? startTime : startTime + double(k) * step;
        if (!(t < endTime))
            break;
        grid.append(t);
    }

    QMap<uint, LogSeries> result;
    SampleReader reader;
    for (uint reg : registers) {
        LogSeries &series = result[reg];
        series.registerNumber = reg;
        series.values.reserve(series.values.size() + grid.size());
        for (double t : grid) {
            PointRun *taken = nullptr;
            qint64 index = 0;
            for (LoadedManifest &m : manifests) {
                const qsizetype position = m.manifest->registersLogged.indexOf(reg);
                auto it = m.data.find(position);
                if (position < 0 || it == m.data.end() || it->size() == 0)
                    continue;
                const SearchResult found = BinaryValueSearch(t, *it);
                if (found.kind == SearchResult::After)
                    continue;
                taken = &*it;
                index = found.index;
                break;
            }
            LogEntry entry{t, std::nullopt};
            if (taken && std::abs(t - taken->time(index)) <= step) {
                entry.value = reader.value(*taken, index);
                taken->take(index, t, *entry.value);
            }
            series.values.append(entry);
        }
    }
    return result;
}

QList<LogRange> VantrelDataLogger::GetAvailableDataRanges() const
{
    FinishWriting();
    const double latest = LogStore::latestPossibleTime(now(), _zone);
    QList<LogRange> days;
    QList<LogRange> others;
    for (const auto &file : LogStore::listManifestFiles(deviceDirectory()))
        for (const TempManifest &m : LogStore::loadManifests(file.path, file.dayStamp, latest))
            (file.dayStamp ? days : others).append({m.startTime, m.endTime});
    std::stable_sort(days.begin(), days.end(),
                     [](const LogRange &a, const LogRange &b) { return a.startTime < b.startTime; });
    return days + others;
}
