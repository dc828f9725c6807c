#include "simulator/screens/ScreensWizardWind.h"

#include <QHash>

#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

namespace SimWindTurbines {

namespace {

// One screen per model, from the maker's first screen on.
constexpr std::array<Model, 1> MAKER_A{{{3500, 48, "makerA"}}};
constexpr std::array<Model, 2> MAKER_B{{{1000, 24, "mB1"}, {7500, 48, "mB2"}}};
constexpr std::array<Model, 6> MAKER_C{{
    {600, 12, "mC1"}, {600, 24, "mC2"}, {2500, 24, "mC3"}, {2500, 48, "mC4"}, {6000, 48, "mC5"}, {6000, 120, "mC6"},
}};
constexpr std::array<Model, 5> MAKER_D{{
    {400, 12, "mD1"}, {400, 24, "mD2"}, {1000, 24, "mD3"}, {1800, 48, "mD4"}, {3000, 48, "mD5"},
}};
constexpr std::array<Model, 2> MAKER_E{{{2000, 24, "mE1"}, {2000, 48, "mE2"}}};
constexpr std::array<Model, 10> MAKER_F{{
    {400, 12, "mF1"}, {400, 24, "mF2"}, {400, 48, "mF3"}, {800, 24, "mF4"}, {800, 48, "mF5"},
    {1500, 48, "mF6"}, {3000, 48, "mF7"}, {3000, 120, "mF8"}, {6000, 48, "mF9"}, {6000, 120, "mF10"},
}};

// The two long lists wrap, so that their last models are one key away.
const std::array<Maker, 6> MAKERS{{
    {"makerA", 'A', 622, MAKER_A, nullptr},
    {"makerB", 'B', 626, MAKER_B, nullptr},
    {"makerC", 'C', 631, MAKER_C, "makerCEnd"},
    {"makerD", 'D', 640, MAKER_D, nullptr},
    {"makerE", 'E', 647, MAKER_E, nullptr},
    {"makerF", 'F', 651, MAKER_F, "makerFEnd"},
}};

} // namespace

std::span<const Maker> makers()
{
    return MAKERS;
}

QString makerName(const Maker &maker)
{
    return QStringLiteral("MAKER ") + QLatin1Char(maker.letter);
}

QString modelKey(const Maker &maker, const Model &model)
{
    return QStringLiteral("%1%2W/%3").arg(QLatin1Char(maker.letter)).arg(model.watts).arg(model.volts);
}

QString modelName(const Maker &maker, const Model &model)
{
    return QStringLiteral("%1-%2").arg(QLatin1Char(maker.letter)).arg(model.watts);
}

} // namespace SimWindTurbines

namespace {

using namespace SimSceneName;
using namespace SimWindTurbines;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// Screen n of "Scene 7" is screen 607 + n of the timeline.
constexpr int SCENE_FIRST = 608;
constexpr int DISPATCH = 616;
constexpr int OTHER_SUMMARY = 679;

SimScreen &commonKeys(SimScreen &screen, const QString &tag, const QString &help)
{
    return screen.mainMenu(QStringLiteral("menuBtn") + tag).status(QStringLiteral("statusBtn") + tag).help(help);
}

// ---- The maker grid ------------------------------------------------------------

// The grid names the makers by letter, three columns apart, then OTHER.
struct GridEntry
{
    QString key;
    QString letter;
    QString shown; // below the grid
    int column;
};

QList<GridEntry> gridEntries()
{
    QList<GridEntry> grid;
    for (const Maker &maker : MAKERS)
        grid.append({latin(maker.key), QString(QLatin1Char(maker.letter)), makerName(maker), 2 + 3 * int(grid.size())});
    grid.append({latin(OTHER), QStringLiteral("OTHER"), QStringLiteral("OTHER TURBINE"), 21});
    return grid;
}

const QList<GridEntry> GRID = gridEntries();

const QString GRID_HELP = QStringLiteral(
    "Choose the maker of your wind turbine with the UP and DOWN buttons and press ENTER. Choose OTHER for a "
    "turbine that is not listed: you then enter its blade diameter, rated power and rated voltage.");

SimScreenArt gridArt(const GridEntry &entry, const QString &tag)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag)).centred(0, QStringLiteral("WIND TURBINE MAKER"));
    for (const GridEntry &each : GRID)
        art.line(1, each.column, each.letter);
    const int width = int(entry.letter.size());
    return art.clip({}, SimPanelGeometry::cells(1, entry.column, width).adjusted(-2, 0, 2, 0), SimClipLook::Highlight)
        .centred(2, entry.shown)
        .captions(QStringLiteral("BACK"), QString())
        .title(QStringLiteral("Turbine Maker"));
}

void registerGrid(SimRegistry &r)
{
    const SimTarget windSource = r.target(QStringLiteral("wind"), SCENE_3);
    const SimTarget dispatch = r.screenOf(DISPATCH - SCENE_FIRST + 1, SCENE_7);
    for (qsizetype index = 0; index < GRID.size(); ++index) {
        const GridEntry &entry = GRID[index];
        const int number = SCENE_FIRST + int(index);
        const QString tag = QStringLiteral("W%1").arg(number);
        const int suffix = 113 + int(index);
        SimScreen screen = r.screen(number);
        screen.art(gridArt(entry, tag))
            .on(SimKey::Enter, QStringLiteral("myEnter%1").arg(suffix), SimGo::stopAt(dispatch))
            .on(SimKey::SoftLeft, QStringLiteral("myBack%1").arg(suffix), SimGo::stopAt(windSource))
            // The maker is the screen shown: the dispatch reads it.
            .script([key = entry.key](PanelSimulator &sim) { sim.state().manufacture = key; });
        commonKeys(screen, tag, GRID_HELP);
        if (index > 0)
            screen.on(SimKey::Up, QStringLiteral("myUp%1").arg(suffix), SimGo::stepBack());
        if (index + 1 < GRID.size())
            screen.on(SimKey::Down, QStringLiteral("myDown%1").arg(suffix), SimGo::stepForward());
    }

    // The dispatch plays through to the chosen maker's first model screen.
    // Should `manufacture` name no maker, the grid is shown again rather than
    // letting the play head run on into the model screens.
    QHash<QString, SimTarget> firstModels;
    for (const GridEntry &entry : GRID)
        firstModels.insert(entry.key, r.target(entry.key, SCENE_7));
    const SimTarget grid = r.screenOf(1, SCENE_7);
    r.screen(DISPATCH).script([firstModels, grid](PanelSimulator &sim) {
        const Sim::Text &maker = sim.state().manufacture;
        const auto found = maker ? firstModels.constFind(*maker) : firstModels.constEnd();
        sim.goToAndStop(found != firstModels.constEnd() ? *found : grid);
    });
}

// ---- The model screens ---------------------------------------------------------

const QString MODEL_HELP = QStringLiteral(
    "Choose your turbine's model with the UP and DOWN buttons and press ENTER. If your model is not listed, go "
    "back and choose OTHER.");
const QString SINGLE_MODEL_HELP = QStringLiteral(
    "Press ENTER if this is your turbine's model. If it is not, go back and choose OTHER.");

SimScreenArt modelArt(const Maker &maker, const Model &model, const QString &tag, int number)
{
    SimKeyMap keys = SimKeyMap::fromTag(tag);
    // This screen's ENTER key is drawn as the one of the write-info screen.
    if (number == 627)
        keys.set(SimKey::Enter, QStringLiteral("enter99_btn"));
    return SimScreenArt()
        .withKeys(keys)
        .centred(0, makerName(maker))
        .centred(1, QStringLiteral("MODEL ") + modelName(maker, model))
        .centred(2, QStringLiteral("%1 W   %2 V").arg(model.watts).arg(model.volts))
        .captions(QStringLiteral("BACK"), QString())
        .title(QStringLiteral("Turbine Model"));
}

void registerModels(SimRegistry &r)
{
    const SimTarget brindor = r.target(QStringLiteral("brindor"), SCENE_7);
    int suffix = 120;
    for (std::size_t m = 0; m < MAKERS.size(); ++m) {
        const Maker &maker = MAKERS[m];
        const SimTarget gridScreen = r.screenOf(int(m) + 1, SCENE_7);
        const std::size_t count = maker.models.size();
        for (std::size_t index = 0; index < count; ++index, ++suffix) {
            const Model &model = maker.models[index];
            const int number = maker.firstScreen + int(index);
            const QString tag = QStringLiteral("W%1").arg(number);
            SimScreen screen = r.screen(number);
            screen.art(modelArt(maker, model, tag, number))
                .label(latin(model.label))
                .on(SimKey::Enter, QStringLiteral("myEnter%1").arg(suffix), SimGo::stopAt(brindor))
                .on(SimKey::SoftLeft, QStringLiteral("myBack%1").arg(suffix), SimGo::stopAt(gridScreen))
                .script([key = modelKey(maker, model)](PanelSimulator &sim) { sim.state().manuNav = key; });
            commonKeys(screen, tag, count > 1 ? MODEL_HELP : SINGLE_MODEL_HELP);
            if (index == 0 && latin(maker.key) != latin(model.label))
                screen.label(latin(maker.key));
            if (count == 1)
                continue;
            const QString up = QStringLiteral("myUp%1").arg(suffix);
            const QString down = QStringLiteral("myDown%1").arg(suffix);
            if (index > 0)
                screen.on(SimKey::Up, up, SimGo::stepBack());
            else if (maker.endLabel)
                screen.on(SimKey::Up, up, SimGo::stopAt(screen.target(latin(maker.endLabel))));
            if (index + 1 < count) {
                screen.on(SimKey::Down, down, SimGo::stepForward());
            } else if (maker.endLabel) {
                screen.label(latin(maker.endLabel));
                screen.on(SimKey::Down, down, SimGo::stopAt(screen.target(latin(maker.key))));
            }
        }
    }
}

// ---- The Other turbine ---------------------------------------------------------

struct OtherEntry
{
    int screen;
    int suffix;
    const char *label;
    Sim::Number SimState::*value;
    double min, max, step, proposed;
    const char *field;
    const char *heading;
    const char *unit;
    const char *helpTitle;
    const char *help;
};

const std::array<OtherEntry, 3> OTHER_ENTRIES{{
    {664, 147, OTHER, &SimState::bladeDiameter, DIAMETER_MIN, DIAMETER_MAX, DIAMETER_STEP, DIAMETER_PROPOSED,
     "bladeDiameter_txt", "BLADE SWEPT DIAMETER", "FEET", "Blade Diameter",
     "Enter the diameter of the circle your turbine's blades sweep, in feet. Hold UP or DOWN to change it."},
    {669, 148, "wattS", &SimState::ratedWattage, WATTS_MIN, WATTS_MAX, WATTS_STEP, WATTS_PROPOSED,
     "ratedWattage_txt", "RATED POWER", "WATTS", "Rated Power",
     "Enter the rated power of your turbine, from its maker's data. Hold UP or DOWN to change it."},
    {674, 149, "turbVolts", &SimState::ratedVolts, VOLTS_MIN, VOLTS_MAX, VOLTS_STEP, VOLTS_PROPOSED,
     "ratedVolts_txt", "RATED VOLTAGE", "VOLTS", "Rated Voltage",
     "Enter the rated voltage of your turbine, from its maker's data. Hold UP or DOWN to change it."},
}};

// Values stand right-aligned before this column, their unit after it.
constexpr int VALUE_END = 15, VALUE_WIDTH = 6;

void registerOtherTurbine(SimRegistry &r)
{
    const SimTarget otherOnGrid = r.screenOf(int(GRID.size()), SCENE_7);
    const SimTarget summary = r.target(QStringLiteral("goSetup"), SCENE_7);
    for (std::size_t index = 0; index < OTHER_ENTRIES.size(); ++index) {
        const OtherEntry &entry = OTHER_ENTRIES[index];
        const QString tag = QStringLiteral("W%1").arg(entry.screen);
        const QString field = latin(entry.field);
        SimStepper stepper(entry.value, entry.min, entry.max, entry.step);
        stepper.shownIn(field);
        SimScreen screen = r.screen(entry.screen);
        screen
            .art(SimScreenArt()
                     .withKeys(SimKeyMap::fromTag(tag))
                     .centred(0, latin(entry.heading))
                     .field(field, 1, VALUE_END - VALUE_WIDTH, VALUE_WIDTH, {}, SimAlign::Right)
                     .line(1, VALUE_END + 1, latin(entry.unit))
                     .centred(2, QStringLiteral("HOLD UP OR DOWN TO CHANGE"))
                     .captions(QStringLiteral("BACK"), QString())
                     .title(latin(entry.helpTitle)))
            .label(latin(entry.label))
            // Sliding off the key does not end the hold.
            .hold(SimKey::Down, SimHold::standard(QStringLiteral("%1Dn").arg(entry.suffix), stepper,
                                                  SimStepDirection::Down).outlastingSlideOff())
            .hold(SimKey::Up, SimHold::standard(QStringLiteral("%1Up").arg(entry.suffix), stepper,
                                                SimStepDirection::Up).outlastingSlideOff())
            .on(SimKey::Enter, QStringLiteral("myEnter%1").arg(entry.suffix),
                SimGo::stopAt(index + 1 < OTHER_ENTRIES.size()
                                  ? screen.target(latin(OTHER_ENTRIES[index + 1].label))
                                  : summary))
            .on(SimKey::SoftLeft, QStringLiteral("myBack%1").arg(entry.suffix),
                SimGo::stopAt(index > 0 ? screen.target(latin(OTHER_ENTRIES[index - 1].label)) : otherOnGrid))
            .script([&entry, field](PanelSimulator &sim) {
                SimState &v = sim.state();
                if (entry.screen == OTHER_ENTRIES.front().screen)
                    v.manuNav = latin(OTHER);
                v.*entry.value = entry.proposed;
                sim.setText(field, Sim::numberText(entry.proposed));
            });
        commonKeys(screen, tag, latin(entry.help));
    }

    const QString tag = QStringLiteral("W%1").arg(OTHER_SUMMARY);
    SimScreen screen = r.screen(OTHER_SUMMARY);
    screen.label(QStringLiteral("goSetup"))
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(tag))
                 .centred(0, QStringLiteral("OTHER TURBINE"))
                 .field(QStringLiteral("myText_txt"), 1, 0, SimPanelGeometry::COLUMNS, {}, SimAlign::Centre)
                 .centred(2, QStringLiteral("ENTER GOES ON"))
                 .captions(QStringLiteral("BACK"), QString())
                 .title(QStringLiteral("Other Turbine")))
        .on(SimKey::Enter, QStringLiteral("myEnter150"), SimGo::stopAt(screen.target(QStringLiteral("brindor"))))
        .on(SimKey::SoftLeft, QStringLiteral("myBack150"),
            SimGo::stopAt(screen.target(latin(OTHER_ENTRIES.back().label))))
        .script([](PanelSimulator &sim) {
            const SimState &v = sim.state();
            sim.setText(QStringLiteral("myText_txt"), QStringLiteral("%1 FT   %2 W   %3 V")
                                                          .arg(Sim::numberText(v.bladeDiameter),
                                                               Sim::numberText(v.ratedWattage),
                                                               Sim::numberText(v.ratedVolts)));
        });
    commonKeys(screen, tag,
               QStringLiteral("These are the ratings you entered for your turbine. Press ENTER to go on, or go "
                              "back to change them."));
}

// ---- The Brindor questions and the consult screen --------------------------------

struct Question
{
    int yes, no; // the screens of the two answers
    int yesSuffix, noSuffix;
    const char *yesLabel, *noLabel;
    const char *asked;
    const char *helpTitle;
    const char *help;
};

const std::array<Question, 3> QUESTIONS{{
    {703, 704, 152, 153, "brindorYes", "brindorNo", "BRINDOR CONTROL FITTED?", "Brindor Control",
     "Answer YES if a Brindor control is fitted to your turbine. Choose with the LEFT and RIGHT arrow buttons "
     "and press ENTER. Without one, the next screens set the charge limits the Vantrel keeps."},
    {708, 709, 154, 155, "decision2", "cableNo", "BRINDOR CABLE CONNECTED?", "Brindor Cable",
     "Answer YES if the Brindor's cable to the Vantrel is connected. Choose with the LEFT and RIGHT arrow "
     "buttons and press ENTER."},
    {714, 715, 156, 157, "comYes", "comNo", "BRINDOR COMMUNICATING?", "Brindor Communication",
     "Answer YES if the Vantrel shows data from the Brindor. Choose with the LEFT and RIGHT arrow buttons and "
     "press ENTER. With the Brindor answering, the next screens set the charge limits."},
}};

// Answer columns on the LCD.
constexpr int YES_COLUMN = 9, NO_COLUMN = 19;

SimScreenArt questionArt(const Question &question, bool yes, const QString &tag)
{
    const int column = yes ? YES_COLUMN : NO_COLUMN;
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(tag))
        .centred(0, latin(question.asked))
        .line(1, YES_COLUMN, QStringLiteral("YES"))
        .line(1, NO_COLUMN, QStringLiteral("NO"))
        .clip({}, SimPanelGeometry::cells(1, column, yes ? 3 : 2).adjusted(-2, 0, 2, 0), SimClipLook::Highlight)
        .centred(2, QStringLiteral("ARROWS CHOOSE, ENTER GOES ON"))
        .captions(QStringLiteral("BACK"), QString())
        .title(latin(question.helpTitle));
}

struct Note
{
    int screen;
    int suffix;
    const char *label;
    const char *lines[3];
    const char *helpTitle;
    const char *help;
};

const std::array<Note, 2> FAILURES{{
    {719, 158, "cNo", {"NO BRINDOR CABLE", "DIVERT BY AN AUX OUTPUT", "ENTER GOES ON"}, "No Brindor Cable",
     "Without its cable the Vantrel cannot control the Brindor. Connect it and run the wizard again, or divert "
     "the turbine's surplus power by an aux output: press ENTER."},
    {724, 159, "testFailure", {"BRINDOR NOT ANSWERING", "DIVERT BY AN AUX OUTPUT", "ENTER GOES ON"},
     "Brindor Not Answering",
     "The Vantrel does not hear the Brindor. Check its cable and settings and run the wizard again, or divert "
     "the turbine's surplus power by an aux output: press ENTER."},
}};

SimScreenArt noteArt(const char *const (&lines)[3], const QString &tag, const char *helpTitle)
{
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(tag))
        .centred(0, latin(lines[0]))
        .centred(1, latin(lines[1]))
        .centred(2, latin(lines[2]))
        .captions(QStringLiteral("BACK"), QString())
        .title(latin(helpTitle));
}

// Back from a Brindor screen: to the turbine chosen, by the key its screen
// recorded; the maker grid when none is known.
SimHandler backToTurbine(SimRegistry &r)
{
    QHash<QString, SimTarget> screens;
    for (const Maker &maker : MAKERS) {
        for (const Model &model : maker.models)
            screens.insert(modelKey(maker, model), r.target(latin(model.label), SCENE_7));
    }
    screens.insert(latin(OTHER), r.target(latin(OTHER), SCENE_7));
    const SimTarget grid = r.screenOf(1, SCENE_7);
    return [screens, grid](PanelSimulator &sim, const SimEvent &) {
        const Sim::Text &turbine = sim.state().manuNav;
        const auto found = turbine ? screens.constFind(*turbine) : screens.constEnd();
        sim.goToAndStop(found != screens.constEnd() ? *found : grid);
    };
}

SimHandler toChargeLimits(SimRegistry &r, const QString &branch)
{
    const SimTarget chargeLimits = r.screenOf(1, SCENE_6);
    return [branch, chargeLimits](PanelSimulator &sim, const SimEvent &) {
        sim.state().myNav2 = branch;
        sim.goToAndStop(chargeLimits);
    };
}

void registerBrindor(SimRegistry &r)
{
    const SimHandler back = backToTurbine(r);
    const auto to = [&r](const char *label) { return SimGo::stopAt(r.target(latin(label), SCENE_7)); };
    // "No" Brindor and a Brindor that answers both go on to the charge limits,
    // whose first screen comes back here by `myNav2`.
    const QHash<int, SimHandler> enters{
        {703, to("decision2")}, {704, toChargeLimits(r, QStringLiteral("brindorNo"))},
        {708, to("comYes")},    {709, to("cNo")},
        {714, toChargeLimits(r, QStringLiteral("comYes"))}, {715, to("testFailure")},
    };
    for (const Question &question : QUESTIONS) {
        const QString yesTag = QStringLiteral("W%1").arg(question.yes);
        const QString noTag = QStringLiteral("W%1").arg(question.no);
        SimScreen yes = r.screen(question.yes);
        SimScreen no = r.screen(question.no);
        yes.art(questionArt(question, true, yesTag))
            .label(latin(question.yesLabel))
            .on(SimKey::Enter, QStringLiteral("myEnter%1").arg(question.yesSuffix), enters.value(question.yes))
            .on(SimKey::ArrowRight, QStringLiteral("myRight%1").arg(question.yesSuffix),
                SimGo::stopAt(yes.target(latin(question.noLabel))))
            .on(SimKey::SoftLeft, QStringLiteral("myBack%1").arg(question.yesSuffix), back);
        no.art(questionArt(question, false, noTag))
            .label(latin(question.noLabel))
            .on(SimKey::Enter, QStringLiteral("myEnter%1").arg(question.noSuffix), enters.value(question.no))
            .on(SimKey::ArrowLeft, QStringLiteral("myLeft%1").arg(question.noSuffix),
                SimGo::stopAt(no.target(latin(question.yesLabel))))
            .on(SimKey::SoftLeft, QStringLiteral("myBack%1").arg(question.noSuffix), back);
        if (question.yes == QUESTIONS.front().yes)
            yes.label(QStringLiteral("brindor"));
        commonKeys(yes, yesTag, latin(question.help));
        commonKeys(no, noTag, latin(question.help));
    }

    const SimTarget consult = r.target(QStringLiteral("consult"), SCENE_7);
    for (const Note &note : FAILURES) {
        const QString tag = QStringLiteral("W%1").arg(note.screen);
        SimScreen screen = r.screen(note.screen);
        screen.art(noteArt(note.lines, tag, note.helpTitle))
            .label(latin(note.label))
            .on(SimKey::Enter, QStringLiteral("myEnter%1").arg(note.suffix), SimGo::stopAt(consult))
            .on(SimKey::SoftLeft, QStringLiteral("myBack%1").arg(note.suffix), back);
        commonKeys(screen, tag, latin(note.help));
    }
}

void registerConsult(SimRegistry &r)
{
    const SimTarget aux1 = r.target(QStringLiteral("aux1"), SCENE_5);
    const QString tag = QStringLiteral("W683");
    SimScreen screen = r.screen(683);
    const char *const lines[3] = {"CONSULT YOUR TURBINE'S", "MAKER ON DIVERSION LOADS", "ENTER SETS THE AUX OUTPUTS"};
    screen.art(noteArt(lines, tag, "Diversion Load"))
        // The aux screens' way back is the empty `auxNav` that the wind path
        // leaves, so this ENTER records the branch only in `myNav`.
        .on(SimKey::Enter, QStringLiteral("myEnter151"),
            [aux1](PanelSimulator &sim, const SimEvent &) {
                sim.state().myNav = QStringLiteral("wind");
                sim.goToAndStop(aux1);
            })
        .on(SimKey::SoftLeft, QStringLiteral("myBack151"), SimGo::stopAt(screen.target(QStringLiteral("brindor"))));
    commonKeys(screen, tag,
               QStringLiteral("A wind turbine must never run without a load. Ask its maker or dealer which diversion "
                              "load it needs; the next screens set the aux outputs that switch it."));
}

} // namespace

void registerWizardWind(SimRegistry &r)
{
    registerGrid(r);
    registerModels(r);
    registerOtherTurbine(r);
    registerBrindor(r);
    registerConsult(r);
}
