#include <QtTest>

#include "SimChargeFixtures.h"

using namespace SimChargeFixtures;

Q_DECLARE_METATYPE(SimKey)

namespace {

const QString SCENE_13 = QStringLiteral("Scene 13");

// The grid's moves: for each item, where left, right, up and down lead (0:
// nowhere, the item stays).
struct Moves
{
    int screen;
    const char *label;
    const char *caption;
    int left, right, up, down;
};

const Moves GRID[] = {
    {820, "vlts", "VOLTS", 0, 821, 0, 823},
    {821, "chgT", "TIME", 820, 822, 0, 824},
    {822, "tCp", "T-COMP", 821, 823, 0, 825},
    {823, "eqG", "EQ", 822, 824, 820, 0},
    {824, "endAs", "END AMPS", 823, 826, 822, 0},
    {825, "typ", "TYPE", 824, 826, 822, 826},
    {826, "lmts", "LIMITS", 824, 0, 824, 0},
};

} // namespace

// The charge menu's grid: seven items, moves that are not symmetric, the
// editors ENTER opens, the LIMITS editor from the right soft key, and the
// way up from every editor to its item.
class TestSimChargeMenu : public QObject
{
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
    void walksOfTheGrid();
    void enterOpensTheItemsEditor_data();
    void enterOpensTheItemsEditor();
    void rightSoftKeyOpensLimits();
    void upAndOutOfTheGrid();
    void typeUsesTheWizardsChemistryScreens();
    void editorsLeadUpToTheirItem_data();
    void editorsLeadUpToTheirItem();
};

void TestSimChargeMenu::moves_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("to");
    for (const Moves &item : GRID) {
        const QList<QPair<SimKey, int>> keys = {
            {SimKey::ArrowLeft, item.left}, {SimKey::ArrowRight, item.right}, {SimKey::Up, item.up},
            {SimKey::Down, item.down}};
        const char *names[] = {"left", "right", "up", "down"};
        for (int k = 0; k < keys.size(); ++k) {
            QTest::addRow("%s %s", item.caption, names[k])
                << QString::fromLatin1(item.label) << keys[k].first << (keys[k].second ? keys[k].second : item.screen);
        }
    }
}

void TestSimChargeMenu::moves()
{
    QFETCH(QString, label);
    QFETCH(SimKey, key);
    QFETCH(int, to);
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, label));
    QVERIFY(d.helpText().isEmpty());
    QVERIFY(d.helpTitle().isEmpty());
    d.click(key);
    QCOMPARE(d.currentScreen(), to);
    QVERIFY(!d.isPlaying());
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimChargeMenu::walksOfTheGrid()
{
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    // Right from VOLTS runs through TIME and T-COMP on to EQ.
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        d.click(SimKey::ArrowRight);
        seen.append(d.currentScreen());
    }
    QCOMPARE(seen, (QList<int>{821, 822, 823}));
    // Every item's screen shows the grid with its own item.
    for (const Moves &item : GRID) {
        QVERIFY(d.goTo(QLatin1String(item.label), SCENE_13));
        QVERIFY(d.lcdLines().join(u'|').contains(QLatin1String(item.caption)));
        QCOMPARE(d.labels(), QStringList{QLatin1String(item.label)});
    }
}

void TestSimChargeMenu::enterOpensTheItemsEditor_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("opens");
    QTest::addColumn<QString>("label");
    QTest::newRow("VOLTS: equalize volts") << 820 << 869 << "volts";
    QTest::newRow("TIME: minimum absorb time") << 821 << 876 << "absMin";
    QTest::newRow("T-COMP: temperature compensation") << 822 << 900 << "tComp";
    QTest::newRow("EQ: the equalize request") << 823 << 916 << "eqGo";
    QTest::newRow("END AMPS") << 824 << 926 << "endA-Soc";
    QTest::newRow("TYPE: the wizard's battery chemistry") << 825 << 202 << "batChem";
    QTest::newRow("LIMITS") << 826 << 939 << "limits";
}

void TestSimChargeMenu::enterOpensTheItemsEditor()
{
    QFETCH(int, item);
    QFETCH(int, opens);
    QFETCH(QString, label);
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    QVERIFY(SimFixtures::goToScreen(d, item));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), opens);
    QVERIFY(d.labels().contains(label));
    const SimState &v = d.sim().state();
    QCOMPARE(v.batChemNav, item == 825 ? Sim::Text(QStringLiteral("Yes")) : Sim::Text());
    QCOMPARE(v.loginNav, item == 826 ? Sim::Text(QStringLiteral("limit")) : Sim::Text());
    QCOMPARE(d.popupCount(), 0);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimChargeMenu::rightSoftKeyOpensLimits()
{
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    for (const Moves &item : GRID) {
        QVERIFY(d.goTo(QLatin1String(item.label), SCENE_13));
        d.setField(QStringLiteral("loginNav"), QStringLiteral("quickSet"));
        d.click(SimKey::SoftRight);
        if (item.screen == 826) {
            QCOMPARE(d.currentScreen(), 826);
            QCOMPARE(d.field(QStringLiteral("loginNav")).toString(), QStringLiteral("quickSet"));
        } else {
            QCOMPARE(d.currentScreen(), 939);
            QCOMPARE(d.field(QStringLiteral("loginNav")).toString(), QStringLiteral("limit"));
        }
    }
}

void TestSimChargeMenu::upAndOutOfTheGrid()
{
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    for (const Moves &item : GRID) {
        for (SimKey key : {SimKey::MainMenu, SimKey::SoftLeft}) {
            QVERIFY(d.goTo(QLatin1String(item.label), SCENE_13));
            d.click(key);
            QCOMPARE(d.currentScreen(), 778); // the CHARGE item, not the row's first screen
        }
        QVERIFY(d.goTo(QLatin1String(item.label), SCENE_13));
        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1283);
    }
}

void TestSimChargeMenu::typeUsesTheWizardsChemistryScreens()
{
    PanelSimulatorDriver d;
    QVERIFY(toScreen(d, QStringLiteral("typ")));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 202);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 825);
    // The flag stays: the chemistry screens lead back here later too...
    d.click(SimKey::MainMenu);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
    QVERIFY(d.goTo(QStringLiteral("batChem"), QStringLiteral("Scene 1")));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 825);
    // ... until the set-up wizard starts again from the row's SETUP item.
    d.click(SimKey::MainMenu);
    d.click(SimKey::MainMenu);
    d.click(SimKey::Enter);
    QVERIFY(d.runUntilStopped());
    QCOMPARE(d.currentScreen(), 135);
    QCOMPARE(d.field(QStringLiteral("batChemNav")).toString(), QString());
    QVERIFY(d.goTo(QStringLiteral("batChem"), QStringLiteral("Scene 1")));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
}

void TestSimChargeMenu::editorsLeadUpToTheirItem_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("item");
    const QList<QPair<QList<int>, int>> groups = {
        {{869, 870, 871, 950, 951, 952}, 820}, {{876, 880, 885, 889}, 821}, {{900, 904, 905, 906}, 822},
        {{916, 917}, 823}, {{926, 927, 928}, 824}, {{939, 940, 941}, 826},
        // One level further in: the quick set, the view, the second time page and the state of charge.
        {{946}, 869}, {{909}, 900}, {{894}, 889}, {{933}, 926},
    };
    for (const auto &[editors, item] : groups) {
        for (int editor : editors)
            QTest::addRow("%d", editor) << editor << item;
    }
}

void TestSimChargeMenu::editorsLeadUpToTheirItem()
{
    QFETCH(int, editor);
    QFETCH(int, item);
    PanelSimulatorDriver d;
    QVERIFY(toChargeGrid(d));
    QVERIFY(SimFixtures::goToScreen(d, editor));
    QCOMPARE(d.currentScreen(), editor);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), item);
    QVERIFY(SimFixtures::goToScreen(d, editor));
    d.click(SimKey::Status);
    QCOMPARE(d.currentScreen(), 1283);
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimChargeMenu)
#include "tst_SimChargeMenu.moc"
