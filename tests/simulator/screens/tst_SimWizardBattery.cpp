#include <QtTest>

#include "SimFixtures.h"
#include "simulator/screens/ScreensWizardBattery.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;
using Dir = SimStepDirection;

namespace {

const QString SCENE_1 = SimSceneName::SCENE_1;

QString text(double value)
{
    return Sim::numberText(value);
}

// The bank voltage and the three charge volts, as one line to compare.
QString bankLine(const SimState &v)
{
    return QStringList{text(v.batVolts), text(v.myEq), text(v.batCharge), text(v.floatVolt)}.join(QLatin1Char(' '));
}

// A fresh simulator stopped on the first screen.
void startFresh(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
}

} // namespace

// The battery screens of the set-up wizard: chemistry, bank voltage and the
// bank's capacity, their figures worked alone and through the panel keys.
class TestSimWizardBattery : public QObject
{
    Q_OBJECT

private slots:
    void proposedChargeVolts_data();
    void proposedChargeVolts();
    void batteryVoltsSteps();
    void batteryCountAndTotal_data();
    void batteryCountAndTotal();

    void screenKeys_data();
    void screenKeys();
    void chemistryIsStoredWhenShown();
    void typeItemRole();
    void bankVoltageSteps_data();
    void bankVoltageSteps();
    void bankVoltageEntryChangesNothing();
    void pressKeysActOnPressAlone();
    void countScreenThroughKeys_data();
    void countScreenThroughKeys();
    void holdKeysRunToTheirBounds_data();
    void holdKeysRunToTheirBounds();
    void batteryVoltsClicks();
    void capacityScreenProposesAgainOnEveryEntry();
};

void TestSimWizardBattery::proposedChargeVolts_data()
{
    QTest::addColumn<double>("bank");
    QTest::addColumn<QString>("volts"); // equalize absorb float; empty: none
    QTest::newRow("12 V") << 12.0 << "14.4 14.4 13.2";
    QTest::newRow("24 V") << 24.0 << "28.8 28.8 26.4";
    QTest::newRow("36 V") << 36.0 << "43.2 43.2 39.6";
    QTest::newRow("48 V") << 48.0 << "57.6 57.6 52.8";
    QTest::newRow("60 V") << 60.0 << "72 72 66";
    QTest::newRow("72 V") << 72.0 << "86.4 86.4 79.2";
    QTest::newRow("84 V") << 84.0 << "";
    QTest::newRow("120 V") << 120.0 << "";
    QTest::newRow("not a bank voltage") << 30.0 << "";
    QTest::newRow("no number") << Sim::UNSET << "";
}

void TestSimWizardBattery::proposedChargeVolts()
{
    QFETCH(double, bank);
    QFETCH(QString, volts);
    const std::optional<SimBattery::ChargeVolts> proposed = SimBattery::proposedChargeVolts(bank);
    QCOMPARE(proposed.has_value(), !volts.isEmpty());
    if (proposed) {
        const QString shown = QStringList{text(proposed->equalize), text(proposed->absorb), text(proposed->floatVolts)}
                                  .join(QLatin1Char(' '));
        QCOMPARE(shown, volts);
    }
}

void TestSimWizardBattery::batteryVoltsSteps()
{
    struct Step
    {
        double from;
        Dir direction;
        double to;
    };
    const Step steps[] = {
        {2, Dir::Up, 6}, {6, Dir::Up, 12}, {12, Dir::Up, 12},
        {12, Dir::Down, 6}, {6, Dir::Down, 2}, {2, Dir::Down, 2},
    };
    for (const Step &step : steps)
        QCOMPARE(SimBattery::nextBatteryVolts(step.from, step.direction), step.to);
    QVERIFY(Sim::isUnset(SimBattery::nextBatteryVolts(Sim::UNSET, Dir::Up)));
}

void TestSimWizardBattery::batteryCountAndTotal_data()
{
    QTest::addColumn<double>("bank");
    QTest::addColumn<double>("battery");
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("entry");  // per string, min, max, count shown
    QTest::addColumn<QString>("total");  // of 310 Ah batteries, for the count shown
    QTest::newRow("start-up values") << 24.0 << 6.0 << 4.0 << "4 4 52 24" << "1860";
    QTest::newRow("12 V of 12 V batteries") << 12.0 << 12.0 << 4.0 << "1 1 13 24" << "7440";
    QTest::newRow("72 V of 2 V cells, first entry") << 72.0 << 2.0 << 4.0 << "36 36 468 36" << "310";
    QTest::newRow("72 V of 2 V cells, again") << 72.0 << 2.0 << 36.0 << "36 36 468 24" << "206.66666666666666";
    QTest::newRow("60 V of 12 V batteries") << 60.0 << 12.0 << 24.0 << "5 5 65 24" << "1488";
    QTest::newRow("36 V of 2 V cells") << 36.0 << 2.0 << 24.0 << "18 18 234 24" << "413.3333333333333";
}

void TestSimWizardBattery::batteryCountAndTotal()
{
    QFETCH(double, bank);
    QFETCH(double, battery);
    QFETCH(double, count);
    QFETCH(QString, entry);
    QFETCH(QString, total);
    const SimBattery::BatteryCount c = SimBattery::batteryCountOnEntry(bank, battery, count);
    QCOMPARE(QStringList({text(c.perString), text(c.min), text(c.max), text(c.count)}).join(QLatin1Char(' ')), entry);
    const SimBattery::BankAmpHours ah = SimBattery::bankAmpHours(bank, battery, c.count, 310);
    QCOMPARE(ah.perString, c.perString);
    QCOMPARE(ah.strings, c.count / c.perString);
    QCOMPARE(text(ah.total), total);

    // The same through the count and total screens.
    PanelSimulatorDriver d;
    startFresh(d);
    SimState &v = d.sim().state();
    v.batVolts = bank;
    v.batVolts2 = battery;
    v.numBatteries = count;
    QVERIFY(d.goTo(QStringLiteral("batteries"), SCENE_1));
    QCOMPARE(d.text(QStringLiteral("myText_txt")), text(c.count));
    const QStringList bounds{text(v.batUnit), text(v.minBat), text(v.maxBat), text(v.numBatteries)};
    QCOMPARE(bounds.join(QLatin1Char(' ')), entry);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 241);
    QCOMPARE(d.text(QStringLiteral("ampHours_txt")), total);
    QCOMPARE(d.text(QStringLiteral("volts_txt")), text(bank));
    QCOMPARE(v.s.toDouble(), ah.total);
    QCOMPARE(v.q.toDouble(), ah.perString);
    QCOMPARE(v.r.toDouble(), ah.strings);
    QCOMPARE(v.myNav4, QStringLiteral("totAmpHours"));
    QVERIFY(d.lcdLines().at(2).contains(total));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardBattery::screenKeys_data()
{
    QTest::addColumn<bool>("typeItem"); // opened by the charge menu's TYPE item
    QTest::addColumn<int>("screen");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("target");
    QTest::newRow("up from 202") << false << 202 << SimKey::Up << 203;
    QTest::newRow("up from 204") << false << 204 << SimKey::Up << 205;
    QTest::newRow("up on 205 does nothing") << false << 205 << SimKey::Up << 205;
    QTest::newRow("down from 205") << false << 205 << SimKey::Down << 204;
    QTest::newRow("down from 203") << false << 203 << SimKey::Down << 202;
    QTest::newRow("down on 202 does nothing") << false << 202 << SimKey::Down << 202;
    QTest::newRow("203 ENTER") << false << 203 << SimKey::Enter << 209;
    QTest::newRow("left soft key to the sunrise") << false << 205 << SimKey::SoftLeft << 198;
    QTest::newRow("MAIN MENU to the main-menu row") << false << 204 << SimKey::MainMenu << 772;
    QTest::newRow("STATUS") << false << 202 << SimKey::Status << 1283;
    QTest::newRow("right soft key unbound") << false << 202 << SimKey::SoftRight << 202;
    QTest::newRow("arrows unbound") << false << 203 << SimKey::ArrowRight << 203;
    QTest::newRow("TYPE: ENTER still opens the bank voltage") << true << 202 << SimKey::Enter << 209;
    QTest::newRow("TYPE: left soft key does nothing") << true << 203 << SimKey::SoftLeft << 203;
    QTest::newRow("TYPE: MAIN MENU back to the item") << true << 205 << SimKey::MainMenu << 825;
    QTest::newRow("TYPE: STATUS") << true << 204 << SimKey::Status << 1283;
    QTest::newRow("TYPE: up") << true << 202 << SimKey::Up << 203;
    QTest::newRow("TYPE: bank voltage's MAIN MENU to the row") << true << 209 << SimKey::MainMenu << 772;
    QTest::newRow("209 back") << false << 209 << SimKey::SoftLeft << 202;
    QTest::newRow("209 ENTER") << false << 209 << SimKey::Enter << 213;
    QTest::newRow("209 arrows unbound") << false << 209 << SimKey::ArrowLeft << 209;
    QTest::newRow("213 left arrow: yes") << false << 213 << SimKey::ArrowLeft << 214;
    QTest::newRow("214 right arrow: no") << false << 214 << SimKey::ArrowRight << 213;
    QTest::newRow("213 right arrow unbound") << false << 213 << SimKey::ArrowRight << 213;
    QTest::newRow("214 left arrow unbound") << false << 214 << SimKey::ArrowLeft << 214;
    QTest::newRow("213 ENTER: rating") << false << 213 << SimKey::Enter << 218;
    QTest::newRow("214 ENTER: capacity") << false << 214 << SimKey::Enter << 246;
    QTest::newRow("213 back") << false << 213 << SimKey::SoftLeft << 209;
    QTest::newRow("214 back") << false << 214 << SimKey::SoftLeft << 209;
    QTest::newRow("218 ENTER") << false << 218 << SimKey::Enter << 225;
    QTest::newRow("218 back") << false << 218 << SimKey::SoftLeft << 213;
    QTest::newRow("225 ENTER") << false << 225 << SimKey::Enter << 236;
    QTest::newRow("225 back") << false << 225 << SimKey::SoftLeft << 218;
    QTest::newRow("236 ENTER") << false << 236 << SimKey::Enter << 241;
    QTest::newRow("236 back") << false << 236 << SimKey::SoftLeft << 225;
    QTest::newRow("241 ENTER: charge limits") << false << 241 << SimKey::Enter << 575;
    QTest::newRow("241 back") << false << 241 << SimKey::SoftLeft << 236;
    QTest::newRow("246 ENTER: charge limits") << false << 246 << SimKey::Enter << 575;
    QTest::newRow("246 back: the question's no") << false << 246 << SimKey::SoftLeft << 213;
    QTest::newRow("213 up unbound") << false << 213 << SimKey::Up << 213;
    QTest::newRow("214 down unbound") << false << 214 << SimKey::Down << 214;
    QTest::newRow("241 up unbound") << false << 241 << SimKey::Up << 241;
    QTest::newRow("236 right soft key unbound") << false << 236 << SimKey::SoftRight << 236;
    QTest::newRow("218 left arrow unbound") << false << 218 << SimKey::ArrowLeft << 218;
    QTest::newRow("241 MAIN MENU") << false << 241 << SimKey::MainMenu << 772;
    QTest::newRow("246 STATUS") << false << 246 << SimKey::Status << 1283;
    QTest::newRow("225 MAIN MENU") << false << 225 << SimKey::MainMenu << 772;
}

void TestSimWizardBattery::screenKeys()
{
    QFETCH(bool, typeItem);
    QFETCH(int, screen);
    QFETCH(SimKey, key);
    QFETCH(int, target);
    PanelSimulatorDriver d;
    startFresh(d);
    d.sim().state().batChemNav = typeItem ? QStringLiteral("Yes") : QString();
    QVERIFY(goToScreen(d, screen));
    if (screen <= 205)
        QCOMPARE(d.text(QStringLiteral("chemBack_txt")), typeItem ? QString() : QStringLiteral("BACK"));
    d.click(key);
    QCOMPARE(d.currentScreen(), target);
    QVERIFY(!d.isPlaying());
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardBattery::chemistryIsStoredWhenShown()
{
    PanelSimulatorDriver d;
    startFresh(d);
    QVERIFY(d.goTo(QStringLiteral("batChem"), SCENE_1));
    const SimState &v = d.sim().state();
    QCOMPARE(v.batChem, QStringLiteral("Flooded Lead Acid"));
    QVERIFY(d.helpText().startsWith(QStringLiteral("Flooded Lead Acid")));
    const std::pair<const char *, const char *> shown[] = {
        {"Sealed - AGM", "SEALED - AGM"}, {"Gell Cell", "GEL CELL"}, {"Nickel Cadmium", "NICKEL CADMIUM"}};
    for (const auto &[stored, lcd] : shown) {
        d.click(SimKey::Up);
        QCOMPARE(v.batChem, QLatin1String(stored));
        QCOMPARE(d.lcdLines().at(1).trimmed(), QLatin1String(lcd));
    }
    d.click(SimKey::Down);
    QCOMPARE(d.currentScreen(), 204);
    QVERIFY(d.helpText().startsWith(QStringLiteral("Gel Cell")));
    QVERIFY(!d.helpText().contains(SimHelp::SIMULATION_NOTE));
    QCOMPARE(d.sim().helpField(), QStringLiteral("note_txt"));
    // ENTER only moves on: the chemistry is the screen left last.
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 209);
    QCOMPARE(v.batChem, QStringLiteral("Gell Cell"));
}

void TestSimWizardBattery::typeItemRole()
{
    // The charge menu's TYPE item opens the chemistry screens in its role;
    // the bank-voltage screen they lead to belongs to the wizard again.
    PanelSimulatorDriver d;
    startFresh(d);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 772);
    QVERIFY(d.goTo(QStringLiteral("typ"), SimSceneName::SCENE_13));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 202);
    QCOMPARE(d.sim().state().batChemNav, QStringLiteral("Yes"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 209);
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 772);
    // The flag outlives the main-menu row: MAIN MENU of the chemistry screens still returns to TYPE.
    QVERIFY(d.goTo(QStringLiteral("batChem"), SCENE_1));
    d.click(SimKey::MainMenu);
    QCOMPARE(d.currentScreen(), 825);
}

void TestSimWizardBattery::bankVoltageSteps_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("start"); // bank and charge volts before the presses
    QTest::addColumn<QList<SimKey>>("keys");
    QTest::addColumn<QStringList>("after"); // bank and charge volts after each press

    const SimKey up = SimKey::Up, down = SimKey::Down;
    QTest::newRow("start-up values")
        << "VANTREL 150" << "24 26.2 -" << QList<SimKey>{up, down, down, down}
        << QStringList{"36 43.2 43.2 39.6", "24 28.8 28.8 26.4", "12 14.4 14.4 13.2", "12 14.4 14.4 13.2"};
    QTest::newRow("held at 72 sets the 72 V values again")
        << "VANTREL 200" << "72 1 2 3" << QList<SimKey>{up} << QStringList{"72 86.4 86.4 79.2"};
    QTest::newRow("QX above 72 keeps the values")
        << "VANTREL 250 QX" << "72 86.4 86.4 79.2" << QList<SimKey>{up, up, up, up, up}
        << QStringList{"84 86.4 86.4 79.2", "96 86.4 86.4 79.2", "108 86.4 86.4 79.2", "120 86.4 86.4 79.2",
                       "120 86.4 86.4 79.2"};
    QTest::newRow("QX down to 72")
        << "VANTREL 250 QX" << "120 1 2 3" << QList<SimKey>{down, down, down, down}
        << QStringList{"108 1 2 3", "96 1 2 3", "84 1 2 3", "72 86.4 86.4 79.2"};
    QTest::newRow("120 V kept from a QX: up")
        << "VANTREL 150" << "120 1 2 3" << QList<SimKey>{up} << QStringList{"72 86.4 86.4 79.2"};
    QTest::newRow("120 V kept from a QX: down")
        << "VANTREL 150" << "120 1 2 3" << QList<SimKey>{down} << QStringList{"108 1 2 3"};
}

void TestSimWizardBattery::bankVoltageSteps()
{
    QFETCH(QString, model);
    QFETCH(QString, start);
    QFETCH(QList<SimKey>, keys);
    QFETCH(QStringList, after);
    PanelSimulatorDriver d;
    startFresh(d);
    SimState &v = d.sim().state();
    v.modelNum = model;
    const QStringList values = start.split(QLatin1Char(' '));
    v.batVolts = values[0].toDouble();
    v.myEq = values[1].toDouble();
    if (values.size() > 2 && values[2] != QLatin1String("-")) {
        v.batCharge = values[2].toDouble();
        v.floatVolt = values[3].toDouble();
    }
    QVERIFY(d.goTo(QStringLiteral("batBank"), SCENE_1));
    QCOMPARE(d.text(QStringLiteral("batVolts_txt")), values[0]); // shown as it stands
    for (int i = 0; i < keys.size(); ++i) {
        d.press(keys[i]);
        QCOMPARE(bankLine(v), after[i]);
        QCOMPARE(d.text(QStringLiteral("batVolts_txt")), text(v.batVolts));
        d.tick(5); // one step per press, none while held
        d.release(keys[i]);
        QCOMPARE(bankLine(v), after[i]);
    }
    QCOMPARE(d.currentScreen(), 209);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardBattery::bankVoltageEntryChangesNothing()
{
    PanelSimulatorDriver d;
    startFresh(d);
    SimState &v = d.sim().state();
    QVERIFY(d.goTo(QStringLiteral("batBank"), SCENE_1));
    QCOMPARE(d.text(QStringLiteral("batVolts_txt")), QStringLiteral("24"));
    QCOMPARE(v.maxVolts, 72.0);
    QVERIFY(d.lcdLines().at(1).contains(QStringLiteral("24 VOLTS")));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 213);
    QCOMPARE(v.myEq, 26.2);
    QCOMPARE(v.batVolts, 24.0);

    // The bound follows the model on every entry, whatever another screen left in it.
    v.modelNum = QStringLiteral("VANTREL 250 QX");
    v.maxVolts = 30;
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 209);
    QCOMPARE(v.maxVolts, 120.0);
    QCOMPARE(v.minVolts, 12.0);
    QCOMPARE(v.voltUnits, 12.0);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 202);
}

void TestSimWizardBattery::pressKeysActOnPressAlone()
{
    // ENTER and the left soft key move on the press; the release that
    // follows reaches no key of the next screen, not even one that acts on
    // a click there.
    PanelSimulatorDriver d;
    startFresh(d);
    QVERIFY(d.goTo(QStringLiteral("totAmpHours"), SCENE_1));
    d.press(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 575);
    d.release(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 575);

    QVERIFY(d.goTo(QStringLiteral("ampHr"), SCENE_1));
    d.press(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 209);
    d.release(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 209);
    d.press(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 213);
    d.release(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 213);
}

void TestSimWizardBattery::countScreenThroughKeys_data()
{
    QTest::addColumn<double>("bank");
    QTest::addColumn<double>("battery");
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("start-up values, up") << 24.0 << 6.0 << 4.0 << "24" << SimKey::Up << QStringList{"28", "32"};
    QTest::newRow("start-up values, down") << 24.0 << 6.0 << 4.0 << "24" << SimKey::Down << QStringList{"20", "16"};
    QTest::newRow("12 V of 12 V, up past the bound") << 12.0 << 12.0 << 4.0 << "24" << SimKey::Up
                                                     << QStringList{"13", "13"};
    QTest::newRow("12 V of 12 V, down") << 12.0 << 12.0 << 4.0 << "24" << SimKey::Down << QStringList{"23", "22"};
    QTest::newRow("72 V of 2 V, below one string") << 72.0 << 2.0 << 36.0 << "24" << SimKey::Down
                                                   << QStringList{"36", "36"};
    QTest::newRow("72 V of 2 V, up off the string") << 72.0 << 2.0 << 36.0 << "24" << SimKey::Up
                                                    << QStringList{"60", "96"};
    // 24 is no multiple of a string of 5: it passes the bound by less than a
    // string before the next press sets it there.
    QTest::newRow("60 V of 12 V, down past the bound") << 60.0 << 12.0 << 24.0 << "24" << SimKey::Down
                                                       << QStringList{"19", "14", "9", "4", "5", "5"};
}

void TestSimWizardBattery::countScreenThroughKeys()
{
    QFETCH(double, bank);
    QFETCH(double, battery);
    QFETCH(double, count);
    QFETCH(QString, shown);
    QFETCH(SimKey, key);
    QFETCH(QStringList, after);
    PanelSimulatorDriver d;
    startFresh(d);
    SimState &v = d.sim().state();
    v.batVolts = bank;
    v.batVolts2 = battery;
    v.numBatteries = count;
    QVERIFY(d.goTo(QStringLiteral("batteries"), SCENE_1));
    QCOMPARE(d.text(QStringLiteral("myText_txt")), shown);
    for (const QString &expected : after) {
        d.click(key);
        QCOMPARE(d.text(QStringLiteral("myText_txt")), expected);
        QCOMPARE(text(v.numBatteries), expected);
    }
    QCOMPARE(d.sim().helpField(), QStringLiteral("note11_txt"));
}

void TestSimWizardBattery::holdKeysRunToTheirBounds_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("firstStep");
    QTest::addColumn<int>("stepsToBound");
    QTest::addColumn<QString>("bound");
    QTest::newRow("rating down") << "rating" << "myNum2_txt" << SimKey::Down << "310" << "300" << 26 << "50";
    QTest::newRow("rating up") << "rating" << "myNum2_txt" << SimKey::Up << "310" << "320" << 219 << "2500";
    QTest::newRow("capacity down") << "capacity" << "myText_txt" << SimKey::Down << "1200" << "1150" << 22 << "100";
    QTest::newRow("capacity up") << "capacity" << "myText_txt" << SimKey::Up << "1200" << "1250" << 136 << "8000";
}

void TestSimWizardBattery::holdKeysRunToTheirBounds()
{
    QFETCH(QString, label);
    QFETCH(QString, field);
    QFETCH(SimKey, key);
    QFETCH(QString, opens);
    QFETCH(QString, firstStep);
    QFETCH(int, stepsToBound);
    QFETCH(QString, bound);
    PanelSimulatorDriver d;
    startFresh(d);
    QVERIFY(d.goTo(label, SCENE_1));
    QCOMPARE(d.text(field), opens);
    d.press(key);
    QCOMPARE(d.text(field), opens); // the first step comes with the next refresh
    d.tick();
    QCOMPARE(d.text(field), firstStep);
    // Sliding off the key does not end the hold on these screens.
    d.leave(key);
    d.tick(stepsToBound - 2);
    QVERIFY(d.text(field) != bound);
    d.tick();
    QCOMPARE(d.text(field), bound);
    d.tick(10);
    QCOMPARE(d.text(field), bound);
    d.releaseOutside();
    QVERIFY(!d.sim().isHolding());
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardBattery::batteryVoltsClicks()
{
    PanelSimulatorDriver d;
    startFresh(d);
    QVERIFY(d.goTo(QStringLiteral("batVolts2"), SCENE_1));
    const SimState &v = d.sim().state();
    QCOMPARE(d.text(QStringLiteral("batVolts2_txt")), QStringLiteral("6"));
    QCOMPARE(v.maxBatVolts, 12.0);
    QCOMPARE(v.minBatVolts, 2.0);
    QCOMPARE(v.batVoltsUnit, 6.0);
    const std::pair<SimKey, const char *> clicks[] = {
        {SimKey::Up, "12"}, {SimKey::Up, "12"}, {SimKey::Down, "6"}, {SimKey::Down, "2"}, {SimKey::Down, "2"},
        {SimKey::Up, "6"}};
    for (const auto &[key, shown] : clicks) {
        d.click(key);
        QCOMPARE(d.text(QStringLiteral("batVolts2_txt")), QLatin1String(shown));
        QCOMPARE(text(v.batVolts2), QLatin1String(shown));
    }
    // A press alone steps nothing: these act on the click.
    d.press(SimKey::Up);
    d.tick(3);
    QCOMPARE(v.batVolts2, 6.0);
    d.release(SimKey::Up);
    QCOMPARE(v.batVolts2, 12.0);
}

void TestSimWizardBattery::capacityScreenProposesAgainOnEveryEntry()
{
    PanelSimulatorDriver d;
    startFresh(d);
    QVERIFY(d.goTo(QStringLiteral("ampHr"), SCENE_1));
    d.click(SimKey::ArrowLeft);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 246);
    const SimState &v = d.sim().state();
    QCOMPARE(v.myNav4, QStringLiteral("capacity"));
    d.press(SimKey::Up);
    d.tick(4);
    d.release(SimKey::Up);
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("1400"));
    // Back from the charge limits: the capacity screen opens at 1200 again.
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 575);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 246);
    QCOMPARE(d.text(QStringLiteral("myText_txt")), QStringLiteral("1200"));
    QCOMPARE(v.batBankCap, 1200.0);
    QCOMPARE(v.minBatBank, 100.0);
    QCOMPARE(v.maxBatBank, 8000.0);
    QCOMPARE(v.bankUnit, 50.0);
    // The total screen, shown last, takes the flag back.
    QVERIFY(d.goTo(QStringLiteral("totAmpHours"), SCENE_1));
    QCOMPARE(v.myNav4, QStringLiteral("totAmpHours"));
    d.click(SimKey::Enter);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 241);
}

QTEST_GUILESS_MAIN(TestSimWizardBattery)
#include "tst_SimWizardBattery.moc"
