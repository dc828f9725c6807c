#include "simulator/engine/SimTimeline.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<SimScene, SimTimeline::SCENE_COUNT> SCENES{{
    {"Scene 1", 1, 252, 0},
    {"Scene 3", 253, 272, 1},
    {"Scene 4", 273, 459, 2},
    {"Scene 5", 460, 574, 3},
    {"Scene 6", 575, 607, 4},
    {"Scene 7", 608, 756, 5},
    {"Scene 8", 757, 771, 6},
    {"Scene 13", 772, 1170, 7},
    {"Scene 14", 1171, 1282, 8}, // the keyboard menu; no go-to names it
    {"Scene 15", 1283, 1539, 9},
}};

constexpr std::array<SimHelpSpan, 23> SPANS{{
    {130, 134, 0, "note_txt"},
    {135, 138, 0, "note1_txt"},
    {139, 143, 0, "note2_txt"},
    {144, 148, 0, "note3_txt"},
    {149, 149, 0, "note4_txt"},
    {150, 153, 0, "note5_txt"},
    {154, 165, 0, "note_txt"},
    {166, 170, 0, "note6_txt"},
    {171, 179, 0, "note_txt"},
    {180, 184, 0, "note_txt"},
    {185, 197, 0, "note8_txt"},
    {198, 201, 0, "note9_txt"},
    {202, 235, 0, "note_txt"},
    {236, 252, 0, "note11_txt"},
    {253, 272, 1, "note_txt"},
    {273, 459, 2, "note_txt"},
    {460, 574, 3, "note_txt"},
    {575, 607, 4, "note_txt"},
    {608, 756, 5, "note_txt"},
    {757, 771, 6, "note_txt"},
    {772, 1170, 7, "note_txt"},
    {1171, 1282, 8, "note_txt"},
    {1283, 1539, 9, "note_txt"},
}};

// The scripted screens, scene by scene.
constexpr const char *SCRIPTED =
    // Scene 1
    "1, 3, 130, 135, 139, 144, 149, 150, 154, 155, 160-163, 166, 167, 171-176, 180, 181, "
    "185-189, 193, 194, 198, 202-205, 209, 213, 214, 218, 225, 236, 241, 246, "
    // Scene 3
    "253-255, "
    // Scene 4
    "273, 278, 283, 288, 292, 293, 297, 298, 302, 307, 312, 318, 323, 324, 328, 329, 333, 334, "
    "338, 343, 348, 353, 359, 360, 364, 365, 370, 386, 391, 395, 400, 401, 405, 413, 414, 419, "
    "423, 427, 432-434, 438, 443, 448, 453, "
    // Scene 5
    "460, 461, 464, 465, 468, 469, 472, 477, 482, 504, 505, 509, 510, 514, 519, 524, 530, 537, "
    "543, 549, 556, 561, "
    // Scene 6
    "575, 580, 585, 590, 595, 600, "
    // Scene 7
    "608-614, 616, 622, 626, 627, 631-636, 640-644, 647, 648, 651-660, 664, 669, 674, 679, 683, "
    "703, 704, 708, 709, 714, 715, 719, 724, "
    // Scene 8
    "757, 761, "
    // Scene 13
    "772, 778, 783, 788, 793, 797, 802, 807, 811, 820-826, 832, 833, 837, 838, 841, 845, 852, "
    "857, 861, 869-871, 876, 880, 885, 889, 894, 900, 904-906, 909, 916, 917, 926-928, 933, "
    "939-941, 946, 950-952, 957, 962, 968, 970, 972, 974, 976, 978, 988, 994, 1001, 1007, 1014, "
    "1019, 1025-1027, 1031, 1035, 1036, 1043, 1051, 1057, 1063, 1073, 1074, 1082, 1093, 1098, "
    "1099, 1103, 1104, 1109, 1112-1116, 1123, 1130, 1137, 1144, 1145, 1149, 1156, 1163, "
    // Scene 14
    "1171-1178, 1184, 1188, 1194, 1201, 1209, 1215, 1221, 1227-1232, 1268, 1271, "
    // Scene 15
    "1283, 1289, 1296, 1524, 1528";

// Scripted screens that bind neither MAIN MENU nor STATUS.
constexpr const char *NO_MENU_STATUS =
    "1, 3, 307, 318, 323, 324, 328, 329, 333, 334, 338, 348, 353, 359, 360, 364, 365, 616, 957, "
    "1043, 1194, 1227-1232, 1268, 1271, 1524";
// Scripted screens that do not stop the play head.
constexpr const char *NO_STOP = "1, 3, 307, 391, 460, 616, 1031, 1184, 1188, 1201, 1268, 1296, 1524";
// Scripted screens that do not apply the backlight overlay (screens 1 and 3
// are start-up: 3 applies it, 1 does not).
constexpr const char *NO_OVERLAY = "1, 307, 338, 348, 391, 616, 957, 1031, 1184, 1188, 1201, 1268, 1524";
// ... nor the lamps (screen 1 applies them, 3 does not).
constexpr const char *NO_LAMPS =
    "3, 307, 338, 348, 391, 616, 957, 1031, 1184, 1188, 1201, 1268, 1524, 703, 704, 708, 709, "
    "1171-1178, 1194, 1209, 1215, 1221, 1227-1232, 1271";
// ... nor set a help text (screen 1 sets none, 3 shows "Please Wait - Loading").
constexpr const char *NO_HELP = "1, 307, 348, 391, 537, 616, 957, 1031, 1184, 1188, 1201, 1268, 1524";
constexpr const char *LEAVE_ENDS_HOLD = "185-189, 193, 194";

// The label names that go-tos use, by scene.
const char *const VOCABULARY[SimTimeline::SCENE_COUNT] = {
    // Scene 1
    "2A1 2B 2D 2E1 ak ampHr batBank batChem batteries batVolts2 canada capacity demo dSaveNo "
    "dSaveYes gridNo gridYes hi hrs locate logoStart long map map2 mDay min mn1 mn2 mn3 mn4 "
    "modelNum mon myEnd rating scr2 scr2a scr2b scr2b1 sec skip start sunCalc totAmpHours yrs",
    // Scene 3
    "hydro solar wind",
    // Scene 4
    "4D1 4D2 4D2a 4D3 4D3a 4D4 4D4a 4E 4E1 4E2 4E2a 4E3 4E3a 4Edecision awg awg2 awg3 awgTotal C "
    "combiner corrected decision4D display1 input isc kalvoc lowC lowF m_Total m_wireGauge "
    "m_wireLength met2 met3 metric modSeries nodSeries numModules numStrings output sizeBreaker "
    "wattage wireGauge wireLength",
    // Scene 5
    "automaticYes aux1 aux1a aux2 aux2a aux2Setup aux2SetupVolts auxSetup auxSetupVolts "
    "macAddress manual maxCur scr5 setupComplete snowMeltYes vHigh vWidth wng writeInfo",
    // Scene 6
    "6E batCharge chargeTime equalTime equalVolt floatVolt",
    // Scene 7
    "brindor brindorNo brindorYes cableNo cNo comNo comYes consult decision2 goSetup makerA makerB "
    "makerC makerCEnd makerD makerE makerF makerFEnd mB1 mB2 mC1 mC2 mC3 mC4 mC5 mC6 mD1 mD2 mD3 mD4 "
    "mD5 mE1 mE2 mF1 mF2 mF3 mF4 mF5 mF6 mF7 mF8 mF9 mF10 other testFailure turbVolts wattS",
    // Scene 8
    "consultM scr8",
    // Scene 13
    "absMin absorb arcAdj audioBtn audioMenu aux backLite batSoc bit cCellno cCellview cCellyes "
    "chgT chgTime comm commBtn contrast dealer dealerDecision dealerMessage decisionZ def12 "
    "def24 def300i def36 def48 defaultNo defaultYes depthWatts EFGH EFGHbtn endA-Soc EndA2 "
    "EndA3 endAs eqAbs1 eqG eqGo eqReq float funcSetup funct funct2 graph interval kovo kovoMem "
    "LCD LCDbtn leds limits limits2 limits3 lmts loadDflts loadDflts2 loadDflts3 logs mArea "
    "mAudio mAux maxAbs1 mCharge minutes mKovo mLog mMode mNet moreA mppt mppt% mppt2 mTemp "
    "mTime mTweaks mUser net netAdvanced netNext pass1 pass2 pass3 play ply pvVocInterval "
    "resetAlldef resetDefaults resetDefyes seconds setDefault setUp tComp tCp temps timeBtn "
    "twks1 twks2 typ view vlme vlts volts voltZ volume",
    // Scene 14
    "absorb buck comm contrast contrt dflt disp ldDflts loadDflts mppt myBkLite myBuck myDflt "
    "myDisp myTmp myWind play ply temp twks vlme volume windA",
    // Scene 15
    "inputStatus moon myScr scr15a",
};

constexpr std::array<SimLabelPlace, 42> FIXED_LABELS{{
    // Start-up enters the logo animation on its first picture; the first
    // screen's replay starts there too, so it only plays logo pictures.
    {"Scene 1", "logoStart", 4},
    {"Scene 1", "demo", 4},
    {"Scene 1", "start", 130},
    {"Scene 1", "myEnd", 135},
    {"Scene 1", "hrs", 171},
    {"Scene 1", "batChem", 202},
    {"Scene 1", "totAmpHours", 241},
    {"Scene 1", "capacity", 246},
    {"Scene 3", "solar", 253},
    {"Scene 3", "wind", 254},
    {"Scene 3", "hydro", 255},
    {"Scene 4", "wattage", 273},
    {"Scene 4", "output", 453},
    {"Scene 5", "aux1", 504},
    {"Scene 5", "writeInfo", 514},
    {"Scene 6", "6E", 600},
    {"Scene 7", "consult", 683},
    {"Scene 7", "brindorNo", 704},
    {"Scene 7", "comYes", 714},
    {"Scene 8", "scr8", 757},
    {"Scene 8", "consultM", 761},
    {"Scene 13", "setUp", 772},
    {"Scene 13", "mCharge", 778},
    {"Scene 13", "mMode", 783},
    {"Scene 13", "mAux", 788},
    {"Scene 13", "mKovo", 793},
    {"Scene 13", "mLog", 797},
    {"Scene 13", "mTweaks", 802},
    {"Scene 13", "mTemp", 807},
    {"Scene 13", "mNet", 811},
    {"Scene 13", "vlts", 820},
    {"Scene 13", "typ", 825},
    {"Scene 13", "mppt", 832},
    {"Scene 13", "setDefault", 946},
    {"Scene 13", "kovo", 968},
    {"Scene 13", "timeBtn", 976},
    {"Scene 13", "LCD", 1001},
    {"Scene 13", "logs", 1063},
    {"Scene 13", "twks1", 1073},
    {"Scene 13", "temps", 1082},
    {"Scene 13", "net", 1123},
    {"Scene 15", "myScr", 1528},
}};

struct ScreenSets
{
    QList<int> scripted;
    QSet<int> scriptedSet, noMenuStatus, noStop, noOverlay, noLamps, noHelp, leaveEndsHold;
    QStringList vocabulary[SimTimeline::SCENE_COUNT];

    ScreenSets()
    {
        scripted = SimTimeline::parseScreens(SCRIPTED);
        scriptedSet = QSet<int>(scripted.cbegin(), scripted.cend());
        auto set = [](const char *list) {
            const QList<int> screens = SimTimeline::parseScreens(list);
            return QSet<int>(screens.cbegin(), screens.cend());
        };
        noMenuStatus = set(NO_MENU_STATUS);
        noStop = set(NO_STOP);
        noOverlay = set(NO_OVERLAY);
        noLamps = set(NO_LAMPS);
        noHelp = set(NO_HELP);
        leaveEndsHold = set(LEAVE_ENDS_HOLD);
        for (int i = 0; i < SimTimeline::SCENE_COUNT; ++i)
            vocabulary[i] = QString::fromLatin1(VOCABULARY[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
};

const ScreenSets &sets()
{
    static const ScreenSets s;
    return s;
}

} // namespace

std::span<const SimScene> SimTimeline::scenes()
{
    return SCENES;
}

std::span<const SimHelpSpan> SimTimeline::helpSpans()
{
    return SPANS;
}

int SimTimeline::sceneIndexOf(int screen)
{
    for (int i = 0; i < SCENE_COUNT; ++i) {
        if (SCENES[i].holds(screen))
            return i;
    }
    return -1;
}

const SimScene *SimTimeline::sceneOf(int screen)
{
    const int i = sceneIndexOf(screen);
    return i < 0 ? nullptr : &SCENES[i];
}

const SimScene *SimTimeline::sceneNamed(const QString &name)
{
    for (const SimScene &scene : SCENES) {
        if (name == QLatin1String(scene.name))
            return &scene;
    }
    return nullptr;
}

const SimHelpSpan *SimTimeline::helpSpanOf(int screen)
{
    for (const SimHelpSpan &span : SPANS) {
        if (span.holds(screen))
            return &span;
    }
    return nullptr;
}

bool SimTimeline::hasScript(int screen)
{
    return screen == 1 || screen == 3 || (screen >= FIRST_SCREEN_OF_TABLE && screen <= LAST_SCREEN);
}

const QList<int> &SimTimeline::scriptedScreens()
{
    return sets().scripted;
}

bool SimTimeline::isScripted(int screen)
{
    return sets().scriptedSet.contains(screen);
}

bool SimTimeline::bindsMenuAndStatus(int screen)
{
    return isScripted(screen) && !sets().noMenuStatus.contains(screen);
}

bool SimTimeline::stopsPlay(int screen)
{
    return isScripted(screen) && !sets().noStop.contains(screen);
}

bool SimTimeline::appliesOverlay(int screen)
{
    return isScripted(screen) && !sets().noOverlay.contains(screen);
}

bool SimTimeline::appliesLamps(int screen)
{
    return isScripted(screen) && !sets().noLamps.contains(screen);
}

bool SimTimeline::setsHelpText(int screen)
{
    return isScripted(screen) && !sets().noHelp.contains(screen);
}

bool SimTimeline::leaveEndsHold(int screen)
{
    return sets().leaveEndsHold.contains(screen);
}

const QStringList &SimTimeline::labelVocabulary(int sceneIndex)
{
    Q_ASSERT(sceneIndex >= 0 && sceneIndex < SCENE_COUNT);
    return sets().vocabulary[sceneIndex];
}

std::span<const SimLabelPlace> SimTimeline::fixedLabels()
{
    return FIXED_LABELS;
}

QList<int> SimTimeline::parseScreens(const char *list)
{
    QList<int> screens;
    const QStringList items = QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QStringList bounds = item.trimmed().split(QLatin1Char('-'));
        const int first = bounds.front().toInt();
        const int last = bounds.back().toInt();
        for (int s = first; s <= last; ++s)
            screens.append(s);
    }
    std::sort(screens.begin(), screens.end());
    return screens;
}
