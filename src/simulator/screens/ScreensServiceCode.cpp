#include "simulator/screens/ScreensServiceCode.h"

#include <algorithm>
#include <array>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensMainMenuRow.h"
#include "simulator/screens/ScreensStartUp.h"
#include "simulator/rules/SimInstallerCodes.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

using namespace SimSceneName;

// Where the LCD menu's cursor goes back to: its LOAD DFLTS item.
constexpr int LOAD_DEFAULTS_ITEM = 3;

SimHandler backToLoadDefaults(const SimTarget &lcd)
{
    return [lcd](PanelSimulator &sim, const SimEvent &) {
        sim.state().count = LOAD_DEFAULTS_ITEM;
        sim.goToAndStop(lcd);
    };
}

// ---- Service code entry ------------------------------------------------------

struct Digit
{
    int screen;
    const char *label;
    const char *tag;
    Sim::Number SimState::*value;
};

const std::array<Digit, 3> DIGITS{{
    {1025, "loadDflts", "6C15a", &SimState::password1},
    {1026, "loadDflts2", "6C15b", &SimState::password2},
    {1027, "loadDflts3", "6C15", &SimState::password3},
}};

QString digitField(int index)
{
    return QStringLiteral("pass%1_txt").arg(index + 1);
}

QString digitText(const SimState &v, int index)
{
    return Sim::numberText(v.*DIGITS[index].value);
}

QString enteredCode(const SimState &v)
{
    return digitText(v, 0) + digitText(v, 1) + digitText(v, 2);
}

SimScreenArt digitArt(int index)
{
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QLatin1String(DIGITS[index].tag)))
        .line(0, 0, QStringLiteral("SERVICE CODE"))
        .line(2, 0, QStringLiteral("UP OR DOWN TO SET A DIGIT"))
        .captions(QStringLiteral("BACK"), {});
    for (int i = 0; i < int(DIGITS.size()); ++i)
        art.field(digitField(i), 1, 12 + 2 * i, 1, QStringLiteral("0"));
    return art.clip({}, SimPanelGeometry::cells(1, 12 + 2 * index, 1), SimClipLook::Highlight);
}

void registerCodeEntry(SimRegistry &r, const SimTarget &lcd)
{
    const SimTarget decision = r.localTarget(QStringLiteral("dealerDecision"), SCENE_13);
    for (int index = 0; index < int(DIGITS.size()); ++index) {
        const Digit &digit = DIGITS[index];
        const QString tag = QLatin1String(digit.tag);
        SimStepper stepper = SimStepper(digit.value, 0.0, 9.0, 1.0).stepThenClamp().shownIn(digitField(index));
        if (index == int(DIGITS.size()) - 1) {
            // The last digit makes the code a number; it is also what the
            // installer lock compares (a leading 0 gives less than 100).
            stepper.then([](PanelSimulator &sim) {
                SimState &v = sim.state();
                v.myPassword2 = enteredCode(v);
                v.myPassword = enteredCode(v).toDouble();
            });
        }
        SimScreen screen = r.screen(digit.screen);
        screen.art(digitArt(index))
            .label(QLatin1String(digit.label))
            .mainMenu(QStringLiteral("mainMenu") + tag, backToLoadDefaults(lcd))
            .status(QStringLiteral("statusBtn") + tag)
            .help(QStringLiteral("Enter the three-digit service code that your dealer gave you, then press ENTER on "
                                 "the last digit. ") +
                  SimHelp::SIMULATION_NOTE)
            .on(SimKey::SoftLeft, QStringLiteral("myBack") + tag, backToLoadDefaults(lcd))
            .pressKey(SimKey::Up, QStringLiteral("myUp") + tag, stepper, SimStepDirection::Up)
            .pressKey(SimKey::Down, QStringLiteral("myDown") + tag, stepper, SimStepDirection::Down);
        if (index > 0)
            screen.on(SimKey::ArrowLeft, QStringLiteral("myLeft") + tag,
                      SimGo::stopAt(screen.target(QLatin1String(DIGITS[index - 1].label))));
        if (index + 1 < int(DIGITS.size())) {
            const SimTarget next = screen.target(QLatin1String(DIGITS[index + 1].label));
            screen.on(SimKey::ArrowRight, QStringLiteral("myRight") + tag, SimGo::stopAt(next))
                .on(SimKey::Enter, QStringLiteral("myEnter") + tag, SimGo::stopAt(next));
        } else {
            screen.on(SimKey::Enter, QStringLiteral("myEnter") + tag, SimGo::playFrom(decision));
        }
        screen.script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            for (int i = 0; i < int(DIGITS.size()); ++i) {
                if (Sim::isUnset(v.*DIGITS[i].value))
                    v.*DIGITS[i].value = 0;
                sim.setText(digitField(i), digitText(v, i));
            }
        });
    }

    // The decision plays through: the dealer screens, the reset-all
    // confirmation, or back to the LCD menu.
    const SimTarget dealer = r.localTarget(QStringLiteral("dealer"), SCENE_13);
    const SimTarget reset = r.localTarget(QStringLiteral("resetDefaults"), SCENE_13);
    r.screen(1031)
        .art(SimScreenArt().withKeys(SimKeyMap::fromTag(QStringLiteral("6C16"))).centred(1, QStringLiteral("CHECKING")))
        .label(QStringLiteral("dealerDecision"))
        .mainMenu(QStringLiteral("mainMenu6C16"), backToLoadDefaults(lcd))
        .status(QStringLiteral("statusBtn6C16"))
        .script([dealer, reset, lcd](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.totalPassword = enteredCode(v);
            if (v.totalPassword == Sim::numberText(SimInstallerCodes::DEALER)) {
                sim.goToAndStop(dealer);
            } else if (v.totalPassword == Sim::numberText(SimInstallerCodes::INSTALLER)) {
                sim.goToAndStop(reset);
            } else {
                v.count = LOAD_DEFAULTS_ITEM;
                sim.goToAndStop(lcd);
            }
        });
}

// ---- Reset-all ------------------------------------------------------------------

SimScreenArt questionArt(const QString &tag, const QString &first, const QString &second)
{
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(tag))
        .line(0, 0, QStringLiteral("LOAD DEFAULTS"))
        .centred(1, first)
        .centred(2, second)
        .captions(QStringLiteral("NO"), QStringLiteral("YES"));
}

void registerResetAll(SimRegistry &r, const SimTarget &lcd)
{
    const QString help = QStringLiteral(
        "Loading the defaults sets the menus' settings back to the values the controller left the factory with. "
        "The model, the battery bank, the clock, the backlight, the volume and the LEDs are kept.");
    SimScreen ask = r.screen(1035);
    ask.art(questionArt(QStringLiteral("6C17"), QStringLiteral("SET ALL MENU SETTINGS"),
                        QStringLiteral("TO THEIR DEFAULTS?")))
        .label(QStringLiteral("resetDefaults"))
        .mainMenu(QStringLiteral("mainMenu6C17"), backToLoadDefaults(lcd))
        .status(QStringLiteral("statusBtn6C17"))
        .help(help)
        .on(SimKey::SoftLeft, QStringLiteral("myBack6C17"), backToLoadDefaults(lcd))
        .on(SimKey::SoftRight, QStringLiteral("myYes6C17"), SimGo::stopAt(ask.target(QStringLiteral("resetDefyes"))));

    SimScreen sure = r.screen(1036);
    sure.art(questionArt(QStringLiteral("6C18"), QStringLiteral("ARE YOU SURE?"), QStringLiteral("THIS CANNOT BE UNDONE")))
        .label(QStringLiteral("resetDefyes"))
        .mainMenu(QStringLiteral("mainMenu6C18"), backToLoadDefaults(lcd))
        .status(QStringLiteral("statusBtn6C18"))
        .help(help)
        .on(SimKey::SoftLeft, QStringLiteral("myBack6C18"), backToLoadDefaults(lcd))
        .on(SimKey::SoftRight, QStringLiteral("myYes6C18"), SimGo::stopAt(sure.target(QStringLiteral("resetAlldef"))));

    r.handler(QStringLiteral("offTimer"), [lcd](PanelSimulator &sim, const SimEvent &) {
        storeResetAll(sim.state());
        sim.goToAndStop(lcd);
    });
    r.screen(1043)
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C19")))
                 .line(0, 0, QStringLiteral("LOAD DEFAULTS"))
                 .centred(1, QStringLiteral("LOADING DEFAULTS"))
                 .centred(2, QStringLiteral("PLEASE WAIT")))
        .label(QStringLiteral("resetAlldef"))
        .help(QStringLiteral("The defaults are being loaded."))
        .script([](PanelSimulator &sim) { sim.state().timer = sim.addTimer(2000, 1, QStringLiteral("offTimer")); });
}

// ---- Dealer message ------------------------------------------------------------

constexpr int DEALER_CELLS = 80;
constexpr int DEALER_COLUMNS = 20;
constexpr int DEALER_LEFT = (SimPanelGeometry::COLUMNS - DEALER_COLUMNS) / 2;
constexpr int LAST_SYMBOL = 42;
const QString CURSOR = QStringLiteral("hiLite_mc");

QString cellField(int cell)
{
    return QStringLiteral("d%1_txt").arg(cell + 1);
}

QRectF cellRect(int cell)
{
    return SimPanelGeometry::cells(cell / DEALER_COLUMNS, DEALER_LEFT + cell % DEALER_COLUMNS, 1);
}

int cursorCell(const SimState &v)
{
    return v.hiLite ? std::clamp(int(v.hiLite->count), 0, DEALER_CELLS - 1) : 0;
}

// The symbol index a cell holds; 0 (a space) while it holds none.
double cellSymbol(const SimState &v, int cell)
{
    if (!v.variableArray || v.variableArray->isEmpty())
        return 0;
    const QVariant index = v.variableArray->at(0).value(cell);
    return index.isValid() ? index.toDouble() : 0;
}

// Writes the symbol under the cursor into the buffer and onto the cell.
void storeSymbol(PanelSimulator &sim)
{
    SimState &v = sim.state();
    if (!v.alphabitArray || !v.variableArray || v.variableArray->size() < 2)
        return;
    const int cell = cursorCell(v);
    const int index = std::clamp(int(v.alphabitArrayElement), 0, int(v.alphabitArray->size()) - 1);
    const QString symbol = v.alphabitArray->at(index);
    QList<QVariantList> &rows = *v.variableArray;
    for (QVariantList *row : {&rows[0], &rows[1]}) {
        while (row->size() < DEALER_CELLS)
            row->append(QVariant());
    }
    rows[0][cell] = double(index);
    rows[1][cell] = symbol;
    sim.setText(cellField(cell), symbol); // recycle
}

SimHandler moveCursor(int step)
{
    return [step](PanelSimulator &sim, const SimEvent &) {
        SimState &v = sim.state();
        if (!v.hiLite)
            return;
        const int cell = std::clamp(cursorCell(v) + step, 0, DEALER_CELLS - 1);
        v.hiLite->count = cell;
        v.alphabitArrayElement = cellSymbol(v, cell);
        sim.setPos(v.hiLite->mc, cellRect(cell).topLeft());
    };
}

void registerDealerMessage(SimRegistry &r, const SimTarget &lcd)
{
    SimScreen mode = r.screen(1137);
    mode.art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C20")))
                 .line(0, 0, QStringLiteral("DEALER MODE"))
                 .centred(1, QStringLiteral("DEALER MESSAGE"))
                 .centred(2, QStringLiteral("PRESS ENTER TO EDIT"))
                 .captions(QStringLiteral("BACK"), {}))
        .label(QStringLiteral("dealer"))
        .mainMenu(QStringLiteral("mainMenu6C20"), backToLoadDefaults(lcd))
        .status(QStringLiteral("statusBtn6C20"))
        .help(QStringLiteral("The dealer message is shown on the set-up wizard's dealer information screen."))
        .on(SimKey::SoftLeft, QStringLiteral("myBack6C20"), backToLoadDefaults(lcd))
        .on(SimKey::Enter, QStringLiteral("myEnter6C20"), SimGo::stopAt(mode.target(QStringLiteral("dealerMessage"))));

    SimScreen how = r.screen(1144);
    how.art(SimScreenArt()
                .withKeys(SimKeyMap::fromTag(QStringLiteral("6C21")))
                .line(0, 0, QStringLiteral("DEALER MESSAGE"))
                .line(1, 0, QStringLiteral("ARROWS MOVE, UP AND DOWN"))
                .line(2, 0, QStringLiteral("CHANGE THE LETTER"))
                .captions(QStringLiteral("BACK"), {})
                // A hint for ENTER, not a caption: the right soft key does nothing here.
                .lineToEnd(3, QStringLiteral("ENTER EDITS")))
        .label(QStringLiteral("dealerMessage"))
        .mainMenu(QStringLiteral("mainMenu6C21"), backToLoadDefaults(lcd))
        .status(QStringLiteral("statusBtn6C21"))
        .help(QStringLiteral("Four lines of twenty letters, digits and signs. The arrows move from cell to cell "
                             "and from line to line; up and down change the symbol under the cursor."))
        .on(SimKey::SoftLeft, QStringLiteral("myBack6C21"), SimGo::stopAt(how.target(QStringLiteral("dealer"))))
        .on(SimKey::Enter, QStringLiteral("myEnter6C21"), SimGo::stopAt(how.target(QStringLiteral("EFGH"))));

    SimScreen stored = r.screen(1145);
    stored
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(QStringLiteral("6C21a")))
                 .line(0, 0, QStringLiteral("DEALER MESSAGE"))
                 .centred(1, QStringLiteral("MESSAGE STORED"))
                 .captions(QStringLiteral("EDIT"), QStringLiteral("DONE")))
        .mainMenu(QStringLiteral("mainMenu6C21a"), backToLoadDefaults(lcd))
        .status(QStringLiteral("statusBtn6C21a"))
        .help(QStringLiteral("The message is stored and shown by the dealer information screen."))
        .on(SimKey::SoftLeft, QStringLiteral("myBack6C21a"), SimGo::stopAt(stored.target(QStringLiteral("EFGH"))))
        .on(SimKey::SoftRight, QStringLiteral("myDone6C21a"), backToLoadDefaults(lcd));

    SimScreenArt editor;
    editor.withKeys(SimKeyMap::fromTag(QStringLiteral("6I")));
    for (int cell = 0; cell < DEALER_CELLS; ++cell)
        editor.field(cellField(cell), cell / DEALER_COLUMNS, DEALER_LEFT + cell % DEALER_COLUMNS, 1);
    editor.clip(CURSOR, cellRect(0), SimClipLook::Highlight);
    const SimStepper symbol = SimStepper(&SimState::alphabitArrayElement, 0.0, double(LAST_SYMBOL), 1.0)
                                  .stepThenClamp()
                                  .then(storeSymbol);
    r.screen(1149)
        .art(editor)
        .label(QStringLiteral("EFGH"))
        .mainMenu(QStringLiteral("mainMenu6I"), backToLoadDefaults(lcd))
        .status(QStringLiteral("statusBtn6I"))
        .help(QStringLiteral("Move with the arrows; up and down change the symbol under the cursor; ENTER stores "
                             "the message."))
        .on(SimKey::ArrowRight, QStringLiteral("goNextField"), moveCursor(1))
        .on(SimKey::ArrowLeft, QStringLiteral("goBackField"), moveCursor(-1))
        .pressKey(SimKey::Up, QStringLiteral("goAlphabitUp"), symbol, SimStepDirection::Up)
        .pressKey(SimKey::Down, QStringLiteral("goAlphabitDown"), symbol, SimStepDirection::Down)
        .on(SimKey::Enter, QStringLiteral("myEnter6I"), SimGo::stopAt(r.screenOf(1145 - 771, SCENE_13)))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            // The cells show the message as it stands, edits included; the
            // cursor starts on the first cell with that cell's symbol.
            const QVariantList characters =
                v.variableArray && v.variableArray->size() > 1 ? v.variableArray->at(1) : QVariantList();
            for (int cell = 0; cell < DEALER_CELLS; ++cell)
                sim.setText(cellField(cell), characters.value(cell).toString());
            v.hiLite = Sim::CursorRecord{sim.clipRef(CURSOR), 0};
            v.alphabitArrayElement = cellSymbol(v, 0);
        });
}

} // namespace

void storeResetAll(SimState &v)
{
    storeRestoredDefaults(v);
    v.myNav = QString();
    v.indexA = 0;
    // Where the main-menu row stores 0.
    v.indexA2 = 1;
    storeMenuDefaults(v);
}

void registerServiceCode(SimRegistry &r)
{
    const SimTarget lcd = r.target(QStringLiteral("LCD"), SCENE_13);
    registerCodeEntry(r, lcd);
    registerResetAll(r, lcd);
    registerDealerMessage(r, lcd);
}
