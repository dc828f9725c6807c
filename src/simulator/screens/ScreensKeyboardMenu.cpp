#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

// The keyboard menu ("Scene 14"): a menu that the computer keyboard drives
// as well as the panel keys. No screen of the panel leads here; it is
// opened from outside. Its item row (1171-1178), the wind screens (1184,
// 1188 play through to 1194), buck (1201 to 1209), defaults (1215),
// temperature (1221), and the display pages (1227-1232) with PLAY (1268,
// 1271).

namespace {

using namespace SimSceneName;

const QString KEY_TO_STATUS = QStringLiteral("keyToStatus");

// A key of the computer keyboard leaves for the first status screen; the
// binding is dropped once used, so it cannot fire again from elsewhere.
void bindKeyboardExit(PanelSimulator &sim)
{
    sim.bindKeyboard(SimInput::Press, KEY_TO_STATUS);
}

struct MenuItem
{
    int screen;
    const char *label;
    const char *caption;
    const char *opens; // label of the screen ENTER opens; nullptr: none
    bool plays;        // opened by playing from it
};

const std::array<MenuItem, 8> ITEMS{{
    {1171, "mppt", "MPPT", nullptr, false},
    {1172, "buck", "BUCK", "myBuck", true},
    {1173, "absorb", "ABSORB", nullptr, false},
    {1174, "windA", "WIND", "myWind", true},
    {1175, "temp", "TEMP", "myTmp", false},
    {1176, "twks", "TWEAKS", nullptr, false},
    {1177, "disp", "DISPLAY", "myDisp", false},
    {1178, "dflt", "DEFAULTS", "myDflt", false},
}};

const QString KEYBOARD_HELP = QStringLiteral(
    "The keyboard menu: the panel keys move and open its items; any key of the computer keyboard leaves for the "
    "status screens.");

void registerItems(SimRegistry &r)
{
    r.handler(KEY_TO_STATUS, [](PanelSimulator &sim, const SimEvent &) {
        sim.unbindKeyboard(SimInput::Press, KEY_TO_STATUS);
        sim.goToStatus();
    });
    for (int index = 0; index < int(ITEMS.size()); ++index) {
        const MenuItem &item = ITEMS[index];
        const QString tag = QStringLiteral("K%1").arg(index + 1);
        SimScreenArt art;
        art.withKeys(SimKeyMap::fromTag(tag))
            .line(0, 0, QStringLiteral("KEYBOARD MENU"))
            .line(0, 26, QStringLiteral("%1/%2").arg(index + 1).arg(ITEMS.size()))
            .centred(1, QLatin1String(item.caption))
            .centred(2, item.opens ? QStringLiteral("ENTER TO OPEN") : QStringLiteral("NOTHING TO SET"));
        SimScreen screen = r.screen(item.screen);
        screen.art(art)
            .label(QLatin1String(item.label))
            .mainMenu(QStringLiteral("mainMenu") + tag)
            .status(QStringLiteral("statusBtn") + tag)
            .help(KEYBOARD_HELP)
            .script(bindKeyboardExit);
        if (item.opens) {
            const SimTarget opens = screen.target(QLatin1String(item.opens));
            screen.on(SimKey::Enter, QStringLiteral("myEnter") + tag,
                      item.plays ? SimGo::playFrom(opens) : SimGo::stopAt(opens));
        }
        if (index > 0)
            screen.on(SimKey::ArrowLeft, QStringLiteral("myLeft") + tag,
                      SimGo::stopAt(screen.target(QLatin1String(ITEMS[index - 1].label))));
        if (index + 1 < int(ITEMS.size()))
            screen.on(SimKey::ArrowRight, QStringLiteral("myRight") + tag,
                      SimGo::stopAt(screen.target(QLatin1String(ITEMS[index + 1].label))));
    }
}

// The screens an item's ENTER plays through on its way: MAIN MENU and
// STATUS only.
void registerPassing(SimRegistry &r, int number, const char *label, const char *tag, const QString &caption)
{
    SimScreen screen = r.screen(number);
    screen.art(SimScreenArt().withKeys(SimKeyMap::fromTag(QLatin1String(tag))).centred(1, caption))
        .mainMenu(QStringLiteral("mainMenu") + QLatin1String(tag))
        .status(QStringLiteral("statusBtn") + QLatin1String(tag));
    if (label)
        screen.label(QLatin1String(label));
}

SimScreenArt pageArt(const QString &tag, const QString &title)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag)).line(0, 0, title).captions(QStringLiteral("BACK"), {});
    return art;
}

void registerItemScreens(SimRegistry &r)
{
    const SimTarget wind = r.localTarget(QStringLiteral("windA"), SCENE_14);
    registerPassing(r, 1184, "myWind", "K9", QStringLiteral("WIND"));
    registerPassing(r, 1188, nullptr, "K10", QStringLiteral("WIND"));
    r.screen(1194)
        .art(pageArt(QStringLiteral("K11"), QStringLiteral("WIND"))
                 .line(1, 0, QStringLiteral("X"))
                 .field(QStringLiteral("windX_txt"), 1, 2, 4)
                 .line(1, 8, QStringLiteral("Y"))
                 .field(QStringLiteral("windY_txt"), 1, 10, 4)
                 .line(2, 0, QStringLiteral("STEP"))
                 .field(QStringLiteral("windStep_txt"), 2, 5, 4))
        .help(QStringLiteral("The wind input's curve points."))
        .on(SimKey::SoftLeft, QStringLiteral("myBackK11"), SimGo::stopAt(wind))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.windX = 255;
            v.windY = 255;
            v.windStep = 2;
            sim.setText(QStringLiteral("windX_txt"), Sim::numberText(v.windX));
            sim.setText(QStringLiteral("windY_txt"), Sim::numberText(v.windY));
            sim.setText(QStringLiteral("windStep_txt"), Sim::numberText(v.windStep));
        });

    const SimTarget buck = r.localTarget(QStringLiteral("buck"), SCENE_14);
    registerPassing(r, 1201, "myBuck", "K12", QStringLiteral("BUCK"));
    r.screen(1209)
        .art(pageArt(QStringLiteral("K13"), QStringLiteral("BUCK")).centred(1, QStringLiteral("STEP-DOWN CONVERTER")))
        .mainMenu(QStringLiteral("mainMenuK13"))
        .status(QStringLiteral("statusBtnK13"))
        .help(KEYBOARD_HELP)
        .on(SimKey::SoftLeft, QStringLiteral("myBackK13"), SimGo::stopAt(buck))
        .script(bindKeyboardExit);

    const QString dflt = QStringLiteral("dflt_txt");
    const SimStepper defaults = SimStepper(&SimState::dflt, 12.0, 120.0, 12.0).stepThenClamp().shownIn(dflt);
    r.screen(1215)
        .art(pageArt(QStringLiteral("K14"), QStringLiteral("DEFAULTS"))
                 .line(1, 0, QStringLiteral("BANK"))
                 .field(dflt, 1, 6, 4, {}, SimAlign::Right)
                 .line(1, 11, QStringLiteral("V")))
        .label(QStringLiteral("myDflt"))
        .mainMenu(QStringLiteral("mainMenuK14"))
        .status(QStringLiteral("statusBtnK14"))
        .help(QStringLiteral("Hold up or down to choose the bank voltage, 12 to 120 volts in steps of 12."))
        .on(SimKey::SoftLeft, QStringLiteral("myBackK14"), SimGo::stopAt(r.localTarget(QStringLiteral("dflt"), SCENE_14)))
        .hold(SimKey::Up, SimHold::standard(QStringLiteral("K14u"), defaults, SimStepDirection::Up))
        .hold(SimKey::Down, SimHold::standard(QStringLiteral("K14d"), defaults, SimStepDirection::Down))
        .script([dflt](PanelSimulator &sim) {
            if (Sim::isUnset(sim.state().dflt))
                sim.state().dflt = 12;
            sim.setText(dflt, Sim::numberText(sim.state().dflt));
            bindKeyboardExit(sim);
        });

    r.screen(1221)
        .art(pageArt(QStringLiteral("K15"), QStringLiteral("TEMP"))
                 .line(1, 0, QStringLiteral("SHOWN IN DEGREES"))
                 .field(QStringLiteral("myTmp_txt"), 1, 18, 1))
        .label(QStringLiteral("myTmp"))
        .mainMenu(QStringLiteral("mainMenuK15"))
        .status(QStringLiteral("statusBtnK15"))
        .help(KEYBOARD_HELP)
        .on(SimKey::SoftLeft, QStringLiteral("myBackK15"), SimGo::stopAt(r.localTarget(QStringLiteral("temp"), SCENE_14)))
        .script([](PanelSimulator &sim) {
            sim.setText(QStringLiteral("myTmp_txt"),
                        sim.state().temp == QStringLiteral("F") ? QStringLiteral("F") : QStringLiteral("C"));
            bindKeyboardExit(sim);
        });
}

struct DisplayPage
{
    int screen;
    const char *label;
    const char *title;
};

const std::array<DisplayPage, 6> DISPLAY_PAGES{{
    {1227, "myDisp", "DISPLAY"},
    {1228, "contrt", "CONTRAST"},
    {1229, "myBkLite", "BACKLIGHT"},
    {1230, "vlme", "VOLUME"},
    {1231, "play", "PLAY"},
    {1232, "ldDflts", "LOAD DFLTS"},
}};

void registerDisplayPages(SimRegistry &r)
{
    const SimTarget display = r.localTarget(QStringLiteral("disp"), SCENE_14);
    for (int index = 0; index < int(DISPLAY_PAGES.size()); ++index) {
        const DisplayPage &page = DISPLAY_PAGES[index];
        const QString tag = QStringLiteral("K%1").arg(16 + index);
        SimScreen screen = r.screen(page.screen);
        screen.art(pageArt(tag, QStringLiteral("DISPLAY"))
                       .centred(1, QLatin1String(page.title))
                       .centred(2, QStringLiteral("UP OR DOWN FOR THE NEXT")))
            .label(QLatin1String(page.label))
            .help(QStringLiteral("The display pages of the keyboard menu; BACK returns to its DISPLAY item."))
            .on(SimKey::SoftLeft, QStringLiteral("myBack") + tag, SimGo::stopAt(display))
            .script([](PanelSimulator &sim) { sim.state().verNav = QStringLiteral("yes"); });
        const int count = int(DISPLAY_PAGES.size());
        screen.on(SimKey::Up, QStringLiteral("myUp") + tag,
                  SimGo::stopAt(screen.target(QLatin1String(DISPLAY_PAGES[(index + count - 1) % count].label))))
            .on(SimKey::Down, QStringLiteral("myDown") + tag,
                SimGo::stopAt(screen.target(QLatin1String(DISPLAY_PAGES[(index + 1) % count].label))));
        if (page.screen == 1231)
            screen.on(SimKey::Enter, QStringLiteral("myEnterK20"), SimGo::playFrom(r.screenOf(1268 - 1170, SCENE_14)));
    }

    // PLAY plays through 1268 to the playing page.
    const SimTarget playing = r.localTarget(QStringLiteral("ply"), SCENE_14);
    r.screen(1268)
        .art(SimScreenArt().withKeys(SimKeyMap::fromTag(QStringLiteral("K22"))).centred(1, QStringLiteral("PLAY")))
        .script([playing](PanelSimulator &sim) { sim.goToAndStop(playing); });
    r.screen(1271)
        .art(pageArt(QStringLiteral("K23"), QStringLiteral("PLAY")).centred(1, QStringLiteral("THE AUDIO MENU'S PLAY")))
        .label(QStringLiteral("ply"))
        .help(QStringLiteral("The panel's tone is sounded by PLAY in the audio menu of the main menu."))
        .on(SimKey::SoftLeft, QStringLiteral("myBackK23"), SimGo::stopAt(r.localTarget(QStringLiteral("play"), SCENE_14)));
}

} // namespace

void registerKeyboardMenu(SimRegistry &r)
{
    registerItems(r);
    registerItemScreens(r);
    registerDisplayPages(r);
}
