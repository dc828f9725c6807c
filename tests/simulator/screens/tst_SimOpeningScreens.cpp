#include <QtTest>

#include "simulator/engine/PanelSimulatorDriver.h"
#include "simulator/engine/SimScreenGroups.h"

// Start-up to the first screen, the first screen's two roles, and the
// wizard's opening screens, driven through the panel keys.
class TestSimOpeningScreens : public QObject
{
    Q_OBJECT

private slots:
    void startUpEndsStoppedOnTheFirstScreen();
    void logoKeysDoNothingAtTheFirstStart();
    void firstScreenKeys_data();
    void firstScreenKeys();
    void leftSoftKeyReplaysTheLogo();
    void wizardOpeningWalk();
    void backKeysLeadBackAlongThePath();
    void notesScreenClearsTheFlagsOnEveryDisplay();
    void dealerScreenShowsTheBufferAsItStands();
    void choiceScreensHaveOneArrowEach();
    void lcdMenuMakesTheFirstScreenTheVersionScreen();

private:
    static void startUp(PanelSimulatorDriver &d)
    {
        QVERIFY(d.runUntilStopped());
        QCOMPARE(d.currentScreen(), 130);
    }
};

void TestSimOpeningScreens::startUpEndsStoppedOnTheFirstScreen()
{
    PanelSimulatorDriver d;
    startUp(d);
    QVERIFY(!d.isPlaying());
    QCOMPARE(d.labels(), QStringList{"start"});
    QCOMPARE(d.lamps(), (std::array<double, 4>{0, 0, 0, 1}));
    QCOMPARE(d.overlay(), 0.4);
    QCOMPARE(d.text(QStringLiteral("dateUpdated_txt")), QStringLiteral("May 03, 2011"));
    QVERIFY(d.lcdLines().at(2).contains(QStringLiteral("May 03, 2011")));
    // The loading note gives way to the first screen's help.
    QVERIFY(d.helpText().contains(QStringLiteral("ENTER")));
    QVERIFY(d.helpText().contains(QStringLiteral("enhanced")));
    QVERIFY(d.helpText().contains(
        QStringLiteral("\n\nNOTE: This online program is only a simulation of the actual Vantrel Control Panel. ")));
    QCOMPARE(d.helpTitle(), QStringLiteral("Welcome"));
    QCOMPARE(d.sim().display().scrollBar.appliedAt, 130);
    QCOMPARE(d.field(QStringLiteral("numBatteries")).toDouble(), 4.0);
    QCOMPARE(d.field(QStringLiteral("passYesNo")).toString(), QStringLiteral("No"));
    QCOMPARE(d.field(QStringLiteral("modelNum")).toString(), QStringLiteral("VANTREL 150"));
    d.tick(24);
    QCOMPARE(d.currentScreen(), 130);
}

void TestSimOpeningScreens::logoKeysDoNothingAtTheFirstStart()
{
    PanelSimulatorDriver d;
    d.tick(40);
    QVERIFY(d.currentScreen() > 4 && d.currentScreen() < 130);
    for (SimKey key : {SimKey::Status, SimKey::MainMenu, SimKey::Enter, SimKey::SoftLeft, SimKey::Up}) {
        const int before = d.currentScreen();
        d.click(key);
        QCOMPARE(d.currentScreen(), before);
        QVERIFY(d.isPlaying());
    }
    startUp(d);
}

void TestSimOpeningScreens::firstScreenKeys_data()
{
    QTest::addColumn<QString>("verNav");
    QTest::addColumn<QString>("menuNav"); // "-" leaves it unset
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("target");
    // First-screen role.
    QTest::newRow("ENTER opens the main-menu row") << "" << "-" << SimKey::Enter << 772;
    QTest::newRow("MAIN MENU opens the main-menu row") << "" << "-" << SimKey::MainMenu << 772;
    QTest::newRow("STATUS opens the status screens") << "" << "-" << SimKey::Status << 1283;
    QTest::newRow("left soft key dead after the main menu") << "" << "setUp" << SimKey::SoftLeft << 130;
    // VERSION role.
    QTest::newRow("VERSION: ENTER does nothing") << "yes" << "-" << SimKey::Enter << 130;
    QTest::newRow("VERSION: MAIN MENU to the LCD menu") << "yes" << "-" << SimKey::MainMenu << 1001;
    QTest::newRow("VERSION: left soft key to the LCD menu") << "yes" << "batt" << SimKey::SoftLeft << 1001;
    QTest::newRow("VERSION: left soft key dead while setUp") << "yes" << "setUp" << SimKey::SoftLeft << 130;
    QTest::newRow("VERSION: MAIN MENU while setUp") << "yes" << "setUp" << SimKey::MainMenu << 1001;
    QTest::newRow("VERSION: STATUS") << "yes" << "setUp" << SimKey::Status << 1283;
    // Keys the screen leaves unbound in both roles.
    QTest::newRow("up") << "" << "-" << SimKey::Up << 130;
    QTest::newRow("down") << "yes" << "-" << SimKey::Down << 130;
    QTest::newRow("left arrow") << "" << "-" << SimKey::ArrowLeft << 130;
    QTest::newRow("right arrow") << "yes" << "-" << SimKey::ArrowRight << 130;
    QTest::newRow("right soft key") << "" << "-" << SimKey::SoftRight << 130;
}

void TestSimOpeningScreens::firstScreenKeys()
{
    QFETCH(QString, verNav);
    QFETCH(QString, menuNav);
    QFETCH(SimKey, key);
    QFETCH(int, target);
    PanelSimulatorDriver d;
    startUp(d);
    d.setField(QStringLiteral("verNav"), verNav);
    if (menuNav != QLatin1String("-"))
        d.setField(QStringLiteral("menuNav"), menuNav);
    d.click(key);
    QCOMPARE(d.currentScreen(), target);
    QVERIFY(!d.isPlaying());
}

void TestSimOpeningScreens::leftSoftKeyReplaysTheLogo()
{
    PanelSimulatorDriver d;
    startUp(d);
    PanelSimulator &s = d.sim();
    QVERIFY(!s.state().menuNav);
    s.state().backlite = 0.7; // a replay plays logo pictures only: values stay
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.labels(), QStringList({"demo", "logoStart"}));
    QVERIFY(d.isPlaying());
    d.tick(10);
    QVERIFY(d.currentScreen() > 4 && d.currentScreen() < 130);
    startUp(d);
    QCOMPARE(s.state().backlite, 0.7);
    QCOMPARE(d.overlay(), 0.7);
}

void TestSimOpeningScreens::wizardOpeningWalk()
{
    PanelSimulatorDriver d;
    startUp(d);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 772); // the main-menu row
    PanelSimulator &s = d.sim();
    QCOMPARE(s.state().menuNav, QStringLiteral("setUp"));

    struct Step
    {
        SimKey key;
        int screen;
        const char *label;
        const char *helpField;
    };
    const Step walk[] = {
        {SimKey::Enter, 135, "myEnd", "note1_txt"},
        {SimKey::Enter, 139, "scr2", "note2_txt"},
        {SimKey::Enter, 144, "2A1", "note3_txt"},
        {SimKey::Enter, 149, "2B", "note4_txt"},
        {SimKey::Down, 150, "skip", "note5_txt"},
    };
    for (const Step &step : walk) {
        d.click(step.key);
        QCOMPARE(d.currentScreen(), step.screen);
        QVERIFY(!d.isPlaying());
        QVERIFY(d.labels().contains(QLatin1String(step.label)));
        QCOMPARE(s.helpField(), QLatin1String(step.helpField));
        QVERIFY(!d.helpText().isEmpty());
        QCOMPARE(d.overlay(), 0.4);
        QCOMPARE(d.lamps(), (std::array<double, 4>{0, 0, 0, 1}));
    }
    QCOMPARE(d.text(QStringLiteral("note4_txt")), d.text(QStringLiteral("note5_txt")));
    QVERIFY(d.text(QStringLiteral("note1_txt")).contains(QStringLiteral("MUST BE COMPLETED")));
    QVERIFY(!d.text(QStringLiteral("note2_txt")).contains(QStringLiteral("enhanced")));
    QVERIFY(d.text(QStringLiteral("note2_txt")).endsWith(SimHelp::SIMULATION_NOTE));

    // Skipping set-up changes no field on its way to the main-menu row.
    const QStringList watched{"auxNav", "timeNav", "verNav", "batChemNav", "batVolts", "modelNum", "passYesNo"};
    QVariantList before;
    for (const QString &name : watched)
        before.append(d.field(name));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 772);
    for (int i = 0; i < watched.size(); ++i)
        QCOMPARE(d.field(watched[i]), before[i]);

    // Beginning set-up hands over to the installer password screen.
    d.click(SimKey::Enter);
    for (int i = 0; i < 3; ++i)
        d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 149);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 154);
}

void TestSimOpeningScreens::backKeysLeadBackAlongThePath()
{
    PanelSimulatorDriver d;
    startUp(d);
    d.goTo(QStringLiteral("skip"), QStringLiteral("Scene 1"));
    const std::pair<SimKey, int> back[] = {
        {SimKey::Up, 149}, {SimKey::SoftLeft, 144}, {SimKey::SoftLeft, 139}, {SimKey::SoftLeft, 135},
        {SimKey::SoftLeft, 772},
    };
    for (const auto &[key, screen] : back) {
        d.click(key);
        QCOMPARE(d.currentScreen(), screen);
    }
    d.goTo(QStringLiteral("skip"), QStringLiteral("Scene 1"));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 144);
    // MAIN MENU and STATUS of every opening screen.
    for (const char *label : {"myEnd", "scr2", "2A1", "2B", "skip"}) {
        d.goTo(QLatin1String(label), QStringLiteral("Scene 1"));
        d.click(SimKey::MainMenu);
        QCOMPARE(d.currentScreen(), 772);
        d.goTo(QLatin1String(label), QStringLiteral("Scene 1"));
        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1283);
    }
}

void TestSimOpeningScreens::notesScreenClearsTheFlagsOnEveryDisplay()
{
    PanelSimulatorDriver d;
    startUp(d);
    PanelSimulator &s = d.sim();
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 135);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 139);

    // Reached again by the left soft key of 139, it clears them again.
    s.state().auxNav = QStringLiteral("yes");
    s.state().timeNav = QStringLiteral("time");
    s.state().menuNav = QStringLiteral("batt");
    s.state().verNav = QStringLiteral("yes");
    s.state().batChemNav = QStringLiteral("Yes");
    s.state().mapNav2 = QStringLiteral("canada");
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 135);
    for (const Sim::Text *flag : {&s.state().auxNav, &s.state().timeNav, &s.state().menuNav, &s.state().verNav, &s.state().batChemNav})
        QCOMPARE(*flag, QString());
    QCOMPARE(s.state().mapNav2, QStringLiteral("canada")); // no other field changes

    // Leaving by its left soft key: the main-menu row sets menuNav again.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 772);
    QCOMPARE(s.state().menuNav, QStringLiteral("setUp"));
    for (const Sim::Text *flag : {&s.state().auxNav, &s.state().timeNav, &s.state().verNav, &s.state().batChemNav})
        QCOMPARE(*flag, QString());
}

void TestSimOpeningScreens::dealerScreenShowsTheBufferAsItStands()
{
    PanelSimulatorDriver d;
    startUp(d);
    d.goTo(QStringLiteral("2A1"), QStringLiteral("Scene 1"));
    const QStringList lines = d.lcdLines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0].trimmed(), QStringLiteral("DEALER MESSAGE"));
    QCOMPARE(lines[1].trimmed(), QStringLiteral("PHONE NUMBER"));
    QCOMPARE(lines[2].trimmed(), QStringLiteral("WEB PAGE"));
    QCOMPARE(lines[3].trimmed(), QStringLiteral("EMAIL ADDRESS"));
    // Cell c stands in field d<c+1>_txt, line c div 20, column c mod 20.
    QCOMPARE(d.text(QStringLiteral("d4_txt")), QStringLiteral("D"));
    QCOMPARE(d.text(QStringLiteral("d25_txt")), QStringLiteral("P"));
    QCOMPARE(d.text(QStringLiteral("d77_txt")), QStringLiteral("S"));
    QCOMPARE(lines[1].indexOf(QLatin1Char('P')) - lines[0].indexOf(QLatin1Char('D')), 1);

    // An edit made elsewhere shows on the next display; indexes show nothing.
    PanelSimulator &s = d.sim();
    (*s.state().variableArray)[1][3] = QStringLiteral("Q");
    (*s.state().variableArray)[0][3] = 17.0;
    (*s.state().variableArray)[1][79] = QStringLiteral("@");
    QCOMPARE(d.text(QStringLiteral("d4_txt")), QStringLiteral("D"));
    d.goTo(QStringLiteral("scr2"), QStringLiteral("Scene 1"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 144);
    QCOMPARE(d.text(QStringLiteral("d4_txt")), QStringLiteral("Q"));
    QCOMPARE(d.text(QStringLiteral("d80_txt")), QStringLiteral("@"));
    QCOMPARE(d.lcdLines()[0].trimmed(), QStringLiteral("QEALER MESSAGE"));
}

void TestSimOpeningScreens::choiceScreensHaveOneArrowEach()
{
    PanelSimulatorDriver d;
    startUp(d);
    d.goTo(QStringLiteral("2B"), QStringLiteral("Scene 1"));
    QCOMPARE(d.labels(), QStringList({"2B", "scr2a"}));
    QCOMPARE(d.sim().keyInstance(SimKey::Down), QStringLiteral("bottomArrow4a_btn"));
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 149);
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 150);
    QCOMPARE(d.sim().keyInstance(SimKey::Up), QStringLiteral("upArrow5_btn"));
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 150);
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 149);
    // Entered again from 150, the span of 149 applies its settings again.
    QCOMPARE(d.sim().display().scrollBar.appliedAt, 149);
    QCOMPARE(d.field(QStringLiteral("helpSpanMap")).toMap().value(QStringLiteral("helpScrollBar0")), QVariant(149));
}

void TestSimOpeningScreens::lcdMenuMakesTheFirstScreenTheVersionScreen()
{
    PanelSimulatorDriver d;
    startUp(d);
    d.goTo(QStringLiteral("LCD"), QStringLiteral("Scene 13"));
    QCOMPARE(d.field(QStringLiteral("verNav")).toString(), QStringLiteral("yes"));
    d.click(SimKey::Enter); // VERSION
    QCOMPARE(d.currentScreen(), 130);
    QCOMPARE(d.text(QStringLiteral("dateUpdated_txt")), QStringLiteral("May 03, 2011"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 130);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 1001);
    // The wizard notes end the VERSION role.
    d.goTo(QStringLiteral("myEnd"), QStringLiteral("Scene 1"));
    d.goTo(QStringLiteral("start"), QStringLiteral("Scene 1"));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
}

QTEST_GUILESS_MAIN(TestSimOpeningScreens)
#include "tst_SimOpeningScreens.moc"
