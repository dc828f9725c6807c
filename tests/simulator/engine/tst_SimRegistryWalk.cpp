#include <QtTest>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;

Q_DECLARE_METATYPE(std::function<void(SimRegistry &)>)

namespace {

// The keys of the screen shown that have a handler bound, with the inputs.
QList<QPair<SimKey, QList<SimInput>>> boundKeys(const PanelSimulatorDriver &d)
{
    QList<QPair<SimKey, QList<SimInput>>> keys;
    for (int k = 0; k < SimKeyMap::KEY_COUNT; ++k) {
        const auto key = static_cast<SimKey>(k);
        QList<SimInput> inputs;
        for (SimInput input : {SimInput::Click, SimInput::Press, SimInput::Release, SimInput::Leave}) {
            if (!d.boundHandlers(key, input).isEmpty())
                inputs.append(input);
        }
        if (!inputs.isEmpty())
            keys.append({key, inputs});
    }
    return keys;
}

// Works a key as a user would for the inputs it has: a click, or a press
// held over some refreshes and let go after the pointer left the key.
void work(PanelSimulatorDriver &d, SimKey key, const QList<SimInput> &inputs)
{
    if (inputs.contains(SimInput::Click)) {
        d.click(key);
        d.tick(2);
    } else {
        d.press(key);
        d.tick(3);
        d.leave(key);
        d.tick();
        d.releaseOutside();
        d.tick();
    }
}

} // namespace

// Every name the screens use resolves: the build's checks, then a walk that
// enters every scripted screen after start-up and works every key it binds.
class TestSimRegistryWalk : public QObject
{
    Q_OBJECT

private slots:
    void theScreenGroupsBuildWithoutProblems();
    void everyScreenAndKeyRunsWithoutProblems();
    void faultsAreReported_data();
    void faultsAreReported();
};

void TestSimRegistryWalk::theScreenGroupsBuildWithoutProblems()
{
    PanelSimulatorDriver d;
    QCOMPARE(d.sim().problems(), QStringList());
    QCOMPARE(d.sim().tableEntries(), SimTimeline::TABLE_ENTRIES);
    // The built screens are not stand-ins.
    for (int screen : {1283, 1528, 130, 135, 772, 778, 811})
        QVERIFY2(!d.sim().isStandIn(screen), qPrintable(QString::number(screen)));
}

void TestSimRegistryWalk::everyScreenAndKeyRunsWithoutProblems()
{
    int keysWorked = 0;
    for (int screen : SimTimeline::scriptedScreens()) {
        if (screen == 1 || screen == 3)
            continue; // start-up runs them before every walk
        PanelSimulatorDriver d;
        QVERIFY(startUp(d));
        QVERIFY(goToScreen(d, screen));
        d.tick(2);
        QVERIFY2(d.sim().problems().isEmpty(),
                 qPrintable(QStringLiteral("entering %1: ").arg(screen) + d.sim().problems().join(QStringLiteral("; "))));
        if (d.currentScreen() != screen)
            continue; // a screen that goes on at once binds for the screen it reaches
        for (const auto &[key, inputs] : boundKeys(d)) {
            PanelSimulatorDriver w;
            QVERIFY(startUp(w));
            QVERIFY(goToScreen(w, screen));
            work(w, key, inputs);
            ++keysWorked;
            QVERIFY2(w.sim().problems().isEmpty(), qPrintable(QStringLiteral("a key of %1: ").arg(screen)
                                                              + w.sim().problems().join(QStringLiteral("; "))));
        }
    }
    QVERIFY(keysWorked > 0);
}

void TestSimRegistryWalk::faultsAreReported_data()
{
    using Fixture = std::function<void(SimRegistry &)>;
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<int>("screen"); // entered, and its keys worked; 0: none
    QTest::addColumn<QString>("reported");

    const auto screen171 = [](SimRegistry &r) -> SimScreen {
        r.art(171, art(QStringLiteral("12")));
        return r.screen(171).mainMenu(QStringLiteral("menuBtn12")).status(QStringLiteral("statusBtn12"));
    };
    QTest::newRow("a key bound to a handler nobody defines")
        << Fixture([=](SimRegistry &r) { screen171(r).bind(SimKey::Enter, SimInput::Click, QStringLiteral("myEntr12")); })
        << 0 << "screen 171 binds myEntr12, which is not defined";
    QTest::newRow("a go-to to a label no screen carries")
        << Fixture([=](SimRegistry &r) {
               SimScreen s = screen171(r);
               s.on(SimKey::Enter, QStringLiteral("myEnter12"), SimGo::stopAt(s.target(QStringLiteral("dSaveN"))));
           })
        << 0 << "a go-to to label \"dSaveN\" of \"Scene 1\", which no screen carries";
    QTest::newRow("a go-to to a scene that does not exist")
        << Fixture([](SimRegistry &r) { r.target(QStringLiteral("setUp"), QStringLiteral("Scene 12")); }) << 0
        << "a go-to names \"Scene 12\", which is no scene";
    QTest::newRow("a label of no scene's vocabulary")
        << Fixture([](SimRegistry &r) { r.label(171, QStringLiteral("hrz")); }) << 0
        << "label \"hrz\" on screen 171 is no label of \"Scene 1\"";
    QTest::newRow("a label placed on two screens")
        << Fixture([](SimRegistry &r) { r.label(172, QStringLiteral("hrs")); }) << 0
        << "label \"hrs\" of \"Scene 1\" placed on screens 171 and 172";
    QTest::newRow("a handler defined twice")
        << Fixture([](SimRegistry &r) {
               r.handler(QStringLiteral("myBack12"), SimGo::nothing());
               r.handler(QStringLiteral("myBack12"), SimGo::nothing());
           })
        << 0 << "handler myBack12 defined twice";
    QTest::newRow("a key the screen's art lacks")
        << Fixture([](SimRegistry &r) {
               r.art(171, SimScreenArt().withKeys(SimKeyMap().set(SimKey::MainMenu, QStringLiteral("mainMenu12_btn"))
                                                      .set(SimKey::Status, QStringLiteral("status12_btn"))));
               r.screen(171)
                   .mainMenu(QStringLiteral("menuBtn12"))
                   .status(QStringLiteral("statusBtn12"))
                   .on(SimKey::Enter, QStringLiteral("myEnter12"), SimGo::nothing());
           })
        << 0 << "screen 171 binds myEnter12 to ENTER, which its art lacks";
    QTest::newRow("MAIN MENU and STATUS left out")
        << Fixture([](SimRegistry &r) { r.screen(171).help(QStringLiteral("Hours")); }) << 0
        << "screen 171 binds MAIN MENU and STATUS but names no handler for one of them";
    QTest::newRow("MAIN MENU and STATUS where the screen binds neither")
        << Fixture([](SimRegistry &r) { r.screen(1524).mainMenu(QStringLiteral("menuBtnX")); }) << 0
        << "screen 1524 binds neither MAIN MENU nor STATUS";
    QTest::newRow("a help text where the screen sets none")
        << Fixture([](SimRegistry &r) { r.screen(1524).help(QStringLiteral("Status")); }) << 0
        << "screen 1524 sets no help text";
    QTest::newRow("a second script for a screen")
        << Fixture([](SimRegistry &r) {
               r.script(171, [](PanelSimulator &) {});
               r.screen(171);
           })
        << 0 << "screen 171 has two scripts";
    QTest::newRow("a script writes a field its screen does not show")
        << Fixture([=](SimRegistry &r) {
               screen171(r).script([](PanelSimulator &s) { s.setText(QStringLiteral("myTxt_txt"), QStringLiteral("1")); });
           })
        << 171 << "screen 171 names myTxt_txt, which it does not show";
    QTest::newRow("a key handler starts a routine nobody defines")
        << Fixture([=](SimRegistry &r) {
               screen171(r).on(SimKey::Enter, QStringLiteral("myEnter12"), [](PanelSimulator &s, const SimEvent &) {
                   s.startRoutine(QStringLiteral("navigateLCDD"));
               });
           })
        << 171 << "routine navigateLCDD is not defined";
    QTest::newRow("a script binds a handler nobody defines")
        << Fixture([=](SimRegistry &r) {
               screen171(r).script([](PanelSimulator &s) {
                   s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter12b"));
               });
           })
        << 171 << "screen 171 binds myEnter12b, which is not defined";
    QTest::newRow("a script binds a key its art lacks")
        << Fixture([](SimRegistry &r) {
               r.art(171, SimScreenArt().withKeys(SimKeyMap().set(SimKey::MainMenu, QStringLiteral("mainMenu12_btn"))
                                                      .set(SimKey::Status, QStringLiteral("status12_btn"))));
               r.handler(QStringLiteral("myEnter12"), SimGo::nothing());
               r.screen(171)
                   .mainMenu(QStringLiteral("menuBtn12"))
                   .status(QStringLiteral("statusBtn12"))
                   .script([](PanelSimulator &s) { s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter12")); });
           })
        << 171 << "screen 171 binds myEnter12 to a key its art lacks";
    QTest::newRow("a held label that no screen carries")
        << Fixture([=](SimRegistry &r) {
               screen171(r).on(SimKey::Enter, QStringLiteral("myEnter12"), [](PanelSimulator &s, const SimEvent &) {
                   s.goToAndStopHeld(QStringLiteral("backLight"), QString());
               });
           })
        << 171 << "a go-to to the held label \"backLight\" of \"Scene 1\", which no screen carries";
}

void TestSimRegistryWalk::faultsAreReported()
{
    QFETCH(std::function<void(SimRegistry &)>, fixture);
    QFETCH(int, screen);
    QFETCH(QString, reported);
    PanelSimulatorDriver d(with(fixture));
    if (screen) {
        QVERIFY(goToScreen(d, screen));
        for (const auto &[key, inputs] : boundKeys(d)) {
            if (key != SimKey::MainMenu && key != SimKey::Status)
                work(d, key, inputs);
        }
    }
    QVERIFY2(d.sim().problems().contains(reported), qPrintable(d.sim().problems().join(u'\n')));
}

QTEST_GUILESS_MAIN(TestSimRegistryWalk)
#include "tst_SimRegistryWalk.moc"
