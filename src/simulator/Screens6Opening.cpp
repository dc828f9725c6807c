#include "simulator/Screens6Opening.h"

#include "simulator/PanelSimulator.h"

namespace {

const QString SCENE_13 = QStringLiteral("Scene 13");
const QString YES = QStringLiteral("yes");
const QString SET_UP = QStringLiteral("setUp");

// Help texts of the opening screens.
const QString KEYS_HELP = QStringLiteral(
    "The four arrow buttons move between the screens and the choices on them. ENTER confirms a choice "
    "or moves on to the next screen. The upper-left key goes back one screen.");
const QString SIMULATION_NOTE = QStringLiteral(
    "NOTE: This program only simulates the display panel of the real charge controller. Its procedures "
    "and figures may not be right for a real installation: follow the controller's manual.");
const QString GRAPHICS_NOTE = QStringLiteral(" The graphics are enhanced compared to the real device.");
const QString WIZARD_NOTE = QStringLiteral(
    "\n\nON THE REAL CONTROLLER THE SET-UP WIZARD MUST BE COMPLETED FOR ALL SETTINGS TO BE SAVED.\n\n");
const QString CHOICE_HELP = QStringLiteral(
    "Completing set-up the first time through is recommended. Skip set-up only if it was completed "
    "before.");

// The dealer message grid of screen 144: cell c in field d<c+1>_txt.
constexpr int DEALER_CELLS = 80;
constexpr int DEALER_COLUMNS = 20;
constexpr int DEALER_LEFT = (SimPanelGeometry::COLUMNS - DEALER_COLUMNS) / 2;

QString dealerField(int cell)
{
    return QStringLiteral("d%1_txt").arg(cell + 1);
}

// The steps every opening screen begins with, up to its help text.
void openingScreen(PanelSimulator &sim, const QString &menu, const QString &status, const QString &help)
{
    sim.bindMenuAndStatus(menu, status);
    sim.stop();
    sim.applyPanel();
    sim.setHelp(help);
}

void firstScreen(PanelSimulator &sim)
{
    openingScreen(sim, QStringLiteral("menuBtn1"), QStringLiteral("statusBtn1"),
                  KEYS_HELP + QStringLiteral("\n\n") + SIMULATION_NOTE + GRAPHICS_NOTE);
    sim.setText(QStringLiteral("dateUpdated_txt"), sim.dateUpdated.value_or(QString()));
    sim.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter1"));
    sim.bindKey(SimKey::SoftLeft, SimInput::Click, QStringLiteral("myBack0a"));
}

// 135 clears the navigation flags that the later wizard screens test.
void wizardNotes(PanelSimulator &sim)
{
    openingScreen(sim, QStringLiteral("menuBtn2"), QStringLiteral("statusBtn2"),
                  WIZARD_NOTE + KEYS_HELP + QStringLiteral("\n\n") + SIMULATION_NOTE + GRAPHICS_NOTE);
    sim.auxNav = QString();
    sim.timeNav = QString();
    sim.menuNav = QString();
    sim.verNav = QString();
    sim.batChemNav = QString();
    sim.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter2"));
    sim.bindKey(SimKey::SoftLeft, SimInput::Click, QStringLiteral("myBack2"));
}

void secondNotes(PanelSimulator &sim)
{
    openingScreen(sim, QStringLiteral("menuBtn3"), QStringLiteral("statusBtn3"),
                  KEYS_HELP + QStringLiteral("\n\n") + SIMULATION_NOTE);
    sim.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter3"));
    sim.bindKey(SimKey::SoftLeft, SimInput::Click, QStringLiteral("myBack3"));
}

// 144 shows the dealer message as it stands, on every display.
void dealerInformation(PanelSimulator &sim)
{
    openingScreen(sim, QStringLiteral("menuBtn4"), QStringLiteral("statusBtn4"),
                  QStringLiteral("This screen holds the contact information of your dealer or installer."));
    const QVariantList characters =
        sim.variableArray && sim.variableArray->size() > 1 ? sim.variableArray->at(1) : QVariantList();
    for (int cell = 0; cell < DEALER_CELLS; ++cell)
        sim.setText(dealerField(cell), characters.value(cell).toString());
    sim.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter3a"));
    sim.bindKey(SimKey::SoftLeft, SimInput::Click, QStringLiteral("myBack3a"));
}

void beginSetUp(PanelSimulator &sim)
{
    openingScreen(sim, QStringLiteral("menuBtn4a"), QStringLiteral("statusBtn4a"), CHOICE_HELP);
    sim.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter4"));
    sim.bindKey(SimKey::SoftLeft, SimInput::Click, QStringLiteral("myBack4"));
    sim.bindKey(SimKey::Down, SimInput::Click, QStringLiteral("myDown4"));
}

void skipSetUp(PanelSimulator &sim)
{
    openingScreen(sim, QStringLiteral("menuBtn5"), QStringLiteral("statusBtn5"), CHOICE_HELP);
    sim.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter5"));
    sim.bindKey(SimKey::SoftLeft, SimInput::Click, QStringLiteral("myBack5"));
    sim.bindKey(SimKey::Up, SimInput::Click, QStringLiteral("myUp5"));
}

// ENTER on the first screen: the main-menu row, but nothing as VERSION.
void myEnter1(PanelSimulator &sim, const SimEvent &)
{
    if (sim.verNav != YES)
        sim.goToMainMenu();
}

void menuBtn1(PanelSimulator &sim, const SimEvent &)
{
    if (sim.verNav == YES)
        sim.goToAndStop(QStringLiteral("LCD"), SCENE_13);
    else
        sim.goToMainMenu();
}

// The first screen's left soft key: `menuNav` is tested before `verNav`.
void myBack0a(PanelSimulator &sim, const SimEvent &)
{
    if (sim.menuNav == SET_UP)
        return;
    if (sim.verNav == YES)
        sim.goToAndStop(QStringLiteral("LCD"), SCENE_13);
    else
        sim.goToAndPlay(QStringLiteral("demo"));
}

SimScreenArt choiceArt(const QString &tag, bool begin)
{
    return SimScreenArt()
        .withKeys(SimKeyMap::fromTag(tag).set(begin ? SimKey::Down : SimKey::Up,
                                              begin ? QStringLiteral("bottomArrow4a_btn")
                                                    : QStringLiteral("upArrow5_btn")))
        .centred(0, QStringLiteral("SET-UP WIZARD"))
        .line(1, 6, begin ? QStringLiteral("> BEGIN SET-UP") : QStringLiteral("  BEGIN SET-UP"))
        .line(2, 6, begin ? QStringLiteral("  SKIP SET-UP") : QStringLiteral("> SKIP SET-UP"))
        .captions(QStringLiteral("BACK"), QString())
        .title(begin ? QStringLiteral("Begin Set-up") : QStringLiteral("Skip Set-up"));
}

void registerArt(SimRegistry &registry)
{
    registry.art(130, SimScreenArt()
                          .withKeys(SimKeyMap::fromTag(QStringLiteral("1")))
                          .centred(0, QStringLiteral("VANTREL"))
                          .centred(1, QStringLiteral("CHARGE CONTROLLER"))
                          .line(2, 3, QStringLiteral("VERSION"))
                          .field(QStringLiteral("dateUpdated_txt"), 2, 12, 14)
                          .title(QStringLiteral("Welcome")));
    registry.art(135, SimScreenArt()
                          .withKeys(SimKeyMap::fromTag(QStringLiteral("2")))
                          .centred(0, QStringLiteral("SET-UP WIZARD"))
                          .centred(1, QStringLiteral("COMPLETE EVERY STEP"))
                          .centred(2, QStringLiteral("TO SAVE ALL SETTINGS"))
                          .captions(QStringLiteral("EXIT"), QString())
                          .title(QStringLiteral("Set-up Wizard")));
    registry.art(139, SimScreenArt()
                          .withKeys(SimKeyMap::fromTag(QStringLiteral("3")))
                          .centred(0, QStringLiteral("SET-UP WIZARD"))
                          .centred(1, QStringLiteral("ARROWS CHOOSE"))
                          .centred(2, QStringLiteral("ENTER CONTINUES"))
                          .captions(QStringLiteral("BACK"), QString())
                          .title(QStringLiteral("Set-up Wizard")));
    SimScreenArt dealer;
    dealer.withKeys(SimKeyMap::fromTag(QStringLiteral("4"))).title(QStringLiteral("Dealer Information"));
    for (int cell = 0; cell < DEALER_CELLS; ++cell)
        dealer.field(dealerField(cell), cell / DEALER_COLUMNS, DEALER_LEFT + cell % DEALER_COLUMNS, 1);
    registry.art(144, dealer);
    registry.art(149, choiceArt(QStringLiteral("4a"), true));
    registry.art(150, choiceArt(QStringLiteral("5"), false));
}

} // namespace

void registerOpeningScreens(SimRegistry &registry)
{
    registerArt(registry);
    registry.label(139, QStringLiteral("scr2"));
    registry.label(144, QStringLiteral("2A1"));
    registry.label(149, QStringLiteral("2B"));
    // The installer password screens' left soft keys come back to the choice.
    registry.label(149, QStringLiteral("scr2a"));
    registry.label(150, QStringLiteral("skip"));
    registry.label(154, QStringLiteral("scr2b"));

    registry.script(130, firstScreen);
    registry.script(135, wizardNotes);
    registry.script(139, secondNotes);
    registry.script(144, dealerInformation);
    registry.script(149, beginSetUp);
    registry.script(150, skipSetUp);

    registry.handler(QStringLiteral("myEnter1"), myEnter1);
    registry.handler(QStringLiteral("myBack0a"), myBack0a);
    registry.handler(QStringLiteral("menuBtn1"), menuBtn1);
    registry.handler(QStringLiteral("myEnter2"), SimGo::stopAt(QStringLiteral("scr2")));
    registry.handler(QStringLiteral("myBack2"), SimGo::mainMenu());
    registry.handler(QStringLiteral("myEnter3"), SimGo::stopAt(QStringLiteral("2A1")));
    registry.handler(QStringLiteral("myBack3"), SimGo::stopAt(QStringLiteral("myEnd")));
    registry.handler(QStringLiteral("myEnter3a"), SimGo::stopAt(QStringLiteral("2B")));
    registry.handler(QStringLiteral("myBack3a"), SimGo::stopAt(QStringLiteral("scr2")));
    registry.handler(QStringLiteral("myEnter4"), SimGo::stopAt(QStringLiteral("scr2b")));
    registry.handler(QStringLiteral("myBack4"), SimGo::stopAt(QStringLiteral("2A1")));
    registry.handler(QStringLiteral("myDown4"), SimGo::stopAt(QStringLiteral("skip")));
    registry.handler(QStringLiteral("myEnter5"), SimGo::mainMenu());
    registry.handler(QStringLiteral("myBack5"), SimGo::stopAt(QStringLiteral("2A1")));
    registry.handler(QStringLiteral("myUp5"), [](PanelSimulator &sim, const SimEvent &) { sim.stepBack(); });
    for (const char *tag : {"1", "2", "3", "4", "4a", "5"}) {
        registry.handler(QStringLiteral("statusBtn") + QLatin1String(tag), SimGo::status());
        if (QLatin1String(tag) != QLatin1String("1"))
            registry.handler(QStringLiteral("menuBtn") + QLatin1String(tag), SimGo::mainMenu());
    }
}
