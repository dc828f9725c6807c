#include <QtTest>

#include "SimFixtures.h"
#include "simulator/screens/ScreensStartUp.h"

using namespace SimFixtures;

// The play head: start-up, go-tos, arrivals, playing, help spans, stand-ins.
class TestSimPlayHead : public QObject
{
    Q_OBJECT

private slots:
    void startUpPlaysThroughTheLogoToTheFirstScreen();
    void startUpValues();
    void goToTheShownScreenRunsNothing();
    void numberAloneResolvesInTheCurrentScene_data();
    void numberAloneResolvesInTheCurrentScene();
    void labelAloneStaysInTheCurrentScene();
    void missingLabelLeavesThePlayHead();
    void heldLabelAndScene();
    void targetShowsWhatTheHandlerChangedAfterItsGoTo_data();
    void targetShowsWhatTheHandlerChangedAfterItsGoTo();
    void scriptThatMovesFinishesFirst();
    void playingCrossesSceneBoundaries();
    void playToTheMainMenuEndsStopped();
    void playingKeepsTheBindingsOfItsRun();
    void helpSpansApplyWhenEntered();
    void emptyHelpClearsTheTitleInMenuAndStatusScenes_data();
    void emptyHelpClearsTheTitleInMenuAndStatusScenes();
    void standInsReachStatusAndMainMenu();
    void standInMainMenuFollowsNavigationFlags_data();
    void standInMainMenuFollowsNavigationFlags();
};

void TestSimPlayHead::startUpPlaysThroughTheLogoToTheFirstScreen()
{
    PanelSimulatorDriver d;
    QCOMPARE(d.currentScreen(), 1);
    QVERIFY(d.isPlaying());
    d.tick(); // screen 1's script, then on to screen 2
    QCOMPARE(d.currentScreen(), 2);
    QCOMPARE(d.lamps(), (std::array<double, 4>{0, 0, 0, 1}));
    d.tick(); // screen 3 plays from "logoStart"
    QCOMPARE(d.currentScreen(), 4);
    QVERIFY(d.isPlaying());
    QCOMPARE(d.overlay(), 0.4);
    QCOMPARE(d.helpText(), QStringLiteral("Please Wait - Loading"));
    for (int screen = 5; screen <= 129; ++screen) {
        d.tick();
        QCOMPARE(d.currentScreen(), screen);
        QCOMPARE(d.boundHandlers(SimKey::SoftLeft, SimInput::Click), QStringList{"myBack0"});
        QCOMPARE(d.helpText(), QStringLiteral("Please Wait - Loading"));
    }
    // menuNav is unset, so the logo's left soft key does nothing.
    d.click(SimKey::SoftLeft);
    QVERIFY(d.isPlaying());
    d.tick();
    QCOMPARE(d.currentScreen(), 130);
    QVERIFY(!d.isPlaying());
    // The first screen binds its own left soft key.
    QCOMPARE(d.boundHandlers(SimKey::SoftLeft, SimInput::Click), QStringList{"myBack0a"});
    d.tick(10);
    QCOMPARE(d.currentScreen(), 130);
}

void TestSimPlayHead::startUpValues()
{
    PanelSimulatorDriver d;
    QVERIFY(d.runUntilStopped());
    PanelSimulator &s = d.sim();
    QCOMPARE(s.state().backlite, 0.4);
    QCOMPARE(s.state().myVolume, 0.5);
    QCOMPARE(s.state().modelNum, QStringLiteral("VANTREL 150"));
    QCOMPARE(s.state().passYesNo, QStringLiteral("No"));
    QCOMPARE(s.state().numBatteries, 4.0);
    QCOMPARE(s.state().relayLogic, QStringLiteral("DIVERSION SLW+"));
    QCOMPARE(s.state().inputOutput, QStringLiteral("DIVERT DGTL F+"));
    QCOMPARE(s.state().aux1Setup->size(), 13);
    QCOMPARE(s.state().aux2Setup->size(), 8);
    QCOMPARE(s.state().deviceID, QStringLiteral("0F01  0044"));
    QVERIFY(s.state().auxNav == QString() && s.state().verNav == QString());
    QVERIFY(!s.state().menuNav && !s.state().batChemNav);
    QVERIFY(Sim::isUnset(s.state().currentLimit) && Sim::isUnset(s.state().myPassword));
    // Every dealer cell holds the index of its own character.
    const QList<QVariantList> &cells = *s.state().variableArray;
    QCOMPARE(cells.size(), 3);
    QString message;
    for (int cell = 0; cell < 80; ++cell) {
        const QString character = cells[1][cell].toString();
        QCOMPARE(s.state().alphabitArray->at(cells[0][cell].toInt()), character);
        message += character;
    }
    QCOMPARE(message, QStringLiteral("   DEALER MESSAGE       PHONE NUMBER          WEB PAGE          EMAIL ADDRESS   "));
    for (int cell : {8, 35, 73})
        QCOMPARE(cells[0][cell].toInt(), 18); // the "R"s
    QCOMPARE(s.state().alphabitArray->size(), 43);
    QCOMPARE(s.state().alphabitArray->at(36), QStringLiteral("0"));
    QCOMPARE(s.state().alphabitArray->at(42), QStringLiteral("@"));
}

void TestSimPlayHead::goToTheShownScreenRunsNothing()
{
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.script(772, [&](PanelSimulator &s) {
            log.append(QStringLiteral("772"));
            commonShape(s);
            s.setText(QStringLiteral("myText_txt"), QStringLiteral("reset"));
        });
        r.art(772, art(QStringLiteral("138")));
    }));
    d.goTo(1, QStringLiteral("Scene 13"));
    QCOMPARE(log, QStringList{"772"});
    d.sim().setText(QStringLiteral("myText_txt"), QStringLiteral("edited"));
    d.click(SimKey::MainMenu); // screen 1 of "Scene 13" is 772 itself
    QCOMPARE(log, QStringList{"772"});
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("edited"));
    QCOMPARE(d.boundHandlers(SimKey::MainMenu, SimInput::Click), QStringList{MENU});
    // Playing to the shown screen only sets it playing.
    QVERIFY(d.playFrom(QStringLiteral("setUp"), QStringLiteral("Scene 13")));
    QVERIFY(d.isPlaying());
    QCOMPARE(log, QStringList{"772"});
}

void TestSimPlayHead::numberAloneResolvesInTheCurrentScene_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("target");
    QTest::newRow("Scene 7") << "Scene 7" << 611;
    QTest::newRow("Scene 14") << "Scene 14" << 1174;
}

void TestSimPlayHead::numberAloneResolvesInTheCurrentScene()
{
    QFETCH(QString, scene);
    QFETCH(int, target);
    PanelSimulatorDriver d(with([](SimRegistry &r) {
        r.handler(QStringLiteral("toFourth"), [](PanelSimulator &s, const SimEvent &) { s.goToAndStop(4); });
        for (int screen : {608, 1171}) {
            r.script(screen, [](PanelSimulator &s) {
                commonShape(s);
                s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("toFourth"));
            });
            r.art(screen, art(QString::number(screen)));
        }
    }));
    QVERIFY(d.goTo(1, scene));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), target);
    QCOMPARE(d.currentScene(), scene);
    QVERIFY(!d.isPlaying());
}

void TestSimPlayHead::labelAloneStaysInTheCurrentScene()
{
    PanelSimulatorDriver d(with([](SimRegistry &r) {
        r.label(1180, QStringLiteral("mppt")); // and the MODE item's 832 in "Scene 13"
        const SimTarget mppt = r.localTarget(QStringLiteral("mppt"), QStringLiteral("Scene 13"));
        r.handler(QStringLiteral("toMppt"), [mppt](PanelSimulator &s, const SimEvent &) { s.goToAndStop(mppt); });
        for (int screen : {772, 1171}) {
            r.script(screen, [](PanelSimulator &s) {
                commonShape(s);
                s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("toMppt"));
            });
            r.art(screen, art(QString::number(screen)));
        }
    }));
    QVERIFY(d.sim().problems().isEmpty());
    d.goTo(1, QStringLiteral("Scene 14"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 1180);
    QCOMPARE(d.labels(), QStringList{"mppt"});
    d.goTo(1, QStringLiteral("Scene 13"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 832);
}

void TestSimPlayHead::missingLabelLeavesThePlayHead()
{
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    d.goTo(1, QStringLiteral("Scene 3"));
    QCOMPARE(d.currentScreen(), 253);
    PanelSimulator &s = d.sim();
    QVERIFY(!d.goTo(QStringLiteral("noSuchLabel"), QString()));
    QVERIFY(!d.playFrom(QStringLiteral("setUp"), QString())); // a label of another scene
    QVERIFY(!d.goTo(QStringLiteral("setUp"), QStringLiteral("Scene 2")));
    QVERIFY(!s.goToAndStop(21)); // Scene 3 has 20 screens
    QVERIFY(!s.stepBack());      // no step leaves its scene
    s.runPendingArrivals();
    QCOMPARE(d.currentScreen(), 253);
    QVERIFY(!d.isPlaying());
    QVERIFY(s.stepForward());
    s.runPendingArrivals();
    QCOMPARE(d.currentScreen(), 254);
}

void TestSimPlayHead::heldLabelAndScene()
{
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    PanelSimulator &s = d.sim();
    d.goTo(1, QStringLiteral("Scene 13"));
    // An empty or absent scene is the current one.
    QVERIFY(s.goToAndStopHeld(QStringLiteral("LCD"), QString()));
    s.runPendingArrivals();
    QCOMPARE(d.currentScreen(), 1001);
    QVERIFY(s.goToAndStopHeld(QStringLiteral("start"), QStringLiteral("Scene 1")));
    s.runPendingArrivals();
    QCOMPARE(d.currentScreen(), 130);
    QVERIFY(!s.goToAndStopHeld(std::nullopt, QStringLiteral("Scene 13")));
    QVERIFY(!s.goToAndStopHeld(QStringLiteral("LCD"))); // not in "Scene 1"
    QCOMPARE(d.currentScreen(), 130);
}

void TestSimPlayHead::targetShowsWhatTheHandlerChangedAfterItsGoTo_data()
{
    QTest::addColumn<bool>("afterHandler");
    QTest::addColumn<QString>("shown");
    QTest::newRow("target's script after the handler") << true << "VANTREL 200";
    QTest::newRow("target's script at the go-to") << false << "VANTREL 150";
}

void TestSimPlayHead::targetShowsWhatTheHandlerChangedAfterItsGoTo()
{
    QFETCH(bool, afterHandler);
    QFETCH(QString, shown);
    PanelSimulator::Options options = with([](SimRegistry &r) {
        r.handler(QStringLiteral("myEnter12"), [](PanelSimulator &s, const SimEvent &) {
            s.goToAndStop(144);
            s.state().modelNum = QStringLiteral("VANTREL 200");
        });
        r.script(139, [](PanelSimulator &s) {
            commonShape(s);
            s.state().modelNum = QStringLiteral("VANTREL 150");
            s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter12"));
        });
        r.script(144, [](PanelSimulator &s) {
            commonShape(s);
            s.setText(QStringLiteral("myText_txt"), s.state().modelNum.value_or(QString()));
        });
        r.art(139, art(QStringLiteral("8")));
        r.art(144, art(QStringLiteral("13")));
    });
    options.arrivalTiming = afterHandler ? PanelSimulator::ArrivalTiming::AfterHandler
                                         : PanelSimulator::ArrivalTiming::BeforeHandlerGoesOn;
    PanelSimulatorDriver d(options);
    d.goTo(139, QStringLiteral("Scene 1"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 144);
    QCOMPARE(d.text(QStringLiteral("myText_txt")), shown);
    QCOMPARE(d.sim().state().modelNum, QStringLiteral("VANTREL 200"));
}

void TestSimPlayHead::scriptThatMovesFinishesFirst()
{
    // A script that moves the play head goes on to its end; what it writes
    // after the move lands on the new screen's objects, and the new screen's
    // script runs afterwards.
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.script(837, [&](PanelSimulator &s) {
            commonShape(s);
            s.goToAndStop(179); // screen 950
            s.setText(QStringLiteral("myText_txt"), QStringLiteral("from 837"));
            log.append(QStringLiteral("837 done on %1").arg(s.currentScreen()));
        });
        r.script(950, [&](PanelSimulator &s) {
            commonShape(s);
            log.append(QStringLiteral("950 sees ") + s.text(QStringLiteral("myText_txt")));
        });
        r.art(950, art(QStringLiteral("153")));
    }));
    d.goTo(66, QStringLiteral("Scene 13"));
    QCOMPARE(log, (QStringList{"837 done on 950", "950 sees from 837"}));
    QCOMPARE(d.currentScreen(), 950);
}

void TestSimPlayHead::playingCrossesSceneBoundaries()
{
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    d.goTo(1, QStringLiteral("Scene 1"));
    d.goTo(130, QStringLiteral("Scene 1"));
    QCOMPARE(d.field(QStringLiteral("helpSpanMap")).toMap().value(QStringLiteral("helpScrollBar0")), QVariant(130));
    QVERIFY(d.playFrom(247, QStringLiteral("Scene 1")));
    QVERIFY(d.isPlaying());
    d.tick(5);
    QCOMPARE(d.currentScreen(), 252);
    d.tick();
    QCOMPARE(d.currentScreen(), 253);
    QCOMPARE(d.currentScene(), QStringLiteral("Scene 3"));
    QVERIFY(!d.isPlaying()); // the stand-in of 253 stops
    // Leaving the scene took its scroll bar's entry with it.
    QCOMPARE(d.field(QStringLiteral("helpSpanMap")).toMap(), (QVariantMap{{"helpScrollBar1", 253}}));
}

void TestSimPlayHead::playToTheMainMenuEndsStopped()
{
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    d.goTo(1, QStringLiteral("Scene 15"));
    QVERIFY(d.playFrom(1, QStringLiteral("Scene 13")));
    QCOMPARE(d.currentScreen(), 772);
    QVERIFY(!d.isPlaying());
}

void TestSimPlayHead::playingKeepsTheBindingsOfItsRun()
{
    // A screen that binds its keys and plays on: the pass-through screens
    // after it keep those keys; a key that moves the play head ends the run.
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.handler(QStringLiteral("statusBtn172"), [&](PanelSimulator &s, const SimEvent &) {
            log.append(QString::number(s.currentScreen()));
            s.goToStatus();
        });
        r.script(1296, [](PanelSimulator &s) {
            s.bindMenuAndStatus(MENU, QStringLiteral("statusBtn172"));
            s.applyPanel();
        });
        r.art(1296, art(QStringLiteral("172")));
    }));
    d.goTo(1, QStringLiteral("Scene 15"));
    QVERIFY(d.playFrom(14, QStringLiteral("Scene 15")));
    QCOMPARE(d.currentScreen(), 1296);
    d.tick(10);
    QCOMPARE(d.currentScreen(), 1306);
    QVERIFY(d.isPlaying());
    QCOMPARE(d.boundHandlers(SimKey::Status, SimInput::Click), QStringList{"statusBtn172"});
    d.click(SimKey::Status);
    QCOMPARE(log, QStringList{"1306"});
    QCOMPARE(d.currentScreen(), 1283);
    QVERIFY(!d.isPlaying());
}

void TestSimPlayHead::helpSpansApplyWhenEntered()
{
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    const SimScrollBar &bar = d.sim().display().scrollBar;
    auto mapEntry = [&] { return d.field(QStringLiteral("helpSpanMap")).toMap().value(QStringLiteral("helpScrollBar0")); };

    d.goTo(135, QStringLiteral("Scene 1"));
    QCOMPARE(bar.index, 0);
    QCOMPARE(bar.applyCount, 1);
    QCOMPARE(bar.helpField, QStringLiteral("note1_txt"));
    d.goTo(139, QStringLiteral("Scene 1"));
    QCOMPARE(bar.applyCount, 2);
    QCOMPARE(bar.helpField, QStringLiteral("note2_txt"));
    QCOMPARE(mapEntry(), QVariant(139));

    // Moving within one span applies nothing.
    for (int screen : {202, 203, 204, 205, 235}) {
        d.goTo(screen, QStringLiteral("Scene 1"));
        QCOMPARE(mapEntry(), QVariant(202));
    }
    QCOMPARE(bar.applyCount, 3);

    // Screen 149 is a span of its own, entered again from either side.
    d.goTo(144, QStringLiteral("Scene 1"));
    d.goTo(149, QStringLiteral("Scene 1"));
    QCOMPARE(bar.applyCount, 5);
    QCOMPARE(bar.helpField, QStringLiteral("note4_txt"));
    d.goTo(150, QStringLiteral("Scene 1"));
    d.goTo(149, QStringLiteral("Scene 1"));
    QCOMPARE(bar.applyCount, 7);

    // Leaving the scene and coming back applies the settings again.
    d.goTo(1, QStringLiteral("Scene 13"));
    QCOMPARE(bar.index, 7);
    QCOMPARE(bar.applyCount, 1);
    d.goTo(100, QStringLiteral("Scene 13"));
    QCOMPARE(bar.applyCount, 1);
    d.goTo(149, QStringLiteral("Scene 1"));
    QCOMPARE(bar.index, 0);
    QCOMPARE(bar.applyCount, 1);
    QCOMPARE(mapEntry(), QVariant(149));
    QVERIFY(!d.field(QStringLiteral("helpSpanMap")).toMap().contains(QStringLiteral("helpScrollBar7")));
    // The help text goes to the span's own field.
    QCOMPARE(d.sim().helpField(), QStringLiteral("note4_txt"));
    QCOMPARE(d.text(QStringLiteral("note4_txt")), d.helpText());
}

void TestSimPlayHead::emptyHelpClearsTheTitleInMenuAndStatusScenes_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("title");
    QTest::newRow("Scene 13") << "Scene 13" << "";
    QTest::newRow("Scene 15") << "Scene 15" << "";
    QTest::newRow("Scene 4") << "Scene 4" << "Title 47";
    QTest::newRow("Scene 14") << "Scene 14" << "Title 47";
}

void TestSimPlayHead::emptyHelpClearsTheTitleInMenuAndStatusScenes()
{
    QFETCH(QString, scene);
    QFETCH(QString, title);
    PanelSimulatorDriver d(with([](SimRegistry &r) {
        for (int screen : {273, 772, 1171, 1283}) {
            r.script(screen, [](PanelSimulator &s) {
                commonShape(s);
                s.setHelp(QString());
            });
            r.art(screen, art(QStringLiteral("47")));
        }
    }));
    d.goTo(1, scene);
    QCOMPARE(d.helpText(), QString());
    QCOMPARE(d.helpTitle(), title);
}

void TestSimPlayHead::standInsReachStatusAndMainMenu()
{
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    int bound = 0;
    for (int screen : SimTimeline::scriptedScreens()) {
        if (!SimTimeline::bindsMenuAndStatus(screen))
            continue;
        ++bound;
        const QString scene = QString::fromLatin1(SimTimeline::sceneOf(screen)->name);
        const int number = screen - SimTimeline::sceneOf(screen)->first + 1;
        QVERIFY(d.goTo(number, scene));
        QCOMPARE(d.currentScreen(), screen);
        QVERIFY(!d.isPlaying() || !SimTimeline::stopsPlay(screen));
        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1283);
        d.goTo(number, scene);
        d.click(SimKey::MainMenu);
        QCOMPARE(d.currentScreen(), 772);
    }
    QCOMPARE(bound, 264);
}

void TestSimPlayHead::standInMainMenuFollowsNavigationFlags_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("target");
    QTest::newRow("VERSION screen") << 130 << "verNav" << "yes" << 1001;
    QTest::newRow("first screen") << 130 << "verNav" << "" << 772;
    QTest::newRow("TIME clock screen") << 174 << "timeNav" << "time" << 976;
    QTest::newRow("wizard clock screen") << 174 << "timeNav" << "" << 772;
    QTest::newRow("TYPE chemistry screen") << 205 << "batChemNav" << "Yes" << 825;
    QTest::newRow("wizard chemistry screen") << 205 << "batChemNav" << "" << 772;
    QTest::newRow("AUX selector") << 509 << "auxNav" << "yes" << 788;
    QTest::newRow("wizard aux selector") << 509 << "auxNav" << "hydro" << 772;
}

void TestSimPlayHead::standInMainMenuFollowsNavigationFlags()
{
    QFETCH(int, screen);
    QFETCH(QString, flag);
    QFETCH(QString, value);
    QFETCH(int, target);
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    QVERIFY(d.setField(flag, value));
    const SimScene *scene = SimTimeline::sceneOf(screen);
    d.goTo(screen - scene->first + 1, QString::fromLatin1(scene->name));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), target);
}

QTEST_GUILESS_MAIN(TestSimPlayHead)
#include "tst_SimPlayHead.moc"
