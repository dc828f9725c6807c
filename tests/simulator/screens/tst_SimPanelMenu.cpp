#include <QSignalSpy>
#include <QtTest>

#include "SimFixtures.h"
#include "simulator/engine/SimTone.h"

using namespace SimFixtures;

namespace {

// Start-up, then along the main-menu row to the panel item and into its grid.
void toThePanelGrid(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    d.click(SimKey::Enter);
    for (int i = 0; i < 4; ++i)
        d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 793);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 968);
}

void hold(PanelSimulatorDriver &d, SimKey key, int refreshes)
{
    d.press(key);
    d.tick(refreshes);
    d.release(key);
}

QPointF highlightPos(PanelSimulatorDriver &d, const QString &clip)
{
    return d.sim().pos(clip);
}

} // namespace

// The panel grid, the LCD and audio menus and the screens they open.
class TestSimPanelMenu : public QObject
{
    Q_OBJECT

private slots:
    void timeOpensTheClockInItsTimeRole();
    void gridItemsOpenTheirScreensAndComeBack_data();
    void gridItemsOpenTheirScreensAndComeBack();
    void lcdMenuCursorAndTargets();
    void lcdMenuEnterOpensTheHeldItem_data();
    void lcdMenuEnterOpensTheHeldItem();
    void backlightToOpaqueAndBack();
    void contrastMovesTheSameLevel();
    void volumeSteps();
    void playSoundsOneToneAndReturns();
    void playReturnsEvenAfterLeaving();
    void ledModesLightTheLamps();
    void commCounterRuns();
};

void TestSimPanelMenu::timeOpensTheClockInItsTimeRole()
{
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    d.click(SimKey::Down);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 976);
    QCOMPARE(d.labels(), QStringList{"timeBtn"});
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 171);
    QCOMPARE(d.sim().state().timeNav, QStringLiteral("time"));
    // In that role ENTER stores the time and MAIN MENU goes back to the item.
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 171);
    QCOMPARE(d.popupCount(), 1);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 976);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 793);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPanelMenu::gridItemsOpenTheirScreensAndComeBack_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("opens");
    QTest::addColumn<QString>("caption");
    QTest::newRow("LCD") << 968 << 1001 << "LCD";
    QTest::newRow("AUDIO") << 970 << 1057 << "AUDIO";
    QTest::newRow("LEDS") << 972 << 1093 << "LEDS";
    QTest::newRow("COMM") << 974 << 988 << "COMM";
    QTest::newRow("MEMORY") << 978 << 1098 << "MEMORY";
}

void TestSimPanelMenu::gridItemsOpenTheirScreensAndComeBack()
{
    QFETCH(int, item);
    QFETCH(int, opens);
    QFETCH(QString, caption);
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    QVERIFY(goToScreen(d, item));
    QVERIFY(d.lcdLines().join(u'|').contains(caption));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), opens);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), item);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 793);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPanelMenu::lcdMenuCursorAndTargets()
{
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1001);
    const SimState &v = d.sim().state();
    QCOMPARE(v.verNav, QStringLiteral("yes"));
    QCOMPARE(v.menuArray, QStringList({"VERSION", "BACKLIGHT", "CONTRAST", "LOAD DFLTS"}));
    QCOMPARE(d.helpText(), QString());

    // The cursor walks the 2 x 2 grid without leaving it; each refresh
    // turns it into the target ENTER opens.
    struct Step
    {
        SimKey key;
        double count;
        const char *label;
        const char *scene;
    };
    const Step steps[] = {
        {SimKey::ArrowLeft, 0, "start", "Scene 1"}, {SimKey::Up, 0, "start", "Scene 1"},
        {SimKey::ArrowRight, 1, "backLite", ""},    {SimKey::ArrowRight, 1, "backLite", ""},
        {SimKey::Down, 3, "loadDflts", ""},         {SimKey::Down, 3, "loadDflts", ""},
        {SimKey::ArrowLeft, 2, "contrast", ""},     {SimKey::Up, 0, "start", "Scene 1"},
    };
    QPointF first = highlightPos(d, "selectPanel_mc");
    for (const Step &step : steps) {
        d.click(step.key);
        d.tick();
        QCOMPARE(v.count, step.count);
        QCOMPARE(v.myLabel, QString::fromLatin1(step.label));
        QCOMPARE(v.myScene, QString::fromLatin1(step.scene));
        QCOMPARE(highlightPos(d, "selectPanel_mc") == first, step.count == 0);
    }
    QVERIFY(d.sim().isRoutineRunning("navigateLCD"));
    d.click(SimKey::MainMenu);
    QVERIFY(!d.sim().isRoutineRunning("navigateLCD"));
    QCOMPARE(d.currentScreen(), 968);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPanelMenu::lcdMenuEnterOpensTheHeldItem_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("opens");
    QTest::addColumn<int>("returnsWith");
    QTest::newRow("VERSION") << 0 << 130 << 0;
    QTest::newRow("BACKLIGHT") << 1 << 1007 << 1;
    QTest::newRow("CONTRAST") << 2 << 1014 << 2;
    QTest::newRow("LOAD DFLTS") << 3 << 1025 << 3;
}

void TestSimPanelMenu::lcdMenuEnterOpensTheHeldItem()
{
    QFETCH(int, count);
    QFETCH(int, opens);
    QFETCH(int, returnsWith);
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    d.click(SimKey::Enter);
    if (count % 2)
        d.click(SimKey::ArrowRight);
    if (count >= 2)
        d.click(SimKey::Down);
    d.tick();
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), opens);
    QVERIFY(!d.sim().isRoutineRunning("navigateLCD"));
    // Back on the LCD menu with the cursor on the item left.
    d.sim().state().count = -1;
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 1001);
    QCOMPARE(d.sim().state().count, double(returnsWith));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPanelMenu::backlightToOpaqueAndBack()
{
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    QVERIFY(d.goTo("backLite", "Scene 13"));
    QCOMPARE(d.text("backlite_txt"), QStringLiteral("40"));
    // The down key brightens: three refreshes, three hundredths.
    hold(d, SimKey::Down, 3);
    QCOMPARE(d.sim().state().backlite, 0.43);
    QCOMPARE(d.text("backlite_txt"), QStringLiteral("43"));
    QCOMPARE(d.overlay(), 0.43);
    hold(d, SimKey::Down, 100);
    QCOMPARE(d.sim().state().backlite, 1.0);
    QCOMPARE(d.overlay(), 1.0);
    QCOMPARE(d.text("backlite_txt"), QStringLiteral("100"));
    hold(d, SimKey::Up, 150);
    QCOMPARE(d.sim().state().backlite, 0.0);
    QCOMPARE(d.overlay(), 0.0);
    QCOMPARE(d.text("backlite_txt"), QStringLiteral("0"));
    hold(d, SimKey::Down, 29);
    QCOMPARE(d.text("backlite_txt"), QStringLiteral("29"));
    // The level lights every later screen.
    d.click(SimKey::MainMenu);
    QCOMPARE(d.overlay(), 0.29);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPanelMenu::contrastMovesTheSameLevel()
{
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    QVERIFY(d.goTo("contrast", "Scene 13"));
    hold(d, SimKey::Up, 5);
    QCOMPARE(d.sim().state().backlite, 0.35);
    QCOMPARE(d.text("contrast_txt"), QStringLiteral("35"));
    QCOMPARE(d.overlay(), 0.35);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 1001);
    QCOMPARE(d.sim().state().count, 2.0);
}

void TestSimPanelMenu::volumeSteps()
{
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    QVERIFY(d.goTo("volume", "Scene 13"));
    QCOMPARE(d.text("volume_txt"), QStringLiteral("50"));
    hold(d, SimKey::Up, 80);
    QCOMPARE(d.sim().state().myVolume, 1.0);
    QCOMPARE(d.text("volume_txt"), QStringLiteral("100"));
    hold(d, SimKey::Down, 71);
    QCOMPARE(d.sim().state().myVolume, 0.29);
    QCOMPARE(d.text("volume_txt"), QStringLiteral("29"));
    QCOMPARE(d.sim().state().volVar, 29);
    hold(d, SimKey::Down, 40);
    QCOMPARE(d.sim().state().myVolume, 0.0);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 1057);
    QCOMPARE(d.sim().state().count, 0.0);
}

void TestSimPanelMenu::playSoundsOneToneAndReturns()
{
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    QVERIFY(d.goTo("volume", "Scene 13"));
    hold(d, SimKey::Up, 20);
    QCOMPARE(d.sim().state().myVolume, 0.7);
    QVERIFY(d.goTo("audioMenu", "Scene 13"));
    QCOMPARE(d.sim().state().menuAudioArray, QStringList({"VOLUME", "PLAY"}));
    QSignalSpy sounds(&d.sim(), &PanelSimulator::soundRequested);
    d.click(SimKey::ArrowRight);
    d.tick();
    QCOMPARE(d.sim().state().myLabel, QStringLiteral("play"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1051);
    QCOMPARE(sounds.size(), 1);
    const double volume = sounds.at(0).at(0).toDouble();
    QCOMPARE(volume, 0.7);
    QCOMPARE(d.sim().state().count, 0.0);
    QCOMPARE(d.sim().state().st->volume, 0.7);

    // The tone that volume makes peaks at it.
    const std::vector<qint16> tone = SimTone::samples(volume);
    int peak = 0;
    for (qint16 s : tone)
        peak = std::max(peak, std::abs(int(s)));
    QCOMPARE(peak, int(std::lround(0.7 * SimTone::FULL_SCALE)));

    d.advanceMs(900);
    QCOMPARE(d.currentScreen(), 1051);
    d.advanceMs(200);
    QCOMPARE(d.currentScreen(), 1057);
    QCOMPARE(d.sim().state().count, 1.0);
    QCOMPARE(sounds.size(), 1);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPanelMenu::playReturnsEvenAfterLeaving()
{
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    QVERIFY(d.goTo("play", "Scene 13"));
    d.click(SimKey::Status);
    QCOMPARE(d.currentScene(), QStringLiteral("Scene 15"));
    d.advanceMs(1100);
    QCOMPARE(d.currentScreen(), 1057);
    QCOMPARE(d.sim().state().count, 1.0);
    // And only once.
    d.click(SimKey::MainMenu);
    d.advanceMs(3000);
    QCOMPARE(d.currentScreen(), 970);
}

void TestSimPanelMenu::ledModesLightTheLamps()
{
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    QVERIFY(d.goTo("leds", "Scene 13"));
    QCOMPARE(d.text("led_txt"), QStringLiteral("LED 1"));
    const std::array<double, 4> atStart = d.lamps();
    d.click(SimKey::Up); // stays on the last mode
    QCOMPARE(d.text("led_txt"), QStringLiteral("LED 1"));
    QCOMPARE(d.lamps(), atStart);

    struct Step
    {
        const char *mode;
        std::array<double, 4> lamps;
    };
    const Step steps[] = {
        {"BLinkY", {1, 1, 1, 0}},
        {"TOVIN MODE", {0, 0, 0, 1}},
        {"OFF", {0, 0, 0, 1}}, // leaves the lamps
        {"OFF", {0, 0, 0, 1}},
    };
    for (const Step &step : steps) {
        d.click(SimKey::Down);
        QCOMPARE(d.text("led_txt"), QString::fromLatin1(step.mode));
        QCOMPARE(d.sim().state().ledMode, QString::fromLatin1(step.mode));
        QCOMPARE(d.lamps(), step.lamps);
    }
    d.click(SimKey::Up);
    d.click(SimKey::Up);
    QCOMPARE(d.lamps(), (std::array<double, 4>{1, 1, 1, 0}));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 972);
    QCOMPARE(d.lamps(), (std::array<double, 4>{1, 1, 1, 0}));
}

void TestSimPanelMenu::commCounterRuns()
{
    PanelSimulatorDriver d;
    toThePanelGrid(d);
    QVERIFY(d.goTo("comm", "Scene 13"));
    QCOMPARE(d.text("mbbsufTp_txt"), QStringLiteral("100"));
    d.tick();
    QCOMPARE(d.text("mbbsufTp_txt"), QStringLiteral("200"));
    d.tick(49);
    QCOMPARE(d.text("mbbsufTp_txt"), QStringLiteral("5100"));
    d.tick();
    QCOMPARE(d.text("mbbsufTp_txt"), QStringLiteral("200"));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 994);
    QVERIFY(!d.sim().isRoutineRunning("countComm"));
    QCOMPARE(d.text("mac_txt"), QStringLiteral("60:1D:FF:FF:FF:FF"));
    QCOMPARE(d.text("deviceID_txt"), QStringLiteral("0F01  0044"));
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimPanelMenu)
#include "tst_SimPanelMenu.moc"
