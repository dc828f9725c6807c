#include <QtTest>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;

namespace {

const QString SCENE_5 = SimSceneName::SCENE_5;
const QString NAME_1 = QStringLiteral("relayLogic_txt");
const QString NAME_2 = QStringLiteral("inputOutput_txt");
const QString DESCRIPTION = QStringLiteral("descript_txt");
const QString UNIT = QStringLiteral("volt_txt");
const QString HEADING = QStringLiteral("heading_txt");
const QString FIRST = QStringLiteral("vLow_txt");
const QString SECOND = QStringLiteral("vHi_txt");
const QString DIVERSION = QStringLiteral("OFF AND ON V FOR DIVERSION");
const QString RELATIVE = QStringLiteral("OFFSET RELATIVE TO STAGE V");

QString values(const PanelSimulatorDriver &d)
{
    return d.text(FIRST) + QLatin1Char('|') + d.text(SECOND);
}

// From the selector of the output (`aux2`: the aux2 one) to its mode list.
void openModeList(PanelSimulatorDriver &d, bool aux2)
{
    QVERIFY(startUp(d));
    QVERIFY(d.goTo(QStringLiteral("aux1"), SCENE_5));
    if (aux2)
        d.click(SimKey::ArrowRight);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), aux2 ? 549 : 530);
}

// Clicks the mode list's down or up key `n` times.
void moveRows(PanelSimulatorDriver &d, int n)
{
    for (int i = 0; i < std::abs(n); ++i)
        d.click(n > 0 ? SimKey::Up : SimKey::Down);
}

// Holds a key for `refreshes` display refreshes.
void hold(PanelSimulatorDriver &d, SimKey key, int refreshes)
{
    d.press(key);
    d.tick(refreshes);
    d.release(key);
}

} // namespace

// The aux set-up screens, driven through the panel keys: the mode lists,
// aux1's thresholds and aux2's offset and width, with their held steppers.
class TestSimAuxSetup : public QObject
{
    Q_OBJECT

private slots:
    void modeListsShowTheirRows_data();
    void modeListsShowTheirRows();
    void onlyModesWithThresholdsOpenThem_data();
    void onlyModesWithThresholdsOpenThem();
    void thresholdsOfEachGroup_data();
    void thresholdsOfEachGroup();
    void heldKeysStepOneTenthPerRefresh();
    void relativePairPushesThroughTheKeys();
    void aux2OffsetPerGroupAndWidth();
    void wayBackFromEachScreen_data();
    void wayBackFromEachScreen();
    void aHoldEndsWithItsKeyOrScreen();
    void valuesOutliveTheMainMenuReset();
};

void TestSimAuxSetup::modeListsShowTheirRows_data()
{
    QTest::addColumn<bool>("aux2");
    QTest::addColumn<int>("moves"); // clicks of up (positive) or down
    QTest::addColumn<QStringList>("shown"); // name, description, unit
    QTest::addColumn<int>("row");
    QTest::newRow("aux1 first visit") << false << 0
                                      << QStringList{"DIVERSION SLW+", "BATT DIVERSION SLOW ACTIVE HI", "VOLTS"} << 0;
    QTest::newRow("aux1 down at row 0") << false << -2
                                        << QStringList{"DIVERSION SLW+", "BATT DIVERSION SLOW ACTIVE HI", "VOLTS"} << 0;
    QTest::newRow("aux1 row 4") << false << 4 << QStringList{"GEN STOP +", "BATT FULL GEN STOP ACTIVE HIGH", ""} << 4;
    QTest::newRow("aux1 up at row 12") << false << 14
                                       << QStringList{"TOGGLE TEST", "OUTPUT TOGGLE ONCE PER SECOND", ""} << 12;
    QTest::newRow("aux2 first visit") << true << 0
                                      << QStringList{"DIVERT DGTL F+", "BATT DIVERSION FAST ACTIVE HI", "VOLTS"} << 0;
    QTest::newRow("aux2 row 6") << true << 6 << QStringList{"PV IN TRIG -", "V IN CONTROLLED DIV FAST ACTU-", "VOLTS"}
                                << 6;
    QTest::newRow("aux2 up at row 7") << true << 9 << QStringList{"MANUAL ON-OFF", "MANUAL BUTTON ON-OFF CONTROL", ""}
                                      << 7;
}

void TestSimAuxSetup::modeListsShowTheirRows()
{
    QFETCH(bool, aux2);
    QFETCH(int, moves);
    QFETCH(QStringList, shown);
    QFETCH(int, row);
    PanelSimulatorDriver d;
    openModeList(d, aux2);
    moveRows(d, moves);
    QCOMPARE(QStringList({d.text(aux2 ? NAME_2 : NAME_1), d.text(DESCRIPTION), d.text(UNIT)}), shown);
    const SimState &v = d.sim().state();
    QCOMPARE(aux2 ? v.iAux2 : v.iAux, row);
    QCOMPARE(aux2 ? v.inputOutput : v.relayLogic, shown.first());
    QCOMPARE(d.helpText(), QString());
    // The mode on show stays chosen: the list opens on it again.
    d.click(SimKey::SoftLeft);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.text(aux2 ? NAME_2 : NAME_1), shown.first());
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimAuxSetup::onlyModesWithThresholdsOpenThem_data()
{
    QTest::addColumn<bool>("aux2");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("opens"); // 0: the right soft key does nothing
    for (int row = 0; row <= 12; ++row) {
        const bool volts = row <= 3 || row == 6 || row == 7;
        QTest::addRow("aux1 row %d", row) << false << row << (volts ? 537 : 0);
    }
    for (int row = 0; row <= 7; ++row) {
        const bool volts = row <= 3 || row == 5 || row == 6;
        QTest::addRow("aux2 row %d", row) << true << row << (volts ? 556 : 0);
    }
}

void TestSimAuxSetup::onlyModesWithThresholdsOpenThem()
{
    QFETCH(bool, aux2);
    QFETCH(int, row);
    QFETCH(int, opens);
    PanelSimulatorDriver d;
    openModeList(d, aux2);
    moveRows(d, row);
    const int list = d.currentScreen();
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), opens ? opens : list);
    // ENTER and the arrows do nothing on the list.
    if (!opens) {
        for (SimKey key : {SimKey::Enter, SimKey::ArrowLeft, SimKey::ArrowRight}) {
            d.click(key);
            QCOMPARE(d.currentScreen(), list);
        }
    }
}

void TestSimAuxSetup::thresholdsOfEachGroup_data()
{
    QTest::addColumn<int>("row"); // of the aux1 mode list
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("opened"); // low|high
    QTest::addColumn<QString>("lowHeldUp");
    QTest::addColumn<QString>("highHeldDown");
    QTest::newRow("diversion") << 1 << DIVERSION << "8.0|8.1" << "8.0|8.1" << "8.0|8.1";
    QTest::newRow("relative") << 2 << RELATIVE << "0.0|0.2" << "1.0|1.2" << "-1.0|-0.8";
    QTest::newRow("PV trigger") << 7 << DIVERSION << "6.0|0.0" << "6.0|0.0" << "6.0|0.0";
}

// Opening values and a long hold of each key, which may not pass the
// partner (diversion), pushes it (relative) or stops at a bound.
void TestSimAuxSetup::thresholdsOfEachGroup()
{
    QFETCH(int, row);
    QFETCH(QString, heading);
    QFETCH(QString, opened);
    QFETCH(QString, lowHeldUp);
    QFETCH(QString, highHeldDown);
    PanelSimulatorDriver d;
    openModeList(d, false);
    moveRows(d, row);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 537);
    QCOMPARE(d.text(HEADING), heading);
    QCOMPARE(values(d), opened);
    QCOMPARE(d.helpText(), QString());
    const SimState &v = d.sim().state();
    QCOMPARE(QList<double>({v.vLowMax, v.vLowMin, v.batDivRelMax, v.batDivRelMin, v.vLowUnit}),
             QList<double>({310, 8, 30, -30, 0.1}));
    hold(d, SimKey::Up, 10);
    QCOMPARE(values(d), lowHeldUp);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 543);
    QCOMPARE(d.text(HEADING), heading);
    QCOMPARE(values(d), lowHeldUp);
    hold(d, SimKey::Down, 20);
    QCOMPARE(values(d), highHeldDown);
    QVERIFY(d.sim().problems().isEmpty());
}

// Each refresh of a hold is one step of exactly one tenth.
void TestSimAuxSetup::heldKeysStepOneTenthPerRefresh()
{
    PanelSimulatorDriver d;
    openModeList(d, false);
    d.click(SimKey::SoftRight);
    d.click(SimKey::ArrowRight);
    QStringList seen;
    d.press(SimKey::Up);
    for (int i = 0; i < 3; ++i) {
        d.tick();
        seen.append(d.text(SECOND));
    }
    d.tick(77);
    seen.append(d.text(SECOND));
    d.release(SimKey::Up);
    QCOMPARE(seen, QStringList({"8.2", "8.3", "8.4", "16.1"}));
    hold(d, SimKey::Up, 1);
    QCOMPARE(d.text(SECOND), QStringLiteral("16.2"));
    d.click(SimKey::ArrowLeft);
    hold(d, SimKey::Up, 81);
    QCOMPARE(values(d), QStringLiteral("16.1|16.2"));
    QCOMPARE(d.sim().state().diverSLW, 16.1);
}

// Relative: two steps up of the low value, the second pushing the high one.
void TestSimAuxSetup::relativePairPushesThroughTheKeys()
{
    PanelSimulatorDriver d;
    openModeList(d, false);
    moveRows(d, 3);
    QCOMPARE(d.text(NAME_1), QStringLiteral("BAT DIV V REL-"));
    d.click(SimKey::SoftRight);
    QStringList seen{values(d)};
    d.press(SimKey::Up);
    d.tick();
    seen.append(values(d));
    d.tick();
    seen.append(values(d));
    d.release(SimKey::Up);
    QCOMPARE(seen, QStringList({"0.0|0.2", "0.1|0.2", "0.2|0.4"}));
    QCOMPARE(d.sim().state().batDivRelvHi, 0.4);
}

void TestSimAuxSetup::aux2OffsetPerGroupAndWidth()
{
    PanelSimulatorDriver d;
    openModeList(d, true);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 556);
    QCOMPARE(d.text(HEADING), DIVERSION);
    QCOMPARE(values(d), QStringLiteral("0.0|1"));
    const SimState &v = d.sim().state();
    QCOMPARE(QList<double>({v.aux2Max, v.aux2Min, v.aux2Unit}), QList<double>({30, -30, 0.1}));
    hold(d, SimKey::Down, 350);
    QCOMPARE(values(d), QStringLiteral("-30.0|1"));
    hold(d, SimKey::Up, 3);
    QCOMPARE(values(d), QStringLiteral("-29.7|1"));

    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 561);
    QCOMPARE(QList<double>({v.widthMax, v.widthMin, v.widthUnit}), QList<double>({5, 1, 1}));
    hold(d, SimKey::Up, 2);
    QCOMPARE(values(d), QStringLiteral("-29.7|3"));
    hold(d, SimKey::Up, 9);
    QCOMPARE(values(d), QStringLiteral("-29.7|5"));
    hold(d, SimKey::Down, 9);
    QCOMPARE(d.text(SECOND), QStringLiteral("1"));

    // The relative group keeps an offset of its own, and so does the trigger.
    d.click(SimKey::MainMenu);
    d.click(SimKey::SoftRight);
    moveRows(d, 2);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.text(HEADING), RELATIVE);
    QCOMPARE(values(d), QStringLiteral("0.0|1"));
    hold(d, SimKey::Up, 400);
    QCOMPARE(values(d), QStringLiteral("30.0|1"));
    d.click(SimKey::MainMenu);
    d.click(SimKey::SoftRight);
    moveRows(d, 3);
    QCOMPARE(d.text(NAME_2), QStringLiteral("PV IN TRIG +"));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.text(HEADING), DIVERSION);
    QCOMPARE(values(d), QStringLiteral("0.0|1"));
    QCOMPARE(QList<double>({v.voltsAux2a, v.voltsAux2b, v.voltsAux2c}), QList<double>({-29.7, 30, 0}));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimAuxSetup::wayBackFromEachScreen_data()
{
    QTest::addColumn<bool>("aux2");
    QTest::addColumn<QString>("path"); // keys from the mode list: R (right soft key), A (right arrow)
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("mainMenu");
    QTest::addColumn<int>("softLeft"); // 0: stays
    QTest::newRow("aux1 mode list") << false << "" << 530 << 504 << 504;
    QTest::newRow("aux1 low") << false << "R" << 537 << 530 << 0;
    QTest::newRow("aux1 high") << false << "RA" << 543 << 530 << 0;
    QTest::newRow("aux2 mode list") << true << "" << 549 << 509 << 509;
    QTest::newRow("aux2 offset") << true << "R" << 556 << 509 << 509;
    QTest::newRow("aux2 width") << true << "RA" << 561 << 509 << 0;
}

void TestSimAuxSetup::wayBackFromEachScreen()
{
    QFETCH(bool, aux2);
    QFETCH(QString, path);
    QFETCH(int, screen);
    QFETCH(int, mainMenu);
    QFETCH(int, softLeft);
    for (SimKey key : {SimKey::MainMenu, SimKey::SoftLeft, SimKey::Status}) {
        PanelSimulatorDriver d;
        openModeList(d, aux2);
        for (QChar c : path)
            d.click(c == QLatin1Char('R') ? SimKey::SoftRight : SimKey::ArrowRight);
        QCOMPARE(d.currentScreen(), screen);
        d.click(SimKey::Enter);
        QCOMPARE(d.currentScreen(), screen);
        QCOMPARE(d.popupCount(), 0);
        d.click(key);
        const int expected = key == SimKey::MainMenu ? mainMenu : key == SimKey::Status ? 1283 : softLeft;
        QCOMPARE(d.currentScreen(), expected ? expected : screen);
    }
}

// A held key stops stepping when it comes up away from the key, and when
// its screen is left; nothing writes to the screen arrived at.
void TestSimAuxSetup::aHoldEndsWithItsKeyOrScreen()
{
    PanelSimulatorDriver d;
    openModeList(d, false);
    d.click(SimKey::SoftRight);
    d.click(SimKey::ArrowRight);
    d.press(SimKey::Up);
    d.tick(2);
    d.leave(SimKey::Up);
    d.tick(2); // sliding off goes on stepping
    d.releaseOutside();
    d.tick(5);
    QCOMPARE(d.text(SECOND), QStringLiteral("8.5"));
    QVERIFY(!d.sim().isHolding());

    d.press(SimKey::Up);
    d.tick(2);
    QVERIFY(d.goTo(QStringLiteral("auxSetup"), SCENE_5));
    d.tick(5);
    QVERIFY(!d.sim().isHolding());
    QCOMPARE(d.sim().state().vHigh, 8.7);
    QCOMPARE(d.text(NAME_1), QStringLiteral("DIVERSION SLW+"));
    QVERIFY(d.sim().problems().isEmpty());
}

// Modes and values are no part of the main-menu reset.
void TestSimAuxSetup::valuesOutliveTheMainMenuReset()
{
    PanelSimulatorDriver d;
    openModeList(d, false);
    moveRows(d, 2);
    d.click(SimKey::SoftRight);
    hold(d, SimKey::Down, 4);
    d.click(SimKey::MainMenu);
    d.click(SimKey::MainMenu);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
    QVERIFY(d.goTo(QStringLiteral("aux1"), SCENE_5));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.text(NAME_1), QStringLiteral("BAT DIV V REL+"));
    d.click(SimKey::SoftRight);
    QCOMPARE(values(d), QStringLiteral("-0.4|0.2"));
}

QTEST_GUILESS_MAIN(TestSimAuxSetup)
#include "tst_SimAuxSetup.moc"
