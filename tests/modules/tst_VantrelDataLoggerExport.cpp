#include "LogTestRig.h"

#include "modules/ExportFileChooser.h"
#include "support/FullDisk.h"

namespace {

// Stands in for the save dialog: records what it was asked and answers when told.
struct FakeChooser : ExportFileChooser
{
    int asked = 0;
    QString title;
    QString proposed;
    Chosen answer;

    void ChooseSaveFile(const QString &t, const QString &p, Chosen chosen) override
    {
        ++asked;
        title = t;
        proposed = p;
        answer = std::move(chosen);
    }
    void choose(const QString &path)
    {
        QVERIFY(answer);
        Chosen a = std::move(answer);
        answer = nullptr;
        a(path);
    }
};

const QByteArray LINE1 = "Format this column as a date to get timezone-converted datestamps, The timestamp format is "
                         "in UTC milliseconds since 1/1/1970 00:00:00.";
const QByteArray LINE2 = "UTC timezone Offset(GMT offset -- e.g. US PST time is GMT-7 so use -7; Brisbane Australia is "
                         "GMT+10 so use 10), 0";

QByteArray formula(int line)
{
    return "=(B" + QByteArray::number(line) + "/1000 + $B$2*60*60)/86400 + 25569";
}

} // namespace

// The CSV export: its file choice, its three header lines and its rows.
class TestVantrelDataLoggerExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesHeaderAndEveryManifestOfTheDay();
    void leavesUnrequestedPositionsEmpty();
    void writesNumbersInShortestForm_data();
    void writesNumbersInShortestForm();
    void emptyStoreGivesTheFirstTwoLines();
    void asksForTheFileInTheDocumentsFolder();
    void anExportThatCannotBeWrittenWholeIsTold_data();
    void anExportThatCannotBeWrittenWholeIsTold();
    void aCancelledExportKeepsTheEarlierFileAndIsNotTold();
    void aPartlyFullDiskIsToldInTheSystemsWords();

private:
    QByteArrayList exportLines(double start, double end, const QList<uint> &registers);

    std::unique_ptr<LogTestRig> _rig;
    std::shared_ptr<FakeChooser> _chooser;
};

void TestVantrelDataLoggerExport::init()
{
    _rig = std::make_unique<LogTestRig>();
    _chooser = std::make_shared<FakeChooser>();
    _rig->logger.setExportFileChooser(_chooser);
    _rig->logger.setDocumentsDirectory(_rig->tmp.path() + "/Documents");
}

QByteArrayList TestVantrelDataLoggerExport::exportLines(double start, double end, const QList<uint> &registers)
{
    _rig->logger.Export(start, end, registers);
    const QString path = _rig->tmp.path() + "/out.csv";
    _chooser->choose(path);
    QByteArray bytes = LogTestRig::contents(path);
    if (!bytes.endsWith('\n'))
        return {"file does not end in a line ending"};
    bytes.chop(1);
    return bytes.split('\n');
}

void TestVantrelDataLoggerExport::writesHeaderAndEveryManifestOfTheDay()
{
    const qint64 first = _rig->at(2024, 6, 15, 10);
    const qint64 second = _rig->at(2024, 6, 15, 11);
    _rig->record(first, 3, UPGRADED_REGISTERS);
    _rig->record(second, 2, UPGRADED_REGISTERS);

    // Only the second lies in the range; a day with two manifests gives both.
    const QByteArrayList lines = exportLines(second, second + 60000, UPGRADED_REGISTERS);
    QCOMPARE(lines.size(), 3 + 5);
    QCOMPARE(lines[0], LINE1);
    QCOMPARE(lines[1], LINE2);
    QCOMPARE(lines[2], QByteArray("datestamp, timestamp, Battery Voltage,Input Voltage,Battery Current,kWh,Watts,"
                                  "Input Current,Total kWh,Total Amp Hours,Battery Temperature,FET Temperature,"
                                  "PCB Temperature,Charge Stage,,"));
    QCOMPARE(lines[3], formula(4) + "," + QByteArray::number(first)
                           + ",100,101,102,103,104,105,106,107,108,109,110,111");
    QVERIFY(lines[5].startsWith(formula(6) + "," + QByteArray::number(first + 4000) + ",300,"));
    QCOMPARE(lines[6], formula(7) + "," + QByteArray::number(second)
                           + ",400,401,402,403,404,405,406,407,408,409,410,411");
    QVERIFY(lines[7].startsWith(formula(8) + "," + QByteArray::number(second + 2000) + ",500,"));
}

void TestVantrelDataLoggerExport::leavesUnrequestedPositionsEmpty()
{
    const qint64 start = _rig->at(2024, 6, 15, 10);
    _rig->record(start, 2, UPGRADED_REGISTERS);
    const QByteArrayList lines = exportLines(start, start + 1000, {4117, 4115}); // first and third of twelve
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[3], formula(4) + "," + QByteArray::number(start) + ",100,,102");
    QCOMPARE(lines[4], formula(5) + "," + QByteArray::number(start + 2000) + ",200,,202");
}

void TestVantrelDataLoggerExport::writesNumbersInShortestForm_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("tenths") << QVariant(13.2) << QByteArray("13.2");
    QTest::newRow("whole") << QVariant(qlonglong(100000)) << QByteArray("100000");
    QTest::newRow("negative") << QVariant(-0.5) << QByteArray("-0.5");
    QTest::newRow("negative tenths") << QVariant(-1234.5) << QByteArray("-1234.5");
    QTest::newRow("hundredths") << QVariant(0.25) << QByteArray("0.25");
    QTest::newRow("zero") << QVariant(0.0) << QByteArray("0");
    QTest::newRow("round trip digits") << QVariant(0.1 + 0.2) << QByteArray("0.30000000000000004");
    QTest::newRow("large whole") << QVariant(123456789012.0) << QByteArray("123456789012");
    QTest::newRow("very large") << QVariant(1e21) << QByteArray("1e+21");
    QTest::newRow("small") << QVariant(0.000001) << QByteArray("0.000001");
    QTest::newRow("very small") << QVariant(1.5e-7) << QByteArray("1.5e-7");
    QTest::newRow("not a number") << QVariant(QString("n/a")) << QByteArray("NaN");
    QTest::newRow("missing") << QVariant() << QByteArray("NaN");
}

void TestVantrelDataLoggerExport::writesNumbersInShortestForm()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, text);
    _rig->now = _rig->at(2024, 6, 15, 10);
    QVERIFY(!_rig->logger.BeginLogging({4115}, 2).has_value());
    _rig->add({value});
    _rig->end();
    const QByteArrayList lines = exportLines(_rig->now, _rig->now + 1, {4115});
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[3].split(',').value(2), text);
}

void TestVantrelDataLoggerExport::emptyStoreGivesTheFirstTwoLines()
{
    const qint64 start = _rig->at(2024, 6, 15, 10);
    QCOMPARE(exportLines(start, start + 3600000, {4115}), (QByteArrayList{LINE1, LINE2}));
}

void TestVantrelDataLoggerExport::asksForTheFileInTheDocumentsFolder()
{
    const qint64 start = _rig->at(2024, 6, 1, 10);
    _rig->record(start, 2, {4115});
    const QString documents = _rig->tmp.path() + "/Documents";

    _rig->logger.Export(start, start + 86400000, {4115});
    QCOMPARE(_chooser->title, QString("Export save file"));
    QCOMPARE(_chooser->proposed, documents + "/Sat Jun 1 2024_Sun Jun 2 2024.csv");
    _chooser->choose(QString()); // cancelled
    QVERIFY(QDir(_rig->tmp.path()).entryList({"*.csv"}).isEmpty());

    // A second export while the file is being chosen replaces the range.
    _rig->logger.Export(start, start + 1, {4115});
    _rig->logger.Export(start + 5 * 86400000LL, start + 5 * 86400000LL + 1, {4115});
    QCOMPARE(_chooser->asked, 2);
    const QString chosen = _rig->tmp.path() + "/export";
    QFile old(chosen + ".csv");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10000, 'x'));
    old.close();
    _chooser->choose(chosen); // no extension: ".csv" is added
    QCOMPARE(LogTestRig::contents(chosen + ".csv"), LINE1 + "\n" + LINE2 + "\n");

    _rig->logger.Export(start, start + 1, {4115});
    _chooser->choose(_rig->tmp.path() + "/export.txt");
    QCOMPARE(LogTestRig::contents(_rig->tmp.path() + "/export.txt").count('\n'), 5);

    // An answer after the logger is gone does nothing.
    _rig->logger.Export(start, start + 1, {4115});
    _rig.reset();
    _chooser->choose(QDir::tempPath() + "/never-written.csv");
    QVERIFY(!QFile::exists(QDir::tempPath() + "/never-written.csv"));
}

void TestVantrelDataLoggerExport::anExportThatCannotBeWrittenWholeIsTold_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("silent");
    QTest::newRow("full at the start") << qint64(0) << false;
    QTest::newRow("full part way") << qint64(150000) << false;
    QTest::newRow("loses bytes without a word") << qint64(150000) << true;
}

// A long export onto a disk that fills up: the user is told, and the file
// chosen (here holding an earlier export) is left as it was, never replaced
// by one cut short.
void TestVantrelDataLoggerExport::anExportThatCannotBeWrittenWholeIsTold()
{
    QFETCH(qint64, room);
    QFETCH(bool, silent);
    const qint64 start = _rig->at(2024, 6, 15, 1);
    _rig->record(start, 3000, UPGRADED_REGISTERS); // about 300 kB of rows
    const QString path = _rig->tmp.path() + "/out.csv";
    const QByteArray earlier = "an earlier export\n";
    LogTestRig::write(path, earlier);

    {
        FullDisk disk(room);
        disk.silent = silent;
        _rig->logger.Export(start, start + 1, UPGRADED_REGISTERS);
        _chooser->choose(path);
        QVERIFY(disk.refused > 0);
    }
    QCOMPARE(_rig->told.size(), 1);
    QVERIFY2(_rig->told[0].contains(path), qPrintable(_rig->told[0]));
    QCOMPARE(LogTestRig::contents(path), earlier);
    QCOMPARE(QDir(_rig->tmp.path()).entryList({"out.csv*"}, QDir::Files | QDir::Hidden), QStringList{"out.csv"});

    // With room, the same export goes through and says how far it got.
    QList<qint64> progress;
    QList<double> shares;
    const LogExportResult r = _rig->logger.WriteExport(path, start, start + 1, UPGRADED_REGISTERS,
                                                       [&](qint64 bytes, double share) {
                                                           progress.append(bytes);
                                                           shares.append(share);
                                                           return true;
                                                       });
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!r.cancelled);
    QCOMPARE(r.bytesWritten, QFileInfo(path).size());
    QVERIFY(r.bytesWritten > 150000);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), r.bytesWritten);
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    // The share of the rows climbs to all of them.
    QVERIFY(std::is_sorted(shares.begin(), shares.end()));
    QCOMPARE(shares.last(), 1.0);
    QCOMPARE(LogTestRig::contents(path).count('\n'), 3 + 3000);
    QCOMPARE(_rig->told.size(), 1);
}

// A chooser that writes the chosen file as the application would, with a
// progress that cancels after the first buffer.
struct CancellingChooser : FakeChooser
{
    int calls = 0;
    double firstShare = -1;
    std::optional<LogExportResult> result;
    void WriteChosen(const QString &, Write write, Done done) override
    {
        result = write([this](qint64, double share) {
            if (calls == 0)
                firstShare = share;
            return ++calls < 2;
        });
        done(*result);
    }
};

void TestVantrelDataLoggerExport::aCancelledExportKeepsTheEarlierFileAndIsNotTold()
{
    auto chooser = std::make_shared<CancellingChooser>();
    _rig->logger.setExportFileChooser(chooser);
    const qint64 start = _rig->at(2024, 6, 15, 1);
    _rig->record(start, 3000, UPGRADED_REGISTERS); // some buffers of rows
    const QString path = _rig->tmp.path() + "/out.csv";
    const QByteArray earlier = "an earlier export\n";
    LogTestRig::write(path, earlier);

    _rig->logger.Export(start, start + 1, UPGRADED_REGISTERS);
    chooser->choose(path);
    QVERIFY(chooser->result);
    QVERIFY(!chooser->result->ok);
    QVERIFY(chooser->result->cancelled);
    QCOMPARE(chooser->calls, 2);
    // After the first of some buffers, a part of the rows.
    QVERIFY2(chooser->firstShare > 0 && chooser->firstShare < 0.9, qPrintable(QString::number(chooser->firstShare)));
    QCOMPARE(LogTestRig::contents(path), earlier);
    QCOMPARE(QDir(_rig->tmp.path()).entryList({"out.csv*"}, QDir::Files | QDir::Hidden), QStringList{"out.csv"});
    QVERIFY(_rig->told.isEmpty());
}

// The disk takes part of a buffer of rows and then no more (here a real limit
// of the system on file sizes): the user reads the system's reason.
void TestVantrelDataLoggerExport::aPartlyFullDiskIsToldInTheSystemsWords()
{
    const qint64 start = _rig->at(2024, 6, 15, 1);
    _rig->record(start, 3000, UPGRADED_REGISTERS); // about 300 kB of rows, some buffers of them
    const QString path = _rig->tmp.path() + "/out.csv";
    const QByteArray earlier = "an earlier export\n";
    LogTestRig::write(path, earlier);
    {
        FileSizeLimit limit(100000);
        _rig->logger.Export(start, start + 1, UPGRADED_REGISTERS);
        _chooser->choose(path);
    }
    QCOMPARE(_rig->told.size(), 1);
    QVERIFY2(_rig->told[0].contains(FileSizeLimit::refusal()) && !_rig->told[0].contains("Unknown error"),
             qPrintable(_rig->told[0]));
    QCOMPARE(LogTestRig::contents(path), earlier);
    QCOMPARE(QDir(_rig->tmp.path()).entryList({"out.csv*"}, QDir::Files | QDir::Hidden), QStringList{"out.csv"});
}

QTEST_GUILESS_MAIN(TestVantrelDataLoggerExport)
#include "tst_VantrelDataLoggerExport.moc"
