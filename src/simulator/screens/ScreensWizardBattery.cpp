#include "simulator/screens/ScreensWizardBattery.h"

#include <array>
#include <functional>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

using namespace SimSceneName;

const QString BACK = QStringLiteral("BACK");
const QString QX = QStringLiteral("VANTREL 250 QX");

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

struct Chemistry
{
    int screen;
    const char *tag;
    const char *suffix;  // of its left soft key, ENTER and up or down handlers
    const char *stored;  // what `batChem` records
    const char *shown;   // on the LCD
    const char *spoken;  // in the help text
};

const std::array<Chemistry, 4> CHEMISTRIES{{
    {202, "24", "29", "Flooded Lead Acid", "FLOODED LEAD ACID", "Flooded Lead Acid"},
    {203, "25", "30", "Sealed - AGM", "SEALED - AGM", "Sealed - AGM"},
    {204, "26", "31", "Gell Cell", "GEL CELL", "Gel Cell"},
    {205, "28", "33", "Nickel Cadmium", "NICKEL CADMIUM", "Nickel Cadmium"},
}};

// The soft key's caption on the chemistry screens: their left soft key does
// nothing while they serve the TYPE item.
const QString CHEMISTRY_BACK_CAPTION = QStringLiteral("chemBack_txt");

// Value fields.
const QString BANK_VOLTS = QStringLiteral("batVolts_txt");
const QString BATTERY_VOLTS = QStringLiteral("batVolts2_txt");
const QString RATING = QStringLiteral("myNum2_txt");
const QString VALUE = QStringLiteral("myText_txt");
const QString TOTAL_BANK_VOLTS = QStringLiteral("volts_txt");
const QString TOTAL_AMP_HOURS = QStringLiteral("ampHours_txt");

// Help texts.
QString chemistryHelp(const Chemistry &chemistry)
{
    return latin(chemistry.spoken)
        + QStringLiteral(". Choose the chemistry of the batteries in your bank with the UP and DOWN buttons. "
                         "The chemistry sets the temperature compensation and the absolute voltage limits of "
                         "charging; it changes no other charge setting.");
}
const QString BANK_VOLTS_HELP = QStringLiteral(
    "Choose the nominal voltage of the system's battery bank. A higher bank voltage carries the same power at "
    "a lower current, so smaller wire gauges will do.");
const QString KNOWN_HELP = QStringLiteral(
    "If you know the amp-hour capacity of your battery bank, answer YES and enter it. If you are not sure, "
    "answer NO: the following screens walk you through finding it.");
const QString SAME_BATTERIES = QStringLiteral("A battery bank is built of batteries with the same rating. ");
const QString RATING_HELP = SAME_BATTERIES + QStringLiteral("Enter the amp-hour rating of one of them.");
const QString BATTERY_VOLTS_HELP = SAME_BATTERIES + QStringLiteral("Enter the voltage of one of them.");
// The count and capacity screens share the title their help opens with.
const QString BANK_HELP_TITLE = QStringLiteral("BATTERY BANK\n\n");
const QString COUNT_HELP = BANK_HELP_TITLE
    + QStringLiteral("The total number of batteries must agree with the bank voltage and the battery voltage. "
                     "A 24 V bank of 6 V batteries, for example, takes strings of 4 batteries: 8 batteries "
                     "make two strings of 4.");
const QString TOTAL_HELP = QStringLiteral(
    "The capacity of the bank is the amp-hour rating of one battery times the number of parallel strings. A "
    "24 V bank of eight 6 V batteries of 200 amp-hours, in two strings of 4, holds 400 amp-hours at 24 V.");
const QString CAPACITY_HELP =
    BANK_HELP_TITLE + QStringLiteral("Enter the amp-hour rating of the battery bank with the UP and DOWN buttons.");

// ---- Art ---------------------------------------------------------------------

// Values stand right-aligned before this column, their unit after it.
constexpr int VALUE_END = 15;

SimScreenArt &valueLine(SimScreenArt &art, int row, const QString &field, int width, const QString &unit)
{
    return art.field(field, row, VALUE_END - width, width, {}, SimAlign::Right).line(row, VALUE_END + 1, unit);
}

SimScreenArt valueArt(const QString &tag, const QString &heading, const QString &field, int width,
                      const QString &unit, const QString &hint, const QString &helpTitle)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag)).centred(0, heading);
    valueLine(art, 1, field, width, unit).centred(2, hint).captions(BACK, QString()).title(helpTitle);
    return art;
}

SimScreenArt chemistryArt(int index)
{
    const Chemistry &chemistry = CHEMISTRIES[index];
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(latin(chemistry.tag)))
        .line(0, 0, QStringLiteral("BATTERY TYPE"))
        .line(0, 26, QStringLiteral("%1/%2").arg(index + 1).arg(CHEMISTRIES.size()))
        .centred(1, latin(chemistry.shown))
        .centred(2, QStringLiteral("UP AND DOWN: OTHER TYPES"))
        .field(CHEMISTRY_BACK_CAPTION, SimPanelGeometry::ROWS - 1, 0, 10)
        .title(QStringLiteral("Battery Type"));
}

// The capacity question: YES and NO side by side, the shown answer framed.
SimScreenArt knownArt(const QString &tag, bool yes)
{
    constexpr int YES_COLUMN = 8, NO_COLUMN = 18;
    const int column = yes ? YES_COLUMN : NO_COLUMN;
    const int width = yes ? 3 : 2;
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(tag))
        .centred(0, QStringLiteral("BANK AMP-HOURS KNOWN?"))
        .line(1, YES_COLUMN, QStringLiteral("YES"))
        .line(1, NO_COLUMN, QStringLiteral("NO"))
        .clip({}, SimPanelGeometry::cells(1, column, width).adjusted(-2, 0, 2, 0), SimClipLook::Highlight)
        .captions(BACK, QString())
        .title(QStringLiteral("Battery Capacity"));
}

SimScreenArt totalArt()
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QStringLiteral("36"))).centred(0, QStringLiteral("TOTAL BANK CAPACITY"));
    // Wide enough for any total of fractional strings ("206.66666666666666").
    constexpr int TOTAL_WIDTH = 18;
    art.field(TOTAL_BANK_VOLTS, 1, TOTAL_WIDTH - 4, 4, {}, SimAlign::Right)
        .line(1, TOTAL_WIDTH + 1, QStringLiteral("VOLT BANK"))
        .field(TOTAL_AMP_HOURS, 2, 0, TOTAL_WIDTH, {}, SimAlign::Right)
        .line(2, TOTAL_WIDTH + 1, QStringLiteral("AMP-HOURS"))
        .captions(BACK, QString())
        .title(QStringLiteral("Battery Bank"));
    return art;
}

// ---- Keys ------------------------------------------------------------------------

// The chemistry screens serve the TYPE item while `batChemNav` holds a
// flag; the wizard empties it on its notes screen.
bool typeRole(const SimState &v)
{
    return v.batChemNav && !v.batChemNav->isEmpty();
}

// Proposes the charge volts of the bank voltage shown; any other bank
// voltage keeps those it has.
void charging(PanelSimulator &sim)
{
    SimState &v = sim.state();
    if (const std::optional<SimBattery::ChargeVolts> volts = SimBattery::proposedChargeVolts(v.batVolts)) {
        v.myEq = volts->equalize;
        v.batCharge = volts->absorb;
        v.floatVolt = volts->floatVolts;
    }
}

// The hold-to-repeat keys of the capacity screens: sliding off one does not end the hold.
SimHold holdKey(const char *suffix, const SimStepper &stepper, SimStepDirection direction)
{
    return SimHold::standard(latin(suffix), stepper, direction).outlastingSlideOff();
}

SimHandler clickStep(const SimStepper &stepper, SimStepDirection direction)
{
    return [stepper, direction](PanelSimulator &sim, const SimEvent &) { stepper.step(sim, direction); };
}

SimHandler batteryVoltsClick(SimStepDirection direction)
{
    return [direction](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        v.batVolts2 = SimBattery::nextBatteryVolts(v.batVolts2, direction);
        sim.setText(BATTERY_VOLTS, Sim::numberText(v.batVolts2));
    };
}

// ---- Screens -------------------------------------------------------------------

// The labels of "Scene 1" the screens go to.
using LabelOf = std::function<SimTarget(const char *)>;

void registerChemistry(SimRegistry &r, const LabelOf &at)
{
    const SimTarget typeItem = r.target(QStringLiteral("typ"), SCENE_13);
    const SimTarget sunrise = at("sunCalc");
    const SimTarget bankVolts = at("batBank");
    for (int index = 0; index < int(CHEMISTRIES.size()); ++index) {
        const Chemistry &chemistry = CHEMISTRIES[index];
        const QString tag = latin(chemistry.tag);
        const QString suffix = latin(chemistry.suffix);
        SimScreen screen = r.screen(chemistry.screen);
        screen.art(chemistryArt(index))
            .mainMenu(QStringLiteral("menuBtna") + tag,
                      [typeItem](PanelSimulator &sim, const SimEvent &) {
                          if (typeRole(sim.state()))
                              sim.goToAndStop(typeItem);
                          else
                              sim.goToMainMenu();
                      })
            .status(QStringLiteral("statusBtna") + tag)
            .help(chemistryHelp(chemistry))
            .on(SimKey::SoftLeft, QStringLiteral("myBack") + suffix,
                [sunrise](PanelSimulator &sim, const SimEvent &) {
                    if (!typeRole(sim.state()))
                        sim.goToAndStop(sunrise);
                })
            .on(SimKey::Enter, QStringLiteral("myEnter") + suffix, SimGo::stopAt(bankVolts));
        // Up and down walk the four screens without wrapping.
        if (index + 1 < int(CHEMISTRIES.size()))
            screen.on(SimKey::Up, QStringLiteral("myUp") + suffix, SimGo::stepForward());
        if (index > 0)
            screen.on(SimKey::Down, QStringLiteral("myDown") + suffix, SimGo::stepBack());
        screen.script([stored = latin(chemistry.stored)](PanelSimulator &sim) {
            sim.state().batChem = stored;
            sim.setText(CHEMISTRY_BACK_CAPTION, typeRole(sim.state()) ? QString() : BACK);
        });
    }
    // Where the sunrise screen's ENTER leads and the chemistry screens come back to.
    r.label(198, QStringLiteral("sunCalc"));
}

// The shape the bank-voltage and capacity screens share: MAIN MENU and
// STATUS of one family, and a left soft key and ENTER that act on press.
struct PressScreen
{
    int number;
    const char *menuSuffix; // of `menuBtn…` and `statusBtn…`
    const char *back;
    SimTarget backTo;
    const char *enter;
    SimTarget enterTo;
};

SimScreen pressScreen(SimRegistry &r, const PressScreen &p, SimScreenArt art, const QString &help)
{
    SimScreen screen = r.screen(p.number);
    screen.art(std::move(art))
        .mainMenu(QStringLiteral("menuBtn") + latin(p.menuSuffix))
        .status(QStringLiteral("statusBtn") + latin(p.menuSuffix))
        .help(help)
        .on(SimKey::SoftLeft, latin(p.back), SimGo::stopAt(p.backTo), SimInput::Press)
        .on(SimKey::Enter, latin(p.enter), SimGo::stopAt(p.enterTo), SimInput::Press);
    return screen;
}

void registerBankVoltage(SimRegistry &r, const LabelOf &at)
{
    const SimStepper bank = SimStepper(&SimState::batVolts, &SimState::minVolts, &SimState::maxVolts,
                                       &SimState::voltUnits)
                                .stepThenClamp()
                                .shownIn(BANK_VOLTS)
                                .then(charging);
    pressScreen(r, {209, "a30", "myBack35", at("batChem"), "myEnter35", at("ampHr")},
                valueArt(QStringLiteral("30"), QStringLiteral("BATTERY BANK VOLTAGE"), BANK_VOLTS, 4,
                         QStringLiteral("VOLTS"), QStringLiteral("UP AND DOWN TO CHANGE"),
                         QStringLiteral("Battery Bank Voltage")),
                BANK_VOLTS_HELP)
        .label(QStringLiteral("batBank"))
        .pressKey(SimKey::Up, QStringLiteral("myUp35"), bank, SimStepDirection::Up)
        .pressKey(SimKey::Down, QStringLiteral("myDown35"), bank, SimStepDirection::Down)
        // The bank voltage is shown as it stands: a voltage the model does
        // not allow is brought within bounds by the first press only.
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.voltUnits = 12;
            v.maxVolts = v.modelNum == QX ? 120 : 72;
            v.minVolts = 12;
            sim.setText(BANK_VOLTS, Sim::numberText(v.batVolts));
        });
}

void registerCapacityKnown(SimRegistry &r, const LabelOf &at)
{
    pressScreen(r, {213, "a31", "myBack36", at("batBank"), "myEnter36", at("rating")},
                knownArt(QStringLiteral("31"), false), KNOWN_HELP)
        .label(QStringLiteral("ampHr"))
        .on(SimKey::ArrowLeft, QStringLiteral("myLeft36"), SimGo::stepForward());
    pressScreen(r, {214, "a32", "myBack37", at("batBank"), "myEnter37", at("capacity")},
                knownArt(QStringLiteral("32"), true), KNOWN_HELP)
        .on(SimKey::ArrowRight, QStringLiteral("myRight37"), SimGo::stepBack());
}

void registerBatteries(SimRegistry &r, const LabelOf &at)
{
    const SimStepper rating = SimStepper(&SimState::ampHours, 50.0, 2500.0, 10.0).shownIn(RATING);
    pressScreen(r, {218, "a33a", "myBack40", at("ampHr"), "myEnter40", at("batVolts2")},
                valueArt(QStringLiteral("33a"), QStringLiteral("RATING OF ONE BATTERY"), RATING, 4,
                         QStringLiteral("AMP-HOURS"), QStringLiteral("HOLD UP OR DOWN TO CHANGE"),
                         QStringLiteral("Battery Rating")),
                RATING_HELP)
        .label(QStringLiteral("rating"))
        .hold(SimKey::Down, holdKey("39", rating, SimStepDirection::Down))
        .hold(SimKey::Up, holdKey("40", rating, SimStepDirection::Up))
        .script([](PanelSimulator &sim) { sim.setText(RATING, Sim::numberText(sim.state().ampHours)); });

    pressScreen(r, {225, "a33", "myBack38", at("rating"), "myEnter38", at("batteries")},
                valueArt(QStringLiteral("33"), QStringLiteral("VOLTAGE OF ONE BATTERY"), BATTERY_VOLTS, 4,
                         QStringLiteral("VOLTS"), QStringLiteral("UP AND DOWN TO CHANGE"),
                         QStringLiteral("Battery Voltage")),
                BATTERY_VOLTS_HELP)
        .label(QStringLiteral("batVolts2"))
        .on(SimKey::Up, QStringLiteral("myUp38"), batteryVoltsClick(SimStepDirection::Up))
        .on(SimKey::Down, QStringLiteral("myDown38"), batteryVoltsClick(SimStepDirection::Down))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.maxBatVolts = 12;
            v.minBatVolts = 2;
            v.batVoltsUnit = 6;
            sim.setText(BATTERY_VOLTS, Sim::numberText(v.batVolts2));
        });

    const SimStepper count =
        SimStepper(&SimState::numBatteries, &SimState::minBat, &SimState::maxBat, &SimState::batUnit).shownIn(VALUE);
    pressScreen(r, {236, "a35", "myBack41", at("batVolts2"), "myEnter41", at("totAmpHours")},
                valueArt(QStringLiteral("35"), QStringLiteral("NUMBER OF BATTERIES"), VALUE, 4,
                         QStringLiteral("BATTERIES"), QStringLiteral("UP AND DOWN TO CHANGE"),
                         QStringLiteral("Battery Bank")),
                COUNT_HELP)
        .label(QStringLiteral("batteries"))
        .on(SimKey::Up, QStringLiteral("myUp41"), clickStep(count, SimStepDirection::Up))
        .on(SimKey::Down, QStringLiteral("myDown41"), clickStep(count, SimStepDirection::Down))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            const SimBattery::BatteryCount c = SimBattery::batteryCountOnEntry(v.batVolts, v.batVolts2, v.numBatteries);
            v.batUnit = c.perString;
            v.minBat = c.min;
            v.maxBat = c.max;
            v.numBatteries = c.count;
            sim.setText(VALUE, Sim::numberText(v.numBatteries));
        });
}

void registerBankCapacity(SimRegistry &r, const LabelOf &at)
{
    const SimTarget chargeLimits = r.screenOf(1, SCENE_6);
    pressScreen(r, {241, "36", "myBack42", at("batteries"), "myEnter42", chargeLimits}, totalArt(), TOTAL_HELP)
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.myNav4 = QStringLiteral("totAmpHours");
            const SimBattery::BankAmpHours bank =
                SimBattery::bankAmpHours(v.batVolts, v.batVolts2, v.numBatteries, v.ampHours);
            v.q = bank.perString;
            v.r = bank.strings;
            v.s = bank.total;
            sim.setText(TOTAL_BANK_VOLTS, Sim::numberText(v.batVolts));
            sim.setText(TOTAL_AMP_HOURS, Sim::numberText(bank.total));
        });

    const SimStepper capacity = SimStepper(&SimState::batBankCap, &SimState::minBatBank, &SimState::maxBatBank,
                                           &SimState::bankUnit)
                                    .shownIn(VALUE);
    pressScreen(r, {246, "37", "myBack43", at("ampHr"), "myEnter43", chargeLimits},
                valueArt(QStringLiteral("37"), QStringLiteral("BATTERY BANK CAPACITY"), VALUE, 4,
                         QStringLiteral("AMP-HOURS"), QStringLiteral("HOLD UP OR DOWN TO CHANGE"),
                         QStringLiteral("Battery Bank")),
                CAPACITY_HELP)
        .hold(SimKey::Down, holdKey("43", capacity, SimStepDirection::Down))
        .hold(SimKey::Up, holdKey("44", capacity, SimStepDirection::Up))
        // Every entry proposes the same capacity, also on the way back.
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.myNav4 = QStringLiteral("capacity");
            v.batBankCap = 1200;
            v.maxBatBank = 8000;
            v.minBatBank = 100;
            v.bankUnit = 50;
            sim.setText(VALUE, Sim::numberText(v.batBankCap));
        });
}

} // namespace

namespace SimBattery {

std::optional<ChargeVolts> proposedChargeVolts(double bankVolts)
{
    // Exact decimals, not products: 36 x 1.2 would give 43.199999999999996.
    static constexpr std::array<std::pair<double, ChargeVolts>, 6> TABLE{{
        {12, {14.4, 14.4, 13.2}},
        {24, {28.8, 28.8, 26.4}},
        {36, {43.2, 43.2, 39.6}},
        {48, {57.6, 57.6, 52.8}},
        {60, {72, 72, 66}},
        {72, {86.4, 86.4, 79.2}},
    }};
    for (const auto &[bank, volts] : TABLE) {
        if (bankVolts == bank)
            return volts;
    }
    return std::nullopt;
}

double nextBatteryVolts(double volts, SimStepDirection direction)
{
    if (direction == SimStepDirection::Up) {
        if (volts >= 12)
            return 12;
        return volts == 2 ? 6 : volts + 6;
    }
    if (volts <= 2)
        return 2;
    const double lower = volts - 6;
    return lower == 0 ? 2 : lower;
}

BatteryCount batteryCountOnEntry(double bankVolts, double batteryVolts, double count)
{
    const double perString = bankVolts / batteryVolts;
    return {perString, perString, 13 * perString, count < perString ? perString : 24};
}

BankAmpHours bankAmpHours(double bankVolts, double batteryVolts, double count, double rating)
{
    const double perString = bankVolts / batteryVolts;
    const double strings = count / perString;
    return {perString, strings, strings * rating};
}

} // namespace SimBattery

void registerWizardBattery(SimRegistry &r)
{
    const LabelOf at = [&r](const char *label) { return r.localTarget(latin(label), SCENE_1); };
    registerChemistry(r, at);
    registerBankVoltage(r, at);
    registerCapacityKnown(r, at);
    registerBatteries(r, at);
    registerBankCapacity(r, at);
}
