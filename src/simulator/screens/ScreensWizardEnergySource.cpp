#include "simulator/screens/ScreensWizardEnergySource.h"

#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

using namespace SimSceneName;

struct Source
{
    int screen;
    const char *tag;
    const char *suffix; // of its ENTER, left soft key and arrow handlers
    const char *name;   // its label and what `myNav2` records
    const char *shown;
    int column;         // of its caption on the LCD
    const QString *branch;
};

const std::array<Source, 3> SOURCES{{
    {253, "38", "45", "solar", "SOLAR", 5, &SCENE_4},
    {254, "39", "46", "wind", "WIND", 13, &SCENE_7},
    {255, "40", "47", "hydro", "HYDRO", 20, &SCENE_8},
}};

const QString HELP = QStringLiteral(
    "The Vantrel can be configured for solar, wind or hydro systems. Choose the type of your installation "
    "with the LEFT and RIGHT arrow buttons and press ENTER.");

SimScreenArt sourceArt(const Source &source)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QString::fromLatin1(source.tag))).centred(0, QStringLiteral("ENERGY SOURCE"));
    for (const Source &each : SOURCES)
        art.line(1, each.column, QString::fromLatin1(each.shown));
    const int width = int(qstrlen(source.shown));
    return art.clip({}, SimPanelGeometry::cells(1, source.column, width).adjusted(-2, 0, 2, 0), SimClipLook::Highlight)
        .centred(2, QStringLiteral("ARROWS CHOOSE, ENTER GOES ON"))
        .captions(QStringLiteral("BACK"), QString())
        .title(QStringLiteral("Energy Source"));
}

} // namespace

void registerWizardEnergySource(SimRegistry &r)
{
    const SimTarget equalizeTime = r.target(QStringLiteral("6E"), SCENE_6);
    for (std::size_t index = 0; index < SOURCES.size(); ++index) {
        const Source &source = SOURCES[index];
        const QString tag = QString::fromLatin1(source.tag);
        const QString suffix = QString::fromLatin1(source.suffix);
        SimScreen screen = r.screen(source.screen);
        screen.art(sourceArt(source))
            .mainMenu(QStringLiteral("menuBtn") + tag)
            .status(QStringLiteral("statusBtn") + tag)
            .help(HELP)
            .on(SimKey::Enter, QStringLiteral("myEnter") + suffix, SimGo::stopAt(r.screenOf(1, *source.branch)))
            .on(SimKey::SoftLeft, QStringLiteral("myBack") + suffix, SimGo::stopAt(equalizeTime))
            // The choice is the screen shown, whether or not ENTER follows.
            .script([name = QString::fromLatin1(source.name)](PanelSimulator &sim) { sim.state().myNav2 = name; });
        // The arrows walk the three without wrapping.
        if (index + 1 < SOURCES.size())
            screen.on(SimKey::ArrowRight, QStringLiteral("myRight") + suffix, SimGo::stepForward());
        if (index > 0)
            screen.on(SimKey::ArrowLeft, QStringLiteral("myLeft") + suffix, SimGo::stepBack());
    }
}
