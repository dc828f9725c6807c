#include <QtTest>

#include "SimFixtures.h"
#include "simulator/screens/ScreensWizardChargeLimits.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;

namespace {

const QString SCENE_1 = SimSceneName::SCENE_1;
const QString SCENE_6 = SimSceneName::SCENE_6;

QString text(double value)
{
    return Sim::numberText(value);
}

// A fresh simulator with a model and bank voltage, stopped on the first screen.
void startWith(PanelSimulatorDriver &d, const QString &model, double bankVolts)
{
    QVERIFY(startUp(d));
    d.sim().state().modelNum = model;
    d.sim().state().batVolts = bankVolts;
}

// The texts a held key shows, one per refresh.
QStringList hold(PanelSimulatorDriver &d, SimKey key, const QString &field, int refreshes)
{
    QStringList shown;
    d.press(key);
    for (int i = 0; i < refreshes; ++i) {
        d.tick();
        shown.append(d.text(field));
    }
    d.release(key);
    return shown;
}

} // namespace

// The charge-limit screens of the set-up wizard: the table and bounds worked
// alone, the steppers and the chain driven through the panel keys.
class TestSimWizardChargeLimits : public QObject
{
    Q_OBJECT

private slots:
    void chargeCurrentLimit_data();
    void chargeCurrentLimit();
    void voltsRanges_data();
    void voltsRanges();

    void screensOpenWithTheirProposals_data();
    void screensOpenWithTheirProposals();
    void currentLimitSteps_data();
    void currentLimitSteps();
    void currentLimitIsBoundedWithoutATableValue();
    void chargeVoltsSteps_data();
    void chargeVoltsSteps();
    void equalizeStopsAtTheAbsorbVolts();
    void timesReachTheirBounds();
    void chainForwardAndBack();
    void anEditSurvivesOnlyGoingForward();
    void backFromTheFirstScreen_data();
    void backFromTheFirstScreen();
};

void TestSimWizardChargeLimits::chargeCurrentLimit_data()
{
    QTest::addColumn<QString>("model"); // "-": no model stored
    QTest::addColumn<double>("bank");
    QTest::addColumn<double>("limit");
    QTest::newRow("150 at 48 V") << "VANTREL 150" << 48.0 << 85.0;
    QTest::newRow("200 at 48 V") << "VANTREL 200" << 48.0 << 66.0;
    QTest::newRow("250 at 48 V") << "VANTREL 250" << 48.0 << 57.0;
    QTest::newRow("QX at 48 V") << "VANTREL 250 QX" << 48.0 << 46.0;
    QTest::newRow("150 at 60 V") << "VANTREL 150" << 60.0 << 80.0;
    QTest::newRow("200 at 60 V") << "VANTREL 200" << 60.0 << 60.0;
    QTest::newRow("250 at 60 V") << "VANTREL 250" << 60.0 << 54.0;
    QTest::newRow("QX at 60 V") << "VANTREL 250 QX" << 60.0 << 45.0;
    QTest::newRow("250 at 12 V is below its 24 V limit") << "VANTREL 250" << 12.0 << 63.0;
    QTest::newRow("250 at 24 V") << "VANTREL 250" << 24.0 << 64.0;
    QTest::newRow("150 at 12 V") << "VANTREL 150" << 12.0 << 97.0;
    QTest::newRow("150 at 72 V") << "VANTREL 150" << 72.0 << 75.0;
    QTest::newRow("QX at 84 V") << "VANTREL 250 QX" << 84.0 << 43.0;
    QTest::newRow("QX at 120 V") << "VANTREL 250 QX" << 120.0 << 40.0;
    // No value in the table: the model's lowest limit, never none.
    QTest::newRow("150 at 84 V") << "VANTREL 150" << 84.0 << 75.0;
    QTest::newRow("200 at 120 V") << "VANTREL 200" << 120.0 << 55.0;
    QTest::newRow("250 at 96 V") << "VANTREL 250" << 96.0 << 50.0;
    QTest::newRow("150, no bank voltage") << "VANTREL 150" << Sim::UNSET << 75.0;
    QTest::newRow("150, no multiple of 12") << "VANTREL 150" << 30.0 << 75.0;
    QTest::newRow("QX above its table") << "VANTREL 250 QX" << 132.0 << 40.0;
    QTest::newRow("an unknown model") << "VANTREL 300" << 24.0 << 40.0;
    QTest::newRow("no model") << "-" << 24.0 << 40.0;
}

void TestSimWizardChargeLimits::chargeCurrentLimit()
{
    QFETCH(QString, model);
    QFETCH(double, bank);
    QFETCH(double, limit);
    const Sim::Text stored = model == QLatin1String("-") ? Sim::Text() : Sim::Text(model);
    QCOMPARE(SimChargeLimits::chargeCurrentLimit(stored, bank), limit);
}

void TestSimWizardChargeLimits::voltsRanges_data()
{
    QTest::addColumn<double>("bank");
    QTest::addColumn<QString>("absorb"); // proposed, lower, upper
    QTest::addColumn<QString>("floatVolts");
    QTest::addColumn<QString>("equalize"); // proposed, upper
    QTest::newRow("12 V") << 12.0 << "14.3 13.566 15" << "13.6 12.882 15" << "15.7 17";
    QTest::newRow("24 V") << 24.0 << "28.6 27.132 30" << "27.1 25.764 29" << "31.4 34";
    QTest::newRow("48 V") << 48.0 << "57.1 54.264 60" << "54.2 51.528 57" << "62.9 67";
    QTest::newRow("72 V") << 72.0 << "85.7 81.396 90" << "81.4 77.292 86" << "94.3 100";
    QTest::newRow("84 V") << 84.0 << "100 94.962 105" << "94.9 90.174 100" << "110 116";
    QTest::newRow("120 V") << 120.0 << "142.8 135.66 150" << "135.6 128.82 143" << "157.2 166";
}

void TestSimWizardChargeLimits::voltsRanges()
{
    QFETCH(double, bank);
    QFETCH(QString, absorb);
    QFETCH(QString, floatVolts);
    QFETCH(QString, equalize);
    const auto line = [](const SimChargeLimits::VoltsRange &r) {
        return QStringList{text(r.proposed), text(r.lower), text(r.upper)}.join(QLatin1Char(' '));
    };
    QCOMPARE(line(SimChargeLimits::absorbVolts(bank)), absorb);
    QCOMPARE(line(SimChargeLimits::floatVolts(bank)), floatVolts);
    const SimChargeLimits::VoltsRange eq = SimChargeLimits::equalizeVolts(bank, 54.264);
    QCOMPARE(text(eq.proposed) + QLatin1Char(' ') + text(eq.upper), equalize);
    QCOMPARE(eq.lower, 54.264);
}

void TestSimWizardChargeLimits::screensOpenWithTheirProposals_data()
{
    QTest::addColumn<double>("bank");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("bounds"); // myMin myMax myUnit
    QTest::newRow("absorb at 12 V") << 12.0 << 580 << "14.3" << "13.566 15 0.1";
    QTest::newRow("float at 12 V") << 12.0 << 590 << "13.6" << "12.882 15 0.1";
    QTest::newRow("absorb at 48 V") << 48.0 << 580 << "57.1" << "54.264 60 0.1";
    QTest::newRow("float at 48 V") << 48.0 << 590 << "54.2" << "51.528 57 0.1";
    QTest::newRow("absorb at 84 V") << 84.0 << 580 << "100" << "94.962 105 0.1";
    QTest::newRow("absorb time") << 24.0 << 585 << "120" << "0 480 10";
    QTest::newRow("equalize time") << 24.0 << 600 << "120" << "0 480 10";
}

void TestSimWizardChargeLimits::screensOpenWithTheirProposals()
{
    QFETCH(double, bank);
    QFETCH(int, screen);
    QFETCH(QString, shown);
    QFETCH(QString, bounds);
    PanelSimulatorDriver d;
    startWith(d, QStringLiteral("VANTREL 150"), bank);
    const SimState &v = d.sim().state();
    QVERIFY(goToScreen(d, screen));
    QCOMPARE(d.text(QStringLiteral("myText_txt")), shown);
    QCOMPARE(QStringList({text(v.myMin), text(v.myMax), text(v.myUnit)}).join(QLatin1Char(' ')), bounds);
    QVERIFY(d.lcdLines().at(1).contains(shown));
    QCOMPARE(d.sim().helpField(), QStringLiteral("note_txt"));
    QVERIFY(!d.helpText().isEmpty());
    QVERIFY(!d.helpText().contains(SimHelp::SIMULATION_NOTE));
}

void TestSimWizardChargeLimits::currentLimitSteps_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<double>("bank");
    QTest::addColumn<double>("opens");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<QStringList>("lastShown");
    QTest::newRow("150 at 72 V opens above its bound, up")
        << "VANTREL 150" << 72.0 << 80.0 << SimKey::Up << 2 << QStringList{"75", "75"};
    QTest::newRow("150 at 72 V, down") << "VANTREL 150" << 72.0 << 80.0 << SimKey::Down << 1 << QStringList{"79"};
    QTest::newRow("from the main menu's 42.9, up")
        << "VANTREL 150" << 48.0 << 42.9 << SimKey::Up << 45 << QStringList{"84.9", "85.9", "85", "85"};
    QTest::newRow("from the main menu's 42.9, down")
        << "VANTREL 150" << 48.0 << 42.9 << SimKey::Down << 25 << QStringList{"20.9", "19.9", "20", "20"};
    QTest::newRow("QX at 120 V") << "VANTREL 250 QX" << 120.0 << 38.0 << SimKey::Up << 3
                                 << QStringList{"39", "40", "40"};
}

void TestSimWizardChargeLimits::currentLimitSteps()
{
    QFETCH(QString, model);
    QFETCH(double, bank);
    QFETCH(double, opens);
    QFETCH(SimKey, key);
    QFETCH(int, refreshes);
    QFETCH(QStringList, lastShown);
    PanelSimulatorDriver d;
    startWith(d, model, bank);
    d.sim().state().currentLimit = opens;
    QVERIFY(d.goTo(1, SCENE_6));
    QCOMPARE(d.text(QStringLiteral("currentLimit_txt")), text(opens)); // not brought within bounds
    QCOMPARE(d.sim().state().myMin, 20.0);
    const QStringList shown = hold(d, key, QStringLiteral("currentLimit_txt"), refreshes);
    QCOMPARE(shown.mid(shown.size() - lastShown.size()), lastShown);
    QCOMPARE(text(d.sim().state().currentLimit), lastShown.last());
}

void TestSimWizardChargeLimits::currentLimitIsBoundedWithoutATableValue()
{
    // A bank voltage above 72 V kept from a QX after the model was changed:
    // the table has no value, and the editing screen shown before left its
    // own bound behind. The current still stops at the model's lowest limit.
    PanelSimulatorDriver d;
    startWith(d, QStringLiteral("VANTREL 250 QX"), 96.0);
    QVERIFY(d.goTo(QStringLiteral("equalTime"), SCENE_6));
    QCOMPARE(d.sim().state().myMax, 480.0);
    d.sim().state().modelNum = QStringLiteral("VANTREL 200");
    d.sim().state().currentLimit = 66;
    QVERIFY(d.goTo(1, SCENE_6));
    QCOMPARE(d.sim().state().myMax, 55.0);
    const QStringList shown = hold(d, SimKey::Up, QStringLiteral("currentLimit_txt"), 200);
    QCOMPARE(shown.first(), QStringLiteral("55"));
    QCOMPARE(shown.last(), QStringLiteral("55"));
    QCOMPARE(d.sim().state().currentLimit, 55.0);

    // And with the generic bound never set at all.
    PanelSimulatorDriver fresh;
    startWith(fresh, QStringLiteral("VANTREL 150"), 108.0);
    fresh.sim().state().currentLimit = 60;
    QVERIFY(fresh.goTo(1, SCENE_6));
    QCOMPARE(hold(fresh, SimKey::Up, QStringLiteral("currentLimit_txt"), 100).last(), QStringLiteral("75"));
}

void TestSimWizardChargeLimits::chargeVoltsSteps_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<double>("bank");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<QStringList>("lastShown");
    // Stepped values are rounded; a value set to a bound keeps it as it is.
    QTest::newRow("absorb at 48 V, up") << 580 << 48.0 << SimKey::Up << 31 << QStringList{"59.9", "60", "60", "60"};
    QTest::newRow("absorb at 48 V, down") << 580 << 48.0 << SimKey::Down << 31
                                          << QStringList{"54.4", "54.3", "54.2", "54.264", "54.264"};
    QTest::newRow("float at 12 V, down past the bound") << 590 << 12.0 << SimKey::Down << 10
                                                        << QStringList{"12.9", "12.8", "12.882", "12.882"};
    QTest::newRow("float at 48 V, up") << 590 << 48.0 << SimKey::Up << 29 << QStringList{"56.9", "57", "57"};
    // Equalize rounds also what it sets to a bound.
    QTest::newRow("equalize at 12 V, up") << 595 << 12.0 << SimKey::Up << 14 << QStringList{"16.9", "17", "17"};
}

void TestSimWizardChargeLimits::chargeVoltsSteps()
{
    QFETCH(int, screen);
    QFETCH(double, bank);
    QFETCH(SimKey, key);
    QFETCH(int, refreshes);
    QFETCH(QStringList, lastShown);
    PanelSimulatorDriver d;
    startWith(d, QStringLiteral("VANTREL 150"), bank);
    QVERIFY(d.goTo(1, SCENE_6));
    // Walk the chain to the screen, so equalize finds the absorb volts proposed.
    while (d.currentScreen() != screen)
        d.click(SimKey::Enter);
    const QStringList shown = hold(d, key, QStringLiteral("myText_txt"), refreshes);
    QCOMPARE(shown.mid(shown.size() - lastShown.size()), lastShown);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardChargeLimits::equalizeStopsAtTheAbsorbVolts()
{
    PanelSimulatorDriver d;
    startWith(d, QStringLiteral("VANTREL 150"), 48.0);
    QVERIFY(d.goTo(QStringLiteral("batCharge"), SCENE_6));
    QCOMPARE(hold(d, SimKey::Up, QStringLiteral("myText_txt"), 40).last(), QStringLiteral("60"));
    for (int i = 0; i < 3; ++i)
        d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 595);
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("62.9"));
    QCOMPARE(d.sim().state().myMin, 60.0);
    const QStringList shown = hold(d, SimKey::Down, QStringLiteral("myText_txt"), 40);
    QCOMPARE(shown.first(), QStringLiteral("62.8"));
    QCOMPARE(shown.mid(27, 3), (QStringList{"60.1", "60", "60"}));
    QCOMPARE(shown.last(), QStringLiteral("60"));
    // Float may stand above absorb: nothing compares them.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 590);
    QCOMPARE(hold(d, SimKey::Up, QStringLiteral("myText_txt"), 40).last(), QStringLiteral("57"));
}

void TestSimWizardChargeLimits::timesReachTheirBounds()
{
    for (const char *label : {"chargeTime", "equalTime"}) {
        PanelSimulatorDriver d;
        startWith(d, QStringLiteral("VANTREL 150"), 24.0);
        QVERIFY(d.goTo(QLatin1String(label), SCENE_6));
        QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("120"));
        QCOMPARE(hold(d, SimKey::Up, QStringLiteral("myText_txt"), 40).mid(34, 3), (QStringList{"470", "480", "480"}));
        QCOMPARE(hold(d, SimKey::Down, QStringLiteral("myText_txt"), 50).last(), QStringLiteral("0"));
        // Every entry proposes 120 again.
        d.click(SimKey::SoftLeft);
        d.click(SimKey::Enter);
        QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("120"));
    }
}

void TestSimWizardChargeLimits::chainForwardAndBack()
{
    PanelSimulatorDriver d;
    startWith(d, QStringLiteral("VANTREL 150"), 24.0);
    QVERIFY(d.goTo(1, SCENE_6));
    struct Step
    {
        int screen;
        const char *label; // nullptr: none
    };
    const Step forward[] = {{580, "batCharge"}, {585, "chargeTime"}, {590, "floatVolt"}, {595, "equalVolt"},
                            {600, "equalTime"}, {253, "solar"}};
    for (const Step &step : forward) {
        d.click(SimKey::Enter);
        QCOMPARE(d.currentScreen(), step.screen);
        QVERIFY(d.labels().contains(QLatin1String(step.label)));
    }
    QVERIFY(d.goTo(QStringLiteral("6E"), SCENE_6));
    for (int screen : {595, 590, 585, 580, 575}) {
        d.click(SimKey::SoftLeft);
        QCOMPARE(d.currentScreen(), screen);
    }
    // MAIN MENU, STATUS, and the keys the chain leaves unbound.
    for (int screen : {575, 580, 585, 590, 595, 600}) {
        QVERIFY(goToScreen(d, screen));
        for (SimKey key : {SimKey::SoftRight, SimKey::ArrowLeft, SimKey::ArrowRight}) {
            d.click(key);
            QCOMPARE(d.currentScreen(), screen);
        }
        d.click(SimKey::MainMenu);
        QCOMPARE(d.currentScreen(), 772);
        QVERIFY(goToScreen(d, screen));
        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1283);
    }
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardChargeLimits::anEditSurvivesOnlyGoingForward()
{
    PanelSimulatorDriver d;
    startWith(d, QStringLiteral("VANTREL 150"), 24.0);
    SimState &v = d.sim().state();
    v.currentLimit = 80;
    QVERIFY(d.goTo(1, SCENE_6));
    hold(d, SimKey::Down, QStringLiteral("currentLimit_txt"), 5);
    QCOMPARE(v.currentLimit, 75.0);
    d.click(SimKey::Enter);
    hold(d, SimKey::Up, QStringLiteral("myText_txt"), 3);
    QCOMPARE(v.batCharge, 28.9);
    d.click(SimKey::Enter);
    QCOMPARE(v.batCharge, 28.9); // kept going forward
    // Back to the absorb screen: its proposal replaces the edit.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 580);
    QCOMPARE(v.batCharge, 28.6);
    // The current limit alone survives re-entry.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.text(QStringLiteral("currentLimit_txt")), QStringLiteral("75"));
    // Until the main-menu row resets it.
    d.click(SimKey::MainMenu);
    QCOMPARE(v.currentLimit, 42.9);
}

void TestSimWizardChargeLimits::backFromTheFirstScreen_data()
{
    QTest::addColumn<QString>("myNav4"); // "-": unset
    QTest::addColumn<QString>("myNav2");
    QTest::addColumn<int>("target");
    QTest::newRow("bank capacity first") << "capacity" << "hydro" << 246;
    QTest::newRow("Brindor without a cable") << "totAmpHours" << "brindorNo" << 704;
    QTest::newRow("Brindor with communication") << "totAmpHours" << "comYes" << 714;
    QTest::newRow("hydro") << "totAmpHours" << "hydro" << 757;
    QTest::newRow("solar") << "totAmpHours" << "solar" << 241;
    QTest::newRow("wind") << "totAmpHours" << "wind" << 241;
    QTest::newRow("nothing set yet") << "-" << "-" << 241;
}

void TestSimWizardChargeLimits::backFromTheFirstScreen()
{
    QFETCH(QString, myNav4);
    QFETCH(QString, myNav2);
    QFETCH(int, target);
    PanelSimulatorDriver d;
    startWith(d, QStringLiteral("VANTREL 150"), 24.0);
    SimState &v = d.sim().state();
    if (myNav4 != QLatin1String("-"))
        v.myNav4 = myNav4;
    if (myNav2 != QLatin1String("-"))
        v.myNav2 = myNav2;
    QVERIFY(d.goTo(1, SCENE_6));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), target);
    QVERIFY(!d.isPlaying());
}

QTEST_GUILESS_MAIN(TestSimWizardChargeLimits)
#include "tst_SimWizardChargeLimits.moc"
