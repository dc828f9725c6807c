#include <QtTest>

#include "SimChargeFixtures.h"

using namespace SimChargeFixtures;

Q_DECLARE_METATYPE(SimKey)

namespace {

const QString SCENE_13 = QStringLiteral("Scene 13");

QStringList shown(const PanelSimulatorDriver &d)
{
    return {d.text(QStringLiteral("comp_txt")), d.text(QStringLiteral("eqComp_txt")),
            d.text(QStringLiteral("modBus_txt"))};
}

bool toCompensation(PanelSimulatorDriver &d)
{
    if (!toScreen(d, QStringLiteral("tCp")))
        return false;
    d.click(SimKey::Enter);
    return d.currentScreen() == 900;
}

void presses(PanelSimulatorDriver &d, SimKey key, int count)
{
    for (int i = 0; i < count; ++i)
        d.click(key);
}

} // namespace

// Temperature compensation with its YES/NO choice, and the Modbus address
// with its display names.
class TestSimTempCompModbus : public QObject
{
    Q_OBJECT

private slots:
    void firstVisit();
    void compensationSteps();
    void theChoiceFollowsTheCompensation();
    void addressNames_data();
    void addressNames();
    void waysAround();
    void whatAVisitToTheMainMenuKeeps();
};

void TestSimTempCompModbus::firstVisit()
{
    PanelSimulatorDriver d;
    QVERIFY(toCompensation(d));
    QCOMPARE(shown(d), (QStringList{"DISABLED", "NO", "MASTER"}));
    const SimState &v = d.sim().state();
    QCOMPARE(v.comp, 0.0);
    QCOMPARE(v.myMaxZ, 10.0);
    QVERIFY(d.helpText().isEmpty());
}

void TestSimTempCompModbus::compensationSteps()
{
    PanelSimulatorDriver d;
    QVERIFY(toCompensation(d));
    // One step on the press, none while held.
    hold(d, SimKey::Up, 6);
    QCOMPARE(shown(d).mid(0, 2), (QStringList{"- 0.5", "YES"}));
    d.click(SimKey::Up);
    QCOMPARE(d.text(QStringLiteral("comp_txt")), QStringLiteral("- 1.0"));
    presses(d, SimKey::Up, 18);
    QCOMPARE(d.text(QStringLiteral("comp_txt")), QStringLiteral("- 10.0"));
    presses(d, SimKey::Up, 3);
    QCOMPARE(d.text(QStringLiteral("comp_txt")), QStringLiteral("- 10.0"));
    QCOMPARE(d.sim().state().comp, 10.0);
    d.click(SimKey::Down);
    QCOMPARE(shown(d).mid(0, 2), (QStringList{"- 9.5", "YES"}));
    presses(d, SimKey::Down, 18);
    QCOMPARE(d.text(QStringLiteral("comp_txt")), QStringLiteral("- 0.5"));
    d.click(SimKey::Down);
    QCOMPARE(shown(d).mid(0, 2), (QStringList{"DISABLED", "NO"}));
    d.click(SimKey::Down);
    QCOMPARE(shown(d).mid(0, 2), (QStringList{"DISABLED", "NO"}));
    QCOMPARE(d.sim().state().comp, 0.0);
    QCOMPARE(d.field(QStringLiteral("myComp")).toString(), QStringLiteral("DISABLED"));
}

void TestSimTempCompModbus::theChoiceFollowsTheCompensation()
{
    PanelSimulatorDriver d;
    QVERIFY(toCompensation(d));
    // Disabled: NO, and the YES screen shows NO too.
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 904);
    QCOMPARE(shown(d), (QStringList{"DISABLED", "NO", "MASTER"}));
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 905);
    QCOMPARE(d.text(QStringLiteral("eqComp_txt")), QStringLiteral("NO"));
    QCOMPARE(d.field(QStringLiteral("eqComp")).toString(), QStringLiteral("NO"));

    // A value sets YES; NO chosen on 904 lasts until the value changes.
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 900);
    d.click(SimKey::Up);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 905);
    QCOMPARE(shown(d), (QStringList{"- 0.5", "YES", "MASTER"}));
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 904);
    QCOMPARE(d.text(QStringLiteral("eqComp_txt")), QStringLiteral("NO"));
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.text(QStringLiteral("eqComp_txt")), QStringLiteral("NO"));
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 904);
    // On to the address and back: the left arrow of 906 opens the YES screen.
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 906);
    QCOMPARE(d.text(QStringLiteral("comp_txt")), QStringLiteral("- 0.5"));
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 905);
    QCOMPARE(d.field(QStringLiteral("eqComp")).toString(), QStringLiteral("YES"));
}

void TestSimTempCompModbus::addressNames_data()
{
    QTest::addColumn<double>("address");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<QString>("name");
    const SimKey up = SimKey::Up, down = SimKey::Down;
    QTest::newRow("9 up") << 9.0 << up << "MASTER";
    QTest::newRow("10 up") << 10.0 << up << "SLAVE 1";
    QTest::newRow("11 up") << 11.0 << up << "BRINDOR";
    QTest::newRow("12 up") << 12.0 << up << "13";
    QTest::newRow("11 down") << 11.0 << down << "MASTER";
    QTest::newRow("1 down") << 1.0 << down << "ALL";
    QTest::newRow("0 down stays") << 0.0 << down << "ALL";
    QTest::newRow("249 up") << 249.0 << up << "250";
    QTest::newRow("250 up stays") << 250.0 << up << "250";
}

void TestSimTempCompModbus::addressNames()
{
    QFETCH(double, address);
    QFETCH(SimKey, key);
    QFETCH(QString, name);
    // The same on the address screen and on the view.
    for (const char *screen : {"cCellview", "view"}) {
        PanelSimulatorDriver d;
        QVERIFY(toCompensation(d));
        d.setField(QStringLiteral("modBusAddress"), address);
        QVERIFY(d.goTo(QLatin1String(screen), SCENE_13));
        hold(d, key, 4); // one step a click
        QCOMPARE(d.text(QStringLiteral("modBus_txt")), name);
        QCOMPARE(d.field(QStringLiteral("modBus")).toString(), name);
        QCOMPARE(d.currentScreen(), d.sim().labelScreen(QLatin1String(screen), SCENE_13));
    }
}

void TestSimTempCompModbus::waysAround()
{
    PanelSimulatorDriver d;
    QVERIFY(toCompensation(d));
    for (const char *screen : {"tComp", "cCellno", "cCellyes", "cCellview"}) {
        QVERIFY(d.goTo(QLatin1String(screen), SCENE_13));
        const int here = d.currentScreen();
        d.click(SimKey::SoftLeft);
        QCOMPARE(d.currentScreen(), here);
        const int popups = d.popupCount();
        d.click(SimKey::Enter);
        QCOMPARE(d.popupCount(), popups + 1);
        d.click(SimKey::SoftRight);
        QCOMPARE(d.currentScreen(), 909);
    }
    QCOMPARE(d.text(QStringLiteral("voltsZZ_txt")), QStringLiteral("0.0"));
    QCOMPARE(d.text(QStringLiteral("modBus_txt")), QStringLiteral("MASTER"));
    const int popups = d.popupCount();
    for (SimKey idle : {SimKey::ArrowLeft, SimKey::ArrowRight, SimKey::SoftLeft, SimKey::SoftRight, SimKey::Enter})
        d.click(idle);
    QCOMPARE(d.currentScreen(), 909);
    QCOMPARE(d.popupCount(), popups);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 900);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 900);
    QVERIFY(d.goTo(QStringLiteral("cCellview"), SCENE_13));
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 906);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimTempCompModbus::whatAVisitToTheMainMenuKeeps()
{
    PanelSimulatorDriver d;
    QVERIFY(toCompensation(d));
    presses(d, SimKey::Up, 3);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Down); // NO chosen
    d.click(SimKey::ArrowRight);
    presses(d, SimKey::Up, 2);
    QCOMPARE(d.text(QStringLiteral("modBus_txt")), QStringLiteral("BRINDOR"));
    QCOMPARE(throughTheMainMenu(d), (QList<int>{822, 778, 772}));
    QCOMPARE(d.currentScreen(), 820);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Enter);
    QCOMPARE(shown(d), (QStringList{"- 1.5", "NO", "MASTER"}));
    QCOMPARE(d.sim().state().modBusAddress, 10.0);
}

QTEST_GUILESS_MAIN(TestSimTempCompModbus)
#include "tst_SimTempCompModbus.moc"
