#include <QtTest>

#include "simulator/engine/PanelSimulatorDriver.h"
#include "simulator/engine/SimTimeline.h"

// The timeline's fixed shape and the screen table a simulator builds from it.
class TestSimTimeline : public QObject
{
    Q_OBJECT

private slots:
    void scenesRunWithoutGaps();
    void numberWithinScene_data();
    void numberWithinScene();
    void scriptedScreensByScene_data();
    void scriptedScreensByScene();
    void shapeOfTheScripts();
    void screenTable();
    void labelVocabulary_data();
    void labelVocabulary();
    void fixedLabelsResolveInTheirScenes();
    void placedLabelsBelongToTheirScenes();
    void helpSpans();
};

void TestSimTimeline::scenesRunWithoutGaps()
{
    const auto scenes = SimTimeline::scenes();
    QCOMPARE(int(scenes.size()), 10);
    int next = 1;
    for (const SimScene &scene : scenes) {
        QCOMPARE(scene.first, next);
        next = scene.last + 1;
        // Each scene's first screen is scripted and it ends in pass-through screens.
        QVERIFY2(SimTimeline::isScripted(scene.first), scene.name);
        QVERIFY2(!SimTimeline::isScripted(scene.last), scene.name);
    }
    QCOMPARE(next, SimTimeline::LAST_SCREEN + 1);
    QCOMPARE(SimTimeline::sceneIndexOf(0), -1);
    QCOMPARE(SimTimeline::sceneIndexOf(1540), -1);
    QVERIFY(!SimTimeline::sceneNamed(QStringLiteral("Scene 2")));
    QVERIFY(!SimTimeline::sceneNamed(QStringLiteral("scene 1")));
}

void TestSimTimeline::numberWithinScene_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("screen");
    QTest::newRow("Scene 7, 4") << "Scene 7" << 4 << 611;
    QTest::newRow("Scene 14, 4") << "Scene 14" << 4 << 1174;
    QTest::newRow("Scene 13, 1") << "Scene 13" << 1 << 772;
    QTest::newRow("Scene 15, 1") << "Scene 15" << 1 << 1283;
    QTest::newRow("Scene 6, 1") << "Scene 6" << 1 << 575;
}

void TestSimTimeline::numberWithinScene()
{
    QFETCH(QString, scene);
    QFETCH(int, number);
    QFETCH(int, screen);
    const SimScene *s = SimTimeline::sceneNamed(scene);
    QVERIFY(s);
    QCOMPARE(s->first + number - 1, screen);
    QCOMPARE(SimTimeline::sceneOf(screen), s);
}

void TestSimTimeline::scriptedScreensByScene_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastScripted");
    QTest::newRow("Scene 1") << "Scene 1" << 44 << 246;
    QTest::newRow("Scene 3") << "Scene 3" << 3 << 255;
    QTest::newRow("Scene 4") << "Scene 4" << 45 << 453;
    QTest::newRow("Scene 5") << "Scene 5" << 22 << 561;
    QTest::newRow("Scene 6") << "Scene 6" << 6 << 600;
    QTest::newRow("Scene 7") << "Scene 7" << 47 << 724;
    QTest::newRow("Scene 8") << "Scene 8" << 2 << 761;
    QTest::newRow("Scene 13") << "Scene 13" << 97 << 1163;
    QTest::newRow("Scene 14") << "Scene 14" << 23 << 1271;
    QTest::newRow("Scene 15") << "Scene 15" << 5 << 1528;
}

void TestSimTimeline::scriptedScreensByScene()
{
    QFETCH(QString, scene);
    QFETCH(int, count);
    QFETCH(int, lastScripted);
    const SimScene *s = SimTimeline::sceneNamed(scene);
    QList<int> scripted;
    for (int screen : SimTimeline::scriptedScreens()) {
        if (s->holds(screen))
            scripted.append(screen);
    }
    QCOMPARE(scripted.size(), count);
    QCOMPARE(scripted.back(), lastScripted);
}

void TestSimTimeline::shapeOfTheScripts()
{
    const QList<int> scripted = SimTimeline::scriptedScreens();
    QCOMPARE(scripted.size(), SimTimeline::SCRIPTED_SCREENS);
    int menuAndStatus = 0, stops = 0, overlay = 0, lamps = 0, help = 0;
    for (int screen : scripted) {
        if (screen == 1 || screen == 3)
            continue; // the start-up screens follow their own steps
        menuAndStatus += SimTimeline::bindsMenuAndStatus(screen);
        stops += SimTimeline::stopsPlay(screen);
        overlay += SimTimeline::appliesOverlay(screen);
        lamps += SimTimeline::appliesLamps(screen);
        help += SimTimeline::setsHelpText(screen);
    }
    QCOMPARE(menuAndStatus, 264);
    QCOMPARE(stops, 281);
    QCOMPARE(overlay, 280);
    QCOMPARE(lamps, 257);
    QCOMPARE(help, 280);
    for (int screen : {185, 186, 187, 188, 189, 193, 194})
        QVERIFY(SimTimeline::leaveEndsHold(screen));
    for (int screen : {171, 190, 1007})
        QVERIFY(!SimTimeline::leaveEndsHold(screen));
}

void TestSimTimeline::screenTable()
{
    PanelSimulatorDriver driver;
    PanelSimulator &sim = driver.sim();
    QCOMPARE(sim.tableEntries(), SimTimeline::TABLE_ENTRIES);
    QVERIFY(sim.hasTableEntry(1));
    QVERIFY(!sim.hasTableEntry(2));
    QVERIFY(sim.hasTableEntry(3));
    for (int screen = 4; screen <= 129; ++screen)
        QVERIFY(!sim.hasTableEntry(screen));
    for (int screen = 130; screen <= 1539; ++screen)
        QVERIFY(sim.hasTableEntry(screen));
    // The groups' registrations are sound, and every scripted screen that no
    // group built runs a stand-in.
    QVERIFY2(sim.problems().isEmpty(), qPrintable(sim.problems().join(QLatin1Char('\n'))));
    QVERIFY(!sim.isStandIn(1) && !sim.isStandIn(3));
    QVERIFY(!sim.isStandIn(131)); // a pass-through screen

    PanelSimulatorDriver standIns(PanelSimulatorDriver::manual(false));
    QCOMPARE(standIns.sim().tableEntries(), SimTimeline::TABLE_ENTRIES);
    for (int screen : SimTimeline::scriptedScreens())
        QVERIFY(standIns.sim().isStandIn(screen));
}

void TestSimTimeline::labelVocabulary_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<int>("count");
    QTest::newRow("Scene 1") << 0 << 44;
    QTest::newRow("Scene 3") << 1 << 3;
    QTest::newRow("Scene 4") << 2 << 43;
    QTest::newRow("Scene 5") << 3 << 19;
    QTest::newRow("Scene 6") << 4 << 6;
    QTest::newRow("Scene 7") << 5 << 47;
    QTest::newRow("Scene 8") << 6 << 2;
    QTest::newRow("Scene 13") << 7 << 104;
    QTest::newRow("Scene 14") << 8 << 23;
    QTest::newRow("Scene 15") << 9 << 4;
}

void TestSimTimeline::labelVocabulary()
{
    QFETCH(int, scene);
    QFETCH(int, count);
    const QStringList labels = SimTimeline::labelVocabulary(scene);
    QCOMPARE(labels.size(), count);
    QCOMPARE(QSet<QString>(labels.cbegin(), labels.cend()).size(), count);
    if (scene == 9) {
        // 286 names, 295 pairs: nine names stand in "Scene 13" and in Scene 14.
        QSet<QString> names;
        int pairs = 0;
        for (int i = 0; i < SimTimeline::SCENE_COUNT; ++i) {
            for (const QString &label : SimTimeline::labelVocabulary(i))
                names.insert(label);
            pairs += int(SimTimeline::labelVocabulary(i).size());
        }
        QCOMPARE(pairs, 295);
        QCOMPARE(names.size(), 286);
        QSet<QString> shared;
        for (const QString &label : SimTimeline::labelVocabulary(7)) {
            if (SimTimeline::labelVocabulary(8).contains(label))
                shared.insert(label);
        }
        QCOMPARE(shared, (QSet<QString>{"absorb", "comm", "contrast", "loadDflts", "mppt", "play", "ply",
                                        "vlme", "volume"}));
    }
}

void TestSimTimeline::fixedLabelsResolveInTheirScenes()
{
    PanelSimulatorDriver driver;
    for (const SimLabelPlace &place : SimTimeline::fixedLabels()) {
        const QString label = QString::fromLatin1(place.label);
        const QString scene = QString::fromLatin1(place.scene);
        QCOMPARE(driver.sim().labelScreen(label, scene), place.screen);
        QVERIFY2(SimTimeline::sceneNamed(scene)->holds(place.screen), place.label);
        QVERIFY2(SimTimeline::labelVocabulary(SimTimeline::sceneIndexOf(place.screen)).contains(label), place.label);
    }
    // A label is looked up in its scene only.
    QCOMPARE(driver.sim().labelScreen(QStringLiteral("setUp"), QStringLiteral("Scene 1")), 0);
    // One screen may carry more than one label.
    QCOMPARE(driver.sim().labelsOf(4), (QStringList{"demo", "logoStart"}));
}

void TestSimTimeline::placedLabelsBelongToTheirScenes()
{
    // Whatever the groups place is a name that go-tos of that scene use.
    PanelSimulatorDriver driver;
    for (int screen = 1; screen <= SimTimeline::LAST_SCREEN; ++screen) {
        const QStringList vocabulary = SimTimeline::labelVocabulary(SimTimeline::sceneIndexOf(screen));
        for (const QString &label : driver.sim().labelsOf(screen)) {
            QVERIFY2(vocabulary.contains(label), qPrintable(label));
            QCOMPARE(driver.sim().labelScreen(label, QString::fromLatin1(SimTimeline::sceneOf(screen)->name)),
                     screen);
        }
    }
}

void TestSimTimeline::helpSpans()
{
    const auto spans = SimTimeline::helpSpans();
    QCOMPARE(int(spans.size()), 23);
    // The spans cover 130..1539 without gaps, each inside its scene, with
    // the scene's scroll bar.
    int next = 130;
    for (const SimHelpSpan &span : spans) {
        QCOMPARE(span.first, next);
        next = span.last + 1;
        const SimScene *scene = SimTimeline::sceneOf(span.first);
        QVERIFY(scene->holds(span.last));
        QCOMPARE(span.scrollBar, scene->scrollBar);
    }
    QCOMPARE(next, 1540);
    QVERIFY(!SimTimeline::helpSpanOf(3));
    QVERIFY(!SimTimeline::helpSpanOf(129));
    QCOMPARE(QLatin1String(SimTimeline::helpSpanOf(149)->helpField), QLatin1String("note4_txt"));
    QCOMPARE(SimTimeline::helpSpanOf(149)->first, 149);
    QCOMPARE(SimTimeline::helpSpanOf(149)->last, 149);
    QCOMPARE(QLatin1String(SimTimeline::helpSpanOf(240)->helpField), QLatin1String("note11_txt"));
}

QTEST_GUILESS_MAIN(TestSimTimeline)
#include "tst_SimTimeline.moc"
