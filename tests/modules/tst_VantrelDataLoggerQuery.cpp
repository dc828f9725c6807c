#include "LogTestRig.h"

#include "modules/VantrelDataLoggerQuery_p.h"

#include <ctime>
#include <functional>
#include <limits>
#include <random>

using LogQuery::BinaryRangeSearch;
using LogQuery::BinaryValueSearch;
using LogQuery::PointRun;
using LogQuery::SearchResult;

namespace {

// Which page and register position a value read back came from (see LogTestRig::valueOf).
int pageOf(double v)
{
    return int(v / 100);
}

PointRun pointsEvery10(qint64 count)
{
    auto m = std::make_shared<TempManifest>();
    m->startTime = 0;
    m->granularity = 10; // 10 s apart
    m->numDataBytes = count * 8;
    PointRun run;
    run.manifest = m;
    run.count = count;
    return run;
}

using Spoil = std::function<void(TempManifest &)>;
// A manifest file made of the day's manifests (in the order written) and
// one like them with other times.
using Arrange = std::function<QByteArray(const QList<QByteArray> &manifests, const TempManifest &like)>;

// Three recordings of three pages, hours apart, so that no manifest's
// changed time or count reaches another's.
struct ThreeRecordings
{
    LogTestRig rig;
    QList<qint64> starts;
    qint64 day = 0;

    ThreeRecordings()
    {
        for (int h : {8, 12, 16}) {
            starts.append(rig.at(2024, 6, 15, h));
            rig.record(starts.last(), 3, {4115, 4116});
        }
        day = rig.dayOf(starts.first());
    }
    QString man() const { return rig.manifestFile(day); }

    std::optional<double> valueAt(qint64 t) const
    {
        return rig.logger.GetData(double(t), double(t) + 1, {4116}, 0)[4116].values.first().value;
    }
    // The recording of the n-th call to record() (from 0) reads whole, first
    // sample to last, with the first page given.
    bool reads(qint64 start, int firstPage) const
    {
        return valueAt(start) == LogTestRig::valueOf(firstPage, 1)
               && valueAt(start + 4000) == LogTestRig::valueOf(firstPage + 2, 1);
    }
    LogRange range(int r) const { return {double(starts[r]), double(starts[r] + 7000)}; }
};

// Thread CPU time of the fastest of three runs: what the work costs, however
// busy the machine.
double cpuSeconds(const std::function<void()> &work)
{
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3; ++run) {
        timespec a{}, b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        work();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        best = std::min(best, double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) * 1e-9);
    }
    return best;
}

} // namespace

Q_DECLARE_METATYPE(Spoil)
Q_DECLARE_METATYPE(Arrange)

// Queries: grid step, resampling, the two searches and the logged ranges.
class TestVantrelDataLoggerQuery : public QObject
{
    Q_OBJECT

private slots:
    void gridStep_data();
    void gridStep();
    void hourAtTwoSecondsGivesTwelveNearbySamples();
    void noLogGivesNullEntries();
    void gridTimeOnFirstOrLastSampleGetsIt();
    void gridTimeMoreThanAStepBeforeFirstPointIsNull();
    void spansDaysInTimeOrder();
    void registerAskedTwiceGetsSecondRun();
    void pointSearch_data();
    void pointSearch();
    void rangeSearchFindsLastManifestStartedBefore();
    void averageOfRuns_data();
    void averageOfRuns();
    void manifestsBeyondWhatTheLoggerWritesAreDamage_data();
    void manifestsBeyondWhatTheLoggerWritesAreDamage();
    void readsRegisterAndManifestFilesFromBytes();
    void theLargestSampleCountTheLoggerWritesIsAllowed_data();
    void theLargestSampleCountTheLoggerWritesIsAllowed();
    void impossibleTimesAndDisorderHideNoRecording_data();
    void impossibleTimesAndDisorderHideNoRecording();
    void noChangedByteHidesAnIntactManifest();
    void resynchronisingCostsAboutWhatReadingCosts();
};

void TestVantrelDataLoggerQuery::gridStep_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("step");
    const double day = 86400000;
    QTest::newRow("hour in 25") << 3600000.0 << 25.0 << 300000.0;
    QTest::newRow("30 days in 25") << 30 * day << 25.0 << 2 * day;
    QTest::newRow("never below 30 s") << 1000.0 << 25.0 << 30000.0;
    QTest::newRow("at a bound") << 60000.0 << 1.0 << 60000.0;
    QTest::newRow("just past a bound") << 60001.0 << 1.0 << 120000.0;
    QTest::newRow("a week gives 2 days") << 7 * day << 1.0 << 2 * day;
    QTest::newRow("two weeks give 7 days") << 14 * day << 1.0 << 7 * day;
    QTest::newRow("30 days") << 30 * day << 1.0 << 30 * day;
    QTest::newRow("beyond the table") << 31 * day << 1.0 << 31 * day;
    QTest::newRow("no points") << 3600000.0 << 0.0 << std::numeric_limits<double>::infinity();
}

void TestVantrelDataLoggerQuery::gridStep()
{
    QFETCH(double, span);
    QFETCH(double, points);
    QFETCH(double, step);
    QCOMPARE(VantrelDataLogger::RoundToNearestDuration(span, points), step);
}

void TestVantrelDataLoggerQuery::hourAtTwoSecondsGivesTwelveNearbySamples()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 10);
    rig.record(start, 1800, {4115, 4116, 4117});

    const QMap<uint, LogSeries> data = rig.logger.GetData(start, start + 3600000, {4117, 4115}, 25);
    QCOMPARE(data.keys(), (QList<uint>{4115, 4117}));
    for (qsizetype position : {0, 2}) {
        const LogSeries &s = data[position == 0 ? 4115 : 4117];
        QCOMPARE(s.registerNumber, position == 0 ? 4115u : 4117u);
        QCOMPARE(s.values.size(), 12);
        for (qsizetype j = 0; j < 12; ++j) {
            const LogEntry &e = s.values[j];
            QCOMPARE(e.timestamp, double(start + 300000 * j));
            QVERIFY(e.value.has_value());
            QCOMPARE(*e.value - pageOf(*e.value) * 100.0, double(position));
            // Page p is sample p - 1, taken at start + 2000 (p - 1).
            const double sampleTime = double(start + 2000LL * (pageOf(*e.value) - 1));
            QVERIFY2(std::abs(sampleTime - e.timestamp) <= 2000, qPrintable(QString::number(j)));
        }
        QCOMPARE(*s.values.first().value, LogTestRig::valueOf(1, position));
    }
}

void TestVantrelDataLoggerQuery::noLogGivesNullEntries()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 10);
    // Within one day's file, then over days from a listing of no directory.
    for (int days : {0, 3}) {
        const qint64 span = days ? days * 86400000LL : 3600000;
        const int points = days ? days : 12;
        const auto data = rig.logger.GetData(start, start + span, {4115}, points);
        const QList<LogEntry> &values = data[4115].values;
        QCOMPARE(values.size(), points);
        for (const LogEntry &e : values)
            QVERIFY(!e.value);
        QCOMPARE(values.last().timestamp, double(start + span / points * (points - 1)));
    }
    QVERIFY(rig.logger.GetAvailableDataRanges().isEmpty());
}

void TestVantrelDataLoggerQuery::gridTimeOnFirstOrLastSampleGetsIt()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 10);
    rig.record(start, 5, {4115});
    QCOMPARE(rig.logger.GetData(start, start + 1, {4115}, 0)[4115].values,
             QList<LogEntry>{(LogEntry{double(start), LogTestRig::valueOf(1, 0)})});
    QCOMPARE(rig.logger.GetData(start + 8000, start + 8001, {4115}, 0)[4115].values,
             QList<LogEntry>{(LogEntry{double(start + 8000), LogTestRig::valueOf(5, 0)})});
    // Past the last sample: nothing.
    QVERIFY(!rig.logger.GetData(start + 8001, start + 8002, {4115}, 1)[4115].values.first().value);
}

void TestVantrelDataLoggerQuery::gridTimeMoreThanAStepBeforeFirstPointIsNull()
{
    LogTestRig rig;
    const qint64 noon = rig.at(2024, 6, 15, 12);
    rig.record(noon - 3 * 3600000, 5, {4116}); // logs no 4115: passed over
    rig.record(noon, 5, {4115});

    // Six points over three minutes: a 30-second grid from 11:58:00.
    const auto data = rig.logger.GetData(noon - 120000, noon + 60000, {4115}, 6);
    const QList<LogEntry> &v = data[4115].values;
    QCOMPARE(v.size(), 6);
    QVERIFY(!v[0].value);
    QVERIFY(!v[1].value);
    QVERIFY(!v[2].value);
    QCOMPARE(v[3].value, std::optional<double>(LogTestRig::valueOf(6, 0))); // 30 s before: within the step
    QVERIFY(v[4].value);
}

void TestVantrelDataLoggerQuery::spansDaysInTimeOrder()
{
    // These days' stamps have nine and ten digits, so their names do not
    // sort in time order.
    LogTestRig rig;
    const qint64 first = rig.at(2001, 9, 8, 10);
    const qint64 second = rig.at(2001, 9, 10, 10);
    QVERIFY(QString::number(rig.dayOf(first)).size() < QString::number(rig.dayOf(second)).size());
    rig.record(second, 3, {4115});
    rig.record(first, 3, {4115});
    rig.record(second + 3600000, 3, {4115});
    QFile junk(rig.dir() + "/notes.man"); // no day: in the ranges, never in a query
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(TempManifest{1, 1, 2, 2, 0, 8, {4115}}.encode());
    junk.close();

    const QList<LogRange> ranges = rig.logger.GetAvailableDataRanges();
    QCOMPARE(ranges.size(), 4);
    QCOMPARE(ranges[0], (LogRange{double(first), double(first + 7000)}));
    QCOMPARE(ranges[1].startTime, double(second));
    QCOMPARE(ranges[2].startTime, double(second + 3600000));
    QCOMPARE(ranges[3], (LogRange{1, 2}));

    // A day-long step from an hour before the first recording.
    const auto data = rig.logger.GetData(first - 3600000, second, {4115}, 3);
    const QList<LogEntry> &v = data[4115].values;
    QCOMPARE(v.size(), 3);
    QCOMPARE(v[0].value, std::optional<double>(LogTestRig::valueOf(4, 0)));
    QVERIFY(!v[1].value); // the day between has no log
    QCOMPARE(v[2].value, std::optional<double>(LogTestRig::valueOf(1, 0)));
}

void TestVantrelDataLoggerQuery::registerAskedTwiceGetsSecondRun()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 10);
    rig.record(start, 100, {4115});
    const auto data = rig.logger.GetData(start, start + 300000, {4115, 4115}, 5);
    QCOMPARE(data.size(), 1);
    QCOMPARE(data[4115].values.size(), 2 * 5);
    const QList<LogEntry> &v = data[4115].values;
    QCOMPARE(v[5].timestamp, double(start));
    // The first run left only the points from its last value on, and that
    // point now carries the grid time it served: the second run finds it
    // again within a step of it and nothing earlier.
    QVERIFY(v[3].value && !v[4].value);
    QVERIFY(!v[5].value);
    QVERIFY(!v[6].value);
    QCOMPARE(v[7].value, v[3].value);
}

void TestVantrelDataLoggerQuery::pointSearch_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("index");
    QTest::newRow("before") << qint64(10) << -1.0 << int(SearchResult::Before) << qint64(0);
    QTest::newRow("no points") << qint64(0) << 5.0 << int(SearchResult::Before) << qint64(0);
    QTest::newRow("after") << qint64(10) << 91.0 << int(SearchResult::After) << qint64(9);
    QTest::newRow("first") << qint64(10) << 0.0 << int(SearchResult::Found) << qint64(0);
    QTest::newRow("last") << qint64(10) << 90.0 << int(SearchResult::Found) << qint64(9);
    QTest::newRow("exact") << qint64(10) << 30.0 << int(SearchResult::Found) << qint64(3);
    QTest::newRow("between, above") << qint64(10) << 35.0 << int(SearchResult::Found) << qint64(4);
    QTest::newRow("odd count, half-way start") << qint64(9) << 35.0 << int(SearchResult::Found) << qint64(4);
    QTest::newRow("odd count, exact") << qint64(9) << 10.0 << int(SearchResult::Found) << qint64(1);
    QTest::newRow("one point") << qint64(1) << 0.0 << int(SearchResult::Found) << qint64(0);
}

void TestVantrelDataLoggerQuery::pointSearch()
{
    QFETCH(qint64, count);
    QFETCH(double, t);
    QFETCH(int, kind);
    QFETCH(qint64, index);
    const SearchResult r = BinaryValueSearch(t * 1000, pointsEvery10(count));
    QCOMPARE(int(r.kind), kind);
    if (r.kind != SearchResult::Before)
        QCOMPARE(r.index, index);

    // Anywhere inside, the walk ends on a point next to t.
    const PointRun run = pointsEvery10(37);
    for (double u = 0; u <= 360000; u += 2500) {
        const SearchResult s = BinaryValueSearch(u, run);
        QCOMPARE(s.kind, SearchResult::Found);
        QVERIFY2(std::abs(run.time(s.index) - u) <= 10000, qPrintable(QString::number(u)));
    }
}

void TestVantrelDataLoggerQuery::rangeSearchFindsLastManifestStartedBefore()
{
    for (int n = 3; n <= 20; ++n) {
        QList<TempManifest> manifests;
        for (int i = 0; i < n; ++i)
            manifests.append(TempManifest{1, 100.0 * i, 100.0 * i + 50, 2, 0, 0, {}});
        for (double t = -10; t <= 100.0 * n + 10; t += 5) {
            qsizetype expected = 0;
            for (qsizetype i = 0; i < n; ++i)
                if (manifests[i].startTime <= t)
                    expected = i;
            QCOMPARE(BinaryRangeSearch(t, manifests), expected);
        }
    }
}

void TestVantrelDataLoggerQuery::averageOfRuns_data()
{
    using LogQuery::Point;
    QTest::addColumn<QList<Point>>("points");
    QTest::addColumn<qsizetype>("n");
    QTest::addColumn<QList<Point>>("averaged");
    // Times of today in ms: the mean keeps the last digit.
    const double t = 1717236000001;
    const QList<Point> five{{1, t}, {2, t + 2000}, {4, t + 4000}, {8, t + 6000}, {16, t + 8000}};
    QTest::newRow("runs of two, the fifth point dropped")
        << five << qsizetype(2) << QList<Point>{{1.5, t + 1000}, {6, t + 5000}};
    QTest::newRow("all points by default") << five << qsizetype(-1) << QList<Point>{{31.0 / 5, t + 4000}};
    QTest::newRow("runs of one keep the points") << five << qsizetype(1) << five;
    QTest::newRow("a run longer than the points") << five << qsizetype(6) << QList<Point>{};
    QTest::newRow("no points") << QList<Point>{} << qsizetype(-1) << QList<Point>{};
    QTest::newRow("runs of none") << five << qsizetype(0) << QList<Point>{};
    QTest::newRow("a NaN sample makes its run NaN")
        << QList<Point>{{qQNaN(), 0}, {1, 10}, {3, 20}, {5, 30}} << qsizetype(2)
        << QList<Point>{{qQNaN(), 5}, {4, 25}};
}

void TestVantrelDataLoggerQuery::averageOfRuns()
{
    QFETCH(QList<LogQuery::Point>, points);
    QFETCH(qsizetype, n);
    QFETCH(QList<LogQuery::Point>, averaged);
    const QList<LogQuery::Point> got = LogQuery::Average(points, n);
    QCOMPARE(got.size(), averaged.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].timestamp, averaged[i].timestamp);
        if (std::isnan(averaged[i].value))
            QVERIFY(std::isnan(got[i].value));
        else
            QCOMPARE(got[i].value, averaged[i].value);
    }
}

void TestVantrelDataLoggerQuery::manifestsBeyondWhatTheLoggerWritesAreDamage_data()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::newRow("200,000 registers") << Spoil([](TempManifest &m) {
        for (uint r = 0; r < 200000; ++r)
            m.registersLogged.append(5000 + r);
    });
    QTest::newRow("one register more than the cache holds") << Spoil([](TempManifest &m) {
        m.registersLogged.clear();
        for (qsizetype r = 0; r <= LogStore::MAX_REGISTERS; ++r)
            m.registersLogged.append(uint(4101 + r));
    });
    QTest::newRow("a register twice") << Spoil([](TempManifest &m) { m.registersLogged.append(4115); });
    QTest::newRow("more samples than a day holds")
        << Spoil([](TempManifest &m) { m.numDataBytes = (LogStore::MAX_SAMPLES + 1) * 8; });
    QTest::newRow("part of a sample") << Spoil([](TempManifest &m) { m.numDataBytes = 12; });
    QTest::newRow("offset inside a sample") << Spoil([](TempManifest &m) { m.dataLocation += 4; });
    QTest::newRow("negative period") << Spoil([](TempManifest &m) { m.granularity = -2; });
}

// A manifest the logger could never have written is damage: the readers
// pass over it at once, and what lies around it still reads.
void TestVantrelDataLoggerQuery::manifestsBeyondWhatTheLoggerWritesAreDamage()
{
    QFETCH(Spoil, spoil);
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 9);
    rig.record(start, 3, {4115, 4116});
    rig.record(start + 120000, 3, {4115, 4116});
    const qint64 day = rig.dayOf(start);
    const QString man = rig.manifestFile(day);
    const auto good = LogStore::parseManifests(LogTestRig::contents(man));

    // Between them, one that claims the stretch of a recording a minute in.
    TempManifest odd = good.manifests[0].manifest;
    odd.startTime = double(start + 60000);
    odd.endTime = odd.startTime + 7000;
    spoil(odd);
    const QByteArray bytes = LogTestRig::contents(man);
    const qint64 second = good.manifests[1].offset;
    LogTestRig::write(man, bytes.first(second) + odd.encode() + bytes.sliced(second));

    const auto parsed = LogStore::parseManifests(LogTestRig::contents(man));
    QVERIFY(parsed.damaged);
    QCOMPARE(parsed.manifests.size(), 2);
    QCOMPARE(rig.logger.GetAvailableDataRanges().size(), 2);
    const auto at = [&](qint64 t) { return rig.logger.GetData(double(t), double(t) + 1, {4116}, 1)[4116].values; };
    QCOMPARE(at(start).first().value, std::optional<double>(LogTestRig::valueOf(1, 1)));
    QCOMPARE(at(start + 60000).first().value, std::nullopt); // the odd one's minute
    QCOMPARE(at(start + 120000).first().value, std::optional<double>(LogTestRig::valueOf(4, 1)));
}

// The readers' entry points take bytes, without a logger or a store.
void TestVantrelDataLoggerQuery::readsRegisterAndManifestFilesFromBytes()
{
    QByteArray samples;
    for (double v : {1.5, -2.0, 3.25})
        LogStore::appendDouble(samples, v);
    auto file = LogStore::parseSamples(samples + "\x01\x02");
    QVERIFY(file.damaged);
    QCOMPARE(file.samples, (QList<double>{1.5, -2.0, 3.25}));
    QVERIFY(!LogStore::parseSamples(samples).damaged);

    TempManifest m{1, 1000, 9000, 2, 8, 16, {4115}};
    QCOMPARE(LogStore::manifestSamples(m, samples), (QList<double>{-2.0, 3.25}));
    m.numDataBytes = 64; // claims more than the file holds
    QCOMPARE(LogStore::manifestSamples(m, samples), (QList<double>{-2.0, 3.25}));
    m.dataLocation = 800;
    QVERIFY(LogStore::manifestSamples(m, samples).isEmpty());

    const QByteArray two = m.encode() + m.encode();
    QCOMPARE(LogStore::parseManifests(two).manifests.size(), 2);
    QVERIFY(!LogStore::parseManifests(two).damaged);
    QVERIFY(LogStore::parseManifests(QByteArray()).manifests.isEmpty());
    QVERIFY(!LogStore::parseManifests(QByteArray()).damaged);
    QVERIFY(LogStore::readManifestFile("/nonexistent/day.man").manifests.isEmpty());

    // On disk: read to its end, but never past the bound.
    QTemporaryDir tmp;
    QFile onDisk(tmp.filePath(QStringLiteral("day.man")));
    QVERIFY(onDisk.open(QIODevice::WriteOnly) && onDisk.write(two) == two.size());
    onDisk.close();
    QCOMPARE(LogStore::readManifestFile(onDisk.fileName()).manifests.size(), 2);
    QVERIFY(!LogStore::readManifestFile(onDisk.fileName()).damaged);
    QVERIFY(onDisk.resize(LogStore::MAX_MANIFEST_FILE_BYTES + 100));
    const auto beyond = LogStore::readManifestFile(onDisk.fileName());
    QCOMPARE(beyond.manifests.size(), 2);
    QVERIFY(beyond.damaged);
}

void TestVantrelDataLoggerQuery::theLargestSampleCountTheLoggerWritesIsAllowed_data()
{
    QTest::addColumn<qint64>("samples");
    QTest::addColumn<bool>("accepted");
    // A day of up to 25 hours and the segment that closes after its
    // midnight, at one page a second at most.
    QTest::newRow("26 hours at one a second") << qint64(93600) << true;
    QTest::newRow("one sample more") << qint64(93601) << false;
}

void TestVantrelDataLoggerQuery::theLargestSampleCountTheLoggerWritesIsAllowed()
{
    QFETCH(qint64, samples);
    QFETCH(bool, accepted);
    const TempManifest m{1, 1000, 2000, 1, 0, samples * 8, {4115, 4116}};
    const auto parsed = LogStore::parseManifests(m.encode());
    QCOMPARE(parsed.manifests.size(), accepted ? 1 : 0);
    QCOMPARE(parsed.damaged, !accepted);
}

void TestVantrelDataLoggerQuery::impossibleTimesAndDisorderHideNoRecording_data()
{
    QTest::addColumn<Arrange>("arrange");
    const auto dated = [](const TempManifest &like, qint64 start) {
        TempManifest m = like;
        m.startTime = double(start);
        m.endTime = double(start + 7000);
        return m.encode();
    };
    const qint64 in2200 = QDateTime(QDate(2200, 6, 15), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    QTest::newRow("one dated 1970 between") << Arrange([=](const QList<QByteArray> &m, const TempManifest &like) {
        return m[0] + dated(like, 1000) + m[1] + m[2];
    });
    QTest::newRow("one dated 2200 between") << Arrange([=](const QList<QByteArray> &m, const TempManifest &like) {
        return m[0] + dated(like, in2200) + m[1] + m[2];
    });
    QTest::newRow("the day before, from a clock put right")
        << Arrange([=](const QList<QByteArray> &m, const TempManifest &like) {
               return m[0] + m[1] + dated(like, qint64(like.startTime) - 86400000) + m[2];
           });
    QTest::newRow("out of order") << Arrange([](const QList<QByteArray> &m, const TempManifest &) {
        return m[2] + m[0] + m[1];
    });
    QTest::newRow("all of it") << Arrange([=](const QList<QByteArray> &m, const TempManifest &like) {
        return m[1] + dated(like, in2200) + m[2] + dated(like, 1000) + m[0];
    });
}

// Manifests whose times the logger cannot have written (before the file's
// day began, after tomorrow) are passed over, and the rest are read in time
// order, whatever their order in the file: every intact recording is found,
// by the point search and among the ranges, and stays found after the next
// recording.
void TestVantrelDataLoggerQuery::impossibleTimesAndDisorderHideNoRecording()
{
    QFETCH(Arrange, arrange);
    ThreeRecordings three;
    const auto parsed = LogStore::parseManifests(LogTestRig::contents(three.man()));
    QCOMPARE(parsed.manifests.size(), 3);
    QList<QByteArray> bytes;
    for (const auto &e : parsed.manifests)
        bytes.append(LogTestRig::contents(three.man()).sliced(e.offset, e.size));
    LogTestRig::write(three.man(), arrange(bytes, parsed.manifests[1].manifest));

    for (int r = 0; r < 3; ++r)
        QVERIFY2(three.reads(three.starts[r], 3 * r + 1), qPrintable(QString("recording %1").arg(r)));
    QCOMPARE(three.rig.logger.GetAvailableDataRanges(), (QList<LogRange>{three.range(0), three.range(1), three.range(2)}));

    const qint64 next = three.rig.at(2024, 6, 15, 20);
    three.rig.record(next, 3, {4115, 4116});
    for (int r = 0; r < 3; ++r)
        QVERIFY2(three.reads(three.starts[r], 3 * r + 1), qPrintable(QString("recording %1 after the next").arg(r)));
    QVERIFY(three.reads(next, 10));
    QCOMPARE(three.rig.logger.GetAvailableDataRanges().size(), 4);
}

// Every byte of a day's three manifests changed in turn, three ways: the
// manifests it is not part of are still read, by the point search and among
// the ranges, before and after the next recording.
void TestVantrelDataLoggerQuery::noChangedByteHidesAnIntactManifest()
{
    ThreeRecordings three;
    LogTestRig &rig = three.rig;
    const QByteArray good = LogTestRig::contents(three.man());
    const auto parsed = LogStore::parseManifests(good);
    QCOMPARE(parsed.manifests.size(), 3);
    const QByteArray samples15 = LogTestRig::contents(rig.registerFile(three.day, 4115));
    const QByteArray samples16 = LogTestRig::contents(rig.registerFile(three.day, 4116));
    const qint64 next = rig.at(2024, 6, 15, 20);

    int changes = 0;
    for (qsizetype at = 0; at < good.size(); ++at) {
        qsizetype owner = 0;
        while (at >= parsed.manifests[owner].offset + parsed.manifests[owner].size)
            ++owner;
        for (char mask : {char(0x01), char(0x80), char(0xFF)}) {
            QByteArray changed = good;
            changed[at] = char(changed[at] ^ mask);
            LogTestRig::write(three.man(), changed);
            LogTestRig::write(rig.registerFile(three.day, 4115), samples15);
            LogTestRig::write(rig.registerFile(three.day, 4116), samples16);
            const QString what = QString("byte %1 of manifest %2 changed by %3").arg(at).arg(owner).arg(quint8(mask));

            const QList<LogRange> ranges = rig.logger.GetAvailableDataRanges();
            for (int r = 0; r < 3; ++r) {
                if (r == owner)
                    continue;
                QVERIFY2(three.reads(three.starts[r], 3 * r + 1), qPrintable(what + QString(": recording %1").arg(r)));
                QVERIFY2(ranges.contains(three.range(r)), qPrintable(what + QString(": range %1").arg(r)));
            }
            const int first = rig.page + 1;
            rig.record(next, 3, {4115, 4116});
            for (int r = 0; r < 3; ++r)
                if (r != owner)
                    QVERIFY2(three.reads(three.starts[r], 3 * r + 1),
                             qPrintable(what + QString(": recording %1 after the next").arg(r)));
            QVERIFY2(three.reads(next, first), qPrintable(what + ": the next recording"));
            for (const QString &name : QDir(rig.dir()).entryList({"*.damaged*"}, QDir::Files))
                QVERIFY(QFile::remove(rig.dir() + '/' + name));
            rig.told.clear();
            ++changes;
        }
    }
    QCOMPARE(changes, 3 * good.size());
}

// Reading past damage costs about what reading intact manifests costs, per
// byte: no try at a marker throws or builds anything. Measured in the
// thread's CPU time, against itself, so a busy machine moves both alike.
void TestVantrelDataLoggerQuery::resynchronisingCostsAboutWhatReadingCosts()
{
    constexpr qsizetype size = 1 << 20;
    QByteArray intact;
    for (qint64 k = 0;; ++k) {
        const QByteArray one = TempManifest{1, 1.7e12 + 1000.0 * double(k), 1.7e12 + 1000.0 * double(k) + 500, 2,
                                            8 * k, 8, UPGRADED_REGISTERS}
                                   .encode();
        if (intact.size() + one.size() > size)
            break;
        intact += one;
    }
    const qsizetype count = LogStore::parseManifests(intact).manifests.size();
    QVERIFY(count > 4000);
    const double reading = cpuSeconds([&] { QCOMPARE(LogStore::parseManifests(intact).manifests.size(), count); });

    std::mt19937 rng(45);
    QByteArray noise(size, Qt::Uninitialized);
    for (char &c : noise)
        c = char(rng());
    QByteArray headers; // every marker begins an object with a class name and a member
    while (headers.size() < size)
        headers += QByteArray("\x0a\x0b\x01\x03\x61\x0a", 6);
    for (const QByteArray &damage : {QByteArray(size, '\x0a'), noise, headers}) {
        const double resynchronising = cpuSeconds([&] { QVERIFY(LogStore::parseManifests(damage).damaged); });
        QVERIFY2(resynchronising < 20 * reading,
                 qPrintable(QString("%1 s against %2 s").arg(resynchronising).arg(reading)));
    }
}

QTEST_GUILESS_MAIN(TestVantrelDataLoggerQuery)
#include "tst_VantrelDataLoggerQuery.moc"

