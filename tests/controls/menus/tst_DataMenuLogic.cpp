#include <QtTest>

#include <QDateTime>
#include <QTimeZone>

#include "chart/ChartDescription.h"
#include "controls/menus/DataMenuChart.h"
#include "controls/menus/DataMenuReports.h"

namespace {

// Days in a fixed zone (UTC+10) unless a case names another.
const QTimeZone PLUS_TEN{10 * 3600};
const QTimeZone NEW_YORK{"America/New_York"};

qint64 at(const QTimeZone &zone, int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), zone).toMSecsSinceEpoch();
}

qint64 utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()).toMSecsSinceEpoch();
}

LogSeries series(qint64 first, qint64 stepMs, int count)
{
    LogSeries s;
    s.registerNumber = 4115;
    for (int i = 0; i < count; ++i)
        s.values.append({double(first + i * stepMs), 12.0 + i});
    return s;
}

DataMenuChart::Window window(const QTimeZone &zone, qint64 start, int span)
{
    DataMenuChart::Window w(zone);
    w.start = start;
    w.span = span;
    w.duration = double(DataMenuChart::SPANS[span].seconds);
    return w;
}

} // namespace


// The Data menu's texts and its chart page's window, labels and description,
// without widgets.
class TestDataMenuLogic : public QObject
{
    Q_OBJECT

private slots:
    void floatTime_data();
    void floatTime();
    void numbers_data();
    void numbers();
    void reportTexts();
    void dailyRecords();

    void rounding_data();
    void rounding();
    void next_data();
    void next();
    void previousStepsBackUnrounded();
    void enablingAtAMonthBoundary();
    void spanChoice_data();
    void spanChoice();
    void calendarChoice();
    void query();

    void labels_data();
    void labels();
    void labelText();
    void description();
    void replies();
};

void TestDataMenuLogic::floatTime_data()
{
    QTest::addColumn<QVariant>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << QVariant(qlonglong(0)) << "00:00:00(hh:mm:ss)";
    QTest::newRow("59 s") << QVariant(qlonglong(59)) << "00:00:59(hh:mm:ss)";
    QTest::newRow("an hour") << QVariant(qlonglong(3600)) << "01:00:00(hh:mm:ss)";
    QTest::newRow("1:02:05") << QVariant(qlonglong(3725)) << "01:02:05(hh:mm:ss)";
    QTest::newRow("100 hours") << QVariant(360000.0) << "100:00:00(hh:mm:ss)";
    QTest::newRow("fraction cut") << QVariant(59.9) << "00:00:59(hh:mm:ss)";
    QTest::newRow("null") << QVariant() << "00:00:00(hh:mm:ss)";
    QTest::newRow("NaN") << QVariant(qQNaN()) << "00:00:00(hh:mm:ss)";
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << "00:00:00(hh:mm:ss)";
}

void TestDataMenuLogic::floatTime()
{
    QFETCH(QVariant, seconds);
    QFETCH(QString, text);
    QCOMPARE(DataMenuReports::FloatTime(seconds), text);
}

void TestDataMenuLogic::numbers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouped decimals") << QVariant(1234.5) << "1,234.5";
    QTest::newRow("lifetime kWh") << QVariant(1000.5) << "1,000.5";
    QTest::newRow("whole") << QVariant(qlonglong(1234567)) << "1,234,567";
    QTest::newRow("negative") << QVariant(-1234.25) << "-1,234.25";
    QTest::newRow("own decimals") << QVariant(0.1) << "0.1";
    QTest::newRow("small whole") << QVariant(qlonglong(12)) << "12";
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("NaN") << QVariant(qQNaN()) << "";
    QTest::newRow("infinite") << QVariant(qInf()) << "";
    QTest::newRow("text") << QVariant(QStringLiteral("n/a")) << "";
}

void TestDataMenuLogic::numbers()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(DataMenuReports::FormatNumber(value), text);
}

void TestDataMenuLogic::reportTexts()
{
    // 4125, 4126, 4128, 4138, 4118
    const QVariantList values{qlonglong(12), 1000.5, qlonglong(345678), qlonglong(3725), 4.5};
    QCOMPARE(DataMenuReports::DailyText(values),
             QStringLiteral("<b><u>Daily Values</u></b><br/><b>kW Hours: </b>4.5<br/><b>Amp Hours: </b> 12<br/>"
                            "<b>Float Time: </b> 01:02:05(hh:mm:ss)"));
    QCOMPARE(DataMenuReports::LifetimeText(values),
             QStringLiteral("<b><u>Lifetime Values</u></b><br/><b>Kilowatt Hours: </b>1,000.5<br/>"
                            "<b>Amp Hours: </b> 345,678"));
    // Values that are not numbers leave their figures empty.
    QCOMPARE(DataMenuReports::LifetimeText({QVariant(), QVariant(), QVariant()}),
             QStringLiteral("<b><u>Lifetime Values</u></b><br/><b>Kilowatt Hours: </b><br/><b>Amp Hours: </b> "));
}

void TestDataMenuLogic::dailyRecords()
{
    DataMenuReports::DailyRecord r;
    r.tslow = 3 | (7 << 4) | (11 << 9);
    r.tsHigh = 5 | (9 << 6);
    r.kwh = 123;
    r.floattime = 3900;
    r.highpower = 1500;
    r.hightemp = 415;
    r.vpv = 1020;
    r.vbatt = 268;
    QCOMPARE(DataMenuReports::DailyFields(r),
             (QStringList{"3/7/2011", "9:5", "12.3", "01:05", "1.5", "41.5", "102", "26.8"}));
    QCOMPARE(DataMenuReports::DailyRecordsCsv({r}),
             QStringLiteral("Date,Time,kWh,Float Time (h:m),High Power (kW),High Temp (C),Vin,Vbatt\n"
                            "3/7/2011,9:5,12.3,01:05,1.5,41.5,102,26.8\n"));
    QCOMPARE(DataMenuReports::DailyExportFileName(QDate(2011, 8, 12)), QStringLiteral("Fri Aug 12 2011.csv"));
}

void TestDataMenuLogic::rounding_data()
{
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<int>("span");
    QTest::addColumn<qint64>("rounded");
    const QTimeZone &z = PLUS_TEN;
    QTest::newRow("half hour, late") << z << at(z, 2011, 3, 7, 9, 47, 13, 250) << DataMenuChart::SPAN_HALF_HOUR
                                     << at(z, 2011, 3, 7, 9, 30);
    QTest::newRow("half hour, early") << z << at(z, 2011, 3, 7, 9, 29, 59, 999) << DataMenuChart::SPAN_HALF_HOUR
                                      << at(z, 2011, 3, 7, 9, 0);
    QTest::newRow("hour") << z << at(z, 2011, 3, 7, 9, 47, 13, 250) << DataMenuChart::SPAN_HOUR
                          << at(z, 2011, 3, 7, 9, 0);
    QTest::newRow("day") << z << at(z, 2011, 3, 7, 23, 59) << DataMenuChart::SPAN_DAY << at(z, 2011, 3, 7);
    QTest::newRow("week, Monday") << z << at(z, 2011, 3, 7, 9) << DataMenuChart::SPAN_WEEK << at(z, 2011, 3, 6);
    QTest::newRow("week, Saturday") << z << at(z, 2011, 3, 12, 9) << DataMenuChart::SPAN_WEEK << at(z, 2011, 3, 6);
    QTest::newRow("week, Sunday") << z << at(z, 2011, 3, 6, 9) << DataMenuChart::SPAN_WEEK << at(z, 2011, 3, 6);
    QTest::newRow("week into last month") << z << at(z, 2011, 3, 2, 9) << DataMenuChart::SPAN_WEEK
                                          << at(z, 2011, 2, 27);
    // Twice the weekday back: a Wednesday goes to the Thursday before.
    QTest::newRow("2 weeks, Wednesday") << z << at(z, 2011, 3, 9, 9) << DataMenuChart::SPAN_TWO_WEEKS
                                        << at(z, 2011, 3, 3);
    QTest::newRow("2 weeks, Sunday") << z << at(z, 2011, 3, 13, 9) << DataMenuChart::SPAN_TWO_WEEKS
                                     << at(z, 2011, 3, 13);
    QTest::newRow("month") << z << at(z, 2011, 3, 17, 9) << DataMenuChart::SPAN_MONTH << at(z, 2011, 3, 1);

    const QTimeZone &ny = NEW_YORK;
    QTest::newRow("day of the spring change") << ny << at(ny, 2011, 3, 13, 12) << DataMenuChart::SPAN_DAY
                                              << utc(2011, 3, 13, 5, 0);
    QTest::newRow("week over the spring change") << ny << at(ny, 2011, 3, 15, 10) << DataMenuChart::SPAN_WEEK
                                                 << utc(2011, 3, 13, 5, 0);
    // 1:40 comes twice on the autumn night; each rounds within its own hour.
    QTest::newRow("repeated hour, first") << ny << utc(2011, 11, 6, 5, 40) << DataMenuChart::SPAN_HALF_HOUR
                                          << utc(2011, 11, 6, 5, 30);
    QTest::newRow("repeated hour, second") << ny << utc(2011, 11, 6, 6, 40) << DataMenuChart::SPAN_HALF_HOUR
                                           << utc(2011, 11, 6, 6, 30);
}

void TestDataMenuLogic::rounding()
{
    QFETCH(QTimeZone, zone);
    QFETCH(qint64, time);
    QFETCH(int, span);
    QFETCH(qint64, rounded);
    QVERIFY(zone.isValid());
    QCOMPARE(DataMenuChart::Round(time, span, zone), rounded);
}

void TestDataMenuLogic::next_data()
{
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("span");
    QTest::addColumn<qint64>("next");
    const QTimeZone &z = PLUS_TEN;
    // Two weeks on from a first day rounds back to it: Next goes on to the
    // next month instead of staying.
    QTest::newRow("month from its first day") << z << at(z, 2011, 1, 1) << DataMenuChart::SPAN_MONTH
                                              << at(z, 2011, 2, 1);
    QTest::newRow("month into the next year") << z << at(z, 2011, 12, 1) << DataMenuChart::SPAN_MONTH
                                              << at(z, 2012, 1, 1);
    QTest::newRow("month from mid-month") << z << at(z, 2011, 2, 15) << DataMenuChart::SPAN_MONTH
                                          << at(z, 2011, 3, 1);
    QTest::newRow("day over a month's end") << z << at(z, 2011, 1, 31) << DataMenuChart::SPAN_DAY
                                            << at(z, 2011, 2, 1);
    QTest::newRow("hour over a month's end") << z << at(z, 2011, 1, 31, 23) << DataMenuChart::SPAN_HOUR
                                             << at(z, 2011, 2, 1, 0);
    QTest::newRow("half hour") << z << at(z, 2011, 1, 31, 23, 30) << DataMenuChart::SPAN_HALF_HOUR
                               << at(z, 2011, 2, 1, 0);
    QTest::newRow("week over a month's end") << z << at(z, 2011, 2, 27) << DataMenuChart::SPAN_WEEK
                                             << at(z, 2011, 3, 6);
    // A week on from a Thursday rounds back to a Wednesday: Next goes on to
    // the first start rounding leaves ahead.
    QTest::newRow("2 weeks from a Thursday") << z << at(z, 2011, 3, 3) << DataMenuChart::SPAN_TWO_WEEKS
                                             << at(z, 2011, 3, 13);
    QTest::newRow("2 weeks from a Sunday") << z << at(z, 2011, 3, 13) << DataMenuChart::SPAN_TWO_WEEKS
                                           << at(z, 2011, 3, 20);
    const QTimeZone &ny = NEW_YORK;
    QTest::newRow("day over the spring change") << ny << at(ny, 2011, 3, 13) << DataMenuChart::SPAN_DAY
                                                << at(ny, 2011, 3, 14);
}

void TestDataMenuLogic::next()
{
    QFETCH(QTimeZone, zone);
    QFETCH(qint64, start);
    QFETCH(int, span);
    QFETCH(qint64, next);
    DataMenuChart::Window w = window(zone, start, span);
    QCOMPARE(w.NextStart(), next);
    w.Next();
    QCOMPARE(w.start, next);
}

void TestDataMenuLogic::previousStepsBackUnrounded()
{
    DataMenuChart::Window w = window(PLUS_TEN, at(PLUS_TEN, 2011, 3, 1), DataMenuChart::SPAN_MONTH);
    w.Previous();
    QCOMPARE(w.start, at(PLUS_TEN, 2011, 2, 15));
    w.Previous();
    QCOMPARE(w.start, at(PLUS_TEN, 2011, 2, 1));
    w.Next();
    QCOMPARE(w.start, at(PLUS_TEN, 2011, 3, 1));
}

void TestDataMenuLogic::enablingAtAMonthBoundary()
{
    const QTimeZone &z = PLUS_TEN;
    DataMenuChart::Window month = window(z, at(z, 2011, 1, 1), DataMenuChart::SPAN_MONTH);
    // Next would land on February 1st.
    QVERIFY(!month.NextAllowed(at(z, 2011, 1, 31, 23, 59)));
    QVERIFY(month.NextAllowed(at(z, 2011, 2, 1)));
    QVERIFY(month.PreviousAllowed(at(z, 2010, 12, 18)));
    QVERIFY(!month.PreviousAllowed(at(z, 2010, 12, 18, 0, 0, 0, 1)));

    DataMenuChart::Window day = window(z, at(z, 2011, 2, 1), DataMenuChart::SPAN_DAY);
    QVERIFY(day.PreviousAllowed(at(z, 2011, 1, 31)));
    QVERIFY(!day.PreviousAllowed(at(z, 2011, 2, 1)));
    QVERIFY(!day.NextAllowed(at(z, 2011, 2, 1, 23)));
}

void TestDataMenuLogic::spanChoice_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<double>("duration");
    const QTimeZone &z = PLUS_TEN;
    QTest::newRow("day to hour: noon") << at(z, 2011, 3, 7) << DataMenuChart::SPAN_DAY << DataMenuChart::SPAN_HOUR
                                       << at(z, 2011, 3, 7, 12) << 3600.0;
    QTest::newRow("day to half hour: noon") << at(z, 2011, 3, 7) << DataMenuChart::SPAN_DAY
                                            << DataMenuChart::SPAN_HALF_HOUR << at(z, 2011, 3, 7, 12) << 1800.0;
    QTest::newRow("half hour to hour keeps the time")
        << at(z, 2011, 3, 7, 9, 30) << DataMenuChart::SPAN_HALF_HOUR << DataMenuChart::SPAN_HOUR
        << at(z, 2011, 3, 7, 9) << 3600.0;
    QTest::newRow("hour to half hour keeps the time")
        << at(z, 2011, 3, 7, 9) << DataMenuChart::SPAN_HOUR << DataMenuChart::SPAN_HALF_HOUR << at(z, 2011, 3, 7, 9)
        << 1800.0;
    QTest::newRow("day to week") << at(z, 2011, 3, 9) << DataMenuChart::SPAN_DAY << DataMenuChart::SPAN_WEEK
                                 << at(z, 2011, 3, 6) << 604800.0;
    QTest::newRow("week to 2 weeks") << at(z, 2011, 3, 9) << DataMenuChart::SPAN_WEEK
                                     << DataMenuChart::SPAN_TWO_WEEKS << at(z, 2011, 3, 3) << 1209600.0;
    QTest::newRow("week to month") << at(z, 2011, 3, 6) << DataMenuChart::SPAN_WEEK << DataMenuChart::SPAN_MONTH
                                   << at(z, 2011, 3, 1) << 2592000.0;
}

void TestDataMenuLogic::spanChoice()
{
    QFETCH(qint64, start);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(qint64, expected);
    QFETCH(double, duration);
    DataMenuChart::Window w = window(PLUS_TEN, start, from);
    w.ChooseSpan(to);
    QCOMPARE(w.start, expected);
    QCOMPARE(w.span, to);
    QCOMPARE(w.duration, duration);
}

void TestDataMenuLogic::calendarChoice()
{
    DataMenuChart::Window w = window(PLUS_TEN, at(PLUS_TEN, 2011, 3, 7, 9), DataMenuChart::SPAN_MONTH);
    w.ChooseDate(QDate(2011, 1, 31));
    QCOMPARE(w.start, at(PLUS_TEN, 2011, 1, 31));
    QCOMPARE(w.span, DataMenuChart::SPAN_DAY);
    QCOMPARE(w.duration, 86400.0);
    QCOMPARE(w.StartDate(), QDate(2011, 1, 31));
}

void TestDataMenuLogic::query()
{
    DataMenuChart::Window w = window(PLUS_TEN, at(PLUS_TEN, 2011, 3, 7), DataMenuChart::SPAN_WEEK);
    // The read covers the span, whatever duration the window holds.
    w.duration = 86400;
    const LogReadRequest q = w.Query({4115, 4119});
    QCOMPARE(q.startTime, double(at(PLUS_TEN, 2011, 3, 7)));
    QCOMPARE(q.endTime, q.startTime + 604800000.0);
    QCOMPARE(q.registers, (QList<uint>{4115, 4119}));
    QCOMPARE(q.numPoints, 25u);
}

void TestDataMenuLogic::labels_data()
{
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("stepMs");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("firstLabels");
    const QTimeZone &z = PLUS_TEN;
    QTest::newRow("day, 25 samples") << at(z, 2011, 3, 7) << 3600000LL << 25 << DataMenuChart::SPAN_DAY << 4
                                     << QStringList{"00:00", "04:00", "08:00"};
    QTest::newRow("hour, 12 samples") << at(z, 2011, 3, 7, 9) << 300000LL << 12 << DataMenuChart::SPAN_HOUR << 2
                                      << QStringList{"09:00", "09:10", "09:20"};
    QTest::newRow("week, 21 samples") << at(z, 2011, 3, 6) << 28800000LL << 21 << DataMenuChart::SPAN_WEEK << 3
                                      << QStringList{"3/6", "3/7", "3/8"};
    QTest::newRow("2 weeks, 14 samples") << at(z, 2011, 2, 27) << 86400000LL << 14
                                         << DataMenuChart::SPAN_TWO_WEEKS << 1 << QStringList{"2/27", "2/28", "3/1"};
    // February of a leap year has 29 days, of others 28.
    QTest::newRow("month, leap February") << at(z, 2012, 2, 1) << 43200000LL << 58 << DataMenuChart::SPAN_MONTH
                                          << 2 << QStringList{"1", "2", "3"};
    QTest::newRow("month, 29 in plain February") << at(z, 2011, 2, 1) << 86400000LL << 29
                                                 << DataMenuChart::SPAN_MONTH << 2 << QStringList{"1", "3", "5"};
    QTest::newRow("one sample") << at(z, 2011, 3, 7, 9, 5) << 0LL << 1 << DataMenuChart::SPAN_HALF_HOUR << 1
                                << QStringList{"09:05"};
    QTest::newRow("no samples") << at(z, 2011, 3, 7) << 0LL << 0 << DataMenuChart::SPAN_DAY << 0 << QStringList{};
}

void TestDataMenuLogic::labels()
{
    QFETCH(qint64, first);
    QFETCH(qint64, stepMs);
    QFETCH(int, count);
    QFETCH(int, span);
    QFETCH(int, k);
    QFETCH(QStringList, firstLabels);
    const QStringList labels = DataMenuChart::XAxisLabelList(series(first, stepMs, count), span, first, PLUS_TEN);
    if (count == 0) {
        QVERIFY(labels.isEmpty());
        return;
    }
    // One label for every k-th sample, each followed by k - 1 empty ones.
    const int made = (count + k - 1) / k;
    QCOMPARE(labels.size(), qsizetype(made * k));
    QStringList shown;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (i % k == 0) {
            QVERIFY2(!labels[i].isEmpty(), qPrintable(QString::number(i)));
            shown.append(labels[i]);
        } else {
            QVERIFY2(labels[i].isEmpty(), qPrintable(QString::number(i)));
        }
    }
    QCOMPARE(shown.mid(0, firstLabels.size()), firstLabels);
}

void TestDataMenuLogic::labelText()
{
    const qint64 start = at(PLUS_TEN, 2011, 3, 7);
    const QString text = DataMenuChart::XAxisLabels(series(start, 3600000, 9), DataMenuChart::SPAN_DAY, start, PLUS_TEN);
    QCOMPARE(text, QStringLiteral("\"00:00\",\"\",\"02:00\",\"\",\"04:00\",\"\",\"06:00\",\"\",\"08:00\",\"\""));
    QCOMPARE(DataMenuChart::XAxisLabels(LogSeries{}, DataMenuChart::SPAN_WEEK, start, PLUS_TEN), QString());
}

void TestDataMenuLogic::description()
{
    const qint64 start = at(PLUS_TEN, 2011, 3, 7);
    QMap<uint, LogSeries> data;
    data[4115] = series(start, 3456000, 25);
    data[4115].values[3].value.reset();
    data[4115].values[4].value = qQNaN();
    data[4119] = series(start, 3456000, 25);
    data[4119].registerNumber = 4119;

    const QStringList elements{"line", "bar", "bar_round3d", "bar_sketch"};
    for (int type = 0; type < elements.size(); ++type) {
        const QString json = DataMenuChart::Description(data, {4119, 4115}, type, DataMenuChart::SPAN_DAY, start, PLUS_TEN);
        const ChartParseResult parsed = ChartDescription::Parse(json);
        QVERIFY2(parsed.ok(), qPrintable(parsed.error.message));
        const ChartModel &model = *parsed.model;
        QCOMPARE(model.series.size(), 2);
        QCOMPARE(ChartDescription::TypeName(model.series[0].type), elements[type]);
        // The order asked for, named by the register table.
        QCOMPARE(model.series[0].name, QStringLiteral("Watts"));
        QCOMPARE(model.series[1].name, QStringLiteral("Battery Voltage"));
        QCOMPARE(model.series[1].values.size(), 25);
        QCOMPARE(model.series[1].values[0], std::optional<double>(12.0));
        QVERIFY(!model.series[1].values[3].has_value());
        QVERIFY(!model.series[1].values[4].has_value());
        // The labels keep to the 25 samples though spacing pads them to 28.
        QCOMPARE(model.xAxis.labels.size(), 25);
        // Every 4th sample (25 / 8 rounded up), 57.6 minutes apart.
        QCOMPARE(model.xAxis.labels[0], QStringLiteral("00:00"));
        QCOMPARE(model.xAxis.labels[1], QString());
        QCOMPARE(model.xAxis.labels[3], QString());
        QCOMPARE(model.xAxis.labels[4], QStringLiteral("03:50"));
        QCOMPARE(model.xAxis.labels[24], QStringLiteral("23:02"));
    }

    // Nothing charted still draws the axes.
    const ChartParseResult empty = ChartDescription::Parse(
        DataMenuChart::Description({}, {}, 1, DataMenuChart::SPAN_DAY, start, PLUS_TEN));
    QVERIFY2(empty.ok(), qPrintable(empty.error.message));
    QCOMPARE(empty.model->series.size(), 1);
    QVERIFY(empty.model->series[0].values.isEmpty());
}

void TestDataMenuLogic::replies()
{
    QMap<uint, LogSeries> data;
    data[4115] = series(0, 1000, 2);
    const auto reply = DataMenuChart::LogReply({QVariant::fromValue(data)});
    QVERIFY(reply);
    QCOMPARE(reply->value(4115).values.size(), 2);
    // Report reads and range lists are not log replies, and the other way round.
    QVERIFY(!DataMenuChart::LogReply({1.5}));
    QVERIFY(!DataMenuChart::LogReply({}));
    QVERIFY(!DataMenuChart::RangesReply({QVariant::fromValue(data)}));
    QVERIFY(!DataMenuChart::RangesReply({qlonglong(12), 1000.5, qlonglong(3), qlonglong(4), 4.5}));
    const auto ranges = DataMenuChart::RangesReply({QVariant::fromValue(LogRange{1, 2}), QVariant::fromValue(LogRange{5, 9})});
    QVERIFY(ranges);
    QCOMPARE(*ranges, (QList<LogRange>{{1, 2}, {5, 9}}));

    QCOMPARE(DataMenuChart::TypeIndex(QStringLiteral("Round")), std::optional<int>(2));
    QVERIFY(!DataMenuChart::TypeIndex(QStringLiteral("Pie")));
    QCOMPARE(DataMenuChart::SpanForDuration(1209600), std::optional<int>(DataMenuChart::SPAN_TWO_WEEKS));
    QVERIFY(!DataMenuChart::SpanForDuration(qQNaN()));
}

QTEST_GUILESS_MAIN(TestDataMenuLogic)
#include "tst_DataMenuLogic.moc"
