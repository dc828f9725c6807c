#include "simulator/screens/ScreensChargeMenu.h"

#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

// The charge menu of the main menu: seven items on one grid, VOLTS (820),
// TIME, T-COMP, EQ, END AMPS, TYPE and LIMITS (826). The arrows and the up
// and down buttons move the highlight as the panel does, which is not
// symmetric; ENTER opens the item's editor and the right soft key the LIMITS
// editor. The grid edits nothing.

namespace {

struct GridItem
{
    int screen;
    const char *label;
    const char *caption;
    int row;
    int column;
    // Where each key leads, by label of "Scene 13"; nullptr: nothing.
    const char *left;
    const char *right;
    const char *up;
    const char *down;
    const char *editor; // what ENTER opens; TYPE and LIMITS have their own ENTER
};

const std::array<GridItem, 7> ITEMS{{
    {820, "vlts", "VOLTS", 0, 1, nullptr, "chgT", nullptr, "eqG", "volts"},
    {821, "chgT", "TIME", 0, 10, "vlts", "tCp", nullptr, "endAs", "absMin"},
    {822, "tCp", "T-COMP", 0, 21, "chgT", "eqG", nullptr, "typ", "tComp"},
    {823, "eqG", "EQ", 1, 1, "tCp", "endAs", "vlts", nullptr, "eqGo"},
    {824, "endAs", "END AMPS", 1, 10, "eqG", "lmts", "tCp", nullptr, "endA-Soc"},
    {825, "typ", "TYPE", 1, 21, "endAs", "lmts", "tCp", "lmts", nullptr},
    {826, "lmts", "LIMITS", 2, 10, "endAs", nullptr, "endAs", nullptr, nullptr},
}};

constexpr int LIMITS_ITEM = 826;
constexpr int TYPE_ITEM = 825;

SimScreenArt gridArt(const GridItem &shown)
{
    SimScreenArt art;
    art.withKeys(SimChargeMenu::keysOf(shown.screen));
    for (const GridItem &item : ITEMS)
        art.line(item.row, item.column, QLatin1String(item.caption));
    const int width = int(qstrlen(shown.caption));
    art.clip({}, SimPanelGeometry::cells(shown.row, shown.column - 1, width + 2), SimClipLook::Highlight)
        .captions(QStringLiteral("BACK"), shown.screen == LIMITS_ITEM ? QString() : QStringLiteral("LIMITS"));
    return art;
}

QString named(const char *family, const GridItem &item)
{
    return SimChargeMenu::named(family, item.screen);
}

} // namespace

SimHandler SimChargeMenu::dataSaved()
{
    return [](PanelSimulator &sim, const SimEvent &) { sim.showDataSaved(); };
}

SimScreen SimChargeMenu::settingsScreen(SimRegistry &registry, int number, const QString &label,
                                        const SimTarget &upTo, SimScreenArt art)
{
    SimScreen screen = registry.screen(number);
    screen.art(std::move(art))
        .label(label)
        .mainMenu(named("menuBtn", number), SimGo::stopAt(upTo))
        .status(named("statusBtn", number))
        .on(SimKey::Enter, named("myEnter", number), dataSaved());
    return screen;
}

QString SimChargeMenu::named(const char *family, int screen)
{
    return QLatin1String(family) + QString::number(screen);
}

SimKeyMap SimChargeMenu::keysOf(int screen)
{
    return SimKeyMap::fromTag(QString::number(screen));
}

SimScreenArt SimChargeMenu::threeValues(int screen, const std::array<QString, 3> &captions,
                                        const std::array<QString, 3> &fields, int width, std::size_t edited)
{
    constexpr int COLUMNS[3] = {1, 11, 21};
    SimScreenArt art;
    art.withKeys(keysOf(screen));
    for (std::size_t i = 0; i < fields.size(); ++i)
        art.line(0, COLUMNS[i], captions[i]).field(fields[i], 1, COLUMNS[i], width);
    art.clip({}, SimPanelGeometry::cells(1, COLUMNS[edited] - 1, width + 2), SimClipLook::Highlight);
    return art;
}

void SimChargeMenu::arrows(SimScreen &screen, int number, const char *left, const char *right)
{
    if (left)
        screen.on(SimKey::ArrowLeft, named("myLeft", number), SimGo::stopAt(screen.target(QLatin1String(left))));
    if (right)
        screen.on(SimKey::ArrowRight, named("myRight", number), SimGo::stopAt(screen.target(QLatin1String(right))));
}

void registerChargeMenu(SimRegistry &r)
{
    using namespace SimSceneName;
    const SimTarget chargeItem = r.target(QStringLiteral("mCharge"), SCENE_13);
    const SimTarget limitsEditor = r.target(QStringLiteral("limits"), SCENE_13);
    const SimTarget chemistry = r.target(QStringLiteral("batChem"), SCENE_1);

    // A good login continues to the LIMITS editor by this flag.
    const SimHandler openLimits = [limitsEditor](PanelSimulator &sim, const SimEvent &) {
        sim.state().loginNav = QStringLiteral("limit");
        sim.goToAndStop(limitsEditor);
    };

    for (const GridItem &item : ITEMS) {
        SimScreen screen = r.screen(item.screen);
        screen.art(gridArt(item))
            .label(QLatin1String(item.label))
            .mainMenu(named("menuBtn", item), SimGo::stopAt(chargeItem))
            .status(named("statusBtn", item))
            .on(SimKey::SoftLeft, named("myBack", item), SimGo::stopAt(chargeItem));

        const auto move = [&](SimKey key, const char *family, const char *to) {
            if (to)
                screen.on(key, named(family, item), SimGo::stopAt(screen.target(QLatin1String(to))));
        };
        move(SimKey::ArrowLeft, "myLeft", item.left);
        move(SimKey::ArrowRight, "myRight", item.right);
        move(SimKey::Up, "myUp", item.up);
        move(SimKey::Down, "myDown", item.down);

        if (item.screen == LIMITS_ITEM) {
            screen.on(SimKey::Enter, named("myEnter", item), openLimits);
            continue;
        }
        screen.on(SimKey::SoftRight, named("myRightUp", item), openLimits);
        if (item.screen == TYPE_ITEM) {
            // The wizard's chemistry screens serve as the TYPE editor while
            // the flag is set, and lead back here.
            screen.on(SimKey::Enter, named("myEnter", item), [chemistry](PanelSimulator &sim, const SimEvent &) {
                sim.state().batChemNav = QStringLiteral("Yes");
                sim.goToAndStop(chemistry);
            });
        } else {
            screen.on(SimKey::Enter, named("myEnter", item),
                      SimGo::stopAt(screen.target(QLatin1String(item.editor))));
        }
    }
}
