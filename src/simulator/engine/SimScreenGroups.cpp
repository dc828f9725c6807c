#include "simulator/engine/SimScreenGroups.h"

#include "simulator/engine/SimRegistry.h"

// Declares a group's registration function and calls it, so that a group
// needs one line here and nothing else of this file.
#define SIM_SCREEN_GROUP(name)                                                                                         \
    void register##name(SimRegistry &);                                                                                \
    register##name(registry)

// One line per group, each under the comment that names its screens, so
// that groups written side by side add their lines apart.
void registerScreenGroups(SimRegistry &registry)
{
    // "Scene 1": start-up (1, 3) and the logo's left soft key
    SIM_SCREEN_GROUP(StartUp);

    // the first screen and the wizard's notes, dealer information and choice (130-150)
    SIM_SCREEN_GROUP(WizardOpening);

    // installer password, model, grid tie, clock and daylight saving (154-181)
    SIM_SCREEN_GROUP(WizardModelAndClock);

    // location maps, latitude and longitude, sunrise and sunset (185-198)
    SIM_SCREEN_GROUP(WizardSite);

    // battery chemistry and bank voltage, capacity (202-246), energy source (253-255), charge limits (575-600)
    SIM_SCREEN_GROUP(WizardBattery);
    SIM_SCREEN_GROUP(WizardEnergySource);
    SIM_SCREEN_GROUP(WizardChargeLimits);

    // "Scene 4": module ratings, cold-temperature correction, string count, combiner (273-395)
    SIM_SCREEN_GROUP(WizardSolarArray);

    // wire gauge and voltage drop, input and output breakers (400-453)
    SIM_SCREEN_GROUP(WizardSolarWiring);

    // "Scene 5": aux selectors, aux set-up and thresholds, wizard finish (460-561)
    SIM_SCREEN_GROUP(AuxSelectors);
    SIM_SCREEN_GROUP(AuxSetup);
    SIM_SCREEN_GROUP(WizardFinish);

    // "Scene 7" and "Scene 8": wind turbines, Brindor and hydro (608-761)
    SIM_SCREEN_GROUP(WizardWind);
    SIM_SCREEN_GROUP(WizardHydro);

    // "Scene 13": the main-menu row (772-811)
    SIM_SCREEN_GROUP(MainMenuRow);

    // the charge grid, the installer lock login, charge voltages and quick set (820-826, 869-871, 946-957)
    SIM_SCREEN_GROUP(ChargeMenu);
    SIM_SCREEN_GROUP(InstallerLogin);
    SIM_SCREEN_GROUP(ChargeVoltages);

    // absorb and equalize times, equalize request, temperature compensation, end amps, limits (876-941)
    SIM_SCREEN_GROUP(ChargeTimes);
    SIM_SCREEN_GROUP(TempCompModbus);
    SIM_SCREEN_GROUP(EndAmpsSoc);
    SIM_SCREEN_GROUP(ChargeLimits);

    // MPPT mode, operating function and the power-curve graph pages (832-861, 1103-1116)
    SIM_SCREEN_GROUP(ModeMenu);
    SIM_SCREEN_GROUP(PowerCurveGraphs);

    // panel, LCD, audio, network, logging, tweaks, temperature, service, dealer message (968-1163), "Scene 14"
    SIM_SCREEN_GROUP(PanelMenu);
    SIM_SCREEN_GROUP(ServiceCode);
    SIM_SCREEN_GROUP(MenuBranches);
    SIM_SCREEN_GROUP(KeyboardMenu);

    // "Scene 15": the status screens (1283-1528); the panel clock
    SIM_SCREEN_GROUP(StatusScreens);
    SIM_SCREEN_GROUP(PanelClock);
}
