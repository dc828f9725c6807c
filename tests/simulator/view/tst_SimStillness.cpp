#include <QtTest>

#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

#include "SimFixtures.h"
#include "simulator/screens/ScreensPanelClock.h"

using namespace SimFixtures;

namespace {

// Lets the event loop run until a real timer of `ms` has fired. Qt fires due
// timers in the order of their deadlines, so a refresh timer that ran
// meanwhile, which is due every 42 ms, would have fired before it; a busy
// machine only makes the wait longer.
bool letATimerOf(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&timer, &QTimer::timeout);
    timer.start(ms);
    return fired.wait(60000);
}

// The simulator's own refresh timer, when it has one running.
bool refreshTimerRuns(const PanelSimulator &sim)
{
    const QList<QTimer *> timers = sim.findChildren<QTimer *>();
    return std::ranges::any_of(timers, [](const QTimer *t) { return t->isActive(); });
}

} // namespace

// A simulator that nothing moves does no work, and a change tells which
// parts of the panel it touched.
class TestSimStillness : public QObject
{
    Q_OBJECT

private slots:
    void stillSimulatorSchedulesNoRefresh();
    void whatKeepsItRefreshing();
    void changesTellThePartsTheyTouch();
};

void TestSimStillness::stillSimulatorSchedulesNoRefresh()
{
    PanelSimulator sim; // runs by itself
    QTRY_VERIFY_WITH_TIMEOUT(sim.currentScreen() == 130 && !sim.isPlaying(), 60000);
    QVERIFY(sim.isStill());
    QVERIFY(!refreshTimerRuns(sim));
    const quint64 refreshes = sim.refreshCount();
    QVERIFY(letATimerOf(300));
    QCOMPARE(sim.refreshCount(), refreshes);

    // A key that leads to another still screen wakes nothing either.
    sim.pointerPress(SimKey::Status);
    sim.pointerRelease(SimKey::Status);
    QCOMPARE(sim.currentScreen(), 1283);
    QVERIFY(!refreshTimerRuns(sim));
    QVERIFY(letATimerOf(300));
    QCOMPARE(sim.refreshCount(), refreshes);

    // The status animation plays by refreshes, and they stop with it.
    for (int i = 0; i < 2; ++i) {
        sim.pointerPress(SimKey::Status);
        sim.pointerRelease(SimKey::Status);
    }
    QVERIFY(sim.isPlaying());
    QVERIFY(refreshTimerRuns(sim));
    QTRY_VERIFY_WITH_TIMEOUT(sim.refreshCount() > refreshes + 5, 60000);
    sim.pointerPress(SimKey::MainMenu);
    sim.pointerRelease(SimKey::MainMenu);
    QCOMPARE(sim.currentScreen(), 772);
    QVERIFY(sim.isStill());
    QVERIFY(!refreshTimerRuns(sim));
    const quint64 stopped = sim.refreshCount();
    QVERIFY(letATimerOf(300));
    QCOMPARE(sim.refreshCount(), stopped);
}

void TestSimStillness::whatKeepsItRefreshing()
{
    int routineRuns = 0;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.routine(QStringLiteral("navigateLCD"), [&](PanelSimulator &) { ++routineRuns; });
        r.handler(QStringLiteral("offTimer"), SimGo::nothing());
    }));
    PanelSimulator &s = d.sim();
    QVERIFY(d.runUntilStopped());
    QVERIFY(s.isStill());

    s.showDataSaved();
    QVERIFY(!s.isStill());
    d.tick(40);
    QVERIFY(s.isStill()); // the popup is gone

    s.startRoutine(QStringLiteral("navigateLCD"));
    QVERIFY(!s.isStill());
    s.stopRoutine(QStringLiteral("navigateLCD"));
    QVERIFY(s.isStill());

    s.addTimer(100, 1, QStringLiteral("offTimer"));
    QVERIFY(!s.isStill());
    d.advanceMs(150);
    QVERIFY(s.isStill());

    // The panel clock plays by itself on the screens that place it.
    PanelSimulatorDriver clock(with([](SimRegistry &r) {
        registerPanelClock(r);
        SimScreenArt hours = art(QStringLiteral("12"));
        PanelClock::place(hours, 2, 0);
        r.art(171, hours);
        r.script(171, commonShape);
    }));
    QVERIFY(clock.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1")));
    QVERIFY(!clock.sim().isStill());
    QVERIFY(clock.goTo(QStringLiteral("start"), QStringLiteral("Scene 1")));
    QVERIFY(clock.sim().isStill());
}

void TestSimStillness::changesTellThePartsTheyTouch()
{
    PanelSimulatorDriver d;
    PanelSimulator &s = d.sim();
    QVERIFY(startUp(d));
    QList<unsigned> told;
    connect(&s, &PanelSimulator::displayChanged, this, [&](unsigned parts) { told.append(parts); });

    d.tick(5); // still: nothing changes, nothing is told
    QVERIFY(told.isEmpty());

    s.setText(QStringLiteral("dateUpdated_txt"), QStringLiteral("June 1, 2012"));
    s.runPendingArrivals();
    QCOMPARE(told, QList<unsigned>{SimChange::Lcd});
    told.clear();
    s.setText(QStringLiteral("dateUpdated_txt"), QStringLiteral("June 1, 2012")); // the same text again
    s.runPendingArrivals();
    QVERIFY(told.isEmpty());

    s.state().redLightAlpha = 1;
    s.applyPanel(); // the overlay stays as it was
    s.runPendingArrivals();
    QCOMPARE(told, QList<unsigned>{SimChange::Lamps});
    told.clear();

    s.setHelp(QStringLiteral("Another help text"));
    s.runPendingArrivals();
    QCOMPARE(told, QList<unsigned>{SimChange::Help});
    told.clear();

    // A popup: when it comes and when it goes, not while it plays.
    s.showDataSaved();
    s.runPendingArrivals();
    QCOMPARE(told, QList<unsigned>{SimChange::Popups});
    told.clear();
    d.tick(36);
    QVERIFY(told.isEmpty());
    d.tick();
    QCOMPARE(told, QList<unsigned>{SimChange::Popups});
    QCOMPARE(d.popupCount(), 0);
    told.clear();

    // The status animation: every refresh the next frame of its backdrop
    // alone, its other objects unchanged.
    d.click(SimKey::Status);
    d.click(SimKey::Status);
    d.click(SimKey::Status);
    told.clear();
    d.tick(10);
    QCOMPARE(told, QList<unsigned>(10, SimChange::Backdrop));
}

QTEST_GUILESS_MAIN(TestSimStillness)
#include "tst_SimStillness.moc"
