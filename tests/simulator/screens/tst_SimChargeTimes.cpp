#include <QtTest>

#include "SimChargeFixtures.h"

using namespace SimChargeFixtures;

namespace {

const QString SCENE_13 = QStringLiteral("Scene 13");

QStringList times(const PanelSimulatorDriver &d)
{
    return {d.text(QStringLiteral("absMin_txt")), d.text(QStringLiteral("absMin2_txt")),
            d.text(QStringLiteral("absMin3_txt"))};
}

// Sets a time as its editor would have left it, hours, minutes and text.
void setTime(PanelSimulatorDriver &d, int which, const QString &hhmm)
{
    const QString suffix = which == 1 ? QString() : QString::number(which);
    d.setField(QStringLiteral("myHrs") + suffix, hhmm.left(2).toDouble());
    d.setField(QStringLiteral("myMinu") + suffix, hhmm.right(2).toDouble());
    d.setField(QStringLiteral("myTime") + suffix, hhmm);
}

// The TIME item's first editor, visited once so that the times are set.
bool toTimes(PanelSimulatorDriver &d)
{
    if (!toScreen(d, QStringLiteral("chgT")))
        return false;
    d.click(SimKey::Enter);
    return d.currentScreen() == 876;
}

} // namespace

// The charge times, hh:mm from 00:00 to 13:38, the maximum absorb time's
// lower limit, the two pages on the times, and the equalize request.
class TestSimChargeTimes : public QObject
{
    Q_OBJECT

private slots:
    void firstVisitShowsThreeZeroTimes();
    void holdingUpRunsToTheLongestTime();
    void holdingDownStopsAtZero();
    void maximumAbsorbStaysAboveTheMinimum_data();
    void maximumAbsorbStaysAboveTheMinimum();
    void theOtherTimesAreIndependent();
    void aHoldEndsWhereverTheButtonComesUp();
    void timesOutliveTheMainMenu();
    void waysAroundTheTimes();
    void equalizeRequest();
};

void TestSimChargeTimes::firstVisitShowsThreeZeroTimes()
{
    PanelSimulatorDriver d;
    QVERIFY(toTimes(d));
    QCOMPARE(times(d), (QStringList{"00:00", "00:00", "00:00"}));
    const SimState &v = d.sim().state();
    QCOMPARE(v.myTime3, QStringLiteral("00:00"));
    QCOMPARE(v.maxHrs2, 13.0);
    QCOMPARE(v.maxMin3, 38.0);
    QVERIFY(d.helpText().isEmpty());
    QVERIFY(d.helpTitle().isEmpty());
}

void TestSimChargeTimes::holdingUpRunsToTheLongestTime()
{
    PanelSimulatorDriver d;
    QVERIFY(toTimes(d));
    d.press(SimKey::Up);
    d.tick(59);
    QCOMPARE(d.text(QStringLiteral("absMin_txt")), QStringLiteral("00:59"));
    d.tick();
    QCOMPARE(d.text(QStringLiteral("absMin_txt")), QStringLiteral("01:00"));
    d.tick(13 * 60 + 38 - 60 - 1);
    QCOMPARE(d.text(QStringLiteral("absMin_txt")), QStringLiteral("13:37"));
    d.tick();
    QCOMPARE(d.text(QStringLiteral("absMin_txt")), QStringLiteral("13:38"));
    d.tick(30);
    d.release(SimKey::Up);
    QCOMPARE(d.text(QStringLiteral("absMin_txt")), QStringLiteral("13:38"));
    const SimState &v = d.sim().state();
    QCOMPARE(v.myHrs, 13.0);
    QCOMPARE(v.myMinu, 38.0);
    QCOMPARE(v.myTime, QStringLiteral("13:38"));
    QCOMPARE(v.test1.toString(), QStringLiteral("13"));
    QCOMPARE(v.test2.toString(), QStringLiteral("38"));
}

void TestSimChargeTimes::holdingDownStopsAtZero()
{
    PanelSimulatorDriver d;
    QVERIFY(toTimes(d));
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 885);
    hold(d, SimKey::Up, 60);
    QCOMPARE(d.text(QStringLiteral("absMin3_txt")), QStringLiteral("01:00"));
    hold(d, SimKey::Down, 1);
    QCOMPARE(d.text(QStringLiteral("absMin3_txt")), QStringLiteral("00:59"));
    hold(d, SimKey::Down, 80);
    QCOMPARE(d.text(QStringLiteral("absMin3_txt")), QStringLiteral("00:00"));
}

void TestSimChargeTimes::maximumAbsorbStaysAboveTheMinimum_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QStringList>("shown"); // after each refresh that the down key is held
    QTest::newRow("both at 00:00") << "00:00" << "00:00" << QStringList{"00:01", "00:01", "00:01"};
    QTest::newRow("runs down to a minute above")
        << "02:10" << "02:13" << QStringList{"02:12", "02:11", "02:11", "02:11"};
    QTest::newRow("below in hours, above in minutes")
        << "01:30" << "00:33" << QStringList{"00:32", "00:31", "01:31", "01:31"};
    QTest::newRow("carries into the hour") << "00:59" << "00:59" << QStringList{"01:00"};
    QTest::newRow("never past the longest") << "13:38" << "13:38" << QStringList{"13:38", "13:38"};
}

void TestSimChargeTimes::maximumAbsorbStaysAboveTheMinimum()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QStringList, shown);
    PanelSimulatorDriver d;
    QVERIFY(toTimes(d));
    setTime(d, 1, minimum);
    setTime(d, 2, maximum);
    d.click(SimKey::ArrowRight);
    QCOMPARE(times(d).mid(0, 2), (QStringList{minimum, maximum}));
    d.press(SimKey::Down);
    for (const QString &text : shown) {
        d.tick();
        QCOMPARE(d.text(QStringLiteral("absMin2_txt")), text);
    }
    d.release(SimKey::Down);
    QCOMPARE(d.text(QStringLiteral("absMin_txt")), minimum);
}

void TestSimChargeTimes::theOtherTimesAreIndependent()
{
    PanelSimulatorDriver d;
    QVERIFY(toTimes(d));
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 20); // maximum absorb 00:20
    d.click(SimKey::ArrowLeft);
    hold(d, SimKey::Up, 45); // minimum absorb above it: nothing pushes the maximum
    QCOMPARE(times(d), (QStringList{"00:45", "00:20", "00:00"}));
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 3); // the up key looks at nothing else either
    QCOMPARE(times(d), (QStringList{"00:45", "00:23", "00:00"}));
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 90);
    hold(d, SimKey::Down, 5);
    QCOMPARE(times(d), (QStringList{"00:45", "00:23", "01:25"}));
}

void TestSimChargeTimes::aHoldEndsWhereverTheButtonComesUp()
{
    PanelSimulatorDriver d;
    QVERIFY(toTimes(d));
    d.press(SimKey::Up);
    d.tick(3);
    d.leave(SimKey::Up);
    d.tick(2);
    d.releaseOutside();
    d.tick(5);
    QCOMPARE(d.text(QStringLiteral("absMin_txt")), QStringLiteral("00:05"));
    QVERIFY(!d.sim().isHolding());
}

void TestSimChargeTimes::timesOutliveTheMainMenu()
{
    PanelSimulatorDriver d;
    QVERIFY(toTimes(d));
    hold(d, SimKey::Up, 90);
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 100);
    d.click(SimKey::ArrowRight);
    hold(d, SimKey::Up, 5);
    QCOMPARE(times(d), (QStringList{"01:30", "01:40", "00:05"}));
    QCOMPARE(throughTheMainMenu(d), (QList<int>{821, 778, 772}));
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 876);
    QCOMPARE(times(d), (QStringList{"01:30", "01:40", "00:05"}));
}

void TestSimChargeTimes::waysAroundTheTimes()
{
    PanelSimulatorDriver d;
    QVERIFY(toTimes(d));
    for (SimKey idle : {SimKey::ArrowLeft, SimKey::SoftLeft})
        d.click(idle);
    QCOMPARE(d.currentScreen(), 876);
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), 1);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 885);
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 880);
    for (const char *editor : {"absMin", "maxAbs1", "eqAbs1"}) {
        QVERIFY(d.goTo(QLatin1String(editor), SCENE_13));
        d.click(SimKey::SoftRight);
        QCOMPARE(d.currentScreen(), 889);
    }
    // The two pages open each other; nothing else acts on them.
    for (SimKey idle : {SimKey::Up, SimKey::Down, SimKey::ArrowLeft, SimKey::ArrowRight, SimKey::Enter,
                        SimKey::SoftLeft})
        d.click(idle);
    QCOMPARE(d.currentScreen(), 889);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 894);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 889);
    d.click(SimKey::SoftRight);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 889);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 821);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimChargeTimes::equalizeRequest()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("eqG")));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 916);
    QCOMPARE(d.text(QStringLiteral("eqGo_txt")), QStringLiteral("Not EQing"));
    d.click(SimKey::Down); // already the first
    QCOMPARE(d.currentScreen(), 916);
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 917);
    QCOMPARE(d.text(QStringLiteral("eqGo_txt")), QStringLiteral("EQ Request"));
    QCOMPARE(d.field(QStringLiteral("eqGo")).toString(), QStringLiteral("EQ Request"));
    d.click(SimKey::Up);
    QCOMPARE(d.currentScreen(), 917);
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), 1);
    // Not kept: the EQ item always opens "Not EQing".
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 823);
    d.click(SimKey::Enter);
    QCOMPARE(d.text(QStringLiteral("eqGo_txt")), QStringLiteral("Not EQing"));
    QCOMPARE(d.field(QStringLiteral("eqGo")).toString(), QStringLiteral("Not EQing"));
    d.click(SimKey::Up);
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 916);
}

QTEST_GUILESS_MAIN(TestSimChargeTimes)
#include "tst_SimChargeTimes.moc"
