#include <QtTest>

#include "SimFixtures.h"

using namespace SimFixtures;

namespace {

const QString FIELD = QStringLiteral("myText_txt");

// The common step routine of a hold key, on batVolts within myMax by myUnit:
// the bound is tested before the step, and the value is shown every time.
void stepUp(PanelSimulator &s)
{
    if (s.state().batVolts >= s.state().myMax)
        s.state().batVolts = s.state().myMax;
    else
        s.state().batVolts += s.state().myUnit;
    s.setText(FIELD, Sim::numberText(s.state().batVolts));
}

// An editing screen with a hold-to-repeat up key.
void registerHoldScreen(SimRegistry &r, int screen, const QString &tag)
{
    r.script(screen, [](PanelSimulator &s) {
        commonShape(s);
        s.state().myMax = 10;
        s.state().myUnit = 4;
        s.state().batVolts = 0;
        s.setText(FIELD, Sim::numberText(s.state().batVolts));
        s.bindKey(SimKey::Up, SimInput::Press, QStringLiteral("mouseDownHandler") + s.keyInstance(SimKey::Up));
    });
    r.art(screen, art(tag));
    r.hold(SimHold::standard(QStringLiteral("up%1_mc").arg(tag), stepUp));
}

} // namespace

// Key bindings, the three key modes, routines, timers, popups, clip references.
class TestSimKeys : public QObject
{
    Q_OBJECT

private slots:
    void clickRunsItsHandlerOnceHoweverOftenEntered();
    void sharedNameRunsTheShownScreensHandler_data();
    void sharedNameRunsTheShownScreensHandler();
    void clickNeedsPressAndReleaseOverTheKey();
    void holdStepsOncePerRefresh();
    void holdStopsAtItsBound();
    void leavingTheKeyEndsAHold_data();
    void leavingTheKeyEndsAHold();
    void screenChangeEndsEveryHold();
    void pressStepKeyStepsOncePerPress();
    void pressActingKeyNeverClicksTheNextScreensKey();
    void bindingsOfControlsNotShownAreIgnored();
    void routinesRunFromTheNextRefreshWhateverIsShown();
    void timersFireOnceWhateverScreenIsShown();
    void keyboardBindingsBelongToTheSimulator();
    void dataSavedPopups();
    void clipReferencesReachOnlyTheirShowing();
    void lampsAndOverlayFollowTheState();
};

void TestSimKeys::clickRunsItsHandlerOnceHoweverOftenEntered()
{
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.handler(QStringLiteral("myEnter12"), logs(log, QStringLiteral("myEnter12")));
        r.script(171, [](PanelSimulator &s) {
            commonShape(s);
            s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter12"));
            s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter12"));
        });
        r.art(171, art(QStringLiteral("12")));
    }));
    for (int i = 0; i < 5; ++i) {
        d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
        d.goTo(QStringLiteral("start"), QStringLiteral("Scene 1"));
    }
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    d.click(SimKey::Enter);
    QCOMPARE(log, QStringList{"myEnter12"});
    QCOMPARE(d.boundHandlers(SimKey::Enter, SimInput::Click), QStringList{"myEnter12"});
}

void TestSimKeys::sharedNameRunsTheShownScreensHandler_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<QString>("instance");
    QTest::newRow("enter99_btn on 514 and 627") << "99" << 514 << 627 << SimKey::Enter << "enter99_btn";
    QTest::newRow("rightUp150Qw_btn on 833 and 837") << "150Qw" << 833 << 837 << SimKey::SoftRight << "rightUp150Qw_btn";
}

void TestSimKeys::sharedNameRunsTheShownScreensHandler()
{
    QFETCH(QString, tag);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(SimKey, key);
    QFETCH(QString, instance);
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        for (int screen : {first, second}) {
            const QString handler = QStringLiteral("handler%1").arg(screen);
            r.handler(handler, logs(log, handler));
            r.script(screen, [key, handler](PanelSimulator &s) {
                commonShape(s);
                s.bindKey(key, SimInput::Click, handler);
            });
            r.art(screen, art(tag));
        }
    }));
    const auto goTo = [&](int screen) {
        const SimScene *scene = SimTimeline::sceneOf(screen);
        d.goTo(screen - scene->first + 1, QString::fromLatin1(scene->name));
    };
    goTo(first);
    QCOMPARE(d.sim().keyInstance(key), instance);
    goTo(second);
    QCOMPARE(d.sim().keyInstance(key), instance);
    d.click(key);
    QCOMPARE(log, QStringList{QStringLiteral("handler%1").arg(second)});
}

void TestSimKeys::clickNeedsPressAndReleaseOverTheKey()
{
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.handler(QStringLiteral("myRight12"), logs(log, QStringLiteral("click")));
        r.script(171, [](PanelSimulator &s) {
            commonShape(s);
            s.bindKey(SimKey::ArrowRight, SimInput::Click, QStringLiteral("myRight12"));
        });
        r.art(171, art(QStringLiteral("12")));
    }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    d.press(SimKey::ArrowRight);
    d.tick(3);
    QVERIFY(log.isEmpty());
    d.releaseOutside();
    QVERIFY(log.isEmpty());
    d.press(SimKey::ArrowRight);
    d.release(SimKey::Enter); // released over another key
    d.release(SimKey::ArrowRight);
    QVERIFY(log.isEmpty());
    d.press(SimKey::ArrowRight);
    d.leave(SimKey::ArrowRight); // leaving and coming back still clicks
    d.release(SimKey::ArrowRight);
    QCOMPARE(log, QStringList{"click"});
}

void TestSimKeys::holdStepsOncePerRefresh()
{
    PanelSimulatorDriver d(with([](SimRegistry &r) { registerHoldScreen(r, 171, QStringLiteral("12")); }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    s.state().myMax = 1000;

    // Released before the next refresh: no step.
    d.press(SimKey::Up);
    d.release(SimKey::Up);
    d.tick(3);
    QCOMPARE(s.state().batVolts, 0.0);
    QVERIFY(!s.isHolding());

    // Held across n refreshes: n steps.
    d.press(SimKey::Up);
    QVERIFY(s.isHolding());
    QCOMPARE(d.boundHandlers(SimKey::Up, SimInput::Release), QStringList{"mouseUpHandlerup12_mc"});
    d.tick(5);
    d.release(SimKey::Up);
    QCOMPARE(s.state().batVolts, 20.0);
    QCOMPARE(d.text(FIELD), QStringLiteral("20"));
    QVERIFY(d.boundHandlers(SimKey::Up, SimInput::Release).isEmpty());
    d.tick(3);
    QCOMPARE(s.state().batVolts, 20.0);
}

void TestSimKeys::holdStopsAtItsBound()
{
    // Upper bound 10, step 4, value 8: the first refresh shows 12, the next 10.
    PanelSimulatorDriver d(with([](SimRegistry &r) { registerHoldScreen(r, 171, QStringLiteral("12")); }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    s.state().batVolts = 8;
    d.press(SimKey::Up);
    d.tick();
    QCOMPARE(d.text(FIELD), QStringLiteral("12"));
    d.tick();
    QCOMPARE(d.text(FIELD), QStringLiteral("10"));
    s.setText(FIELD, QString());
    d.tick(4);
    QCOMPARE(s.state().batVolts, 10.0);
    QCOMPARE(d.text(FIELD), QStringLiteral("10")); // written again at every refresh
    d.release(SimKey::Up);

    // A release between the two refreshes leaves the value past the bound.
    s.state().batVolts = 8;
    d.press(SimKey::Up);
    d.tick();
    d.release(SimKey::Up);
    d.tick();
    QCOMPARE(s.state().batVolts, 12.0);
}

void TestSimKeys::leavingTheKeyEndsAHold_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("leaveEnds");
    QTest::newRow("world map") << 185 << true;
    QTest::newRow("longitude") << 194 << true;
    QTest::newRow("clock screen") << 171 << false;
    QTest::newRow("backlight") << 1007 << false;
}

void TestSimKeys::leavingTheKeyEndsAHold()
{
    QFETCH(int, screen);
    QFETCH(bool, leaveEnds);
    PanelSimulatorDriver d(with([&](SimRegistry &r) { registerHoldScreen(r, screen, QStringLiteral("18")); }));
    const SimScene *scene = SimTimeline::sceneOf(screen);
    d.goTo(screen - scene->first + 1, QString::fromLatin1(scene->name));
    PanelSimulator &s = d.sim();
    s.state().myMax = 1000;
    d.press(SimKey::Up);
    d.tick(2);
    d.leave(SimKey::Up);
    d.tick(3);
    QCOMPARE(s.state().batVolts, leaveEnds ? 8.0 : 20.0);
    QCOMPARE(s.isHolding(), !leaveEnds);
    // Released away from the key: the pressed key gets its release, which
    // ends the hold where leaving did not.
    d.releaseOutside();
    QVERIFY(!s.isHolding());
    d.tick(2);
    QCOMPARE(s.state().batVolts, leaveEnds ? 8.0 : 20.0);
    // A later leave with no hold running changes nothing.
    d.leave(SimKey::Up);
    d.tick();
    QCOMPARE(s.state().batVolts, leaveEnds ? 8.0 : 20.0);
}

void TestSimKeys::screenChangeEndsEveryHold()
{
    PanelSimulatorDriver d(with([](SimRegistry &r) {
        registerHoldScreen(r, 171, QStringLiteral("12"));
    }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    s.state().myMax = 1000;
    d.press(SimKey::Up);
    d.tick(2);
    QCOMPARE(s.state().batVolts, 8.0);
    d.goTo(QStringLiteral("start"), QStringLiteral("Scene 1"));
    QVERIFY(!s.isHolding());
    d.tick(3);
    QCOMPARE(s.state().batVolts, 8.0);

    // Playing on to the next screen ends a hold as well.
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    s.state().myMax = 1000;
    d.press(SimKey::Up);
    s.play();
    d.tick(3);
    QVERIFY(!s.isHolding());
    QCOMPARE(s.state().batVolts, 0.0);
}

void TestSimKeys::pressStepKeyStepsOncePerPress()
{
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.handler(QStringLiteral("myUp8"), logs(log, QStringLiteral("up")));
        r.script(209, [](PanelSimulator &s) {
            commonShape(s);
            s.bindKey(SimKey::Up, SimInput::Press, QStringLiteral("myUp8"));
        });
        r.art(209, art(QStringLiteral("28")));
    }));
    d.goTo(209, QStringLiteral("Scene 1"));
    d.press(SimKey::Up);
    QCOMPARE(log.size(), 1);
    d.tick(5);
    d.release(SimKey::Up);
    QCOMPARE(log.size(), 1);
    d.press(SimKey::Up);
    d.releaseOutside();
    QCOMPARE(log.size(), 2);
}

void TestSimKeys::pressActingKeyNeverClicksTheNextScreensKey()
{
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.handler(QStringLiteral("myEnter30"), [&](PanelSimulator &s, const SimEvent &) {
            log.append(QStringLiteral("209 press"));
            s.goToAndStop(213);
        });
        r.handler(QStringLiteral("myEnter31"), logs(log, QStringLiteral("213 click")));
        r.handler(QStringLiteral("myEnter31r"), logs(log, QStringLiteral("213 release")));
        r.script(209, [](PanelSimulator &s) {
            commonShape(s);
            s.bindKey(SimKey::Enter, SimInput::Press, QStringLiteral("myEnter30"));
        });
        r.script(213, [](PanelSimulator &s) {
            commonShape(s);
            s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter31"));
            s.bindKey(SimKey::Enter, SimInput::Release, QStringLiteral("myEnter31r"));
        });
        // Both screens use one key name, so only the showing tells them apart.
        r.art(209, art(QStringLiteral("30")));
        r.art(213, art(QStringLiteral("30")));
    }));
    d.goTo(209, QStringLiteral("Scene 1"));
    d.press(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 213);
    d.release(SimKey::Enter); // the pressed key went with its screen
    QCOMPARE(log, (QStringList{"209 press"}));
    d.click(SimKey::Enter);
    QCOMPARE(log, (QStringList{"209 press", "213 release", "213 click"}));
}

void TestSimKeys::bindingsOfControlsNotShownAreIgnored()
{
    PanelSimulatorDriver d(with([](SimRegistry &) {}));
    d.goTo(QStringLiteral("start"), QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    s.bind(QStringLiteral("enter12_btn"), SimInput::Click, STATUS);
    QVERIFY(s.boundHandlers(QStringLiteral("enter12_btn"), SimInput::Click).isEmpty());
    s.setText(QStringLiteral("lat_txt"), QStringLiteral("45"));
    QCOMPARE(s.text(QStringLiteral("lat_txt")), QString());
    s.setAlpha(QStringLiteral("map1_mc"), 0.5);
    s.moveBy(QStringLiteral("vertBar_mc"), 3, 0);
    QVERIFY(!s.shows(QStringLiteral("map1_mc")));
    d.click(SimKey::Enter); // unbound on the stand-in: nothing happens
    QCOMPARE(d.currentScreen(), 130);
}

void TestSimKeys::routinesRunFromTheNextRefreshWhateverIsShown()
{
    int runs = 0;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.routine(QStringLiteral("navigateLCD"), [&](PanelSimulator &) { ++runs; });
        r.script(1001, [](PanelSimulator &s) {
            commonShape(s);
            s.startRoutine(QStringLiteral("navigateLCD"));
            s.startRoutine(QStringLiteral("navigateLCD"));
        });
    }));
    d.goTo(QStringLiteral("LCD"), QStringLiteral("Scene 13"));
    QCOMPARE(runs, 0);
    d.tick();
    QCOMPARE(runs, 1);
    d.goTo(1, QStringLiteral("Scene 15"));
    d.tick(2);
    QCOMPARE(runs, 3);
    d.sim().stopRoutine(QStringLiteral("navigateLCD"));
    d.tick(2);
    QCOMPARE(runs, 3);
    QVERIFY(!d.sim().isRoutineRunning(QStringLiteral("navigateLCD")));
}

void TestSimKeys::timersFireOnceWhateverScreenIsShown()
{
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        const SimTarget lcd = r.localTarget(QStringLiteral("LCD"), QStringLiteral("Scene 13"));
        r.handler(QStringLiteral("offTimer"), [&log, lcd](PanelSimulator &s, const SimEvent &) {
            log.append(QString::number(s.currentScreen()));
            s.goToAndStop(lcd);
        });
        r.script(1043, [](PanelSimulator &s) {
            s.stop();
            s.applyOverlay();
            s.state().timerDelay = 2 * 1000;
            s.state().timer = s.addTimer(s.state().timerDelay, 1, QStringLiteral("offTimer"));
        });
    }));
    d.goTo(1043 - 771, QStringLiteral("Scene 13"));
    QVERIFY(d.sim().isTimerRunning(d.sim().state().timer));
    d.goTo(1, QStringLiteral("Scene 15"));
    d.advanceMs(1900);
    QVERIFY(log.isEmpty());
    d.advanceMs(200);
    QCOMPARE(log, QStringList{"1283"});
    QCOMPARE(d.currentScreen(), 1283); // "LCD" is no label of "Scene 15"
    QVERIFY(!d.sim().isTimerRunning(d.sim().state().timer));
    d.advanceMs(5000);
    QCOMPARE(log.size(), 1);
}

void TestSimKeys::keyboardBindingsBelongToTheSimulator()
{
    QList<int> keys;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.handler(QStringLiteral("keyUpHandler"), [&](PanelSimulator &s, const SimEvent &e) {
            keys.append(e.keyCode);
            if (e.keyCode == Qt::Key_Escape)
                s.unbindKeyboard(SimInput::Release, QStringLiteral("keyUpHandler"));
        });
        r.script(1171, [](PanelSimulator &s) {
            s.bindKeyboard(SimInput::Release, QStringLiteral("keyUpHandler"));
            commonShape(s);
        });
    }));
    d.goTo(1, QStringLiteral("Scene 14"));
    d.goTo(1, QStringLiteral("Scene 13"));
    d.keyDown(Qt::Key_A);
    d.keyUp(Qt::Key_A);
    d.keyUp(Qt::Key_Escape);
    d.keyUp(Qt::Key_B);
    QCOMPARE(keys, (QList<int>{Qt::Key_A, Qt::Key_Escape}));
}

void TestSimKeys::dataSavedPopups()
{
    PanelSimulatorDriver d(with([](SimRegistry &r) {
        r.handler(QStringLiteral("myEnter6C2z"), [](PanelSimulator &s, const SimEvent &) { s.showDataSaved(); });
        r.script(976, [](PanelSimulator &s) {
            commonShape(s);
            s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter6C2z"));
        });
        r.art(976, art(QStringLiteral("6C2z")));
    }));
    PanelSimulator &s = d.sim();
    s.state().backlite = 0.4;
    d.goTo(QStringLiteral("timeBtn"), QStringLiteral("Scene 13"));
    d.click(SimKey::Enter);
    QCOMPARE(s.display().popups.at(0).overlayAlpha, 0.4); // lit from its first frame
    d.tick();
    s.state().backlite = 1;
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), 3);
    d.tick();
    QCOMPARE(s.display().popups.at(0).overlayAlpha, 0.4); // taken at its first step and kept
    QCOMPARE(s.display().popups.at(1).overlayAlpha, 1.0);
    QCOMPARE(s.display().popups.at(0).centre, QPointF(192, 80));
    d.goTo(1, QStringLiteral("Scene 15")); // popups outlive the screen
    d.tick(34);
    QCOMPARE(d.popupCount(), 3);
    d.tick();
    QCOMPARE(d.popupCount(), 2);
    d.tick();
    QCOMPARE(d.popupCount(), 0);
    QCOMPARE(d.currentScreen(), 1283);
}

void TestSimKeys::clipReferencesReachOnlyTheirShowing()
{
    const QString clip = QStringLiteral("selectPanel_mc");
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        for (int screen : {1001, 1057}) {
            r.script(screen, [](PanelSimulator &s) { commonShape(s); });
            SimScreenArt a = art(QString::number(screen));
            a.clip(clip, QRectF(73, 46, 80, 19), SimClipLook::Highlight);
            r.art(screen, a);
        }
    }));
    PanelSimulator &s = d.sim();
    d.goTo(QStringLiteral("LCD"), QStringLiteral("Scene 13"));
    s.state().myMC = s.clipRef(clip);
    s.setPos(s.state().myMC, QPointF(153, 65));
    QCOMPARE(s.pos(clip), QPointF(153, 65));
    d.goTo(1057 - 771, QStringLiteral("Scene 13"));
    s.setPos(s.state().myMC, QPointF(200, 84));
    QCOMPARE(s.pos(clip), QPointF(73, 46)); // the audio menu's highlight is another clip
    d.goTo(QStringLiteral("LCD"), QStringLiteral("Scene 13"));
    QCOMPARE(s.pos(clip), QPointF(73, 46)); // entered anew: placed state
    s.moveBy(s.state().myMC, 10, 0);
    QCOMPARE(s.pos(clip), QPointF(73, 46));
    QCOMPARE(s.pos(s.state().myMC), QPointF());
}

void TestSimKeys::lampsAndOverlayFollowTheState()
{
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    PanelSimulator &s = d.sim();
    s.state().backlite = 1;
    s.state().redLightAlpha = s.state().yellowLightAlpha = s.state().greenLightAlpha = 1;
    s.state().yellowLightAlphaOn = 0;
    d.goTo(1, QStringLiteral("Scene 13"));
    QCOMPARE(d.overlay(), 1.0);
    QCOMPARE(d.lamps(), (std::array<double, 4>{1, 1, 1, 0}));
    // The Brindor screens apply the overlay but leave the lamps.
    s.state().backlite = 0;
    s.state().redLightAlpha = 0;
    d.goTo(704 - 607, QStringLiteral("Scene 7"));
    QCOMPARE(d.overlay(), 0.0);
    QCOMPARE(d.lamps(), (std::array<double, 4>{1, 1, 1, 0}));
    d.goTo(1, QStringLiteral("Scene 7"));
    QCOMPARE(d.lamps(), (std::array<double, 4>{0, 1, 1, 0}));
}

QTEST_GUILESS_MAIN(TestSimKeys)
#include "tst_SimKeys.moc"
