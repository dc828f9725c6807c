#include <QtTest>

#include <QMenu>
#include <QToolTip>

#include "chart/Chart.h"
#include "chart/ChartRenderer.h"
#include "chart/Loading.h"

namespace {
const QColor HOST_BACKGROUND(Qt::white);

// A white window holding the component at its origin, as a menu would.
struct Host
{
    QWidget window;
    Chart *chart = new Chart(&window);

    Host()
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, HOST_BACKGROUND);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(int(Chart::DEFAULT_WIDTH), int(Chart::DEFAULT_HEIGHT));
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // What the window shows, saved under the test artefacts.
    QImage shot(const QString &name)
    {
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QString dir = qEnvironmentVariable("VANTREL_TEST_ARTIFACTS");
        if (dir.isEmpty())
            dir = QDir::tempPath() + QStringLiteral("/vantrel-test-artifacts");
        dir += QStringLiteral("/chart");
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image;
    }
};

bool near(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QColor at(const QImage &image, QPointF p)
{
    return image.pixelColor(qFloor(p.x()), qFloor(p.y()));
}

// Pixels of the rectangle (clipped to the image) near the colour.
int countNear(const QImage &image, const QRectF &area, QColor color, int tolerance)
{
    const QRect r = area.toAlignedRect().intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += near(image.pixelColor(x, y), color, tolerance);
    }
    return count;
}

QRectF around(QPointF p, qreal radius)
{
    return QRectF(p - QPointF(radius, radius), p + QPointF(radius, radius));
}

const QString BAR_COLOR = QStringLiteral("#d2452b");
const QString LINE_COLOR = QStringLiteral("#2e8b57");

// Eight categories labelled every fourth, as the data menu spaces its labels;
// the values stay between 12 and 13.5 on a 10 to 15 axis, so the band from
// 14 to 15 is empty.
QString description(const QString &series)
{
    return QStringLiteral(R"({
        "title": "Battery Voltage",
        "xAxis": {"title": "Time", "labels": ["09:30","","","","10:30","","",""]},
        "yAxis": {"title": "Volts", "min": 10, "max": 15, "step": 1},
        "series": [%1]
    })")
        .arg(series);
}

QString series(const QString &type, const QString &color, const QString &name = QString())
{
    return QStringLiteral(R"({"type": "%1", "name": "%2", "color": "%3",
                             "values": [12.0, 12.4, 13.1, null, 12.8, 13.5, 13.2, 12.9]})")
        .arg(type, name, color);
}
} // namespace

class TestChart : public QObject
{
    Q_OBJECT

private slots:
    void showsLoadingBoxCentred_data();
    void showsLoadingBoxCentred();
    void spinnerTurnsEveryFrame();
    void loadingTextTakesEffectAtFirstShow();
    void descriptionBeforeShowIsDrawnOnShow();
    void storedSizeDoesNotScale();
    void windowResizeLaysOutBuiltChartOnly();
    void errorPanelThenChart();
    void drawsEachElementType_data();
    void drawsEachElementType();
    void drawsRadarChart();
    void drawsPieChart();
    void drawsOddDescriptionsWithoutFault_data();
    void drawsOddDescriptionsWithoutFault();
    void toolTipNamesValueUnderPointer();
    void contextMenuNamesComponentAndVersion();
};

void TestChart::showsLoadingBoxCentred_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<bool>("setSize");

    QTest::newRow("stored size 700 x 500") << 700.0 << 500.0 << false;
    QTest::newRow("size set first") << 430.0 << 280.0 << true;
}

void TestChart::showsLoadingBoxCentred()
{
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(bool, setSize);

    Host host;
    if (setSize) {
        host.chart->setWidth(width);
        host.chart->setHeight(height);
    }
    QVERIFY(host.show());
    QCOMPARE(host.chart->content(), Chart::Content::LoadingBox);
    const Loading *loading = host.chart->loadingBox();
    QVERIFY(loading);
    QCOMPARE(loading->text(), QStringLiteral("Loading..."));

    const QRectF box = loading->boxRect();
    QVERIFY(qAbs(box.center().x() - width / 2) < 0.01);
    QVERIFY(qAbs(box.center().y() - height / 2) < 0.01);
    const QRectF spinner = loading->spinnerRect();
    QVERIFY(spinner.left() > box.right());

    const QImage image = host.shot(QStringLiteral("loading-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    // Light grey fill in the box's padding, black text inside, dark dots in
    // the spinner, the window's white around them.
    QVERIFY(near(at(image, QPointF(box.left() + 2.5, box.center().y())), QColor(Loading::BOX_FILL), 2));
    QVERIFY(countNear(image, box.adjusted(5, 5, -5, -5), Qt::black, 40) > 10);
    QVERIFY(countNear(image, spinner, QColor(Loading::DOT_DARK), 30) > 0);
    QVERIFY(near(at(image, QPointF(box.left() - 20, box.center().y())), HOST_BACKGROUND, 0));
    QVERIFY(near(at(image, QPointF(box.center().x(), box.top() - 20)), HOST_BACKGROUND, 0));
    QVERIFY(near(at(image, QPointF(2, 2)), HOST_BACKGROUND, 0));
}

void TestChart::spinnerTurnsEveryFrame()
{
    Host host;
    QVERIFY(host.show());
    Loading *loading = host.chart->loadingBox();
    QVERIFY(loading);

    const qreal start = loading->angle();
    loading->advanceFrame();
    QCOMPARE(loading->angle(), std::fmod(start + 5, 360.0));
    for (int i = 0; i < 71; ++i)
        loading->advanceFrame();
    QCOMPARE(loading->angle(), start);

    // The display's frames keep it turning, also while hidden.
    host.chart->hide();
    const qreal before = loading->angle();
    QTRY_VERIFY_WITH_TIMEOUT(loading->angle() != before, 2000);
}

void TestChart::loadingTextTakesEffectAtFirstShow()
{
    Host host;
    host.chart->setLoadingString(QStringLiteral("Reading the log"));
    QVERIFY(host.show());
    QCOMPARE(host.chart->loadingBox()->text(), QStringLiteral("Reading the log"));

    host.chart->setLoadingString(QStringLiteral("Later"));
    QCOMPARE(host.chart->loadingString(), QStringLiteral("Later"));
    QCOMPARE(host.chart->loadingBox()->text(), QStringLiteral("Reading the log"));
    host.chart->hide();
    host.chart->show();
    QCOMPARE(host.chart->loadingBox()->text(), QStringLiteral("Reading the log"));
}

void TestChart::descriptionBeforeShowIsDrawnOnShow()
{
    Host host;
    QSignalSpy shown(host.chart, &Chart::onShow);
    host.chart->setChartData(description(series(QStringLiteral("bar"), BAR_COLOR)));
    QCOMPARE(host.chart->content(), Chart::Content::Nothing);
    QVERIFY(!host.chart->built());
    QCOMPARE(shown.count(), 0);

    QVERIFY(host.show());
    QCOMPARE(host.chart->content(), Chart::Content::ChartDrawn);
    QVERIFY(host.chart->built());
    QVERIFY(!host.chart->loadingBox());
    QVERIFY(host.chart->findChildren<Loading *>().isEmpty());
    QCOMPARE(shown.count(), 1);

    // The description stays stored; load() draws it again.
    host.chart->load();
    QCOMPARE(shown.count(), 2);
    QCOMPARE(host.chart->chartData(), description(series(QStringLiteral("bar"), BAR_COLOR)));
}

void TestChart::storedSizeDoesNotScale()
{
    Host host;
    host.chart->setChartData(description(series(QStringLiteral("bar"), BAR_COLOR)));
    QVERIFY(host.show());
    const QImage before = host.shot(QStringLiteral("size-before"));
    const QRectF plot = host.chart->chartGeometry().plot;

    host.chart->setWidth(400);
    QCOMPARE(host.chart->width(), 400.0);
    QCOMPARE(host.chart->QWidget::width(), 400);
    QCOMPARE(host.chart->height(), 500.0);
    QCOMPARE(host.chart->chartGeometry().plot, plot);
    const QImage after = host.shot(QStringLiteral("size-after"));
    QCOMPARE(after.copy(0, 0, 400, 500), before.copy(0, 0, 400, 500));
    // Beyond the stored width the component draws nothing any more.
    QVERIFY(near(at(after, QPointF(500, plot.center().y())), HOST_BACKGROUND, 0));

    // The next drawing lays the chart out in the stored size.
    host.chart->load();
    QVERIFY(host.chart->chartGeometry().plot.right() <= 400 - 10);
}

void TestChart::windowResizeLaysOutBuiltChartOnly()
{
    Host host;
    QSignalSpy shown(host.chart, &Chart::onShow);
    QVERIFY(host.show());
    host.window.resize(650, 450);
    QCOMPARE(shown.count(), 0);
    QCOMPARE(host.chart->content(), Chart::Content::LoadingBox);

    host.chart->setChartData(description(series(QStringLiteral("line"), LINE_COLOR)));
    QCOMPARE(shown.count(), 1);
    host.chart->setHeight(300);
    QCOMPARE(host.chart->chartGeometry().size, QSizeF(700, 500));
    host.window.resize(700, 500);
    QCOMPARE(shown.count(), 2);
    QCOMPARE(host.chart->chartGeometry().size, QSizeF(700, 300));
}

void TestChart::errorPanelThenChart()
{
    Host host;
    QVERIFY(host.show());
    QSignalSpy shown(host.chart, &Chart::onShow);

    const QString broken = QStringLiteral("{\n  \"series\": [\n    {\"type\": \"bar\" \"values\": [1]}\n  ]\n}");
    host.chart->setChartData(broken);
    QCOMPARE(host.chart->content(), Chart::Content::ErrorPanel);
    QVERIFY(!host.chart->loadingBox());
    QVERIFY(host.chart->error().hasPosition());
    QCOMPARE(host.chart->error().line, 3);
    QCOMPARE(host.chart->error().lines.size(), 3);
    QCOMPARE(shown.count(), 0);
    QImage image = host.shot(QStringLiteral("error-syntax"));
    QVERIFY(near(at(image, QPointF(680, 480)), QColor(ChartRenderer::ERROR_BACKGROUND), 2));
    QVERIFY(countNear(image, QRectF(0, 240, 20, 20), QColor(ChartRenderer::ERROR_COLOR), 20) > 0);
    QVERIFY(countNear(image, QRectF(20, 20, 400, 30), QColor(ChartRenderer::ERROR_COLOR), 40) > 10);

    // The text stays stored: drawing it again gives the same panel.
    QCOMPARE(host.chart->chartData(), broken);
    host.chart->load();
    QCOMPARE(host.chart->content(), Chart::Content::ErrorPanel);

    host.chart->setChartData(description(series(QStringLiteral("bar"), BAR_COLOR)));
    QCOMPARE(host.chart->content(), Chart::Content::ChartDrawn);
    QCOMPARE(shown.count(), 1);

    // A description that parses but lacks its series replaces the chart with
    // the panel and its message; nothing of the chart is left.
    host.chart->setChartData(QStringLiteral(R"({"title": "No data"})"));
    QCOMPARE(host.chart->content(), Chart::Content::ErrorPanel);
    QVERIFY(!host.chart->error().hasPosition());
    QVERIFY(host.chart->error().message.contains(QStringLiteral("\"series\"")));
    QVERIFY(host.chart->model().series.isEmpty());
    image = host.shot(QStringLiteral("error-missing-series"));
    QCOMPARE(countNear(image, image.rect(), QColor(BAR_COLOR), 10), 0);
    QVERIFY(host.chart->built());
}

void TestChart::drawsEachElementType_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("bars");
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("solid");

    for (const QString &type : ChartDescription::AXES_TYPES) {
        const bool bar = type != QStringLiteral("line");
        QTest::newRow(qPrintable(type)) << description(series(type, bar ? BAR_COLOR : LINE_COLOR, QStringLiteral("Vbatt")))
                                        << bar << !bar << (bar && type != QStringLiteral("bar_sketch"));
    }
    QTest::newRow("bar and line")
        << description(series(QStringLiteral("bar"), BAR_COLOR, QStringLiteral("Bars")) + QLatin1Char(',') +
                       series(QStringLiteral("line"), LINE_COLOR, QStringLiteral("Line")))
        << true << true << true;
}

void TestChart::drawsEachElementType()
{
    QFETCH(QString, json);
    QFETCH(bool, bars);
    QFETCH(bool, line);
    QFETCH(bool, solid);

    Host host;
    host.chart->setChartData(json);
    QVERIFY(host.show());
    QCOMPARE(host.chart->content(), Chart::Content::ChartDrawn);
    const ChartGeometry &g = host.chart->chartGeometry();
    const QImage image = host.shot(QStringLiteral("chart-%1").arg(QTest::currentDataTag()).replace(' ', '-'));

    const QColor barColor = QColor::fromString(BAR_COLOR);
    const QColor lineColor = QColor::fromString(LINE_COLOR);
    const QColor white(Qt::white);
    const qreal emptyBand = g.yOf(14.5);

    // Background: between categories low in the plot, and in the empty band.
    for (qsizetype i = 0; i + 1 < g.categoryCentres.size(); ++i) {
        const qreal between = (g.categoryCentres[i] + g.categoryCentres[i + 1]) / 2;
        QVERIFY(near(at(image, QPointF(between, g.yOf(10.5))), white, 0));
        QVERIFY(near(at(image, QPointF(g.categoryCentres[i], emptyBand)), white, 0));
    }
    // Nothing at all where the value is missing.
    const QRectF missing(g.categoryCentres[3] - g.categoryWidth / 2 + 1, g.plot.top() + 1, g.categoryWidth - 2,
                         g.plot.height() - 2);
    QCOMPARE(countNear(image, missing, barColor, 40), 0);

    if (bars) {
        const QList<std::optional<QRectF>> &rects = g.series[0].bars;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            if (i == 3) {
                QVERIFY(!rects[i]);
                continue;
            }
            QVERIFY(rects[i]);
            const QRectF inside = rects[i]->adjusted(4, 4, -4, -4);
            QVERIFY2(countNear(image, inside, barColor, 30) > inside.width() * inside.height() / 20,
                     qPrintable(QStringLiteral("bar %1").arg(i)));
            // Solid bars are filled down to where they stand.
            if (solid) {
                QVERIFY(near(at(image, QPointF(rects[i]->center().x(), rects[i]->bottom() - 3)), barColor, 30));
                QVERIFY(near(at(image, rects[i]->center()), barColor, 30));
            }
            // The bar stops at its value: white just above it (and its cap).
            QVERIFY(near(at(image, QPointF(rects[i]->center().x(), rects[i]->top() - rects[i]->width() / 2 - 3)),
                         white, 0));
        }
    }
    if (line) {
        const qsizetype s = g.series.size() - 1;
        const QList<std::optional<QPointF>> &points = g.series[s].points;
        for (qsizetype i = 0; i < points.size(); ++i) {
            if (i == 3) {
                QVERIFY(!points[i]);
                continue;
            }
            QVERIFY(near(at(image, *points[i]), lineColor, 10));
            if (i + 1 < points.size() && points[i + 1]) {
                const QPointF middle = (*points[i] + *points[i + 1]) / 2;
                QVERIFY2(countNear(image, around(middle, 1.5), lineColor, 30) > 0,
                         qPrintable(QStringLiteral("segment %1").arg(i)));
            }
        }
        // The line breaks at the missing value.
        for (const qsizetype i : {2, 4}) {
            const QPointF halfway = (*points[i] + QPointF(g.categoryCentres[3], points[i]->y())) / 2;
            QCOMPARE(countNear(image, around(halfway, 3), lineColor, 60), 0);
        }
    }
    // The keys carry the series' colours.
    for (const ChartKeyGeometry &key : g.keys) {
        const QColor c = host.chart->model().series[key.series].color;
        QVERIFY(near(at(image, key.swatch.center()), c, 0));
    }
}

// A colour laid over white with the given opacity.
QColor overWhite(QColor c, qreal alpha)
{
    const auto mix = [&](int v) { return qRound(255 * (1 - alpha) + v * alpha); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

void TestChart::drawsRadarChart()
{
    Host host;
    QSignalSpy shown(host.chart, &Chart::onShow);
    host.chart->setChartData(QStringLiteral(R"({"title": "Daily peaks",
        "xAxis": {"labels": ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]},
        "yAxis": {"min": 0, "max": 10, "step": 2},
        "series": [
            {"type": "radar", "name": "kWh", "color": "%1", "values": [8, 6, 9, 7, 8, 5]},
            {"type": "radar", "name": "Hours", "color": "%2", "values": [3, 4, null, 2, 3, 4]}]})")
                                 .arg(BAR_COLOR, LINE_COLOR));
    QVERIFY(host.show());
    QCOMPARE(host.chart->content(), Chart::Content::ChartDrawn);
    QCOMPARE(shown.size(), 0); // only charts with axes send it
    const ChartGeometry &g = host.chart->chartGeometry();
    QCOMPARE(g.kind, ChartKind::Radar);
    QCOMPARE(g.spokes.size(), 6);
    const QImage image = host.shot(QStringLiteral("chart-radar"));
    const QColor kWh = QColor::fromString(BAR_COLOR);
    const QColor hours = QColor::fromString(LINE_COLOR);

    // Every point carries its series' colour.
    for (const std::optional<QPointF> &p : g.series[0].points)
        QVERIFY(near(at(image, *p), kWh, 10));
    for (const std::optional<QPointF> &p : g.series[1].points)
        if (p)
            QVERIFY(near(at(image, *p), hours, 10));
    // The whole outline is filled lightly; the one with a gap is not. Between
    // the two outlines on a spoke lies the first one's fill alone.
    // (Between Mon and Tue, clear of the spokes, the rings and the other outline.)
    const qreal between = qDegreesToRadians(30.0);
    const QPointF inKWh = g.centre + QPointF(std::sin(between), -std::cos(between)) * g.radius * 0.43;
    QVERIFY(near(at(image, inKWh), overWhite(kWh, ChartRenderer::RADAR_FILL_ALPHA), 8));
    const QPointF insideHours = g.centre + (g.spokes[4].end - g.centre) * 0.15 + QPointF(3, 0);
    QVERIFY(!near(at(image, insideHours), overWhite(hours, ChartRenderer::RADAR_FILL_ALPHA), 4));
    // Beyond the outlines, between two spokes on the outer ring: the grid.
    const QPointF rim = (g.spokes[0].end + g.spokes[1].end) / 2;
    QVERIFY(countNear(image, around(rim, 1.5), QColor(ChartRenderer::GRID_COLOR), 12) > 0);
    QVERIFY(near(at(image, g.centre + (rim - g.centre) * 0.97 + QPointF(0, 4)), Qt::white, 0));
    // Each spoke's label is written beyond its end, inside the component.
    for (const ChartSpoke &spoke : g.spokes) {
        QVERIFY(QRectF(0, 0, host.chart->width(), host.chart->height()).contains(spoke.label));
        QVERIFY(countNear(image, spoke.label, QColor(0x333333), 60) > 3);
    }
    for (const ChartKeyGeometry &key : g.keys)
        QVERIFY(near(at(image, key.swatch.center()), host.chart->model().series[key.series].color, 0));

    // Pointing at a point names it.
    QTest::mouseMove(host.chart, g.series[0].points[2]->toPoint());
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("kWh\nWed: 9"));
}

void TestChart::drawsPieChart()
{
    Host host;
    QSignalSpy shown(host.chart, &Chart::onShow);
    host.chart->setChartData(QStringLiteral(R"({"title": "Energy by source",
        "xAxis": {"labels": ["Solar", "Wind", "Hydro", "Grid"]},
        "series": [{"type": "pie", "name": "kWh", "values": [6, 3, 0, 1]}]})"));
    QVERIFY(host.show());
    QCOMPARE(host.chart->content(), Chart::Content::ChartDrawn);
    QCOMPARE(shown.size(), 0);
    const ChartGeometry &g = host.chart->chartGeometry();
    QCOMPARE(g.kind, ChartKind::Pie);
    QCOMPARE(g.slices.size(), 3);
    const QImage image = host.shot(QStringLiteral("chart-pie"));

    for (const ChartSlice &slice : g.slices) {
        // Near the rim, half way through the slice: the slice's colour.
        const qreal middle = qDegreesToRadians(90 - slice.startAngle - slice.spanAngle / 2);
        const QPointF p = g.centre + QPointF(std::sin(middle), -std::cos(middle)) * g.radius * 0.88;
        const QColor colour = ChartRenderer::SliceColor(slice.category, 4);
        QVERIFY2(near(at(image, p), colour, 6), qPrintable(QString::number(slice.category)));
        // Its share written where the layout put it, in a colour that reads on it.
        QVERIFY(countNear(image, around(slice.labelCentre, 6), colour, 6) < int(12 * 12));
        QVERIFY(!near(at(image, slice.labelCentre + QPointF(0, 0)), Qt::white, 0));
    }
    // Hydro has no slice: its colour is nowhere in the pie.
    const QRectF pie(g.centre - QPointF(g.radius, g.radius), QSizeF(2 * g.radius, 2 * g.radius));
    QCOMPARE(countNear(image, pie, ChartRenderer::SliceColor(2, 4), 3), 0);
    // Outside the circle, the background.
    QVERIFY(near(at(image, pie.topLeft() + QPointF(3, 3)), Qt::white, 0));
    // The keys name the slices in their colours.
    QCOMPARE(g.keys.size(), 3);
    for (const ChartKeyGeometry &key : g.keys)
        QVERIFY(near(at(image, key.swatch.center()), ChartRenderer::SliceColor(key.category, 4), 0));

    const qreal wind = qDegreesToRadians(90 - g.slices[1].startAngle - g.slices[1].spanAngle / 2);
    QTest::mouseMove(host.chart, (g.centre + QPointF(std::sin(wind), -std::cos(wind)) * g.radius * 0.5).toPoint());
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("kWh\nWind: 3 (30.0 %)"));
}

void TestChart::drawsOddDescriptionsWithoutFault_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("drawn");

    QString many = QStringLiteral(R"({"series": [{"type": "bar_sketch", "values": [)");
    for (int i = 0; i < 5000; ++i)
        many += QString::number(i % 17) + QLatin1Char(',');
    many += QStringLiteral("1]}, {\"type\": \"line\", \"values\": [1, 2]}]}");

    QTest::newRow("5000 categories") << many << 700.0 << true;
    QTest::newRow("extreme values") << R"({"series": [{"type": "bar_round3d", "values": [-1e100, 1e100, 0]}]})"
                                    << 700.0 << true;
    QTest::newRow("all missing") << R"({"series": [{"type": "line", "values": [null, null]}]})" << 700.0 << true;
    QTest::newRow("no values") << R"({"series": [{"type": "bar", "values": []}]})" << 700.0 << true;
    QTest::newRow("only negative bars") << R"({"series": [{"type": "bar_round3d", "values": [-3, -1]}]})" << 700.0
                                        << true;
    QTest::newRow("tiny size") << description(series(QStringLiteral("bar_sketch"), BAR_COLOR, QStringLiteral("a")))
                               << 12.0 << true;
    QTest::newRow("zero size") << description(series(QStringLiteral("bar_round3d"), BAR_COLOR)) << 0.0 << true;
    QTest::newRow("long lines before the error") << QString(QStringLiteral("{\"title\": \"") + QString(3000, 'x') +
                                                            QStringLiteral("\",\n") + QStringLiteral("\n").repeated(200) +
                                                            QStringLiteral("oops"))
                                                 << 700.0 << false;
    QTest::newRow("pie of nothing") << R"({"series": [{"type": "pie", "values": [0, null]}]})" << 700.0 << true;
    QTest::newRow("pie of 40 slices")
        << QStringLiteral(R"({"series": [{"type": "pie", "values": [%1]}]})").arg(QString("1,").repeated(39) + "1e100")
        << 700.0 << true;
    QTest::newRow("tiny radar") << R"({"series": [{"type": "radar", "values": [1, 2, 3]}]})" << 12.0 << true;
    QTest::newRow("error in small size") << QStringLiteral("{\n\n]") << 40.0 << false;
    QTest::newRow("binary junk") << QString::fromLatin1("\x01\x02{\xff\"") << 700.0 << false;
}

void TestChart::drawsOddDescriptionsWithoutFault()
{
    QFETCH(QString, json);
    QFETCH(qreal, width);
    QFETCH(bool, drawn);

    Host host;
    host.chart->setWidth(width);
    host.chart->setHeight(width * 5 / 7);
    host.chart->setChartData(json);
    QVERIFY(host.show());
    QCOMPARE(host.chart->content(), drawn ? Chart::Content::ChartDrawn : Chart::Content::ErrorPanel);
    const QImage image = host.shot(QStringLiteral("odd-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(!image.isNull());
}

void TestChart::toolTipNamesValueUnderPointer()
{
    Host host;
    host.chart->setChartData(description(series(QStringLiteral("bar"), BAR_COLOR, QStringLiteral("Vbatt"))));
    QVERIFY(host.show());
    const QRectF bar = *host.chart->chartGeometry().series[0].bars[4];
    QTest::mouseMove(host.chart, bar.center().toPoint());
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Vbatt\n10:30: 12.8"));
    QTest::mouseMove(host.chart, QPoint(2, 2));
    QTRY_VERIFY(QToolTip::text().isEmpty());
}

void TestChart::contextMenuNamesComponentAndVersion()
{
    Chart chart;
    QCOMPARE(chart.getVersion(), Chart::VERSION);
    QVERIFY(!Chart::VERSION.isEmpty());
    const QMenu *menu = chart.findChild<QMenu *>();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), Chart::NAME + QStringLiteral(" ") + Chart::VERSION);
    QVERIFY(!menu->actions().first()->isEnabled());
}

QTEST_MAIN(TestChart)
#include "tst_Chart.moc"
