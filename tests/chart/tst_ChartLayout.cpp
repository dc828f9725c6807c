#include <QtTest>

#include "chart/ChartDescription.h"
#include "chart/ChartLayout.h"
#include "chart/ChartScale.h"

namespace {
ChartModel parse(const QString &json)
{
    const ChartParseResult r = ChartDescription::Parse(json);
    if (!r.ok())
        qFatal("description refused: %s", qPrintable(r.error.message));
    return *r.model;
}

// Text sizes by hand: with labels, a 450 x 234 chart has its plot at
// (40, 10)-(440, 210), 400 x 200.
ChartMetrics plainMetrics()
{
    ChartMetrics m;
    m.textHeight = 10;
    m.yLabelWidth = 24;
    return m;
}

ChartGeometry layout(const QString &json, QSizeF size = {450, 234}, const ChartMetrics &metrics = plainMetrics())
{
    const ChartModel model = parse(json);
    return ChartLayout::Compute(model, ChartScale::For(model), size, metrics);
}

using Rects = QList<std::optional<QRectF>>;
using Points = QList<std::optional<QPointF>>;
const QString LABELS = QStringLiteral(R"("xAxis": {"labels": ["a", "b", "c", "d"]})");
} // namespace

class TestChartLayout : public QObject
{
    Q_OBJECT

private slots:
    void niceScale_data();
    void niceScale();
    void scaleForDescription_data();
    void scaleForDescription();
    void ticksAndLabels_data();
    void ticksAndLabels();
    void yLabelsKeepApart_data();
    void yLabelsKeepApart();
    void plotArea();
    void barsOfOneSeries();
    void barsSideBySide();
    void barsBelowZeroAndClamped();
    void linePoints();
    void keysWrapIntoCentredRows();
    void tinySizeStaysInside();
    void hitTestAndToolTip();
    void radarSpokesRingsAndPoints();
    void radarLabelsStandBeyondTheSpokes();
    void pieSlicesClockwiseFromTheTop();
    void pieHitTestToolTipAndKeys();
};

void TestChartLayout::niceScale_data()
{
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");

    QTest::newRow("0..13.7") << 0.0 << 13.7 << 0.0 << 15.0 << 5.0;
    QTest::newRow("12.1..13.9") << 12.1 << 13.9 << 12.0 << 14.0 << 0.5;
    QTest::newRow("-3..7") << -3.0 << 7.0 << -4.0 << 8.0 << 2.0;
    QTest::newRow("0..1") << 0.0 << 1.0 << 0.0 << 1.0 << 0.2;
    QTest::newRow("bounds on steps stay") << 0.0 << 100.0 << 0.0 << 100.0 << 20.0;
    QTest::newRow("rounding noise") << 0.1 << 0.3 << 0.1 << 0.3 << 0.05;
    QTest::newRow("2.5 steps") << 0.0 << 12.0 << 0.0 << 12.5 << 2.5;
    QTest::newRow("millions") << 0.0 << 2.5e6 << 0.0 << 2.5e6 << 5e5;
    QTest::newRow("huge") << -1e100 << 1e100 << -1e100 << 1e100 << 5e99;
}

void TestChartLayout::niceScale()
{
    QFETCH(double, lo);
    QFETCH(double, hi);
    const ChartScale s = ChartScale::Nice(lo, hi);
    QTEST(s.min, "min");
    QTEST(s.max, "max");
    QTEST(s.step, "step");
}

void TestChartLayout::scaleForDescription_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");

    QTest::newRow("bars start at 0") << R"({"series": [{"type": "bar", "values": [3, 7, 13.7]}]})" << 0.0 << 15.0 << 5.0;
    QTest::newRow("lines keep their range")
        << R"({"series": [{"type": "line", "values": [12.1, null, 13.9]}]})" << 12.0 << 14.0 << 0.5;
    QTest::newRow("negative bars") << R"({"series": [{"type": "bar_sketch", "values": [-3, 7]}]})" << -4.0 << 8.0
                                   << 2.0;
    QTest::newRow("a bar series brings 0 to lines")
        << R"({"series": [{"type": "line", "values": [50]}, {"type": "bar_round3d", "values": [1]}]})" << 0.0
        << 50.0 << 10.0;
    QTest::newRow("no values") << R"({"series": [{"type": "line", "values": [null]}]})" << 0.0 << 1.0 << 0.2;
    QTest::newRow("one constant value") << R"({"series": [{"type": "line", "values": [12, 12]}]})" << 10.5 << 13.5
                                        << 0.5;
    QTest::newRow("zero bars") << R"({"series": [{"type": "bar", "values": [0, 0]}]})" << 0.0 << 1.0 << 0.2;
    QTest::newRow("explicit range") << R"({"yAxis": {"min": 0, "max": 60}, "series": [{"type": "line", "values": [12]}]})"
                                    << 0.0 << 60.0 << 20.0;
    QTest::newRow("explicit step") << R"({"yAxis": {"step": 2}, "series": [{"type": "line", "values": [0, 13.7]}]})"
                                   << 0.0 << 14.0 << 2.0;
    QTest::newRow("min above the values")
        << R"({"yAxis": {"min": 20}, "series": [{"type": "line", "values": [12, 13]}]})" << 20.0 << 22.0 << 0.5;
    QTest::newRow("max below the values")
        << R"({"yAxis": {"max": 10}, "series": [{"type": "line", "values": [12, 13]}]})" << 9.0 << 10.0 << 0.2;
    QTest::newRow("min off the steps")
        << R"({"yAxis": {"min": 1, "step": 3}, "series": [{"type": "line", "values": [0, 10]}]})" << 1.0 << 12.0
        << 3.0;
}

void TestChartLayout::scaleForDescription()
{
    QFETCH(QString, json);
    QString error;
    const ChartScale s = ChartScale::For(parse(json), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTEST(s.min, "min");
    QTEST(s.max, "max");
    QTEST(s.step, "step");
}

void TestChartLayout::ticksAndLabels_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("through zero") << -4.0 << 8.0 << 2.0 << QStringList{"-4", "-2", "0", "2", "4", "6", "8"};
    QTest::newRow("tenths, no -0") << -0.3 << 0.3 << 0.1 << QStringList{"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"};
    QTest::newRow("halves") << 12.0 << 14.0 << 0.5 << QStringList{"12.0", "12.5", "13.0", "13.5", "14.0"};
    QTest::newRow("quarters") << 0.0 << 0.5 << 0.25 << QStringList{"0.00", "0.25", "0.50"};
    QTest::newRow("min off the steps") << 1.0 << 12.0 << 3.0 << QStringList{"3", "6", "9", "12"};
    QTest::newRow("large") << 0.0 << 2e9 << 1e9 << QStringList{"0", "1e+09", "2e+09"};
}

void TestChartLayout::ticksAndLabels()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    const ChartScale s{min, max, step};
    QStringList labels;
    for (const double v : s.ticks())
        labels.append(s.label(v));
    QTEST(labels, "labels");
}

// A short chart shows fewer y labels, never two running into each other,
// and keeps the range's ends.
void TestChartLayout::yLabelsKeepApart_data()
{
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QStringList>("expected");
    // The plot is the chart's height less 34, 0 to 1 in five steps; a label
    // is 10 high and wants 2 more.
    const QStringList all{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"};
    QTest::newRow("room for all") << qreal(234) << all;
    QTest::newRow("plot 60 high: 12 between") << qreal(94) << all;
    QTest::newRow("plot 55 high: the ends") << qreal(89) << QStringList{"0.0", "1.0"};
    QTest::newRow("plot 45 high") << qreal(79) << QStringList{"0.0", "1.0"};
}

void TestChartLayout::yLabelsKeepApart()
{
    QFETCH(qreal, height);
    QFETCH(QStringList, expected);
    const ChartGeometry g = layout(
        QStringLiteral(R"({%1, "yAxis": {"min": 0, "max": 1, "step": 0.2}, "series": [{"type": "line", "values": [1]}]})")
            .arg(LABELS),
        {450, height});
    QStringList shown;
    for (const ChartTick &t : g.ticks)
        shown.append(g.scale.label(t.value));
    QCOMPARE(shown, expected);
    for (qsizetype i = 1; i < g.ticks.size(); ++i)
        QVERIFY(g.ticks[i - 1].y - g.ticks[i].y >= 12 - 1e-9);
    QCOMPARE(g.ticks.first().y, g.plot.bottom());
    QCOMPARE(g.ticks.last().y, g.plot.top());
}

void TestChartLayout::plotArea()
{
    const QString series = QStringLiteral(R"("series": [{"type": "bar", "values": [1]}])");
    ChartGeometry g = layout(QStringLiteral("{%1, %2}").arg(LABELS, series));
    QCOMPARE(g.plot, QRectF(40, 10, 400, 200));

    // No labels: only the tick marks' room below the plot.
    g = layout(QStringLiteral("{%1}").arg(series));
    QCOMPARE(g.plot, QRectF(40, 10, 400, 210));

    // Title, axis titles: each takes its height (or width) and a gap.
    ChartMetrics m = plainMetrics();
    m.titleHeight = 20;
    g = layout(QStringLiteral(R"({"title": "T", "xAxis": {"title": "X", "labels": ["a"]}, "yAxis": {"title": "Y"}, %1})")
                   .arg(series),
               {450, 300}, m);
    QCOMPARE(g.title, QRectF(10, 10, 430, 20));
    QCOMPARE(g.xTitle, QRectF(10, 280, 430, 10));
    QCOMPARE(g.plot, QRectF(QPointF(56, 36), QPointF(440, 300 - 10 - 16 - 14)));
    QCOMPARE(g.yTitle, QRectF(10, 36, 10, g.plot.height()));

    // Ticks sit on the plot: the range's ends on its edges.
    QCOMPARE(g.ticks.first().y, g.plot.bottom());
    QCOMPARE(g.ticks.last().y, g.plot.top());
}

void TestChartLayout::barsOfOneSeries()
{
    const ChartGeometry g = layout(QStringLiteral(
        R"({%1, "yAxis": {"min": 0, "max": 100}, "series": [{"type": "bar", "values": [50, 100, null, 0]}]})")
                                       .arg(LABELS));
    QCOMPARE(g.categoryWidth, 100.0);
    QCOMPARE(g.categoryCentres, (QList<qreal>{90, 190, 290, 390}));
    QCOMPARE(g.baseline, 210.0);
    QCOMPARE(g.series[0].bars, (Rects{QRectF(55, 110, 70, 100), QRectF(155, 10, 70, 200), std::nullopt,
                                      QRectF(355, 210, 70, 0)}));
    QVERIFY(g.series[0].points.isEmpty());
}

void TestChartLayout::barsSideBySide()
{
    const ChartGeometry g = layout(QStringLiteral(R"({%1, "yAxis": {"min": 0, "max": 100}, "series": [
        {"type": "bar", "values": [50]},
        {"type": "line", "values": [20]},
        {"type": "bar_sketch", "values": [100, 10]}]})")
                                       .arg(LABELS));
    // The two bar series share 70 of the category's 100 pixels, 35 each, and
    // each bar takes 90 % of its share; the line takes no share.
    const QRectF first = *g.series[0].bars[0];
    const QRectF second = *g.series[2].bars[0];
    QCOMPARE(first, QRectF(56.75, 110, 31.5, 100));
    QCOMPARE(second, QRectF(91.75, 10, 31.5, 200));
    QVERIFY(first.right() < second.left());
    QCOMPARE(*g.series[2].bars[1], QRectF(191.75, 190, 31.5, 20));
    QCOMPARE(g.series[1].points, (Points{QPointF(90, 170), std::nullopt, std::nullopt, std::nullopt}));
}

void TestChartLayout::barsBelowZeroAndClamped()
{
    const ChartGeometry g = layout(QStringLiteral(
        R"({%1, "yAxis": {"min": -100, "max": 100}, "series": [{"type": "bar_round3d", "values": [-50, 150, -250, 50]}]})")
                                       .arg(LABELS));
    QCOMPARE(g.baseline, 110.0);
    QCOMPARE(g.series[0].bars, (Rects{QRectF(55, 110, 70, 50), QRectF(155, 10, 70, 100), QRectF(255, 110, 70, 100),
                                      QRectF(355, 60, 70, 50)}));

    // Zero outside the range: bars start from the nearer edge.
    const ChartGeometry above = layout(QStringLiteral(
        R"({%1, "yAxis": {"min": 10, "max": 20}, "series": [{"type": "bar", "values": [15]}]})")
                                           .arg(LABELS));
    QCOMPARE(above.baseline, 210.0);
    QCOMPARE(*above.series[0].bars[0], QRectF(55, 110, 70, 100));
}

void TestChartLayout::linePoints()
{
    const ChartGeometry g = layout(QStringLiteral(
        R"({%1, "yAxis": {"min": 0, "max": 100}, "series": [{"type": "line", "values": [0, 100, null, 50]}]})")
                                       .arg(LABELS));
    QCOMPARE(g.series[0].points,
             (Points{QPointF(90, 210), QPointF(190, 10), std::nullopt, QPointF(390, 110)}));
    QVERIFY(g.series[0].bars.isEmpty());
}

void TestChartLayout::keysWrapIntoCentredRows()
{
    ChartMetrics m = plainMetrics();
    m.keyTextWidths = {150, 150, 150};
    const ChartGeometry g = layout(QStringLiteral(R"({"series": [
        {"type": "line", "name": "a", "values": [1]},
        {"type": "line", "values": [1]},
        {"type": "bar", "name": "b", "values": [1]},
        {"type": "bar", "name": "c", "values": [1]}]})"),
                                   {450, 234}, m);
    // Each key is 166 wide (swatch 12, gap 4, text 150) with 16 between: two
    // fit in 430, the third goes to a second row. Rows are 12 high (the swatch).
    QCOMPARE(g.keys.size(), 3);
    QCOMPARE(g.keys[0].series, 0);
    QCOMPARE(g.keys[1].series, 2);
    QCOMPARE(g.keys[2].series, 3);
    QCOMPARE(g.keys[0].swatch, QRectF(51, 10, 12, 12));
    QCOMPARE(g.keys[0].text, QRectF(67, 10, 150, 12));
    QCOMPARE(g.keys[1].swatch.left(), 233.0);
    QCOMPARE(g.keys[2].swatch, QRectF(142, 22, 12, 12));
    QCOMPARE(g.plot.top(), 40.0);
}

void TestChartLayout::tinySizeStaysInside()
{
    ChartMetrics m = plainMetrics();
    m.titleHeight = 20;
    const ChartGeometry g = layout(QStringLiteral(
        R"({"title": "T", %1, "series": [{"type": "bar", "values": [5, -5]}, {"type": "line", "values": [1, 2]}]})")
                                       .arg(LABELS),
                                   {30, 20}, m);
    QVERIFY(g.plot.width() >= 0);
    QVERIFY(g.plot.height() >= 0);
    for (const std::optional<QRectF> &bar : g.series[0].bars.mid(0, 2)) {
        QVERIFY(bar);
        QVERIFY(bar->height() >= 0 && bar->width() >= 0);
        QVERIFY(bar->top() >= g.plot.top() && bar->bottom() <= g.plot.bottom());
    }
}

void TestChartLayout::hitTestAndToolTip()
{
    const ChartModel model = parse(QStringLiteral(R"({"xAxis": {"labels": ["09:30", "", "c", "d"]},
        "yAxis": {"min": 0, "max": 100}, "series": [
        {"type": "bar", "name": "Energy", "values": [50, 100, null, 40]},
        {"type": "line", "values": [50, 25.5]}]})"));
    const ChartGeometry g = ChartLayout::Compute(model, ChartScale::For(model), {450, 234}, plainMetrics());

    auto hit = [&](QPointF p) { return ChartLayout::HitTest(model, g, p); };
    auto tip = [&](QPointF p) { return ChartLayout::ToolTip(model, *hit(p)); };
    const QRectF bar0 = *g.series[0].bars[0];
    const QRectF bar1 = *g.series[0].bars[1];
    const QPointF point0 = *g.series[1].points[0];
    const QPointF point1 = *g.series[1].points[1];

    // The line's first point lies on the first bar; the line is drawn on top.
    QVERIFY(bar0.contains(point0));
    QCOMPARE(hit(point0 + QPointF(2, 2))->series, 1);
    QCOMPARE(tip(point0 + QPointF(2, 2)), QStringLiteral("09:30: 50"));
    QCOMPARE(tip(point1 + QPointF(0, -5)), QStringLiteral("25.5"));
    QCOMPARE(hit(bar0.bottomLeft() + QPointF(5, -5))->series, 0);
    QCOMPARE(hit(bar0.bottomLeft() + QPointF(5, -5))->category, 0);
    QCOMPARE(tip(bar0.bottomLeft() + QPointF(5, -5)), QStringLiteral("Energy\n09:30: 50"));
    QCOMPARE(tip(bar1.topLeft() + QPointF(5, 5)), QStringLiteral("Energy\n100"));
    QCOMPARE(hit(g.series[0].bars[3]->center())->category, 3);
    QVERIFY(!hit(bar0.bottomRight() + QPointF(5, -5)));                  // between bars
    QVERIFY(!hit(QPointF(g.categoryCentres[2], g.plot.bottom() - 5)));   // no value
    QVERIFY(!hit(g.series[0].bars[3]->topLeft() + QPointF(5, -5)));      // above the bar
    QVERIFY(!hit(QPointF(g.plot.left() - 5, bar0.center().y())));        // outside the plot
    QVERIFY(g.plot.contains(bar0.bottomLeft() + QPointF(5, -5)));
}

namespace {
bool close(QPointF a, QPointF b)
{
    return QLineF(a, b).length() < 1e-9;
}
} // namespace

// 450 x 234 less the margins leaves 430 x 214 around (225, 117): without
// labels the radius is 107.
void TestChartLayout::radarSpokesRingsAndPoints()
{
    const ChartGeometry g = layout(QStringLiteral(R"({"yAxis": {"min": 0, "max": 100, "step": 50},
        "series": [{"type": "radar", "values": [100, 50, 0, null]}, {"type": "radar", "values": [200, -1]}]})"));
    QCOMPARE(g.kind, ChartKind::Radar);
    QCOMPARE(g.centre, QPointF(225, 117));
    QCOMPARE(g.radius, 107.0);
    QCOMPARE(g.plot, QRectF(118, 10, 214, 214));
    // One spoke per category, clockwise from the top.
    QCOMPARE(g.spokes.size(), 4);
    const QList<QPointF> ends{{225, 10}, {332, 117}, {225, 224}, {118, 117}};
    for (qsizetype k = 0; k < 4; ++k)
        QVERIFY2(close(g.spokes[k].end, ends[k]), qPrintable(QString::number(k)));
    QCOMPARE(g.rings, (QList<qreal>{0, 53.5, 107}));
    // At their share of the range; outside it they stay on the rim or the centre.
    const Points &first = g.series[0].points;
    QVERIFY(close(*first[0], {225, 10}));
    QVERIFY(close(*first[1], {278.5, 117}));
    QVERIFY(close(*first[2], {225, 117}));
    QVERIFY(!first[3]);
    QVERIFY(close(*g.series[1].points[0], {225, 10}));
    QVERIFY(close(*g.series[1].points[1], {225, 117}));
    QVERIFY(!g.series[1].points[2]);
    // A radar has no bars, no ticks of an axis and no categories on a line.
    QVERIFY(g.series[0].bars.isEmpty());
    QVERIFY(g.ticks.isEmpty());
    QVERIFY(g.categoryCentres.isEmpty());
}

void TestChartLayout::radarLabelsStandBeyondTheSpokes()
{
    ChartMetrics m = plainMetrics();
    m.labelWidths = {20, 20, 20, 20};
    const ChartGeometry g = layout(QStringLiteral(R"({"xAxis": {"labels": ["N", "E", "S", "W"]},
        "series": [{"type": "radar", "values": [1, 2, 3, 4]}]})"),
                                   {450, 234}, m);
    // Room for a label and a gap round the circle: 107 - 16 high.
    QCOMPARE(g.radius, 91.0);
    QCOMPARE(g.spokes[0].label, QRectF(215, 10, 20, 10));
    QCOMPARE(g.spokes[0].alignment, Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(g.spokes[1].label, QRectF(322, 112, 20, 10));
    QCOMPARE(g.spokes[1].alignment, Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(g.spokes[2].label, QRectF(215, 214, 20, 10));
    QCOMPARE(g.spokes[3].label, QRectF(108, 112, 20, 10));
    QCOMPARE(g.spokes[3].alignment, Qt::AlignRight | Qt::AlignVCenter);
    // Every label inside the component.
    for (const ChartSpoke &spoke : g.spokes)
        QVERIFY(QRectF(0, 0, 450, 234).contains(spoke.label));
}

void TestChartLayout::pieSlicesClockwiseFromTheTop()
{
    const ChartGeometry g = layout(QStringLiteral(R"({"series": [{"type": "pie", "values": [1, 3, null, 0, 4]}]})"));
    QCOMPARE(g.kind, ChartKind::Pie);
    QCOMPARE(g.centre, QPointF(225, 117));
    QCOMPARE(g.radius, 107.0);
    // Null and 0 make no slice; the others share 8.
    QCOMPARE(g.slices.size(), 3);
    const QList<qsizetype> categories{0, 1, 4};
    const QList<double> shares{0.125, 0.375, 0.5};
    const QList<qreal> starts{90, 45, -90};
    for (qsizetype i = 0; i < 3; ++i) {
        QCOMPARE(g.slices[i].category, categories[i]);
        QCOMPARE(g.slices[i].share, shares[i]);
        QCOMPARE(g.slices[i].startAngle, starts[i]);
        QCOMPARE(g.slices[i].spanAngle, -shares[i] * 360);
    }
    // The half slice's share stands left of the centre, inside it.
    QVERIFY(close(g.slices[2].labelCentre, QPointF(225 - 107 * ChartLayout::SLICE_LABEL_RADIUS, 117)));

    // A pie of nothing has no slices.
    QVERIFY(layout(QStringLiteral(R"({"series": [{"type": "pie", "values": [0, null]}]})")).slices.isEmpty());
}

void TestChartLayout::pieHitTestToolTipAndKeys()
{
    ChartMetrics m = plainMetrics();
    m.keyTextWidths = {10, 10, 10};
    const ChartModel model = parse(QStringLiteral(R"({"xAxis": {"labels": ["a", "b", "c", "d", "e"]},
        "series": [{"type": "pie", "name": "Energy", "values": [1, 3, null, 0, 4]}]})"));
    // Only slices that are drawn have keys.
    const QList<ChartKeyEntry> keys = model.keys();
    QCOMPARE(keys.size(), 3);
    QCOMPARE(keys[2].category, 4);
    QCOMPARE(keys[2].text, QStringLiteral("e"));
    const ChartGeometry g = ChartLayout::Compute(model, ChartScale::For(model), {450, 234}, m);
    QCOMPARE(g.keys.size(), 3);
    QCOMPARE(g.keys[1].category, 1);

    const auto at = [&](qreal degreesFromTop, qreal part) {
        const qreal a = qDegreesToRadians(degreesFromTop);
        return g.centre + QPointF(std::sin(a), -std::cos(a)) * g.radius * part;
    };
    const auto category = [&](QPointF p) {
        const std::optional<ChartHit> hit = ChartLayout::HitTest(model, g, p);
        return hit ? hit->category : -1;
    };
    QCOMPARE(category(at(20, 0.5)), 0);
    QCOMPARE(category(at(100, 0.9)), 1);
    QCOMPARE(category(at(300, 0.2)), 4);
    QCOMPARE(category(at(300, 1.1)), -1); // outside the pie
    QCOMPARE(ChartLayout::ToolTip(model, {0, 4}), QStringLiteral("Energy\ne: 4 (50.0 %)"));
}

QTEST_GUILESS_MAIN(TestChartLayout)
#include "tst_ChartLayout.moc"
