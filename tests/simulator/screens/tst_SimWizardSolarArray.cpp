#include <QtTest>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"
#include "simulator/rules/SimSolar.h"

using namespace SimFixtures;

namespace {

const QString SCENE_3 = SimSceneName::SCENE_3;
const QString SCENE_4 = SimSceneName::SCENE_4;

QString text(double value)
{
    return Sim::numberText(value);
}

// Stopped on the energy-source screen "solar" with a model and bank voltage.
void atSolar(PanelSimulatorDriver &d, const QString &model, double bankVolts)
{
    QVERIFY(startUp(d));
    QVERIFY(d.goTo(QStringLiteral("solar"), SCENE_3));
    d.sim().state().modelNum = model;
    d.sim().state().batVolts = bankVolts;
}

// A held key for `steps` display refreshes.
void hold(PanelSimulatorDriver &d, SimKey key, int steps)
{
    d.press(key);
    d.tick(steps);
    d.release(key);
}

// From "solar" through the ratings with their defaults, Celsius, to the
// modules-in-series screen.
void toModulesInSeries(PanelSimulatorDriver &d)
{
    for (int i = 0; i < 6; ++i)
        d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 298);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 302);
}

// Modules in series moved by `seriesSteps` (negative: down), then ENTER.
void decideSeries(PanelSimulatorDriver &d, int seriesSteps)
{
    toModulesInSeries(d);
    if (seriesSteps != 0)
        hold(d, seriesSteps > 0 ? SimKey::Up : SimKey::Down, std::abs(seriesSteps));
    d.click(SimKey::Enter);
}

} // namespace

// The solar wizard's module ratings, over-voltage and over-current checks
// and combiner: the sizing worked alone, and the screens driven by the keys.
class TestSimWizardSolarArray : public QObject
{
    Q_OBJECT

private slots:
    void coldFactorBands_data();
    void coldFactorBands();
    void voltageDecision_data();
    void voltageDecision();
    void currentTest_data();
    void currentTest();
    void offeredStrings_data();
    void offeredStrings();
    void combinerText_data();
    void combinerText();
    void roundedCurrent_data();
    void roundedCurrent();

    void ratingsChainAndDefaults();
    void ratingSteppers_data();
    void ratingSteppers();
    void scaleChoiceFollowsTheScreenShown();
    void defaultStringGoesStraightToStrings();
    void overVoltageLoop();
    void kalvocNotice();
    void overCurrentRemedies();
    void noStringCountPassesAbove300Volts();
    void combinerThroughTheKeys();
    void problemsStayEmpty();
};

void TestSimWizardSolarArray::coldFactorBands_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("factor"); // 0: none
    QTest::newRow("77 F") << "F" << 77.0 << 1.02;
    QTest::newRow("68 F") << "F" << 68.0 << 1.02;
    QTest::newRow("67 F") << "F" << 67.0 << 1.04;
    QTest::newRow("-10 F") << "F" << -10.0 << 1.20;
    QTest::newRow("-40 F") << "F" << -40.0 << 1.25;
    QTest::newRow("25 C") << "C" << 25.0 << 1.02;
    QTest::newRow("0 C") << "C" << 0.0 << 1.10;
    QTest::newRow("-1 C") << "C" << -1.0 << 1.12;
    QTest::newRow("-23 C") << "C" << -23.0 << 1.20;
    QTest::newRow("-40 C") << "C" << -40.0 << 1.25;
    QTest::newRow("26 C is off the table") << "C" << 26.0 << 0.0;
    QTest::newRow("no scale") << "K" << 0.0 << 0.0;
}

void TestSimWizardSolarArray::coldFactorBands()
{
    QFETCH(QString, scale);
    QFETCH(double, low);
    QFETCH(double, factor);
    const std::optional<double> found = SimSolar::coldFactor(scale, low);
    QCOMPARE(found.value_or(0), factor);
}

void TestSimWizardSolarArray::voltageDecision_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<double>("bank");
    QTest::addColumn<double>("voc");
    QTest::addColumn<double>("series");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("maxVolts");
    QTest::addColumn<int>("check");
    const int pass = int(SimSolar::VoltageCheck::Passes), notice = int(SimSolar::VoltageCheck::AboveRating),
              over = int(SimSolar::VoltageCheck::OverVoltage);
    QTest::newRow("defaults") << "VANTREL 150" << 24.0 << 44.3 << 2.0 << 1.20 << "106" << pass;
    QTest::newRow("4 modules, 24 V") << "VANTREL 150" << 24.0 << 44.3 << 4.0 << 1.20 << "212" << over;
    QTest::newRow("3 modules, 48 V") << "VANTREL 150" << 48.0 << 44.3 << 3.0 << 1.20 << "159" << notice;
    QTest::newRow("at the limit") << "VANTREL 150" << 48.0 << 55.0 << 3.0 << 1.20 << "198" << pass;
    QTest::newRow("just under a whole volt") << "VANTREL 150" << 24.0 << 50.0 << 3.0 << 1.14 << "170" << notice;
    QTest::newRow("QX, 120 V bank") << "VANTREL 250 QX" << 120.0 << 62.5 << 4.0 << 1.20 << "300" << notice;
}

void TestSimWizardSolarArray::voltageDecision()
{
    QFETCH(QString, model);
    QFETCH(double, bank);
    QFETCH(double, voc);
    QFETCH(double, series);
    QFETCH(double, factor);
    QFETCH(QString, maxVolts);
    QFETCH(int, check);
    const double volts = SimSolar::correctedVolts(voc, series, factor);
    QCOMPARE(text(volts), maxVolts);
    QCOMPARE(int(SimSolar::checkVoltage(volts, SimSolar::voltageRating(model), bank)), check);
    // The edges beside the limit of the 48 V case.
    QCOMPARE(SimSolar::checkVoltage(199, 150, 48), SimSolar::VoltageCheck::OverVoltage);
    QCOMPARE(SimSolar::checkVoltage(150, 150, 48), SimSolar::VoltageCheck::Passes);
    QCOMPARE(SimSolar::checkVoltage(151, 150, 48), SimSolar::VoltageCheck::AboveRating);
}

void TestSimWizardSolarArray::currentTest_data()
{
    QTest::addColumn<double>("amps");
    QTest::addColumn<double>("volts");
    QTest::addColumn<bool>("passes");
    QTest::newRow("30 A at 300 V") << 30.0 << 300.0 << true;
    QTest::newRow("100 A at 125 V") << 100.0 << 125.0 << true;
    QTest::newRow("100 A at 126 V") << 100.0 << 126.0 << false;
    QTest::newRow("90 A at 126 V") << 90.0 << 126.0 << true;
    QTest::newRow("90 A at 300 V") << 90.0 << 300.0 << true;
    QTest::newRow("90 A at 301 V") << 90.0 << 301.0 << false;
    QTest::newRow("80 A at 130 V") << 80.0 << 130.0 << true;
    QTest::newRow("1 A at 301 V") << 1.0 << 301.0 << false;
}

void TestSimWizardSolarArray::currentTest()
{
    QFETCH(double, amps);
    QFETCH(double, volts);
    QFETCH(bool, passes);
    QCOMPARE(SimSolar::currentPasses(amps, volts), passes);
}

void TestSimWizardSolarArray::offeredStrings_data()
{
    QTest::addColumn<double>("strings");
    QTest::addColumn<double>("isc");
    QTest::addColumn<double>("volts");
    QTest::addColumn<int>("offered");
    QTest::newRow("8.1 A, 125 V") << 12.0 << 8.1 << 125.0 << 9;
    QTest::newRow("8.1 A, 126 V") << 12.0 << 8.1 << 126.0 << 8;
    QTest::newRow("8.1 A, 300 V") << 12.0 << 8.1 << 300.0 << 8;
    QTest::newRow("8 A, 200 V") << 12.0 << 8.0 << 200.0 << 9;
    QTest::newRow("above 300 V none") << 12.0 << 8.0 << 301.0 << 0;
}

void TestSimWizardSolarArray::offeredStrings()
{
    QFETCH(double, strings);
    QFETCH(double, isc);
    QFETCH(double, volts);
    QFETCH(int, offered);
    QCOMPARE(SimSolar::largestPassingStrings(strings, isc, volts), offered);
}

void TestSimWizardSolarArray::combinerText_data()
{
    QTest::addColumn<double>("volts");
    QTest::addColumn<double>("strings");
    QTest::addColumn<double>("fuse");
    QTest::addColumn<QString>("shown");
    QTest::newRow("100 V") << 100.0 << 3.0 << 15.0 << "USE COMBINER \nQCMB3\n WITH 3 QBRK15\n ENTER";
    QTest::newRow("200 V") << 200.0 << 3.0 << 15.0 << "USE COMBINER \nQCMB6-250\n WITH 3 QBRK15-300\n ENTER";
    QTest::newRow("200 V, 1 string") << 200.0 << 1.0 << 15.0
                                     << "USE COMBINER \nQCMB3 OR QCMB6\n WITH 1 QBRK15-300\n ENTER";
    QTest::newRow("13 strings") << 100.0 << 13.0 << 15.0 << "USE COMBINER \nCONSULT FACTORY\n WITH 13 QBRK15\n ENTER";
    QTest::newRow("12 strings") << 100.0 << 12.0 << 15.0 << "USE COMBINER \nQCMB12\n WITH 12 QBRK15\n ENTER";
    // At a class boundary the combiner follows the string count.
    QTest::newRow("20 strings at 150 V") << 150.0 << 20.0 << 15.0
                                         << "USE COMBINER \nCONSULT FACTORY\n WITH 20 QBRK15\n ENTER";
    QTest::newRow("3 strings at 150 V") << 150.0 << 3.0 << 15.0 << "USE COMBINER \nQCMB3\n WITH 3 QBRK15\n ENTER";
    QTest::newRow("20 strings at 300 V") << 300.0 << 20.0 << 15.0
                                         << "USE COMBINER \nCONSULT FACTORY\n WITH 20 QBRK15-300\n ENTER";
    QTest::newRow("2 strings at 300 V") << 300.0 << 2.0 << 15.0
                                        << "USE COMBINER \nQCMB6-250\n WITH 2 QBRK15-300\n ENTER";
    QTest::newRow("20 strings at 151 V") << 151.0 << 20.0 << 15.0
                                         << "USE COMBINER \nCONSULT FACTORY\n WITH 20 QBRK15-300\n ENTER";
    QTest::newRow("301 V") << 301.0 << 3.0 << 15.0 << "USE COMBINER \n \nCONSULT FACTORY\n \n ENTER";
    QTest::newRow("fuse 9") << 100.0 << 3.0 << 9.0 << "USE COMBINER \nQCMB3\n WITH 3 QBRKO9\n ENTER";
    QTest::newRow("fuse 11") << 100.0 << 3.0 << 11.0 << "USE COMBINER \nQCMB3\n WITH 3 QBRK10\n ENTER";
    QTest::newRow("fuse 30") << 100.0 << 3.0 << 30.0 << "USE COMBINER \nQCMB3\n WITH 3 QBRK30\n ENTER";
    QTest::newRow("fuse 7, 300 V class") << 200.0 << 3.0 << 7.0 << "USE COMBINER \nQCMB6-250\n WITH 3 QBRK07-300\n ENTER";
    QTest::newRow("fuse 30, 300 V class") << 200.0 << 3.0 << 30.0
                                          << "USE COMBINER \nQCMB6-250\n WITH 3 QBRK30-300\n ENTER";
    // No 300 V breaker below 7 A: the factory, never a stale part.
    QTest::newRow("fuse 6, 300 V class") << 200.0 << 3.0 << 6.0
                                         << "USE COMBINER \nQCMB6-250\n WITH 3 CONSULT FACTORY\n ENTER";
}

void TestSimWizardSolarArray::combinerText()
{
    QFETCH(double, volts);
    QFETCH(double, strings);
    QFETCH(double, fuse);
    QFETCH(QString, shown);
    QCOMPARE(SimSolar::chooseCombiner(volts, strings, fuse).text, shown);
}

void TestSimWizardSolarArray::roundedCurrent_data()
{
    QTest::addColumn<double>("isc");
    QTest::addColumn<double>("strings");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<double>("rounded");
    QTest::newRow("8 x 3") << 8.0 << 3.0 << "30" << 30.0;
    QTest::newRow("8.1 x 3") << 8.1 << 3.0 << "30.374999999999996" << 30.0;
    QTest::newRow("8.2 x 3") << 8.2 << 3.0 << "30.749999999999996" << 31.0;
    QTest::newRow("8.4 x 1") << 8.4 << 1.0 << "10.5" << 11.0;
}

void TestSimWizardSolarArray::roundedCurrent()
{
    QFETCH(double, isc);
    QFETCH(double, strings);
    QFETCH(QString, exact);
    QFETCH(double, rounded);
    QCOMPARE(text(isc * strings * 1.25), exact);
    QCOMPARE(SimSolar::roundedArrayCurrent(isc, strings), rounded);
}

void TestSimWizardSolarArray::ratingsChainAndDefaults()
{
    PanelSimulatorDriver d;
    atSolar(d, QStringLiteral("VANTREL 250 QX"), 24);
    d.click(SimKey::Enter);
    const QList<QPair<int, QPair<QString, QString>>> chain{
        {273, {"mfrsWatts_txt", "210"}}, {278, {"mfrsVolts_txt", "44.3"}}, {283, {"myText_txt", "8"}},
        {288, {"myText_txt", "15"}},
    };
    // The ratings' help texts with their typographic apostrophe, one character.
    const QMap<int, QString> help{
        {278, QStringLiteral("STC VOC Rating - Enter the manufacturer\u2019s open circuit voltage rating for the PV "
                             "panels.")},
        {283, QStringLiteral("STC ISC Rating - Enter the manufacturer\u2019s short circuit current rating for the PV "
                             "panels.")},
    };
    for (const auto &[screen, shown] : chain) {
        QCOMPARE(d.currentScreen(), screen);
        QCOMPARE(d.text(shown.first), shown.second);
        if (help.contains(screen))
            QCOMPARE(d.helpText(), help.value(screen));
        d.click(SimKey::Enter);
    }
    QCOMPARE(d.currentScreen(), 292);
    QCOMPARE(d.sim().state().temp, Sim::Text(QStringLiteral("C")));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 298);
    QCOMPARE(d.text("lowF_txt"), QStringLiteral("-23"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 302);
    QCOMPARE(d.text("modSeries_txt"), QStringLiteral("4"));

    // Back again: each screen shows its default, whatever was entered.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 298);
    d.click(SimKey::SoftLeft);
    d.click(SimKey::SoftLeft);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 283);
    hold(d, SimKey::Up, 3);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("8.3"));
    d.click(SimKey::SoftLeft);
    hold(d, SimKey::Down, 5);
    QCOMPARE(d.text("mfrsVolts_txt"), QStringLiteral("43.8"));
    d.click(SimKey::Enter);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.text("mfrsVolts_txt"), QStringLiteral("44.3"));
    d.click(SimKey::SoftLeft);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 253);

    PanelSimulatorDriver small;
    atSolar(small, QStringLiteral("VANTREL 150"), 24);
    toModulesInSeries(small);
    QCOMPARE(small.text("modSeries_txt"), QStringLiteral("2"));
}

void TestSimWizardSolarArray::ratingSteppers_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("from");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("shown"); // one per refresh
    QTest::newRow("ISC down through 4") << 283 << "myText_txt" << 4.1 << false << QStringList{"4", "3.9"};
    QTest::newRow("ISC at its floor") << 283 << "myText_txt" << 1.1 << false << QStringList{"1", "1", "1"};
    QTest::newRow("ISC at its top") << 283 << "myText_txt" << 19.9 << true << QStringList{"20", "20"};
    QTest::newRow("VOC tenths") << 278 << "mfrsVolts_txt" << 44.3 << false << QStringList{"44.2", "44.1", "44"};
    QTest::newRow("VOC top") << 278 << "mfrsVolts_txt" << 89.9 << true << QStringList{"90", "90"};
    QTest::newRow("watts floor") << 273 << "mfrsWatts_txt" << 65.0 << false << QStringList{"60", "60"};
    QTest::newRow("Celsius top") << 298 << "lowF_txt" << 24.0 << true << QStringList{"25", "25"};
    QTest::newRow("Fahrenheit through 0") << 297 << "lowF_txt" << 1.0 << false << QStringList{"0", "-1"};
}

void TestSimWizardSolarArray::ratingSteppers()
{
    QFETCH(int, screen);
    QFETCH(QString, field);
    QFETCH(double, from);
    QFETCH(bool, up);
    QFETCH(QStringList, shown);
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QVERIFY(goToScreen(d, screen));
    QVERIFY(d.sim().state().setField(field == QLatin1String("mfrsWatts_txt") ? "mfrsWatts"
                                     : field == QLatin1String("mfrsVolts_txt") ? "mfrsVolts"
                                     : field == QLatin1String("lowF_txt")      ? "lowTemp"
                                                                               : "iscRating",
                                     from));
    QStringList seen;
    d.press(up ? SimKey::Up : SimKey::Down);
    for (int i = 0; i < shown.size(); ++i) {
        d.tick();
        seen.append(d.text(field));
    }
    d.release(up ? SimKey::Up : SimKey::Down);
    QCOMPARE(seen, shown);
}

void TestSimWizardSolarArray::scaleChoiceFollowsTheScreenShown()
{
    PanelSimulatorDriver d;
    atSolar(d, QStringLiteral("VANTREL 150"), 24);
    for (int i = 0; i < 5; ++i)
        d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 292);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 293);
    QCOMPARE(d.sim().state().temp, Sim::Text(QStringLiteral("F")));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 297);
    QCOMPARE(d.text("lowF_txt"), QStringLiteral("-10"));
    d.click(SimKey::Enter);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 297);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 292);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 298);
    QCOMPARE(d.text("lowF_txt"), QStringLiteral("-23"));
    QCOMPARE(d.sim().state().temp, Sim::Text(QStringLiteral("C")));
}

void TestSimWizardSolarArray::defaultStringGoesStraightToStrings()
{
    PanelSimulatorDriver d;
    atSolar(d, QStringLiteral("VANTREL 150"), 24);
    decideSeries(d, 0);
    QCOMPARE(d.currentScreen(), 343);
    QCOMPARE(d.sim().state().maxVolts, 106.0);
    QCOMPARE(d.sim().state().correctionFactor, 1.20);
    QCOMPARE(d.text("numStrings_txt"), QStringLiteral("3"));
    QCOMPARE(d.text("myText_txt"), QStringLiteral("2"));
}

void TestSimWizardSolarArray::overVoltageLoop()
{
    PanelSimulatorDriver d;
    atSolar(d, QStringLiteral("VANTREL 150"), 24);
    decideSeries(d, 2);
    QCOMPARE(d.currentScreen(), 318);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("212"));
    QCOMPARE(d.text("myText2_txt"), QStringLiteral("150"));
    // MAIN MENU and STATUS do nothing in the loop.
    d.click(SimKey::MainMenu);
    d.click(SimKey::Status);
    QCOMPARE(d.currentScreen(), 318);

    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 323);
    QCOMPARE(d.text("mod1_txt"), QStringLiteral("4"));
    QCOMPARE(d.text("mod2_txt"), QStringLiteral("2"));
    // Round the loop: each proposal and its decline.
    const QList<QPair<SimKey, int>> loop{{SimKey::ArrowRight, 324}, {SimKey::Enter, 328}, {SimKey::ArrowRight, 329},
                                         {SimKey::Enter, 333},      {SimKey::ArrowRight, 334}, {SimKey::Enter, 318},
                                         {SimKey::Enter, 323}};
    for (const auto &[key, screen] : loop) {
        d.click(key);
        QCOMPARE(d.currentScreen(), screen);
    }
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 343);
    QVERIFY(d.labels().contains(QStringLiteral("4E")));
    QCOMPARE(d.sim().state().modSeries, 2.0);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("2"));

    // The other ways out: ratings again, another model.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 302);
    hold(d, SimKey::Up, 2);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 328);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 273);
    QCOMPARE(d.text("mfrsWatts_txt"), QStringLiteral("210"));
    d.click(SimKey::SoftLeft);
    toModulesInSeries(d);
    hold(d, SimKey::Up, 2);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Enter);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 333);
    d.click(SimKey::Enter);
    QVERIFY(d.labels().contains(QStringLiteral("modelNum")));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardSolarArray::kalvocNotice()
{
    PanelSimulatorDriver d;
    atSolar(d, QStringLiteral("VANTREL 150"), 48);
    decideSeries(d, 1);
    QCOMPARE(d.currentScreen(), 312);
    QCOMPARE(d.text("modelVolts_txt"), QStringLiteral("150"));
    QCOMPARE(d.text("voltLimit_txt"), QStringLiteral("198"));
    QCOMPARE(d.text("kalvoc_txt"), QStringLiteral("159"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 343);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 302);
    QCOMPARE(d.text("modSeries_txt"), QStringLiteral("2"));
}

void TestSimWizardSolarArray::overCurrentRemedies()
{
    // ISC 8.1 and 12 strings; at 106 V the fewer-strings remedy offers 9.
    PanelSimulatorDriver d;
    atSolar(d, QStringLiteral("VANTREL 150"), 24);
    for (int i = 0; i < 3; ++i)
        d.click(SimKey::Enter);
    hold(d, SimKey::Up, 1);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("8.1"));
    for (int i = 0; i < 4; ++i)
        d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 343);
    hold(d, SimKey::Up, 9);
    QCOMPARE(d.text("numStrings_txt"), QStringLiteral("12"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 353);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("121.49999999999999"));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 353);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 359);
    QCOMPARE(d.text("myTest_txt"), QStringLiteral("12"));
    QCOMPARE(d.text("myTest2_txt"), QStringLiteral("9"));

    // Declining both remedies returns to the over-current screen.
    const QList<QPair<SimKey, int>> loop{{SimKey::ArrowRight, 360}, {SimKey::Enter, 364}, {SimKey::ArrowRight, 365},
                                         {SimKey::Enter, 353},      {SimKey::Enter, 359}};
    for (const auto &[key, screen] : loop) {
        d.click(key);
        QCOMPARE(d.currentScreen(), screen);
    }
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 370);
    QCOMPARE(d.text("perString_txt"), QStringLiteral("9"));
    QCOMPARE(d.text("numStrings_txt"), QStringLiteral("2"));
    QCOMPARE(d.text("totMod_txt"), QStringLiteral("18"));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 343);
    QCOMPARE(d.text("numStrings_txt"), QStringLiteral("3"));

    // Other modules: the ratings start again.
    hold(d, SimKey::Up, 9);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 364);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 273);
}

void TestSimWizardSolarArray::noStringCountPassesAbove300Volts()
{
    // A 250 with a 72 V bank and 6 modules: 318 V passes the voltage check
    // with a notice, but no current passes above 300 V.
    PanelSimulatorDriver d;
    atSolar(d, QStringLiteral("VANTREL 250"), 72);
    decideSeries(d, 2);
    QCOMPARE(d.currentScreen(), 312);
    QCOMPARE(d.text("kalvoc_txt"), QStringLiteral("318"));
    d.click(SimKey::Enter);
    hold(d, SimKey::Down, 2);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 353);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("10"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 359);
    QCOMPARE(d.text("myTest2_txt"), QStringLiteral("NONE"));
    QCOMPARE(d.lcdLines().at(1), QStringLiteral(" NOW  1  MOST THAT PASS NONE"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 359);
    QCOMPARE(d.sim().state().numStrings, 1.0);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 364);
}

void TestSimWizardSolarArray::combinerThroughTheKeys()
{
    PanelSimulatorDriver d;
    atSolar(d, QStringLiteral("VANTREL 150"), 24);
    decideSeries(d, 0);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 370);
    QCOMPARE(d.text("totMod_txt"), QStringLiteral("6"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 395);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("USE COMBINER \nQCMB3\n WITH 3 QBRK15\n ENTER"));
    QCOMPARE(d.lcdLines(), QStringList({"USE COMBINER", "QCMB3", " WITH 3 QBRK15", " ENTER"}));
    QCOMPARE(d.sim().state().myAmps, 30.0);
    QCOMPARE(d.sim().state().breaker, Sim::Text(QStringLiteral("QBRK15")));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 370);

    // Above 300 V the five lines keep their text; the panel leaves a spacer out.
    d.sim().state().maxVolts = 301;
    d.click(SimKey::Enter);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("USE COMBINER \n \nCONSULT FACTORY\n \n ENTER"));
    QCOMPARE(d.lcdLines(), QStringList({"USE COMBINER", "", "CONSULT FACTORY", " ENTER"}));
    QCOMPARE(d.sim().state().breaker, Sim::Text(QStringLiteral("CONSULT FACTORY")));
}

void TestSimWizardSolarArray::problemsStayEmpty()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QVERIFY(d.sim().problems().isEmpty());
    for (int screen : {273, 302, 343, 395})
        QVERIFY(!d.sim().isStandIn(screen));
}

QTEST_GUILESS_MAIN(TestSimWizardSolarArray)
#include "tst_SimWizardSolarArray.moc"
