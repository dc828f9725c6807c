#include <QtTest>

#include <limits>

#include "controls/GaugeScale.h"

class TestGaugeScale : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void halfSweep_data();
    void halfSweep();
    void needleAngle_data();
    void needleAngle();
    void readout_data();
    void readout();
    void scaleLabel_data();
    void scaleLabel();
    void divisionAngles();
};

void TestGaugeScale::labels_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("battery 12 V: 7-16") << 7.0 << 16.0 << 3 << QStringList{"16", "13", "10", "7"};
    QTest::newRow("battery 24 V: 14-33")
        << 14.0 << 33.0 << 4 << QStringList{"33", "28.25", "23.5", "18.75", "14"};
    QTest::newRow("battery 48 V: 28-67") << 28.0 << 67.0 << 3 << QStringList{"67", "54", "41", "28"};
    QTest::newRow("power 0-1 kW") << 0.0 << 1.0 << 4 << QStringList{"1", ".75", ".5", ".25", "0"};
    QTest::newRow("energy 0-10") << 0.0 << 10.0 << 5 << QStringList{"10", "8", "6", "4", "2", "0"};
    QTest::newRow("energy 0-12") << 0.0 << 12.0 << 3 << QStringList{"12", "8", "4", "0"};
    QTest::newRow("energy 0-14") << 0.0 << 14.0 << 4 << QStringList{"14", "10.5", "7", "3.5", "0"};
    QTest::newRow("-7 to 7") << -7.0 << 7.0 << 4 << QStringList{"7", "3.5", "0", "-3.5", "-7"};
    QTest::newRow("-1 to 1: -0.5 keeps its zero")
        << -1.0 << 1.0 << 4 << QStringList{"1", ".5", "0", "-0.5", "-1"};
    QTest::newRow("empty range 0-0") << 0.0 << 0.0 << 3 << QStringList{"0", "0", "0", "0"};
    QTest::newRow("empty range 5-5") << 5.0 << 5.0 << 3 << QStringList{"5", "5", "5", "5"};
    QTest::newRow("input 0-150") << 0.0 << 150.0 << 3 << QStringList{"150", "100", "50", "0"};
    QTest::newRow("amps 0-61: two decimals at most")
        << 0.0 << 61.0 << 4 << QStringList{"61", "45.75", "30.5", "15.25", "0"};
    QTest::newRow("thirds round to two decimals")
        << 0.0 << 1.0 / 3 * 4 + 0.01 << 4 << QStringList{"1.34", "1.01", ".67", ".34", "0"};
    QTest::newRow("fractional minimum in shortest form")
        << 0.5 << 7.5 << 4 << QStringList{"7.5", "5.75", "4", "2.25", "0.5"};
}

void TestGaugeScale::labels()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, intervals);
    QFETCH(QStringList, expected);
    QCOMPARE(GaugeScale::DivisionsFor(min, max).intervals, intervals);
    QCOMPARE(GaugeScale::TickLabels(min, max), expected);
}

void TestGaugeScale::halfSweep_data()
{
    QTest::addColumn<double>("py");
    QTest::addColumn<int>("expected");
    QTest::newRow("small gauge") << 100.0 << 58;
    QTest::newRow("power gauge") << 160.0 << 51;
    QTest::newRow("shallow pivot") << 50.0 << 85;
}

void TestGaugeScale::halfSweep()
{
    QFETCH(double, py);
    QFETCH(int, expected);
    QCOMPARE(GaugeScale::HalfSweep(py), expected);
}

void TestGaugeScale::needleAngle_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("expected");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("middle points up") << 11.5 << 1.0 << 7.0 << 16.0 << 0.0;
    QTest::newRow("min at the left end") << 7.0 << 1.0 << 7.0 << 16.0 << -58.0;
    QTest::newRow("max at the right end") << 16.0 << 1.0 << 7.0 << 16.0 << 58.0;
    QTest::newRow("below min pinned left") << 3.0 << 1.0 << 7.0 << 16.0 << -58.0;
    QTest::newRow("above max pinned right") << 40.0 << 1.0 << 7.0 << 16.0 << 58.0;
    QTest::newRow("three quarters") << 13.75 << 1.0 << 7.0 << 16.0 << 29.0;
    QTest::newRow("power 1234.7 W on 1 kW pinned") << 1234.7 << 1000.0 << 0.0 << 1.0 << 58.0;
    QTest::newRow("power 500 W on 1 kW") << 500.0 << 1000.0 << 0.0 << 1.0 << 0.0;
    QTest::newRow("empty range at its value: left end") << 5.0 << 1.0 << 5.0 << 5.0 << -58.0;
    QTest::newRow("empty range 0-0 above") << 3.0 << 1.0 << 0.0 << 0.0 << 58.0;
    QTest::newRow("no number: left end") << nan << 1.0 << 0.0 << 10.0 << -58.0;
}

void TestGaugeScale::needleAngle()
{
    QFETCH(double, value);
    QFETCH(double, scale);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, expected);
    QCOMPARE(GaugeScale::NeedleAngle(value, scale, min, max, 58), expected);
}

void TestGaugeScale::readout_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<uint>("precision");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one decimal rounds") << 13.46 << 1u << "13.5";
    QTest::newRow("zero decimals cut toward zero") << 1234.7 << 0u << "1234";
    QTest::newRow("negative cut toward zero") << -0.7 << 0u << "0";
    QTest::newRow("negative whole") << -12.9 << 0u << "-12";
    QTest::newRow("one decimal keeps trailing zero") << 12.0 << 1u << "12.0";
    QTest::newRow("negative tenth") << -0.04 << 1u << "0.0";
    QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << 0u << "0";
}

void TestGaugeScale::readout()
{
    QFETCH(double, value);
    QFETCH(uint, precision);
    QFETCH(QString, expected);
    QCOMPARE(GaugeScale::ReadoutText(value, precision), expected);
}

void TestGaugeScale::scaleLabel_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("power") << 1000.0 << "x1000";
    QTest::newRow("below one") << 0.5 << QString::fromUtf8("\u00F70.5");
    QTest::newRow("one: none") << 1.0 << "";
}

void TestGaugeScale::scaleLabel()
{
    QFETCH(double, scale);
    QFETCH(QString, expected);
    QCOMPARE(GaugeScale::ScaleLabelText(scale), expected);
}

void TestGaugeScale::divisionAngles()
{
    // Right end 44° right of straight up, left end 41° left of it.
    QCOMPARE(GaugeScale::DivisionAngle(0, 4), -46.0);
    QCOMPARE(GaugeScale::DivisionAngle(4, 4), -131.0);
    QCOMPARE(GaugeScale::DivisionAngle(1, 5), -63.0);
    QCOMPARE(GaugeScale::ShortestDecimal(1e7), QStringLiteral("10000000"));
}

QTEST_GUILESS_MAIN(TestGaugeScale)
#include "tst_GaugeScale.moc"
