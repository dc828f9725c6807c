#include "simulator/screens/ScreensPowerCurveGraphs.h"

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensModeMenu.h"
#include "simulator/rules/SimPowerCurves.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

using G = SimPanelGeometry;
using namespace SimSceneName;

const QString AMPS = QStringLiteral("amps");
const QString VOLTS = QStringLiteral("volts");
const QString GRAPH_CAPTION = QStringLiteral("GRAPH");

// The graph pages draw right of their row captions, above the soft keys'.
const QRectF GRAPH_AREA(G::TEXT_LEFT + 5 * G::COLUMN_WIDTH + 4, G::TEXT_TOP + 3, 24 * G::COLUMN_WIDTH - 8,
                        3 * G::ROW_HEIGHT - 6);
const QRectF PRESET_AREA(G::TEXT_LEFT + 9 * G::COLUMN_WIDTH, G::TEXT_TOP + 3, 20 * G::COLUMN_WIDTH - 4, 3 * G::ROW_HEIGHT - 6);

struct Preset
{
    int screen;
    const char *label;
    const char *tag;
};

// The presets in the order the list walks them, after the nine memory spaces.
constexpr Preset PRESETS[] = {
    {1112, "def12", "6C26"}, {1113, "def24", "6C27"}, {1114, "def36", "6C28"},
    {1115, "def48", "6C29"}, {1116, "def300i", "6D"},
};

SimScreenArt graphArt(const QString &tag, const QString &picture, const QStringList &rows, const QString &other)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag));
    for (int row = 0; row < rows.size(); ++row)
        art.line(row, 0, rows[row]);
    art.line(3, 11, SimPowerCurves::shown().title)
        .captions(QStringLiteral("MEM"), other)
        .clip(picture, GRAPH_AREA, SimClipLook::Picture, 1, picture);
    return art;
}

SimScreenArt memoryArt()
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QStringLiteral("6C25")))
        .line(0, 0, QStringLiteral("CURVE MEMORY"))
        .line(1, 0, QStringLiteral("MEMORY SPACE"))
        .field(QStringLiteral("mn_txt"), 1, 14, 1)
        .line(2, 0, QStringLiteral("UP OR DOWN FOR NEXT"))
        .captions(GRAPH_CAPTION, GRAPH_CAPTION)
        .clip({}, G::cells(1, 13, 3), SimClipLook::Highlight);
    return art;
}

SimScreenArt presetArt(const Preset &preset)
{
    const QString label = QLatin1String(preset.label);
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QLatin1String(preset.tag)))
        .line(0, 0, QStringLiteral("PRESET"))
        .line(1, 0, QStringLiteral("CURVE"))
        .line(2, 0, SimPowerCurves::preset(label)->title)
        .captions(GRAPH_CAPTION, {})
        .clip(label, PRESET_AREA, SimClipLook::Picture, 1, label);
    return art;
}

void showSlot(PanelSimulator &sim)
{
    sim.setText(QStringLiteral("mn_txt"), Sim::numberText(sim.state().mn));
}

} // namespace

namespace PowerCurveGraphs {

void nextSlot(SimState &v)
{
    v.mn += ModeMenu::numberOf(v.mnUnits);
}

void previousSlot(SimState &v)
{
    const double lowest = ModeMenu::numberOf(v.mnMin);
    v.mn -= ModeMenu::numberOf(v.mnUnits);
    if (v.mn <= lowest)
        v.mn = lowest;
}

bool atLastSlot(const SimState &v)
{
    return v.mn >= ModeMenu::numberOf(v.mnMax);
}

} // namespace PowerCurveGraphs

void registerPowerCurveGraphs(SimRegistry &r)
{
    const SimTarget amps = r.localTarget(QStringLiteral("graph"), SCENE_13);
    const SimTarget volts = r.localTarget(QStringLiteral("voltZ"), SCENE_13);
    const SimTarget memory = r.localTarget(QStringLiteral("kovoMem"), SCENE_13);
    const SimTarget onOff = r.target(QStringLiteral("mppt"), SCENE_13);
    // Back to the graph page the list was opened from.
    const SimHandler back = [amps, volts](PanelSimulator &sim, const SimEvent &) {
        sim.goToAndStop(sim.state().typePower == AMPS ? amps : volts);
    };

    struct Graph
    {
        int screen;
        const char *label;
        const char *tag;
        const char *picture;
        const QString &typePower;
        const SimTarget &other;
    };
    const Graph graphs[] = {
        {1103, "graph", "6C23", "ampsGraph", AMPS, volts},
        {1104, "voltZ", "6C24", "voltsGraph", VOLTS, amps},
    };
    for (const Graph &graph : graphs) {
        const QString tag = QLatin1String(graph.tag);
        const bool inAmps = graph.typePower == AMPS;
        const QStringList rows = inAmps ? QStringList{QStringLiteral("AMPS"), QStringLiteral("OVER"), QStringLiteral("VOLTS")}
                                        : QStringList{QStringLiteral("VOLTS"), QStringLiteral("BY"), QStringLiteral("STEP")};
        r.screen(graph.screen)
            .art(graphArt(tag, QLatin1String(graph.picture), rows, inAmps ? QStringLiteral("VOLTS") : QStringLiteral("AMPS")))
            .label(QLatin1String(graph.label))
            .mainMenu(QStringLiteral("menuBtn") + tag, SimGo::stopAt(onOff))
            .status(QStringLiteral("statusBtn") + tag)
            .help(QString())
            .on(SimKey::SoftLeft, QStringLiteral("myLeftUp") + tag, SimGo::stopAt(memory))
            .on(SimKey::SoftRight, QStringLiteral("myRightUp") + tag, SimGo::stopAt(graph.other))
            .script([typePower = graph.typePower](PanelSimulator &sim) { sim.state().typePower = typePower; });
    }

    const SimTarget firstPreset = r.localTarget(QLatin1String(PRESETS[0].label), SCENE_13);
    r.screen(1109)
        .art(memoryArt())
        .label(QStringLiteral("kovoMem"))
        .mainMenu(QStringLiteral("menuBtn6C25"), SimGo::stopAt(onOff))
        .status(QStringLiteral("statusBtn6C25"))
        .help(QString())
        .on(SimKey::SoftLeft, QStringLiteral("myLeftUp6C25"), back)
        .on(SimKey::SoftRight, QStringLiteral("rightUp6C26a"), back)
        .on(SimKey::Up, QStringLiteral("myUp6C25"),
            [firstPreset](PanelSimulator &sim, const SimEvent &) {
                // Past the last memory space the list goes on with the presets.
                if (PowerCurveGraphs::atLastSlot(sim.state())) {
                    sim.goToAndStop(firstPreset);
                    return;
                }
                PowerCurveGraphs::nextSlot(sim.state());
                showSlot(sim);
            })
        .on(
            SimKey::Down, QStringLiteral("myDown6C25"),
            [](PanelSimulator &sim, const SimEvent &) {
                PowerCurveGraphs::previousSlot(sim.state());
                showSlot(sim);
            },
            SimInput::Press)
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.mnMin = 1.0;
            v.mnMax = 9.0;
            v.mnUnits = 1.0;
            showSlot(sim);
        });

    const int presets = int(std::size(PRESETS));
    for (int k = 0; k < presets; ++k) {
        const Preset &preset = PRESETS[k];
        const QString tag = QLatin1String(preset.tag);
        SimScreen s = r.screen(preset.screen);
        s.art(presetArt(preset))
            .label(QLatin1String(preset.label))
            .mainMenu(QStringLiteral("menuBtn") + tag, SimGo::stopAt(onOff))
            .status(QStringLiteral("statusBtn") + tag)
            .help(QString())
            .on(SimKey::SoftLeft, QStringLiteral("myLeftUp") + tag, back);
        if (k + 1 < presets)
            s.on(SimKey::Up, QStringLiteral("myUp") + tag,
                 SimGo::stopAt(r.localTarget(QLatin1String(PRESETS[k + 1].label), SCENE_13)));
        if (k == 0) {
            // Down from the first preset is the last memory space.
            s.on(SimKey::Down, QStringLiteral("myDown") + tag, [memory](PanelSimulator &sim, const SimEvent &) {
                sim.state().mn = 9;
                sim.goToAndStop(memory);
            });
        } else {
            s.on(SimKey::Down, QStringLiteral("myDown") + tag,
                 SimGo::stopAt(r.localTarget(QLatin1String(PRESETS[k - 1].label), SCENE_13)));
        }
    }
}
