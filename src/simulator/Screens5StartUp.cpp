#include "simulator/Screens5StartUp.h"

#include "simulator/PanelSimulator.h"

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
    sim.backlite = 0.4;
    sim.myVolume = 0.5;
    sim.redLightAlpha = 0;
    sim.greenLightAlpha = 0;
    sim.yellowLightAlpha = 0;
    sim.yellowLightAlphaOn = 1;
    sim.applyLamps();
}

// Screen 3: into the logo animation, then the rest of the start values.
void script3(PanelSimulator &sim)
{
    sim.goToAndPlay(QStringLiteral("logoStart"));

    sim.dateUpdated = QStringLiteral("May 03, 2011");
    sim.passYesNo = QStringLiteral("No");
    sim.timeNav = QString();
    sim.mapNav = QString();
    sim.mapNav2 = QString();
    sim.auxNav = QString();
    sim.verNav = QString();
    sim.modelNum = QStringLiteral("VANTREL 150");
    sim.batVolts = 24;
    sim.batVolts2 = 6;
    sim.ampHours = 310;
    sim.NPerstring = sim.batVolts / sim.batVolts2;
    sim.numBatteries = sim.NPerstring;
    sim.macAddress = QStringLiteral("60:1D:FF:FF:FF:FF");
    sim.deviceID = QStringLiteral("0F01  0044");
    sim.diverSLW = 8;
    sim.vHigh = 8.1;
    sim.batDivRelvLow = 0;
    sim.batDivRelvHi = 0.2;
    sim.triggerLow = 6;
    sim.triggerHi = 0;
    sim.voltsAux2a = 0;
    sim.voltsAux2b = 0;
    sim.voltsAux2c = 0;
    sim.widthAux2 = 1;
    sim.myEq = 26.2;
    sim.hiLite = Sim::CursorRecord{};
    sim.alphabitArrayElement = 0;
    sim.variableArray = QList<QVariantList>{{}, {}, {}};
    sim.alphabitArray = dealerSymbols();
    storeDealerDefaults(sim);

    sim.applyOverlay();
    sim.setHelp(QStringLiteral("Please Wait - Loading"));
    sim.bind(LEFT_SOFT_KEY, SimInput::Click, QStringLiteral("myBack0"));

    sim.aux1Setup = aux1Table();
    sim.iAux = 0;
    sim.relayLogic = sim.aux1Setup->at(sim.iAux).at(0);
    sim.aux2Setup = aux2Table();
    sim.iAux2 = 0;
    sim.inputOutput = sim.aux2Setup->at(sim.iAux2).at(0);

    // Stored, read by nothing.
    sim.batDiv = 0;
    sim.pvTrigger = 0;
    sim.myNav = QString();
}

// The logo's left soft key: to the main-menu row once it has been shown.
void myBack0(PanelSimulator &sim, const SimEvent &)
{
    if (sim.menuNav == QStringLiteral("setUp"))
        sim.goToAndStop(QStringLiteral("setUp"), QStringLiteral("Scene 13"));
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
        const QString character{QLatin1Char(DEALER_LINES[cell / 20][cell % 20])};
        rows[0][cell] = double(symbols.indexOf(character));
        rows[1][cell] = character;
    }
}

void registerStartUp(SimRegistry &registry)
{
    registry.script(1, script1);
    registry.script(3, script3);
    registry.handler(QStringLiteral("myBack0"), myBack0);

    // The start-up screens show a blank display; the logo animation keeps
    // the left soft key that screen 3 binds.
    const SimKeyMap keys = SimKeyMap().set(SimKey::SoftLeft, LEFT_SOFT_KEY);
    registry.art(3, SimScreenArt().withKeys(keys));
    SimScreenArt logo;
    logo.withKeys(keys);
    logo.backdrop = SimBackdrop::LogoAnimation;
    registry.art(4, logo);
}
