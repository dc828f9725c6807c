#include <QtTest>

#include "SimChargeFixtures.h"

using namespace SimChargeFixtures;

namespace {

const QString SCENE_13 = QStringLiteral("Scene 13");

QStringList shown(const PanelSimulatorDriver &d)
{
    return {d.text(QStringLiteral("out_txt")), d.text(QStringLiteral("tComp_txt")), d.text(QStringLiteral("high_txt"))};
}

bool toLimits(PanelSimulatorDriver &d)
{
    if (!toScreen(d, QStringLiteral("lmts")))
        return false;
    d.click(SimKey::Enter);
    return d.currentScreen() == 939;
}

} // namespace

// The output current and the two temperature-compensation limits, which
// bound each other.
class TestSimChargeLimits : public QObject
{
    Q_OBJECT

private slots:
    void firstVisit();
    void outputCurrentBounds();
    void limitsRangeWithinEachOther();
    void aRaisedLowLimitHoldsTheHighOne();
    void wholeLimitsWhileSteppedAndAfter();
    void movingBetweenTheScreensChangesNothing();
    void valuesLastUntilTheRowsFirstScreen();
};

void TestSimChargeLimits::firstVisit()
{
    PanelSimulatorDriver d;
    QVERIFY(toLimits(d));
    QCOMPARE(shown(d), (QStringList{"60", "92.4", "102.2"}));
    QVERIFY(d.helpText().isEmpty());
    for (SimKey idle : {SimKey::ArrowLeft, SimKey::SoftLeft, SimKey::SoftRight})
        d.click(idle);
    QCOMPARE(d.currentScreen(), 939);
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), 1);
    QCOMPARE(shown(d), (QStringList{"60", "92.4", "102.2"}));
}

void TestSimChargeLimits::outputCurrentBounds()
{
    PanelSimulatorDriver d;
    QVERIFY(toLimits(d));
    d.press(SimKey::Down);
    d.tick();
    QCOMPARE(d.text(QStringLiteral("out_txt")), QStringLiteral("59"));
    d.tick(60);
    d.release(SimKey::Down);
    QCOMPARE(d.text(QStringLiteral("out_txt")), QStringLiteral("5"));
    QCOMPARE(d.sim().state().out, 5.0);
    hold(d, SimKey::Up, 100);
    QCOMPARE(d.text(QStringLiteral("out_txt")), QStringLiteral("99"));
    QCOMPARE(d.field(QStringLiteral("p")).toString(), QStringLiteral("99"));
}

void TestSimChargeLimits::limitsRangeWithinEachOther()
{
    PanelSimulatorDriver d;
    QVERIFY(toLimits(d));
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 940);
    hold(d, SimKey::Down, 900);
    QCOMPARE(d.text(QStringLiteral("tComp_txt")), QStringLiteral("10.0"));
    QCOMPARE(d.sim().state().lowTcomp, 10.0);
    hold(d, SimKey::Up, 1000);
    QCOMPARE(d.text(QStringLiteral("tComp_txt")), QStringLiteral("101.2"));
    QCOMPARE(d.sim().state().lowTcomp, 101.2);
    hold(d, SimKey::Down, 1);
    QCOMPARE(d.text(QStringLiteral("tComp_txt")), QStringLiteral("101.1"));

    // The high limit from the low one plus 1, on entry.
    PanelSimulatorDriver e;
    QVERIFY(toLimits(e));
    e.click(SimKey::ArrowRight);
    e.click(SimKey::ArrowRight);
    QCOMPARE(e.currentScreen(), 941);
    hold(e, SimKey::Up, 600);
    QCOMPARE(e.text(QStringLiteral("high_txt")), QStringLiteral("150.0"));
    hold(e, SimKey::Down, 700);
    QCOMPARE(e.text(QStringLiteral("high_txt")), QStringLiteral("93.4"));
    QCOMPARE(e.sim().state().high, 93.4);
}

void TestSimChargeLimits::aRaisedLowLimitHoldsTheHighOne()
{
    PanelSimulatorDriver d;
    QVERIFY(toLimits(d));
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 200);
    d.click(SimKey::ArrowRight);
    QCOMPARE(shown(d), (QStringList{"60", "101.2", "102.2"}));
    d.press(SimKey::Down);
    d.tick();
    QCOMPARE(d.text(QStringLiteral("high_txt")), QStringLiteral("102.2"));
    d.tick(20);
    d.release(SimKey::Down);
    QCOMPARE(d.text(QStringLiteral("high_txt")), QStringLiteral("102.2"));
    QVERIFY(d.sim().state().lowTcomp + 1 <= d.sim().state().high);
}

void TestSimChargeLimits::wholeLimitsWhileSteppedAndAfter()
{
    PanelSimulatorDriver d;
    QVERIFY(toLimits(d));
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 6);
    QCOMPARE(d.text(QStringLiteral("tComp_txt")), QStringLiteral("93.0"));
    QCOMPARE(d.field(QStringLiteral("p")).toString(), QStringLiteral("93.0"));
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.text(QStringLiteral("tComp_txt")), QStringLiteral("93"));
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Down, 2);
    QCOMPARE(d.text(QStringLiteral("high_txt")), QStringLiteral("102.0"));
    d.click(SimKey::ArrowLeft);
    QCOMPARE(shown(d), (QStringList{"60", "93", "102"}));
}

void TestSimChargeLimits::movingBetweenTheScreensChangesNothing()
{
    PanelSimulatorDriver d;
    QVERIFY(toLimits(d));
    const QList<SimKey> walk = {SimKey::ArrowRight, SimKey::ArrowRight, SimKey::ArrowRight, SimKey::ArrowLeft,
                                SimKey::ArrowRight, SimKey::ArrowLeft, SimKey::ArrowLeft, SimKey::ArrowLeft};
    const QList<int> screens = {940, 941, 941, 940, 941, 940, 939, 939};
    for (int i = 0; i < walk.size(); ++i) {
        d.click(walk[i]);
        QCOMPARE(d.currentScreen(), screens[i]);
        QCOMPARE(shown(d), (QStringList{"60", "92.4", "102.2"}));
    }
    const SimState &v = d.sim().state();
    QCOMPARE(v.out, 60.0);
    QCOMPARE(v.lowTcomp, 92.4);
    QCOMPARE(v.high, 102.2);
}

void TestSimChargeLimits::valuesLastUntilTheRowsFirstScreen()
{
    PanelSimulatorDriver d;
    QVERIFY(toLimits(d));
    hold(d, SimKey::Up, 10);
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Down, 4);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 826);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 778);
    QCOMPARE(d.sim().state().out, 70.0);
    d.click(SimKey::Enter);
    QVERIFY(d.goTo(QStringLiteral("lmts"), SCENE_13));
    d.click(SimKey::Enter);
    QCOMPARE(shown(d), (QStringList{"70", "92", "102.2"}));
    QCOMPARE(throughTheMainMenu(d), (QList<int>{826, 778, 772}));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 939);
    QCOMPARE(shown(d), (QStringList{"60", "92.4", "102.2"}));
}

QTEST_GUILESS_MAIN(TestSimChargeLimits)
#include "tst_SimChargeLimits.moc"
