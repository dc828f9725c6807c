#include <QtTest>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;

namespace {

const QString SCENE_5 = SimSceneName::SCENE_5;
const QString SCENE_13 = SimSceneName::SCENE_13;
const QString AUX1_FIELD = QStringLiteral("myText_txt");
const QString AUX2_FIELD = QStringLiteral("myText2_txt");

QString choices(const PanelSimulatorDriver &d)
{
    return d.text(AUX1_FIELD) + QLatin1Char('|') + d.text(AUX2_FIELD);
}

// A fresh simulator on the aux1 selector, entered as its callers enter it.
void openAux1(PanelSimulatorDriver &d, const QString &auxNav)
{
    QVERIFY(startUp(d));
    d.sim().state().auxNav = auxNav;
    QVERIFY(d.goTo(QStringLiteral("aux1"), SCENE_5));
}

SimKey keyNamed(QChar c)
{
    switch (c.unicode()) {
    case 'U': return SimKey::Up;
    case 'D': return SimKey::Down;
    case 'L': return SimKey::ArrowLeft;
    case 'R': return SimKey::ArrowRight;
    default: return SimKey::Enter;
    }
}

} // namespace

// The aux output selectors and the wizard's finish screens, driven through
// the panel keys: the choices, the twins, and where ENTER, the left soft key
// and MAIN MENU lead for each caller.
class TestSimAuxSelectors : public QObject
{
    Q_OBJECT

private slots:
    void firstVisitShowsOffForBoth();
    void choicesStepWithoutWrapping_data();
    void choicesStepWithoutWrapping();
    void keysByCaller_data();
    void keysByCaller();
    void mainMenuItemReusesTheSelectors();
    void choicesOutliveTheMainMenuReset();
    void wizardStartClearsTheMainMenuFlag();
    void rightSoftKeyOpensTheOutputsSetUp();
    void finishScreensWalkToTheMainMenu();
    void writeInfoGoesBackByCaller_data();
    void writeInfoGoesBackByCaller();
};

void TestSimAuxSelectors::firstVisitShowsOffForBoth()
{
    PanelSimulatorDriver d;
    openAux1(d, QString());
    const SimState &v = d.sim().state();
    QCOMPARE(d.currentScreen(), 504);
    QCOMPARE(choices(d), QStringLiteral("OFF|OFF"));
    QCOMPARE(v.index, 0.0);
    QCOMPARE(v.index2, 0.0);
    QCOMPARE(v.aux1, QStringList({"OFF", "BAT DIV V REL-", "ON"}));
    QCOMPARE(v.aux2, QStringList({"OFF", "DIVERT DGTL F+", "ON"}));
    QCOMPARE(v.aux1Len, 2.0);
    QCOMPARE(v.aux1selection, QStringLiteral("OFF"));
    QCOMPARE(v.goTo, QStringLiteral("aux1"));
    QVERIFY(d.lcdLines().at(0).startsWith(QStringLiteral("> AUX 1")));
    QVERIFY(d.helpText().contains(QStringLiteral("Aux2 can be an input or an output")));
    QVERIFY(!d.sim().isStandIn(504));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimAuxSelectors::choicesStepWithoutWrapping_data()
{
    QTest::addColumn<QString>("keys"); // U, D, L, R, one click each
    QTest::addColumn<QList<int>>("screens"); // after each key
    QTest::addColumn<QString>("shown");      // at the end
    QTest::addColumn<QString>("goTo");
    QTest::newRow("aux1 up, up, up stays on ON")
        << "UUU" << QList<int>{505, 504, 505} << "ON|OFF" << "aux1";
    QTest::newRow("aux1 down on OFF keeps OFF, twin shown") << "D" << QList<int>{505} << "OFF|OFF" << "aux1";
    QTest::newRow("aux1 function, then aux2 ON")
        << "URUUU" << QList<int>{505, 509, 510, 509, 510} << "BAT DIV V REL-|ON" << "aux2";
    QTest::newRow("aux2 function, back to aux1")
        << "RUL" << QList<int>{509, 510, 504} << "OFF|DIVERT DGTL F+" << "aux1";
    QTest::newRow("left on aux1 and right on aux2 do nothing")
        << "LRRUR" << QList<int>{504, 509, 509, 510, 510} << "OFF|DIVERT DGTL F+" << "aux2";
    QTest::newRow("aux2 down from ON") << "RUUUDD" << QList<int>{509, 510, 509, 510, 509, 510} << "OFF|OFF"
                                       << "aux2";
}

void TestSimAuxSelectors::choicesStepWithoutWrapping()
{
    QFETCH(QString, keys);
    QFETCH(QList<int>, screens);
    QFETCH(QString, shown);
    QFETCH(QString, goTo);
    PanelSimulatorDriver d;
    openAux1(d, QString());
    QList<int> visited;
    for (QChar c : keys) {
        d.click(keyNamed(c));
        visited.append(d.currentScreen());
    }
    QCOMPARE(visited, screens);
    QCOMPARE(choices(d), shown);
    QCOMPARE(d.sim().state().goTo, goTo);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimAuxSelectors::keysByCaller_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("auxNav");
    QTest::addColumn<int>("enter");    // screen after ENTER; 0: stays, with a popup
    QTest::addColumn<int>("softLeft"); // 0: stays
    QTest::addColumn<int>("mainMenu");
    const QList<int> screens{504, 505, 509, 510};
    for (int screen : screens) {
        const QByteArray n = QByteArray::number(screen);
        QTest::newRow(n + " main menu") << screen << "yes" << 0 << 0 << 788;
        QTest::newRow(n + " hydro") << screen << "hydro" << 514 << 761 << 772;
        QTest::newRow(n + " solar") << screen << "4setUp" << 514 << 453 << 772;
        QTest::newRow(n + " wind") << screen << "" << 514 << 683 << 772;
        QTest::newRow(n + " any other flag") << screen << "YES" << 514 << 683 << 772;
    }
}

void TestSimAuxSelectors::keysByCaller()
{
    QFETCH(int, screen);
    QFETCH(QString, auxNav);
    QFETCH(int, enter);
    QFETCH(int, softLeft);
    QFETCH(int, mainMenu);
    const auto open = [&](PanelSimulatorDriver &d) {
        QVERIFY(startUp(d));
        d.sim().state().auxNav = auxNav;
        QVERIFY(d.goTo(QStringLiteral("aux1"), SCENE_5));
        QVERIFY(goToScreen(d, screen));
    };
    {
        PanelSimulatorDriver d;
        open(d);
        d.click(SimKey::Enter);
        if (!enter)
            d.click(SimKey::Enter); // one popup per press
        QCOMPARE(d.currentScreen(), enter ? enter : screen);
        QCOMPARE(d.popupCount(), enter ? 0 : 2);
    }
    {
        PanelSimulatorDriver d;
        open(d);
        d.click(SimKey::SoftLeft);
        QCOMPARE(d.currentScreen(), softLeft ? softLeft : screen);
    }
    {
        PanelSimulatorDriver d;
        open(d);
        d.click(SimKey::MainMenu);
        QCOMPARE(d.currentScreen(), mainMenu);
        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1283);
        QCOMPARE(d.sim().state().auxNav, auxNav);
        QVERIFY(d.sim().problems().isEmpty());
    }
}

// The main menu's AUX item opens the same selectors as its sub-menu.
void TestSimAuxSelectors::mainMenuItemReusesTheSelectors()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    d.click(SimKey::Enter); // the first screen's ENTER: the main-menu row
    QCOMPARE(d.currentScreen(), 772);
    for (int i = 0; i < 3; ++i)
        d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), 788);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 504);
    QCOMPARE(d.sim().state().auxNav, QStringLiteral("yes"));
    d.click(SimKey::Up);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Up);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 510);
    QCOMPARE(d.popupCount(), 1);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 510);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 788);
    d.click(SimKey::Enter);
    QCOMPARE(choices(d), QStringLiteral("BAT DIV V REL-|DIVERT DGTL F+"));
    QVERIFY(d.sim().problems().isEmpty());
}

// The choices are no part of the main-menu reset.
void TestSimAuxSelectors::choicesOutliveTheMainMenuReset()
{
    PanelSimulatorDriver d;
    openAux1(d, QStringLiteral("yes"));
    d.click(SimKey::Up);
    d.click(SimKey::Up);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Up);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 788);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 772);
    QVERIFY(d.goTo(QStringLiteral("mAux"), SCENE_13));
    d.click(SimKey::Enter);
    QCOMPARE(choices(d), QStringLiteral("ON|DIVERT DGTL F+"));
}

// After the AUX item the wizard's start empties the flag: the wind path's
// selectors lead back to its last screen.
void TestSimAuxSelectors::wizardStartClearsTheMainMenuFlag()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QVERIFY(d.goTo(QStringLiteral("mAux"), SCENE_13));
    QCOMPARE(d.sim().state().auxNav, QStringLiteral("yes"));
    d.click(SimKey::SoftLeft); // the row's first item, SETUP
    d.click(SimKey::Enter);
    d.tick(3);
    QCOMPARE(d.currentScreen(), 135);
    QCOMPARE(d.sim().state().auxNav, QString());
    QVERIFY(d.goTo(QStringLiteral("aux1"), SCENE_5));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 683);
    QCOMPARE(d.labels(), QStringList{"consult"});
}

void TestSimAuxSelectors::rightSoftKeyOpensTheOutputsSetUp()
{
    PanelSimulatorDriver d;
    openAux1(d, QString());
    d.click(SimKey::Up); // on the twin
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 530);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 504);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 549);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 509);
}

void TestSimAuxSelectors::finishScreensWalkToTheMainMenu()
{
    PanelSimulatorDriver d;
    openAux1(d, QStringLiteral("hydro"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 514);
    QCOMPARE(d.helpText(), QString());
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 519);
    QCOMPARE(d.text(QStringLiteral("macAddress_txt")), QStringLiteral("60:1D:FF:FF:FF:FF"));
    QCOMPARE(d.text(QStringLiteral("deviceID_txt")), QStringLiteral("0F01  0044"));
    QVERIFY(d.lcdLines().at(1).endsWith(QStringLiteral("0F01  0044")));
    QCOMPARE(d.helpText(), QString());
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 524);
    QCOMPARE(d.helpText(), QStringLiteral("Setup is complete.  Press ENTER to continue to the MAIN MENU."));

    // Back the same way, and no key but those moves.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 519);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 514);
    for (SimKey key : {SimKey::Up, SimKey::Down, SimKey::ArrowLeft, SimKey::ArrowRight, SimKey::SoftRight})
        QVERIFY(d.boundHandlers(key, SimInput::Click).isEmpty());
    d.click(SimKey::Enter);
    d.click(SimKey::Enter);

    // Leaving applies the main-menu reset.
    d.sim().state().currentLimit = 60;
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 772);
    QCOMPARE(d.sim().state().currentLimit, 42.9);
    QCOMPARE(d.sim().state().auxNav, QStringLiteral("hydro"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimAuxSelectors::writeInfoGoesBackByCaller_data()
{
    QTest::addColumn<QString>("auxNav");
    QTest::addColumn<int>("softLeft"); // 0: stays
    QTest::newRow("main menu") << "yes" << 0;
    QTest::newRow("hydro") << "hydro" << 761;
    QTest::newRow("solar") << "4setUp" << 453;
    QTest::newRow("wind") << "" << 683;
}

void TestSimAuxSelectors::writeInfoGoesBackByCaller()
{
    QFETCH(QString, auxNav);
    QFETCH(int, softLeft);
    for (int screen : {514, 519, 524}) {
        PanelSimulatorDriver d;
        QVERIFY(startUp(d));
        d.sim().state().auxNav = auxNav;
        QVERIFY(goToScreen(d, screen));
        d.click(SimKey::MainMenu);
        QCOMPARE(d.currentScreen(), 772);
    }
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    d.sim().state().auxNav = auxNav;
    QVERIFY(d.goTo(QStringLiteral("writeInfo"), SCENE_5));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), softLeft ? softLeft : 514);
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimAuxSelectors)
#include "tst_SimAuxSelectors.moc"
