#include <QtTest>

#include <functional>

#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimValues.h"

using Routine = std::function<double(double)>;
Q_DECLARE_METATYPE(Routine)

// The value editors' rounding routines.
class TestSimRounding : public QObject
{
    Q_OBJECT

private slots:
    void routines_data();
    void routines();
    void directedStepsLandOnTheGridAcrossTheAuxRanges();
    void nothingShowsMinusZero();
};

void TestSimRounding::routines_data()
{
    QTest::addColumn<Routine>("routine");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    const Routine tenths = SimRound::myDecimal4a;
    QTest::newRow("one decimal 57.12") << tenths << 57.12 << 57.1;
    QTest::newRow("one decimal 48 x 1.13") << Routine(SimRound::myDecimal4) << 48 * 1.13 << 54.2;
    QTest::newRow("one decimal 99.96") << Routine(SimRound::myDecimal2) << 99.96 << 100.0;
    QTest::newRow("one decimal 0.25, half up") << Routine(SimRound::myDecimal3) << 0.25 << 0.3;
    QTest::newRow("one decimal -0.25, half up") << tenths << -0.25 << -0.2;
    QTest::newRow("one decimal 28.56") << Routine(SimRound::myDecimal4ab) << 28.56 << 28.6;
    QTest::newRow("one decimal just below a half") << tenths << 0.049999999999999996 << 0.0;
    QTest::newRow("two decimals 0.125") << Routine(SimRound::myDecimal5) << 0.125 << 0.13;
    QTest::newRow("two decimals -0.125") << Routine(SimRound::myDecimal5gh) << -0.125 << -0.12;
    QTest::newRow("two decimals 1.005 as a double stands") << Routine(SimRound::myDecimal6) << 1.005 << 1.0;
    QTest::newRow("two decimals 0.405") << Routine(SimRound::myDecimal6a) << 0.405 << 0.41;

    const auto up = [](double v) { return SimRound::myDecimal22(v, 10, QStringLiteral("up")); };
    const auto down = [](double v) { return SimRound::myDecimal22(v, 10, QStringLiteral("down")); };
    QTest::newRow("up 8.21") << Routine(up) << 8.21 << 8.3;
    QTest::newRow("down 8.29") << Routine(down) << 8.29 << 8.2;
    QTest::newRow("up 8.2 on the grid") << Routine(up) << 8.2 << 8.2;
    QTest::newRow("down 8.2 on the grid") << Routine(down) << 8.2 << 8.2;
    QTest::newRow("up -3.47") << Routine(up) << -3.47 << -3.4;
    QTest::newRow("down -3.47") << Routine(down) << -3.47 << -3.5;
    QTest::newRow("any other direction is down")
        << Routine([](double v) { return SimRound::myDecimal22(v, 10, QStringLiteral("UP")); }) << 8.21 << 8.2;
    // A step's floating-point slip is no step past the grid value.
    QTest::newRow("16.1 stepped up by 0.1") << Routine(up) << 16.1 + 0.1 << 16.2;
    QTest::newRow("-0.3 stepped up by 0.1") << Routine(up) << -0.3 + 0.1 << -0.2;
    QTest::newRow("0.3 stepped down by 0.1") << Routine(down) << 0.3 - 0.1 << 0.2;

    const auto cut = [](double v) { return SimRound::myDecimal(v, 1); };
    QTest::newRow("cut 8.299999999999999") << Routine(cut) << 8.299999999999999 << 8.2;
    QTest::newRow("cut 12.25") << Routine(cut) << 12.25 << 12.2;
    QTest::newRow("cut -3.47") << Routine(cut) << -3.47 << -3.4;
    QTest::newRow("cut 7") << Routine(cut) << 7.0 << 7.0;
    QTest::newRow("cut 0.05") << Routine(cut) << 0.05 << 0.0;
    QTest::newRow("cut to none") << Routine([](double v) { return SimRound::cut(v, 0); }) << 9.99 << 9.0;
}

void TestSimRounding::routines()
{
    QFETCH(Routine, routine);
    QFETCH(double, value);
    QFETCH(double, expected);
    const double result = routine(value);
    // The very double the grid value reads as, not one a hair beside it.
    QVERIFY2(result == expected, qPrintable(Sim::numberText(result) + QStringLiteral(" for ") + Sim::numberText(value)));
}

void TestSimRounding::directedStepsLandOnTheGridAcrossTheAuxRanges()
{
    // The aux thresholds step by 0.1 between -30 and 310, each step passed
    // through the directed rounding the way of the step: every value on the
    // way is the tenth it should be, both ways.
    double value = -30;
    for (int tenth = -300; tenth < 3100; ++tenth) {
        value = SimRound::myDecimal22(value + 0.1, 10, QStringLiteral("up"));
        QVERIFY2(value == (tenth + 1) / 10.0, qPrintable(QStringLiteral("up to %1: %2").arg(tenth + 1).arg(Sim::numberText(value))));
    }
    for (int tenth = 3100; tenth > -300; --tenth) {
        value = SimRound::myDecimal22(value - 0.1, 10, QStringLiteral("down"));
        QVERIFY2(value == (tenth - 1) / 10.0, qPrintable(QStringLiteral("down to %1: %2").arg(tenth - 1).arg(Sim::numberText(value))));
        const QString text = Sim::numberText(value);
        QVERIFY2(text.indexOf(u'.') < 0 || text.size() - text.indexOf(u'.') == 2, qPrintable(text));
    }
}

void TestSimRounding::nothingShowsMinusZero()
{
    for (double value : {-0.05, -0.04, -0.0001, -0.0}) {
        QCOMPARE(Sim::numberText(SimRound::toTenths(value)), QStringLiteral("0"));
        QCOMPARE(Sim::numberText(SimRound::cut(value, 1)), QStringLiteral("0"));
        QVERIFY(!std::signbit(SimRound::toTenths(value)));
        QVERIFY(!std::signbit(SimRound::cut(value, 1)));
        QVERIFY(!std::signbit(SimRound::toHundredths(value / 10)));
    }
    for (double value : {-0.04, -0.0})
        QVERIFY(!std::signbit(SimRound::myDecimal22(value, 10, QStringLiteral("up"))));
    QVERIFY(std::isnan(SimRound::toTenths(Sim::UNSET)));
    QVERIFY(std::isnan(SimRound::cut(Sim::UNSET, 1)));
}

QTEST_GUILESS_MAIN(TestSimRounding)
#include "tst_SimRounding.moc"
