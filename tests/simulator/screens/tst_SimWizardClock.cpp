#include <QtTest>

#include "SimFixtures.h"
#include "simulator/screens/ScreensPanelClock.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;

namespace {

const QString SCENE_1 = SimSceneName::SCENE_1;

struct ClockScreen
{
    int screen;
    const char *label;
    Sim::Number SimState::*offset;
};

constexpr ClockScreen CLOCK[] = {
    {171, "hrs", &SimState::varHours},  {172, "min", &SimState::varMinutes}, {173, "sec", &SimState::varSeconds},
    {174, "mon", &SimState::varMonths}, {175, "mDay", &SimState::varDays},   {176, "yrs", &SimState::varYears},
};

struct KeyTarget
{
    SimKey key;
    int target;
};

Sim::Number SimState::*const OFFSETS[] = {&SimState::varHours,  &SimState::varMinutes, &SimState::varSeconds,
                                          &SimState::varMonths, &SimState::varDays,    &SimState::varYears};

// Start-up, then the clock's first screen as the wizard shows it.
void toClock(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    QVERIFY(d.goTo(QStringLiteral("gridNo"), SCENE_1));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 171);
}

// The panel menu's TIME item (its stand-in until the panel menu is built) opens the clock.
void toTimeItemClock(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    QVERIFY(d.goTo(QStringLiteral("timeBtn"), SimSceneName::SCENE_13));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 171);
    QCOMPARE(d.sim().state().timeNav, QStringLiteral("time"));
}

// Moves along the clock screens by the right arrow to the one shown on `screen`.
void rightTo(PanelSimulatorDriver &d, int screen)
{
    while (d.currentScreen() < screen)
        d.click(SimKey::ArrowRight);
    QCOMPARE(d.currentScreen(), screen);
}

} // namespace

// The clock and daylight-saving screens in the set-up wizard and as the
// panel menu's TIME item, driven through the panel keys; then the wizard
// from its beginning to the world map.
class TestSimWizardClock : public QObject
{
    Q_OBJECT

private slots:
    void firstDisplaySetsUnsetOffsetsToZero();
    void holdKeysStepOneOffsetEachRefresh_data();
    void holdKeysStepOneOffsetEachRefresh();
    void holdsHaveNoBoundAndOutlastALeave();
    void arrowsMoveThroughTheFields();
    void wizardRoleKeys();
    void timeRoleKeys();
    void daylightSaving();
    void wizardWalkToTheWorldMap();
};

void TestSimWizardClock::firstDisplaySetsUnsetOffsetsToZero()
{
    PanelSimulatorDriver d;
    d.setNow(QDateTime(QDate(2011, 5, 3), QTime(9, 41, 7)));
    QVERIFY(startUp(d));
    SimState &v = d.sim().state();
    for (auto offset : OFFSETS)
        QVERIFY(Sim::isUnset(v.*offset));
    v.varDays = 4; // one that is set stays
    QVERIFY(d.goTo(QStringLiteral("gridNo"), SCENE_1));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 171);
    for (auto offset : {&SimState::varHours, &SimState::varMinutes, &SimState::varSeconds, &SimState::varMonths,
                        &SimState::varYears})
        QCOMPARE(v.*offset, 0.0);
    QCOMPARE(v.varDays, 4.0);
    QCOMPARE(d.lcdLines().at(0).trimmed(), QStringLiteral("SET HOURS"));
    QCOMPARE(d.lcdLines().at(1).trimmed(), QStringLiteral("09:41:07 05/07/2011"));
    QCOMPARE(d.lcdLines().at(3).trimmed(), QStringLiteral("BACK"));
    v.varDays = 0;
    d.tick();
    QCOMPARE(d.lcdLines().at(1).trimmed(), QStringLiteral("09:41:07 05/03/2011"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardClock::holdKeysStepOneOffsetEachRefresh_data()
{
    QTest::addColumn<int>("index"); // into CLOCK
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("up");
    const char *const handlers[][2] = {{"", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}, {"11", "12"}};
    for (int i = 0; i < 6; ++i) {
        for (SimKey key : {SimKey::Down, SimKey::Up}) {
            QTest::addRow("%s %s", CLOCK[i].label, key == SimKey::Up ? "up" : "down")
                << i << key << QString::fromLatin1(handlers[i][0]) << QString::fromLatin1(handlers[i][1]);
        }
    }
}

void TestSimWizardClock::holdKeysStepOneOffsetEachRefresh()
{
    QFETCH(int, index);
    QFETCH(SimKey, key);
    QFETCH(QString, down);
    QFETCH(QString, up);
    const ClockScreen &clock = CLOCK[index];
    PanelSimulatorDriver d;
    toClock(d);
    rightTo(d, clock.screen);
    SimState &v = d.sim().state();
    const QString suffix = key == SimKey::Up ? up : down;
    QCOMPARE(d.boundHandlers(key, SimInput::Press), QStringList{QStringLiteral("mouseDownHandler") + suffix});

    // Pressed and let go within one refresh: no step.
    d.press(key);
    d.release(key);
    d.tick(3);
    QCOMPARE(v.*clock.offset, 0.0);

    // Held over 30 refreshes: 30 steps, of this offset alone.
    d.press(key);
    QCOMPARE(d.boundHandlers(key, SimInput::Release), QStringList{QStringLiteral("mouseUpHandler") + suffix});
    QVERIFY(d.boundHandlers(key, SimInput::Leave).isEmpty());
    d.tick(30);
    d.release(key);
    d.tick(5);
    const double sign = key == SimKey::Up ? 1 : -1;
    QCOMPARE(v.*clock.offset, 30 * sign);
    for (auto offset : OFFSETS) {
        if (offset != clock.offset)
            QCOMPARE(v.*offset, 0.0);
    }
    QVERIFY(d.boundHandlers(key, SimInput::Release).isEmpty());
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardClock::holdsHaveNoBoundAndOutlastALeave()
{
    PanelSimulatorDriver d;
    d.setNow(QDateTime(QDate(2011, 5, 3), QTime(12, 0)));
    toClock(d);
    rightTo(d, 176);
    SimState &v = d.sim().state();

    // Down the years, well past year 0: no bound, no rounding.
    d.press(SimKey::Down);
    d.tick(2500);
    d.release(SimKey::Down);
    QCOMPARE(v.varYears, -2500.0);
    d.tick();
    QCOMPARE(d.text(PanelClock::YEAR), QStringLiteral("-489"));

    // Sliding off the key does not end the hold; letting go anywhere does.
    v.varYears = 1e6;
    d.press(SimKey::Up);
    d.tick(3);
    d.leave(SimKey::Up);
    d.tick(4);
    QCOMPARE(v.varYears, 1e6 + 7);
    d.releaseOutside();
    d.tick(4);
    QCOMPARE(v.varYears, 1e6 + 7);
    QVERIFY(!d.sim().isHolding());
    QVERIFY(!d.sim().isStill()); // the panel clock goes on showing the time
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardClock::arrowsMoveThroughTheFields()
{
    PanelSimulatorDriver d;
    toClock(d);
    const char *const captions[] = {"HOURS", "MINUTES", "SECONDS", "MONTH", "DAY", "YEAR"};
    QVERIFY(d.boundHandlers(SimKey::ArrowLeft, SimInput::Click).isEmpty()); // no left arrow on the first
    d.click(SimKey::ArrowLeft);
    QCOMPARE(d.currentScreen(), 171);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(d.currentScreen(), CLOCK[i].screen);
        QCOMPARE(d.labels(), QStringList{QLatin1String(CLOCK[i].label)});
        QCOMPARE(d.lcdLines().at(0).trimmed(), QStringLiteral("SET ") + QLatin1String(captions[i]));
        d.click(SimKey::ArrowRight);
    }
    // The last field's right arrow is bound and does nothing.
    QCOMPARE(d.currentScreen(), 176);
    QCOMPARE(d.boundHandlers(SimKey::ArrowRight, SimInput::Click), QStringList{"myRight17"});
    for (int i = 5; i >= 0; --i) {
        QCOMPARE(d.currentScreen(), CLOCK[i].screen);
        d.click(SimKey::ArrowLeft);
    }
    QCOMPARE(d.currentScreen(), 171);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimWizardClock::wizardRoleKeys()
{
    for (const ClockScreen &clock : CLOCK) {
        const KeyTarget keys[] = {{SimKey::Enter, 180}, {SimKey::SoftLeft, 166}, {SimKey::MainMenu, 772}, {SimKey::Status, 1283}};
        for (const auto &[key, target] : keys) {
            PanelSimulatorDriver d;
            toClock(d);
            d.sim().state().gridTie = QStringLiteral("Yes");
            rightTo(d, clock.screen);
            d.click(key);
            QVERIFY2(d.currentScreen() == target, clock.label);
            QCOMPARE(d.popupCount(), 0);
            if (target == 166)
                QCOMPARE(d.sim().state().gridTie, QStringLiteral("No"));
        }
    }
}

void TestSimWizardClock::timeRoleKeys()
{
    for (const ClockScreen &clock : CLOCK) {
        PanelSimulatorDriver d;
        toTimeItemClock(d);
        rightTo(d, clock.screen);
        QCOMPARE(d.lcdLines().at(3).trimmed(), QString()); // no way back to show

        // ENTER only saves: two clicks, two popups, and the screen stays.
        d.click(SimKey::Enter);
        d.tick(5);
        d.click(SimKey::Enter);
        QCOMPARE(d.popupCount(), 2);
        QCOMPARE(d.currentScreen(), clock.screen);
        d.click(SimKey::SoftLeft);
        QCOMPARE(d.currentScreen(), clock.screen);
        d.tick(40);
        QCOMPARE(d.popupCount(), 0);
        QCOMPARE(d.currentScreen(), clock.screen);

        // The hold keys work as in the wizard.
        d.press(SimKey::Up);
        d.tick(2);
        d.release(SimKey::Up);
        QCOMPARE(d.sim().state().*clock.offset, 2.0);

        d.click(SimKey::MainMenu);
        QVERIFY2(d.currentScreen() == 976, clock.label);
        QCOMPARE(d.labels(), QStringList{"timeBtn"});
        QVERIFY(d.sim().problems().isEmpty());
    }

    // STATUS leaves the role as it is; the wizard's notes end it.
    PanelSimulatorDriver d;
    toTimeItemClock(d);
    d.click(SimKey::Status);
    QCOMPARE(d.currentScreen(), 1283);
    d.goTo(QStringLiteral("hrs"), SCENE_1);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 171);
    QCOMPARE(d.popupCount(), 1);
    d.goTo(QStringLiteral("myEnd"), SCENE_1);
    d.goTo(QStringLiteral("hrs"), SCENE_1);
    QCOMPARE(d.lcdLines().at(3).trimmed(), QStringLiteral("BACK"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 180);
    QCOMPARE(d.popupCount(), 1); // the one before, no new one
}

void TestSimWizardClock::daylightSaving()
{
    PanelSimulatorDriver d;
    toClock(d);
    const SimState &v = d.sim().state();
    QVERIFY(!v.dayLightSave);
    d.tick();
    const QString clockFace = d.lcdLines().at(1);
    // Shown again, the "No" screen stores "No" again; the choice is recorded
    // only, the clock reads as before.
    const struct
    {
        SimKey key;
        int screen;
        const char *dayLightSave;
    } steps[] = {
        {SimKey::Enter, 180, "No"},    {SimKey::ArrowLeft, 181, "Yes"}, {SimKey::SoftLeft, 171, "Yes"},
        {SimKey::Enter, 180, "No"},    {SimKey::ArrowLeft, 181, "Yes"}, {SimKey::ArrowRight, 180, "No"},
    };
    for (const auto &[key, screen, dayLightSave] : steps) {
        d.click(key);
        QCOMPARE(d.currentScreen(), screen);
        QCOMPARE(v.dayLightSave, QLatin1String(dayLightSave));
        d.tick();
        if (screen == 171)
            QCOMPARE(d.lcdLines().at(1), clockFace);
    }
    QCOMPARE(d.labels(), QStringList({"2E1", "dSaveNo"}));

    // The two screens' keys; they do not test the TIME flag.
    for (int screen : {180, 181}) {
        const KeyTarget keys[] = {{SimKey::Enter, 185}, {SimKey::SoftLeft, 171}, {SimKey::MainMenu, 772}, {SimKey::Status, 1283}};
        for (const auto &[key, target] : keys) {
            PanelSimulatorDriver w;
            QVERIFY(startUp(w));
            w.sim().state().timeNav = QStringLiteral("time");
            QVERIFY(goToScreen(w, screen));
            w.click(key);
            QCOMPARE(w.currentScreen(), target);
        }
    }
    QCOMPARE(d.helpText(), d.text(QStringLiteral("note_txt")));
    QVERIFY(d.helpText().contains(QStringLiteral("off by one hour")));
    QVERIFY(!d.helpText().contains(SimHelp::SIMULATION_NOTE));
}

void TestSimWizardClock::wizardWalkToTheWorldMap()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    const SimState &v = d.sim().state();
    struct Step
    {
        SimKey key;
        int screen;
    };
    const Step walk[] = {
        {SimKey::Enter, 772}, {SimKey::Enter, 135},      {SimKey::Enter, 139},     {SimKey::Enter, 144},
        {SimKey::Enter, 149}, {SimKey::Enter, 154},      {SimKey::ArrowLeft, 155}, {SimKey::Enter, 160},
        {SimKey::Up, 161},    {SimKey::Enter, 166},      {SimKey::ArrowLeft, 167}, {SimKey::Enter, 171},
        {SimKey::Up, 171},    {SimKey::ArrowRight, 172}, {SimKey::Enter, 180},     {SimKey::ArrowLeft, 181},
        {SimKey::Enter, 185},
    };
    for (const Step &step : walk) {
        d.click(step.key);
        QCOMPARE(d.currentScreen(), step.screen);
        QVERIFY(!d.isPlaying());
        QCOMPARE(d.overlay(), 0.4);
    }
    QCOMPARE(d.labels(), QStringList{"map"});
    QCOMPARE(v.passYesNo, QStringLiteral("Yes"));
    QCOMPARE(v.modelNum, QStringLiteral("VANTREL 200"));
    QCOMPARE(v.currentLimit, 66.0);
    QCOMPARE(v.gridTie, QStringLiteral("Yes"));
    QCOMPARE(v.dayLightSave, QStringLiteral("Yes"));
    for (auto offset : OFFSETS)
        QCOMPARE(v.*offset, 0.0); // a click on a hold key makes no step
    QVERIFY(d.sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimWizardClock)
#include "tst_SimWizardClock.moc"
