#include "simulator/engine/PanelSimulator.h"
#include "simulator/screens/ScreensAuxSelectors.h"
#include "simulator/engine/SimScreenGroups.h"

// The set-up wizard's finish screens of "Scene 5", passed in order from
// "writeInfo" (514): the page to write down, the MAC address and device ID
// (519), and set-up complete (524), whose ENTER opens the main-menu row.
// They store nothing.

namespace {

const QString MAC_FIELD = QStringLiteral("macAddress_txt");
const QString DEVICE_FIELD = QStringLiteral("deviceID_txt");

void registerArt(SimRegistry &r)
{
    r.art(514, SimScreenArt()
                   .withKeys(SimKeyMap::fromTag(QStringLiteral("99")))
                   .centred(0, QStringLiteral("PLEASE WRITE DOWN THE"))
                   .centred(1, QStringLiteral("MAC ADDRESS AND DEVICE ID"))
                   .centred(2, QStringLiteral("SHOWN ON THE NEXT SCREEN"))
                   .captions(QStringLiteral("BACK"), QString())
                   .title(QStringLiteral("Write Down")));
    r.art(519, SimScreenArt()
                   .withKeys(SimKeyMap::fromTag(QStringLiteral("99a")))
                   .line(0, 0, QStringLiteral("MAC"))
                   .field(MAC_FIELD, 0, 11, 17)
                   .line(1, 0, QStringLiteral("DEVICE ID"))
                   .field(DEVICE_FIELD, 1, 11, 10)
                   .centred(2, QStringLiteral("PRESS ENTER TO CONTINUE"))
                   .captions(QStringLiteral("BACK"), QString())
                   .title(QStringLiteral("MAC Address")));
    r.art(524, SimScreenArt()
                   .withKeys(SimKeyMap::fromTag(QStringLiteral("99b")))
                   .centred(0, QStringLiteral("SET-UP IS COMPLETE"))
                   .centred(2, QStringLiteral("ENTER: MAIN MENU"))
                   .captions(QStringLiteral("BACK"), QString())
                   .title(QStringLiteral("Setup Complete")));
}

} // namespace

void registerWizardFinish(SimRegistry &r)
{
    registerArt(r);

    SimScreen writeInfo = r.screen(514);
    const SimTarget macAddress = writeInfo.target(QStringLiteral("macAddress"));
    const SimTarget setupComplete = writeInfo.target(QStringLiteral("setupComplete"));
    const SimTarget first = writeInfo.target(QStringLiteral("writeInfo"));

    writeInfo.label(QStringLiteral("writeInfo"))
        .mainMenu(QStringLiteral("menuBtn991"))
        .status(QStringLiteral("statusBtn991"))
        .on(SimKey::Enter, QStringLiteral("myEnter991"), SimGo::stopAt(macAddress))
        .on(SimKey::SoftLeft, QStringLiteral("myBack991"), backToAuxCaller(r));

    r.screen(519)
        .label(QStringLiteral("macAddress"))
        .mainMenu(QStringLiteral("menuBtn992"))
        .status(QStringLiteral("statusBtn992"))
        .on(SimKey::Enter, QStringLiteral("myEnter992"), SimGo::stopAt(setupComplete))
        .on(SimKey::SoftLeft, QStringLiteral("myBack992"), SimGo::stopAt(first))
        .script([](PanelSimulator &sim) {
            const SimState &v = sim.state();
            sim.setText(MAC_FIELD, v.macAddress.value_or(QString()));
            sim.setText(DEVICE_FIELD, v.deviceID.value_or(QString()));
        });

    r.screen(524)
        .label(QStringLiteral("setupComplete"))
        .mainMenu(QStringLiteral("menuBtn993"))
        .status(QStringLiteral("statusBtn993"))
        .help(QStringLiteral("Setup is complete.  Press ENTER to continue to the MAIN MENU."))
        .on(SimKey::Enter, QStringLiteral("myEnter993"), SimGo::mainMenu())
        .on(SimKey::SoftLeft, QStringLiteral("myBack993"), SimGo::stopAt(macAddress));
}
