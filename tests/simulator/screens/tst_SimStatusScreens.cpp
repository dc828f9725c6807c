#include <QtTest>

#include "simulator/engine/PanelSimulatorDriver.h"
#include "simulator/screens/ScreensStatus.h"

// The status ring of "Scene 15", driven through the panel keys from the
// first screen after start-up.
class TestSimStatusScreens : public QObject
{
    Q_OBJECT

private slots:
    void statusStepsRoundTheRing();
    void enterAndLeftSoftKeyInTheRing();
    void animationLoopsUntilAKeyLeavesIt();
    void clickAcrossTheLoopIsNotLost_data();
    void clickAcrossTheLoopIsNotLost();
    void mainMenuLeavesEveryStop_data();
    void mainMenuLeavesEveryStop();
    void unboundKeysDoNothing();
    void batteryVoltsFollowTheBank_data();
    void batteryVoltsFollowTheBank();
    void batteryVoltsAreWorkedOutOnEveryVisit();
    void infoScreenShowsModelAndBank();

private:
    static void toFirstStatusScreen(PanelSimulatorDriver &d)
    {
        QVERIFY(d.runUntilStopped());
        QCOMPARE(d.currentScreen(), 130);
        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1283);
    }
    static bool inAnimation(const PanelSimulatorDriver &d)
    {
        return d.isPlaying() && d.currentScreen() >= 1296 && d.currentScreen() < 1524;
    }
};

void TestSimStatusScreens::statusStepsRoundTheRing()
{
    PanelSimulatorDriver d;
    toFirstStatusScreen(d);
    QVERIFY(!d.isPlaying());
    QCOMPARE(d.text(QStringLiteral("myBatVolts_txt")), QStringLiteral("28.6"));
    QVERIFY(d.lcdLines().at(0).contains(QStringLiteral("28.6 V")));

    for (int round = 0; round < 2; ++round) {
        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1289);
        QVERIFY(!d.isPlaying());
        QCOMPARE(d.text(QStringLiteral("myBatVolts_txt")), QStringLiteral("28.6"));

        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1296);
        d.tick(50);
        QVERIFY(inAnimation(d));

        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1528);
        QVERIFY(!d.isPlaying());
        QCOMPARE(d.labels(), QStringList{"myScr"});

        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1283);
        QVERIFY(!d.isPlaying());
    }
    // Every stop shows an empty help panel, text and title.
    QCOMPARE(d.helpText(), QString());
    QCOMPARE(d.helpTitle(), QString());
}

void TestSimStatusScreens::enterAndLeftSoftKeyInTheRing()
{
    PanelSimulatorDriver d;
    toFirstStatusScreen(d);
    d.click(SimKey::Status);
    d.click(SimKey::Status);
    d.tick(7);
    // ENTER during the animation stops at the info screen.
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1528);
    QVERIFY(!d.isPlaying());
    // Its left soft key starts the animation again from its beginning.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 1296);
    QVERIFY(d.isPlaying());
    d.tick(3);
    // The animation's left soft key goes back a stop, to the second screen.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 1289);
    QVERIFY(!d.isPlaying());
    QCOMPARE(d.labels(), QStringList({"inputStatus", "scr15a"}));
    // ENTER on the info screen acts as STATUS there.
    d.goTo(QStringLiteral("myScr"), QStringLiteral("Scene 15"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1283);
    QVERIFY(!d.isPlaying());
    QCOMPARE(d.text(QStringLiteral("myBatVolts_txt")), QStringLiteral("28.6"));
}

void TestSimStatusScreens::animationLoopsUntilAKeyLeavesIt()
{
    PanelSimulatorDriver d;
    toFirstStatusScreen(d);
    d.click(SimKey::Status);
    d.click(SimKey::Status);
    QCOMPARE(d.labels(), QStringList{"moon"});
    const QStringList keys{"menuBtn171"};
    int passesThrough1296 = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        d.tick();
        QVERIFY2(inAnimation(d), qPrintable(QString::number(d.currentScreen())));
        if (d.currentScreen() == 1296)
            ++passesThrough1296;
        // Exactly the animation's four keys act throughout.
        QCOMPARE(d.boundHandlers(SimKey::MainMenu, SimInput::Click), keys);
        QCOMPARE(d.boundHandlers(SimKey::Status, SimInput::Click), QStringList{"statusBtn171"});
        QCOMPARE(d.boundHandlers(SimKey::SoftLeft, SimInput::Click), QStringList{"myBack205A"});
        QCOMPARE(d.boundHandlers(SimKey::Enter, SimInput::Click), QStringList{"myEnter205A"});
        QVERIFY(d.boundHandlers(SimKey::Up, SimInput::Click).isEmpty());
    }
    // 228 frames a pass: 1296 to 1523 are shown, 1524 jumps back at once.
    QCOMPARE(passesThrough1296, 1000 / 228);
    QCOMPARE(d.helpText(), QString());
}

void TestSimStatusScreens::clickAcrossTheLoopIsNotLost_data()
{
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("reached");
    QTest::newRow("ENTER") << SimKey::Enter << 1528;
    QTest::newRow("STATUS") << SimKey::Status << 1528;
    QTest::newRow("left soft key") << SimKey::SoftLeft << 1289;
    QTest::newRow("MAIN MENU") << SimKey::MainMenu << 772;
}

void TestSimStatusScreens::clickAcrossTheLoopIsNotLost()
{
    // Pressed on the animation's last pictures, released after it went back
    // to "moon": the keys are the same objects all round the loop.
    QFETCH(SimKey, key);
    QFETCH(int, reached);
    PanelSimulatorDriver d;
    toFirstStatusScreen(d);
    d.click(SimKey::Status);
    d.click(SimKey::Status);
    while (d.currentScreen() != 1523)
        d.tick();
    d.press(key);
    d.tick(3);
    QVERIFY(inAnimation(d));
    QVERIFY(d.currentScreen() < 1300);
    d.release(key);
    QVERIFY(d.runUntilStopped());
    QCOMPARE(d.currentScreen(), reached);
}

void TestSimStatusScreens::mainMenuLeavesEveryStop_data()
{
    QTest::addColumn<int>("statusClicks");
    QTest::newRow("first status screen") << 0;
    QTest::newRow("second status screen") << 1;
    QTest::newRow("status animation") << 2;
    QTest::newRow("status info screen") << 3;
}

void TestSimStatusScreens::mainMenuLeavesEveryStop()
{
    QFETCH(int, statusClicks);
    PanelSimulatorDriver d;
    toFirstStatusScreen(d);
    for (int i = 0; i < statusClicks; ++i) {
        d.click(SimKey::Status);
        d.tick(5);
    }
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
    QVERIFY(!d.isPlaying());
    // The ring starts again at its first screen.
    d.click(SimKey::Status);
    QCOMPARE(d.currentScreen(), 1283);
}

void TestSimStatusScreens::unboundKeysDoNothing()
{
    PanelSimulatorDriver d;
    toFirstStatusScreen(d);
    const QList<SimKey> neverBound{SimKey::SoftRight, SimKey::ArrowLeft, SimKey::ArrowRight, SimKey::Up, SimKey::Down};
    for (int screen : {1283, 1289, 1528}) {
        d.goTo(screen - 1282, QStringLiteral("Scene 15"));
        QList<SimKey> dead = neverBound;
        if (screen != 1528)
            dead << SimKey::Enter << SimKey::SoftLeft;
        for (SimKey key : dead) {
            d.click(key);
            QCOMPARE(d.currentScreen(), screen);
            QVERIFY(!d.isPlaying());
        }
    }
}

void TestSimStatusScreens::batteryVoltsFollowTheBank_data()
{
    QTest::addColumn<double>("bank");
    QTest::addColumn<QString>("text");
    QTest::newRow("12 V") << 12.0 << "14.3";
    QTest::newRow("24 V") << 24.0 << "28.6";
    QTest::newRow("36 V") << 36.0 << "42.9";
    QTest::newRow("48 V") << 48.0 << "57.2";
    QTest::newRow("60 V") << 60.0 << "71.5";
    QTest::newRow("72 V") << 72.0 << "85.8";
    // Banks of the QX model, by the table's own rule.
    QTest::newRow("84 V") << 84.0 << "100.1";
    QTest::newRow("96 V") << 96.0 << "114.4";
    QTest::newRow("108 V") << 108.0 << "128.7";
    QTest::newRow("120 V") << 120.0 << "143.0";
    QTest::newRow("no number") << Sim::UNSET << "";
}

void TestSimStatusScreens::batteryVoltsFollowTheBank()
{
    QFETCH(double, bank);
    QFETCH(QString, text);
    QCOMPARE(statusBatteryVolts(bank), text);
}

void TestSimStatusScreens::batteryVoltsAreWorkedOutOnEveryVisit()
{
    PanelSimulatorDriver d;
    QVERIFY(d.runUntilStopped());
    PanelSimulator &s = d.sim();
    QVERIFY(!s.state().MyBatVolts);
    // The second screen reached on its own shows nothing yet.
    d.goTo(QStringLiteral("inputStatus"), QStringLiteral("Scene 15"));
    QCOMPARE(d.text(QStringLiteral("myBatVolts_txt")), QString());

    const std::pair<double, const char *> banks[] = {{48, "57.2"}, {12, "14.3"}, {120, "143.0"}, {72, "85.8"}};
    for (const auto &[bank, text] : banks) {
        s.state().batVolts = bank;
        d.goTo(QStringLiteral("start"), QStringLiteral("Scene 1"));
        d.click(SimKey::Status);
        QCOMPARE(d.text(QStringLiteral("myBatVolts_txt")), QLatin1String(text));
        QCOMPARE(s.state().MyBatVolts, QLatin1String(text));
        d.click(SimKey::Status);
        QCOMPARE(d.text(QStringLiteral("myBatVolts_txt")), QLatin1String(text));
    }
}

void TestSimStatusScreens::infoScreenShowsModelAndBank()
{
    PanelSimulatorDriver d;
    toFirstStatusScreen(d);
    for (int i = 0; i < 2; ++i)
        d.click(SimKey::Status);
    d.tick(3);
    d.click(SimKey::Status);
    QCOMPARE(d.currentScreen(), 1528);
    QCOMPARE(d.text(QStringLiteral("dateUpdated_txt")), QStringLiteral("May 03, 2011"));
    QCOMPARE(d.text(QStringLiteral("dateUpdated2_txt")), QStringLiteral("May 03, 2011"));
    QCOMPARE(d.text(QStringLiteral("modelNum_txt")), QStringLiteral("VANTREL 150"));
    QCOMPARE(d.text(QStringLiteral("batVolts_txt")), QStringLiteral("24"));
    QVERIFY(d.lcdLines().at(3).contains(QStringLiteral("24")));

    PanelSimulator &s = d.sim();
    s.state().modelNum = QStringLiteral("VANTREL 250 QX");
    s.state().batVolts = 120;
    d.click(SimKey::Status);
    d.click(SimKey::Status);
    QCOMPARE(d.text(QStringLiteral("myBatVolts_txt")), QStringLiteral("143.0"));
    d.click(SimKey::Status);
    d.click(SimKey::Status);
    QCOMPARE(d.currentScreen(), 1528);
    QCOMPARE(d.text(QStringLiteral("modelNum_txt")), QStringLiteral("VANTREL 250 QX"));
    QCOMPARE(d.text(QStringLiteral("batVolts_txt")), QStringLiteral("120"));
}

QTEST_GUILESS_MAIN(TestSimStatusScreens)
#include "tst_SimStatusScreens.moc"
