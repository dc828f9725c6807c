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
        if (SimTimeline::setsHelpText(screen))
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
        registry.handler(STAND_IN_STATUS, [](PanelSimulator &sim, const SimEvent &) { sim.goToStatus(); });
    for (int screen : screens) {
        registry.script(screen, standInScript(screen));
        if (!registry.hasArt(screen) && screen >= SimTimeline::FIRST_SCREEN_OF_TABLE)
            registry.art(screen, standInArt(screen));
    }
}
