#include "simulator/PanelSimulator.h"
#include "simulator/SimScreenGroups.h"

namespace {

const QString STAND_IN_MENU = QStringLiteral("standInMainMenu");
const QString STAND_IN_STATUS = QStringLiteral("standInStatus");
const QString SCENE_13 = QStringLiteral("Scene 13");

// MAIN MENU as the wizard screens that the main menu reuses have it: back to
// the menu item that opened them while its navigation flag says so, else the
// main-menu row.
void standInMainMenu(PanelSimulator &sim, const SimEvent &)
{
    const int screen = sim.currentScreen();
    if (screen == 130 && sim.verNav == QStringLiteral("yes"))
        sim.goToAndStop(QStringLiteral("LCD"), SCENE_13);
    else if (screen >= 171 && screen <= 176 && sim.timeNav == QStringLiteral("time"))
        sim.goToAndStop(QStringLiteral("timeBtn"), SCENE_13);
    else if (screen >= 202 && screen <= 205 && sim.batChemNav && !sim.batChemNav->isEmpty())
        sim.goToAndStop(QStringLiteral("typ"), SCENE_13);
    else if (screen >= 504 && screen <= 510 && sim.auxNav == QStringLiteral("yes"))
        sim.goToAndStop(QStringLiteral("mAux"), SCENE_13);
    else
        sim.goToMainMenu();
}

// What the built screens rely on of two screens still to come: the
// main-menu row's first screen resets its defaults on every display and its
// ENTER (SETUP) opens the wizard; the LCD menu turns the first screen into
// the VERSION screen and its ENTER (VERSION) shows it.
const QString MAIN_MENU_SETUP = QStringLiteral("myEnter164");
const QString LCD_VERSION = QStringLiteral("standInLcdVersion");

void mainMenuRowServices(PanelSimulator &sim)
{
    sim.setHelp(QString());
    sim.currentLimit = 42.9;
    if (Sim::isUnset(sim.batVolts))
        sim.batVolts = 48;
    sim.batCharge = sim.batVolts * 1.19;
    sim.floatVolt = sim.batVolts * 1.13;
    sim.menuNav = QStringLiteral("setUp");
    sim.bindKey(SimKey::Enter, SimInput::Click, MAIN_MENU_SETUP);
}

void lcdMenuServices(PanelSimulator &sim)
{
    sim.setHelp(QString());
    sim.verNav = QStringLiteral("yes");
    sim.bindKey(SimKey::Enter, SimInput::Click, LCD_VERSION);
}

SimScript standInScript(int screen)
{
    if (screen == 1)
        return [](PanelSimulator &) {};
    if (screen == 3)
        return [](PanelSimulator &sim) { sim.goToAndPlay(QStringLiteral("logoStart")); };
    return [screen](PanelSimulator &sim) {
        if (SimTimeline::bindsMenuAndStatus(screen))
            sim.bindMenuAndStatus(STAND_IN_MENU, STAND_IN_STATUS);
        if (SimTimeline::stopsPlay(screen))
            sim.stop();
        if (SimTimeline::appliesOverlay(screen))
            sim.applyOverlay();
        if (SimTimeline::appliesLamps(screen))
            sim.applyLamps();
        if (screen == 772)
            mainMenuRowServices(sim);
        else if (screen == 1001)
            lcdMenuServices(sim);
        else if (SimTimeline::setsHelpText(screen))
            sim.setHelp(QStringLiteral("This screen of the simulator is not built yet."));
    };
}

SimScreenArt standInArt(int screen)
{
    const SimScene *scene = SimTimeline::sceneOf(screen);
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QString::number(screen) + QStringLiteral("si")))
        .centred(0, QStringLiteral("SCREEN %1").arg(screen))
        .centred(1, QString::fromLatin1(scene->name).toUpper())
        .centred(2, QStringLiteral("NOT BUILT YET"))
        .title(QStringLiteral("Screen %1").arg(screen));
    return art;
}

} // namespace

void registerStandIns(SimRegistry &registry, const QList<int> &screens)
{
    if (screens.isEmpty())
        return;
    if (!registry.hasHandler(STAND_IN_MENU))
        registry.handler(STAND_IN_MENU, standInMainMenu);
    if (!registry.hasHandler(STAND_IN_STATUS))
        registry.handler(STAND_IN_STATUS, SimGo::status());
    if (screens.contains(772) && !registry.hasHandler(MAIN_MENU_SETUP)) {
        registry.handler(MAIN_MENU_SETUP, [](PanelSimulator &sim, const SimEvent &) {
            sim.goToAndPlay(QStringLiteral("myEnd"), QStringLiteral("Scene 1"));
        });
    }
    if (screens.contains(1001) && !registry.hasHandler(LCD_VERSION)) {
        registry.handler(LCD_VERSION, [](PanelSimulator &sim, const SimEvent &) {
            sim.goToAndStop(QStringLiteral("start"), QStringLiteral("Scene 1"));
        });
    }
    for (int screen : screens) {
        registry.script(screen, standInScript(screen));
        if (!registry.hasArt(screen) && screen >= SimTimeline::FIRST_SCREEN_OF_TABLE)
            registry.art(screen, standInArt(screen));
    }
}
