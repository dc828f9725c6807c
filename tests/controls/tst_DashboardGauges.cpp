#include <QtTest>

#include "GaugeProbes.h"
#include "controls/AuxLamp.h"
#include "controls/DashboardGauges.h"
#include "controls/StatusPanel.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/vuMeterDataUnit.h"
#include "controls/vuMeterExtended.h"

using namespace GaugeProbes;
using G = DashboardGauges;

namespace {
QVariantList run(double volts, double input, double amps, double kWh, double watts, uint flags1 = 0)
{
    return {volts, input, amps, kWh, watts, qlonglong(flags1), qlonglong(0x1000),
            QStringLiteral("Shed"), qlonglong(0), QStringLiteral("0.0.0.0"), qlonglong(502)};
}

vuMeterDataUnit *unit(const G &d, G::Gauge g)
{
    VuDataList *list = d.gauge(g)->dataProvider();
    return list && list->size() == 1 ? list->at(0) : nullptr;
}
} // namespace

class TestDashboardGauges : public QObject
{
    Q_OBJECT

private slots:
    void layOutSizesGaugesFromTheModel();
    void measuresFollowTheLayoutScale();
    void growthLaysGaugesOutOneStepPerResponse();
    void energyGrowsByTwo();
    void fixedBatteryRange();
    void responseBeforeLayOutMovesNothing();
    void lampsFollowTheAuxBits_data();
    void lampsFollowTheAuxBits();
    void dashboardShowsCachedValues();
    void dashboardsShareDialsAndHiddenOnesHoldNone();
};

void TestDashboardGauges::layOutSizesGaugesFromTheModel()
{
    G d;
    QCOMPARE(d.size(), QSize(769, 473));
    d.Ranges().SetFromModel(24, 150, 94);
    QVERIFY(!unit(d, G::POWER));
    d.LayOut();

    struct Expect
    {
        G::Gauge g;
        double min, max, scale;
        QString title, units;
        uint precision;
    };
    const Expect expected[] = {
        {G::POWER, 0, 1, 1000, "Power", "Watts", 0},
        {G::ENERGY, 0, 10, 1, "Energy", "kWh", 1},
        {G::BATTERY_VOLTS, 14, 33, 1, "Battery", "Volts", 1},
        {G::BATTERY_AMPS, 0, 94, 1, "Battery", "Amps", 1},
        {G::INPUT_VOLTS, 0, 150, 1, "Input", "Volts", 0},
    };
    for (const Expect &e : expected) {
        const vuMeterDataUnit *u = unit(d, e.g);
        QVERIFY(u);
        QCOMPARE(u->min(), e.min);
        QCOMPARE(u->max(), e.max);
        QCOMPARE(u->value(), e.min);
        QCOMPARE(u->scale(), e.scale);
        QCOMPARE(u->color(), QRgb(0));
        const vuMeterExtended *gauge = d.gauge(e.g);
        QCOMPARE(gauge->title(), e.title);
        QCOMPARE(gauge->units(), e.units);
        QCOMPARE(gauge->precision(), e.precision);
        QVERIFY(gauge->isVisibleTo(&d));
        const bool power = e.g == G::POWER;
        QCOMPARE(gauge->size(), power ? QSize(240, 240) : QSize(150, 150));
        QCOMPARE(gauge->needlePosition(), power ? QPointF(120, 160) : QPointF(75, 100));
        QCOMPARE(u->length(), power ? 110.0 : 65.0);
    }
    QVERIFY(d.gauge(G::POWER)->isScaleLabelShown());
    QCOMPARE(d.lamp(1)->toolTip(), QStringLiteral("AUX 1 Status"));
    QCOMPARE(d.lamp(2)->toolTip(), QStringLiteral("AUX 2 Status"));

    // Ranges computed later reach the gauges at the next layout pass only.
    d.Ranges().SetFromModel(48, 250, 55);
    QCOMPARE(unit(d, G::BATTERY_VOLTS)->max(), 33.0);
    d.LayOut();
    QCOMPARE(unit(d, G::BATTERY_VOLTS)->min(), 28.0);
    QCOMPARE(unit(d, G::BATTERY_VOLTS)->max(), 67.0);
}

void TestDashboardGauges::measuresFollowTheLayoutScale()
{
    G d(2);
    d.LayOut();
    QCOMPARE(d.size(), QSize(1538, 946));
    QCOMPARE(d.gauge(G::POWER)->size(), QSize(480, 480));
    QCOMPARE(d.gauge(G::ENERGY)->needlePosition(), QPointF(150, 200));
    QCOMPARE(unit(d, G::ENERGY)->length(), 130.0);
    QCOMPARE(d.lamp(1)->size(), QSize(60, 60));
    QCOMPARE(d.MonitorGeometry().size(), QSize(890, 270));
    QCOMPARE(d.MinimizeGeometry().size(), QSize(160, 30));
    // The monitor and Minimize lie clear of every gauge.
    for (int g = 0; g < G::GAUGE_COUNT; ++g) {
        QVERIFY(!d.gauge(G::Gauge(g))->geometry().intersects(d.MonitorGeometry()));
        QVERIFY(!d.gauge(G::Gauge(g))->geometry().intersects(d.MinimizeGeometry()));
    }
}

void TestDashboardGauges::growthLaysGaugesOutOneStepPerResponse()
{
    G d;
    d.LayOut();
    QSignalSpy grown(&d, &G::RangesGrown);
    QList<double> maxima;
    for (int response = 0; response < 5; ++response) {
        d.ApplyRunValues(run(13, 90, 30, 2, 4500));
        QCoreApplication::processEvents();
        maxima << unit(d, G::POWER)->max();
    }
    QCOMPARE(maxima, (QList<double>{2, 3, 4, 5, 5}));
    QCOMPARE(grown.count(), 4);
    QCOMPARE(d.PowerMeterMax(), 5u);
    // The needle keeps its value across the new layout.
    QCOMPARE(d.gauge(G::POWER)->readoutText(), QStringLiteral("4500"));

    // 1000 W against a 1 kW maximum does not grow it.
    G fresh;
    fresh.LayOut();
    QVERIFY(!fresh.ApplyRunValues(run(13, 90, 30, 2, 1000)));
    QVERIFY(fresh.ApplyRunValues(run(13, 90, 30, 2, 1001)));
    QCOMPARE(fresh.PowerMeterMax(), 2u);
}

void TestDashboardGauges::energyGrowsByTwo()
{
    G d;
    d.LayOut();
    QVERIFY(!d.ApplyRunValues(run(13, 90, 30, 10.0, 0)));
    QVERIFY(d.ApplyRunValues(run(13, 90, 30, 10.1, 0)));
    QCOMPARE(d.EnergyMeterMax(), 12u);
    QTRY_COMPARE(unit(d, G::ENERGY)->max(), 12.0);
}

void TestDashboardGauges::fixedBatteryRange()
{
    G d;
    d.Ranges().SetFromModel(12, 150, 96);
    d.LayOut();
    d.SetBatteryMeter(10, 15);
    QTRY_COMPARE(unit(d, G::BATTERY_VOLTS)->min(), 10.0);
    QCOMPARE(unit(d, G::BATTERY_VOLTS)->max(), 15.0);
    d.Ranges().SetFromModel(24, 150, 94);
    d.LayOut();
    QCOMPARE(unit(d, G::BATTERY_VOLTS)->max(), 15.0);
}

void TestDashboardGauges::responseBeforeLayOutMovesNothing()
{
    G d;
    QVERIFY(d.ApplyRunValues(run(13, 90, 30, 2, 2500, 0xC000)));
    QVERIFY(!d.lamp(1)->isActive());
    QVERIFY(!d.IsLaidOut());
    QVERIFY(!d.ApplyRunValues(QVariantList{13.0, 90.0})); // too short
    // Growth still counts: the first layout shows the grown range.
    d.LayOut();
    QCOMPARE(unit(d, G::POWER)->max(), 2.0);
    QCOMPARE(d.lamp(1)->toolTip(), QStringLiteral("AUX 1 Status"));
}

void TestDashboardGauges::lampsFollowTheAuxBits_data()
{
    QTest::addColumn<uint>("flags");
    QTest::addColumn<bool>("aux1");
    QTest::addColumn<bool>("aux2");
    QTest::newRow("none") << 0x3FFFu << false << false;
    QTest::newRow("aux 1") << 0x4000u << true << false;
    QTest::newRow("aux 2") << 0x8000u << false << true;
    QTest::newRow("both") << 0xC000u << true << true;
}

void TestDashboardGauges::lampsFollowTheAuxBits()
{
    QFETCH(uint, flags);
    QFETCH(bool, aux1);
    QFETCH(bool, aux2);
    G d;
    d.LayOut();
    d.ApplyRunValues(run(13, 90, 30, 2, 500, flags));
    QCOMPARE(d.lamp(1)->isActive(), aux1);
    QCOMPARE(d.lamp(2)->isActive(), aux2);
    QCOMPARE(d.lamp(1)->toolTip(), aux1 ? QStringLiteral("AUX 1 active at 12V") : QStringLiteral("AUX 1 Off"));
    QCOMPARE(d.lamp(2)->toolTip(), aux2 ? QStringLiteral("AUX 2 active at 12V") : QStringLiteral("AUX 2 Off"));
}

void TestDashboardGauges::dashboardShowsCachedValues()
{
    // Fixed controller values as the register cache holds and decodes them.
    VantrelDataDictionary cache;
    QVERIFY(cache.WriteRawValues(4115, {"132", "965", "125", "37", "1500", "512"}));
    QVERIFY(cache.WriteRawValues(4130, {QString::number(0x4000), QString::number(0x1000)}));
    const QVariantList values = cache.ReadValues(StatusPanel::RUN_REQUEST);
    QCOMPARE(values.size(), StatusPanel::RUN_REQUEST.size());

    G d;
    d.Ranges().SetFromModel(12, 150, 96);
    d.SetPowerMeterMax(2);
    d.LayOut();
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(!d.ApplyRunValues(values));

    QCOMPARE(d.gauge(G::POWER)->readoutText(), QStringLiteral("1500"));
    QCOMPARE(d.gauge(G::INPUT_VOLTS)->readoutText(), QStringLiteral("96"));
    QCOMPARE(d.gauge(G::BATTERY_VOLTS)->readoutText(), QStringLiteral("13.2"));
    QCOMPARE(d.gauge(G::ENERGY)->readoutText(), QStringLiteral("3.7"));
    QCOMPARE(d.gauge(G::BATTERY_AMPS)->readoutText(), QStringLiteral("12.5"));

    const QImage shot = d.grab().toImage();
    saveArtifact(shot, QStringLiteral("dashboard-gauges.png"));

    // Power: 1.5 of 2 kW, 25.5° right of straight up from the pivot.
    const QPointF power = QPointF(d.gauge(G::POWER)->pos()) + QPointF(120, 160);
    QVERIFY(needleTurned(shot, power, 25.5, 15, 65));
    // Battery volts: 13.2 on 7-16.
    const QPointF battery = QPointF(d.gauge(G::BATTERY_VOLTS)->pos()) + QPointF(75, 100);
    const double batteryAngle = 2 * 58 * (13.2 - 7) / 9 - 58;
    QVERIFY(needleTurned(shot, battery, batteryAngle, 12, 35));

    // AUX 1 glows green, AUX 2 stays an unlit pale lens.
    const QPoint lamp1 = d.lamp(1)->geometry().center();
    const QPoint lamp2 = d.lamp(2)->geometry().center();
    QVERIFY2(isLitGreen(shot.pixel(lamp1)), qPrintable(QColor(shot.pixel(lamp1)).name()));
    QVERIFY(!isLitGreen(shot.pixel(lamp2)));
    QVERIFY(qRed(shot.pixel(lamp2)) > 120);
    // Glow round the lit lamp, none round the other.
    QVERIFY(qGreen(shot.pixel(lamp1 + QPoint(13, 0))) > qGreen(shot.pixel(lamp2 + QPoint(13, 0))));

    // The faceplate covers what lies between the dials.
    const QRgb plate = shot.pixel(d.gauge(G::ENERGY)->geometry().bottomLeft() + QPoint(2, -2));
    QVERIFY(qAlpha(plate) == 255 && qGray(plate) < 110);
}

// Two dashboards of one size: every dial picture is drawn once per size and
// shared; a hidden dashboard holds no picture and looks the same when shown
// again.
void TestDashboardGauges::dashboardsShareDialsAndHiddenOnesHoldNone()
{
    QWidget window;
    G a(1, &window);
    G b(1, &window);
    b.move(0, a.height());
    window.resize(a.width(), 2 * a.height());
    for (G *d : {&a, &b}) {
        d->Ranges().SetFromModel(24, 150, 80);
        d->LayOut();
        QVERIFY(!d->ApplyRunValues(run(26.4, 92, 30, 1.2, 800)));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage before = a.grab().toImage();
    b.grab();

    const auto dialOf = [](const G &d, G::Gauge g) { return d.gauge(g)->dialPicture(); };
    QVERIFY(!dialOf(a, G::POWER).isNull());
    QVERIFY(!dialOf(a, G::ENERGY).isNull());
    QCOMPARE(dialOf(a, G::POWER).cacheKey(), dialOf(b, G::POWER).cacheKey());
    for (G::Gauge g : {G::ENERGY, G::BATTERY_VOLTS, G::BATTERY_AMPS, G::INPUT_VOLTS}) {
        QCOMPARE(dialOf(a, g).cacheKey(), dialOf(a, G::ENERGY).cacheKey());
        QCOMPARE(dialOf(b, g).cacheKey(), dialOf(a, G::ENERGY).cacheKey());
    }
    // The power dial carries the emblem: a picture of its own.
    QVERIFY(dialOf(a, G::POWER).cacheKey() != dialOf(a, G::ENERGY).cacheKey());

    a.hide();
    for (int g = 0; g < G::GAUGE_COUNT; ++g) {
        QVERIFY(!a.gauge(G::Gauge(g))->holdsPictures());
        QVERIFY(b.gauge(G::Gauge(g))->holdsPictures());
    }
    a.show();
    QCOMPARE(a.grab().toImage(), before);
    QCOMPARE(dialOf(a, G::ENERGY).cacheKey(), dialOf(b, G::ENERGY).cacheKey());
}

QTEST_MAIN(TestDashboardGauges)
#include "tst_DashboardGauges.moc"
