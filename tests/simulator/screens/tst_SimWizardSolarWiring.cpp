#include <QtTest>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"
#include "simulator/rules/SimSolar.h"

using namespace SimFixtures;

namespace {

const QString SCENE_3 = SimSceneName::SCENE_3;

QString text(double value)
{
    return Sim::numberText(value);
}

void hold(PanelSimulatorDriver &d, SimKey key, int steps)
{
    d.press(key);
    d.tick(steps);
    d.release(key);
}

// From the energy-source screen "solar" of a 24 V "VANTREL 150" through the
// ratings, with the fuse and string count moved by the given steps, to the
// wire-system screen.
void toWireSystem(PanelSimulatorDriver &d, int fuseSteps = 0, int stringSteps = 0)
{
    QVERIFY(startUp(d));
    QVERIFY(d.goTo(QStringLiteral("solar"), SCENE_3));
    d.sim().state().modelNum = QStringLiteral("VANTREL 150");
    d.sim().state().batVolts = 24;
    for (int i = 0; i < 4; ++i)
        d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 288);
    if (fuseSteps)
        hold(d, SimKey::Up, fuseSteps);
    for (int i = 0; i < 4; ++i)
        d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 343);
    if (stringSteps)
        hold(d, SimKey::Up, stringSteps);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 370);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 400);
}

// Goes to a wire screen with the array's figures stored as given.
void atWith(PanelSimulatorDriver &d, int screen, double strings, double fuse)
{
    QVERIFY(startUp(d));
    d.sim().state().numStrings = strings;
    d.sim().state().fuseRate = fuse;
    QVERIFY(goToScreen(d, screen));
}

} // namespace

// The solar wizard's wire size, voltage drop and breakers: the tables and
// sums worked alone, and both wire systems driven by the keys to the end of
// the branch.
class TestSimWizardSolarWiring : public QObject
{
    Q_OBJECT

private slots:
    void wirePick_data();
    void wirePick();
    void voltageDrop_data();
    void voltageDrop();
    void inputBreaker_data();
    void inputBreaker();
    void outputBreaker_data();
    void outputBreaker();

    void awgPassToTheFinish();
    void metricPassToTheFinish();
    void sizeMovesStayInTheTable();
    void lengthsStopAtTheirBounds();
    void noListedWireFits();
    void unusualArraysGetAFactoryBreaker();
};

void TestSimWizardSolarWiring::wirePick_data()
{
    QTest::addColumn<bool>("metric");
    QTest::addColumn<double>("amps");
    QTest::addColumn<QString>("label"); // empty: none fits
    QTest::newRow("45 A AWG") << false << 45.0 << " 8   AWG";
    QTest::newRow("45 A metric") << true << 45.0 << "10  MM SQ";
    QTest::newRow("35 A passes 10 AWG by") << false << 35.0 << " 8   AWG";
    QTest::newRow("34 A") << false << 34.0 << "10 AWG";
    QTest::newRow("31 A metric") << true << 31.0 << "4 MM";
    QTest::newRow("229 A AWG") << false << 229.0 << "4/0 AWG";
    QTest::newRow("230 A AWG") << false << 230.0 << "";
    QTest::newRow("240 A metric") << true << 240.0 << "120  MM SQ";
    QTest::newRow("241 A metric") << true << 241.0 << "";
}

void TestSimWizardSolarWiring::wirePick()
{
    QFETCH(bool, metric);
    QFETCH(double, amps);
    QFETCH(QString, label);
    const auto table = metric ? SimSolar::metricWires() : SimSolar::awgWires();
    const std::optional<int> row = SimSolar::pickWire(table, amps);
    QCOMPARE(row ? QLatin1String(table[std::size_t(*row)].label) : QString(), label);
}

void TestSimWizardSolarWiring::voltageDrop_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("ohms");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("resistance");
    QTest::addColumn<QString>("percent");
    QTest::newRow("8 AWG, 50 ft") << 50.0 << 0.000641 << false << "0.06409999999999999" << "1.6";
    QTest::newRow("6 AWG, 50 ft") << 50.0 << 0.000403 << false << "0.040299999999999996" << "1.01";
    QTest::newRow("10 mm, 70 m, cut") << 70.0 << 0.001759 << true << "0.24625999999999998" << "6.15";
    QTest::newRow("10 mm, 70 m, rounded") << 70.0 << 0.001759 << false << "0.24625999999999998" << "6.16";
}

void TestSimWizardSolarWiring::voltageDrop()
{
    QFETCH(double, length);
    QFETCH(double, ohms);
    QFETCH(bool, cut);
    QFETCH(QString, resistance);
    QFETCH(QString, percent);
    const SimSolar::VoltageDrop d = SimSolar::voltageDrop(length, ohms, 44.3, 2, 3, 210,
                                                          cut ? SimSolar::Hundredths::Cut : SimSolar::Hundredths::Rounded);
    QCOMPARE(text(d.resistance), resistance);
    QCOMPARE(text(d.mpv), QStringLiteral("67.336"));
    QCOMPARE(text(std::round(d.amps * 100) / 100), QStringLiteral("16.84"));
    QCOMPARE(text(d.percent), percent);
}

void TestSimWizardSolarWiring::inputBreaker_data()
{
    QTest::addColumn<double>("volts");
    QTest::addColumn<double>("amps");
    QTest::addColumn<double>("wire");
    QTest::addColumn<QString>("wireSize");
    QTest::addColumn<QString>("shown");
    QTest::newRow("20 A, 10 AWG") << 106.0 << 20.0 << 35.0 << "QBRK30" << "USE QBRK20\n OR QBRK30\n FOR VANTREL INPUT";
    QTest::newRow("30 A, 10 AWG") << 106.0 << 30.0 << 35.0 << "QBRK30" << "QBRK30";
    QTest::newRow("45 A, 8 AWG") << 150.0 << 45.0 << 50.0 << "QBRK40" << "USE QBRK50\n OR QBRK40\n FOR VANTREL INPUT";
    QTest::newRow("4 mm") << 106.0 << 30.0 << 32.0 << "QBRK30" << "QBRK30";
    QTest::newRow("6 mm") << 106.0 << 30.0 << 36.0 << "QBRK30" << "QBRK30";
    QTest::newRow("6 mm, 300 V") << 200.0 << 30.0 << 36.0 << "QBRK30-300" << "QBRK30-300";
    QTest::newRow("70 A, 4 AWG") << 106.0 << 70.0 << 85.0 << "CONSULT FACTORY" << "CONSULT FACTORY";
    QTest::newRow("200 V, 20 A") << 200.0 << 20.0 << 35.0 << "QBRK30-300" << "USE QBRK20-300\n BREAKER \n FOR VANTREL INPUT";
    QTest::newRow("200 V, 40 A, 25 mm") << 200.0 << 40.0 << 98.0 << "QBRK80-300"
                                        << "USE QBRK50-300\n BREAKER \n FOR VANTREL INPUT";
    // 50 A is the 300 V rule's last current, and the top of the QBRK50-300 row.
    QTest::newRow("200 V, 50 A, 10 AWG") << 200.0 << 50.0 << 35.0 << "QBRK30-300"
                                         << "USE QBRK50-300\n BREAKER \n FOR VANTREL INPUT";
    QTest::newRow("200 V, 50 A, 8 AWG") << 200.0 << 50.0 << 50.0 << "QBRK50-300" << "QBRK50-300";
    // Outside both sizing rules: no standard breaker.
    QTest::newRow("200 V, 60 A") << 200.0 << 60.0 << 98.0 << "CONSULT FACTORY" << "CONSULT FACTORY";
    QTest::newRow("301 V") << 301.0 << 20.0 << 35.0 << "CONSULT FACTORY" << "CONSULT FACTORY";
}

void TestSimWizardSolarWiring::inputBreaker()
{
    QFETCH(double, volts);
    QFETCH(double, amps);
    QFETCH(double, wire);
    QFETCH(QString, wireSize);
    QFETCH(QString, shown);
    const SimSolar::InputBreaker b = SimSolar::inputBreaker(volts, amps, wire);
    QCOMPARE(b.wireSize, wireSize);
    QCOMPARE(b.text, shown);
}

void TestSimWizardSolarWiring::outputBreaker_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("shown");
    QTest::newRow("150") << "VANTREL 150" << "VANTREL 150 \n OUTPUT BREAKER \n QDCB80 OR QDCB90 \n USE 10  MM SQ WIRE";
    QTest::newRow("200") << "VANTREL 200" << "VANTREL 200 \n OUTPUT BREAKER \n QDCB70 \n USE 10  MM SQ WIRE";
    QTest::newRow("250") << "VANTREL 250" << "VANTREL 250 \n OUTPUT BREAKER \n QBRK63 \n USE 10  MM SQ WIRE";
    QTest::newRow("250 QX") << "VANTREL 250 QX"
                            << "VANTREL 250 QX \n OUTPUT BREAKER \n QBRK63 \n USE 10  MM SQ WIRE";
}

void TestSimWizardSolarWiring::outputBreaker()
{
    QFETCH(QString, model);
    QFETCH(QString, shown);
    QCOMPARE(SimSolar::outputBreakerText(model, QStringLiteral("10  MM SQ")), shown);
}

void TestSimWizardSolarWiring::awgPassToTheFinish()
{
    PanelSimulatorDriver d;
    toWireSystem(d);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 401);
    QCOMPARE(d.sim().state().wireType, Sim::Text(QStringLiteral("awg")));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 405);
    QCOMPARE(d.text("wireLength2_txt"), QStringLiteral("50"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 413);
    QCOMPARE(d.text("myText_txt"), QStringLiteral(" 8   AWG"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 423);
    QCOMPARE(d.text("wireGauge_txt"), QStringLiteral("8 AWG"));
    QCOMPARE(d.text("percentDrop_txt"), QStringLiteral("1.6"));
    QCOMPARE(d.helpText(), QStringLiteral("Voltage drops of up to 2% are acceptable.  To reduce the voltage drop, go "
                                          "back to the previous screen and select a larger wire size."));

    // A heavier wire, then the drop it gives.
    d.click(SimKey::SoftLeft);
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 414);
    QCOMPARE(d.text("myText_txt"), QStringLiteral(" 6   AWG"));
    d.click(SimKey::Enter);
    QCOMPARE(d.text("wireGauge_txt"), QStringLiteral("6 AWG"));
    QCOMPARE(d.text("percentDrop_txt"), QStringLiteral("1.01"));

    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 443);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("SIZING BREAKER FOR \n106 VOLTS 24AMPS \n USING  6   AWG WIRE"));
    QVERIFY(d.helpText().contains(QStringLiteral("8 x 3 x 1.25 = 30.")));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 423);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 448);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("USE QBRK30\n OR QBRK63\n FOR VANTREL INPUT"));
    QCOMPARE(d.lcdLines().mid(0, 3), QStringList({"USE QBRK30", " OR QBRK63", " FOR VANTREL INPUT"}));
    QVERIFY(d.helpText().endsWith(QStringLiteral(
        "your system amperage of 30 requires the QBRK30 breaker and the minimum  6   AWG  wire for that breaker.")));
    QCOMPARE(d.sim().state().Wmax, 65.0);
    QCOMPARE(d.sim().state().myBreaker150_down(65), QStringLiteral("QBRK63"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 453);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("VANTREL 150 \n OUTPUT BREAKER \n QDCB80 OR QDCB90 \n USE  6   AWG WIRE"));
    d.click(SimKey::Enter);
    QVERIFY(d.labels().contains(QStringLiteral("writeInfo")));
    QCOMPARE(d.sim().state().auxNav, Sim::Text(QStringLiteral("4setUp")));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardSolarWiring::metricPassToTheFinish()
{
    PanelSimulatorDriver d;
    toWireSystem(d);
    QCOMPARE(d.sim().state().wireType, Sim::Text(QStringLiteral("metric")));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 427);
    QCOMPARE(d.text("wireLength2_txt"), QStringLiteral("70"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 432);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("10  MM SQ"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 438);
    QCOMPARE(d.text("wireGauge_txt"),
             QStringLiteral("10  MM SQ RESULTS IN \n6.15% VOLTAGE DROP \n 2.00% CONSIDERED OK \n ENTER"));
    QCOMPARE(d.lcdLines(), QStringList({"10  MM SQ RESULTS IN", "6.15% VOLTAGE DROP", " 2.00% CONSIDERED OK",
                                        " ENTER"}));
    d.click(SimKey::Enter);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("SIZING BREAKER FOR \n106 VOLTS 24AMPS \n USING 10  MM SQ WIRE"));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 438);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("USE QBRK30\n OR QBRK40\n FOR VANTREL INPUT"));
    d.click(SimKey::Enter);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("VANTREL 150 \n OUTPUT BREAKER \n QDCB80 OR QDCB90 \n USE 10  MM SQ WIRE"));
    d.click(SimKey::Enter);
    QVERIFY(d.labels().contains(QStringLiteral("writeInfo")));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardSolarWiring::sizeMovesStayInTheTable()
{
    // 5 strings of 15 A need 75 A: " 4   AWG" is the lightest allowed.
    PanelSimulatorDriver d;
    atWith(d, 413, 5, 15);
    QCOMPARE(d.text("myText_txt"), QStringLiteral(" 4   AWG"));
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 413);
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 414);
    QCOMPARE(d.text("myText_txt"), QStringLiteral(" 2   AWG"));
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 419);
    QCOMPARE(d.text("myText_txt"), QStringLiteral(" 4   AWG"));
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 419);
    // Up to the heaviest row, and no further.
    const QStringList heavier{"2", "1/0", "2/0", "4/0"};
    for (const QString &size : heavier) {
        d.click(SimKey::Up);
        QVERIFY(d.text("myText_txt").trimmed().startsWith(size + QLatin1Char(' ')));
    }
    const int top = d.currentScreen();
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), top);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("4/0 AWG"));
    // Back to the drop and to the pick: the pick again.
    d.click(SimKey::Enter);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.text("myText_txt"), QStringLiteral(" 4   AWG"));

    PanelSimulatorDriver m;
    atWith(m, 432, 2, 16);
    QCOMPARE(m.text("myText_txt"), QStringLiteral("6  MM SQ"));
    m.click(SimKey::Up);
    QCOMPARE(m.currentScreen(), 433);
    QCOMPARE(m.text("myText_txt"), QStringLiteral("10  MM SQ"));
    m.click(SimKey::Up);
    QCOMPARE(m.currentScreen(), 434);
    m.click(SimKey::Down);
    m.click(SimKey::Down);
    QCOMPARE(m.currentScreen(), 434);
    QCOMPARE(m.text("myText_txt"), QStringLiteral("6  MM SQ"));
}

void TestSimWizardSolarWiring::lengthsStopAtTheirBounds()
{
    struct Case
    {
        int screen;
        double from;
        SimKey key;
        int steps;
        const char *shown;
    };
    const Case cases[] = {
        {405, 50, SimKey::Down, 6, "10"}, {405, 980, SimKey::Up, 4, "1000"},
        {427, 5, SimKey::Down, 4, "3"},   {427, 298, SimKey::Up, 4, "300"},
    };
    for (const Case &c : cases) {
        PanelSimulatorDriver d;
        QVERIFY(startUp(d));
        QVERIFY(goToScreen(d, c.screen));
        d.sim().state().wireLength = c.from;
        hold(d, c.key, c.steps);
        QCOMPARE(d.text("wireLength2_txt"), QLatin1String(c.shown));
    }
}

void TestSimWizardSolarWiring::noListedWireFits()
{
    // A 30 A fuse and 9 strings pass the current test at 106 V but need
    // 270 A of wire, more than either table lists.
    for (const bool metric : {false, true}) {
        PanelSimulatorDriver d;
        toWireSystem(d, 15, 6);
        if (!metric)
            d.click(SimKey::ArrowLeft);
        d.click(SimKey::Enter);
        d.click(SimKey::Enter);
        const int pick = metric ? 432 : 413;
        QCOMPARE(d.currentScreen(), pick);
        QCOMPARE(d.sim().state().maxAmps, 270.0);
        QCOMPARE(d.text("myText_txt"), QStringLiteral("NO LISTED WIRE FITS"));
        d.click(SimKey::Up);
        QCOMPARE(d.currentScreen(), pick);
        d.click(SimKey::Enter);
        QCOMPARE(d.currentScreen(), pick);
        d.click(SimKey::SoftLeft);
        QCOMPARE(d.currentScreen(), metric ? 427 : 405);
        QVERIFY(d.sim().problems().isEmpty());
    }
}

void TestSimWizardSolarWiring::unusualArraysGetAFactoryBreaker()
{
    // Above 150 V with more than 50 A: the factory, not a stale breaker.
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    SimState &v = d.sim().state();
    v.maxVolts = 200;
    v.myAmps = 60;
    v.wireType = QStringLiteral("awg");
    v.i = 3;
    v.myBreaker = QStringLiteral("QBRK20");
    v.myWireGauge = QStringLiteral(" 4   AWG");
    QVERIFY(goToScreen(d, 448));
    QCOMPARE(d.text("myText_txt"), QStringLiteral("CONSULT FACTORY"));
    QCOMPARE(v.myBreaker, Sim::Text(QStringLiteral("CONSULT FACTORY")));

    // The QX takes the 250's output breaker.
    v.modelNum = QStringLiteral("VANTREL 250 QX");
    d.click(SimKey::Enter);
    QCOMPARE(d.text("myText_txt"), QStringLiteral("VANTREL 250 QX \n OUTPUT BREAKER \n QBRK63 \n USE  4   AWG WIRE"));
}

QTEST_GUILESS_MAIN(TestSimWizardSolarWiring)
#include "tst_SimWizardSolarWiring.moc"
