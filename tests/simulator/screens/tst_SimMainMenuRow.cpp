#include <QtTest>

#include "SimFixtures.h"

using namespace SimFixtures;

namespace {

const QList<int> ROW = {772, 778, 783, 788, 793, 797, 802, 807, 811};
const QStringList LABELS = {"setUp", "mCharge", "mMode", "mAux", "mKovo", "mLog", "mTweaks", "mTemp", "mNet"};
const QStringList CAPTIONS = {"SETUP", "CHARGE", "MODE", "AUX", "PANEL", "LOGGING", "TWEAKS", "TEMP", "NETWORK"};

// Start-up, then the first screen's ENTER: the main-menu row's first item.
void toTheRow(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 772);
}

} // namespace

// The main-menu row: nine items, the walk along it, what ENTER opens, and
// the main-menu reset on every arrival at its first item.
class TestSimMainMenuRow : public QObject
{
    Q_OBJECT

private slots:
    void walkAlongTheRow();
    void softKeysJumpToTheEnds();
    void enterOpensTheItemsBranch_data();
    void enterOpensTheItemsBranch();
    void mainMenuAndStatusOnEveryItem();
    void firstVisitAfterStartUp();
    void resetRestoresAndKeeps_data();
    void resetRestoresAndKeeps();
    void unsetBankVoltageBecomes48();
    void itemsRecordTheirFlagsWhenPassedOver();
};

void TestSimMainMenuRow::walkAlongTheRow()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    for (int i = 0; i < ROW.size(); ++i) {
        QCOMPARE(d.currentScreen(), ROW[i]);
        QCOMPARE(d.labels(), QStringList{LABELS[i]});
        QVERIFY2(d.lcdLines().at(1).contains(CAPTIONS[i]), qPrintable(d.lcdLines().join(u'|')));
        QVERIFY(!d.isPlaying());
        QCOMPARE(d.helpText(), QString());
        QCOMPARE(d.helpTitle(), QString());
        // Up and down do nothing on the row.
        d.click(SimKey::Up);
        d.click(SimKey::Down);
        QCOMPARE(d.currentScreen(), ROW[i]);
        d.click(SimKey::ArrowRight);
    }
    QCOMPARE(d.currentScreen(), 811); // no wrap at the end
    for (int i = ROW.size() - 1; i >= 0; --i) {
        QCOMPARE(d.currentScreen(), ROW[i]);
        d.click(SimKey::ArrowLeft);
    }
    QCOMPARE(d.currentScreen(), 772); // nor at the start
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimMainMenuRow::softKeysJumpToTheEnds()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    d.click(SimKey::SoftLeft); // already first
    QCOMPARE(d.currentScreen(), 772);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 811);
    d.click(SimKey::SoftRight); // already last
    QCOMPARE(d.currentScreen(), 811);
    for (int screen : ROW.mid(1, ROW.size() - 2)) {
        QVERIFY(goToScreen(d, screen));
        d.click(SimKey::SoftRight);
        QCOMPARE(d.currentScreen(), 811);
        QVERIFY(goToScreen(d, screen));
        d.click(SimKey::SoftLeft);
        QCOMPARE(d.currentScreen(), 772);
    }
}

void TestSimMainMenuRow::enterOpensTheItemsBranch_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("opens");
    QTest::addColumn<QString>("label");
    QTest::newRow("SETUP: the set-up wizard") << 772 << 135 << "myEnd";
    QTest::newRow("CHARGE: the charge menu") << 778 << 820 << "vlts";
    QTest::newRow("MODE: the MPPT mode screen") << 783 << 832 << "mppt";
    QTest::newRow("AUX: the aux 1 selector") << 788 << 504 << "aux1";
    QTest::newRow("panel: the panel menu") << 793 << 968 << "kovo";
    QTest::newRow("LOGGING") << 797 << 1063 << "logs";
    QTest::newRow("TWEAKS") << 802 << 1073 << "twks1";
    QTest::newRow("TEMP") << 807 << 1082 << "temps";
    QTest::newRow("NETWORK") << 811 << 1123 << "net";
}

void TestSimMainMenuRow::enterOpensTheItemsBranch()
{
    QFETCH(int, item);
    QFETCH(int, opens);
    QFETCH(QString, label);
    PanelSimulatorDriver d;
    toTheRow(d);
    QVERIFY(goToScreen(d, item));
    d.click(SimKey::Enter);
    QVERIFY(d.runUntilStopped());
    QCOMPARE(d.currentScreen(), opens);
    QVERIFY(d.labels().contains(label));
}

void TestSimMainMenuRow::mainMenuAndStatusOnEveryItem()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    for (int screen : ROW) {
        QVERIFY(goToScreen(d, screen));
        d.click(SimKey::MainMenu);
        QCOMPARE(d.currentScreen(), 772);
        QVERIFY(goToScreen(d, screen));
        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1283);
    }
    // MAIN MENU on 772 goes to the screen shown: nothing runs again.
    QVERIFY(goToScreen(d, 772));
    QVERIFY(d.setField(QStringLiteral("out"), 70.0));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.field(QStringLiteral("out")).toDouble(), 70.0);
}

void TestSimMainMenuRow::firstVisitAfterStartUp()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    const SimState &v = d.sim().state();
    QCOMPARE(v.currentLimit, 42.9);
    QCOMPARE(v.batVolts, 24.0);
    // Not rounded: 28.56 and 27.119999999999997.
    QVERIFY(v.batCharge == 24 * 1.19);
    QVERIFY(v.floatVolt == 24 * 1.13);
    QCOMPARE(Sim::numberText(v.floatVolt), QStringLiteral("27.119999999999997"));
    QCOMPARE(v.mppt.toStringList(), (QStringList{"ON", "OFF"}));
    QCOMPARE(v.mpptLen.toDouble(), 1.0);
    QCOMPARE(v.myFunc.toStringList(), (QStringList{"PV Learn", "Wind Track", "Solar 1 O&P", "U-SET Voc%"}));
    QCOMPARE(v.myFuncLen.toDouble(), 3.0);
    QCOMPARE(v.myFuncText->first(), QStringLiteral("OPERTATES AT PERCENTAGE OF VOC"));
    QCOMPARE(v.menuNav, QStringLiteral("setUp"));
    QCOMPARE(v.myLabel, QString());
    QVERIFY(v.myLabel.has_value()); // the empty text, not absent
}

void TestSimMainMenuRow::resetRestoresAndKeeps_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("edited");
    QTest::addColumn<QVariant>("after");

    // Restored by every arrival at 772.
    QTest::newRow("currentLimit") << "currentLimit" << QVariant(80.0) << QVariant(42.9);
    QTest::newRow("batCharge follows the bank") << "batCharge" << QVariant(50.0) << QVariant(36 * 1.19);
    QTest::newRow("floatVolt follows the bank") << "floatVolt" << QVariant(50.0) << QVariant(36 * 1.13);
    QTest::newRow("indexA2") << "indexA2" << QVariant(1.0) << QVariant(0.0);
    QTest::newRow("pass1") << "pass1" << QVariant(9.0) << QVariant(1.0);
    QTest::newRow("out") << "out" << QVariant(70.0) << QVariant(60.0);
    QTest::newRow("lowTcomp") << "lowTcomp" << QVariant(90.0) << QVariant(92.4);
    QTest::newRow("high") << "high" << QVariant(110.0) << QVariant(102.2);
    QTest::newRow("password3") << "password3" << QVariant(7.0) << QVariant(0.0);
    QTest::newRow("dflt") << "dflt" << QVariant(24.0) << QVariant(12.0);
    QTest::newRow("count") << "count" << QVariant(2.0) << QVariant(0.0);
    QTest::newRow("myScene") << "myScene" << QVariant(QStringLiteral("Scene 1")) << QVariant(QString());
    QTest::newRow("modBusAddress") << "modBusAddress" << QVariant(11.0) << QVariant(10.0);
    QTest::newRow("modBus") << "modBus" << QVariant(QStringLiteral("SLAVE 1")) << QVariant(QStringLiteral("MASTER"));
    QTest::newRow("myLabela") << "myLabela" << QVariant(QStringLiteral("interval")) << QVariant(QStringLiteral("graph"));
    QTest::newRow("functTitle") << "functTitle" << QVariant(QStringLiteral("INTERVAL")) << QVariant(QStringLiteral("GRAPH"));
    QTest::newRow("depthWatts") << "depthWatts" << QVariant(40.0) << QVariant(0.0);
    QTest::newRow("it") << "it" << QVariant(0) << QVariant(3);
    QTest::newRow("af") << "af" << QVariant(QStringLiteral("ON")) << QVariant(QStringLiteral("OFF"));
    QTest::newRow("flt") << "flt" << QVariant(QStringLiteral("X")) << QVariant(QStringLiteral("- - -"));
    QTest::newRow("arcSenstvy") << "arcSenstvy" << QVariant(5.0) << QVariant(10.0);
    QTest::newRow("menuNav") << "menuNav" << QVariant(QStringLiteral("batt")) << QVariant(QStringLiteral("setUp"));

    // Kept whatever they hold.
    QTest::newRow("model kept") << "modelNum" << QVariant(QStringLiteral("VANTREL 250 QX"))
                                << QVariant(QStringLiteral("VANTREL 250 QX"));
    QTest::newRow("equalize volts kept") << "myEq" << QVariant(30.5) << QVariant(30.5);
    QTest::newRow("backlight kept") << "backlite" << QVariant(0.7) << QVariant(0.7);
    QTest::newRow("lamp kept") << "redLightAlpha" << QVariant(1.0) << QVariant(1.0);
    QTest::newRow("clock offset kept") << "varHours" << QVariant(-2.0) << QVariant(-2.0);
    QTest::newRow("lock kept") << "passYesNo" << QVariant(QStringLiteral("Yes")) << QVariant(QStringLiteral("Yes"));
    QTest::newRow("password kept") << "myPassword" << QVariant(123.0) << QVariant(123.0);
    QTest::newRow("aux mode kept") << "iAux" << QVariant(4) << QVariant(4);
    QTest::newRow("aux threshold kept") << "vHigh" << QVariant(12.5) << QVariant(12.5);
    QTest::newRow("battery kept") << "batVolts2" << QVariant(12.0) << QVariant(12.0);
    QTest::newRow("charge time kept") << "myTime" << QVariant(QStringLiteral("01:30")) << QVariant(QStringLiteral("01:30"));
    QTest::newRow("auxNav kept") << "auxNav" << QVariant(QStringLiteral("hydro")) << QVariant(QStringLiteral("hydro"));
}

void TestSimMainMenuRow::resetRestoresAndKeeps()
{
    QFETCH(QString, field);
    QFETCH(QVariant, edited);
    QFETCH(QVariant, after);
    PanelSimulatorDriver d;
    toTheRow(d);
    QVERIFY(d.setField(QStringLiteral("batVolts"), 36.0));
    QVERIFY(d.setField(field, edited));
    // Along the row and back: only the arrival at 772 resets.
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.field(field), field == QLatin1String("menuNav") ? QVariant(QStringLiteral("batt")) : edited);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
    QCOMPARE(d.field(field), after);
    QCOMPARE(d.sim().state().batVolts, 36.0);
}

void TestSimMainMenuRow::unsetBankVoltageBecomes48()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    QVERIFY(d.setField(QStringLiteral("batVolts"), QVariant()));
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowLeft);
    const SimState &v = d.sim().state();
    QCOMPARE(v.batVolts, 48.0);
    QVERIFY(v.batCharge == 48 * 1.19);
    QVERIFY(v.floatVolt == 48 * 1.13); // 54.239999999999995
}

void TestSimMainMenuRow::itemsRecordTheirFlagsWhenPassedOver()
{
    PanelSimulatorDriver d;
    toTheRow(d);
    const SimState &v = d.sim().state();
    QVERIFY(d.setField(QStringLiteral("auxNav"), QString()));
    const QStringList menuNav = {"setUp", "batt", "batt", "aux", "aux", "mLog", "mLog", "mLog", "mLog"};
    for (int i = 0; i < ROW.size(); ++i) {
        QCOMPARE(d.currentScreen(), ROW[i]);
        QCOMPARE(v.menuNav, menuNav[i]);
        QCOMPARE(v.auxNav, i >= 3 ? QStringLiteral("yes") : QString());
        d.click(SimKey::ArrowRight);
    }
}

QTEST_GUILESS_MAIN(TestSimMainMenuRow)
#include "tst_SimMainMenuRow.moc"
