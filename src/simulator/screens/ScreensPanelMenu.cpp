#include "simulator/screens/ScreensPanelMenu.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <vector>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

using namespace SimSceneName;

QString latin(const char *text)
{
    return QLatin1String(text);
}

// ---- The panel grid: two rows of three items ------------------------------

struct GridItem
{
    int screen;
    const char *label;
    const char *caption;
    const char *tag;
    const char *opens; // the label its ENTER opens; none for the memory page
    const QString *opensScene;
};

const std::array<GridItem, 6> GRID{{
    {968, "kovo", "LCD", "6C22", "LCD", &SCENE_13},
    {970, "audioBtn", "AUDIO", "6C2z", "audioMenu", &SCENE_13},
    {972, "EFGHbtn", "LEDS", "6C2z1", "leds", &SCENE_13},
    {974, "commBtn", "COMM", "6C2z2", "comm", &SCENE_13},
    {976, "timeBtn", "TIME", "6C2z3", "hrs", &SCENE_1},
    {978, "mArea", "MEMORY", "6C2z4", nullptr, &SCENE_13},
}};
constexpr int GRID_COLUMNS = 3;
constexpr int GRID_TIME = 4;
// The memory page has no label of its own ("kovoMem" is the power-curve
// list), so it is reached by its frame in its scene.
constexpr int MEMORY_PAGE = 1098;
constexpr int SCENE_13_BEFORE_FIRST = 771;

QRectF gridCell(int index)
{
    return SimPanelGeometry::cells(1 + index / GRID_COLUMNS, 2 + (index % GRID_COLUMNS) * 9, 8);
}

SimScreenArt gridArt(int index)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(latin(GRID[index].tag))).line(0, 0, QStringLiteral("PANEL"));
    for (int i = 0; i < int(GRID.size()); ++i)
        art.texts.append({{}, gridCell(i), latin(GRID[i].caption), SimAlign::Centre});
    return art.clip({}, gridCell(index), SimClipLook::Highlight);
}

const QString GRID_HELP = QStringLiteral(
    "The panel menu holds the settings of the panel itself: the display, the sound, the LEDs, the "
    "communication timeout, the clock and the memory. Move with the arrow keys, open an item with ENTER.");

void registerGrid(SimRegistry &r)
{
    const SimTarget panelItem = r.target(QStringLiteral("mKovo"), SCENE_13);
    for (int index = 0; index < int(GRID.size()); ++index) {
        const GridItem &item = GRID[index];
        const QString tag = latin(item.tag);
        const SimTarget opens = item.opens ? r.target(latin(item.opens), *item.opensScene)
                                           : r.screenOf(MEMORY_PAGE - SCENE_13_BEFORE_FIRST, SCENE_13);
        SimScreen screen = r.screen(item.screen);
        screen.art(gridArt(index))
            .label(latin(item.label))
            .mainMenu(QStringLiteral("mainMenu") + tag, SimGo::stopAt(panelItem))
            .status(QStringLiteral("statusBtn") + tag)
            .help(GRID_HELP);
        if (index == GRID_TIME) {
            // TIME lends the wizard's clock screens; `timeNav` turns their
            // keys into this item's.
            screen.on(SimKey::Enter, QStringLiteral("myEnter6C2z3"), [opens](PanelSimulator &sim, const SimEvent &) {
                sim.state().timeNav = QStringLiteral("time");
                sim.goToAndStop(opens);
            });
        } else {
            screen.on(SimKey::Enter, QStringLiteral("myEnter") + tag, SimGo::stopAt(opens));
        }
        const auto to = [&](int other) { return SimGo::stopAt(screen.target(latin(GRID[other].label))); };
        // Neither the rows nor the columns wrap: a key that would leave the
        // grid is not bound.
        if (index % GRID_COLUMNS > 0)
            screen.on(SimKey::ArrowLeft, QStringLiteral("myLeft") + tag, to(index - 1));
        if (index % GRID_COLUMNS < GRID_COLUMNS - 1)
            screen.on(SimKey::ArrowRight, QStringLiteral("myRight") + tag, to(index + 1));
        if (index >= GRID_COLUMNS)
            screen.on(SimKey::Up, QStringLiteral("myUp") + tag, to(index - GRID_COLUMNS));
        else
            screen.on(SimKey::Down, QStringLiteral("myDown") + tag, to(index + GRID_COLUMNS));
    }
}

// ---- Cursor menus: the LCD menu (2 x 2) and the audio menu (1 x 2) -------

struct CursorMenu
{
    int screen;
    const char *label;
    const char *tag;
    const char *title;
    const char *highlight;
    const char *routine;
    int columns;
    // Each item: caption, the label ENTER opens and its scene (empty: this one).
    std::vector<std::array<const char *, 3>> items;
    Sim::TextList SimState::*captions;
    const char *backTo; // MAIN MENU's label
};

QRectF menuCell(const CursorMenu &menu, int item)
{
    return SimPanelGeometry::cells(1 + item / menu.columns, 1 + (item % menu.columns) * 15, 13);
}

// Places the highlight on item `count` and records what ENTER opens.
void navigate(PanelSimulator &sim, const CursorMenu &menu, Sim::ClipRef highlight)
{
    SimState &v = sim.state();
    const int item = int(v.count);
    if (item < 0 || item >= int(menu.items.size()))
        return;
    sim.setPos(highlight, menuCell(menu, item).topLeft());
    v.myLabel = latin(menu.items[item][1]);
    v.myScene = latin(menu.items[item][2]);
}

Sim::ClipRef heldHighlight(const SimState &v, int screen)
{
    if (screen == 1001)
        return v.myMC;
    return v.myMCa.value<Sim::ClipRef>();
}

void registerCursorMenu(SimRegistry &r, const CursorMenu &menu)
{
    const QString tag = latin(menu.tag);
    const QString routine = latin(menu.routine);
    r.routine(routine, [&menu](PanelSimulator &sim) { navigate(sim, menu, heldHighlight(sim.state(), menu.screen)); });
    for (const auto &item : menu.items) {
        // Every target the routine records is checked with the build.
        r.target(latin(item[1]), item[2][0] ? latin(item[2]) : SCENE_13);
    }

    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag)).line(0, 0, latin(menu.title));
    for (int i = 0; i < int(menu.items.size()); ++i)
        art.field(QStringLiteral("item%1%2_txt").arg(tag).arg(i + 1), 1 + i / menu.columns, 1 + (i % menu.columns) * 15,
                  13, latin(menu.items[i][0]), SimAlign::Centre);
    art.clip(latin(menu.highlight), menuCell(menu, 0), SimClipLook::Highlight);

    const SimTarget back = r.target(latin(menu.backTo), SCENE_13);
    const int items = int(menu.items.size());
    const auto moveBy = [items](int step, bool allowed(int)) {
        return [items, step, allowed](PanelSimulator &sim, const SimEvent &) {
            const int item = int(sim.state().count);
            if (allowed(item) && item + step >= 0 && item + step < items)
                sim.state().count = item + step;
        };
    };
    const int columns = menu.columns;
    SimScreen screen = r.screen(menu.screen);
    screen.art(art)
        .label(latin(menu.label))
        .mainMenu(QStringLiteral("mainMenu") + tag,
                  [routine, back](PanelSimulator &sim, const SimEvent &) {
                      sim.stopRoutine(routine);
                      sim.goToAndStop(back);
                  })
        .status(QStringLiteral("statusBtn") + tag,
                [routine](PanelSimulator &sim, const SimEvent &) {
                    sim.stopRoutine(routine);
                    sim.goToStatus();
                })
        .on(SimKey::Enter, QStringLiteral("myEnter") + tag,
            [routine](PanelSimulator &sim, const SimEvent &) {
                sim.stopRoutine(routine);
                sim.goToAndStopHeld(sim.state().myLabel, sim.state().myScene);
            })
        .on(SimKey::ArrowRight, QStringLiteral("myRight") + tag,
            moveBy(1, columns == 2 ? +[](int i) { return i % 2 == 0; } : +[](int) { return true; }))
        .on(SimKey::ArrowLeft, QStringLiteral("myLeft") + tag,
            moveBy(-1, columns == 2 ? +[](int i) { return i % 2 == 1; } : +[](int) { return true; }));
    if (columns == 2 && items > columns) {
        screen.on(SimKey::Down, QStringLiteral("myDown") + tag, moveBy(2, [](int) { return true; }))
            .on(SimKey::Up, QStringLiteral("myUp") + tag, moveBy(-2, [](int) { return true; }));
    }
    screen.script([&menu, routine](PanelSimulator &sim) {
        SimState &v = sim.state();
        QStringList captions;
        for (const auto &item : menu.items)
            captions.append(latin(item[0]));
        v.*menu.captions = captions;
        // The two menus share the cursor: one left on an item the other
        // lacks starts from the first.
        if (!(v.count >= 0 && v.count < int(menu.items.size())))
            v.count = 0;
        const Sim::ClipRef highlight = sim.clipRef(latin(menu.highlight));
        if (menu.screen == 1001) {
            v.verNav = QStringLiteral("yes");
            v.myMC = highlight;
        } else {
            v.myMCa = QVariant::fromValue(highlight);
        }
        navigate(sim, menu, highlight);
        sim.startRoutine(routine);
    });
}

const CursorMenu LCD_MENU{1001,
                          "LCD",
                          "6C4",
                          "LCD",
                          "selectPanel_mc",
                          "navigateLCD",
                          2,
                          {{{"VERSION", "start", "Scene 1"}},
                           {{"BACKLIGHT", "backLite", ""}},
                           {{"CONTRAST", "contrast", ""}},
                           {{"LOAD DFLTS", "loadDflts", ""}}},
                          &SimState::menuArray,
                          "kovo"};

const CursorMenu AUDIO_MENU{1057,
                            "audioMenu",
                            "6C6",
                            "AUDIO",
                            "selectAudio_mc",
                            "navigateAudio",
                            2,
                            {{{"VOLUME", "volume", ""}}, {{"PLAY", "play", ""}}},
                            &SimState::menuAudioArray,
                            "audioBtn"};

// ---- Screens that return to a cursor menu ---------------------------------

// MAIN MENU and the BACK key of a screen opened from a cursor menu: back to
// it with the cursor on the screen's own item.
SimHandler backToMenu(const SimTarget &menu, int item)
{
    return [menu, item](PanelSimulator &sim, const SimEvent &) {
        sim.state().count = item;
        sim.goToAndStop(menu);
    };
}

QString wholePercent(double level)
{
    return Sim::numberText(std::round(level * 100));
}

// BACKLIGHT and CONTRAST both set the one backlight level; the down key
// brightens and the up key dims, as on the real panel.
void registerLevelScreen(SimRegistry &r, int number, const char *label, const char *title, const char *suffix,
                         const char *field, double (*round)(double), int item)
{
    const QString tag = latin(suffix);
    const QString text = latin(field);
    const SimTarget lcd = r.target(QStringLiteral("LCD"), SCENE_13);
    const SimStepper level = SimStepper(&SimState::backlite, 0.0, 1.0, 0.01)
                                 .stepThenClamp()
                                 .rounded(round)
                                 .shownIn(text, wholePercent)
                                 .then([](PanelSimulator &sim) { sim.applyOverlay(); });
    SimScreen screen = r.screen(number);
    screen
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(tag))
                 .line(0, 0, latin(title))
                 .line(1, 0, QStringLiteral("LEVEL"))
                 .field(text, 1, 10, 4, {}, SimAlign::Right)
                 .line(1, 15, QStringLiteral("%"))
                 .line(2, 0, QStringLiteral("DOWN BRIGHTER, UP DIMMER"))
                 .captions(QStringLiteral("BACK"), {}))
        .label(latin(label))
        .mainMenu(QStringLiteral("mainMenu") + tag, backToMenu(lcd, item))
        .status(QStringLiteral("statusBtn") + tag)
        .help(QStringLiteral("Hold the down key to make the display brighter and the up key to make it dimmer. "
                             "The level is kept until the simulator is closed."))
        .on(SimKey::SoftLeft, QStringLiteral("myBack") + tag, backToMenu(lcd, item))
        .hold(SimKey::Down, SimHold::standard(tag, level, SimStepDirection::Up))
        .hold(SimKey::Up, SimHold::standard(tag + QLatin1Char('a'), level, SimStepDirection::Down))
        .script([text](PanelSimulator &sim) { sim.setText(text, wholePercent(sim.state().backlite)); });
}

void showVolume(PanelSimulator &sim)
{
    SimState &v = sim.state();
    // Rounded before the fraction is cut: 0.29 × 100 is a hair under 29.
    v.volVar = Sim::toWhole(std::round(v.myVolume * 100));
    sim.setText(QStringLiteral("volume_txt"), Sim::numberText(v.volVar));
}

void registerVolume(SimRegistry &r)
{
    const SimTarget audio = r.target(QStringLiteral("audioMenu"), SCENE_13);
    const SimStepper volume = SimStepper(&SimState::myVolume, &SimState::volMin, &SimState::volMax, &SimState::volUnit)
                                  .stepThenClamp()
                                  .rounded(SimRound::toHundredths)
                                  .then(showVolume);
    r.screen(1019)
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C12")))
                 .line(0, 0, QStringLiteral("VOLUME"))
                 .field(QStringLiteral("volume_txt"), 1, 10, 4, {}, SimAlign::Right)
                 .line(1, 15, QStringLiteral("%"))
                 .line(2, 0, QStringLiteral("UP LOUDER, DOWN SOFTER"))
                 .captions(QStringLiteral("BACK"), {}))
        .label(QStringLiteral("volume"))
        .mainMenu(QStringLiteral("mainMenu6C12"), backToMenu(audio, 0))
        .status(QStringLiteral("statusBtn6C12"))
        .help(QStringLiteral("Hold the up or down key to set the volume of the panel's tone; PLAY in the audio "
                             "menu sounds it."))
        .on(SimKey::SoftLeft, QStringLiteral("myBack6C12"), backToMenu(audio, 0))
        .hold(SimKey::Up, SimHold::standard(QStringLiteral("6C12"), volume, SimStepDirection::Up))
        .hold(SimKey::Down, SimHold::standard(QStringLiteral("6C12a"), volume, SimStepDirection::Down))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.volMin = 0;
            v.volMax = 1;
            v.volUnit = 0.01;
            showVolume(sim);
        });
}

void registerPlay(SimRegistry &r)
{
    const SimTarget audio = r.target(QStringLiteral("audioMenu"), SCENE_13);
    const SimHandler backToAudio = [audio](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        v.count = 1;
        v.myLabel = QString();
        v.myScene = QString();
        sim.goToAndStop(audio);
    };
    // The tone lasts under a second; the panel goes back to the audio menu
    // after one, wherever the user went meanwhile.
    r.handler(QStringLiteral("runOnce"), backToAudio);
    r.screen(1051)
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C13")))
                 .line(0, 0, QStringLiteral("PLAY"))
                 .centred(1, QStringLiteral("PLAYING THE TONE"))
                 .line(2, 0, QStringLiteral("VOLUME"))
                 .field(QStringLiteral("playVolume_txt"), 2, 10, 4, {}, SimAlign::Right)
                 .line(2, 15, QStringLiteral("%")))
        .label(QStringLiteral("play"))
        .mainMenu(QStringLiteral("mainMenu6C13"), backToMenu(audio, 1))
        .status(QStringLiteral("statusBtn6C13"))
        .help(QStringLiteral("The panel sounds its tone at the chosen volume."))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.count = 0;
            v.mSound = Sim::Sound{QStringLiteral("mySound")};
            v.st = Sim::SoundSettings{v.myVolume};
            v.sc = Sim::SoundChannel{1, v.myVolume};
            sim.setText(QStringLiteral("playVolume_txt"), Sim::numberText(std::round(v.myVolume * 100)));
            sim.playSound(v.myVolume);
            v.myTimer = sim.addTimer(1000, 1, QStringLiteral("runOnce"));
        });
}

// ---- LEDs --------------------------------------------------------------------

const QStringList LED_MODES{QStringLiteral("OFF"), QStringLiteral("TOVIN MODE"), QStringLiteral("BLinkY"),
                            QStringLiteral("LED 1")};

SimHandler stepLedMode(int step)
{
    return [step](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        v.it = std::clamp(int(v.it) + step, 0, int(LED_MODES.size()) - 1);
        v.ledMode = v.ledModeArray->at(int(v.it));
        sim.setText(QStringLiteral("led_txt"), *v.ledMode);
        lights(sim);
    };
}

void registerLeds(SimRegistry &r)
{
    const SimTarget item = r.target(QStringLiteral("EFGHbtn"), SCENE_13);
    r.screen(1093)
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C7")))
                 .line(0, 0, QStringLiteral("LEDS"))
                 .line(1, 0, QStringLiteral("MODE"))
                 .field(QStringLiteral("led_txt"), 1, 10, 12)
                 .line(2, 0, QStringLiteral("UP OR DOWN TO CHOOSE")))
        .label(QStringLiteral("leds"))
        .mainMenu(QStringLiteral("mainMenu6C7"), SimGo::stopAt(item))
        .status(QStringLiteral("statusBtn6C7"))
        .help(QStringLiteral("Chooses what the panel's LEDs show. BLinkY lights the red, yellow and green LEDs; "
                             "TOVIN MODE lights the yellow ON LED alone."))
        .on(SimKey::Up, QStringLiteral("onUp"), stepLedMode(1))
        .on(SimKey::Down, QStringLiteral("onDown"), stepLedMode(-1))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.ledModeArray = LED_MODES;
            if (v.it < 0 || v.it >= LED_MODES.size())
                v.it = 3;
            sim.setText(QStringLiteral("led_txt"), LED_MODES.at(v.it));
        });
}

// ---- COMM and memory -------------------------------------------------------

void countComm(PanelSimulator &sim)
{
    SimState &v = sim.state();
    if (Sim::isUnset(v.mbbsyfTo) || v.mbbsyfTo > 5000)
        v.mbbsyfTo = 100;
    v.mbbsyfTo += 100;
    sim.setText(QStringLiteral("mbbsufTp_txt"), Sim::numberText(v.mbbsyfTo));
}

void registerCommAndMemory(SimRegistry &r)
{
    const SimTarget commItem = r.target(QStringLiteral("commBtn"), SCENE_13);
    const SimTarget memoryItem = r.target(QStringLiteral("mArea"), SCENE_13);
    const QString routine = QStringLiteral("countComm");
    r.routine(routine, countComm);
    const auto leaving = [routine](SimHandler then) {
        return [routine, then](PanelSimulator &sim, const SimEvent &e) {
            sim.stopRoutine(routine);
            then(sim, e);
        };
    };
    SimScreen comm = r.screen(988);
    comm.art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C3")))
                 .line(0, 0, QStringLiteral("COMM"))
                 .line(1, 0, QStringLiteral("BUSY TIMEOUT"))
                 .field(QStringLiteral("mbbsufTp_txt"), 1, 14, 5, {}, SimAlign::Right)
                 .line(1, 20, QStringLiteral("MS"))
                 .captions({}, QStringLiteral("ADDRESS")))
        .label(QStringLiteral("comm"))
        .mainMenu(QStringLiteral("mainMenu6C3"), leaving(SimGo::stopAt(commItem)))
        .status(QStringLiteral("statusBtn6C3"), leaving(SimGo::status()))
        .help(QStringLiteral("Shows how long the panel waits for a busy Modbus link; the counter runs while the "
                             "screen is shown."))
        .on(SimKey::SoftRight, QStringLiteral("myRight6C3"), leaving(SimGo::stopAt(r.screenOf(994 - 771, SCENE_13))))
        .script([routine](PanelSimulator &sim) {
            if (Sim::isUnset(sim.state().mbbsyfTo))
                sim.state().mbbsyfTo = 100;
            sim.setText(QStringLiteral("mbbsufTp_txt"), Sim::numberText(sim.state().mbbsyfTo));
            sim.startRoutine(routine);
        });

    SimScreen address = r.screen(994);
    address
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C3a")))
                 .line(0, 0, QStringLiteral("COMM ADDRESS"))
                 .line(1, 0, QStringLiteral("MAC"))
                 .field(QStringLiteral("mac_txt"), 1, 5, 18)
                 .line(2, 0, QStringLiteral("ID"))
                 .field(QStringLiteral("deviceID_txt"), 2, 5, 12)
                 .captions(QStringLiteral("BACK"), {}))
        .mainMenu(QStringLiteral("mainMenu6C3a"), SimGo::stopAt(commItem))
        .status(QStringLiteral("statusBtn6C3a"))
        .help(QStringLiteral("The controller's network hardware address and its device number."))
        .on(SimKey::SoftLeft, QStringLiteral("myBack6C3a"), SimGo::stopAt(address.target(QStringLiteral("comm"))))
        .script([](PanelSimulator &sim) {
            sim.setText(QStringLiteral("mac_txt"), sim.state().macAddress.value_or(QString()));
            sim.setText(QStringLiteral("deviceID_txt"), sim.state().deviceID.value_or(QString()));
        });

    SimScreen memory = r.screen(MEMORY_PAGE);
    memory
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C22")))
                 .line(0, 0, QStringLiteral("MEMORY"))
                 .centred(1, QStringLiteral("SETTINGS ARE KEPT"))
                 .centred(2, QStringLiteral("WITHOUT POWER"))
                 .captions({}, QStringLiteral("FIRMWARE")))
        .mainMenu(QStringLiteral("mainMenu6C22m"), SimGo::stopAt(memoryItem))
        .status(QStringLiteral("statusBtn6C22m"))
        .help(QStringLiteral("The controller keeps its settings and logs in memory that needs no power."))
        .on(SimKey::SoftRight, QStringLiteral("myRight6C22m"), SimGo::stopAt(r.screenOf(1099 - 771, SCENE_13)));

    r.screen(1099)
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C22a")))
                 .line(0, 0, QStringLiteral("FIRMWARE"))
                 .field(QStringLiteral("model_txt"), 1, 0, 30)
                 .line(2, 0, QStringLiteral("UPDATED"))
                 .field(QStringLiteral("updated_txt"), 2, 9, 14)
                 .captions(QStringLiteral("BACK"), {}))
        .mainMenu(QStringLiteral("mainMenu6C22a"), SimGo::stopAt(memoryItem))
        .status(QStringLiteral("statusBtn6C22a"))
        .help(QStringLiteral("The model and the date of the firmware the panel runs."))
        .on(SimKey::SoftLeft, QStringLiteral("myBack6C22a"), SimGo::stopAt(r.screenOf(MEMORY_PAGE - SCENE_13_BEFORE_FIRST, SCENE_13)))
        .script([](PanelSimulator &sim) {
            sim.setText(QStringLiteral("model_txt"), sim.state().modelNum.value_or(QString()));
            sim.setText(QStringLiteral("updated_txt"), sim.state().dateUpdated.value_or(QString()));
        });
}

} // namespace

void lights(PanelSimulator &sim)
{
    SimState &v = sim.state();
    if (!v.ledModeArray || v.it < 0 || v.it >= v.ledModeArray->size())
        return;
    const QString &mode = v.ledModeArray->at(v.it);
    if (mode == QStringLiteral("BLinkY")) {
        v.redLightAlpha = 1;
        v.yellowLightAlpha = 1;
        v.greenLightAlpha = 1;
        v.yellowLightAlphaOn = 0;
    } else if (mode == QStringLiteral("TOVIN MODE")) {
        v.redLightAlpha = 0;
        v.yellowLightAlpha = 0;
        v.greenLightAlpha = 0;
        v.yellowLightAlphaOn = 1;
    } else {
        return;
    }
    sim.applyLamps();
}

void registerPanelMenu(SimRegistry &r)
{
    registerGrid(r);
    registerCursorMenu(r, LCD_MENU);
    registerCursorMenu(r, AUDIO_MENU);
    registerLevelScreen(r, 1007, "backLite", "BACKLIGHT", "6C10", "backlite_txt", SimRound::myDecimal5, 1);
    registerLevelScreen(r, 1014, "contrast", "CONTRAST", "6C11", "contrast_txt", SimRound::myDecimal5gh, 2);
    registerVolume(r);
    registerPlay(r);
    registerLeds(r);
    registerCommAndMemory(r);
}
