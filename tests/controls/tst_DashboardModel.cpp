#include <QtTest>

#include "controls/DashboardAlerts.h"
#include "controls/DashboardRanges.h"
#include "controls/DashboardReadings.h"
#include "modules/VantrelError.h"

using Changes = QList<DashboardAlerts::Change>;
using A = DashboardAlerts;
using E = VantrelError;

Q_DECLARE_METATYPE(GaugeRange)

namespace {
// Whether the flags set (true), clear (false) or leave alone (nullopt) an alert.
std::optional<bool> decision(const Changes &changes, uint alert)
{
    for (const auto &c : changes) {
        if (c.alert == alert)
            return c.set;
    }
    return std::nullopt;
}
} // namespace

class TestDashboardModel : public QObject
{
    Q_OBJECT

private slots:
    void batteryRange_data();
    void batteryRange();
    void nominalVoltage_data();
    void nominalVoltage();
    void rangesFromModel();
    void fixedBatteryRangeWins();
    void powerGrowth_data();
    void powerGrowth();
    void powerGrowsOneStepPerResponse();
    void energyGrowth_data();
    void energyGrowth();
    void readingsFromRunResponse();
    void alertOfEachFlag_data();
    void alertOfEachFlag();
    void alertsInOrder();
    void lockAlertIsInverted();
    void underEightVoltsNeedsRevision640_data();
    void underEightVoltsNeedsRevision640();
    void rowIcon_data();
    void rowIcon();
};

void TestDashboardModel::batteryRange_data()
{
    QTest::addColumn<uint>("nominal");
    QTest::addColumn<GaugeRange>("expected");
    QTest::newRow("12 V") << 12u << GaugeRange{7, 16};
    QTest::newRow("24 V") << 24u << GaugeRange{14, 33};
    QTest::newRow("36 V") << 36u << GaugeRange{21, 50};
    QTest::newRow("48 V") << 48u << GaugeRange{28, 67};
    QTest::newRow("60 V") << 60u << GaugeRange{36, 84};
    QTest::newRow("10 V: exact products are not cut short") << 10u << GaugeRange{6, 14};
    QTest::newRow("0 V: empty") << 0u << GaugeRange{0, 0};
}

void TestDashboardModel::batteryRange()
{
    QFETCH(uint, nominal);
    QFETCH(GaugeRange, expected);
    QCOMPARE(DashboardRanges::BatteryVoltsRange(nominal), expected);
}

void TestDashboardModel::nominalVoltage_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<uint>("expected");
    QTest::newRow("decoded number") << QVariant(48.0) << 48u;
    QTest::newRow("fraction dropped") << QVariant(24.9) << 24u;
    QTest::newRow("integer") << QVariant(qlonglong(12)) << 12u;
    QTest::newRow("negative word") << QVariant(-1.0) << 0u;
    QTest::newRow("absent") << QVariant() << 0u;
    QTest::newRow("text") << QVariant(QStringLiteral("twelve")) << 0u;
}

void TestDashboardModel::nominalVoltage()
{
    QFETCH(QVariant, value);
    QFETCH(uint, expected);
    QCOMPARE(DashboardRanges::NominalVoltage(value), expected);
}

void TestDashboardModel::rangesFromModel()
{
    DashboardRanges r;
    // Before the initial read only power and energy have a range.
    QCOMPARE(r.Power(), (GaugeRange{0, 1}));
    QCOMPARE(r.Energy(), (GaugeRange{0, 10}));
    QCOMPARE(r.BatteryVolts(), (GaugeRange{0, 0}));
    QCOMPARE(r.InputVolts(), (GaugeRange{0, 0}));

    r.SetFromModel(24, 150, 94);
    QCOMPARE(r.BatteryVolts(), (GaugeRange{14, 33}));
    QCOMPARE(r.BatteryAmps(), (GaugeRange{0, 94}));
    QCOMPARE(r.InputVolts(), (GaugeRange{0, 150}));

    // A model without limits leaves empty ranges.
    r.SetFromModel(0, 0, 0);
    QCOMPARE(r.BatteryVolts(), (GaugeRange{0, 0}));
    QCOMPARE(r.BatteryAmps(), (GaugeRange{0, 0}));
    QCOMPARE(r.InputVolts(), (GaugeRange{0, 0}));
}

void TestDashboardModel::fixedBatteryRangeWins()
{
    DashboardRanges r;
    r.SetBatteryMeter(10, 15);
    r.SetFromModel(48, 250, 55);
    QCOMPARE(r.BatteryVolts(), (GaugeRange{10, 15}));
    QCOMPARE(r.BatteryAmps(), (GaugeRange{0, 55}));
}

void TestDashboardModel::powerGrowth_data()
{
    QTest::addColumn<uint>("max");
    QTest::addColumn<double>("watts");
    QTest::addColumn<uint>("expected");
    QTest::newRow("1000 W at 1 kW: no growth") << 1u << 1000.0 << 1u;
    QTest::newRow("1001 W grows to 2") << 1u << 1001.0 << 2u;
    QTest::newRow("one step even far above") << 1u << 9000.0 << 2u;
    QTest::newRow("negative power") << 1u << -300.0 << 1u;
    QTest::newRow("no number") << 1u << std::numeric_limits<double>::quiet_NaN() << 1u;
    QTest::newRow("never shrinks") << 5u << 10.0 << 5u;
    QTest::newRow("stops at the top") << std::numeric_limits<uint>::max() << 1e300
                                      << std::numeric_limits<uint>::max();
}

void TestDashboardModel::powerGrowth()
{
    QFETCH(uint, max);
    QFETCH(double, watts);
    QFETCH(uint, expected);
    DashboardRanges r;
    r.SetPowerMeterMax(max);
    QCOMPARE(r.GrowPower(watts), expected != max);
    QCOMPARE(r.PowerMeterMax(), expected);
    QCOMPARE(r.Power().high, double(expected));
}

void TestDashboardModel::powerGrowsOneStepPerResponse()
{
    DashboardRanges r;
    QList<uint> seen;
    for (int response = 0; response < 6; ++response) {
        if (r.GrowPower(4500))
            seen << r.PowerMeterMax();
    }
    QCOMPARE(seen, (QList<uint>{2, 3, 4, 5}));
}

void TestDashboardModel::energyGrowth_data()
{
    QTest::addColumn<double>("kWh");
    QTest::addColumn<uint>("expected");
    QTest::newRow("10.0 at 10: no growth") << 10.0 << 10u;
    QTest::newRow("10.1 grows to 12") << 10.1 << 12u;
    QTest::newRow("one step of two") << 30.0 << 12u;
}

void TestDashboardModel::energyGrowth()
{
    QFETCH(double, kWh);
    QFETCH(uint, expected);
    DashboardRanges r;
    QCOMPARE(r.GrowEnergy(kWh), expected != 10u);
    QCOMPARE(r.EnergyMeterMax(), expected);
}

void TestDashboardModel::readingsFromRunResponse()
{
    const QVariantList run{13.2, 96.5, -4.5, 3.7, qlonglong(1450.0), qlonglong(0x4000), qlonglong(0),
                           QStringLiteral("Shed"), qlonglong(5), QStringLiteral("0.0.0.0"),
                           qlonglong(502)};
    const auto r = DashboardReadings::FromRunResponse(run);
    QVERIFY(r);
    QCOMPARE(r->batteryVolts, 13.2);
    QCOMPARE(r->inputVolts, 96.5);
    QCOMPARE(r->batteryAmps, -4.5);
    QCOMPARE(r->energyKWh, 3.7);
    QCOMPARE(r->powerWatts, 1450.0);
    QVERIFY(r->Aux1Active());
    QVERIFY(!r->Aux2Active());

    QVERIFY(!DashboardReadings::FromRunResponse(run.mid(0, 5)));
    QVariantList missing = run;
    missing[1] = QVariant();
    QVERIFY(std::isnan(DashboardReadings::FromRunResponse(missing)->inputVolts));
}

void TestDashboardModel::alertOfEachFlag_data()
{
    QTest::addColumn<uint>("word1");
    QTest::addColumn<uint>("word2");
    QTest::addColumn<uint>("alert");

    // The lock bit stays set in every row so that only the row's own alert shows.
    const uint lockBit = 0x1000;
    QTest::newRow("arc fault") << 0u << (lockBit | 0x0004) << E::ALERT_ARC_FAULT;
    QTest::newRow("ground fault") << 0u << (lockBit | 0x0001) << E::ALERT_GROUND_FAULT;
    QTest::newRow("EEPROM") << 0x0002u << lockBit << E::ALERT_EEPROM;
    QTest::newRow("overtemperature") << 0x0001u << lockBit << E::ALERT_VANTREL_TEMP;
    QTest::newRow("input lower than output") << 0x0100u << lockBit << E::ALERT_PV_LOWER_THAN_OUT;
    QTest::newRow("current limit") << 0x0200u << lockBit << E::ALERT_CURRENT_LIMIT;
    QTest::newRow("Kalvoc") << 0x0400u << lockBit << E::ALERT_KALVOC;
    QTest::newRow("DEFCON 4") << 0u << (lockBit | 0x0002) << E::ALERT_DEFCON_4;
    QTest::newRow("DEFCON 3") << 0u << (lockBit | 0x0010) << E::ALERT_DEFCON_3;
    QTest::newRow("partial shade") << 0u << (lockBit | 0x0040) << E::ALERT_PARTIAL_SHADE;
    QTest::newRow("battery under 8 V") << 0u << (lockBit | 0x0100) << E::ALERT_BAT_UNDER_8V;
    QTest::newRow("shorted sensor") << 0u << (lockBit | 0x0800) << E::ALERT_SHORTED_TEMP;
    QTest::newRow("lock bit clear") << 0u << 0u << E::ALERT_LOCKED;
}

void TestDashboardModel::alertOfEachFlag()
{
    QFETCH(uint, word1);
    QFETCH(uint, word2);
    QFETCH(uint, alert);
    const Changes changes = A::FromFlags(word1, word2, 1600);
    QCOMPARE(changes.size(), 13);
    for (const auto &c : changes)
        QCOMPARE(c.set, c.alert == alert);
}

void TestDashboardModel::alertsInOrder()
{
    // Unused bits and AUX bits raise nothing.
    const Changes changes = A::FromFlags(0xC000 | 0x0004 | 0x0008, 0x1000 | 0x0020 | 0x2000, 1600);
    const QList<uint> order{E::ALERT_ARC_FAULT,       E::ALERT_GROUND_FAULT,  E::ALERT_EEPROM,
                            E::ALERT_VANTREL_TEMP,    E::ALERT_PV_LOWER_THAN_OUT,
                            E::ALERT_CURRENT_LIMIT,   E::ALERT_KALVOC,        E::ALERT_DEFCON_4,
                            E::ALERT_DEFCON_3,        E::ALERT_PARTIAL_SHADE, E::ALERT_BAT_UNDER_8V,
                            E::ALERT_SHORTED_TEMP,    E::ALERT_LOCKED};
    QCOMPARE(changes.size(), order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        QCOMPARE(changes[i].alert, order[i]);
        QVERIFY(!changes[i].set);
    }
    // Ids are the alert set's single bits.
    QCOMPARE(E::ALERT_ARC_FAULT, 32768u);
    QCOMPARE(E::ALERT_LOCKED, 4194304u);
    QCOMPARE(E::ALERT_KALVOC, 1048576u);
}

void TestDashboardModel::lockAlertIsInverted()
{
    QCOMPARE(decision(A::FromFlags(0, 0, 700), E::ALERT_LOCKED), std::optional(true));
    QCOMPARE(decision(A::FromFlags(0, 0x1000, 700), E::ALERT_LOCKED), std::optional(false));
    QCOMPARE(decision(A::FromFlags(0xFFFF, 0xEFFF, 700), E::ALERT_LOCKED), std::optional(true));
}

void TestDashboardModel::underEightVoltsNeedsRevision640_data()
{
    QTest::addColumn<uint>("revision");
    QTest::addColumn<uint>("word2");
    QTest::addColumn<std::optional<bool>>("expected");
    QTest::newRow("639, bit set: untouched") << 639u << 0x0100u << std::optional<bool>();
    QTest::newRow("639, bit clear: untouched") << 639u << 0u << std::optional<bool>();
    QTest::newRow("0 (not read yet): untouched") << 0u << 0x0100u << std::optional<bool>();
    QTest::newRow("640, bit set") << 640u << 0x0100u << std::optional(true);
    QTest::newRow("640, bit clear") << 640u << 0u << std::optional(false);
}

void TestDashboardModel::underEightVoltsNeedsRevision640()
{
    QFETCH(uint, revision);
    QFETCH(uint, word2);
    QFETCH(std::optional<bool>, expected);
    const Changes changes = A::FromFlags(0, word2, revision);
    QCOMPARE(decision(changes, E::ALERT_BAT_UNDER_8V), expected);
    QCOMPARE(changes.size(), expected ? 13 : 12);
}

void TestDashboardModel::rowIcon_data()
{
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none or informational only") << false << false << "STATUS_OKAY";
    QTest::newRow("warning") << true << false << "STATUS_WARNING";
    QTest::newRow("error") << false << true << "STATUS_ERROR";
    QTest::newRow("warning and error") << true << true << "STATUS_ERROR";
}

void TestDashboardModel::rowIcon()
{
    QFETCH(bool, warning);
    QFETCH(bool, error);
    QFETCH(QString, expected);
    QCOMPARE(A::RowIconStatus(warning, error), expected);
}

QTEST_GUILESS_MAIN(TestDashboardModel)
#include "tst_DashboardModel.moc"
