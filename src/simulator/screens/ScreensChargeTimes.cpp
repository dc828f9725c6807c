#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensChargeMenu.h"
#include "simulator/rules/SimChargeValues.h"
#include "simulator/engine/SimScreenGroups.h"

// The charge menu's TIME editors, the minimum and maximum absorb times and
// the equalize time (876, 880, 885) with the two pages their right soft key
// opens (889, 894), and the EQ item's equalize request (916, 917).

namespace {

using SimChargeMenu::named;
using SimCharge::ChargeTime;

// One charge time in the state: its hours and minutes (the value), its
// bound, its hh:mm text and the two padded parts the text is built from.
struct TimeFields
{
    Sim::Number SimState::*hours;
    Sim::Number SimState::*minutes;
    Sim::Number SimState::*maxHours;
    Sim::Number SimState::*maxMinutes;
    Sim::Text SimState::*text;
    Sim::Untyped SimState::*hoursPart;
    Sim::Untyped SimState::*minutesPart;
    const char *field;
};

const std::array<TimeFields, 3> TIMES{{
    {&SimState::myHrs, &SimState::myMinu, &SimState::maxHrs, &SimState::maxMin, &SimState::myTime, &SimState::test1,
     &SimState::test2, "absMin_txt"},
    {&SimState::myHrs2, &SimState::myMinu2, &SimState::maxHrs2, &SimState::maxMin2, &SimState::myTime2,
     &SimState::test12, &SimState::test22, "absMin2_txt"},
    {&SimState::myHrs3, &SimState::myMinu3, &SimState::maxHrs3, &SimState::maxMin3, &SimState::myTime3,
     &SimState::test13, &SimState::test23, "absMin3_txt"},
}};

// Every time runs from 00:00 to 13:38.
constexpr ChargeTime LONGEST{13, 38};

struct TimeEditor
{
    int screen;
    const char *label;
    std::size_t time;       // index into TIMES
    const char *upRoutine;  // suffix of the hold key's handlers and routine
    const char *downRoutine;
    const char *left;       // labels of "Scene 13"; nullptr: nothing
    const char *right;
    const char *caption;
};

constexpr std::size_t MINIMUM_ABSORB = 0, MAXIMUM_ABSORB = 1;

const std::array<TimeEditor, 3> EDITORS{{
    {876, "absMin", 0, "4ck", "3cj", nullptr, "maxAbs1", "MINIMUM ABSORB TIME"},
    {880, "maxAbs1", 1, "176ab", "176a", "absMin", "eqAbs1", "MAXIMUM ABSORB TIME"},
    {885, "eqAbs1", 2, "178abc", "178ab", "maxAbs1", nullptr, "EQUALIZE TIME"},
}};

ChargeTime timeOf(const SimState &v, const TimeFields &time)
{
    return {v.*time.hours, v.*time.minutes};
}

ChargeTime boundOf(const SimState &v, const TimeFields &time)
{
    return {v.*time.maxHours, v.*time.maxMinutes};
}

// The value, then its text rebuilt from it, stored and shown.
void store(PanelSimulator &sim, const TimeFields &time, ChargeTime value)
{
    SimState &v = sim.state();
    v.*time.hours = value.hours;
    v.*time.minutes = value.minutes;
    v.*time.hoursPart = SimCharge::timePart(value.hours);
    v.*time.minutesPart = SimCharge::timePart(value.minutes);
    v.*time.text = SimCharge::timeText(value);
    sim.setText(QLatin1String(time.field), *(v.*time.text));
}

// The first visit gives each time its first value: 00:00, bounded by 13:38.
void firstValues(SimState &v)
{
    for (const TimeFields &time : TIMES) {
        if (Sim::isUnset(v.*time.text))
            v.*time.text = SimCharge::timeText({});
        if (Sim::isUnset(v.*time.hours))
            v.*time.hours = 0;
        if (Sim::isUnset(v.*time.minutes))
            v.*time.minutes = 0;
        if (Sim::isUnset(v.*time.maxHours))
            v.*time.maxHours = LONGEST.hours;
        if (Sim::isUnset(v.*time.maxMinutes))
            v.*time.maxMinutes = LONGEST.minutes;
    }
}

SimRoutine stepUp(const TimeFields &time)
{
    return [&time](PanelSimulator &sim) {
        const SimState &v = sim.state();
        store(sim, time, SimCharge::timeUp(timeOf(v, time), boundOf(v, time)));
    };
}

SimRoutine stepDown(std::size_t index)
{
    return [index](PanelSimulator &sim) {
        const SimState &v = sim.state();
        const TimeFields &time = TIMES[index];
        ChargeTime value = SimCharge::timeDown(timeOf(v, time));
        // The maximum absorb time stays above the minimum on the way down.
        if (index == MAXIMUM_ABSORB)
            value = SimCharge::aboveMinimum(value, timeOf(v, TIMES[MINIMUM_ABSORB]), boundOf(v, time));
        store(sim, time, value);
    };
}

SimScreenArt editorArt(const TimeEditor &editor)
{
    const std::array<QString, 3> captions{QStringLiteral("MIN ABS"), QStringLiteral("MAX ABS"),
                                          QStringLiteral("EQ TIME")};
    std::array<QString, 3> fields;
    for (std::size_t i = 0; i < TIMES.size(); ++i)
        fields[i] = QLatin1String(TIMES[i].field);
    SimScreenArt art = SimChargeMenu::threeValues(editor.screen, captions, fields, 5, editor.time);
    art.centred(2, QLatin1String(editor.caption))
        .captions({}, QStringLiteral("HH:MM"));
    return art;
}

void registerTimeEditors(SimRegistry &r)
{
    using namespace SimSceneName;
    const SimTarget timeItem = r.target(QStringLiteral("chgT"), SCENE_13);
    const SimTarget minutesPage = r.target(QStringLiteral("minutes"), SCENE_13);
    for (const TimeEditor &editor : EDITORS) {
        const int n = editor.screen;
        SimScreen screen =
            SimChargeMenu::settingsScreen(r, n, QLatin1String(editor.label), timeItem, editorArt(editor));
        screen.on(SimKey::SoftRight, named("myRightUp", n), SimGo::stopAt(minutesPage))
            .hold(SimKey::Up, SimHold::standard(QLatin1String(editor.upRoutine), stepUp(TIMES[editor.time])))
            .hold(SimKey::Down, SimHold::standard(QLatin1String(editor.downRoutine), stepDown(editor.time)));
        SimChargeMenu::arrows(screen, n, editor.left, editor.right);
        screen.script([](PanelSimulator &sim) {
            firstValues(sim.state());
            for (const TimeFields &time : TIMES)
                sim.setText(QLatin1String(time.field), *(sim.state().*time.text));
        });
    }
}

// Two fixed pages on how the times count, each opening the other.
void registerTimePages(SimRegistry &r)
{
    const auto page = [](int screen, const QString &line1, const QString &line2, const QString &other) {
        return SimScreenArt()
            .withKeys(SimChargeMenu::keysOf(screen))
            .centred(0, QStringLiteral("CHARGE TIMES"))
            .centred(1, line1)
            .centred(2, line2)
            .captions({}, other);
    };
    SimScreen minutes = r.screen(889);
    const SimTarget secondsPage = minutes.target(QStringLiteral("seconds"));
    // Up one level, as the time editors' MAIN MENU goes.
    minutes.art(page(889, QStringLiteral("HOURS : MINUTES"), QStringLiteral("00:00 TO 13:38"), QStringLiteral("SECONDS")))
        .label(QStringLiteral("minutes"))
        .mainMenu(named("menuBtn", 889), SimGo::stopAt(minutes.target(QStringLiteral("chgT"))))
        .status(named("statusBtn", 889))
        .on(SimKey::SoftRight, named("myRightUp", 889), SimGo::stopAt(secondsPage));
    SimScreen seconds = r.screen(894);
    const SimTarget minutesPage = seconds.target(QStringLiteral("minutes"));
    seconds
        .art(page(894, QStringLiteral("SET IN WHOLE MINUTES"), QStringLiteral("NOT IN SECONDS"), QStringLiteral("MINUTES")))
        .label(QStringLiteral("seconds"))
        .mainMenu(named("menuBtn", 894), SimGo::stopAt(minutesPage))
        .status(named("statusBtn", 894))
        .on(SimKey::SoftRight, named("myRightUp", 894), SimGo::stopAt(minutesPage));
}

// The equalize request: two screens, each recording which one is shown.
void registerEqualizeRequest(SimRegistry &r)
{
    const SimTarget eqItem = r.target(QStringLiteral("eqG"), SimSceneName::SCENE_13);
    struct Request
    {
        int screen;
        const char *label;
        const char *text;
    };
    for (const Request request : {Request{916, "eqGo", "Not EQing"}, Request{917, "eqReq", "EQ Request"}}) {
        const int n = request.screen;
        const QString text = QLatin1String(request.text);
        SimScreen screen = SimChargeMenu::settingsScreen(
            r, n, QLatin1String(request.label), eqItem,
            SimScreenArt()
                .withKeys(SimChargeMenu::keysOf(n))
                .centred(0, QStringLiteral("EQUALIZE"))
                .field(QStringLiteral("eqGo_txt"), 1, 0, SimPanelGeometry::COLUMNS, {}, SimAlign::Centre));
        screen.script([text](PanelSimulator &sim) {
                sim.state().eqGo = text;
                sim.setText(QStringLiteral("eqGo_txt"), text);
            });
        if (n == 916)
            screen.on(SimKey::Up, named("myUp", n), SimGo::stopAt(screen.target(QStringLiteral("eqReq"))));
        else
            screen.on(SimKey::Down, named("myDown", n), SimGo::stopAt(screen.target(QStringLiteral("eqGo"))));
    }
}

} // namespace

void registerChargeTimes(SimRegistry &r)
{
    registerTimeEditors(r);
    registerTimePages(r);
    registerEqualizeRequest(r);
}
