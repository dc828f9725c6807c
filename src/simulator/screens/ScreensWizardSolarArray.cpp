#include <array>
#include <functional>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensWizardSolar.h"
#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimScreenGroups.h"
#include "simulator/rules/SimSolar.h"

namespace {

using namespace SimSceneName;
using namespace SimSolarScreens;
using G = SimPanelGeometry;

// The tables' texts as the compiler stores narrow strings: UTF-8, so that a
// help text's typographic apostrophe stays one character.
QString tableText(const char *utf8)
{
    return QString::fromUtf8(utf8);
}


SimScreenArt baseArt(int screen, const QString &title)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QString::number(screen))).title(title);
    return art;
}

// ---- The value screens ------------------------------------------------------------------

constexpr int VALUE_END = 15, VALUE_WIDTH = 8;

struct ValueScreen
{
    int screen;
    const char *label;
    Sim::Number SimState::*value;
    const char *field;
    const char *heading;
    const char *unit;
    const char *title;
    const char *help;
    const char *downSuffix; // the hold routines' numbers, down then up
    const char *upSuffix;
    SimStepper stepper;
    // Sets the value to its default and the editor's bounds.
    void (*entry)(SimState &);
};

void bounds(SimState &v, double lower, double upper, double step)
{
    v.myMin = lower;
    v.myMax = upper;
    v.myUnit = step;
}

SimStepper generic(Sim::Number SimState::*value)
{
    return SimStepper(value, &SimState::myMin, &SimState::myMax, &SimState::myUnit);
}

SimStepper hundredths(SimStepper stepper)
{
    return stepper.rounded(SimRound::toHundredths, SimStepper::Rounding::WhenStepped);
}

const QString CURRENT_HELP = QStringLiteral(
    "STC ISC Rating - Enter the manufacturer\u2019s short circuit current rating for the PV panels.");

const std::array<ValueScreen, 8> VALUE_SCREENS{{
    {273, "wattage", &SimState::mfrsWatts, "mfrsWatts_txt", "STC MODULE POWER", "WATTS", "STC Module Power",
     "The next screens set the Vantrel up for a PV array from the ratings on the label of its modules. "
     "Enter the module's power rating.",
     "48", "49", hundredths(generic(&SimState::mfrsWatts)),
     [](SimState &v) {
         v.mfrsWatts = 210;
         bounds(v, 60, 300, 5);
     }},
    {278, "numModules", &SimState::mfrsVolts, "mfrsVolts_txt", "STC VOC RATING", "VOLTS", "STC VOC Rating",
     "STC VOC Rating - Enter the manufacturer\u2019s open circuit voltage rating for the PV panels.", "50", "51",
     hundredths(SimStepper(&SimState::mfrsVolts, 15.0, 90.0, 0.1)), [](SimState &v) { v.mfrsVolts = 44.3; }},
    {283, "isc", &SimState::iscRating, "myText_txt", "STC ISC RATING", "AMPS", "STC ISC Rating", nullptr, "54",
     "55",
     SimStepper(&SimState::iscRating, &SimState::myMin2, &SimState::myMax2, &SimState::myUnit2)
         .rounded([](double x) { return SimRound::myDecimal(SimRound::toHundredths(x), 1); },
                  SimStepper::Rounding::WhenStepped),
     [](SimState &v) {
         v.iscRating = 8;
         v.myMin2 = 1;
         v.myMax2 = 20;
         v.myUnit2 = 0.1;
     }},
    {288, "nodSeries", &SimState::fuseRate, "myText_txt", "SERIES FUSE RATING", "AMPS", "Series Fuse Rating",
     "Enter the module's series fuse rating, from its data sheet or the back of the module. "
     "Off-grid systems use circuit breakers in place of series fuses.",
     "56", "57", generic(&SimState::fuseRate),
     [](SimState &v) {
         v.fuseRate = 15;
         bounds(v, 1, 30, 1);
     }},
    {297, "lowF", &SimState::lowTemp, "lowF_txt", "LOWEST TEMPERATURE", "DEG F", "Select Lowest Temp",
     "Select Lowest Temp - Enter the lowest expected temperature for your location.", "64", "65",
     generic(&SimState::lowTemp),
     [](SimState &v) {
         v.lowTemp = -10;
         bounds(v, -40, 77, 1);
     }},
    {298, "lowC", &SimState::lowTemp, "lowF_txt", "LOWEST TEMPERATURE", "DEG C", "Select Lowest Temp",
     "Select Lowest Temp - Enter the lowest expected temperature for your location.", "66", "67",
     generic(&SimState::lowTemp),
     [](SimState &v) {
         v.lowTemp = -23;
         bounds(v, -40, 25, 1);
     }},
    {302, "modSeries", &SimState::modSeries, "modSeries_txt", "MODULES IN SERIES", "PER STRING",
     "Modules Connected in Series Per String",
     "Modules wired in series add their voltages to the voltage of the string. Enter the number of modules "
     "in each string.",
     "58", "59", generic(&SimState::modSeries),
     [](SimState &v) {
         v.modSeries = SimSolar::defaultModulesInSeries(v.modelNum);
         bounds(v, 1, 12, 1);
     }},
    {343, "numStrings", &SimState::numStrings, "numStrings_txt", "STRINGS TO CONTROLLER", "STRINGS",
     "Strings to Controller",
     "Identical strings of panels wired in parallel add their currents: the current of the array is the sum "
     "of the currents of its strings. Enter the number of strings.",
     "60", "61", generic(&SimState::numStrings),
     [](SimState &v) {
         v.numStrings = 3;
         bounds(v, 1, 24, 1);
     }},
}};

const QString MODULES_FIELD = QStringLiteral("myText_txt");

SimScreenArt valueArt(const ValueScreen &s)
{
    SimScreenArt art = baseArt(s.screen, tableText(s.title));
    art.centred(0, tableText(s.heading))
        .field(tableText(s.field), 1, VALUE_END - VALUE_WIDTH, VALUE_WIDTH, {}, SimAlign::Right)
        .line(1, VALUE_END + 1, tableText(s.unit))
        .centred(2, QStringLiteral("HOLD UP OR DOWN TO CHANGE"))
        .captions(QStringLiteral("BACK"), QString());
    if (s.screen == 343) {
        // The strings screen names the modules in each of them too.
        art.texts.removeAt(art.texts.size() - 2);
        art.field(MODULES_FIELD, 2, 0, 3, {}, SimAlign::Right).line(2, 4, QStringLiteral("MODULES EACH, UP/DOWN"));
    }
    return art;
}

// The left soft key and ENTER of a value screen.
void bindValueKeys(SimRegistry &r, SimScreen &s)
{
    struct Keys
    {
        int screen, enter, back;
    };
    const std::array<Keys, 6> plain{{{278, 283, 273}, {283, 288, 278}, {288, 292, 283}, {297, 302, 292},
                                     {298, 302, 292}, {343, 348, 302}}};
    const int n = s.number();
    for (const Keys &k : plain) {
        if (k.screen == n) {
            s.on(SimKey::Enter, handler("myEnter", n), SimGo::stopAt(at(r, k.enter)))
                .on(SimKey::SoftLeft, handler("myBack", n), SimGo::stopAt(at(r, k.back)));
            return;
        }
    }
    if (n == 273) {
        s.on(SimKey::Enter, handler("myEnter", n), SimGo::stopAt(at(r, 278)))
            .on(SimKey::SoftLeft, handler("myBack", n), SimGo::stopAt(r.target(QStringLiteral("solar"), SCENE_3)));
        return;
    }
    // The modules-in-series screen goes back to the scale chosen last.
    const SimTarget celsius = at(r, 298), fahrenheit = at(r, 297);
    s.on(SimKey::Enter, handler("myEnter", n), SimGo::stopAt(at(r, 307)))
        .on(SimKey::SoftLeft, handler("myBack", n), [=](PanelSimulator &sim, const SimEvent &) {
            sim.goToAndStop(sim.state().temp == QLatin1String("C") ? celsius : fahrenheit);
        });
}

void registerValueScreens(SimRegistry &r)
{
    for (const ValueScreen &vs : VALUE_SCREENS) {
        SimStepper stepper = vs.stepper;
        stepper.shownIn(tableText(vs.field));
        SimScreen s = r.screen(vs.screen);
        s.art(valueArt(vs))
            .label(tableText(vs.label))
            .mainMenu(handler("menuBtn", vs.screen))
            .status(handler("statusBtn", vs.screen))
            .help(vs.help ? tableText(vs.help) : CURRENT_HELP)
            .hold(SimKey::Down, SimHold::standard(tableText(vs.downSuffix), stepper, SimStepDirection::Down))
            .hold(SimKey::Up, SimHold::standard(tableText(vs.upSuffix), stepper, SimStepDirection::Up))
            .script([&vs](PanelSimulator &sim) {
                SimState &v = sim.state();
                vs.entry(v);
                sim.setText(tableText(vs.field), Sim::numberText(v.*vs.value));
                if (vs.screen == 343)
                    sim.setText(MODULES_FIELD, Sim::numberText(v.modSeries));
            });
        if (vs.screen == 343)
            s.label(QStringLiteral("4E"));
        bindValueKeys(r, s);
    }
}

// ---- The temperature scale -------------------------------------------------------------------

const QString SCALE_HELP = QStringLiteral(
    "A cold module gives a higher voltage, so the coldest temperature expected at the site is needed, in "
    "Fahrenheit or Celsius. This screen chooses the scale.");

SimScreenArt scaleArt(int screen, bool celsius)
{
    SimScreenArt art = baseArt(screen, celsius ? QStringLiteral("Select Celsius") : QStringLiteral("Select Fahrenheit"));
    art.centred(0, QStringLiteral("TEMPERATURE SCALE"))
        .line(1, 6, QStringLiteral("FAHRENHEIT"))
        .line(1, 19, QStringLiteral("CELSIUS"))
        .clip({}, G::cells(1, celsius ? 19 : 6, celsius ? 7 : 10).adjusted(-2, 0, 2, 0), SimClipLook::Highlight)
        .centred(2, QStringLiteral("ARROWS CHOOSE, ENTER GOES ON"))
        .captions(QStringLiteral("BACK"), QString());
    return art;
}

void registerScaleScreens(SimRegistry &r)
{
    const SimTarget fuse = at(r, 288);
    SimScreen c = r.screen(292);
    c.art(scaleArt(292, true))
        .label(QStringLiteral("C"))
        .mainMenu(handler("menuBtn", 292))
        .status(handler("statusBtn", 292))
        .help(SCALE_HELP)
        .on(SimKey::SoftLeft, handler("myBack", 292), SimGo::stopAt(fuse))
        .on(SimKey::Enter, handler("myEnter", 292), SimGo::stopAt(at(r, 298)))
        .on(SimKey::ArrowLeft, handler("myLeft", 292), SimGo::stopAt(at(r, 293)))
        .script([](PanelSimulator &sim) { sim.state().temp = QStringLiteral("C"); });
    SimScreen f = r.screen(293);
    f.art(scaleArt(293, false))
        .mainMenu(handler("menuBtn", 293))
        .status(handler("statusBtn", 293))
        .help(SCALE_HELP)
        .on(SimKey::SoftLeft, handler("myBack", 293), SimGo::stopAt(fuse))
        .on(SimKey::Enter, handler("myEnter", 293), SimGo::stopAt(at(r, 297)))
        .on(SimKey::ArrowRight, handler("myRight", 293), SimGo::stopAt(at(r, 292)))
        .script([](PanelSimulator &sim) { sim.state().temp = QStringLiteral("F"); });
}

// ---- Over-voltage ---------------------------------------------------------------------------------

void decideVoltage(PanelSimulator &sim, const SimTarget &over, const SimTarget &notice, const SimTarget &strings)
{
    SimState &v = sim.state();
    v.correctionFactor = SimSolar::coldFactor(v.temp, v.lowTemp).value_or(Sim::UNSET);
    v.maxVolts = SimSolar::correctedVolts(v.mfrsVolts, v.modSeries, v.correctionFactor);
    const double rating = SimSolar::voltageRating(v.modelNum);
    v.voltLimit = rating + v.batVolts;
    switch (SimSolar::checkVoltage(v.maxVolts, rating, v.batVolts)) {
    case SimSolar::VoltageCheck::OverVoltage: sim.goToAndStop(over); break;
    case SimSolar::VoltageCheck::AboveRating: sim.goToAndStop(notice); break;
    case SimSolar::VoltageCheck::Passes: sim.goToAndStop(strings); break;
    }
}

// One screen of a remedy pair: the question, a line of detail, and YES or
// NO marked; the arrows switch between the two.
SimScreenArt choiceArt(int screen, const QString &question, bool yes)
{
    SimScreenArt art = baseArt(screen, question.left(1) + question.mid(1).toLower());
    art.centred(0, question)
        .line(2, 8, QStringLiteral("YES"))
        .line(2, 19, QStringLiteral("NO"))
        .clip({}, G::cells(2, yes ? 8 : 19, yes ? 3 : 2).adjusted(-2, 0, 2, 0), SimClipLook::Highlight)
        .captions(QStringLiteral("BACK"), QString());
    return art;
}

struct RemedyScreen
{
    int screen;
    const char *label;
    const char *question;
    const char *detail; // nullptr: the screen shows values there
    bool yes;
    int back;
    int enter;          // 0: the screen's own ENTER
    int left;           // 0: none
    int right;
};

const std::array<RemedyScreen, 10> REMEDIES{{
    {323, "4D2", "FEWER MODULES IN SERIES?", nullptr, true, 318, 0, 0, 324},
    {324, "4D2a", "FEWER MODULES IN SERIES?", "LOWERS THE STRING VOLTAGE", false, 318, 328, 323, 0},
    {328, "4D3", "USE OTHER MODULES?", "ENTER THEIR RATINGS AGAIN", true, 323, 273, 0, 329},
    {329, "4D3a", "USE OTHER MODULES?", "ENTER THEIR RATINGS AGAIN", false, 323, 333, 328, 0},
    {333, "4D4", "USE ANOTHER MODEL?", "ONE OF A HIGHER RATING", true, 323, 0, 0, 334},
    {334, "4D4a", "USE ANOTHER MODEL?", "ONE OF A HIGHER RATING", false, 323, 318, 333, 0},
    {359, "4E2", "USE FEWER STRINGS?", nullptr, true, 353, 0, 0, 360},
    {360, "4E2a", "USE FEWER STRINGS?", nullptr, false, 353, 364, 359, 0},
    {364, "4E3", "USE OTHER MODULES?", "OF A LOWER ISC RATING", true, 359, 273, 0, 365},
    {365, "4E3a", "USE OTHER MODULES?", "OF A LOWER ISC RATING", false, 359, 353, 364, 0},
}};

const QString MOD1 = QStringLiteral("mod1_txt"), MOD2 = QStringLiteral("mod2_txt");
const QString TEST1 = QStringLiteral("myTest_txt"), TEST2 = QStringLiteral("myTest2_txt");

SimScreenArt remedyArt(const RemedyScreen &rs)
{
    SimScreenArt art = choiceArt(rs.screen, tableText(rs.question), rs.yes);
    if (rs.detail) {
        art.centred(1, tableText(rs.detail));
    } else if (rs.screen == 323) {
        art.line(1, 2, QStringLiteral("NOW"))
            .field(MOD1, 1, 6, 2, {}, SimAlign::Right)
            .line(1, 10, QStringLiteral("MOST THAT FIT"))
            .field(MOD2, 1, 24, 2, {}, SimAlign::Right);
    } else {
        art.line(1, 1, QStringLiteral("NOW"))
            .field(TEST1, 1, 5, 2, {}, SimAlign::Right)
            .line(1, 9, QStringLiteral("MOST THAT PASS"))
            .field(TEST2, 1, 24, 4);
    }
    return art;
}

// What the fewer-strings screens offer; none above the highest voltage class.
void showOffer(PanelSimulator &sim)
{
    SimState &v = sim.state();
    v.a = SimSolar::largestPassingStrings(v.numStrings, v.iscRating, v.maxVolts);
    sim.setText(TEST1, Sim::numberText(v.numStrings));
    sim.setText(TEST2, v.a > 0 ? QString::number(v.a) : QStringLiteral("NONE"));
}

void registerOverVoltage(SimRegistry &r)
{
    const SimTarget over = r.target(QStringLiteral("4D1"), SCENE_4);
    const SimTarget notice = r.target(QStringLiteral("kalvoc"), SCENE_4);
    const SimTarget strings = r.target(QStringLiteral("numStrings"), SCENE_4);
    const SimTarget stringsAfterRemedy = r.target(QStringLiteral("4E"), SCENE_4);
    r.screen(307).label(QStringLiteral("decision4D")).script([=](PanelSimulator &sim) {
        decideVoltage(sim, over, notice, strings);
    });

    const SimTarget series = at(r, 302);
    SimScreenArt kalvoc = baseArt(312, QStringLiteral("Above the Rating"));
    kalvoc.line(0, 0, QStringLiteral("MODEL RATING"))
        .field(QStringLiteral("modelVolts_txt"), 0, 17, 4, {}, SimAlign::Right)
        .line(0, 22, QStringLiteral("V"))
        .line(1, 0, QStringLiteral("KALVOC MAXIMUM"))
        .field(QStringLiteral("voltLimit_txt"), 1, 17, 4, {}, SimAlign::Right)
        .line(1, 22, QStringLiteral("V"))
        .line(2, 0, QStringLiteral("COLD STRING VOC"))
        .field(QStringLiteral("kalvoc_txt"), 2, 17, 4, {}, SimAlign::Right)
        .line(2, 22, QStringLiteral("V"))
        .captions(QStringLiteral("BACK"), QString())
        .line(3, 14, QStringLiteral("ENTER GOES ON"));
    r.screen(312)
        .art(kalvoc)
        .label(QStringLiteral("kalvoc"))
        .mainMenu(handler("menuBtn", 312))
        .status(handler("statusBtn", 312))
        .help(QString())
        .on(SimKey::SoftLeft, handler("myBack", 312), SimGo::stopAt(series))
        .on(SimKey::Enter, handler("myEnter", 312), SimGo::stopAt(strings))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.kalvocMax = SimSolar::kalvocMaximum(v.modelNum);
            sim.setText(QStringLiteral("modelVolts_txt"), Sim::numberText(SimSolar::voltageRating(v.modelNum)));
            sim.setText(QStringLiteral("voltLimit_txt"), *v.kalvocMax);
            sim.setText(QStringLiteral("kalvoc_txt"), Sim::numberText(v.maxVolts));
        });

    SimScreenArt overArt = baseArt(318, QStringLiteral("Over-Voltage"));
    overArt.centred(0, QStringLiteral("OVER-VOLTAGE"))
        .line(1, 0, QStringLiteral("COLD STRING VOC"))
        .field(QStringLiteral("myText_txt"), 1, 17, 4, {}, SimAlign::Right)
        .line(1, 22, QStringLiteral("V"))
        .line(2, 0, QStringLiteral("MODEL RATING"))
        .field(QStringLiteral("myText2_txt"), 2, 17, 4, {}, SimAlign::Right)
        .line(2, 22, QStringLiteral("V"))
        .captions(QStringLiteral("BACK"), QString())
        .line(3, 12, QStringLiteral("ENTER: WAYS OUT"));
    r.screen(318)
        .art(overArt)
        .label(QStringLiteral("4D1"))
        .help(QString())
        .on(SimKey::SoftLeft, handler("myBack", 318), SimGo::stopAt(series))
        .on(SimKey::Enter, handler("myEnter", 318), SimGo::stopAt(at(r, 323)))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.myVolts = SimSolar::voltageRating(v.modelNum);
            sim.setText(QStringLiteral("myText_txt"), Sim::numberText(v.maxVolts));
            sim.setText(QStringLiteral("myText2_txt"), Sim::numberText(v.myVolts));
        });

    const SimTarget combinerScreen = at(r, 370);
    const SimTarget modelChoice = r.target(QStringLiteral("modelNum"), SCENE_1);
    for (const RemedyScreen &rs : REMEDIES) {
        SimScreen s = r.screen(rs.screen);
        s.art(remedyArt(rs))
            .label(tableText(rs.label))
            .help(QString())
            .on(SimKey::SoftLeft, handler("myBack", rs.screen), SimGo::stopAt(at(r, rs.back)));
        if (rs.left)
            s.on(SimKey::ArrowLeft, handler("myLeft", rs.screen), SimGo::stopAt(at(r, rs.left)));
        if (rs.right)
            s.on(SimKey::ArrowRight, handler("myRight", rs.screen), SimGo::stopAt(at(r, rs.right)));
        const QString enter = handler("myEnter", rs.screen);
        if (rs.enter) {
            s.on(SimKey::Enter, enter, SimGo::stopAt(rs.enter == 273 ? r.target(QStringLiteral("wattage"), SCENE_4)
                                                                     : at(r, rs.enter)));
        } else if (rs.screen == 323) {
            s.on(SimKey::Enter, enter, [stringsAfterRemedy](PanelSimulator &sim, const SimEvent &) {
                sim.state().modSeries = sim.state().Nmax;
                sim.goToAndStop(stringsAfterRemedy);
            });
        } else if (rs.screen == 333) {
            s.on(SimKey::Enter, enter, SimGo::stopAt(modelChoice));
        } else if (rs.screen == 359) {
            // Above the highest voltage class no count passes: nothing to take.
            s.on(SimKey::Enter, enter, [combinerScreen](PanelSimulator &sim, const SimEvent &) {
                SimState &v = sim.state();
                if (v.a < 1)
                    return;
                v.numStrings = v.a;
                sim.goToAndStop(combinerScreen);
            });
        }
        if (rs.screen == 323) {
            s.script([](PanelSimulator &sim) {
                SimState &v = sim.state();
                v.myVolts = SimSolar::voltageRating(v.modelNum);
                v.Nmax = SimSolar::largestModulesInSeries(v.myVolts, v.mfrsVolts, v.correctionFactor);
                sim.setText(MOD1, Sim::numberText(v.modSeries));
                sim.setText(MOD2, Sim::numberText(v.Nmax));
            });
        } else if (rs.screen == 359 || rs.screen == 360) {
            s.script(showOffer);
        }
    }
}

// ---- Over-current, module total, combiner ----------------------------------------------------------

void registerCurrentAndCombiner(SimRegistry &r)
{
    const SimTarget total = at(r, 370);
    const SimTarget overCurrent = at(r, 353);
    const SimTarget strings = r.target(QStringLiteral("numStrings"), SCENE_4);
    r.screen(348).label(QStringLiteral("4Edecision")).script([=](PanelSimulator &sim) {
        SimState &v = sim.state();
        v.Icont = SimSolar::arrayCurrent(v.numStrings, v.iscRating);
        sim.goToAndStop(SimSolar::currentPasses(v.Icont, v.maxVolts) ? total : overCurrent);
    });

    SimScreenArt over = baseArt(353, QStringLiteral("Over-Current"));
    over.centred(0, QStringLiteral("OVER-CURRENT"))
        .line(1, 0, QStringLiteral("ARRAY"))
        .field(QStringLiteral("myText_txt"), 1, 6, 18)
        .line(1, 25, QStringLiteral("AMPS"))
        .centred(2, QStringLiteral("ABOVE THE CLASS LIMIT"))
        .captions(QStringLiteral("BACK"), QString())
        .line(3, 12, QStringLiteral("ENTER: WAYS OUT"));
    r.screen(353)
        .art(over)
        .label(QStringLiteral("4E1"))
        .help(QString())
        .on(SimKey::SoftLeft, handler("myBack", 353), SimGo::stopAt(strings))
        .on(SimKey::Enter, handler("myEnter", 353), SimGo::stopAt(at(r, 359)))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.amps = 1.25 * (v.iscRating * v.numStrings);
            sim.setText(QStringLiteral("myText_txt"), Sim::numberText(v.amps));
        });

    SimScreenArt totalArt = baseArt(370, QStringLiteral("Display Module Total"));
    totalArt.centred(0, QStringLiteral("MODULE TOTAL"))
        .field(QStringLiteral("perString_txt"), 1, 0, 2, {}, SimAlign::Right)
        .line(1, 3, QStringLiteral("STRINGS OF"))
        .field(QStringLiteral("numStrings_txt"), 1, 14, 2, {}, SimAlign::Right)
        .line(1, 17, QStringLiteral("MODULES"))
        .line(2, 0, QStringLiteral("MAKE"))
        .field(QStringLiteral("totMod_txt"), 2, 5, 3, {}, SimAlign::Right)
        .line(2, 9, QStringLiteral("MODULES"))
        .captions(QStringLiteral("BACK"), QString());
    r.screen(370)
        .art(totalArt)
        .label(QStringLiteral("display1"))
        .mainMenu(handler("menuBtn", 370))
        .status(handler("statusBtn", 370))
        .help(QStringLiteral("This screen shows the number of modules in the array. Correct wrong numbers on "
                             "the earlier screens, reached with the left soft key."))
        .on(SimKey::SoftLeft, handler("myBack", 370), SimGo::stopAt(strings))
        .on(SimKey::Enter, handler("myEnter", 370), SimGo::stopAt(at(r, 395)))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.totModNum = v.numStrings * v.modSeries;
            sim.setText(QStringLiteral("perString_txt"), Sim::numberText(v.numStrings));
            sim.setText(QStringLiteral("numStrings_txt"), Sim::numberText(v.modSeries));
            sim.setText(QStringLiteral("totMod_txt"), Sim::numberText(v.totModNum));
        });

    SimScreenArt combinerArt = baseArt(395, QStringLiteral("Combiner and Breakers"));
    combinerArt.block(QStringLiteral("myText_txt"), 0, G::ROWS);
    r.screen(395)
        .art(combinerArt)
        .label(QStringLiteral("combiner"))
        .mainMenu(handler("menuBtn", 395))
        .status(handler("statusBtn", 395))
        .help(QStringLiteral("This screen gives the part numbers of the combiner box and the number and type "
                             "of circuit breakers that the array needs."))
        .on(SimKey::SoftLeft, handler("myBack", 395), SimGo::stopAt(total))
        .on(SimKey::Enter, handler("myEnter", 395), SimGo::stopAt(at(r, 400)))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.myAmps = SimSolar::roundedArrayCurrent(v.iscRating, v.numStrings);
            const SimSolar::CombinerChoice choice = SimSolar::chooseCombiner(v.maxVolts, v.numStrings, v.fuseRate);
            v.breaker = choice.breaker;
            if (choice.combiner)
                v.myCombiner = *choice.combiner;
            sim.setText(QStringLiteral("myText_txt"), choice.text);
        });
}

} // namespace

void registerWizardSolarArray(SimRegistry &r)
{
    registerValueScreens(r);
    registerScaleScreens(r);
    registerOverVoltage(r);
    registerCurrentAndCombiner(r);
}
