#include "simulator/screens/ScreensWizardChargeLimits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

using namespace SimSceneName;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// ---- The charge-current table --------------------------------------------------

struct ModelLimits
{
    const char *model;
    std::array<double, 10> amps; // 12 to 120 V by 12; 0: no value
};

const std::array<ModelLimits, 4> CHARGE_CURRENT{{
    {"VANTREL 150", {97, 96, 90, 85, 80, 75, 0, 0, 0, 0}},
    {"VANTREL 200", {76, 72, 70, 66, 60, 55, 0, 0, 0, 0}},
    {"VANTREL 250", {63, 64, 60, 57, 54, 50, 0, 0, 0, 0}},
    {"VANTREL 250 QX", {58, 52, 48, 46, 45, 44, 43, 42, 41, 40}},
}};

double lowestOf(const std::array<double, 10> &amps)
{
    double lowest = SimStepper::UNBOUNDED;
    for (double a : amps) {
        if (a > 0)
            lowest = std::min(lowest, a);
    }
    return lowest;
}

// ---- Charge volts ------------------------------------------------------------------

// The factors in ten-thousandths: the proposal's factor, and the bounds' as
// that factor times 0.95 or 1.05. Whole bank volts times a whole factor is
// exact, so the one division gives the decimal product itself: 12 x 1.0735
// is 12.882, where the product of doubles is 12.881999999999998.
constexpr double ABSORB = 11900, ABSORB_LOW = 11305, ABSORB_HIGH = 12495;
constexpr double FLOAT = 11300, FLOAT_LOW = 10735, FLOAT_HIGH = 11865;
constexpr double EQUALIZE = 13100, EQUALIZE_HIGH = 13755;

double times(double bankVolts, double tenThousandths)
{
    return bankVolts * tenThousandths / 10000;
}

// ---- The screens ---------------------------------------------------------------

const QString CURRENT_FIELD = QStringLiteral("currentLimit_txt");
const QString VALUE_FIELD = QStringLiteral("myText_txt");

struct LimitScreen
{
    int screen;
    const char *tag;
    const char *label;          // nullptr: screen 1 of the scene
    Sim::Number SimState::*value;
    const QString *field;
    const char *heading;
    const char *unit;
    const char *helpTitle;
    const char *help;
    std::function<double(double)> round;
    SimStepper::Rounding rounding;
    // Proposes the value (all but the current limit) and sets the bounds.
    void (*entry)(SimState &);
};

void currentEntry(SimState &v)
{
    v.myMin = SimChargeLimits::CHARGE_CURRENT_MIN;
    v.myMax = SimChargeLimits::chargeCurrentLimit(v.modelNum, v.batVolts);
    v.myUnit = 1;
}

void setVolts(SimState &v, Sim::Number SimState::*value, const SimChargeLimits::VoltsRange &range)
{
    v.*value = range.proposed;
    v.myMin = range.lower;
    v.myMax = range.upper;
    v.myUnit = 0.1;
}

void setTime(SimState &v, Sim::Number SimState::*value)
{
    v.*value = SimChargeLimits::TIME_PROPOSED;
    v.myMin = SimChargeLimits::TIME_MIN;
    v.myMax = SimChargeLimits::TIME_MAX;
    v.myUnit = SimChargeLimits::TIME_STEP;
}

const std::array<LimitScreen, 6> SCREENS{{
    {575, "79", nullptr, &SimState::currentLimit, &CURRENT_FIELD, "MAX CHARGE CURRENT", "AMPS", "Charge Current",
     "These screens set the limits the Vantrel charges the battery bank with. First choose the highest "
     "charging current the Vantrel may use.",
     {}, SimStepper::Rounding::Never, currentEntry},
    {580, "80", "batCharge", &SimState::batCharge, &VALUE_FIELD, "ABSORB VOLTAGE", "VOLTS", "Absorb Voltage",
     "Absorb is the stage where most of the charging happens. The proposed absorb voltage is computed "
     "automatically from the battery chemistry and the bank voltage. A wrong value can harm the batteries or "
     "shorten their life.",
     SimRound::myDecimal2, SimStepper::Rounding::WhenStepped,
     [](SimState &v) { setVolts(v, &SimState::batCharge, SimChargeLimits::absorbVolts(v.batVolts)); }},
    {585, "81", "chargeTime", &SimState::batTime, &VALUE_FIELD, "ABSORB TIME", "MINUTES", "Absorb Time",
     "Choose how long charging may go on at the absorb voltage. Too much charging can harm the batteries.",
     {}, SimStepper::Rounding::Never, [](SimState &v) { setTime(v, &SimState::batTime); }},
    {590, "82", "floatVolt", &SimState::floatVolt, &VALUE_FIELD, "FLOAT VOLTAGE", "VOLTS", "Float Voltage",
     "Float keeps a full battery bank charged. The proposed float voltage is computed automatically from the "
     "battery chemistry and the bank voltage. A wrong value can harm the batteries.",
     SimRound::myDecimal3, SimStepper::Rounding::WhenStepped,
     [](SimState &v) { setVolts(v, &SimState::floatVolt, SimChargeLimits::floatVolts(v.batVolts)); }},
    {595, "83", "equalVolt", &SimState::equalVolt, &VALUE_FIELD, "EQUALIZE VOLTAGE", "VOLTS", "Equalize Voltage",
     "Equalizing is a periodic charge cycle, allowed by some battery chemistries, that brings every battery "
     "of the bank to full charge. The proposed voltage is computed automatically. A wrong value can harm the "
     "batteries.",
     SimRound::myDecimal4, SimStepper::Rounding::EveryStep,
     [](SimState &v) {
         setVolts(v, &SimState::equalVolt, SimChargeLimits::equalizeVolts(v.batVolts, v.batCharge));
     }},
    {600, "84", "equalTime", &SimState::equalTime, &VALUE_FIELD, "EQUALIZE TIME", "MINUTES", "Equalize Time",
     "Choose how long the equalize cycle lasts.",
     {}, SimStepper::Rounding::Never, [](SimState &v) { setTime(v, &SimState::equalTime); }},
}};

// Values stand right-aligned before this column, their unit after it.
constexpr int VALUE_END = 15, VALUE_WIDTH = 8;

SimScreenArt limitArt(const LimitScreen &limit)
{
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(latin(limit.tag)))
        .centred(0, latin(limit.heading))
        .field(*limit.field, 1, VALUE_END - VALUE_WIDTH, VALUE_WIDTH, {}, SimAlign::Right)
        .line(1, VALUE_END + 1, latin(limit.unit))
        .centred(2, QStringLiteral("HOLD UP OR DOWN TO CHANGE"))
        .captions(QStringLiteral("BACK"), QString())
        .title(latin(limit.helpTitle));
}

// The left soft key of the first screen goes back to where the chain was
// entered: the bank-capacity screen, a Brindor screen of the wind branch,
// the hydro screen, or the total amp-hours screen.
SimHandler backFromCurrent(SimRegistry &r)
{
    const SimTarget capacity = r.target(QStringLiteral("capacity"), SCENE_1);
    const SimTarget brindorNo = r.target(QStringLiteral("brindorNo"), SCENE_7);
    const SimTarget comYes = r.target(QStringLiteral("comYes"), SCENE_7);
    const SimTarget hydro = r.target(QStringLiteral("scr8"), SCENE_8);
    const SimTarget total = r.target(QStringLiteral("totAmpHours"), SCENE_1);
    return [=](PanelSimulator &sim, const SimEvent &) {
        const SimState &v = sim.state();
        if (v.myNav4 == QStringLiteral("capacity"))
            sim.goToAndStop(capacity);
        else if (v.myNav2 == QStringLiteral("brindorNo"))
            sim.goToAndStop(brindorNo);
        else if (v.myNav2 == QStringLiteral("comYes"))
            sim.goToAndStop(comYes);
        else if (v.myNav2 == QStringLiteral("hydro"))
            sim.goToAndStop(hydro);
        else
            sim.goToAndStop(total);
    };
}

// Sliding off the key does not end the hold.
SimHold holdKey(int suffix, const SimStepper &stepper, SimStepDirection direction)
{
    return SimHold::standard(QString::number(suffix), stepper, direction).outlastingSlideOff();
}

} // namespace

namespace SimChargeLimits {

double chargeCurrentLimit(const Sim::Text &model, double bankVolts)
{
    double lowestOfAll = SimStepper::UNBOUNDED;
    for (const ModelLimits &row : CHARGE_CURRENT) {
        lowestOfAll = std::min(lowestOfAll, lowestOf(row.amps));
        if (model != latin(row.model))
            continue;
        const double column = bankVolts / 12 - 1;
        if (column >= 0 && column < double(row.amps.size()) && column == std::floor(column)) {
            const double amps = row.amps[std::size_t(column)];
            if (amps > 0)
                return amps;
        }
        return lowestOf(row.amps);
    }
    return lowestOfAll;
}

VoltsRange absorbVolts(double bankVolts)
{
    return {SimRound::toTenths(times(bankVolts, ABSORB)), times(bankVolts, ABSORB_LOW),
            std::ceil(times(bankVolts, ABSORB_HIGH))};
}

VoltsRange floatVolts(double bankVolts)
{
    return {SimRound::toTenths(times(bankVolts, FLOAT)), times(bankVolts, FLOAT_LOW),
            std::ceil(times(bankVolts, FLOAT_HIGH))};
}

VoltsRange equalizeVolts(double bankVolts, double absorb)
{
    return {SimRound::toTenths(times(bankVolts, EQUALIZE)), absorb, std::ceil(times(bankVolts, EQUALIZE_HIGH))};
}

} // namespace SimChargeLimits

void registerWizardChargeLimits(SimRegistry &r)
{
    const SimHandler backFromFirst = backFromCurrent(r);
    for (std::size_t index = 0; index < SCREENS.size(); ++index) {
        const LimitScreen &limit = SCREENS[index];
        const QString tag = latin(limit.tag);
        const int handlers = 96 + 2 * int(index);
        SimStepper stepper(limit.value, &SimState::myMin, &SimState::myMax, &SimState::myUnit);
        stepper.shownIn(*limit.field);
        if (limit.round)
            stepper.rounded(limit.round, limit.rounding);

        SimScreen screen = r.screen(limit.screen);
        screen.art(limitArt(limit))
            .mainMenu(QStringLiteral("menuBtn") + tag)
            .status(QStringLiteral("statusBtn") + tag)
            .help(latin(limit.help))
            .hold(SimKey::Down, holdKey(handlers, stepper, SimStepDirection::Down))
            .hold(SimKey::Up, holdKey(handlers + 1, stepper, SimStepDirection::Up))
            .script([&limit](PanelSimulator &sim) {
                SimState &v = sim.state();
                limit.entry(v);
                sim.setText(*limit.field, Sim::numberText(v.*limit.value));
            });
        if (limit.label)
            screen.label(latin(limit.label));

        const QString enter = QStringLiteral("myEnter%1").arg(handlers);
        if (index + 1 < SCREENS.size())
            screen.on(SimKey::Enter, enter, SimGo::stopAt(screen.target(latin(SCREENS[index + 1].label))));
        else
            screen.on(SimKey::Enter, enter, SimGo::stopAt(r.screenOf(1, SCENE_3)));

        const QString back = QStringLiteral("myBack%1").arg(handlers);
        if (index == 0)
            screen.on(SimKey::SoftLeft, back, backFromFirst);
        else if (index == 1)
            screen.on(SimKey::SoftLeft, back, SimGo::stopAt(r.screenOf(1, SCENE_6)));
        else
            screen.on(SimKey::SoftLeft, back, SimGo::stopAt(screen.target(latin(SCREENS[index - 1].label))));
    }
}
