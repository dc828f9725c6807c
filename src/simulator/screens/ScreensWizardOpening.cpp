#include "simulator/screens/ScreensWizardOpening.h"

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

const QString YES = QStringLiteral("yes");
const QString SET_UP = QStringLiteral("setUp");

// Help texts of the opening screens.
const QString KEYS_HELP = QStringLiteral(
    "The four arrow buttons move between the screens and the choices on them. ENTER confirms a choice "
    "or moves on to the next screen. The upper-left key goes back one screen.");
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

void registerWizardOpening(SimRegistry &r)
{
    using namespace SimSceneName;
    registerArt(r);
    const SimTarget lcdMenu = r.target(QStringLiteral("LCD"), SCENE_13);
    const SimTarget demo = r.localTarget(QStringLiteral("demo"), SCENE_1);
    const QString notes = QStringLiteral("\n\n") + SimHelp::SIMULATION_NOTE;

    // The first screen, which the LCD menu's VERSION item shows as well
    // (`verNav` "yes"): then ENTER does nothing and both ways out lead back
    // to the LCD menu. Its left soft key tests `menuNav` before `verNav`.
    r.screen(130)
        .mainMenu(QStringLiteral("menuBtn1"), [lcdMenu](PanelSimulator &sim, const SimEvent &) {
            if (sim.state().verNav == YES)
                sim.goToAndStop(lcdMenu);
            else
                sim.goToMainMenu();
        })
        .status(QStringLiteral("statusBtn1"))
        .help(KEYS_HELP + notes + GRAPHICS_NOTE)
        .on(SimKey::Enter, QStringLiteral("myEnter1"), [](PanelSimulator &sim, const SimEvent &) {
            if (sim.state().verNav != YES)
                sim.goToMainMenu();
        })
        .on(SimKey::SoftLeft, QStringLiteral("myBack0a"), [lcdMenu, demo](PanelSimulator &sim, const SimEvent &) {
            const SimState &v = sim.state();
            if (v.menuNav == SET_UP)
                return;
            if (v.verNav == YES)
                sim.goToAndStop(lcdMenu);
            else
                sim.goToAndPlay(demo);
        })
        .script([](PanelSimulator &sim) {
            sim.setText(QStringLiteral("dateUpdated_txt"), sim.state().dateUpdated.value_or(QString()));
        });

    // 135 clears the navigation flags that the later wizard screens test.
    SimScreen wizardNotes = r.screen(135);
    wizardNotes.mainMenu(QStringLiteral("menuBtn2"))
        .status(QStringLiteral("statusBtn2"))
        .help(WIZARD_NOTE + KEYS_HELP + notes + GRAPHICS_NOTE)
        .on(SimKey::Enter, QStringLiteral("myEnter2"), SimGo::stopAt(wizardNotes.target(QStringLiteral("scr2"))))
        .on(SimKey::SoftLeft, QStringLiteral("myBack2"), SimGo::mainMenu())
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.auxNav = QString();
            v.timeNav = QString();
            v.menuNav = QString();
            v.verNav = QString();
            v.batChemNav = QString();
        });

    SimScreen secondNotes = r.screen(139);
    secondNotes.label(QStringLiteral("scr2"))
        .mainMenu(QStringLiteral("menuBtn3"))
        .status(QStringLiteral("statusBtn3"))
        .help(KEYS_HELP + notes)
        .on(SimKey::Enter, QStringLiteral("myEnter3"), SimGo::stopAt(secondNotes.target(QStringLiteral("2A1"))))
        .on(SimKey::SoftLeft, QStringLiteral("myBack3"), SimGo::stopAt(secondNotes.target(QStringLiteral("myEnd"))));

    // 144 shows the dealer message as it stands, on every display.
    SimScreen dealer = r.screen(144);
    dealer.label(QStringLiteral("2A1"))
        .mainMenu(QStringLiteral("menuBtn4"))
        .status(QStringLiteral("statusBtn4"))
        .help(QStringLiteral("This screen holds the contact information of your dealer or installer."))
        .on(SimKey::Enter, QStringLiteral("myEnter3a"), SimGo::stopAt(dealer.target(QStringLiteral("2B"))))
        .on(SimKey::SoftLeft, QStringLiteral("myBack3a"), SimGo::stopAt(dealer.target(QStringLiteral("scr2"))))
        .script([](PanelSimulator &sim) {
            const Sim::CellTable &cells = sim.state().variableArray;
            const QVariantList characters = cells && cells->size() > 1 ? cells->at(1) : QVariantList();
            for (int cell = 0; cell < DEALER_CELLS; ++cell)
                sim.setText(dealerField(cell), characters.value(cell).toString());
        });

    // The installer password screens' left soft keys come back to the choice.
    SimScreen begin = r.screen(149);
    begin.label(QStringLiteral("2B"))
        .label(QStringLiteral("scr2a"))
        .mainMenu(QStringLiteral("menuBtn4a"))
        .status(QStringLiteral("statusBtn4a"))
        .help(CHOICE_HELP)
        .on(SimKey::Enter, QStringLiteral("myEnter4"), SimGo::stopAt(begin.target(QStringLiteral("scr2b"))))
        .on(SimKey::SoftLeft, QStringLiteral("myBack4"), SimGo::stopAt(begin.target(QStringLiteral("2A1"))))
        .on(SimKey::Down, QStringLiteral("myDown4"), SimGo::stopAt(begin.target(QStringLiteral("skip"))));

    SimScreen skip = r.screen(150);
    skip.label(QStringLiteral("skip"))
        .mainMenu(QStringLiteral("menuBtn5"))
        .status(QStringLiteral("statusBtn5"))
        .help(CHOICE_HELP)
        .on(SimKey::Enter, QStringLiteral("myEnter5"), SimGo::mainMenu())
        .on(SimKey::SoftLeft, QStringLiteral("myBack5"), SimGo::stopAt(skip.target(QStringLiteral("2A1"))))
        .on(SimKey::Up, QStringLiteral("myUp5"), SimGo::stepBack());
}
