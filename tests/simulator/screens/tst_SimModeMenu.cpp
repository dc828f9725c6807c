#include <QtTest>

#include "SimChargeFixtures.h"
#include "SimFixtures.h"
#include "simulator/screens/ScreensModeMenu.h"
#include "simulator/rules/SimInstallerCodes.h"

using namespace SimFixtures;

namespace {

// Start-up, the main-menu row (which applies its reset), then MODE's ENTER.
void toOnOffPage(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 772);
    QVERIFY(goToScreen(d, 783));
    d.click(SimKey::Enter);
    QVERIFY(d.runUntilStopped());
    QCOMPARE(d.currentScreen(), 832);
}

void toFunctionPage(PanelSimulatorDriver &d)
{
    toOnOffPage(d);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 837);
}

QString lcd(const PanelSimulatorDriver &d)
{
    return d.lcdLines().join(u'|');
}

} // namespace

// The mode menu: the MPPT ON/OFF page and the operating-function page with
// their twins, the installer lock on the function page, the VOC percentage
// and sweep interval pages and the function set-up.
class TestSimModeMenu : public QObject
{
    Q_OBJECT

private slots:
    void onOffPageAfterTheReset();
    void onOffStepsWithoutWrapping();
    void functionTable_data();
    void functionTable();
    void functionCaptionFollowsOnlySteps();
    void onOffSoftKeyAlwaysOpensTheGraph();
    void functionPageOpensWithEitherOnOff();
    void mainMenuGoesUpOneLevel_data();
    void mainMenuGoesUpOneLevel();
    void twinsLeftSoftKeyResetsAndMainMenuKeeps();
    void lockGate_data();
    void lockGate();
    void vocPercentStartsAt30AndHoldsToBounds();
    void intervalSharedByThreePages();
    void enterShowsThePopupAndStays();
    void helpTexts();
    void sweepDepthPagesLeadToEachOther();
    void pureHelpers();
};

void TestSimModeMenu::onOffPageAfterTheReset()
{
    PanelSimulatorDriver d;
    toOnOffPage(d);
    QCOMPARE(d.text("myTextA_txt"), QStringLiteral("ON"));
    QCOMPARE(d.text("myTextB_txt"), QStringLiteral("PV Learn"));
    QCOMPARE(d.text("myfunct_txt"), QStringLiteral("OPERTATES AT PERCENTAGE OF VOC"));
    QCOMPARE(d.text("graphFunct_txt"), QStringLiteral("GRAPH"));
    const QStringList lines = d.lcdLines();
    QVERIFY2(lines.at(0).endsWith(QLatin1String("ON")), qPrintable(lcd(d)));
    QCOMPARE(lines.at(2), QStringLiteral("OPERTATES AT PERCENTAGE OF VOC"));
    QVERIFY2(lines.at(3).endsWith(QLatin1String("GRAPH")), qPrintable(lcd(d)));
    QVERIFY(!d.isPlaying());
    // Before any step the function page's right soft key opens the graph.
    d.click(SimKey::ArrowRight);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 1103);
    QCOMPARE(d.labels(), QStringList{"graph"});
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimModeMenu::onOffStepsWithoutWrapping()
{
    PanelSimulatorDriver d;
    toOnOffPage(d);
    struct Step
    {
        SimKey key;
        int screen;
        const char *shows;
    };
    const Step steps[] = {
        {SimKey::Down, 833, "ON"}, // down at ON keeps it
        {SimKey::Up, 832, "OFF"},
        {SimKey::Up, 833, "OFF"}, // up at OFF keeps it
        {SimKey::Down, 832, "ON"},
    };
    for (const Step &step : steps) {
        d.click(step.key);
        QCOMPARE(d.currentScreen(), step.screen);
        QCOMPARE(d.text("myTextA_txt"), QLatin1String(step.shows));
        // The twin shows the same function fields.
        QCOMPARE(d.text("myTextB_txt"), QStringLiteral("PV Learn"));
        QCOMPARE(d.text("graphFunct_txt"), QStringLiteral("GRAPH"));
    }
    QCOMPARE(d.labels(), QStringList{"mppt"});
    d.click(SimKey::Up);
    QCOMPARE(d.labels(), QStringList{"mppt2"});
}

void TestSimModeMenu::functionTable_data()
{
    QTest::addColumn<int>("ups");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("opens");

    // Down at the first function stays there and still stores its row.
    QTest::newRow("PV Learn") << 0 << "PV Learn" << "OPERTATES AT PERCENTAGE OF VOC" << "MPPV %" << 841;
    QTest::newRow("Wind Track") << 1 << "Wind Track" << "DYNAMIC SOLAR TRACKING" << "SETUP" << 852;
    QTest::newRow("Solar 1 O&P") << 2 << "Solar 1 O&P" << "INPUT V DEPENDS ON BATT CURR" << "GRAPH" << 1103;
    QTest::newRow("U-SET Voc%") << 3 << "U-SET Voc%" << "OPTIMIZES POWER CURVE-NOT DONE" << "" << 852;
    // Up at the last function stays there.
    QTest::newRow("up past the last") << 4 << "U-SET Voc%" << "OPTIMIZES POWER CURVE-NOT DONE" << "" << 852;
}

void TestSimModeMenu::functionTable()
{
    QFETCH(int, ups);
    QFETCH(QString, name);
    QFETCH(QString, line);
    QFETCH(QString, caption);
    QFETCH(int, opens);
    PanelSimulatorDriver d;
    toFunctionPage(d);
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 838);
    QCOMPARE(d.field("indexA2").toDouble(), 0.0);
    for (int k = 0; k < ups; ++k) {
        const int from = d.currentScreen();
        d.click(SimKey::Up);
        QCOMPARE(d.currentScreen(), from == 837 ? 838 : 837);
    }
    QCOMPARE(d.field("indexA2").toDouble(), double(std::min(ups, 3)));
    QCOMPARE(d.text("myTextB_txt"), name);
    QCOMPARE(d.text("myfunct_txt"), line);
    QCOMPARE(d.text("graphFunct_txt"), caption);
    QVERIFY2(d.lcdLines().at(2) == line, qPrintable(lcd(d)));
    // The ON/OFF page shows the same caption.
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 832);
    QCOMPARE(d.text("graphFunct_txt"), caption);
    QCOMPARE(d.text("myTextB_txt"), name);
    // The right soft key of either function page opens the function's page.
    for (int page : {837, 838}) {
        QVERIFY(goToScreen(d, page));
        d.click(SimKey::SoftRight);
        QCOMPARE(d.currentScreen(), opens);
    }
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimModeMenu::functionCaptionFollowsOnlySteps()
{
    // After reset-all the index is 1 with the caption and target still the
    // graph's until the first step.
    PanelSimulatorDriver d;
    toFunctionPage(d);
    QVERIFY(d.setField("indexA2", 1.0));
    QVERIFY(goToScreen(d, 838));
    QCOMPARE(d.text("myTextB_txt"), QStringLiteral("Wind Track"));
    QCOMPARE(d.text("graphFunct_txt"), QStringLiteral("GRAPH"));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 1103);
}

void TestSimModeMenu::onOffSoftKeyAlwaysOpensTheGraph()
{
    PanelSimulatorDriver d;
    toFunctionPage(d);
    // Captions "MPPV %", "SETUP" and the empty one.
    for (int ups : {0, 1, 3}) {
        QVERIFY(goToScreen(d, 837));
        d.click(SimKey::Down);
        d.click(SimKey::Down);
        d.click(SimKey::Down);
        for (int k = 0; k < ups; ++k)
            d.click(SimKey::Up);
        for (int page : {832, 833}) {
            QVERIFY(goToScreen(d, page));
            QVERIFY(d.text("graphFunct_txt") != QStringLiteral("GRAPH"));
            d.click(SimKey::SoftRight);
            QCOMPARE(d.currentScreen(), 1103);
        }
    }
}

void TestSimModeMenu::functionPageOpensWithEitherOnOff()
{
    PanelSimulatorDriver d;
    toOnOffPage(d);
    d.click(SimKey::Up); // OFF, on the twin
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 837);
    QCOMPARE(d.text("myTextA_txt"), QStringLiteral("OFF"));
    d.click(SimKey::Up);
    QCOMPARE(d.text("myTextA_txt"), QStringLiteral("OFF"));
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 832);
    d.click(SimKey::Down);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 837);
    QCOMPARE(d.text("myTextA_txt"), QStringLiteral("ON"));
    QCOMPARE(d.text("myTextB_txt"), QStringLiteral("Wind Track"));
}

void TestSimModeMenu::mainMenuGoesUpOneLevel_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("opens");
    QTest::newRow("ON/OFF page: the MODE item") << 832 << 783;
    QTest::newRow("its twin") << 833 << 783;
    QTest::newRow("function page") << 837 << 783;
    QTest::newRow("its twin") << 838 << 783;
    QTest::newRow("VOC percentage: the function page") << 841 << 837;
    QTest::newRow("interval: the function page's twin") << 845 << 838;
    QTest::newRow("function set-up: the function page") << 852 << 837;
}

void TestSimModeMenu::mainMenuGoesUpOneLevel()
{
    QFETCH(int, screen);
    QFETCH(int, opens);
    PanelSimulatorDriver d;
    toOnOffPage(d);
    QVERIFY(goToScreen(d, screen));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), opens);
    QVERIFY(goToScreen(d, screen));
    d.click(SimKey::Status);
    QCOMPARE(d.currentScreen(), 1283);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimModeMenu::twinsLeftSoftKeyResetsAndMainMenuKeeps()
{
    PanelSimulatorDriver d;
    toFunctionPage(d);
    d.click(SimKey::Down); // "MPPV %"
    d.click(SimKey::Up);   // "Wind Track", "SETUP"
    QVERIFY(goToScreen(d, 845));
    d.press(SimKey::Up);
    d.tick(3);
    d.release(SimKey::Up);
    QCOMPARE(d.text("interval_txt"), QStringLiteral("05"));
    QVERIFY(goToScreen(d, 832));
    d.click(SimKey::Up); // OFF, on the twin
    const SimState &v = d.sim().state();

    // MAIN MENU of the ON/OFF page: the MODE item, which resets nothing.
    QVERIFY(goToScreen(d, 832));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 783);
    QCOMPARE(v.indexA, 1.0);
    QCOMPARE(v.indexA2, 1.0);
    QCOMPARE(v.functTitle, QStringLiteral("SETUP"));
    QCOMPARE(v.interval, 5.0);

    // The twin's left soft key plays to the row's first item and its reset.
    d.click(SimKey::Enter);
    QVERIFY(d.runUntilStopped());
    QCOMPARE(d.currentScreen(), 832);
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 833);
    d.click(SimKey::SoftLeft);
    QVERIFY(d.runUntilStopped());
    QCOMPARE(d.currentScreen(), 772);
    QCOMPARE(v.indexA, 0.0);
    QCOMPARE(v.indexA2, 0.0);
    QCOMPARE(v.functTitle, QStringLiteral("GRAPH"));
    QCOMPARE(v.myLabela, QStringLiteral("graph"));
    QCOMPARE(v.interval, 2.0);
    // The ON/OFF page itself has no left soft key.
    QVERIFY(goToScreen(d, 832));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 832);
}

void TestSimModeMenu::lockGate_data()
{
    QTest::addColumn<QString>("lock");
    QTest::addColumn<double>("password");
    QTest::addColumn<bool>("asks");
    QTest::newRow("armed") << "Yes" << SimInstallerCodes::INSTALLER << true;
    QTest::newRow("switched on, no password") << "Yes" << SimInstallerCodes::NO_PASSWORD << false;
    QTest::newRow("switched off") << "No" << SimInstallerCodes::INSTALLER << false;
}

void TestSimModeMenu::lockGate()
{
    QFETCH(QString, lock);
    QFETCH(double, password);
    QFETCH(bool, asks);
    PanelSimulatorDriver d;
    toOnOffPage(d);
    QVERIFY(d.setField("passYesNo", lock));
    QVERIFY(d.setField("myPassword", password));
    QVERIFY(d.setField("loginNav", QString()));
    d.click(SimKey::ArrowRight);
    if (!asks) {
        QCOMPARE(d.currentScreen(), 837);
        QCOMPARE(d.text("myTextB_txt"), QStringLiteral("PV Learn"));
        QCOMPARE(d.field("loginNav").toString(), QString());
        return;
    }
    QCOMPARE(d.currentScreen(), 950);
    QVERIFY(d.labels().contains(QStringLiteral("pass1")));
    QCOMPARE(d.field("loginNav").toString(), QStringLiteral("mppt"));
    // The step from the twin arrives at the gate again.
    QVERIFY(d.setField("passYesNo", QStringLiteral("No")));
    QVERIFY(goToScreen(d, 838));
    QVERIFY(d.setField("passYesNo", QStringLiteral("Yes")));
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 950);
    QCOMPARE(d.field("indexA2").toDouble(), 1.0);
    // A good login opens the page, and switches the lock off for later visits.
    SimChargeFixtures::dial(d, int(SimInstallerCodes::INSTALLER));
    QCOMPARE(d.currentScreen(), 837);
    QCOMPARE(d.text("myTextB_txt"), QStringLiteral("Wind Track"));
    QCOMPARE(d.field("passYesNo").toString(), QStringLiteral("No"));
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 838);
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 837);
    QVERIFY(goToScreen(d, 832));
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 837);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimModeMenu::vocPercentStartsAt30AndHoldsToBounds()
{
    PanelSimulatorDriver d;
    toFunctionPage(d);
    d.click(SimKey::Down); // "MPPV %"
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 841);
    QCOMPARE(d.text("pvVoc_txt"), QStringLiteral("30%"));
    QCOMPARE(d.text("interval_txt"), QStringLiteral("02"));

    // One step per display refresh while held.
    d.press(SimKey::Up);
    d.tick(5);
    QCOMPARE(d.text("pvVoc_txt"), QStringLiteral("35%"));
    d.release(SimKey::Up);
    d.tick(5);
    QCOMPARE(d.text("pvVoc_txt"), QStringLiteral("35%"));
    d.press(SimKey::Up);
    d.tick(200);
    d.release(SimKey::Up);
    QCOMPARE(d.text("pvVoc_txt"), QStringLiteral("100%"));
    QCOMPARE(d.field("pvVocTxt").toString(), QStringLiteral("100%"));
    d.press(SimKey::Down);
    d.tick(200);
    d.release(SimKey::Down);
    QCOMPARE(d.text("pvVoc_txt"), QStringLiteral("30%"));

    // The interval page shows the percentage as left; back, it is 30% again.
    d.press(SimKey::Up);
    d.tick(12);
    d.release(SimKey::Up);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 845);
    QCOMPARE(d.text("pvVoc_txt"), QStringLiteral("42%"));
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 841);
    QCOMPARE(d.text("pvVoc_txt"), QStringLiteral("30%"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimModeMenu::intervalSharedByThreePages()
{
    PanelSimulatorDriver d;
    toOnOffPage(d);
    for (int page : {841, 845, 852}) {
        QVERIFY(goToScreen(d, page));
        QCOMPARE(d.text("interval_txt"), QStringLiteral("02"));
    }
    QCOMPARE(d.text("modBus_txt"), QStringLiteral("MASTER"));

    struct Hold
    {
        int page;
        SimKey key;
        int ticks;
        const char *shows;
    };
    const Hold holds[] = {
        {852, SimKey::Down, 1, "01"},
        {852, SimKey::Down, 10, "00"}, // stops at the bottom
        {845, SimKey::Up, 9, "09"},
        {845, SimKey::Up, 1, "10"},
        {852, SimKey::Up, 200, "99"}, // and at the top
        {845, SimKey::Down, 4, "95"},
    };
    for (const Hold &hold : holds) {
        QVERIFY(goToScreen(d, hold.page));
        d.press(hold.key);
        d.tick(hold.ticks);
        d.release(hold.key);
        QCOMPARE(d.text("interval_txt"), QLatin1String(hold.shows));
        for (int page : {841, 845, 852}) {
            QVERIFY(goToScreen(d, page));
            QCOMPARE(d.text("interval_txt"), QLatin1String(hold.shows));
        }
    }
    // The VOC page's up and down change the percentage, not the interval.
    QVERIFY(goToScreen(d, 841));
    d.press(SimKey::Down);
    d.tick(3);
    d.release(SimKey::Down);
    QCOMPARE(d.text("interval_txt"), QStringLiteral("95"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimModeMenu::enterShowsThePopupAndStays()
{
    PanelSimulatorDriver d;
    toOnOffPage(d);
    for (int page : {832, 833, 837, 838, 841, 845, 852}) {
        QVERIFY(goToScreen(d, page));
        const int before = d.popupCount();
        const QStringList shown = d.lcdLines();
        d.click(SimKey::Enter);
        QCOMPARE(d.currentScreen(), page);
        QCOMPARE(d.popupCount(), before + 1);
        QCOMPARE(d.lcdLines(), shown);
        d.tick(200);
    }
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimModeMenu::helpTexts()
{
    PanelSimulatorDriver d;
    toOnOffPage(d);
    for (int page : {832, 833}) {
        QVERIFY(goToScreen(d, page));
        QVERIFY(d.helpText().contains(QLatin1String("OFF")));
        QVERIFY(d.helpText().contains(QLatin1String("ENTER")));
        QVERIFY(!d.helpTitle().isEmpty());
    }
    for (int page : {837, 838}) {
        QVERIFY(goToScreen(d, page));
        QVERIFY(d.helpText().contains(QLatin1String("nine memory spaces")));
        QVERIFY(d.helpText().contains(QLatin1String("sixteen steps")));
        QVERIFY(d.helpText().contains(QLatin1String("MEM")));
    }
    for (int page : {841, 845, 852}) {
        QVERIFY(goToScreen(d, page));
        QCOMPARE(d.helpText(), QString());
        QCOMPARE(d.helpTitle(), QString());
    }
}

void TestSimModeMenu::sweepDepthPagesLeadToEachOther()
{
    PanelSimulatorDriver d;
    toOnOffPage(d);
    QVERIFY(goToScreen(d, 857));
    QCOMPARE(d.labels(), QStringList{"interval"});
    QCOMPARE(d.text("interval_txt"), QStringLiteral("02"));
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 861);
    QCOMPARE(d.text("depthWatts_txt"), QStringLiteral("00"));
    d.press(SimKey::Up);
    d.tick(7);
    d.release(SimKey::Up);
    QCOMPARE(d.text("depthWatts_txt"), QStringLiteral("07"));
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 857);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 837);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimModeMenu::pureHelpers()
{
    using D = SimStepDirection;
    QCOMPARE(ModeMenu::stepIndex(0, 3, D::Down), 0.0);
    QCOMPARE(ModeMenu::stepIndex(0, 3, D::Up), 1.0);
    QCOMPARE(ModeMenu::stepIndex(3, 3, D::Up), 3.0);
    QCOMPARE(ModeMenu::stepIndex(3, 3, D::Down), 2.0);
    QCOMPARE(ModeMenu::twoDigits(0), QStringLiteral("00"));
    QCOMPARE(ModeMenu::twoDigits(7), QStringLiteral("07"));
    QCOMPARE(ModeMenu::twoDigits(10), QStringLiteral("10"));
    QCOMPARE(ModeMenu::twoDigits(99), QStringLiteral("99"));
    QVERIFY(!ModeMenu::functionRow(4).has_value());
    QVERIFY(!ModeMenu::functionRow(-1).has_value());
    QVERIFY(!ModeMenu::functionRow(Sim::UNSET).has_value());
    QCOMPARE(ModeMenu::functionRow(3)->opens, QStringLiteral("funcSetup"));
    QVERIFY(std::isnan(ModeMenu::numberOf(QVariant())));
    QCOMPARE(ModeMenu::numberOf(QVariant(3.0)), 3.0);
}

QTEST_MAIN(TestSimModeMenu)
#include "tst_SimModeMenu.moc"
