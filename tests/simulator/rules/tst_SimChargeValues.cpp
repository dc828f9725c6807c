#include <QtTest>

#include "simulator/rules/SimChargeValues.h"
#include "simulator/rules/SimInstallerCodes.h"

using namespace SimCharge;

Q_DECLARE_METATYPE(SimStepDirection)

// The charge menu's rules without a screen: quick-set defaults, charge time
// steps, the editors' texts and the installer lock.
class TestSimChargeValues : public QObject
{
    Q_OBJECT

private slots:
    void chargeDefaultsPerBank_data();
    void chargeDefaultsPerBank();
    void quickSetStep_data();
    void quickSetStep();
    void quickSetMaximumPerModel();
    void chargeTimeSteps_data();
    void chargeTimeSteps();
    void maximumAbsorbLowerLimit_data();
    void maximumAbsorbLowerLimit();
    void editorTexts();
    void modBusNames_data();
    void modBusNames();
    void lockAndLoginNumber();
};

void TestSimChargeValues::chargeDefaultsPerBank_data()
{
    QTest::addColumn<double>("bank");
    QTest::addColumn<QString>("absorb");
    QTest::addColumn<QString>("floatVolts");
    const struct
    {
        double bank;
        const char *absorb, *floatVolts;
    } rows[] = {
        {12, "14.3", "13.6"},   {24, "28.6", "27.1"},   {36, "42.8", "40.7"},   {48, "57.1", "54.2"},
        {60, "71.4", "67.8"},   {72, "85.7", "81.4"},   {84, "100", "94.9"},    {96, "114.2", "108.5"},
        {108, "128.5", "122"},  {120, "142.8", "135.6"},
    };
    for (const auto &row : rows)
        QTest::addRow("%g V", row.bank) << row.bank << row.absorb << row.floatVolts;
}

void TestSimChargeValues::chargeDefaultsPerBank()
{
    QFETCH(double, bank);
    QFETCH(QString, absorb);
    QFETCH(QString, floatVolts);
    const ChargeDefaults volts = chargeDefaults(bank);
    QCOMPARE(Sim::numberText(volts.absorb), absorb);
    QCOMPARE(Sim::numberText(volts.equalize), absorb);
    QCOMPARE(Sim::numberText(volts.floatVolts), floatVolts);
}

void TestSimChargeValues::quickSetStep_data()
{
    QTest::addColumn<double>("bank");
    QTest::addColumn<double>("max");
    QTest::addColumn<SimStepDirection>("direction");
    QTest::addColumn<double>("next");
    using D = SimStepDirection;
    QTest::newRow("up") << 24.0 << 72.0 << D::Up << 36.0;
    QTest::newRow("up to the top") << 60.0 << 72.0 << D::Up << 72.0;
    QTest::newRow("up at the top stays") << 72.0 << 72.0 << D::Up << 72.0;
    QTest::newRow("up from above the top comes down to it") << 96.0 << 72.0 << D::Up << 72.0;
    QTest::newRow("down from above the top only steps") << 96.0 << 72.0 << D::Down << 84.0;
    QTest::newRow("down") << 36.0 << 72.0 << D::Down << 24.0;
    QTest::newRow("down at the bottom stays") << 12.0 << 72.0 << D::Down << 12.0;
    QTest::newRow("up to 120") << 108.0 << 120.0 << D::Up << 120.0;
    QTest::newRow("up at 120 stays") << 120.0 << 120.0 << D::Up << 120.0;
}

void TestSimChargeValues::quickSetStep()
{
    QFETCH(double, bank);
    QFETCH(double, max);
    QFETCH(SimStepDirection, direction);
    QFETCH(double, next);
    QCOMPARE(SimCharge::quickSetStep(bank, 12, max, 12, direction), next);
}

void TestSimChargeValues::quickSetMaximumPerModel()
{
    QCOMPARE(quickSetMaxVolts(QStringLiteral("VANTREL 150")), 72.0);
    QCOMPARE(quickSetMaxVolts(QStringLiteral("VANTREL 200")), 72.0);
    QCOMPARE(quickSetMaxVolts(QStringLiteral("VANTREL 250")), 72.0);
    QCOMPARE(quickSetMaxVolts(QStringLiteral("VANTREL 250 QX")), 120.0);
    QCOMPARE(quickSetMaxVolts(std::nullopt), 72.0);
}

void TestSimChargeValues::chargeTimeSteps_data()
{
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");
    QTest::newRow("00:00") << 0.0 << 0.0 << "00:01" << "00:00";
    QTest::newRow("00:59") << 0.0 << 59.0 << "01:00" << "00:58";
    QTest::newRow("01:00") << 1.0 << 0.0 << "01:01" << "00:59";
    QTest::newRow("09:59") << 9.0 << 59.0 << "10:00" << "09:58";
    QTest::newRow("12:59") << 12.0 << 59.0 << "13:00" << "12:58";
    QTest::newRow("13:37") << 13.0 << 37.0 << "13:38" << "13:36";
    QTest::newRow("13:38, the longest") << 13.0 << 38.0 << "13:38" << "13:37";
}

void TestSimChargeValues::chargeTimeSteps()
{
    QFETCH(double, hours);
    QFETCH(double, minutes);
    QFETCH(QString, up);
    QFETCH(QString, down);
    const ChargeTime bound{13, 38};
    QCOMPARE(timeText(timeUp({hours, minutes}, bound)), up);
    QCOMPARE(timeText(timeDown({hours, minutes})), down);
}

void TestSimChargeValues::maximumAbsorbLowerLimit_data()
{
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("result");
    QTest::newRow("both at 00:00") << "00:00" << "00:00" << "00:01";
    QTest::newRow("equal") << "02:10" << "02:10" << "02:11";
    QTest::newRow("a minute above") << "02:11" << "02:10" << "02:11";
    QTest::newRow("below in hours, above in minutes: kept") << "00:31" << "01:30" << "00:31";
    QTest::newRow("below in both parts") << "00:30" << "01:30" << "01:31";
    QTest::newRow("above in hours, below in minutes: kept") << "03:05" << "02:10" << "03:05";
    QTest::newRow("carries into the hour") << "00:10" << "00:59" << "01:00";
    QTest::newRow("never past the longest") << "13:37" << "13:38" << "13:38";
}

void TestSimChargeValues::maximumAbsorbLowerLimit()
{
    QFETCH(QString, maximum);
    QFETCH(QString, minimum);
    QFETCH(QString, result);
    const auto parse = [](const QString &text) {
        return ChargeTime{text.left(2).toDouble(), text.right(2).toDouble()};
    };
    QCOMPARE(timeText(aboveMinimum(parse(maximum), parse(minimum), {13, 38})), result);
}

void TestSimChargeValues::editorTexts()
{
    QCOMPARE(oneDecimalText(0), QStringLiteral("0.0"));
    QCOMPARE(oneDecimalText(80), QStringLiteral("80.0"));
    QCOMPARE(oneDecimalText(92.3), QStringLiteral("92.3"));
    QCOMPARE(oneDecimalText(-0.0), QStringLiteral("0.0"));

    QCOMPARE(compensationText(0), QStringLiteral("DISABLED"));
    QCOMPARE(compensationText(0.5), QStringLiteral("- 0.5"));
    QCOMPARE(compensationText(1), QStringLiteral("- 1.0"));
    QCOMPARE(compensationText(2.5), QStringLiteral("- 2.5"));
    QCOMPARE(compensationText(10), QStringLiteral("- 10.0"));

    const QStringList charge = {"0.0", "0.1", "0.5", "0.9", "10", "11", "99", "100"};
    const QList<double> percents = {0, 1, 5, 9, 10, 11, 99, 100};
    for (int i = 0; i < percents.size(); ++i)
        QCOMPARE(stateOfChargeText(percents[i]), charge[i]);
}

void TestSimChargeValues::modBusNames_data()
{
    QTest::addColumn<double>("address");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0.0 << "ALL";
    QTest::newRow("1") << 1.0 << "1";
    QTest::newRow("9") << 9.0 << "9";
    QTest::newRow("10") << 10.0 << "MASTER";
    QTest::newRow("11") << 11.0 << "SLAVE 1";
    QTest::newRow("12") << 12.0 << "BRINDOR";
    QTest::newRow("13") << 13.0 << "13";
    QTest::newRow("250") << 250.0 << "250";
}

void TestSimChargeValues::modBusNames()
{
    QFETCH(double, address);
    QFETCH(QString, name);
    QCOMPARE(modBusName(address), name);
}

void TestSimChargeValues::lockAndLoginNumber()
{
    const Sim::Text yes = QStringLiteral("Yes");
    QVERIFY(lockArmed(yes, SimInstallerCodes::INSTALLER));
    QVERIFY(!lockArmed(yes, SimInstallerCodes::NO_PASSWORD));
    QVERIFY(!lockArmed(QStringLiteral("No"), SimInstallerCodes::INSTALLER));
    QVERIFY(!lockArmed(std::nullopt, SimInstallerCodes::INSTALLER));
    QVERIFY(lockArmed(yes, Sim::UNSET)); // nothing can match it

    QCOMPARE(loginNumber(QStringLiteral("141")), 141.0);
    QCOMPARE(loginNumber(QStringLiteral("999")), 999.0);
    QCOMPARE(loginNumber(QStringLiteral("012")), 12.0);
    QCOMPARE(loginNumber(QStringLiteral("12.5")), 12.0);
    QVERIFY(std::isnan(loginNumber(QStringLiteral("NaNNaNNaN"))));
    QVERIFY(std::isnan(loginNumber(QString())));
    // The installer code is one the login's digits (1 to 9 each) can dial.
    const QString installer = Sim::numberText(SimInstallerCodes::INSTALLER);
    QCOMPARE(installer.size(), 3);
    for (QChar digit : installer)
        QVERIFY(digit >= QLatin1Char('1') && digit <= QLatin1Char('9'));
}

QTEST_GUILESS_MAIN(TestSimChargeValues)
#include "tst_SimChargeValues.moc"
