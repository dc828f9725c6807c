#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

// The set-up wizard's hydro branch, "Scene 8": the hydro power screen (757)
// and the consult screen (761) that hands over to the aux outputs.
void registerWizardHydro(SimRegistry &r)
{
    using namespace SimSceneName;
    const QString powerTag = QStringLiteral("H757");
    SimScreen power = r.screen(757);
    power
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(powerTag))
                 .centred(0, QStringLiteral("HYDRO POWER"))
                 .field(QStringLiteral("hydroWatt_txt"), 1, 0, SimPanelGeometry::COLUMNS,
                        QStringLiteral("KEEP THE TURBINE LOADED"), SimAlign::Centre)
                 .centred(2, QStringLiteral("ENTER GOES ON"))
                 .captions(QStringLiteral("BACK"), QString())
                 .title(QStringLiteral("Hydro Power")))
        .mainMenu(QStringLiteral("menuBtn") + powerTag)
        .status(QStringLiteral("statusBtn") + powerTag)
        .help(QStringLiteral("A hydro turbine runs day and night and must never be left without a load. The next "
                             "screens set the aux outputs that divert its surplus power."))
        .on(SimKey::Enter, QStringLiteral("myEnter160"), SimGo::stopAt(power.target(QStringLiteral("consultM"))))
        .on(SimKey::SoftLeft, QStringLiteral("myBack160"), SimGo::stopAt(r.target(QStringLiteral("hydro"), SCENE_3)));

    const QString consultTag = QStringLiteral("H761");
    const SimTarget aux1 = r.target(QStringLiteral("aux1"), SCENE_5);
    SimScreen consult = r.screen(761);
    consult
        .art(SimScreenArt()
                 .withKeys(SimKeyMap::fromTag(consultTag))
                 .centred(0, QStringLiteral("CONSULT YOUR HYDRO"))
                 .centred(1, QStringLiteral("MAKER ON DIVERSION LOADS"))
                 .centred(2, QStringLiteral("ENTER SETS THE AUX OUTPUTS"))
                 .captions(QStringLiteral("BACK"), QString())
                 .title(QStringLiteral("Diversion Load")))
        .mainMenu(QStringLiteral("menuBtn") + consultTag)
        .status(QStringLiteral("statusBtn") + consultTag)
        .help(QStringLiteral("Ask your hydro turbine's maker or dealer which diversion load it needs; the next "
                             "screens set the aux outputs that switch it."))
        // The aux screens come back here by this flag.
        .on(SimKey::Enter, QStringLiteral("myEnter161"),
            [aux1](PanelSimulator &sim, const SimEvent &) {
                sim.state().auxNav = QStringLiteral("hydro");
                sim.goToAndStop(aux1);
            })
        .on(SimKey::SoftLeft, QStringLiteral("myBack161"), SimGo::stopAt(consult.target(QStringLiteral("scr8"))));
}
