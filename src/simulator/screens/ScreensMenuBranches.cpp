#include <algorithm>
#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimScreenGroups.h"

// The LOGGING, TWEAKS, TEMP and NETWORK branches of the main menu ("Scene
// 13"): the logging screen (1063), the voltage offsets (1073, 1074), BITS
// (1156) and ARC ADJ (1163), the temperature scale (1082) and the two
// network screens (1123, 1130).

namespace {

using namespace SimSceneName;

const QString NEXT = QStringLiteral("NEXT");
const QString BACK = QStringLiteral("BACK");

// ---- LOGGING and TEMP -------------------------------------------------------------

void registerLoggingAndTemp(SimRegistry &r)
{
    r.screen(1063)
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C1")))
                 .line(0, 0, QStringLiteral("LOGGING"))
                 .line(1, 0, QStringLiteral("DAILY RECORDS KEPT"))
                 .line(2, 0, QStringLiteral("READ THEM WITH THE PC"))
                 .line(3, 0, QStringLiteral("SOFTWARE")))
        .label(QStringLiteral("logs"))
        .mainMenu(QStringLiteral("mainMenu6C1"), SimGo::stopAt(r.target(QStringLiteral("mLog"), SCENE_13)))
        .status(QStringLiteral("statusBtn6C1"))
        .help(QStringLiteral("The controller records each day's energy and peak values; the PC software reads the "
                             "records."));

    r.screen(1082)
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C5")))
                 .line(0, 0, QStringLiteral("TEMP"))
                 .line(1, 0, QStringLiteral("SHOWN IN DEGREES"))
                 .field(QStringLiteral("myTemp_txt"), 1, 18, 1))
        .label(QStringLiteral("temps"))
        .mainMenu(QStringLiteral("mainMenu6C5"), SimGo::stopAt(r.target(QStringLiteral("mTemp"), SCENE_13)))
        .status(QStringLiteral("statusBtn6C5"))
        .help(QStringLiteral("The scale the panel shows temperatures in: C for Celsius, F for Fahrenheit."))
        .script([](PanelSimulator &sim) {
            sim.setText(QStringLiteral("myTemp_txt"),
                        sim.state().temp == QStringLiteral("F") ? QStringLiteral("F") : QStringLiteral("C"));
        });
}

// ---- TWEAKS: offsets, BITS, ARC ADJ -------------------------------------------

struct Offset
{
    int screen;
    const char *label;
    const char *tag;
    const char *title;
    const char *field;
    Sim::Number SimState::*value;
    Sim::Number SimState::*min;
    Sim::Number SimState::*max;
    Sim::Number SimState::*unit;
};

const std::array<Offset, 2> OFFSETS{{
    {1073, "twks1", "6C8", "BATTERY VOLTS OFFSET", "myTextC_txt", &SimState::vBatt, &SimState::vBattmin,
     &SimState::vBattmax, &SimState::vBattunit},
    {1074, "twks2", "6C8a", "PV VOLTS OFFSET", "myTextE_txt", &SimState::Vpv, &SimState::Vpvmin, &SimState::Vpvmax,
     &SimState::Vpvunit},
}};

// The tweaks pages in order; the soft keys page through them.
const char *const TWEAK_PAGES[] = {"twks1", "twks2", "bit", "arcAdj"};

void pageKeys(SimScreen &screen, int page, const QString &tag)
{
    if (page > 0)
        screen.on(SimKey::SoftLeft, QStringLiteral("myBack") + tag,
                  SimGo::stopAt(screen.target(QLatin1String(TWEAK_PAGES[page - 1]))));
    if (page + 1 < int(std::size(TWEAK_PAGES)))
        screen.on(SimKey::SoftRight, QStringLiteral("myNext") + tag,
                  SimGo::stopAt(screen.target(QLatin1String(TWEAK_PAGES[page + 1]))));
}

SimScreenArt &pageCaptions(SimScreenArt &art, int page)
{
    return art.captions(page > 0 ? BACK : QString(), page + 1 < int(std::size(TWEAK_PAGES)) ? NEXT : QString());
}

void registerOffsets(SimRegistry &r, const SimTarget &tweaks)
{
    for (int page = 0; page < int(OFFSETS.size()); ++page) {
        const Offset &offset = OFFSETS[page];
        const QString tag = QLatin1String(offset.tag);
        const QString field = QLatin1String(offset.field);
        const SimStepper stepper = SimStepper(offset.value, offset.min, offset.max, offset.unit)
                                       .stepThenClamp()
                                       .rounded(SimRound::myDecimal4a)
                                       .shownIn(field);
        SimScreenArt art;
        art.withKeys(SimKeyMap::fromTag(tag))
            .line(0, 0, QLatin1String(offset.title))
            .field(field, 1, 10, 6, {}, SimAlign::Right)
            .line(1, 17, QStringLiteral("V"));
        SimScreen screen = r.screen(offset.screen);
        screen.art(pageCaptions(art, page))
            .label(QLatin1String(offset.label))
            .mainMenu(QStringLiteral("mainMenu") + tag, SimGo::stopAt(tweaks))
            .status(QStringLiteral("statusBtn") + tag)
            .help(QStringLiteral("Hold up or down to correct the voltage the controller measures by up to 100 "
                                 "volts either way, in tenths of a volt. ") +
                  SimHelp::SIMULATION_NOTE)
            .hold(SimKey::Up, SimHold::standard(tag + QStringLiteral("u"), stepper, SimStepDirection::Up))
            .hold(SimKey::Down, SimHold::standard(tag + QStringLiteral("d"), stepper, SimStepDirection::Down))
            .script([&offset, field](PanelSimulator &sim) {
                SimState &v = sim.state();
                v.*offset.min = -100;
                v.*offset.max = 100;
                v.*offset.unit = 0.1;
                sim.setText(field, Sim::numberText(v.*offset.value));
            });
        pageKeys(screen, page, tag);
    }
}

struct Bit
{
    const char *caption;
    Sim::Text SimState::*flag;
    bool switchable;
};

const std::array<Bit, 5> BITS{{
    {"AF", &SimState::af, true},
    {"GF", &SimState::gf, true},
    {"LMX", &SimState::lmx, true},
    {"BLK", &SimState::blk, false},
    {"FLT", &SimState::flt, false},
}};

QString bitField(int item)
{
    return QStringLiteral("bit%1_txt").arg(item + 1);
}

QRectF bitCell(int item)
{
    return SimPanelGeometry::cells(1 + item / 3, 4 + (item % 3) * 10, 5);
}

void showBit(PanelSimulator &sim, int item)
{
    sim.setText(bitField(item), (sim.state().*BITS[item].flag).value_or(QString()));
}

SimHandler moveBitCursor(int step)
{
    return [step](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        if (!v.highLight2)
            return;
        const int item = std::clamp(int(v.highLight2->count) + step, 0, int(BITS.size()) - 1);
        v.highLight2->count = item;
        sim.setPos(v.highLight2->mc, bitCell(item).topLeft());
    };
}

void toggleBit(PanelSimulator &sim, const SimEvent &)
{
    SimState &v = sim.state();
    if (!v.highLight2)
        return;
    const int item = int(v.highLight2->count);
    const Bit &bit = BITS[item];
    if (bit.switchable)
        v.*bit.flag = v.*bit.flag == QStringLiteral("ON") ? QStringLiteral("OFF") : QStringLiteral("ON");
    showBit(sim, item);
}

void registerBits(SimRegistry &r, const SimTarget &tweaks)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QStringLiteral("6C9"))).line(0, 0, QStringLiteral("BITS"));
    for (int item = 0; item < int(BITS.size()); ++item) {
        art.line(1 + item / 3, (item % 3) * 10, QLatin1String(BITS[item].caption));
        art.field(bitField(item), 1 + item / 3, 4 + (item % 3) * 10, 5);
    }
    art.clip(QStringLiteral("highLight2_mc"), bitCell(0), SimClipLook::Highlight);
    SimScreen screen = r.screen(1156);
    screen.art(pageCaptions(art, 2))
        .label(QStringLiteral("bit"))
        .mainMenu(QStringLiteral("mainMenu6C9"), SimGo::stopAt(tweaks))
        .status(QStringLiteral("statusBtn6C9"))
        .help(QStringLiteral("Switches of the controller's protection functions. The arrows choose a switch, up "
                             "or down turns it on or off; BLK and FLT are shown only."))
        .on(SimKey::ArrowRight, QStringLiteral("gotoArcAdj"), moveBitCursor(1))
        .on(SimKey::ArrowLeft, QStringLiteral("gotoArcAdj2"), moveBitCursor(-1))
        .on(SimKey::Up, QStringLiteral("goOnOffup"), toggleBit)
        .on(SimKey::Down, QStringLiteral("goOnOffdown"), toggleBit)
        .script([](PanelSimulator &sim) {
            sim.state().highLight2 = Sim::CursorRecord{sim.clipRef(QStringLiteral("highLight2_mc")), 0};
            for (int item = 0; item < int(BITS.size()); ++item)
                showBit(sim, item);
        });
    pageKeys(screen, 2, QStringLiteral("6C9"));
}

struct ArcItem
{
    const char *caption;
    Sim::Number SimState::*value;
    Sim::Number SimState::*min; // nullptr: a 0/1 switch
    Sim::Number SimState::*max;
};

const std::array<ArcItem, 3> ARC_ITEMS{{
    {"MODE", &SimState::arcMode, nullptr, nullptr},
    {"TIME", &SimState::arcTime, &SimState::arcTimeMin, &SimState::arcTimeMax},
    {"SENS", &SimState::arcSenstvy, &SimState::arcSenstvyMin, &SimState::arcSenstvyMax},
}};

QString arcField(int item)
{
    return QStringLiteral("arc%1_txt").arg(item + 1);
}

QRectF arcCell(int item)
{
    return SimPanelGeometry::cells(1, 5 + item * 10, 3);
}

void positionFunc(PanelSimulator &sim)
{
    SimState &v = sim.state();
    const int item = std::clamp(int(v.arcAdjCount), 0, int(ARC_ITEMS.size()) - 1);
    if (v.arcAdjSens)
        sim.setPos(v.arcAdjSens->mc, arcCell(item).topLeft());
    if (v.arcAdjText)
        sim.setText(QStringLiteral("arcFault_txt"), v.arcAdjText->value(item));
}

SimHandler moveArcCursor(int step)
{
    return [step](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        v.arcAdjCount = std::clamp(int(v.arcAdjCount) + step, 0, int(ARC_ITEMS.size()) - 1);
        positionFunc(sim);
    };
}

SimHandler stepArcItem(int step)
{
    return [step](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        const int item = std::clamp(int(v.arcAdjCount), 0, int(ARC_ITEMS.size()) - 1);
        const ArcItem &arc = ARC_ITEMS[item];
        double &value = v.*arc.value;
        if (!arc.min)
            value = value == 1 ? 0 : 1;
        else
            value = std::clamp(value + step, v.*arc.min, v.*arc.max);
        sim.setText(arcField(item), Sim::numberText(value));
    };
}

void registerArcAdjust(SimRegistry &r, const SimTarget &tweaks)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QStringLiteral("6C14"))).line(0, 0, QStringLiteral("ARC ADJ"));
    for (int item = 0; item < int(ARC_ITEMS.size()); ++item) {
        art.line(1, item * 10, QLatin1String(ARC_ITEMS[item].caption));
        art.field(arcField(item), 1, 5 + item * 10, 3);
    }
    art.field(QStringLiteral("arcFault_txt"), 2, 0, 30);
    art.clip(QStringLiteral("arcAdjSens_mc"), arcCell(0), SimClipLook::Highlight);
    SimScreen screen = r.screen(1163);
    screen.art(pageCaptions(art, 3))
        .label(QStringLiteral("arcAdj"))
        .mainMenu(QStringLiteral("mainMenu6C14"), SimGo::stopAt(tweaks))
        .status(QStringLiteral("statusBtn6C14"))
        .help(QStringLiteral("Arc-fault detection: its mode, its response time (0 to 7) and its sensitivity "
                             "(0 to 17). The arrows choose a value, up and down change it."))
        .on(SimKey::ArrowRight, QStringLiteral("goArcAdjRight"), moveArcCursor(1))
        .on(SimKey::ArrowLeft, QStringLiteral("goArcAdjLeft"), moveArcCursor(-1))
        .on(SimKey::Up, QStringLiteral("goArcAdjUp"), stepArcItem(1))
        .on(SimKey::Down, QStringLiteral("goArcAdjDown"), stepArcItem(-1))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.arcTimeMin = 0;
            v.arcTimeMax = 7;
            v.arcSenstvyMin = 0;
            v.arcSenstvyMax = 17;
            v.arcAdjCount = 0;
            v.arcAdjSens = Sim::CursorRecord{sim.clipRef(QStringLiteral("arcAdjSens_mc")), 0};
            v.arcAdjText = QStringList{QStringLiteral("ARC FAULT MODE NORMALLY = 0"),
                                       QStringLiteral("ARC FAULT RESPONSE ? = LONGEST"),
                                       QStringLiteral("ARC FAULT SENSITIVITY IS = LOW")};
            for (int item = 0; item < int(ARC_ITEMS.size()); ++item)
                sim.setText(arcField(item), Sim::numberText(v.*ARC_ITEMS[item].value));
            positionFunc(sim);
        });
    pageKeys(screen, 3, QStringLiteral("6C14"));
}

// ---- NETWORK ---------------------------------------------------------------------

using Octet = Sim::Whole SimState::*;

struct NetworkScreen
{
    int screen;
    const char *label;
    const char *tag;
    // Row captions and their octets; cursor n (from `firstCursor`) is octet n.
    std::array<const char *, 3> rows;
    std::array<Octet, 12> octets;
    int octetCount;
    int firstCursor;
    Sim::Untyped SimState::*highlight;
    Sim::Number SimState::*cursor;
    const char *clip;
};

const NetworkScreen ADDRESS{1123,
                            "net",
                            "6E",
                            {"MODE", "IP", "SN"},
                            {&SimState::IP1, &SimState::IP2, &SimState::IP3, &SimState::IP4, &SimState::SN1,
                             &SimState::SN2, &SimState::SN3, &SimState::SN4},
                            8,
                            0,
                            &SimState::myMCb,
                            &SimState::modeCount,
                            "netMode_mc"};

const NetworkScreen ADVANCED{1130,
                             "netAdvanced",
                             "6F",
                             {"GW", "DNS1", "DNS2"},
                             {&SimState::GW1, &SimState::GW2, &SimState::GW3, &SimState::GW4, &SimState::D11,
                              &SimState::D12, &SimState::D13, &SimState::D14, &SimState::D21, &SimState::D22,
                              &SimState::D23, &SimState::D24},
                             12,
                             1,
                             &SimState::myMCb1,
                             &SimState::nextCount,
                             "netNext_mc"};

constexpr int OCTETS_PER_ROW = 4;

// The address screen's first row is the mode; its octets start on row 1.
int firstOctetRow(const NetworkScreen &n)
{
    return n.firstCursor == 0 ? 1 : 0;
}

QString octetField(const NetworkScreen &n, int octet)
{
    return QStringLiteral("octet%1%2_txt").arg(QLatin1String(n.tag)).arg(octet + 1);
}

QRectF octetRect(const NetworkScreen &n, int octet)
{
    return SimPanelGeometry::cells(firstOctetRow(n) + octet / OCTETS_PER_ROW, 6 + (octet % OCTETS_PER_ROW) * 5, 4);
}

QRectF modeRect()
{
    return SimPanelGeometry::cells(0, 6, 6);
}

QString octetText(Sim::Whole value)
{
    return QString::number(value) + QLatin1Char('.');
}

// The octet under the cursor, or -1 on the address screen's mode field.
int cursorOctet(const NetworkScreen &n, const SimState &v)
{
    return int(v.*n.cursor) - 1;
}

void placeNetworkHighlight(PanelSimulator &sim, const NetworkScreen &n)
{
    const SimState &v = sim.state();
    const Sim::ClipRef clip = (v.*n.highlight).value<Sim::ClipRef>();
    const int octet = cursorOctet(n, v);
    const QRectF rect = octet < 0 ? modeRect() : octetRect(n, octet);
    sim.setPos(clip, rect.topLeft());
    sim.setSize(clip, rect.size());
}

SimHandler moveNetworkCursor(const NetworkScreen &n, int step)
{
    return [&n, step](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        // Under DHCP the addresses come from the network: only the mode is editable.
        if (n.firstCursor == 0 && v.modeType != QStringLiteral("STATIC"))
            return;
        v.*n.cursor = std::clamp(int(v.*n.cursor) + step, n.firstCursor, n.octetCount);
        placeNetworkHighlight(sim, n);
    };
}

SimHold octetHold(const NetworkScreen &n, const QString &suffix, int step)
{
    SimHold hold = SimHold::standard(suffix, [&n, step](PanelSimulator &sim) {
        SimState &v = sim.state();
        const int octet = cursorOctet(n, v);
        if (octet < 0)
            return;
        Sim::Whole &value = v.*n.octets[octet];
        value = std::clamp<Sim::Whole>(value + step * v.modeUnit, v.modeMin, v.modeMax);
        sim.setText(octetField(n, octet), octetText(value));
    });
    if (n.firstCursor == 0) {
        hold.onPress = [&n](PanelSimulator &sim, const SimEvent &) {
            SimState &v = sim.state();
            if (cursorOctet(n, v) >= 0 || !v.modeArray)
                return;
            v.modeType = v.modeType == v.modeArray->value(0) ? v.modeArray->value(1) : v.modeArray->value(0);
            sim.setText(QStringLiteral("mode_txt"), *v.modeType);
        };
    }
    return hold;
}

void registerNetworkScreen(SimRegistry &r, const NetworkScreen &n, const SimTarget &networkItem)
{
    const QString tag = QLatin1String(n.tag);
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag));
    for (int row = 0; row < 3; ++row)
        art.line(row, 0, QLatin1String(n.rows[row]));
    if (n.firstCursor == 0)
        art.field(QStringLiteral("mode_txt"), 0, 6, 6);
    for (int octet = 0; octet < n.octetCount; ++octet)
        art.texts.append({octetField(n, octet), octetRect(n, octet), QStringLiteral("0."), SimAlign::Right});
    art.clip(QLatin1String(n.clip), n.firstCursor == 0 ? modeRect() : octetRect(n, 0), SimClipLook::Highlight);
    const bool first = n.firstCursor == 0;
    art.captions(first ? QString() : BACK, first ? NEXT : QString());

    SimScreen screen = r.screen(n.screen);
    screen.art(art)
        .label(QLatin1String(n.label))
        .mainMenu(QStringLiteral("mainMenu") + tag, SimGo::stopAt(networkItem))
        .status(QStringLiteral("statusBtn") + tag)
        .help(first ? QStringLiteral("DHCP takes the address from the network. STATIC lets you set the address and "
                                     "subnet mask: choose STATIC with up or down on the mode, then move with the "
                                     "arrows and hold up or down to set each number.")
                    : QStringLiteral("The gateway and the two name servers of a STATIC address. Move with the "
                                     "arrows and hold up or down to set each number."))
        .on(SimKey::ArrowRight, QStringLiteral("myRight") + tag, moveNetworkCursor(n, 1))
        .on(SimKey::ArrowLeft, QStringLiteral("myLeft") + tag, moveNetworkCursor(n, -1))
        .hold(SimKey::Up, octetHold(n, tag + QStringLiteral("u"), 1))
        .hold(SimKey::Down, octetHold(n, tag + QStringLiteral("d"), -1))
        .script([&n](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.modeMin = 0;
            v.modeMax = 255;
            v.modeUnit = 1;
            if (n.firstCursor == 0) {
                v.modeArray = QStringList{QStringLiteral("DHCP"), QStringLiteral("STATIC")};
                v.modeType = QStringLiteral("DHCP");
                sim.setText(QStringLiteral("mode_txt"), *v.modeType);
            }
            v.*n.cursor = n.firstCursor;
            for (int octet = 0; octet < n.octetCount; ++octet) {
                v.*n.octets[octet] = 0;
                sim.setText(octetField(n, octet), octetText(0));
            }
            v.*n.highlight = QVariant::fromValue(sim.clipRef(QLatin1String(n.clip)));
            placeNetworkHighlight(sim, n);
        });
    if (first)
        screen.on(SimKey::SoftRight, QStringLiteral("netNext"),
                  SimGo::stopAt(screen.target(QLatin1String(ADVANCED.label))));
    else
        screen.on(SimKey::SoftLeft, QStringLiteral("myBack") + tag,
                  SimGo::stopAt(screen.target(QLatin1String(ADDRESS.label))));
}

} // namespace

void registerMenuBranches(SimRegistry &r)
{
    registerLoggingAndTemp(r);
    const SimTarget tweaks = r.target(QStringLiteral("mTweaks"), SCENE_13);
    registerOffsets(r, tweaks);
    registerBits(r, tweaks);
    registerArcAdjust(r, tweaks);
    const SimTarget network = r.target(QStringLiteral("mNet"), SCENE_13);
    registerNetworkScreen(r, ADDRESS, network);
    registerNetworkScreen(r, ADVANCED, network);
}
