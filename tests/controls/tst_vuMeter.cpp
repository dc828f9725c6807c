#include <QtTest>

#include <QPainter>

#include "GaugeProbes.h"
#include "controls/GaugeArt.h"
#include "controls/vuMeterDataUnit.h"
#include "controls/vuMeterExtended.h"
#include "controls/vuNeedle.h"

using namespace GaugeProbes;

namespace {
QImage white(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

std::unique_ptr<VuDataList> oneUnit(double min, double max, double length, double scale = 1,
                                    QRgb colour = 0)
{
    auto list = std::make_unique<VuDataList>();
    list->append(std::make_unique<vuMeterDataUnit>(min, max, min, colour, QImage(), std::nullopt,
                                                   std::nullopt, length, scale));
    return list;
}

void setValue(VuDataList &list, double value)
{
    list.at(0)->setValue(value);
    list.refresh();
}

// A gauge as the dashboard makes it, shown on the offscreen screen.
struct Gauge
{
    Gauge(QSize size, QPointF pivot, std::unique_ptr<VuDataList> data, uint precision = 0)
        : list(std::move(data))
    {
        gauge.resize(size);
        gauge.setGaugeFont(GaugeArt::DisplayFont());
        gauge.setNeedlePosition(pivot);
        gauge.setPrecision(precision);
        gauge.SetDataProvider(list.get());
    }
    QImage shot() { return gauge.grab().toImage(); }

    std::unique_ptr<VuDataList> list;
    vuMeterExtended gauge;
};

// Collects the regions the gauge is asked to paint.
class PaintSpy : public QObject
{
public:
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};
} // namespace

class TestVuMeter : public QObject
{
    Q_OBJECT

private slots:
    void dataUnitClampsOnlyThroughItsEnds();
    void vectorNeedleTurns_data();
    void vectorNeedleTurns();
    void graphicNeedleSteps();
    void graphicNeedleRestartsFromWhereItIs();
    void factoryPicksTheNeedle();
    void powerGaugePinsAndReadsWatts();
    void readoutPrecision_data();
    void readoutPrecision();
    void valueShowsOnlyAfterRefresh();
    void laterListsReuseNeedles();
    void emptyRangeDrawsNeedleAtLeftEnd();
    void screenshotsShowTheNeedle_data();
    void screenshotsShowTheNeedle();
    void valueChangeRepaintsOnlyNeedleAndReadout();
};

void TestVuMeter::dataUnitClampsOnlyThroughItsEnds()
{
    vuMeterDataUnit unit(0, 10, 20); // the constructor stores without clamping
    QCOMPARE(unit.value(), 20.0);
    unit.setMax(15);
    QCOMPARE(unit.value(), 15.0);
    unit.setMin(16);
    QCOMPARE(unit.value(), 16.0);
    unit.setValue(-3);
    QCOMPARE(unit.value(), -3.0);
    unit.setMin(-10);
    QCOMPARE(unit.value(), -3.0);
}

void TestVuMeter::vectorNeedleTurns_data()
{
    QTest::addColumn<double>("turn");
    QTest::newRow("straight up") << 0.0;
    QTest::newRow("58 left") << -58.0;
    QTest::newRow("58 right") << 58.0;
}

void TestVuMeter::vectorNeedleTurns()
{
    QFETCH(double, turn);
    vuNeedle needle(60, 0x000000);
    needle.render();
    needle.turn(turn);
    QCOMPARE(needle.rotation(), 180 + turn);

    QImage image = white(160);
    const QPointF pivot(80, 100);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        needle.paint(p, pivot);
    }
    QVERIFY(needleAlong(image, pivot, turn, 10, 50));
    QVERIFY(nothingDarkAlong(image, pivot, turn + 40, 15, 50));
    QVERIFY(needle.boundingRect(pivot).contains(alongNeedle(pivot, turn, 59)));
}

void TestVuMeter::graphicNeedleSteps()
{
    QImage picture(6, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    vuGraphicNeedle needle(picture, std::nullopt, true);
    QCOMPARE(needle.rotationPoint(), QPointF(3, 20));

    // 24 steps a second: twelve of them take half a second.
    needle.setStepInterval(1);
    QSignalSpy steps(&needle, &vuNeedleParent::changed);
    needle.turn(50);
    QVERIFY(needle.isTurning());
    QTRY_VERIFY(!needle.isTurning());
    QCOMPARE(steps.count(), 12);
    QCOMPARE(needle.rotation(), 50.0);

    // Less than one step away: no move.
    steps.clear();
    needle.turn(53);
    QVERIFY(!needle.isTurning());
    QCOMPARE(needle.rotation(), 50.0);
    QCOMPARE(steps.count(), 0);

    // Stops short of a target between steps, never beyond.
    needle.turn(60);
    QTRY_VERIFY(!needle.isTurning());
    QCOMPARE(steps.count(), 2);
    QVERIFY(needle.rotation() < 60 && needle.rotation() > 58);
}

void TestVuMeter::graphicNeedleRestartsFromWhereItIs()
{
    QImage picture(6, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    vuGraphicNeedle needle(picture);
    needle.setStepInterval(2);
    needle.turn(90);
    QTRY_VERIFY(needle.rotation() >= 20);
    const double reached = needle.rotation();
    QVERIFY(reached < 90);
    needle.turn(0);
    QTRY_VERIFY(!needle.isTurning());
    // Back down from where it stood, and not on towards 90.
    QVERIFY(needle.rotation() < 1e-9 + 0 && needle.rotation() > -1e-9);
    QVERIFY(reached > 0);
}

void TestVuMeter::factoryPicksTheNeedle()
{
    const vuMeterDataUnit vector(0, 10, 0, 0x123456, QImage(), std::nullopt, std::nullopt, 65);
    auto made = vuNeedleFactory::NeedleFactory(vector);
    QVERIFY(dynamic_cast<vuNeedle *>(made.get()));
    QCOMPARE(made->needleLen(), 65.0);
    QCOMPARE(made->color(), QRgb(0x123456));
    QCOMPARE(made->span(), 100.0);

    QImage picture(4, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    const vuMeterDataUnit graphic(0, 10, 0, 0, picture, QPointF(2, 28));
    made = vuNeedleFactory::NeedleFactory(graphic);
    QVERIFY(dynamic_cast<vuGraphicNeedle *>(made.get()));
    QCOMPARE(made->rotationPoint(), QPointF(2, 28));
}

void TestVuMeter::powerGaugePinsAndReadsWatts()
{
    Gauge g({240, 240}, {120, 160}, oneUnit(0, 1, 110, 1000));
    QCOMPARE(g.gauge.halfSweep(), 51);
    QVERIFY(g.gauge.isScaleLabelShown());
    QCOMPARE(g.gauge.scaleLabelText(), QStringLiteral("x1000"));

    setValue(*g.list, 1234.7);
    QCOMPARE(g.gauge.readoutText(), QStringLiteral("1234"));
    QCOMPARE(g.list->at(0)->needle()->rotation(), 180.0 + 51);

    g.shot();
    QStringList texts;
    for (const vuTickLabel &label : g.list->at(0)->tickArray())
        texts << label.text;
    QCOMPARE(texts, (QStringList{"1", ".75", ".5", ".25", "0"}));

    setValue(*g.list, 500);
    QCOMPARE(g.list->at(0)->needle()->rotation(), 180.0);
    setValue(*g.list, -20);
    QCOMPARE(g.list->at(0)->needle()->rotation(), 180.0 - 51);
    QCOMPARE(g.gauge.readoutText(), QStringLiteral("-20"));

    // A null list changes nothing.
    g.gauge.SetDataProvider(nullptr);
    QCOMPARE(g.gauge.dataProvider(), g.list.get());
}

void TestVuMeter::readoutPrecision_data()
{
    QTest::addColumn<uint>("precision");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one decimal") << 1u << 13.46 << "13.5";
    QTest::newRow("none, negative") << 0u << -0.7 << "0";
    QTest::newRow("none") << 0u << 96.9 << "96";
}

void TestVuMeter::readoutPrecision()
{
    QFETCH(uint, precision);
    QFETCH(double, value);
    QFETCH(QString, expected);
    Gauge g({150, 150}, {75, 100}, oneUnit(7, 16, 65), precision);
    setValue(*g.list, value);
    QCOMPARE(g.gauge.readoutText(), expected);
}

void TestVuMeter::valueShowsOnlyAfterRefresh()
{
    Gauge g({150, 150}, {75, 100}, oneUnit(0, 10, 65));
    g.list->at(0)->setValue(5);
    QCOMPARE(g.list->at(0)->needle()->value(), 0.0);
    g.list->refresh();
    QCOMPARE(g.list->at(0)->needle()->value(), 5.0);
    QCOMPARE(g.list->at(0)->needle()->rotation(), 180.0);

    // Below min after the value was set: stays below, needle at the left end.
    g.list->at(0)->setMin(6);
    QCOMPARE(g.list->at(0)->value(), 6.0);
    g.list->at(0)->setValue(2);
    g.list->refresh();
    QCOMPARE(g.list->at(0)->value(), 2.0);
    QCOMPARE(g.list->at(0)->needle()->rotation(), 180.0 - 58);
}

void TestVuMeter::laterListsReuseNeedles()
{
    Gauge g({150, 150}, {75, 100}, oneUnit(0, 10, 65, 1, 0x0000FF));
    setValue(*g.list, 7.5);
    vuNeedleParent *first = g.list->at(0)->needle();
    g.shot();
    QCOMPARE(g.list->at(0)->tickArray().size(), 6);

    // A new list reuses the needle by position, with its old length and colour,
    // and keeps the value the needle shows until the next refresh.
    auto second = std::make_unique<VuDataList>();
    second->append(std::make_unique<vuMeterDataUnit>(0, 12, 0, 0xFF0000, QImage(), std::nullopt,
                                                     std::nullopt, 30));
    second->append(std::make_unique<vuMeterDataUnit>(0, 14, 0, 0x00FF00, QImage(), std::nullopt,
                                                     std::nullopt, 40));
    g.gauge.SetDataProvider(second.get());
    g.list.reset();
    QCOMPARE(second->at(0)->needle(), first);
    QCOMPARE(first->needleLen(), 65.0);
    QCOMPARE(first->color(), QRgb(0x0000FF));
    // An extra unit gets a needle of its own.
    QVERIFY(second->at(1)->needle());
    QVERIFY(second->at(1)->needle() != first);
    QCOMPARE(second->at(1)->needle()->needleLen(), 40.0);

    const QImage shot = g.gauge.grab().toImage();
    QCOMPARE(first->value(), 7.5);
    QCOMPARE(first->rotation(), 180.0 + (2 * 58 * 7.5 / 12 - 58));
    QCOMPARE(second->at(0)->tickArray().size(), 4); // 0-12: three intervals
    QCOMPARE(second->at(1)->tickArray().size(), 5);
    QCOMPARE(second->at(1)->tickArray().at(1).text, QStringLiteral("10.5"));
    QVERIFY(!shot.isNull());
}

void TestVuMeter::emptyRangeDrawsNeedleAtLeftEnd()
{
    Gauge g({150, 150}, {75, 100}, oneUnit(0, 0, 65), 1);
    setValue(*g.list, 0);
    const QImage shot = g.shot();
    QCOMPARE(g.list->at(0)->needle()->rotation(), 180.0 - 58);
    QCOMPARE(g.gauge.readoutText(), QStringLiteral("0.0"));
    QVERIFY(needleAlong(shot, {75, 100}, -58, 12, 30));
}

void TestVuMeter::screenshotsShowTheNeedle_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QPointF>("pivot");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("file");

    QTest::newRow("150, three quarters") << 150 << QPointF(75, 100) << 16.0 << 1.0 << 13.75 << 29.0
                                         << "gauge-150.png";
    QTest::newRow("240 power, 1.5 of 2 kW") << 240 << QPointF(120, 160) << 2.0 << 1000.0 << 1500.0
                                            << 25.5 << "gauge-240.png";
}

void TestVuMeter::screenshotsShowTheNeedle()
{
    QFETCH(int, size);
    QFETCH(QPointF, pivot);
    QFETCH(double, max);
    QFETCH(double, scale);
    QFETCH(double, value);
    QFETCH(double, angle);
    QFETCH(QString, file);

    const double min = scale == 1 ? 7 : 0;
    Gauge g({size, size}, pivot, oneUnit(min, max, size == 240 ? 110 : 65, scale));
    if (size == 240)
        g.gauge.setBackgroundImage(GaugeArt::Dial({240, 240}, true));
    g.gauge.setTitle(QStringLiteral("Power"));
    g.gauge.setUnits(QStringLiteral("Watts"));
    setValue(*g.list, value);
    const QImage shot = g.shot();
    saveArtifact(shot, file);

    const double reach = size == 240 ? 70 : 40;
    QVERIFY(needleTurned(shot, pivot, angle, 12, reach));
    // Light dial face round the pivot, bevel or not.
    QVERIFY(qGray(shot.pixel((pivot + QPointF(-size / 5.0, 10)).toPoint())) > 170);
    // The corners outside the round dial stay transparent.
    QCOMPARE(qAlpha(shot.pixel(1, 1)), 0);
}

void TestVuMeter::valueChangeRepaintsOnlyNeedleAndReadout()
{
    Gauge g({150, 150}, {75, 100}, oneUnit(7, 16, 65), 1);
    g.gauge.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g.gauge));
    setValue(*g.list, 8);
    QCoreApplication::processEvents();

    PaintSpy spy;
    g.gauge.installEventFilter(&spy);
    setValue(*g.list, 15);
    QTRY_VERIFY(spy.paints > 0);
    const QRect bounds = spy.painted.boundingRect();
    // Where the needle was and is, and the readout; not the dial's top or corners.
    const double before = 2 * 58 * (8.0 - 7) / 9 - 58;
    QVERIFY(spy.painted.contains(alongNeedle({75, 100}, before, 30).toPoint()));
    QVERIFY(spy.painted.contains(alongNeedle({75, 100}, 58, 30).toPoint()));
    QVERIFY(spy.painted.contains(QPoint(75, 125)));
    QVERIFY(!spy.painted.contains(QPoint(75, 8)));
    QVERIFY(!spy.painted.contains(QPoint(5, 145)));
    QVERIFY(bounds.width() * bounds.height() < 150 * 150);

    // The same value again paints nothing.
    spy.paints = 0;
    setValue(*g.list, 15);
    QCoreApplication::processEvents();
    QCOMPARE(spy.paints, 0);
}

QTEST_MAIN(TestVuMeter)
#include "tst_vuMeter.moc"
