#include "simulator/screens/ScreensStartUp.h"

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

const QString LEFT_SOFT_KEY = QStringLiteral("leftUp_btn");

// The default dealer message: four centred lines of 20 cells.
const char *const DEALER_LINES[4] = {
    "   DEALER MESSAGE   ",
    "    PHONE NUMBER    ",
    "      WEB PAGE      ",
    "    EMAIL ADDRESS   ",
};

QList<QStringList> aux1Table()
{
    return {
        {"DIVERSION SLW+", "BATT DIVERSION SLOW ACTIVE HI", "VOLTS"},
        {"DIVERSION SLW-", "BATT DIVERSION SLOW ACTIVE LOW", "VOLTS"},
        {"BAT DIV V REL+", "BATT DURSN RLTU 2 STAGE U SLW+", "VOLTS"},
        {"BAT DIV V REL-", "BATT DURSN RLTU 2 STAGE U SLW-", "VOLTS"},
        {"GEN STOP +", "BATT FULL GEN STOP ACTIVE HIGH", ""},
        {"GEN STOP -", "BATT FULL GEN STOP ACTIVE LOW", ""},
        {"PV V TRIGGER +", "V IN CONTROLLED ACTIVE HIGH", "VOLTS"},
        {"PV V TRIGGER -", "V IN CONTROLLED ACTIVE LOW", "VOLTS"},
        {"MANUAL ON-OFF", "MANUAL BUTTON ON-OFF CONTROL", ""},
        {"BULK +", "BULK INDICATION ACTIVE HIGH", ""},
        {"RESTING", "RESTING INDICATOR ACTIVE HIGH", ""},
        {"ERRORS 1 +", "ERRORS 1 SEE MANUAL ACT HIGH", ""},
        {"TOGGLE TEST", "OUTPUT TOGGLE ONCE PER SECOND", ""},
    };
}

QList<QStringList> aux2Table()
{
    return {
        {"DIVERT DGTL F+", "BATT DIVERSION FAST ACTIVE HI", "VOLTS"},
        {"DIVERT DGTL F-", "BATT DIVERSION FAST ACTIVE LOW", "VOLTS"},
        {"BAT DIV V REL+", "BATT DURSN RLTU 2 STAGE U FST+", "VOLTS"},
        {"BAT DIV V REL-", "BATT DURSN RLTU 2 STAGE U FST-", "VOLTS"},
        {"TOGGLE TEST", "OUTPUT TOGGLE ONCE PER SECOND", ""},
        {"PV IN TRIG +", "V IN CONTROLLED DIV FAST ACTU+", "VOLTS"},
        {"PV IN TRIG -", "V IN CONTROLLED DIV FAST ACTU-", "VOLTS"},
        {"MANUAL ON-OFF", "MANUAL BUTTON ON-OFF CONTROL", ""},
    };
}

// Screen 1: backlight, volume and lamps, shown at once.
void script1(PanelSimulator &sim)
{
    SimState &v = sim.state();
    v.backlite = 0.4;
    v.myVolume = 0.5;
    v.redLightAlpha = 0;
    v.greenLightAlpha = 0;
    v.yellowLightAlpha = 0;
    v.yellowLightAlphaOn = 1;
    sim.applyLamps();
}

// Screen 3: into the logo animation, then the rest of the start values.
void script3(PanelSimulator &sim, const SimTarget &logoStart)
{
    sim.goToAndPlay(logoStart);

    SimState &v = sim.state();
    v.dateUpdated = QStringLiteral("May 03, 2011");
    v.hiLite = Sim::CursorRecord{};
    v.alphabitArrayElement = 0;
    v.variableArray = QList<QVariantList>{{}, {}, {}};
    v.alphabitArray = dealerSymbols();
    storeRestoredDefaults(v);
    v.modelNum = QStringLiteral("VANTREL 150");
    v.batVolts = 24;
    v.NPerstring = v.batVolts / v.batVolts2;
    v.numBatteries = v.NPerstring;
    v.diverSLW = 8;
    v.vHigh = 8.1;
    v.batDivRelvLow = 0;
    v.batDivRelvHi = 0.2;
    v.triggerLow = 6;
    v.triggerHi = 0;
    v.voltsAux2a = 0;
    v.voltsAux2b = 0;
    v.voltsAux2c = 0;
    v.widthAux2 = 1;

    sim.applyOverlay();
    sim.setHelp(QStringLiteral("Please Wait - Loading"));
    sim.bind(LEFT_SOFT_KEY, SimInput::Click, QStringLiteral("myBack0"));

    v.aux1Setup = aux1Table();
    v.iAux = 0;
    v.relayLogic = v.aux1Setup->at(v.iAux).at(0);
    v.aux2Setup = aux2Table();
    v.iAux2 = 0;
    v.inputOutput = v.aux2Setup->at(v.iAux2).at(0);

    // Stored, read by nothing.
    v.batDiv = 0;
    v.pvTrigger = 0;
    v.myNav = QString();
}

} // namespace

QStringList dealerSymbols()
{
    QStringList symbols{QStringLiteral(" ")};
    for (char c = 'A'; c <= 'Z'; ++c)
        symbols.append(QString(QLatin1Char(c)));
    for (char c = '1'; c <= '9'; ++c)
        symbols.append(QString(QLatin1Char(c)));
    symbols << QStringLiteral("0") << QStringLiteral(",") << QStringLiteral(".") << QStringLiteral("\"")
            << QStringLiteral("-") << QStringLiteral("'") << QStringLiteral("@");
    return symbols;
}

void storeDealerDefaults(SimState &state)
{
    const QStringList symbols = dealerSymbols();
    if (!state.variableArray)
        state.variableArray = QList<QVariantList>{{}, {}, {}};
    QList<QVariantList> &rows = *state.variableArray;
    while (rows.size() < 3)
        rows.append(QVariantList());
    for (QVariantList *row : {&rows[0], &rows[1]}) {
        while (row->size() < 80)
            row->append(QVariant());
    }
    for (int cell = 0; cell < 80; ++cell) {
        const QString character = QString(QLatin1Char(DEALER_LINES[cell / 20][cell % 20]));
        rows[0][cell] = double(symbols.indexOf(character));
        rows[1][cell] = character;
    }
}

void storeRestoredDefaults(SimState &v)
{
    v.passYesNo = QStringLiteral("No");
    v.timeNav = QString();
    v.mapNav = QString();
    v.mapNav2 = QString();
    v.auxNav = QString();
    v.verNav = QString();
    v.batVolts2 = 6;
    v.ampHours = 310;
    v.macAddress = QStringLiteral("60:1D:FF:FF:FF:FF");
    v.deviceID = QStringLiteral("0F01  0044");
    v.myEq = 26.2;
    storeDealerDefaults(v);
}

void registerStartUp(SimRegistry &registry)
{
    const SimTarget logoStart = registry.localTarget(QStringLiteral("logoStart"), SimSceneName::SCENE_1);
    const SimTarget mainMenuRow = registry.target(QStringLiteral("setUp"), SimSceneName::SCENE_13);
    registry.script(1, script1);
    registry.script(3, [logoStart](PanelSimulator &sim) { script3(sim, logoStart); });
    // The logo's left soft key: to the main-menu row once it has been shown.
    registry.handler(QStringLiteral("myBack0"), [mainMenuRow](PanelSimulator &sim, const SimEvent &) {
        if (sim.state().menuNav == QStringLiteral("setUp"))
            sim.goToAndStop(mainMenuRow);
    });

    // The start-up screens show a blank display; the logo animation keeps
    // the left soft key that screen 3 binds.
    const SimKeyMap keys = SimKeyMap().set(SimKey::SoftLeft, LEFT_SOFT_KEY);
    registry.art(3, SimScreenArt().withKeys(keys));
    SimScreenArt logo;
    logo.withKeys(keys);
    logo.backdrop = SimBackdrop::LogoAnimation;
    registry.art(4, logo);
}
