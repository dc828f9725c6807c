#include <QtTest>

#include "chart/ChartDescription.h"

class TestChartDescription : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryMember();
    void defaults();
    void ignoresNullOptionalMembers();
    void seriesTypesChooseTheKind_data();
    void seriesTypesChooseTheKind();
    void refuses_data();
    void refuses();
    void syntaxErrorPosition_data();
    void syntaxErrorPosition();
};

void TestChartDescription::readsEveryMember()
{
    // The labels as the data menu makes them: quoted, comma-joined, put in [].
    const QString labels = QStringLiteral(R"("09:30","","","","10:30")");
    const QString json = QStringLiteral(R"({
        "title": "Battery",
        "background": "#102030",
        "xAxis": {"title": "Time", "labels": [%1]},
        "yAxis": {"title": "Volts", "min": -5, "max": 60, "step": 5},
        "series": [
            {"type": "line", "name": "Battery Voltage", "color": "#ff0000", "values": [12.5, null, 13]},
            {"type": "bar", "values": [1]},
            {"type": "bar_round3d", "color": "navy", "values": []},
            {"type": "bar_sketch", "name": "kWh", "values": [0, -2.5], "extra": true}
        ]
    })")
                             .arg(labels);
    const ChartParseResult r = ChartDescription::Parse(json);
    QVERIFY2(r.ok(), qPrintable(r.error.message));
    const ChartModel &s = *r.model;
    QCOMPARE(s.title, QStringLiteral("Battery"));
    QCOMPARE(s.background, QColor(0x10, 0x20, 0x30));
    QCOMPARE(s.xAxis.title, QStringLiteral("Time"));
    QCOMPARE(s.xAxis.labels, QStringList({"09:30", "", "", "", "10:30"}));
    QCOMPARE(s.yAxis.title, QStringLiteral("Volts"));
    QCOMPARE(s.yAxis.min, std::optional<double>(-5));
    QCOMPARE(s.yAxis.max, std::optional<double>(60));
    QCOMPARE(s.yAxis.step, std::optional<double>(5));
    QCOMPARE(s.series.size(), 4);
    QCOMPARE(s.series[0].type, ChartElementType::Line);
    QCOMPARE(s.series[1].type, ChartElementType::Bar);
    QCOMPARE(s.series[2].type, ChartElementType::BarRound3d);
    QCOMPARE(s.series[3].type, ChartElementType::BarSketch);
    QCOMPARE(s.series[0].name, QStringLiteral("Battery Voltage"));
    QCOMPARE(s.series[0].color, QColor(Qt::red));
    QCOMPARE(s.series[2].color, QColor(0, 0, 128));
    QCOMPARE(s.series[0].values, (QList<std::optional<double>>{12.5, std::nullopt, 13.0}));
    QCOMPARE(s.series[3].values, (QList<std::optional<double>>{0.0, -2.5}));
    QCOMPARE(s.categoryCount(), 5); // the labels are the longest list
    QCOMPARE(s.barSeriesCount(), 3);
}

void TestChartDescription::defaults()
{
    const ChartParseResult r = ChartDescription::Parse(QStringLiteral(
        R"({"series": [{"type": "bar", "values": [1, 2, 3]}, {"type": "line", "values": [1]}]})"));
    QVERIFY2(r.ok(), qPrintable(r.error.message));
    const ChartModel &s = *r.model;
    QCOMPARE(s.background, QColor(Qt::white));
    QVERIFY(s.title.isEmpty());
    QVERIFY(s.xAxis.labels.isEmpty());
    QVERIFY(!s.yAxis.min && !s.yAxis.max && !s.yAxis.step);
    QCOMPARE(s.series[0].color, ChartDescription::PaletteColor(0));
    QCOMPARE(s.series[1].color, ChartDescription::PaletteColor(1));
    QVERIFY(s.series[0].color != s.series[1].color);
    QCOMPARE(s.categoryCount(), 3);
}

void TestChartDescription::ignoresNullOptionalMembers()
{
    const ChartParseResult r = ChartDescription::Parse(QStringLiteral(
        R"({"title": null, "xAxis": null, "yAxis": {"min": null},
            "series": [{"type": "line", "name": null, "color": null, "values": [1]}]})"));
    QVERIFY2(r.ok(), qPrintable(r.error.message));
    QCOMPARE(r.model->series[0].color, ChartDescription::PaletteColor(0));
    QVERIFY(!r.model->yAxis.min);
}

void TestChartDescription::seriesTypesChooseTheKind_data()
{
    QTest::addColumn<QString>("series");
    QTest::addColumn<ChartKind>("kind");
    QTest::newRow("line and bars") << R"({"type": "line", "values": [1]}, {"type": "bar_sketch", "values": [2]})"
                                   << ChartKind::Axes;
    QTest::newRow("two radars") << R"({"type": "radar", "values": [1, 2, 3]}, {"type": "radar", "values": [3, 2, 1]})"
                                << ChartKind::Radar;
    QTest::newRow("pie") << R"({"type": "pie", "values": [3, 0, null, 1]})" << ChartKind::Pie;
}

void TestChartDescription::seriesTypesChooseTheKind()
{
    QFETCH(QString, series);
    const ChartParseResult r = ChartDescription::Parse(QStringLiteral(R"({"series": [%1]})").arg(series));
    QVERIFY2(r.ok(), qPrintable(r.error.message));
    QTEST(r.model->kind(), "kind");
    // Only bars count as bars.
    QCOMPARE(r.model->barSeriesCount(), r.model->kind() == ChartKind::Axes ? 1 : 0);
}

void TestChartDescription::refuses_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");

    const QString line = QStringLiteral(R"({"type": "line", "values": [1]})");
    auto with = [&](const QString &members) {
        return QStringLiteral(R"({%1, "series": [%2]})").arg(members, line);
    };
    QTest::newRow("top-level array") << "[1, 2]" << "The description must be a JSON object.";
    QTest::newRow("no series") << R"({"title": "x"})"
                               << R"(Missing member "series": the chart needs at least one series.)";
    QTest::newRow("series not a list") << R"({"series": {"type": "line"}})" << R"("series" must be a list of series.)";
    QTest::newRow("no series in list") << R"({"series": []})"
                                       << R"("series" is empty: the chart needs at least one series.)";
    QTest::newRow("series item not object") << QStringLiteral(R"({"series": [%1, 3]})").arg(line)
                                            << "series[1] must be an object.";
    QTest::newRow("missing type") << R"({"series": [{"values": [1]}]})" << R"(series[0]: missing member "type".)";
    QTest::newRow("type not text") << R"({"series": [{"type": 2, "values": [1]}]})" << "series[0].type must be a text.";
    QTest::newRow("unknown type") << R"({"series": [{"type": "donut", "values": [1]}]})"
                                  << R"(series[0].type "donut" is not one of line, bar, bar_round3d, bar_sketch, )"
                                     R"(radar, pie.)";
    QTest::newRow("two pies") << R"({"series": [{"type": "pie", "values": [1]}, {"type": "pie", "values": [2]}]})"
                              << "A pie chart has one series; this one has 2.";
    QTest::newRow("pie and line") << R"({"series": [{"type": "line", "values": [1]}, {"type": "pie", "values": [2]}]})"
                                  << "A pie chart has one series; this one has 2.";
    QTest::newRow("negative slice") << R"({"series": [{"type": "pie", "values": [1, null, -2]}]})"
                                    << "series[0].values[2] is below 0: a pie slice cannot be negative.";
    QTest::newRow("radar and bar")
        << R"({"series": [{"type": "bar", "values": [1, 2, 3]}, {"type": "radar", "values": [1, 2, 3]}]})"
        << R"(series[0] is "bar": a radar chart takes only "radar" series.)";
    QTest::newRow("radar of two spokes") << R"({"series": [{"type": "radar", "values": [1, 2]}]})"
                                         << "A radar chart needs at least 3 categories (labels or values); this one "
                                            "has 2.";
    QTest::newRow("missing values") << R"({"series": [{"type": "bar"}]})" << R"(series[0]: missing member "values".)";
    QTest::newRow("values null") << R"({"series": [{"type": "bar", "values": null}]})"
                                 << "series[0].values must be a list of numbers and nulls.";
    QTest::newRow("value text") << R"({"series": [{"type": "bar", "values": [1, "2"]}]})"
                                << "series[0].values[1] must be a number or null.";
    QTest::newRow("value too large") << R"({"series": [{"type": "bar", "values": [1e101]}]})"
                                     << "series[0].values[0] is out of range.";
    QTest::newRow("value too small") << R"({"series": [{"type": "line", "values": [0, -1e101]}]})"
                                     << "series[0].values[1] is out of range.";
    QTest::newRow("bad colour") << R"({"series": [{"type": "bar", "color": "blurple", "values": [1]}]})"
                                << R"(series[0].color "blurple" is not a colour.)";
    QTest::newRow("colour not text") << R"({"series": [{"type": "bar", "color": 255, "values": [1]}]})"
                                     << "series[0].color must be a text.";
    QTest::newRow("name not text") << R"({"series": [{"type": "bar", "name": [], "values": [1]}]})"
                                   << "series[0].name must be a text.";
    QTest::newRow("title not text") << with(R"("title": 5)") << "title must be a text.";
    QTest::newRow("bad background") << with(R"("background": "#12")") << R"(background "#12" is not a colour.)";
    QTest::newRow("xAxis not object") << with(R"("xAxis": [])") << "xAxis must be an object.";
    QTest::newRow("labels not list") << with(R"("xAxis": {"labels": "a,b"})") << "xAxis.labels must be a list of texts.";
    QTest::newRow("label not text") << with(R"("xAxis": {"labels": ["a", 3]})") << "xAxis.labels[1] must be a text.";
    QTest::newRow("min not number") << with(R"("yAxis": {"min": "0"})") << "yAxis.min must be a number.";
    QTest::newRow("min equals max") << with(R"("yAxis": {"min": 5, "max": 5})")
                                    << "yAxis.min (5) must be below yAxis.max (5).";
    QTest::newRow("min above max") << with(R"("yAxis": {"min": 6, "max": 5})")
                                   << "yAxis.min (6) must be below yAxis.max (5).";
    QTest::newRow("zero step") << with(R"("yAxis": {"step": 0})") << "yAxis.step must be above 0.";
    QTest::newRow("negative step") << with(R"("yAxis": {"step": -1})") << "yAxis.step must be above 0.";
    QTest::newRow("step too small") << with(R"("yAxis": {"min": 0, "max": 60, "step": 0.001})")
                                    << "yAxis.step 0.001 makes more than 1000 ticks for the range 0 to 60.";
    QTest::newRow("step too small for values")
        << R"({"yAxis": {"step": 1e-90}, "series": [{"type": "bar", "values": [1e90]}]})"
        << "yAxis.step 1e-90 makes more than 1000 ticks for the range 0 to 1e+90.";
}

void TestChartDescription::refuses()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    const ChartParseResult r = ChartDescription::Parse(json);
    QVERIFY(!r.ok());
    QCOMPARE(r.error.message, message);
    QVERIFY(!r.error.hasPosition());
}

void TestChartDescription::syntaxErrorPosition_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QString() << 1 << 1 << QStringList{QString()};
    // The parser places its position just behind the character it stopped at.
    QTest::newRow("garbage") << QStringLiteral("chart please") << 1 << 2 << QStringList{"chart please"};
    QTest::newRow("third line") << QStringLiteral("{\n  \"title\": \"x\",\n  \"series\": [1,,]\n}\n") << 3 << 17
                                << QStringList{"{", "  \"title\": \"x\",", "  \"series\": [1,,]"};
    // Characters, not UTF-8 bytes, are counted; CR LF line ends are cut.
    QTest::newRow("non-ASCII before error") << QStringLiteral("{\r\n\"title\": \"Spannung \u00e4\u00f6\u00fc\" x}")
                                            << 2 << 26 << QStringList{"{", "\"title\": \"Spannung \u00e4\u00f6\u00fc\" x}"};
    QTest::newRow("unterminated") << QStringLiteral("{\"series\": [") << 1 << 13 << QStringList{"{\"series\": ["};
}

void TestChartDescription::syntaxErrorPosition()
{
    QFETCH(QString, json);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QStringList, lines);
    const ChartParseResult r = ChartDescription::Parse(json);
    QVERIFY(!r.ok());
    QVERIFY(r.error.hasPosition());
    QVERIFY(!r.error.message.isEmpty());
    QCOMPARE(r.error.line, line);
    QCOMPARE(r.error.column, column);
    QCOMPARE(r.error.lines, lines);
    // The offset counts characters from the start of the text.
    const QString before = json.left(r.error.offset);
    QCOMPARE(before.count(QLatin1Char('\n')) + 1, line);
}

QTEST_GUILESS_MAIN(TestChartDescription)
#include "tst_ChartDescription.moc"
