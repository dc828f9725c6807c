#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

const QString NOT_BUILT = QStringLiteral("This screen of the simulator is not built yet.");

// MAIN MENU as the wizard screens that the main menu reuses have it: back to
// the menu item that opened them while its navigation flag says so, else the
// main-menu row.
SimHandler standInMainMenu(SimRegistry &r, int screen)
{
    using namespace SimSceneName;
    struct Reused
    {
        int first, last;
        const char *label;
        std::function<bool(const SimState &)> flagSays;
    };
    const Reused reused[] = {
        {130, 130, "LCD", [](const SimState &v) { return v.verNav == QStringLiteral("yes"); }},
        {171, 176, "timeBtn", [](const SimState &v) { return v.timeNav == QStringLiteral("time"); }},
        {202, 205, "typ", [](const SimState &v) { return v.batChemNav && !v.batChemNav->isEmpty(); }},
        {504, 510, "mAux", [](const SimState &v) { return v.auxNav == QStringLiteral("yes"); }},
    };
    for (const Reused &item : reused) {
        if (screen >= item.first && screen <= item.last) {
            const SimTarget menuItem = r.target(QLatin1String(item.label), SCENE_13);
            return [menuItem, flagSays = item.flagSays](PanelSimulator &sim, const SimEvent &) {
                if (flagSays(sim.state()))
                    sim.goToAndStop(menuItem);
                else
                    sim.goToMainMenu();
            };
        }
    }
    return SimGo::mainMenu();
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

// What the built screens rely on of the screens next to the wizard's
// battery screens: the charge menu's TYPE item opens the chemistry screens
// in its role.
void standInNeighbourKeys(SimRegistry &r, SimScreen &screen, int n)
{
    using namespace SimSceneName;
    if (n == 825) {
        const SimTarget chemistry = r.target(QStringLiteral("batChem"), SCENE_1);
        screen.on(SimKey::Enter, QStringLiteral("standInTypeItem"), [chemistry](PanelSimulator &sim, const SimEvent &) {
            sim.state().batChemNav = QStringLiteral("Yes");
            sim.goToAndStop(chemistry);
        });
    }
}

} // namespace

void registerStandIns(SimRegistry &registry, const QList<int> &screens)
{
    using namespace SimSceneName;
    for (int n : screens) {
        if (n == 1 || n == 3) {
            // Without its own start-up, screen 3 still plays the logo to the first screen.
            const SimTarget logoStart = registry.localTarget(QStringLiteral("logoStart"), SCENE_1);
            registry.script(n, [n, logoStart](PanelSimulator &sim) {
                if (n == 3)
                    sim.goToAndPlay(logoStart);
            });
            continue;
        }
        if (!registry.hasArt(n))
            registry.art(n, standInArt(n));
        SimScreen screen = registry.screen(n);
        if (SimTimeline::bindsMenuAndStatus(n)) {
            screen.mainMenu(QStringLiteral("standInMainMenu%1").arg(n), standInMainMenu(registry, n))
                .status(QStringLiteral("standInStatus%1").arg(n));
        }
        if (SimTimeline::setsHelpText(n))
            screen.help(NOT_BUILT);
        standInNeighbourKeys(registry, screen, n);
    }
}
