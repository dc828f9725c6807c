#include <QtTest>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;
using namespace SimSceneName;

// The wizard's energy-source branches walked by their keys: from the choice
// of source to the aux selector, and back by the left soft keys.
class TestSimWizardBranchWalk : public QObject
{
    Q_OBJECT

private slots:
    void toTheAuxSelectorAndBack_data();
    void toTheAuxSelectorAndBack();
    void solarByEnterToTheWriteInfoAndBack();
    void hydroKeys_data();
    void hydroKeys();
};

namespace {

struct Step
{
    SimKey key;
    int screen; // where the key lands
};

using Steps = QList<Step>;

constexpr int AUX_SELECTOR = 504;

// A fresh pass of the wizard after a visit to the main menu's AUX item, on
// to the energy-source choice from the equalize time.
bool toTheEnergySource(PanelSimulatorDriver &d)
{
    if (!startUp(d))
        return false;
    d.sim().state().auxNav = QStringLiteral("yes");
    d.sim().state().myNav = std::nullopt;
    if (!d.goTo(QStringLiteral("myEnd"), SCENE_1) || !d.goTo(QStringLiteral("6E"), SCENE_6))
        return false;
    d.click(SimKey::Enter);
    return d.currentScreen() == 253;
}

} // namespace

Q_DECLARE_METATYPE(Steps)

void TestSimWizardBranchWalk::toTheAuxSelectorAndBack_data()
{
    QTest::addColumn<Steps>("out");
    QTest::addColumn<Steps>("back");
    QTest::addColumn<int>("consult");  // the screen the aux selector's left soft key returns to
    QTest::addColumn<QString>("myNav2");
    QTest::addColumn<QString>("auxNav");
    QTest::addColumn<QVariant>("myNav");

    // 253 is shown first, from the equalize time.
    QTest::newRow("wind, a listed turbine, no Brindor cable")
        << Steps{{SimKey::ArrowRight, 254}, {SimKey::Enter, 608},     {SimKey::Down, 609},
                 {SimKey::Enter, 626},      {SimKey::Down, 627},      {SimKey::Enter, 703},
                 {SimKey::Enter, 708},      {SimKey::ArrowRight, 709}, {SimKey::Enter, 719},
                 {SimKey::Enter, 683},      {SimKey::Enter, AUX_SELECTOR}}
        << Steps{{SimKey::SoftLeft, 703}, {SimKey::SoftLeft, 627}, {SimKey::SoftLeft, 609}, {SimKey::SoftLeft, 254}}
        << 683 << "wind" << "" << QVariant(QStringLiteral("wind"));
    QTest::newRow("wind, the Other turbine, Brindor not answering")
        << Steps{{SimKey::ArrowRight, 254}, {SimKey::Enter, 608},      {SimKey::Down, 609},  {SimKey::Down, 610},
                 {SimKey::Down, 611},       {SimKey::Down, 612},       {SimKey::Down, 613},  {SimKey::Down, 614},
                 {SimKey::Enter, 664},      {SimKey::Enter, 669},      {SimKey::Enter, 674}, {SimKey::Enter, 679},
                 {SimKey::Enter, 703},      {SimKey::Enter, 708},      {SimKey::Enter, 714}, {SimKey::ArrowRight, 715},
                 {SimKey::Enter, 724},      {SimKey::Enter, 683},      {SimKey::Enter, AUX_SELECTOR}}
        << Steps{{SimKey::SoftLeft, 703}, {SimKey::SoftLeft, 664}, {SimKey::SoftLeft, 614}, {SimKey::SoftLeft, 254}}
        << 683 << "wind" << "" << QVariant(QStringLiteral("wind"));
    QTest::newRow("hydro")
        << Steps{{SimKey::ArrowRight, 254}, {SimKey::ArrowRight, 255}, {SimKey::Enter, 757}, {SimKey::Enter, 761},
                 {SimKey::Enter, AUX_SELECTOR}}
        << Steps{{SimKey::SoftLeft, 757}, {SimKey::SoftLeft, 255}}
        << 761 << "hydro" << "hydro" << QVariant();
}

void TestSimWizardBranchWalk::toTheAuxSelectorAndBack()
{
    QFETCH(Steps, out);
    QFETCH(Steps, back);
    QFETCH(int, consult);
    QFETCH(QString, myNav2);
    QFETCH(QString, auxNav);
    QFETCH(QVariant, myNav);
    PanelSimulatorDriver d;
    QVERIFY(toTheEnergySource(d)); // the wizard's start clears `auxNav`
    const SimState &v = d.sim().state();
    for (const Step &step : out) {
        d.click(step.key);
        QCOMPARE(d.currentScreen(), step.screen);
        QVERIFY(!d.isPlaying());
    }
    QCOMPARE(d.currentScene(), SCENE_5);
    QCOMPARE(v.myNav2, myNav2);
    QCOMPARE(v.auxNav, auxNav);
    QCOMPARE(v.myNav, myNav.isValid() ? Sim::Text(myNav.toString()) : std::nullopt);

    // The aux selector's left soft key returns by `auxNav` to the branch's
    // consult screen.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), consult);
    for (const Step &step : back) {
        d.click(step.key);
        QCOMPARE(d.currentScreen(), step.screen);
    }
    QCOMPARE(v.myNav2, QString::fromLatin1(back.constLast().screen == 255 ? "hydro" : "wind"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardBranchWalk::solarByEnterToTheWriteInfoAndBack()
{
    // The solar branch passes no consult screen: its output breaker hands
    // over to the write-info screen and marks the way back in `auxNav`.
    PanelSimulatorDriver d;
    QVERIFY(toTheEnergySource(d));
    const SimState &v = d.sim().state();
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 273);
    QList<int> passed{253};
    for (int i = 0; i < 60 && !d.labels().contains(QStringLiteral("writeInfo")); ++i) {
        passed.append(d.currentScreen());
        d.click(SimKey::Enter);
    }
    QVERIFY(d.labels().contains(QStringLiteral("writeInfo")));
    QCOMPARE(passed.constLast(), 453);
    QCOMPARE(v.myNav2, QStringLiteral("solar"));
    QCOMPARE(v.auxNav, QStringLiteral("4setUp"));
    // Back the way it came, screen by screen.
    while (!passed.isEmpty()) {
        d.click(SimKey::SoftLeft);
        QCOMPARE(d.currentScreen(), passed.takeLast());
    }
    QCOMPARE(v.myNav2, QStringLiteral("solar"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardBranchWalk::hydroKeys_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("target");
    QTest::newRow("power: ENTER") << 757 << SimKey::Enter << 761;
    QTest::newRow("power: back") << 757 << SimKey::SoftLeft << 255;
    QTest::newRow("consult: ENTER") << 761 << SimKey::Enter << AUX_SELECTOR;
    QTest::newRow("consult: back") << 761 << SimKey::SoftLeft << 757;
    QTest::newRow("power: MAIN MENU") << 757 << SimKey::MainMenu << 772;
    QTest::newRow("consult: STATUS") << 761 << SimKey::Status << 1283;
    QTest::newRow("power: no arrows") << 757 << SimKey::ArrowRight << 757;
}

void TestSimWizardBranchWalk::hydroKeys()
{
    QFETCH(int, screen);
    QFETCH(SimKey, key);
    QFETCH(int, target);
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    SimState &v = d.sim().state();
    QVERIFY(goToScreen(d, screen));
    const Sim::Text before = v.auxNav;
    QCOMPARE(d.text(QStringLiteral("hydroWatt_txt")).isEmpty(), screen != 757);
    d.click(key);
    QCOMPARE(d.currentScreen(), target);
    QVERIFY(!d.isPlaying());
    // Only the consult screen's ENTER marks the hydro path for the aux screens.
    QCOMPARE(v.auxNav, target == AUX_SELECTOR ? Sim::Text(QStringLiteral("hydro")) : before);
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimWizardBranchWalk)
#include "tst_SimWizardBranchWalk.moc"
