#include <QtTest>

#include "SimFixtures.h"

using namespace SimFixtures;

namespace {

void toTheKeyboardMenu(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    d.click(SimKey::Enter);
    QVERIFY(d.goTo("mppt", "Scene 14"));
    QCOMPARE(d.currentScreen(), 1171);
}

} // namespace

// The keyboard menu, opened from outside: its items, the screens they open,
// and the computer keyboard's way out.
class TestSimKeyboardMenu : public QObject
{
    Q_OBJECT

private slots:
    void overlayButNotLamps();
    void computerKeyLeavesForTheStatusScreensOnce();
    void windPlaysThroughToItsValues();
    void defaultsStepByTwelve();
    void displayPagesAndPlay();
};

void TestSimKeyboardMenu::overlayButNotLamps()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    d.click(SimKey::Enter);
    SimState &v = d.sim().state();
    v.backlite = 0.7;
    v.redLightAlpha = 1;
    const std::array<double, 4> lamps = d.lamps();
    QVERIFY(d.goTo("mppt", "Scene 14"));
    QCOMPARE(d.overlay(), 0.7);
    QCOMPARE(d.lamps(), lamps);
    for (int i = 0; i < 7; ++i)
        d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 1178);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimKeyboardMenu::computerKeyLeavesForTheStatusScreensOnce()
{
    PanelSimulatorDriver d;
    toTheKeyboardMenu(d);
    d.click(SimKey::ArrowRight);
    d.keyDown(Qt::Key_A);
    QCOMPARE(d.currentScreen(), 1283);
    // The binding went with its use: a key elsewhere does nothing.
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
    d.keyDown(Qt::Key_A);
    QCOMPARE(d.currentScreen(), 772);
}

void TestSimKeyboardMenu::windPlaysThroughToItsValues()
{
    PanelSimulatorDriver d;
    toTheKeyboardMenu(d);
    QVERIFY(d.goTo("windA", "Scene 14"));
    d.click(SimKey::Enter);
    QVERIFY(d.runUntilStopped());
    QCOMPARE(d.currentScreen(), 1194);
    QCOMPARE(d.text("windX_txt"), QStringLiteral("255"));
    QCOMPARE(d.text("windY_txt"), QStringLiteral("255"));
    QCOMPARE(d.text("windStep_txt"), QStringLiteral("2"));
    QVERIFY(d.boundHandlers(SimKey::MainMenu, SimInput::Click).isEmpty());
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 1174);
}

void TestSimKeyboardMenu::defaultsStepByTwelve()
{
    PanelSimulatorDriver d;
    toTheKeyboardMenu(d);
    QVERIFY(d.goTo("dflt", "Scene 14"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1215);
    QCOMPARE(d.text("dflt_txt"), QStringLiteral("12"));
    d.press(SimKey::Up);
    d.tick(3);
    d.release(SimKey::Up);
    QCOMPARE(d.text("dflt_txt"), QStringLiteral("48"));
    d.press(SimKey::Up);
    d.tick(20);
    d.release(SimKey::Up);
    QCOMPARE(d.sim().state().dflt, 120.0);
    d.press(SimKey::Down);
    d.tick(20);
    d.release(SimKey::Down);
    QCOMPARE(d.sim().state().dflt, 12.0);
}

void TestSimKeyboardMenu::displayPagesAndPlay()
{
    PanelSimulatorDriver d;
    toTheKeyboardMenu(d);
    QVERIFY(d.goTo("disp", "Scene 14"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1227);
    QCOMPARE(d.sim().state().verNav, QStringLiteral("yes"));
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 1232);
    d.click(SimKey::Down);
    for (int i = 0; i < 4; ++i)
        d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 1231);
    d.click(SimKey::Enter);
    QVERIFY(d.runUntilStopped());
    QCOMPARE(d.currentScreen(), 1271);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 1231);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 1177);
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimKeyboardMenu)
#include "tst_SimKeyboardMenu.moc"
