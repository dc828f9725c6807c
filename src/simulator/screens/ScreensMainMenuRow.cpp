#include "simulator/screens/ScreensMainMenuRow.h"

#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

struct RowItem
{
    int screen;
    const char *label;
    const char *caption;
    const char *purpose;      // a line under the row, for the art
    const char *tag;          // of the screen's key instances and handlers
    const char *enterLabel;   // the branch that ENTER opens
    const QString *enterScene;
    bool enterPlays;          // reached by playing from the label (its screen stops at once)
};

const std::array<RowItem, 9> ITEMS{{
    {772, "setUp", "SETUP", "RUN THE SET-UP WIZARD", "138", "myEnd", &SimSceneName::SCENE_1, true},
    {778, "mCharge", "CHARGE", "CHARGE VOLTS AND TIMES", "138a", "vlts", &SimSceneName::SCENE_13, false},
    {783, "mMode", "MODE", "MPPT AND SWEEP MODE", "138b", "mppt", &SimSceneName::SCENE_13, true},
    {788, "mAux", "AUX", "AUX OUTPUTS 1 AND 2", "138c", "aux1", &SimSceneName::SCENE_5, false},
    {793, "mKovo", "PANEL", "DISPLAY, SOUND AND LEDS", "138d", "kovo", &SimSceneName::SCENE_13, false},
    {797, "mLog", "LOGGING", "DATA LOGGING", "138e", "logs", &SimSceneName::SCENE_13, false},
    {802, "mTweaks", "TWEAKS", "VOLTAGE OFFSETS", "138f", "twks1", &SimSceneName::SCENE_13, false},
    {807, "mTemp", "TEMP", "TEMPERATURE SCALE", "138g", "temps", &SimSceneName::SCENE_13, false},
    {811, "mNet", "NETWORK", "NETWORK ADDRESSES", "138h", "net", &SimSceneName::SCENE_13, false},
}};

// The ENTER handlers of the row: the SETUP item's is `myEnter164`.
QString enterHandler(int item)
{
    return item == 0 ? QStringLiteral("myEnter164") : QStringLiteral("myEnter164") + QChar(u'a' + item - 1);
}

QString named(const char *family, const RowItem &item)
{
    return QLatin1String(family) + QLatin1String(item.tag);
}

// The row as the LCD shows it with one item highlighted: the item between
// its neighbours, a line on what it opens, and the soft keys' captions.
SimScreenArt rowArt(int index)
{
    const RowItem &item = ITEMS[index];
    const QString caption = QLatin1String(item.caption);
    constexpr int CENTRE_COLUMN = 10, CENTRE_WIDTH = 10;
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QLatin1String(item.tag)))
        .line(0, 0, QStringLiteral("MAIN MENU"))
        .line(0, 26, QStringLiteral("%1/%2").arg(index + 1).arg(ITEMS.size()))
        .texts.append({{}, SimPanelGeometry::cells(1, CENTRE_COLUMN, CENTRE_WIDTH), caption, SimAlign::Centre});
    art.clip({}, SimPanelGeometry::cells(1, CENTRE_COLUMN, CENTRE_WIDTH), SimClipLook::Highlight);
    if (index > 0) {
        const QString before = QLatin1String(ITEMS[index - 1].caption);
        art.texts.append({{}, SimPanelGeometry::cells(1, 0, CENTRE_COLUMN - 1), QStringLiteral("< ") + before,
                          SimAlign::Right});
    }
    if (index + 1 < int(ITEMS.size())) {
        const QString after = QLatin1String(ITEMS[index + 1].caption);
        art.line(1, CENTRE_COLUMN + CENTRE_WIDTH + 1, after + QStringLiteral(" >"));
    }
    art.centred(2, QLatin1String(item.purpose))
        .captions(index > 0 ? QStringLiteral("FIRST") : QString(),
                  index + 1 < int(ITEMS.size()) ? QStringLiteral("LAST") : QString());
    return art;
}

// What an item records each time it is shown, also when the user only
// passes over it.
SimScript onDisplay(int screen)
{
    switch (screen) {
    case 772: return [](PanelSimulator &sim) { storeMainMenuReset(sim.state()); };
    case 778: return [](PanelSimulator &sim) { sim.state().menuNav = QStringLiteral("batt"); };
    case 788:
        return [](PanelSimulator &sim) {
            sim.state().auxNav = QStringLiteral("yes");
            sim.state().menuNav = QStringLiteral("aux");
        };
    case 797: return [](PanelSimulator &sim) { sim.state().menuNav = QStringLiteral("mLog"); };
    default: return {};
    }
}

} // namespace

void storeMenuDefaults(SimState &v)
{
    v.ending = 0;
    v.rebulk = 0;
    v.source_13F = 0;
    v.pass1 = 1;
    v.pass2 = 2;
    v.pass3 = 3;
    v.out = 60;
    v.lowTcomp = 92.4;
    v.high = 102.2;
    v.mbbsyfTo = 100;
    v.password1 = 0;
    v.password2 = 0;
    v.password3 = 0;
    v.Vpv = 0;
    v.vBatt = 0;
    v.dflt = 12;
    v.mn = 1;
    v.count = 0;
    v.myLabel = QString();
    v.myScene = QString();
    v.modBusAddress = 10;
    v.modBus = QStringLiteral("MASTER");
    v.modBusMax = 250.0;
    v.modBusMin = 0.0;
    v.modBusUnit = 1;
    v.interval = 2;
    v.myLabela = QStringLiteral("graph");
    v.functTitle = QStringLiteral("GRAPH");
    v.depthWatts = 0;
    v.it = 3;
    v.af = QStringLiteral("OFF");
    v.gf = QStringLiteral("OFF");
    v.lmx = QStringLiteral("OFF");
    v.blk = QStringLiteral("- - -");
    v.flt = QStringLiteral("- - -");
    v.arcMode = 1;
    v.arcTime = 4;
    v.arcSenstvy = 10;
    // Stored, read by nothing.
    v.contrast = 40;
    v.myVoltsz = 12;
}

void storeMainMenuReset(SimState &v)
{
    v.currentLimit = 42.9;
    if (Sim::isUnset(v.batVolts))
        v.batVolts = 48;
    // Not rounded: the VOLTS screens round them when they show them.
    v.batCharge = v.batVolts * 1.19;
    v.floatVolt = v.batVolts * 1.13;
    v.mppt = QStringList{QStringLiteral("ON"), QStringLiteral("OFF")};
    v.mpptLen = 1.0;
    v.myFunc = QStringList{QStringLiteral("PV Learn"), QStringLiteral("Wind Track"), QStringLiteral("Solar 1 O&P"),
                           QStringLiteral("U-SET Voc%")};
    v.myFuncLen = 3.0;
    v.myFuncText = QStringList{
        QStringLiteral("OPERTATES AT PERCENTAGE OF VOC"), QStringLiteral("DYNAMIC SOLAR TRACKING"),
        QStringLiteral("INPUT V DEPENDS ON BATT CURR"),   QStringLiteral("OPTIMIZES POWER CURVE-NOT DONE"),
        QStringLiteral("MINI SWEEP EVERY TIME INTERVAL"), QStringLiteral("FAST AUTO & TIMED I-V PV SWEEP"),
    };
    v.indexA = 0;
    v.indexA2 = 0;
    storeMenuDefaults(v);
    v.menuNav = QStringLiteral("setUp");
}

void registerMainMenuRow(SimRegistry &r)
{
    using namespace SimSceneName;
    const SimTarget first = r.localTarget(QLatin1String(ITEMS.front().label), SCENE_13);
    const SimTarget last = r.localTarget(QLatin1String(ITEMS.back().label), SCENE_13);

    for (int index = 0; index < int(ITEMS.size()); ++index) {
        const RowItem &item = ITEMS[index];
        const SimTarget branch = r.target(QLatin1String(item.enterLabel), *item.enterScene);
        SimScreen screen = r.screen(item.screen);
        screen.art(rowArt(index))
            .mainMenu(named("mainMenu", item), SimGo::stopAt(first))
            .status(named("statusBtn", item))
            .on(SimKey::Enter, enterHandler(index), item.enterPlays ? SimGo::playFrom(branch) : SimGo::stopAt(branch));
        // The row does not wrap, and a soft key that would stay is not bound.
        if (index > 0) {
            const SimTarget before = screen.target(QLatin1String(ITEMS[index - 1].label));
            screen.on(SimKey::ArrowLeft, named("myLeft", item), SimGo::stopAt(before))
                .on(SimKey::SoftLeft, named("goToStart", item), SimGo::stopAt(first));
        }
        if (index + 1 < int(ITEMS.size())) {
            const SimTarget after = screen.target(QLatin1String(ITEMS[index + 1].label));
            screen.on(SimKey::ArrowRight, named("myRight", item), SimGo::stopAt(after))
                .on(SimKey::SoftRight, named("goToEnd", item), SimGo::stopAt(last));
        }
        if (SimScript script = onDisplay(item.screen))
            screen.script(std::move(script));
    }
}
