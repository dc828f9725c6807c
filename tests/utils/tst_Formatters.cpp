#include <QtTest>

#include "utils/TemperatureConversion.h"
#include "utils/TvNumberFormatter.h"

class TestFormatters : public QObject
{
    Q_OBJECT

private slots:
    void fixWidth_data();
    void fixWidth();
    void durations_data();
    void durations();
    void temperatureTexts_data();
    void temperatureTexts();
    void temperatureNumbers();
};

void TestFormatters::fixWidth_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");

    QTest::newRow("padded") << 5.0 << 2 << "05";
    QTest::newRow("exact") << 12.0 << 2 << "12";
    QTest::newRow("longer never cut") << 123.0 << 2 << "123";
    QTest::newRow("zero") << 0.0 << 3 << "000";
    QTest::newRow("fraction") << 5.5 << 4 << "05.5";
    QTest::newRow("width zero") << 7.0 << 0 << "7";
    QTest::newRow("large has no exponent") << 100000.0 << 2 << "100000";
    QTest::newRow("shortest fraction") << 0.1 << 1 << "0.1";
    QTest::newRow("negative pads after sign") << -5.0 << 3 << "-05";
    QTest::newRow("negative long enough") << -15.0 << 2 << "-15";
}

void TestFormatters::fixWidth()
{
    QFETCH(double, number);
    QFETCH(int, width);
    QTEST(TvNumberFormatter::toFixWidthString(number, width), "text");
}

void TestFormatters::durations_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "00:00:00";
    QTest::newRow("one of each") << 3661.0 << "01:01:01";
    QTest::newRow("a day less a second") << 86399.0 << "23:59:59";
    QTest::newRow("hours do not wrap") << 360000.0 << "100:00:00";
    QTest::newRow("fraction dropped") << 59.99 << "00:00:59";
    QTest::newRow("largest word") << 65535.0 << "18:12:15";
    QTest::newRow("largest unsigned") << 4294967295.0 << "1193046:28:15";
    // Taken as unsigned 32-bit, as the controller's timers are.
    QTest::newRow("negative wraps") << -1.0 << "1193046:28:15";
    QTest::newRow("not a number") << qQNaN() << "00:00:00";
}

void TestFormatters::durations()
{
    QFETCH(double, seconds);
    QTEST(TvNumberFormatter::timeFormatter(seconds), "text");
}

void TestFormatters::temperatureTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    using T = TemperatureConversion;
    QTest::newRow("celsius") << T::convert(25, "C") << "25.0°C";
    QTest::newRow("fahrenheit") << T::convert(25, "F") << "77.0°F";
    QTest::newRow("one decimal") << T::convert(21.3, "F") << "70.3°F";
    QTest::newRow("minus forty") << T::convert(-40, "F") << "-40.0°F";
    QTest::newRow("other unit is celsius") << T::convert(21.34, "K") << "21.3°C";
    QTest::newRow("lower-case f is celsius") << T::convert(10, "f") << "10.0°C";
    QTest::newRow("rounds up") << T::convert(21.36, "C") << "21.4°C";
    QTest::newRow("negative celsius") << T::convert(-5.25, "C") << "-5.3°C";
    QTest::newRow("rounds to zero without sign") << T::convert(-0.04, "C") << "0.0°C";
    QTest::newRow("boiling in C") << T::FtoCString(212) << "100.0°C";
    QTest::newRow("freezing in C") << T::FtoCString(32) << "0.0°C";
    QTest::newRow("body in F") << T::CtoFString(37) << "98.6°F";
    QTest::newRow("below zero F") << T::CtoFString(-20) << "-4.0°F";
}

void TestFormatters::temperatureTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
    QVERIFY(text.contains(QChar(0x00B0)));
}

void TestFormatters::temperatureNumbers()
{
    QCOMPARE(TemperatureConversion::CtoF(100), 212.0);
    QCOMPARE(TemperatureConversion::CtoF(-40), -40.0);
    QCOMPARE(TemperatureConversion::FtoC(212), 100.0);
    QCOMPARE(TemperatureConversion::FtoC(-40), -40.0);
    for (double c : {-30.5, 0.0, 21.3, 55.0})
        QCOMPARE(TemperatureConversion::FtoC(TemperatureConversion::CtoF(c)), c);
}

QTEST_GUILESS_MAIN(TestFormatters)
#include "tst_Formatters.moc"
