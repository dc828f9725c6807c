#include "simulator/screens/ScreensWizardModelAndClock.h"

#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensPanelClock.h"
#include "simulator/rules/SimInstallerCodes.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

using namespace SimSceneName;

const QString TIME = QStringLiteral("time");
const QString NO = QStringLiteral("No");
const QString YES = QStringLiteral("Yes");
const QString BACK = QStringLiteral("BACK");

struct Model
{
    int screen;
    const char *tag;
    const char *label;   // the one the password and grid-tie screens open
    const char *name;
    double defaultLimit; // amperes
};

const std::array<Model, 4> MODELS{{
    {160, "8", "2D", "VANTREL 150", 80},
    {161, "9", "mn2", "VANTREL 200", 66},
    {162, "10", "mn3", "VANTREL 250", 57},
    {163, "11", "mn4", "VANTREL 250 QX", 45},
}};

struct ClockField
{
    int screen;
    const char *tag;
    const char *label;
    const char *caption;
    Sim::Number SimState::*offset;
    const char *downSuffix; // of the hold handlers' names
    const char *upSuffix;
    int column;             // of its digits in the panel clock
    int width;
};

// The panel clock reads "HH:MM:SS MM/DD/YYYY" from this column of row 1.
constexpr int CLOCK_COLUMN = (SimPanelGeometry::COLUMNS - 19) / 2;

const std::array<ClockField, 6> CLOCK_FIELDS{{
    {171, "12", "hrs", "HOURS", &SimState::varHours, "", "2", 0, 2},
    {172, "13", "min", "MINUTES", &SimState::varMinutes, "3", "4", 3, 2},
    {173, "14", "sec", "SECONDS", &SimState::varSeconds, "5", "6", 6, 2},
    {174, "15", "mon", "MONTH", &SimState::varMonths, "7", "8", 9, 2},
    {175, "16", "mDay", "DAY", &SimState::varDays, "9", "10", 12, 2},
    {176, "17", "yrs", "YEAR", &SimState::varYears, "11", "12", 15, 4},
}};

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// Help texts.
const QString PASSWORD_HELP = QStringLiteral(
    "Password protection is disabled for this simulation. On the real controller, password protection "
    "lets anyone view the settings screens but asks for the installer password before a setting is "
    "changed.\n\n");
const QString CLOCK_HELP = QStringLiteral(
    "Change the highlighted field of the clock with the UP and DOWN buttons; hold a button to keep "
    "changing it. Move between the hours, minutes, seconds, month, day and year with the LEFT and RIGHT "
    "arrow buttons.\n\n");
const QString DAYLIGHT_HELP = QStringLiteral(
    "The sunrise and sunset calculation has to know whether the panel's clock is set to daylight-saving "
    "time or to standard time. A wrong setting puts sunrise and sunset off by one hour.");
// The grid-tie screens blank the help panel.
const QString NO_HELP = QStringLiteral(" ");

QString modelHelp(const Model &model)
{
    return latin(model.name)
        + QStringLiteral(". The simulation needs the model you plan to use, so that later screens offer "
                         "its limits. The real controller shows its own model here.\n\n")
        + SimHelp::SIMULATION_NOTE;
}

// The frame around a value on the LCD, clear of its neighbours' glyphs.
QRectF framed(int row, int column, int width)
{
    return SimPanelGeometry::cells(row, column, width).adjusted(-2, 0, 2, 0);
}

// A choice of two, side by side: the shown screen's value is framed, and
// the arrow toward the other value opens the other screen.
SimScreenArt pairArt(const QString &tag, const QString &title, const QString &left, const QString &right,
                     bool rightShown, const QString &helpTitle)
{
    constexpr int LEFT_COLUMN = 8, RIGHT_COLUMN = 18;
    const int column = rightShown ? RIGHT_COLUMN : LEFT_COLUMN;
    const int width = int((rightShown ? right : left).size());
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(tag))
        .centred(0, title)
        .line(1, LEFT_COLUMN, left)
        .line(1, RIGHT_COLUMN, right)
        .clip({}, framed(1, column, width), SimClipLook::Highlight)
        .captions(BACK, QString())
        .title(helpTitle);
}

SimScreenArt modelArt(int index)
{
    const Model &model = MODELS[index];
    return SimScreenArt()
        .withKeys(SimKeyMap::nineButtons(latin(model.tag)))
        .line(0, 0, QStringLiteral("CONTROLLER MODEL"))
        .line(0, 26, QStringLiteral("%1/%2").arg(index + 1).arg(MODELS.size()))
        .centred(1, latin(model.name))
        .centred(2, QStringLiteral("UP AND DOWN: OTHER MODELS"))
        .captions(BACK, QString())
        .title(QStringLiteral("Controller Model"));
}

const QString CLOCK_BACK_CAPTION = QStringLiteral("clockBack_txt");

SimScreenArt clockArt(const ClockField &field)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(latin(field.tag)))
        .centred(0, QStringLiteral("SET ") + latin(field.caption))
        .clip({}, framed(1, CLOCK_COLUMN + field.column, field.width), SimClipLook::Highlight)
        .field(CLOCK_BACK_CAPTION, SimPanelGeometry::ROWS - 1, 0, 10)
        .title(QStringLiteral("Clock"));
    PanelClock::place(art, 1, CLOCK_COLUMN);
    return art;
}

bool timeRole(const SimState &v)
{
    return v.timeNav == TIME;
}

// ENTER of the password screens and the left soft key of the grid-tie
// screens: back to the model last stored.
SimHandler storedModelScreen(const std::array<SimTarget, 4> &screens)
{
    return [screens](PanelSimulator &sim, const SimEvent &) {
        const Sim::Text &stored = sim.state().modelNum;
        for (std::size_t i = 0; i < MODELS.size(); ++i) {
            if (stored == latin(MODELS[i].name)) {
                sim.goToAndStop(screens[i]);
                return;
            }
        }
        // Start-up always stores a model; without one the first model screen
        // stores its own.
        sim.goToAndStop(screens[0]);
    };
}

void registerPassword(SimRegistry &r, const SimHandler &toModel)
{
    const QString help = PASSWORD_HELP + SimHelp::SIMULATION_NOTE;

    // Shown, the password-off screen switches the lock off on both counts.
    SimScreen off = r.screen(154);
    off.art(pairArt(QStringLiteral("6"), QStringLiteral("INSTALLER PASSWORD"), QStringLiteral("ON"),
                    QStringLiteral("OFF"), true, QStringLiteral("Installer Password")))
        .label(QStringLiteral("scr2b"))
        .mainMenu(QStringLiteral("menuBtn6"))
        .status(QStringLiteral("statusBtn6"))
        .help(help)
        .on(SimKey::Enter, QStringLiteral("myEnter6"), toModel)
        .on(SimKey::ArrowLeft, QStringLiteral("myLeft6"), SimGo::stopAt(off.target(QStringLiteral("scr2b1"))))
        .on(SimKey::SoftLeft, QStringLiteral("myBack6"), SimGo::stopAt(off.target(QStringLiteral("scr2a"))))
        .script([](PanelSimulator &sim) {
            sim.state().myPassword = SimInstallerCodes::NO_PASSWORD;
            sim.state().passYesNo = NO;
        });

    // The one choice screen that stores nothing when shown: its ENTER arms the lock.
    SimScreen on = r.screen(155);
    on.art(pairArt(QStringLiteral("7"), QStringLiteral("INSTALLER PASSWORD"), QStringLiteral("ON"),
                   QStringLiteral("OFF"), false, QStringLiteral("Installer Password")))
        .label(QStringLiteral("scr2b1"))
        .mainMenu(QStringLiteral("menuBtn7"))
        .status(QStringLiteral("statusBtn7"))
        .help(help)
        .on(SimKey::Enter, QStringLiteral("myEnter7"),
            [toModel](PanelSimulator &sim, const SimEvent &event) {
                sim.state().myPassword = SimInstallerCodes::INSTALLER;
                sim.state().passYesNo = YES;
                toModel(sim, event);
            })
        .on(SimKey::ArrowRight, QStringLiteral("myRight7"), SimGo::stopAt(on.target(QStringLiteral("scr2b"))))
        .on(SimKey::SoftLeft, QStringLiteral("myBack7"), SimGo::stopAt(on.target(QStringLiteral("scr2a"))));
}

void registerModels(SimRegistry &r)
{
    for (int index = 0; index < int(MODELS.size()); ++index) {
        const Model &model = MODELS[index];
        const QString tag = latin(model.tag);
        SimScreen screen = r.screen(model.screen);
        screen.art(modelArt(index))
            .mainMenu(QStringLiteral("menuBtn") + tag)
            .status(QStringLiteral("statusBtn") + tag)
            .help(modelHelp(model))
            .on(SimKey::Enter, QStringLiteral("myEnter") + tag,
                SimGo::stopAt(screen.target(QStringLiteral("gridNo"))))
            // Back to the password-off screen, which disarms the lock.
            .on(SimKey::SoftLeft, QStringLiteral("myBack") + tag,
                SimGo::stopAt(screen.target(QStringLiteral("scr2b"))))
            .script([name = latin(model.name), limit = model.defaultLimit](PanelSimulator &sim) {
                sim.state().modelNum = name;
                sim.state().currentLimit = limit;
            });
        // Single-click buttons through the list, which does not wrap.
        if (index + 1 < int(MODELS.size()))
            screen.on(SimKey::Up, QStringLiteral("myUp") + tag,
                      SimGo::stopAt(screen.target(QStringLiteral("mn%1").arg(index + 2))));
        if (index > 0)
            screen.on(SimKey::Down, QStringLiteral("myDown") + tag,
                      SimGo::stopAt(screen.target(QStringLiteral("mn%1").arg(index))));
        screen.label(latin(model.label));
    }
    r.label(160, QStringLiteral("mn1"));
    // Where the PV over-voltage screen sends the user to pick the model again.
    r.label(160, QStringLiteral("modelNum"));
}

// One screen of a yes-or-no choice that stores its value whenever it is
// shown: "No" framed on the right, its left arrow opens "Yes"; "Yes" on the
// left, its right arrow opens "No".
struct StoredChoice
{
    int screen;
    const char *tag;
    const char *labels; // separated by spaces
    const char *menu;
    const char *status;
    const char *arrow;  // toward the other screen
    const char *other;  // the other screen's label
    const char *enter;
    const char *back;
    bool yes;
};

// What the two screens of a choice share.
struct ChoiceStep
{
    Sim::Text SimState::*value;
    QString title;
    QString helpTitle;
    QString help;
    QString next;    // the label ENTER opens
    SimHandler back; // the left soft key
};

void registerStoredChoice(SimRegistry &r, const StoredChoice &choice, const ChoiceStep &step)
{
    SimScreen screen = r.screen(choice.screen);
    screen.art(pairArt(latin(choice.tag), step.title, YES.toUpper(), NO.toUpper(), !choice.yes, step.helpTitle))
        .mainMenu(latin(choice.menu))
        .status(latin(choice.status))
        .help(step.help)
        .on(choice.yes ? SimKey::ArrowRight : SimKey::ArrowLeft, latin(choice.arrow),
            SimGo::stopAt(screen.target(latin(choice.other))))
        .on(SimKey::Enter, latin(choice.enter), SimGo::stopAt(screen.target(step.next)))
        .on(SimKey::SoftLeft, latin(choice.back), step.back)
        .script([value = step.value, stored = choice.yes ? YES : NO](PanelSimulator &sim) {
            sim.state().*value = stored;
        });
    for (const QString &label : latin(choice.labels).split(QLatin1Char(' ')))
        screen.label(label);
}

// Nothing reads either choice: both are recorded only.
constexpr StoredChoice GRID_TIE[] = {
    {166, "11a", "gridNo", "menuBtn11a", "statusBtn11a", "myUp11a", "gridYes", "myEnter11a", "myBack11a", false},
    {167, "11ab", "gridYes", "menuBtn11ab", "statusBtn11ab", "myUp11ab", "gridNo", "myEnter11ab", "myBack11ab", true},
};
constexpr StoredChoice DAYLIGHT_SAVING[] = {
    {180, "17a", "2E1 dSaveNo", "menuBtna17a", "statusBtna17a", "myLeft17a", "dSaveYes", "myEnter17a", "myBack17a",
     false},
    {181, "17b", "dSaveYes", "menuBtna17b", "statusBtna17b", "myRight17ab", "dSaveNo", "myEnter17ab", "myBack17ab",
     true},
};

void registerGridTie(SimRegistry &r, const SimHandler &toModel)
{
    const ChoiceStep step{&SimState::gridTie, QStringLiteral("GRID-TIED SYSTEM"), QStringLiteral("Grid Tie"), NO_HELP,
                          QStringLiteral("hrs"), toModel};
    for (const StoredChoice &choice : GRID_TIE)
        registerStoredChoice(r, choice, step);
}

void registerDaylightSaving(SimRegistry &r)
{
    const ChoiceStep step{&SimState::dayLightSave, QStringLiteral("DAYLIGHT SAVING TIME"),
                          QStringLiteral("Daylight Saving"), DAYLIGHT_HELP, QStringLiteral("map"),
                          SimGo::stopAt(r.localTarget(QStringLiteral("hrs"), SCENE_1))};
    for (const StoredChoice &choice : DAYLIGHT_SAVING)
        registerStoredChoice(r, choice, step);
    // Where the daylight-saving screens lead: the world map.
    r.label(185, QStringLiteral("map"));
}

// The hold keys of a clock field: one unit per refresh, unbounded, and
// nothing written: the panel clock shows the offset when it next redraws.
// Sliding off the key does not end the hold.
SimHold clockHold(const char *suffix, Sim::Number SimState::*offset, SimStepDirection direction)
{
    return SimHold::standard(latin(suffix), SimStepper(offset, -SimStepper::UNBOUNDED, SimStepper::UNBOUNDED, 1.0),
                             direction)
        .outlastingSlideOff();
}

// The six clock screens serve the wizard and, while `timeNav` is "time",
// the panel menu's TIME item.
void registerClock(SimRegistry &r)
{
    const SimTarget timeItem = r.target(QStringLiteral("timeBtn"), SCENE_13);
    const SimTarget daylightSaving = r.localTarget(QStringLiteral("2E1"), SCENE_1);
    const SimTarget gridNo = r.localTarget(QStringLiteral("gridNo"), SCENE_1);
    const QString help = CLOCK_HELP + SimHelp::SIMULATION_NOTE;

    for (std::size_t index = 0; index < CLOCK_FIELDS.size(); ++index) {
        const ClockField &field = CLOCK_FIELDS[index];
        const QString tag = latin(field.tag);
        SimScreen screen = r.screen(field.screen);
        screen.art(clockArt(field))
            .label(latin(field.label))
            .mainMenu(QStringLiteral("menuBtna") + tag,
                      [timeItem](PanelSimulator &sim, const SimEvent &) {
                          if (timeRole(sim.state()))
                              sim.goToAndStop(timeItem);
                          else
                              sim.goToMainMenu();
                      })
            .status(QStringLiteral("statusBtna") + tag)
            .help(help)
            .on(SimKey::Enter, QStringLiteral("myEnter") + tag,
                [daylightSaving](PanelSimulator &sim, const SimEvent &) {
                    if (timeRole(sim.state()))
                        sim.showDataSaved();
                    else
                        sim.goToAndStop(daylightSaving);
                })
            .on(SimKey::SoftLeft, QStringLiteral("myBack") + tag,
                [gridNo](PanelSimulator &sim, const SimEvent &) {
                    if (!timeRole(sim.state()))
                        sim.goToAndStop(gridNo);
                })
            .hold(SimKey::Down, clockHold(field.downSuffix, field.offset, SimStepDirection::Down))
            .hold(SimKey::Up, clockHold(field.upSuffix, field.offset, SimStepDirection::Up));
        // The arrows move through the fields without wrapping; the last
        // field's right arrow is bound and does nothing.
        if (index > 0)
            screen.on(SimKey::ArrowLeft, QStringLiteral("myLeft") + tag,
                      SimGo::stopAt(screen.target(latin(CLOCK_FIELDS[index - 1].label))));
        screen.on(SimKey::ArrowRight, QStringLiteral("myRight") + tag,
                  index + 1 < CLOCK_FIELDS.size()
                      ? SimGo::stopAt(screen.target(latin(CLOCK_FIELDS[index + 1].label)))
                      : SimGo::nothing());
        screen.script([first = index == 0](PanelSimulator &sim) {
            SimState &v = sim.state();
            // Every way onto the clock passes its first screen, so no step
            // ever works on an unset offset.
            if (first) {
                for (const ClockField &each : CLOCK_FIELDS) {
                    if (Sim::isUnset(v.*each.offset))
                        v.*each.offset = 0;
                }
            }
            sim.setText(CLOCK_BACK_CAPTION, timeRole(v) ? QString() : BACK);
        });
    }
}

} // namespace

void registerWizardModelAndClock(SimRegistry &r)
{
    std::array<SimTarget, 4> modelScreens{
        r.localTarget(latin(MODELS[0].label), SCENE_1), r.localTarget(latin(MODELS[1].label), SCENE_1),
        r.localTarget(latin(MODELS[2].label), SCENE_1), r.localTarget(latin(MODELS[3].label), SCENE_1)};
    const SimHandler toModel = storedModelScreen(modelScreens);
    registerPassword(r, toModel);
    registerModels(r);
    registerGridTie(r, toModel);
    registerClock(r);
    registerDaylightSaving(r);
}
