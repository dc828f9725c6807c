#include <QtTest>

#include "modules/WindProfile.h"

// The wind curve's rules without widgets: how a change keeps a row rising,
// what a profile file holds and which files are refused, and where a point
// lies on the plot.
namespace {

using Row = WindProfile::Row;

Row rowOf(const QList<int> &values)
{
    Row row{};
    for (int k = 0; k < WindProfile::POINTS; ++k)
        row[k] = values.value(k);
    return row;
}

QList<int> listOf(const Row &row)
{
    return QList<int>(row.begin(), row.end());
}

QList<int> range(int first)
{
    QList<int> values;
    for (int k = 0; k < WindProfile::POINTS; ++k)
        values.append(first + k);
    return values;
}

QByteArray joined(const QList<int> &values)
{
    QByteArrayList texts;
    for (int v : values)
        texts.append(QByteArray::number(v));
    return texts.join(',');
}

const QByteArray EOL = WindProfile::LineEnding();

} // namespace

class TestWindProfile : public QObject
{
    Q_OBJECT

private slots:
    void changeKeepsTheRowRising_data();
    void changeKeepsTheRowRising();
    void fileTextIsThreeLines();
    void parseTakesAGoodFile();
    void parseRefusesABadFile_data();
    void parseRefusesABadFile();
    void plotPoints_data();
    void plotPoints();
};

void TestWindProfile::changeKeepsTheRowRising_data()
{
    QTest::addColumn<QList<int>>("before"); // the changed point already holds its new value
    QTest::addColumn<int>("point");
    QTest::addColumn<QList<int>>("after");

    QTest::newRow("raise pushes the following points up")
        << QList<int>{0, 5, 10, 15, 20, 30, 25, 28, 31, 40, 45, 50, 55, 60, 65, 70} << 5
        << QList<int>{0, 5, 10, 15, 20, 30, 31, 32, 33, 40, 45, 50, 55, 60, 65, 70};
    QTest::newRow("lower pushes the points before it down")
        << QList<int>{20, 25, 30, 35, 38, 40, 42, 45, 52, 60, 50, 80, 90, 100, 110, 120} << 10
        << QList<int>{20, 25, 30, 35, 38, 40, 42, 45, 48, 49, 50, 80, 90, 100, 110, 120};
    QTest::newRow("point 0 follows point 1 down")
        << QList<int>{3, 1, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75} << 1
        << QList<int>{0, 1, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75};
    QTest::newRow("last point down to its least pushes every point")
        << QList<int>{20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 15} << 15 << range(0);
    QTest::newRow("rising row is left alone") << range(20) << 7 << range(20);
    QTest::newRow("a row not rising elsewhere keeps that")
        << QList<int>{9, 8, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75} << 10
        << QList<int>{9, 8, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75};
}

void TestWindProfile::changeKeepsTheRowRising()
{
    QFETCH(QList<int>, before);
    QFETCH(int, point);
    QFETCH(QList<int>, after);
    Row row = rowOf(before);
    WindProfile::KeepRising(row, point);
    QCOMPARE(listOf(row), after);
}

void TestWindProfile::fileTextIsThreeLines()
{
    WindProfile p;
    p.title = QStringLiteral("Custom");
    p.amps = rowOf(range(0));
    p.volts = rowOf(range(20));
    QCOMPARE(p.Text(), QByteArray("Custom" + EOL + "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15" + EOL
                                  + "20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35" + EOL));

    // UTF-8 without a byte-order mark; a line break in the title would add a line.
    p.title = QStringLiteral("Süd\nhang");
    const QByteArray text = p.Text();
    QVERIFY(text.startsWith("S\xc3\xbc" "d hang" + EOL));
    QCOMPARE(text.count(EOL), 3);
}

void TestWindProfile::parseTakesAGoodFile()
{
    const QByteArray file = "Barn turbine" + EOL + joined({2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 98})
        + EOL + joined(range(234)) + EOL + "lines after the third" + EOL + "are ignored";
    const WindProfileParsed parsed = WindProfile::Parse(file);
    QVERIFY2(parsed.profile, qPrintable(parsed.problem));
    QCOMPARE(parsed.profile->title, QStringLiteral("Barn turbine"));
    QCOMPARE(listOf(parsed.profile->amps), (QList<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 98}));
    QCOMPARE(listOf(parsed.profile->volts), range(234));

    // What Text writes, Parse reads back.
    const WindProfileParsed again = WindProfile::Parse(parsed.profile->Text());
    QVERIFY(again.profile);
    QCOMPARE(again.profile->title, parsed.profile->title);
    QCOMPARE(listOf(again.profile->amps), listOf(parsed.profile->amps));
    QCOMPARE(listOf(again.profile->volts), listOf(parsed.profile->volts));
}

void TestWindProfile::parseRefusesABadFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem"); // a part of the reason given

    const QByteArray amps = joined(range(0));
    const QByteArray volts = joined(range(20));
    const QByteArray other = EOL == "\n" ? QByteArray("\r") : QByteArray("\n");

    QTest::newRow("empty") << QByteArray() << "three lines";
    QTest::newRow("title and amps only") << QByteArray("T" + EOL + amps) << "three lines";
    QTest::newRow("no line ending of this platform")
        << QByteArray("T" + other + amps + other + volts + other) << "three lines";
    QTest::newRow("15 amps") << QByteArray("T" + EOL + joined(range(0).mid(0, 15)) + EOL + volts) << "amps line holds 15";
    QTest::newRow("17 volts") << QByteArray("T" + EOL + amps + EOL + volts + ",36") << "volts line holds 17";
    QTest::newRow("amps not a number")
        << QByteArray("T" + EOL + "0,1,2,3,4,5,6,seven,8,9,10,11,12,13,14,15" + EOL + volts) << "point 7";
    QTest::newRow("volts with a fraction")
        << QByteArray("T" + EOL + amps + EOL + "20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35.5") << "not a whole";
    QTest::newRow("amps not rising")
        << QByteArray("T" + EOL + "0,1,2,3,4,5,6,9,9,10,11,12,13,14,15,16" + EOL + volts) << "do not rise";
    QTest::newRow("volts falling")
        << QByteArray("T" + EOL + amps + EOL + "35,34,33,32,31,30,29,28,27,26,25,24,23,22,21,20") << "do not rise";
    QTest::newRow("amps above their bound")
        << QByteArray("T" + EOL + joined(range(0).mid(0, 15) << 99) + EOL + volts) << "between 15 and 98";
    QTest::newRow("volts below their bound")
        << QByteArray("T" + EOL + amps + EOL + "20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,14") << "between 15 and 249";
    QTest::newRow("negative amps") << QByteArray("T" + EOL + joined(range(-1)) + EOL + volts) << "between 0 and 83";
    QTest::newRow("not UTF-8") << QByteArray("T\xff\xfe" + EOL + amps + EOL + volts) << "UTF-8";
}

void TestWindProfile::parseRefusesABadFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    const WindProfileParsed parsed = WindProfile::Parse(file);
    QVERIFY(!parsed.profile);
    QVERIFY2(parsed.problem.contains(problem), qPrintable(parsed.problem));
}

void TestWindProfile::plotPoints_data()
{
    QTest::addColumn<QList<int>>("amps");
    QTest::addColumn<QList<int>>("volts");
    QTest::addColumn<int>("point");
    QTest::addColumn<QPoint>("at");

    const QList<int> amps{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 98};
    const QList<int> volts{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 249};
    QTest::newRow("last point: top right") << amps << volts << 15 << QPoint(740, 0);
    // 0 / 98 * 740 = 0; 260 - 20 / 249 * 260 = 239.12
    QTest::newRow("first point") << amps << volts << 0 << QPoint(0, 239);
    // 45 / 98 * 740 = 339.8; 260 - 29 / 249 * 260 = 229.7
    QTest::newRow("cut, not rounded") << amps << volts << 9 << QPoint(339, 229);
    // A point above the last one lies above the plot: 260 - 300 / 249 * 260 = -53.3, cut toward zero.
    QTest::newRow("above the last point") << amps << (QList<int>(volts.mid(0, 8)) << 300 << volts.mid(9)) << 8
                                          << QPoint(40 * 740 / 98, -53);
}

void TestWindProfile::plotPoints()
{
    QFETCH(QList<int>, amps);
    QFETCH(QList<int>, volts);
    QFETCH(int, point);
    QFETCH(QPoint, at);
    WindProfile p;
    p.amps = rowOf(amps);
    p.volts = rowOf(volts);
    QCOMPARE(WindProfile::PlotPoint(p, point, {740, 260}), at);
}

QTEST_APPLESS_MAIN(TestWindProfile)
#include "tst_WindProfile.moc"
