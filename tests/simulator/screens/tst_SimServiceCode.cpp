#include <QtTest>

#include "SimFixtures.h"
#include "simulator/screens/ScreensServiceCode.h"
#include "simulator/rules/SimInstallerCodes.h"

using namespace SimFixtures;

namespace {

void toTheLcdMenu(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    d.click(SimKey::Enter); // the main-menu row, with its reset
    QVERIFY(d.goTo("LCD", "Scene 13"));
}

// Dials the three digits on the service code screens; each press steps once.
void enterCode(PanelSimulatorDriver &d, const QString &code)
{
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Down);
    d.tick();
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1025);
    for (int i = 0; i < 3; ++i) {
        for (int n = 0; n < code.at(i).digitValue(); ++n) {
            d.press(SimKey::Up);
            d.tick(2); // held, it still steps once
            d.release(SimKey::Up);
        }
        QCOMPARE(d.text(QStringLiteral("pass%1_txt").arg(i + 1)), QString(code.at(i)));
        d.click(SimKey::Enter);
    }
}

void toTheEditor(PanelSimulatorDriver &d)
{
    toTheLcdMenu(d);
    enterCode(d, Sim::numberText(SimInstallerCodes::DEALER));
    QCOMPARE(d.currentScreen(), 1137);
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1149);
}

} // namespace

// The LCD menu's LOAD DFLTS item: the service code and where it leads, the
// reset-all action and the dealer-message editor.
class TestSimServiceCode : public QObject
{
    Q_OBJECT

private slots:
    void serviceCodeOutcomes_data();
    void serviceCodeOutcomes();
    void digitsStayWithinZeroToNine();
    void resetAllRestoresAndKeeps_data();
    void resetAllRestoresAndKeeps();
    void resetAllRunsAfterTwoSecondsAndEndsOnTheLcdMenu();
    void declinedResetChangesNothing();
    void dealerEditorCursor();
    void editedDealerMessageShowsOnTheDealerScreen();
    void symbolsStayWithinTheAlphabet();
};

void TestSimServiceCode::serviceCodeOutcomes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("lands");
    QTest::addColumn<double>("password");
    QTest::newRow("dealer") << Sim::numberText(SimInstallerCodes::DEALER) << 1137 << SimInstallerCodes::DEALER;
    QTest::newRow("reset") << Sim::numberText(SimInstallerCodes::INSTALLER) << 1035 << SimInstallerCodes::INSTALLER;
    QTest::newRow("other") << "123" << 1001 << 123.0;
    QTest::newRow("leading zero") << "041" << 1001 << 41.0;
}

void TestSimServiceCode::serviceCodeOutcomes()
{
    QFETCH(QString, code);
    QFETCH(int, lands);
    QFETCH(double, password);
    PanelSimulatorDriver d;
    toTheLcdMenu(d);
    enterCode(d, code);
    QCOMPARE(d.currentScreen(), lands);
    QVERIFY(!d.isPlaying());
    QCOMPARE(d.sim().state().totalPassword, code);
    QCOMPARE(d.sim().state().myPassword, password);
    if (lands == 1001)
        QCOMPARE(d.sim().state().count, 3.0);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimServiceCode::digitsStayWithinZeroToNine()
{
    PanelSimulatorDriver d;
    toTheLcdMenu(d);
    QVERIFY(d.goTo("loadDflts2", "Scene 13"));
    d.click(SimKey::Down);
    QCOMPARE(d.sim().state().password2, 0.0);
    for (int i = 0; i < 12; ++i)
        d.click(SimKey::Up);
    QCOMPARE(d.sim().state().password2, 9.0);
    QCOMPARE(d.text("pass2_txt"), QStringLiteral("9"));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 1001);
    QCOMPARE(d.sim().state().count, 3.0);
}

void TestSimServiceCode::resetAllRestoresAndKeeps_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");
    const QVariant same; // kept: the value set before
    // Restored.
    QTest::newRow("passYesNo") << "passYesNo" << QVariant("Yes") << QVariant("No");
    for (const char *flag : {"timeNav", "mapNav", "mapNav2", "auxNav", "verNav", "myNav"})
        QTest::newRow(flag) << flag << QVariant("x") << QVariant("");
    QTest::newRow("batVolts2") << "batVolts2" << QVariant(12.0) << QVariant(6.0);
    QTest::newRow("ampHours") << "ampHours" << QVariant(900.0) << QVariant(310.0);
    QTest::newRow("macAddress") << "macAddress" << QVariant("00:00") << QVariant("60:1D:FF:FF:FF:FF");
    QTest::newRow("deviceID") << "deviceID" << QVariant("x") << QVariant("0F01  0044");
    QTest::newRow("myEq") << "myEq" << QVariant(30.0) << QVariant(26.2);
    QTest::newRow("indexA") << "indexA" << QVariant(2.0) << QVariant(0.0);
    QTest::newRow("indexA2") << "indexA2" << QVariant(3.0) << QVariant(1.0);
    QTest::newRow("rebulk") << "rebulk" << QVariant(50.0) << QVariant(0.0);
    QTest::newRow("pass2") << "pass2" << QVariant(7.0) << QVariant(2.0);
    QTest::newRow("password1") << "password1" << QVariant(5.0) << QVariant(0.0);
    QTest::newRow("vBatt") << "vBatt" << QVariant(3.5) << QVariant(0.0);
    QTest::newRow("Vpv") << "Vpv" << QVariant(-2.0) << QVariant(0.0);
    QTest::newRow("dflt") << "dflt" << QVariant(60.0) << QVariant(12.0);
    QTest::newRow("count") << "count" << QVariant(2.0) << QVariant(0.0);
    QTest::newRow("modBus") << "modBus" << QVariant("ALL") << QVariant("MASTER");
    QTest::newRow("myLabela") << "myLabela" << QVariant("x") << QVariant("graph");
    QTest::newRow("it") << "it" << QVariant(1) << QVariant(3);
    QTest::newRow("af") << "af" << QVariant("ON") << QVariant("OFF");
    QTest::newRow("blk") << "blk" << QVariant("x") << QVariant("- - -");
    QTest::newRow("arcMode") << "arcMode" << QVariant(0.0) << QVariant(1.0);
    QTest::newRow("arcTime") << "arcTime" << QVariant(7.0) << QVariant(4.0);
    QTest::newRow("arcSenstvy") << "arcSenstvy" << QVariant(0.0) << QVariant(10.0);
    QTest::newRow("mbbsyfTo") << "mbbsyfTo" << QVariant(900.0) << QVariant(100.0);
    // Kept.
    QTest::newRow("modelNum") << "modelNum" << QVariant("VANTREL 250 QX") << same;
    QTest::newRow("batVolts") << "batVolts" << QVariant(48.0) << same;
    QTest::newRow("currentLimit") << "currentLimit" << QVariant(30.0) << same;
    QTest::newRow("batCharge") << "batCharge" << QVariant(57.6) << same;
    QTest::newRow("floatVolt") << "floatVolt" << QVariant(54.0) << same;
    QTest::newRow("menuNav") << "menuNav" << QVariant("mLog") << same;
    QTest::newRow("myPassword") << "myPassword" << QVariant(141.0) << same;
    QTest::newRow("backlite") << "backlite" << QVariant(0.9) << same;
    QTest::newRow("myVolume") << "myVolume" << QVariant(0.2) << same;
    QTest::newRow("redLightAlpha") << "redLightAlpha" << QVariant(1.0) << same;
    QTest::newRow("yellowLightAlphaOn") << "yellowLightAlphaOn" << QVariant(0.0) << same;
    QTest::newRow("batChemNav") << "batChemNav" << QVariant("Yes") << same;
    QTest::newRow("myNav2") << "myNav2" << QVariant("comYes") << same;
}

void TestSimServiceCode::resetAllRestoresAndKeeps()
{
    QFETCH(QString, field);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QVERIFY(d.setField(field, before));
    storeResetAll(d.sim().state());
    QCOMPARE(d.field(field), after.isValid() ? after : before);
}

void TestSimServiceCode::resetAllRunsAfterTwoSecondsAndEndsOnTheLcdMenu()
{
    PanelSimulatorDriver d;
    toTheLcdMenu(d);
    SimState &v = d.sim().state();
    v.variableArray->first()[0] = 5.0;
    (*v.variableArray)[1][0] = QStringLiteral("E");
    v.ampHours = 900;
    v.backlite = 0.8;
    v.varHours = 3;
    v.mppt = QStringList{QStringLiteral("OFF")};
    v.arcTime = 7;
    enterCode(d, Sim::numberText(SimInstallerCodes::INSTALLER));
    QCOMPARE(d.currentScreen(), 1035);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 1036);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 1043);
    QVERIFY(d.boundHandlers(SimKey::MainMenu, SimInput::Click).isEmpty());
    d.advanceMs(1900);
    QCOMPARE(d.currentScreen(), 1043);
    QCOMPARE(v.ampHours, 900.0);
    d.advanceMs(200);
    QCOMPARE(d.currentScreen(), 1001);
    QCOMPARE(v.ampHours, 310.0);
    QCOMPARE(v.arcTime, 4.0);
    QCOMPARE(v.indexA2, 1.0);
    QCOMPARE(v.variableArray->at(0).at(0), QVariant(0.0));
    QCOMPARE(v.variableArray->at(1).at(0), QVariant(" "));
    QCOMPARE(v.variableArray->at(1).at(3), QVariant("D"));
    // The LCD menu takes its place again, on its first item.
    QCOMPARE(v.verNav, QStringLiteral("yes"));
    QCOMPARE(v.count, 0.0);
    // Kept.
    QCOMPARE(v.backlite, 0.8);
    QCOMPARE(d.overlay(), 0.8);
    QCOMPARE(v.varHours, 3.0);
    QCOMPARE(v.mppt, QStringList{QStringLiteral("OFF")});
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimServiceCode::declinedResetChangesNothing()
{
    PanelSimulatorDriver d;
    toTheLcdMenu(d);
    d.sim().state().ampHours = 900;
    enterCode(d, Sim::numberText(SimInstallerCodes::INSTALLER));
    d.click(SimKey::SoftRight);
    d.click(SimKey::SoftLeft); // NO on the second question
    QCOMPARE(d.currentScreen(), 1001);
    QCOMPARE(d.sim().state().count, 3.0);
    d.advanceMs(3000);
    QCOMPARE(d.sim().state().ampHours, 900.0);
}

void TestSimServiceCode::dealerEditorCursor()
{
    PanelSimulatorDriver d;
    toTheEditor(d);
    const SimState &v = d.sim().state();
    QCOMPARE(v.hiLite->count, 0.0);
    const QPointF home = d.sim().pos("hiLite_mc");
    d.click(SimKey::ArrowLeft); // stays on the first cell
    QCOMPARE(v.hiLite->count, 0.0);
    for (int i = 0; i < 19; ++i)
        d.click(SimKey::ArrowRight);
    QCOMPARE(v.hiLite->count, 19.0);
    const QPointF endOfLine = d.sim().pos("hiLite_mc");
    QCOMPARE(endOfLine.y(), home.y());
    d.click(SimKey::ArrowRight);
    // The start of the second line: "    PHONE NUMBER    ", a space.
    QCOMPARE(v.hiLite->count, 20.0);
    QCOMPARE(d.sim().pos("hiLite_mc").x(), home.x());
    QVERIFY(d.sim().pos("hiLite_mc").y() > home.y());
    for (int i = 0; i < 4; ++i)
        d.click(SimKey::ArrowRight);
    QCOMPARE(v.alphabitArrayElement, 16.0); // "P"
    for (int i = 0; i < 70; ++i)
        d.click(SimKey::ArrowRight);
    QCOMPARE(v.hiLite->count, 79.0);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(v.hiLite->count, 78.0);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimServiceCode::editedDealerMessageShowsOnTheDealerScreen()
{
    PanelSimulatorDriver d;
    toTheEditor(d);
    QCOMPARE(d.text("d1_txt"), QStringLiteral(" "));
    QCOMPARE(d.text("d4_txt"), QStringLiteral("D"));
    // Cell 0, a space: up twice is "B". Cell 3, "D": down once is "C".
    d.click(SimKey::Up);
    d.click(SimKey::Up);
    for (int i = 0; i < 3; ++i)
        d.click(SimKey::ArrowRight);
    d.click(SimKey::Down);
    QCOMPARE(d.text("d1_txt"), QStringLiteral("B"));
    QCOMPARE(d.text("d4_txt"), QStringLiteral("C"));
    const SimState &v = d.sim().state();
    QCOMPARE(v.variableArray->at(0).at(0), QVariant(2.0));
    QCOMPARE(v.variableArray->at(1).at(0), QVariant("B"));
    QCOMPARE(v.variableArray->at(0).at(3), QVariant(3.0));
    QCOMPARE(v.variableArray->at(1).at(3), QVariant("C"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1145);

    QVERIFY(d.goTo("2A1", "Scene 1"));
    QCOMPARE(d.currentScreen(), 144);
    QCOMPARE(d.text("d1_txt"), QStringLiteral("B"));
    QCOMPARE(d.text("d4_txt"), QStringLiteral("C"));
    QCOMPARE(d.text("d5_txt"), QStringLiteral("E"));
    // The editor shows the edit again on its next visit.
    QVERIFY(d.goTo("EFGH", "Scene 13"));
    QCOMPARE(d.text("d1_txt"), QStringLiteral("B"));
    QCOMPARE(d.sim().state().alphabitArrayElement, 2.0);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimServiceCode::symbolsStayWithinTheAlphabet()
{
    PanelSimulatorDriver d;
    toTheEditor(d);
    d.click(SimKey::Down);
    QCOMPARE(d.sim().state().alphabitArrayElement, 0.0);
    QCOMPARE(d.text("d1_txt"), QStringLiteral(" "));
    for (int i = 0; i < 50; ++i)
        d.click(SimKey::Up);
    QCOMPARE(d.sim().state().alphabitArrayElement, 42.0);
    QCOMPARE(d.text("d1_txt"), QStringLiteral("@"));
}

QTEST_GUILESS_MAIN(TestSimServiceCode)
#include "tst_SimServiceCode.moc"
