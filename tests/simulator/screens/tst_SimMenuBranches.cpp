#include <QtTest>

#include "SimFixtures.h"

using namespace SimFixtures;

namespace {

void toTheRow(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 772);
}

void hold(PanelSimulatorDriver &d, SimKey key, int refreshes)
{
    d.press(key);
    d.tick(refreshes);
    d.release(key);
}

} // namespace

// The LOGGING, TWEAKS, TEMP and NETWORK branches of the main menu.
class TestSimMenuBranches : public QObject
{
    Q_OBJECT

private slots:
    void branchesOpenFromTheRowAndReturnToIt_data();
    void branchesOpenFromTheRowAndReturnToIt();
    void offsetsStepInTenthsWithinBounds();
    void bitsToggleTheirSwitches();
    void arcAdjustHintsAndBounds();
    void temperatureScale_data();
    void temperatureScale();
    void networkAddressScreen();
    void networkSecondScreen();
};

void TestSimMenuBranches::branchesOpenFromTheRowAndReturnToIt_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QList<SimKey>>("keys"); // from the branch's first screen
    QTest::addColumn<int>("screen");
    QTest::newRow("LOGGING") << 797 << QList<SimKey>{} << 1063;
    QTest::newRow("TWEAKS battery") << 802 << QList<SimKey>{} << 1073;
    QTest::newRow("TWEAKS PV") << 802 << QList<SimKey>{SimKey::SoftRight} << 1074;
    QTest::newRow("BITS") << 802 << QList<SimKey>{SimKey::SoftRight, SimKey::SoftRight} << 1156;
    QTest::newRow("ARC ADJ") << 802 << QList<SimKey>{SimKey::SoftRight, SimKey::SoftRight, SimKey::SoftRight}
                             << 1163;
    QTest::newRow("TEMP") << 807 << QList<SimKey>{} << 1082;
    QTest::newRow("NETWORK") << 811 << QList<SimKey>{} << 1123;
    QTest::newRow("NETWORK next") << 811 << QList<SimKey>{SimKey::SoftRight} << 1130;
}

void TestSimMenuBranches::branchesOpenFromTheRowAndReturnToIt()
{
    QFETCH(int, item);
    QFETCH(QList<SimKey>, keys);
    QFETCH(int, screen);
    PanelSimulatorDriver d;
    toTheRow(d);
    QVERIFY(goToScreen(d, item));
    d.click(SimKey::Enter);
    for (SimKey key : keys)
        d.click(key);
    QCOMPARE(d.currentScreen(), screen);
    QVERIFY(!d.helpText().isEmpty());
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), item);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimMenuBranches::offsetsStepInTenthsWithinBounds()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    QVERIFY(d.goTo("twks1", "Scene 13"));
    QCOMPARE(d.text("myTextC_txt"), QStringLiteral("0"));
    hold(d, SimKey::Up, 3);
    QCOMPARE(d.sim().state().vBatt, 0.3);
    QCOMPARE(d.text("myTextC_txt"), QStringLiteral("0.3"));
    hold(d, SimKey::Down, 10);
    QCOMPARE(d.text("myTextC_txt"), QStringLiteral("-0.7"));
    d.sim().state().vBatt = 99.9;
    hold(d, SimKey::Up, 3);
    QCOMPARE(d.sim().state().vBatt, 100.0);
    QCOMPARE(d.text("myTextC_txt"), QStringLiteral("100"));
    d.click(SimKey::SoftRight);
    d.sim().state().Vpv = -99.8;
    hold(d, SimKey::Down, 5);
    QCOMPARE(d.sim().state().Vpv, -100.0);
    QCOMPARE(d.text("myTextE_txt"), QStringLiteral("-100"));
    QCOMPARE(d.sim().state().vBatt, 100.0);
}

void TestSimMenuBranches::bitsToggleTheirSwitches()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    QVERIFY(d.goTo("bit", "Scene 13"));
    const QStringList shown{d.text("bit1_txt"), d.text("bit2_txt"), d.text("bit3_txt"), d.text("bit4_txt"),
                            d.text("bit5_txt")};
    QCOMPARE(shown, QStringList({"OFF", "OFF", "OFF", "- - -", "- - -"}));
    const QPointF first = d.sim().pos("highLight2_mc");
    d.click(SimKey::Up);
    QCOMPARE(d.sim().state().af, QStringLiteral("ON"));
    QCOMPARE(d.text("bit1_txt"), QStringLiteral("ON"));
    d.click(SimKey::Down);
    QCOMPARE(d.sim().state().af, QStringLiteral("OFF"));
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.sim().state().highLight2->count, 0.0);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Up);
    QCOMPARE(d.sim().state().gf, QStringLiteral("ON"));
    QVERIFY(d.sim().pos("highLight2_mc") != first);
    for (int i = 0; i < 5; ++i)
        d.click(SimKey::ArrowRight);
    QCOMPARE(d.sim().state().highLight2->count, 4.0);
    d.click(SimKey::Up);
    QCOMPARE(d.sim().state().flt, QStringLiteral("- - -"));
    QCOMPARE(d.text("bit5_txt"), QStringLiteral("- - -"));
    // A new visit starts on the first switch and keeps the switches.
    d.click(SimKey::MainMenu);
    QVERIFY(d.goTo("bit", "Scene 13"));
    QCOMPARE(d.sim().state().highLight2->count, 0.0);
    QCOMPARE(d.text("bit2_txt"), QStringLiteral("ON"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimMenuBranches::arcAdjustHintsAndBounds()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    QVERIFY(d.goTo("arcAdj", "Scene 13"));
    const QStringList hints{"ARC FAULT MODE NORMALLY = 0", "ARC FAULT RESPONSE ? = LONGEST",
                            "ARC FAULT SENSITIVITY IS = LOW"};
    QCOMPARE(d.text("arcFault_txt"), hints[0]);
    QCOMPARE(d.text("arc1_txt"), QStringLiteral("1"));
    d.click(SimKey::Up);
    QCOMPARE(d.sim().state().arcMode, 0.0);
    d.click(SimKey::Up);
    QCOMPARE(d.sim().state().arcMode, 1.0);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.text("arcFault_txt"), hints[1]);
    for (int i = 0; i < 5; ++i)
        d.click(SimKey::Up);
    QCOMPARE(d.sim().state().arcTime, 7.0);
    QCOMPARE(d.text("arc2_txt"), QStringLiteral("7"));
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.sim().state().arcAdjCount, 2.0);
    QCOMPARE(d.text("arcFault_txt"), hints[2]);
    for (int i = 0; i < 12; ++i)
        d.click(SimKey::Down);
    QCOMPARE(d.sim().state().arcSenstvy, 0.0);
    for (int i = 0; i < 20; ++i)
        d.click(SimKey::Up);
    QCOMPARE(d.sim().state().arcSenstvy, 17.0);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.text("arcFault_txt"), hints[1]);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimMenuBranches::temperatureScale_data()
{
    QTest::addColumn<QVariant>("temp");
    QTest::addColumn<QString>("shown");
    QTest::newRow("unset") << QVariant() << "C";
    QTest::newRow("C") << QVariant("C") << "C";
    QTest::newRow("F") << QVariant("F") << "F";
    QTest::newRow("empty") << QVariant("") << "C";
}

void TestSimMenuBranches::temperatureScale()
{
    QFETCH(QVariant, temp);
    QFETCH(QString, shown);
    PanelSimulatorDriver d;
    toTheRow(d);
    if (temp.isValid())
        QVERIFY(d.setField("temp", temp));
    QVERIFY(d.goTo("temps", "Scene 13"));
    QCOMPARE(d.text("myTemp_txt"), shown);
}

void TestSimMenuBranches::networkAddressScreen()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    QVERIFY(d.goTo("net", "Scene 13"));
    const SimState &v = d.sim().state();
    QCOMPARE(d.text("mode_txt"), QStringLiteral("DHCP"));
    QCOMPARE(d.text("octet6E1_txt"), QStringLiteral("0."));
    QCOMPARE(d.text("octet6E8_txt"), QStringLiteral("0."));
    // Under DHCP the cursor stays on the mode.
    d.click(SimKey::ArrowRight);
    QCOMPARE(v.modeCount, 0.0);
    d.press(SimKey::Up);
    d.tick(5); // held: toggles once
    d.release(SimKey::Up);
    QCOMPARE(v.modeType, QStringLiteral("STATIC"));
    QCOMPARE(d.text("mode_txt"), QStringLiteral("STATIC"));
    const QPointF onMode = d.sim().pos("netMode_mc");
    d.click(SimKey::ArrowRight);
    QCOMPARE(v.modeCount, 1.0);
    QVERIFY(d.sim().pos("netMode_mc") != onMode);
    hold(d, SimKey::Up, 192);
    QCOMPARE(v.IP1, 192);
    QCOMPARE(d.text("octet6E1_txt"), QStringLiteral("192."));
    hold(d, SimKey::Up, 100);
    QCOMPARE(v.IP1, 255);
    for (int i = 0; i < 12; ++i)
        d.click(SimKey::ArrowRight);
    QCOMPARE(v.modeCount, 8.0);
    hold(d, SimKey::Down, 3);
    QCOMPARE(v.SN4, 0);
    // Every visit starts again from DHCP and zeros.
    d.click(SimKey::MainMenu);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1123);
    QCOMPARE(v.modeType, QStringLiteral("DHCP"));
    QCOMPARE(v.IP1, 0);
    QCOMPARE(d.text("octet6E1_txt"), QStringLiteral("0."));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimMenuBranches::networkSecondScreen()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    QVERIFY(d.goTo("net", "Scene 13"));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 1130);
    const SimState &v = d.sim().state();
    QCOMPARE(v.nextCount, 1.0);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(v.nextCount, 1.0);
    hold(d, SimKey::Up, 10);
    QCOMPARE(v.GW1, 10);
    QCOMPARE(d.text("octet6F1_txt"), QStringLiteral("10."));
    for (int i = 0; i < 15; ++i)
        d.click(SimKey::ArrowRight);
    QCOMPARE(v.nextCount, 12.0);
    hold(d, SimKey::Up, 2);
    QCOMPARE(v.D24, 2);
    QCOMPARE(d.text("octet6F12_txt"), QStringLiteral("2."));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 1123);
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimMenuBranches)
#include "tst_SimMenuBranches.moc"
