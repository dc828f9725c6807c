#include "LogTestRig.h"

#include "modules/ExportFileChooser.h"
#include "support/FullDisk.h"
#include "support/HeldWrites.h"

#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <random>

namespace {

// Counts what goes to the disk through the application's writes, and stops
// a runaway: past `most` bytes it refuses, as a full disk would.
struct CountingWriter : FileWriter
{
    qint64 written = 0;
    qint64 most = 0;
    explicit CountingWriter(qint64 limit) : most(limit) { FileWriter::Install(this); }
    ~CountingWriter() override { FileWriter::Install(nullptr); }
    CountingWriter(const CountingWriter &) = delete;
    CountingWriter &operator=(const CountingWriter &) = delete;
    bool Write(QFileDevice &file, QByteArrayView bytes, QString *error) override
    {
        written += bytes.size();
        if (written > most) {
            *error = QStringLiteral("the test's limit");
            return false;
        }
        return FileWriter::Write(file, bytes, error);
    }
};

using Damage = std::function<QByteArray(const QByteArray &bytes, const QList<qint64> &offsets)>;

// A manifest the logger never writes: far more registers than it logs.
QByteArray absurdManifest(double startTime)
{
    TempManifest m;
    m.startTime = startTime;
    m.endTime = startTime + 6000;
    m.granularity = 2;
    m.numDataBytes = 3 * 8;
    for (uint r = 0; r < 200000; ++r)
        m.registersLogged.append(4115 + r);
    return m.encode();
}

// Stands in for the save dialog: names `path` at once.
struct ChoosesAtOnce : ExportFileChooser
{
    QString path;
    void ChooseSaveFile(const QString &, const QString &, Chosen chosen) override { chosen(path); }
};

// Holds the writer's thread in a job of its own until `go` is given: the
// closes given after it wait in the queue.
void holdTheWriter(LogWriter &writer, std::shared_future<void> go)
{
    writer.Submit(LogWriter::NewOwner(), [go] {
        go.wait();
        return LogWriter::Done();
    });
}

} // namespace

Q_DECLARE_METATYPE(Damage)

// Recording: segments, manifests, folding, day rollover and damaged files.
class TestVantrelDataLogger : public QObject
{
    Q_OBJECT

private slots:
    void refusesToStartWithoutDeviceId();
    void uninterruptedRecordingLeavesOneManifest();
    void pausesStartNewManifests();
    void foldsByTheGapToTheLastManifest_data();
    void foldsByTheGapToTheLastManifest();
    void segmentBelongsToTheDayItBegan();
    void daysFollowTheSystemTimeZone();
    void daylightSavingDaysBeginAtLocalMidnight();
    void nonNumbersAndMissingValuesAreNaN();
    void manyFoldsLeaveOneCleanManifest();
    void changedRegisterSetStartsNewManifestInStep_data();
    void changedRegisterSetStartsNewManifestInStep();
    void recordingCarriesOnAfterCutShortRegisterFile();
    void unmanifestedSamplesAreNeverFoldedOver();
    void recordingCarriesOnAfterCutShortManifestFile();
    void unwritableFilesAreSkipped();
    void damagedManifestFileIsKeptAsideAndNothingReadableIsLost_data();
    void damagedManifestFileIsKeptAsideAndNothingReadableIsLost();
    void aFailedWriteIsToldOnceAndTakenBack_data();
    void aFailedWriteIsToldOnceAndTakenBack();
    void aFoldThatCannotBeWrittenLeavesTheManifestAsItWas_data();
    void aFoldThatCannotBeWrittenLeavesTheManifestAsItWas();
    void refusesRegisterListsTheReadersWouldRefuse();
    void aClockSetBackStartsANewManifest_data();
    void aClockSetBackStartsANewManifest();
    void aSegmentIsFoldedOnlyIntoAManifestItFollows_data();
    void aSegmentIsFoldedOnlyIntoAManifestItFollows();
    void aLongRegisterFileIsCutBackAndMakesNoOtherGrow();
    void aPartlyFullDiskIsToldInTheSystemsWords();
    void failuresAreToldOneLinePerKind();
    void aQuerySeesEverySegmentClosedBeforeIt_data();
    void aQuerySeesEverySegmentClosedBeforeIt();
    void failuresOnTheWritersThreadAreToldOnceAndTakenBack();
};

void TestVantrelDataLogger::refusesToStartWithoutDeviceId()
{
    LogTestRig rig;
    rig.logger.setDeviceId(0);
    QCOMPARE(rig.logger.BeginLogging(FIRST_START_REGISTERS, 2), std::optional<QString>("Need to set device ID first"));
    QVERIFY(!rig.logger.logging());
    rig.add({1.0});
    rig.end();
    QVERIFY(QDir(rig.tmp.path()).isEmpty());

    rig.logger.setDeviceId(LogTestRig::DEVICE);
    QVERIFY(!rig.logger.BeginLogging(FIRST_START_REGISTERS, 2).has_value());
    QVERIFY(rig.logger.logging());
}

void TestVantrelDataLogger::uninterruptedRecordingLeavesOneManifest()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 12);
    rig.record(start, 12, FIRST_START_REGISTERS, start + 25000); // 25 s at 2 s
    const qint64 day = rig.dayOf(start);

    QVERIFY(LogTestRig::decodesWhole(rig.manifestFile(day)));
    const QList<TempManifest> manifests = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(manifests.size(), 1);
    const TempManifest &m = manifests.first();
    QCOMPARE(m.version, 1.0);
    QCOMPARE(m.startTime, double(start));
    QCOMPARE(m.endTime, double(start + 25000));
    QCOMPARE(m.granularity, 2.0);
    QCOMPARE(m.dataLocation, 0);
    QCOMPARE(m.numDataBytes, 12 * 8);
    QCOMPARE(m.registersLogged, FIRST_START_REGISTERS);

    for (qsizetype i = 0; i < FIRST_START_REGISTERS.size(); ++i) {
        const QList<double> values = LogTestRig::samples(rig.registerFile(day, FIRST_START_REGISTERS[i]));
        QCOMPARE(LogTestRig::contents(rig.registerFile(day, FIRST_START_REGISTERS[i])).size(), 12 * 8);
        for (int p = 0; p < 12; ++p)
            QCOMPARE(values[p], LogTestRig::valueOf(p + 1, i));
    }
}

void TestVantrelDataLogger::pausesStartNewManifests()
{
    LogTestRig rig;
    const qint64 first = rig.at(2024, 6, 15, 9);
    rig.record(first, 7);
    rig.record(first + 14000 + 60000, 4);
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(rig.dayOf(first)));
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[0].dataLocation, 0);
    QCOMPARE(m[0].numDataBytes, 7 * 8);
    QCOMPARE(m[1].dataLocation, m[0].dataLocation + m[0].numDataBytes);
    QCOMPARE(m[1].numDataBytes, 4 * 8);
    QCOMPARE(m[1].startTime, double(first + 74000));
}

void TestVantrelDataLogger::foldsByTheGapToTheLastManifest_data()
{
    QTest::addColumn<qint64>("gap");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("manifests");
    QTest::newRow("below the period") << qint64(1999) << 2 << 1;
    QTest::newRow("at the period") << qint64(2000) << 2 << 1;
    QTest::newRow("above the period") << qint64(2001) << 2 << 2;
    QTest::newRow("empty segment folds in") << qint64(500) << 0 << 1;
    QTest::newRow("empty segment after a pause") << qint64(5000) << 0 << 2;
}

void TestVantrelDataLogger::foldsByTheGapToTheLastManifest()
{
    QFETCH(qint64, gap);
    QFETCH(int, pages);
    QFETCH(int, manifests);

    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 10);
    rig.record(start, 3, FIRST_START_REGISTERS, start + 7000);
    rig.record(start + 7000 + gap, pages, FIRST_START_REGISTERS, start + 7000 + gap + 5000);

    const qint64 day = rig.dayOf(start);
    QVERIFY(LogTestRig::decodesWhole(rig.manifestFile(day)));
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(m.size(), manifests);
    QCOMPARE(m.first().startTime, double(start));
    QCOMPARE(m.last().endTime, double(start + 7000 + gap + 5000));
    QCOMPARE(m.last().dataLocation + m.last().numDataBytes, (3 + pages) * 8);
    QCOMPARE(LogTestRig::contents(rig.registerFile(day, 4134)).size(), (3 + pages) * 8);
}

void TestVantrelDataLogger::segmentBelongsToTheDayItBegan()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 23, 59, 55);
    // Pages at :57, :59, 00:01, :03, :05, :07; the one at 00:00:07 closes the
    // segment, the next opens in the new day; two more pages there.
    rig.record(start, 8);
    const qint64 oldDay = rig.dayOf(start);
    const qint64 newDay = rig.dayOf(start + 12000);
    QCOMPARE(newDay - oldDay, 86400);
    QCOMPARE(QFileInfo(rig.registerFile(oldDay, 4115)).fileName(), QString::number(oldDay) + ".4115");

    const QList<TempManifest> before = LogTestRig::manifests(rig.manifestFile(oldDay));
    QCOMPARE(before.size(), 1);
    QCOMPARE(before[0].numDataBytes, 6 * 8);
    QCOMPARE(before[0].endTime, double(start + 12000));
    QCOMPARE(LogTestRig::samples(rig.registerFile(oldDay, 4115)).size(), 6);

    const QList<TempManifest> after = LogTestRig::manifests(rig.manifestFile(newDay));
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].dataLocation, 0);
    QCOMPARE(after[0].numDataBytes, 2 * 8);
    QCOMPARE(after[0].startTime, double(start + 12000));
    QCOMPARE(LogTestRig::samples(rig.registerFile(newDay, 4115)), (QList<double>{LogTestRig::valueOf(7, 0), LogTestRig::valueOf(8, 0)}));
}

void TestVantrelDataLogger::daysFollowTheSystemTimeZone()
{
    // main() sets the process to UTC+5; no zone is injected here.
    QTemporaryDir tmp;
    qint64 now = QDateTime(QDate(2024, 3, 10), QTime(19, 30), QTimeZone::utc()).toMSecsSinceEpoch();
    VantrelDataLogger logger(9);
    logger.setStorageDirectory(tmp.path());
    logger.setClock([&] { return now; });
    QVERIFY(!logger.BeginLogging({4115}, 2).has_value());
    logger.AddDataPage({12.5});
    logger.EndLogging();
    const qint64 localMidnight = QDateTime(QDate(2024, 3, 10), QTime(19, 0), QTimeZone::utc()).toSecsSinceEpoch();
    QVERIFY(QFile::exists(tmp.path() + "/9/" + QString::number(localMidnight) + ".4115"));
    QVERIFY(QFile::exists(tmp.path() + "/9/" + QString::number(localMidnight) + ".man"));
}

void TestVantrelDataLogger::daylightSavingDaysBeginAtLocalMidnight()
{
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        QSKIP("no time zone data for Europe/Berlin");
    LogTestRig rig;
    rig.logger.setTimeZone(berlin);
    const qint64 shortDay = QDateTime(QDate(2024, 3, 31), QTime(12, 0), berlin).toMSecsSinceEpoch();
    rig.record(shortDay, 1, {4115});
    rig.record(shortDay + 86400000, 1, {4115}); // 13:00 on the next day
    const qint64 midnight = QDateTime(QDate(2024, 3, 30), QTime(23, 0), QTimeZone::utc()).toSecsSinceEpoch();
    QVERIFY(QFile::exists(rig.registerFile(midnight, 4115)));
    QVERIFY(QFile::exists(rig.registerFile(midnight + 23 * 3600, 4115)));
}

void TestVantrelDataLogger::nonNumbersAndMissingValuesAreNaN()
{
    LogTestRig rig;
    rig.now = rig.at(2024, 6, 15);
    const QList<uint> regs{4115, 4116, 4117, 4118, 4119};
    QVERIFY(!rig.logger.BeginLogging(regs, 2).has_value());
    rig.add({qlonglong(-3), 13.5, QString("12"), QVariant()}); // one short
    rig.end();
    const qint64 day = rig.dayOf(rig.now);
    QCOMPARE(LogTestRig::samples(rig.registerFile(day, 4115)), QList<double>{-3});
    QCOMPARE(LogTestRig::samples(rig.registerFile(day, 4116)), QList<double>{13.5});
    for (uint reg : {4117u, 4118u, 4119u}) {
        const QList<double> s = LogTestRig::samples(rig.registerFile(day, reg));
        QCOMPARE(s.size(), 1);
        QVERIFY2(std::isnan(s[0]), qPrintable(QString::number(reg)));
    }
}

void TestVantrelDataLogger::manyFoldsLeaveOneCleanManifest()
{
    // Past 2048 samples the byte count needs one more byte in the manifest,
    // which is rewritten in place at every fold.
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 1);
    rig.record(start, 2200, {4115});
    const qint64 day = rig.dayOf(start);
    QVERIFY(LogTestRig::decodesWhole(rig.manifestFile(day)));
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0].numDataBytes, 2200 * 8);
    QCOMPARE(LogTestRig::contents(rig.registerFile(day, 4115)).size(), 2200 * 8);
}

void TestVantrelDataLogger::changedRegisterSetStartsNewManifestInStep_data()
{
    QTest::addColumn<qint64>("pause");
    QTest::newRow("after a restart") << qint64(60000);
    QTest::newRow("without a pause") << qint64(500);
}

// A settings upgrade logs a twelfth register from the next run on: the new
// manifest must find every register's samples at its one offset.
void TestVantrelDataLogger::changedRegisterSetStartsNewManifestInStep()
{
    QFETCH(qint64, pause);
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 8);
    rig.record(start, 10, FIRST_START_REGISTERS, start + 21000);
    rig.record(start + 21000 + pause, 3, UPGRADED_REGISTERS);

    const qint64 day = rig.dayOf(start);
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[1].registersLogged, UPGRADED_REGISTERS);
    QCOMPARE(m[1].dataLocation, 10 * 8);
    QCOMPARE(m[1].numDataBytes, 3 * 8);
    for (uint reg : UPGRADED_REGISTERS)
        QCOMPARE(LogTestRig::contents(rig.registerFile(day, reg)).size(), 13 * 8);

    const QList<double> added = LogTestRig::samples(rig.registerFile(day, 4120));
    for (int k = 0; k < 10; ++k)
        QVERIFY(std::isnan(added[k]));
    QCOMPARE(added[10], LogTestRig::valueOf(11, 11));
    QCOMPARE(LogTestRig::samples(rig.registerFile(day, 4115))[10], LogTestRig::valueOf(11, 0));

    // And the reader sees the right samples of the second run.
    const auto series = rig.logger.GetData(m[1].startTime, m[1].startTime + 6000, {4115, 4120}, 0);
    QCOMPARE(series[4115].values.first().value, std::optional<double>(LogTestRig::valueOf(11, 0)));
    QCOMPARE(series[4120].values.first().value, std::optional<double>(LogTestRig::valueOf(11, 11)));
}

void TestVantrelDataLogger::recordingCarriesOnAfterCutShortRegisterFile()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 14);
    rig.record(start, 5);
    const qint64 day = rig.dayOf(start);
    LogTestRig::truncate(rig.registerFile(day, 4117), 3); // a crash in the middle of the last sample
    const QByteArray damaged = LogTestRig::contents(rig.registerFile(day, 4117));

    // The reader skips the incomplete tail and keeps the rest of the day.
    auto series = rig.logger.GetData(start + 8000, start + 9000, {4116, 4117}, 0);
    QCOMPARE(series[4116].values.first().value, std::optional<double>(LogTestRig::valueOf(5, 1)));
    QCOMPARE(series[4117].values.first().value, std::nullopt);
    series = rig.logger.GetData(start + 6000, start + 9000, {4117}, 0);
    QCOMPARE(series[4117].values.first().value, std::optional<double>(LogTestRig::valueOf(4, 2)));

    rig.record(start + 60000, 2);
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[1].dataLocation, 5 * 8);
    const QList<double> cut = LogTestRig::samples(rig.registerFile(day, 4117));
    QCOMPARE(cut.size(), 7);
    QCOMPARE(cut[3], LogTestRig::valueOf(4, 2));
    QVERIFY(std::isnan(cut[4])); // the one sample lost
    QCOMPARE(cut[5], LogTestRig::valueOf(6, 2));
    QCOMPARE(LogTestRig::samples(rig.registerFile(day, 4116)).size(), 7);
    // The file as it was is kept aside, and the user is told.
    QCOMPARE(LogTestRig::contents(rig.registerFile(day, 4117) + ".damaged"), damaged);
    QCOMPARE(rig.told.size(), 1);
    QVERIFY(rig.told[0].contains(".4117.damaged"));
}

void TestVantrelDataLogger::unmanifestedSamplesAreNeverFoldedOver()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 14);
    rig.record(start, 5, {4115, 4116}, start + 11000);
    const qint64 day = rig.dayOf(start);
    // A crash after the samples of a segment went out and before its
    // manifest, in the middle of the second file's append.
    QByteArray orphan;
    for (int i = 0; i < 3; ++i)
        LogStore::appendDouble(orphan, -1);
    LogTestRig::append(rig.registerFile(day, 4115), orphan);
    LogTestRig::append(rig.registerFile(day, 4116), orphan.left(12));
    const QByteArray longer = LogTestRig::contents(rig.registerFile(day, 4115));
    const QByteArray cut = LogTestRig::contents(rig.registerFile(day, 4116));

    // Both files hold one sample no manifest describes: the next one begins
    // after it. The first file's two further samples are kept aside, so the
    // files stay in step.
    rig.record(start + 11500, 2, {4115, 4116}); // soon enough to fold
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[1].dataLocation, 6 * 8);
    QCOMPARE(LogTestRig::samples(rig.registerFile(day, 4115)).size(), 8);
    QCOMPARE(LogTestRig::samples(rig.registerFile(day, 4116)).size(), 8);
    const auto series = rig.logger.GetData(m[1].startTime, m[1].startTime + 1, {4115, 4116}, 0);
    QCOMPARE(series[4115].values.first().value, std::optional<double>(LogTestRig::valueOf(6, 0)));
    QCOMPARE(series[4116].values.first().value, std::optional<double>(LogTestRig::valueOf(6, 1)));
    QCOMPARE(LogTestRig::contents(rig.registerFile(day, 4115) + ".damaged"), longer);
    QCOMPARE(LogTestRig::contents(rig.registerFile(day, 4116) + ".damaged"), cut);
    QCOMPARE(rig.told.size(), 1);
    QVERIFY2(rig.told[0].contains(QString::number(day) + ".4115.damaged")
                 && rig.told[0].contains(QString::number(day) + ".4116.damaged"),
             qPrintable(rig.told[0]));
}

void TestVantrelDataLogger::recordingCarriesOnAfterCutShortManifestFile()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 16);
    rig.record(start, 3, {4115});
    rig.record(start + 60000, 3, UPGRADED_REGISTERS);
    const qint64 day = rig.dayOf(start);
    const QString man = rig.manifestFile(day);
    LogTestRig::truncate(man, 1); // the second manifest lacks its last byte
    const QByteArray damaged = LogTestRig::contents(man);

    QCOMPARE(rig.logger.GetAvailableDataRanges().size(), 1);

    // The next manifest is shorter than the broken tail it replaces.
    rig.record(start + 120000, 3, {4115});
    QVERIFY(LogTestRig::decodesWhole(man));
    const QList<TempManifest> m = LogTestRig::manifests(man);
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[0].startTime, double(start));
    QCOMPARE(m[1].startTime, double(start + 120000));
    QCOMPARE(m[1].dataLocation, 6 * 8);
    QCOMPARE(LogTestRig::contents(man + ".damaged"), damaged);
}

void TestVantrelDataLogger::unwritableFilesAreSkipped()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 18);
    const qint64 day = rig.dayOf(start);
    QVERIFY(QDir().mkpath(rig.registerFile(day, 4116))); // a directory where the file should be
    rig.record(start, 4, {4115, 4116, 4117});
    QCOMPARE(LogTestRig::samples(rig.registerFile(day, 4115)).size(), 4);
    QCOMPARE(LogTestRig::samples(rig.registerFile(day, 4117)).size(), 4);
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0].numDataBytes, 4 * 8);

    // A manifest file that cannot be written: the samples stay, nothing
    // describes them, and recording goes on in later segments.
    const qint64 nextDay = day + 86400;
    QVERIFY(QDir().mkpath(rig.manifestFile(nextDay)));
    const qint64 later = (nextDay + 3600) * 1000;
    rig.record(later, 2, {4115});
    QCOMPARE(LogTestRig::samples(rig.registerFile(nextDay, 4115)).size(), 2);
    QVERIFY(!rig.logger.logging());
    QVERIFY(!rig.logger.BeginLogging({4115}, 2).has_value());
    // Told once for the register file; the manifest file that failed after
    // it belongs to the same run of failures.
    QCOMPARE(rig.told.size(), 1);
    QVERIFY(rig.told[0].contains(QString::number(day) + ".4116"));
}

void TestVantrelDataLogger::damagedManifestFileIsKeptAsideAndNothingReadableIsLost_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QList<int>>("readable"); // which of the three recordings still read

    QTest::newRow("garbage between the first and second manifest")
        << Damage([](const QByteArray &b, const QList<qint64> &at) {
               return b.first(at[1]) + QByteArray("\x0a\xff\x13gar", 7) + b.sliced(at[1]);
           })
        << QList<int>{0, 1, 2};
    QTest::newRow("garbage before the first manifest")
        << Damage([](const QByteArray &b, const QList<qint64> &) { return QByteArray("\x0a\x0a\x00junk") + b; })
        << QList<int>{0, 1, 2};
    QTest::newRow("a manifest's first byte changed")
        << Damage([](const QByteArray &b, const QList<qint64> &at) {
               QByteArray d = b;
               d[at[1]] = char(0xFF);
               return d;
           })
        << QList<int>{0, 2};
    QTest::newRow("cut short") << Damage([](const QByteArray &b, const QList<qint64> &) { return b.chopped(1); })
                               << QList<int>{0, 1};
    QTest::newRow("a manifest naming 200,000 registers between")
        << Damage([](const QByteArray &b, const QList<qint64> &at) {
               return b.first(at[1]) + absurdManifest(0) + b.sliced(at[1]);
           })
        << QList<int>{0, 1, 2};
    QTest::newRow("wholly damaged") << Damage([](const QByteArray &, const QList<qint64> &) {
        std::mt19937 rng(19);
        QByteArray d(4096, Qt::Uninitialized);
        for (char &c : d)
            c = char(rng());
        return d;
    }) << QList<int>{};
}

// Damage in the middle of a day costs the damaged bytes only: queries read
// around them, the next close keeps the file aside and goes on in a fresh
// one holding every manifest that reads, and no later recording is lost.
void TestVantrelDataLogger::damagedManifestFileIsKeptAsideAndNothingReadableIsLost()
{
    QFETCH(Damage, damage);
    QFETCH(QList<int>, readable);

    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 9);
    const QList<qint64> starts{start, start + 60000, start + 120000};
    for (qint64 s : starts)
        rig.record(s, 3, {4115, 4116});
    const qint64 day = rig.dayOf(start);
    const QString man = rig.manifestFile(day);
    const QByteArray good = LogTestRig::contents(man);
    const auto parsed = LogStore::parseManifests(good);
    QCOMPARE(parsed.manifests.size(), 3);
    QList<qint64> offsets;
    for (const auto &e : parsed.manifests)
        offsets.append(e.offset);
    const QByteArray damaged = damage(good, offsets);
    LogTestRig::write(man, damaged);

    const auto readsRecording = [&](int r) {
        const auto series = rig.logger.GetData(double(starts[r]), double(starts[r]) + 1, {4116}, 0);
        return series[4116].values.first().value == std::optional<double>(LogTestRig::valueOf(3 * r + 1, 1));
    };
    QList<LogRange> ranges;
    for (int r : readable) {
        ranges.append({double(starts[r]), double(starts[r] + 7000)});
        QVERIFY2(readsRecording(r), qPrintable(QString("recording %1").arg(r)));
    }
    QCOMPARE(rig.logger.GetAvailableDataRanges(), ranges);

    const qint64 next = start + 180000;
    rig.record(next, 3, {4115, 4116});
    QCOMPARE(LogTestRig::contents(man + ".damaged"), damaged);
    QCOMPARE(rig.told.size(), 1);
    QVERIFY2(rig.told[0].contains(rig.dir()) && rig.told[0].contains(QFileInfo(man).fileName() + ".damaged"),
             qPrintable(rig.told[0]));
    QVERIFY(LogTestRig::decodesWhole(man));
    const QList<TempManifest> m = LogTestRig::manifests(man);
    QCOMPARE(m.size(), readable.size() + 1);
    for (qsizetype i = 0; i < readable.size(); ++i)
        QCOMPARE(m[i], parsed.manifests[readable[i]].manifest);
    QCOMPARE(m.last().startTime, double(next));
    QCOMPARE(m.last().dataLocation, 9 * 8);
    for (int r : readable)
        QVERIFY(readsRecording(r));
    QCOMPARE(rig.logger.GetData(double(next), double(next) + 1, {4116}, 0)[4116].values.first().value,
             std::optional<double>(LogTestRig::valueOf(10, 1)));

    // Damaged again later: a second copy, the first one untouched.
    LogTestRig::append(man, "junk");
    const QByteArray again = LogTestRig::contents(man);
    rig.record(next + 60000, 1, {4115, 4116});
    QCOMPARE(LogTestRig::contents(man + ".damaged-2"), again);
    QCOMPARE(LogTestRig::contents(man + ".damaged"), damaged);
    QCOMPARE(LogTestRig::manifests(man).size(), readable.size() + 2);
}

void TestVantrelDataLogger::aFailedWriteIsToldOnceAndTakenBack_data()
{
    QTest::addColumn<QString>("full");            // the files on the full disk ("": all of them)
    QTest::addColumn<QList<uint>>("keptSamples"); // registers whose files took the samples meanwhile
    QTest::addColumn<bool>("described");          // the manifest file took their manifests

    QTest::newRow("every file") << QString() << QList<uint>{} << false;
    QTest::newRow("one register file") << QString(".4116") << QList<uint>{4115} << true;
    QTest::newRow("the manifest file") << QString(".man") << QList<uint>{4115, 4116} << false;
}

// A full disk: what does not fit is taken back (no part of a sample, no
// manifest replaced by a shorter one), the user is told once for the whole
// run of failures, and recording picks up again when there is room.
void TestVantrelDataLogger::aFailedWriteIsToldOnceAndTakenBack()
{
    QFETCH(QString, full);
    QFETCH(QList<uint>, keptSamples);
    QFETCH(bool, described);

    LogTestRig rig;
    const QList<uint> regs{4115, 4116};
    const qint64 start = rig.at(2024, 6, 15, 9);
    rig.record(start, 3, regs);
    const qint64 day = rig.dayOf(start);
    const QByteArray manBefore = LogTestRig::contents(rig.manifestFile(day));
    {
        FullDisk disk(4); // the first write puts down four bytes, then no more
        disk.only = full;
        rig.record(start + 60000, 3, regs);
        rig.record(start + 120000, 12, regs); // closes and reopens on the way
        QVERIFY(disk.refused >= 3);
        QCOMPARE(rig.told.size(), 1);
        QVERIFY2(rig.told[0].contains(FullDisk::NO_SPACE), qPrintable(rig.told[0]));
        QVERIFY(rig.logger.writeFailing());
    }
    for (uint reg : regs)
        QCOMPARE(LogTestRig::contents(rig.registerFile(day, reg)).size(), (keptSamples.contains(reg) ? 18 : 3) * 8);
    if (described)
        QCOMPARE(LogTestRig::manifests(rig.manifestFile(day)).size(), 3); // the two segments of the last one fold
    else
        QCOMPARE(LogTestRig::contents(rig.manifestFile(day)), manBefore);
    QVERIFY(rig.strayFiles().isEmpty());

    // Room again: the next segment goes in, in step, and is described.
    const qint64 later = start + 300000;
    rig.record(later, 2, regs);
    QVERIFY(!rig.logger.writeFailing());
    QCOMPARE(rig.told.size(), 1);
    const qint64 end = LogTestRig::contents(rig.registerFile(day, 4115)).size();
    QCOMPARE(LogTestRig::contents(rig.registerFile(day, 4116)).size(), end);
    const TempManifest last = LogTestRig::manifests(rig.manifestFile(day)).last();
    QCOMPARE(last.startTime, double(later));
    QCOMPARE(last.dataLocation, end - 2 * 8);
    const auto series = rig.logger.GetData(double(later), double(later) + 1, regs, 0);
    QCOMPARE(series[4115].values.first().value, std::optional<double>(LogTestRig::valueOf(19, 0)));
    QCOMPARE(series[4116].values.first().value, std::optional<double>(LogTestRig::valueOf(19, 1)));
    QVERIFY(LogTestRig::decodesWhole(rig.manifestFile(day)));

    // A new run of failures is told again.
    {
        FullDisk disk(0);
        disk.only = full;
        rig.record(later + 60000, 1, regs);
    }
    QCOMPARE(rig.told.size(), 2);
}

void TestVantrelDataLogger::aFoldThatCannotBeWrittenLeavesTheManifestAsItWas_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << false;
    QTest::newRow("lost without a word") << true;
}

// The day's manifest is rewritten where it stands when a segment folds into
// it; past 15 samples the byte count takes one more byte, which a full disk
// refuses. The manifest stays as it was, so the day still reads.
void TestVantrelDataLogger::aFoldThatCannotBeWrittenLeavesTheManifestAsItWas()
{
    QFETCH(bool, silent);
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 9);
    rig.record(start, 15, {4115}, start + 31000); // folded from three segments
    const qint64 day = rig.dayOf(start);
    const QString man = rig.manifestFile(day);
    const QByteArray before = LogTestRig::contents(man);
    QCOMPARE(LogTestRig::manifests(man).size(), 1);
    {
        FullDisk disk(0);
        disk.only = ".man";
        disk.silent = silent;
        rig.record(start + 32000, 3, {4115});
        QCOMPARE(disk.refused, 1);
    }
    QCOMPARE(LogTestRig::contents(man), before);
    QCOMPARE(rig.told.size(), 1);
    QCOMPARE(rig.logger.GetData(double(start), double(start) + 1, {4115}, 1)[4115].values.first().value,
             std::optional<double>(LogTestRig::valueOf(1, 0)));

    rig.record(start + 60000, 2, {4115});
    const QList<TempManifest> m = LogTestRig::manifests(man);
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[1].dataLocation, 18 * 8); // after the samples no manifest describes
    QVERIFY(LogTestRig::decodesWhole(man));
}

void TestVantrelDataLogger::refusesRegisterListsTheReadersWouldRefuse()
{
    LogTestRig rig;
    QList<uint> tooMany;
    for (uint r = 0; r <= LogStore::MAX_REGISTERS; ++r)
        tooMany.append(4101 + r);
    for (const QList<uint> &regs : {tooMany, QList<uint>{4115, 4116, 4115}}) {
        QCOMPARE(rig.logger.BeginLogging(regs, 2), std::optional<QString>(VantrelDataLogger::REGISTERS_REFUSED));
        QVERIFY(!rig.logger.logging());
    }
    QCOMPARE(rig.logger.BeginLogging({4115}, -2), std::optional<QString>(VantrelDataLogger::REGISTERS_REFUSED));
    QCOMPARE(rig.told, QStringList{VantrelDataLogger::REGISTERS_REFUSED}); // once
    tooMany.removeLast();
    QVERIFY(!rig.logger.BeginLogging(tooMany, 2).has_value());
}

void TestVantrelDataLogger::aClockSetBackStartsANewManifest_data()
{
    QTest::addColumn<qint64>("back"); // how far the clock is set back after the 30th page
    QTest::addColumn<int>("manifests");
    QTest::newRow("two hours") << qint64(2 * 3600000) << 2;
    QTest::newRow("a second, as a clock put right") << qint64(1000) << 1;
}

// Recording without a pause while the clock is set back: the samples after
// it keep the times they were taken at, in a manifest of their own, and the
// earlier ones keep theirs.
void TestVantrelDataLogger::aClockSetBackStartsANewManifest()
{
    QFETCH(qint64, back);
    QFETCH(int, manifests);
    LogTestRig rig;
    const qint64 noon = rig.at(2024, 6, 15, 12);
    const QList<uint> regs{4115, 4116};
    rig.now = noon;
    QVERIFY(!rig.logger.BeginLogging(regs, 2).has_value());
    for (int p = 1; p <= 60; ++p) {
        rig.now = noon + 2000LL * p - (p > 30 ? back : 0);
        rig.add(rig.nextPage(regs.size()));
    }
    rig.now += 1000;
    rig.end();

    const qint64 day = rig.dayOf(noon);
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(m.size(), manifests);
    QCOMPARE(m[0].startTime, double(noon));
    for (uint reg : regs)
        QCOMPARE(LogTestRig::samples(rig.registerFile(day, reg)).size(), 60);
    const auto valueAt = [&](qint64 t) {
        return rig.logger.GetData(double(t), double(t) + 1, {4116}, 0)[4116].values.first().value;
    };
    // Page p is stored at the time of the page before it: a segment's first
    // sample carries the time the segment began.
    QCOMPARE(valueAt(noon), std::optional<double>(LogTestRig::valueOf(1, 1)));
    if (manifests == 1) {
        QCOMPARE(m[0].numDataBytes, 60 * 8);
        return;
    }
    QCOMPARE(m[0].numDataBytes, 30 * 8);
    QCOMPARE(m[0].endTime, double(noon + 60000)); // its last page, not the time the clock went to
    const qint64 ten = noon + 62000 - back;       // the 31st page, the first after the clock went back
    QCOMPARE(m[1].startTime, double(ten));
    QCOMPARE(m[1].dataLocation, 30 * 8);
    QCOMPARE(m[1].numDataBytes, 30 * 8);
    QCOMPARE(m[1].endTime, double(noon + 121000 - back));
    QCOMPARE(valueAt(ten), std::optional<double>(LogTestRig::valueOf(31, 1)));
    QCOMPARE(valueAt(ten + 29 * 2000), std::optional<double>(LogTestRig::valueOf(60, 1)));
    QCOMPARE(rig.logger.GetAvailableDataRanges(),
             (QList<LogRange>{{m[1].startTime, m[1].endTime}, {m[0].startTime, m[0].endTime}}));
    QVERIFY(rig.told.isEmpty());
}

void TestVantrelDataLogger::aSegmentIsFoldedOnlyIntoAManifestItFollows_data()
{
    QTest::addColumn<qint64>("claimedEnd"); // the end a changed byte gives the day's last manifest
    QTest::newRow("in 2200") << QDateTime(QDate(2200, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    QTest::newRow("an hour later") << QDateTime(QDate(2024, 6, 15), QTime(13, 0), QTimeZone(10 * 3600)).toMSecsSinceEpoch();
}

// The day's last manifest claims to end after the next segment began (a
// changed byte): the segment is not taken for its continuation, and keeps
// its own times.
void TestVantrelDataLogger::aSegmentIsFoldedOnlyIntoAManifestItFollows()
{
    QFETCH(qint64, claimedEnd);
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 12);
    rig.record(start, 3, {4115});
    const qint64 day = rig.dayOf(start);
    TempManifest damaged = LogTestRig::manifests(rig.manifestFile(day)).first();
    damaged.endTime = double(claimedEnd);
    LogTestRig::write(rig.manifestFile(day), damaged.encode());

    const qint64 next = start + 60000;
    rig.record(next, 3, {4115});
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[0], damaged);
    QCOMPARE(m[1].startTime, double(next));
    QCOMPARE(m[1].dataLocation, 3 * 8);
    QCOMPARE(rig.logger.GetData(double(next), double(next) + 1, {4115}, 0)[4115].values.first().value,
             std::optional<double>(LogTestRig::valueOf(4, 0)));
}

// A register file far longer than the day's manifests describe (here a
// sparse one of 2 GiB, which costs no disk): the next close cuts it back to
// the samples the manifests describe, keeps the whole file aside, and leaves
// every other file at its size plus the new samples.
void TestVantrelDataLogger::aLongRegisterFileIsCutBackAndMakesNoOtherGrow()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 9);
    rig.record(start, 5, UPGRADED_REGISTERS);
    const qint64 day = rig.dayOf(start);
    const QString big = rig.registerFile(day, 4117);
    const qint64 bigSize = 2LL << 30;
    {
        QFile f(big);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(bigSize));
    }
    LogTestRig::write(big + ".damaged", "an earlier copy");

    {
        CountingWriter counted(1 << 20);
        rig.record(start + 60000, 3, UPGRADED_REGISTERS);
        QVERIFY2(counted.written < 4096, qPrintable(QString::number(counted.written)));
    }
    for (uint reg : UPGRADED_REGISTERS)
        QCOMPARE(QFileInfo(rig.registerFile(day, reg)).size(), 8 * 8);
    QCOMPARE(QFileInfo(big + ".damaged-2").size(), bigSize);
    QCOMPARE(LogTestRig::contents(big + ".damaged"), QByteArray("an earlier copy"));
    const QList<TempManifest> m = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[1].dataLocation, 5 * 8);
    const auto series = rig.logger.GetData(m[1].startTime, m[1].startTime + 1, {4116, 4117}, 0);
    QCOMPARE(series[4116].values.first().value, std::optional<double>(LogTestRig::valueOf(6, 1)));
    QCOMPARE(series[4117].values.first().value, std::optional<double>(LogTestRig::valueOf(6, 2)));
    QFile aside(big + ".damaged-2");
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.read(5 * 8), LogTestRig::contents(big).first(5 * 8)); // the described samples stay
    QCOMPARE(rig.told.size(), 1);
    QVERIFY2(rig.told[0].contains(rig.dir()) && rig.told[0].contains(QString::number(day) + ".4117.damaged-2"),
             qPrintable(rig.told[0]));
}

// A disk that takes part of a write and then no more: the user reads the
// system's own reason, here from a real limit of the system on file sizes.
void TestVantrelDataLogger::aPartlyFullDiskIsToldInTheSystemsWords()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 9);
    rig.record(start, 3, {4115, 4116});
    const qint64 day = rig.dayOf(start);
    {
        FileSizeLimit limit(3 * 8 + 20); // each append of three samples fits in part
        rig.record(start + 60000, 3, {4115, 4116});
    }
    QCOMPARE(rig.told.size(), 1);
    QVERIFY2(rig.told[0].contains(FileSizeLimit::refusal()) && !rig.told[0].contains("Unknown error"),
             qPrintable(rig.told[0]));
    for (uint reg : {4115u, 4116u}) // taken back to their whole samples
        QCOMPARE(LogTestRig::contents(rig.registerFile(day, reg)).size(), 3 * 8);
}

// However many files fail, the user reads one line for each kind of failure,
// with the folder named once.
void TestVantrelDataLogger::failuresAreToldOneLinePerKind()
{
    LogTestRig rig;
    const qint64 start = rig.at(2024, 6, 15, 9);
    const qint64 day = rig.dayOf(start);
    QVERIFY(QDir().mkpath(rig.registerFile(day, 4116))); // a directory where the file should be
    {
        FullDisk disk(0);
        rig.record(start, 3, UPGRADED_REGISTERS);
    }
    QCOMPARE(rig.told.size(), 1);
    const QStringList lines = rig.told[0].split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], "The log of device 4242 could not be written in " + rig.dir() + ":");
    QCOMPARE(lines[1], "- 11 register files could not be written: " + FullDisk::NO_SPACE);
    QCOMPARE(lines[2], "- The register file " + QString::number(day) + ".4116 could not be opened: "
                           + QString::fromLocal8Bit(std::strerror(EISDIR)));
    QVERIFY(lines[3].startsWith("Recording goes on"));
}

void TestVantrelDataLogger::aQuerySeesEverySegmentClosedBeforeIt_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("inFlight");
    for (const char *query : {"ranges", "series", "export"}) {
        QTest::addRow("%s, its close in flight", query) << QString::fromLatin1(query) << true;
        QTest::addRow("%s, its closes queued behind another", query) << QString::fromLatin1(query) << false;
    }
}

// A query asked while the closes before it are still with the writer waits
// for the one being written and writes those not begun itself: it sees every
// sample closed before it.
void TestVantrelDataLogger::aQuerySeesEverySegmentClosedBeforeIt()
{
    QFETCH(QString, query);
    QFETCH(bool, inFlight);
    LogTestRig rig;
    rig.useWriter(std::make_shared<LogWriter>());
    std::promise<void> go;
    std::optional<HeldWrites> held;
    if (inFlight)
        held.emplace(rig.dir());
    else
        holdTheWriter(*rig.writer, go.get_future().share());
    const auto letGo = qScopeGuard([&] {
        if (held)
            held->release();
        if (!inFlight)
            go.set_value();
        rig.settle();
    });

    // 16 pages: two segments close on the way (the first held up on the
    // writer's thread when in flight), the last one at the end.
    const qint64 start = rig.at(2024, 6, 15, 9);
    rig.now = start;
    QVERIFY(!rig.logger.BeginLogging({4115}, 2).has_value());
    for (int p = 1; p <= 16; ++p) {
        rig.now = start + 2000LL * p;
        rig.logger.AddDataPage(rig.nextPage(1));
        if (p == 6 && held)
            held->waitUntilHeld();
    }
    rig.now = start + 33000;
    rig.logger.EndLogging();
    if (held)
        held->releaseWhen([&] { return rig.writer->waiting() > 0; });

    if (query == "ranges") {
        QCOMPARE(rig.logger.GetAvailableDataRanges(), (QList<LogRange>{{double(start), double(start + 33000)}}));
    } else if (query == "series") {
        // A grid of two: the first sample and the last.
        const auto series = rig.logger.GetData(double(start), double(start + 60000), {4115}, 2);
        QCOMPARE(series[4115].values.size(), 2);
        QCOMPARE(series[4115].values[0].value, std::optional<double>(LogTestRig::valueOf(1, 0)));
        QCOMPARE(series[4115].values[1].value, std::optional<double>(LogTestRig::valueOf(16, 0)));
    } else {
        auto chooser = std::make_shared<ChoosesAtOnce>();
        chooser->path = rig.tmp.filePath(QStringLiteral("out.csv"));
        rig.logger.setExportFileChooser(chooser);
        rig.logger.Export(double(start), double(start + 60000), {4115});
        const QByteArrayList lines = LogTestRig::contents(chooser->path).split('\n');
        QCOMPARE(lines.size(), 3 + 16 + 1); // and the end of the last line
        QVERIFY2(lines[3 + 15].trimmed().endsWith(",1600"), lines[3 + 15].constData());
    }
}

// Closes that fail on the writer's thread while more wait behind them: the
// user is told once, on the logger's thread, every append is taken back so
// the files stay in step, and the next close that goes through ends the run
// of failures.
void TestVantrelDataLogger::failuresOnTheWritersThreadAreToldOnceAndTakenBack()
{
    LogTestRig rig;
    rig.useWriter(std::make_shared<LogWriter>());
    QList<QThread *> toldOn;
    rig.logger.setReporter([&](const QString &text) {
        toldOn.append(QThread::currentThread());
        rig.told.append(text);
    });
    const QList<uint> regs{4115, 4116};
    const qint64 start = rig.at(2024, 6, 15, 9);
    rig.record(start, 3, regs);
    const qint64 day = rig.dayOf(start);
    const QByteArray manifestBefore = LogTestRig::contents(rig.manifestFile(day));
    {
        FullDisk disk(4); // the first write puts down four bytes, then no more
        std::promise<void> go;
        holdTheWriter(*rig.writer, go.get_future().share());
        // Three closes wait behind the held thread: two on the way, one at the end.
        rig.now = start + 60000;
        QVERIFY(!rig.logger.BeginLogging(regs, 2).has_value());
        for (int p = 1; p <= 12; ++p) {
            rig.now = start + 60000 + 2000LL * p;
            rig.logger.AddDataPage(rig.nextPage(regs.size()));
        }
        rig.logger.EndLogging();
        QVERIFY(rig.told.isEmpty());
        go.set_value();
        rig.settle();
        QVERIFY(disk.refused >= 3);
    }
    QCOMPARE(rig.told.size(), 1);
    QVERIFY2(rig.told[0].contains(FullDisk::NO_SPACE), qPrintable(rig.told[0]));
    QCOMPARE(toldOn, QList<QThread *>{QThread::currentThread()});
    QVERIFY(rig.logger.writeFailing());
    for (uint reg : regs)
        QCOMPARE(LogTestRig::contents(rig.registerFile(day, reg)).size(), 3 * 8);
    QCOMPARE(LogTestRig::contents(rig.manifestFile(day)), manifestBefore);

    const qint64 later = start + 300000;
    rig.record(later, 2, regs);
    QVERIFY(!rig.logger.writeFailing());
    QCOMPARE(rig.told.size(), 1);
    for (uint reg : regs)
        QCOMPARE(LogTestRig::contents(rig.registerFile(day, reg)).size(), 5 * 8);
    const QList<TempManifest> manifests = LogTestRig::manifests(rig.manifestFile(day));
    QCOMPARE(manifests.size(), 2);
    QCOMPARE(manifests[1].dataLocation, 3 * 8);
    QCOMPARE(manifests[1].numDataBytes, 2 * 8);
}

int main(int argc, char **argv)
{
    // The machine's own zone must not matter: the test that uses the system's
    // local time gets UTC+5.
    qputenv("TZ", "XYZ-5");
    tzset();
    QCoreApplication app(argc, argv);
    TestVantrelDataLogger test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VantrelDataLogger.moc"
