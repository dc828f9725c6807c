#include <QtTest>

#include <functional>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;

namespace {

// A stop of a walk: the screen an ENTER reaches and what it must show there.
struct Stop
{
    int screen;
    std::function<void(PanelSimulatorDriver &)> check = {};
};

std::function<void(PanelSimulatorDriver &)> shows(const char *field, const char *text)
{
    return [field, text](PanelSimulatorDriver &d) { QCOMPARE(d.text(QLatin1String(field)), QLatin1String(text)); };
}

// Clicks ENTER once per stop, checking each screen reached.
void walk(PanelSimulatorDriver &d, const QList<Stop> &stops)
{
    for (const Stop &stop : stops) {
        d.click(SimKey::Enter);
        QVERIFY2(d.currentScreen() == stop.screen, qPrintable(QStringLiteral("ENTER reached %1, not %2")
                                                                  .arg(d.currentScreen())
                                                                  .arg(stop.screen)));
        QVERIFY(!d.isPlaying());
        if (stop.check)
            stop.check(d);
        if (QTest::currentTestFailed())
            return;
    }
}

// The battery, charge-limit and energy-source screens as the wizard walks
// them from the chemistry screens on with the start-up values.
QList<Stop> fromTheChemistry(const char *currentLimit)
{
    return {
        {209, shows("batVolts_txt", "24")},
        {213},
        {218, shows("myNum2_txt", "310")},
        {225, shows("batVolts2_txt", "6")},
        {236, shows("myText_txt", "24")},
        {241, shows("ampHours_txt", "1860")},
        {575, shows("currentLimit_txt", currentLimit)},
        {580, shows("myText_txt", "28.6")},
        {585, shows("myText_txt", "120")},
        {590, shows("myText_txt", "27.1")},
        {595, shows("myText_txt", "31.4")},
        {600, shows("myText_txt", "120")},
        {253, [](PanelSimulatorDriver &d) { QCOMPARE(d.sim().state().myNav2, QStringLiteral("solar")); }},
        {273},
    };
}

} // namespace

// The set-up wizard walked with ENTER alone, from a fresh start.
class TestSimWizardWalk : public QObject
{
    Q_OBJECT

private slots:
    void thirtyEntersFromTheFirstScreenReachTheSolarArray();
    void typeItemWalksOnToTheSolarArray();
};

void TestSimWizardWalk::thirtyEntersFromTheFirstScreenReachTheSolarArray()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    QList<Stop> stops = {
        {772}, {135}, {139}, {144}, {149}, {154},
        {160, [](PanelSimulatorDriver &w) { QCOMPARE(w.sim().state().currentLimit, 80.0); }},
        {166}, {171}, {180}, {185},
        {186,
         [](PanelSimulatorDriver &w) {
             QCOMPARE(w.sim().state().lat, 47.32);
             QCOMPARE(w.sim().state().long_, 122.18);
         }},
        {193}, {194}, {198}, {202},
    };
    stops.append(fromTheChemistry("80"));
    QCOMPARE(stops.size(), 30);

    // Every screen of the walk is built, the solar array's first one too.
    for (const Stop &stop : std::as_const(stops))
        QVERIFY2(!d.sim().isStandIn(stop.screen), qPrintable(QStringLiteral("screen %1 is a stand-in").arg(stop.screen)));

    walk(d, stops);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardWalk::typeItemWalksOnToTheSolarArray()
{
    // The charge menu's TYPE item opens the chemistry screens; from there the
    // wizard's chain runs on with the current limit the main-menu row left.
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 772);
    QVERIFY(d.goTo(QStringLiteral("typ"), SimSceneName::SCENE_13));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 202);
    walk(d, fromTheChemistry("42.9"));
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimWizardWalk)
#include "tst_SimWizardWalk.moc"
