#include "simulator/screens/ScreensStatus.h"

#include <cmath>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimScreenGroups.h"

namespace {

const QString BATTERY_VOLTS_FIELD = QStringLiteral("myBatVolts_txt");

struct BatteryVoltsRow
{
    double bank;
    const char *text;
};

constexpr BatteryVoltsRow BATTERY_VOLTS[] = {
    {12, "14.3"}, {24, "28.6"}, {36, "42.9"}, {48, "57.2"}, {60, "71.5"}, {72, "85.8"},
};

void registerArt(SimRegistry &registry)
{
    registry.art(1283, SimScreenArt()
                           .withKeys(SimKeyMap::fromTag(QStringLiteral("170")))
                           .line(0, 0, QStringLiteral("BATTERY"))
                           .field(BATTERY_VOLTS_FIELD, 0, 20, 5, {}, SimAlign::Right)
                           .line(0, 26, QStringLiteral("V"))
                           .line(1, 0, QStringLiteral("CHARGE STAGE"))
                           .line(1, 22, QStringLiteral("RESTING"))
                           .line(2, 0, QStringLiteral("OUTPUT"))
                           .line(2, 22, QStringLiteral("0.0 A"))
                           .line(3, 0, QStringLiteral("STATUS 1 OF 4"))
                           .title(QStringLiteral("Status")));
    registry.art(1289, SimScreenArt()
                           .withKeys(SimKeyMap::fromTag(QStringLiteral("170a")))
                           .centred(0, QStringLiteral("INPUT STATUS"))
                           .line(1, 0, QStringLiteral("INPUT"))
                           .line(1, 22, QStringLiteral("0.0 V"))
                           .line(2, 0, QStringLiteral("BATTERY"))
                           .field(BATTERY_VOLTS_FIELD, 2, 20, 5, {}, SimAlign::Right)
                           .line(2, 26, QStringLiteral("V"))
                           .line(3, 0, QStringLiteral("STATUS 2 OF 4"))
                           .title(QStringLiteral("Status")));
    SimScreenArt animation;
    animation.withKeys(SimKeyMap::fromTag(QStringLiteral("171")))
        .captions(QStringLiteral("BACK"), QString())
        .title(QStringLiteral("Status"));
    animation.backdrop = SimBackdrop::StatusAnimation;
    registry.art(1296, animation);
    registry.art(1528, SimScreenArt()
                           .withKeys(SimKeyMap::fromTag(QStringLiteral("172")))
                           .field(QStringLiteral("modelNum_txt"), 0, 0, 16)
                           .line(0, 20, QStringLiteral("INFO"))
                           .line(1, 0, QStringLiteral("CONTROL"))
                           .field(QStringLiteral("dateUpdated_txt"), 1, 12, 14)
                           .line(2, 0, QStringLiteral("DISPLAY"))
                           .field(QStringLiteral("dateUpdated2_txt"), 2, 12, 14)
                           .line(3, 0, QStringLiteral("BATTERY"))
                           .field(QStringLiteral("batVolts_txt"), 3, 12, 4, {}, SimAlign::Right)
                           .line(3, 17, QStringLiteral("V NOMINAL"))
                           .title(QStringLiteral("Status")));
}

} // namespace

QString statusBatteryVolts(double batVolts)
{
    for (const BatteryVoltsRow &row : BATTERY_VOLTS) {
        if (batVolts == row.bank)
            return QString::fromLatin1(row.text);
    }
    if (!std::isfinite(batVolts))
        return QString();
    // 14.3 V per 12 V of bank, in tenths: 143 / 12 tenths per volt.
    const double tenths = std::floor(batVolts * 143 / 12 + 0.5);
    return QString::number(tenths / 10, 'f', 1);
}

void registerStatusScreens(SimRegistry &registry)
{
    registerArt(registry);
    // The first stop carries the step over to the second; "moon" starts the
    // animation on the screen that binds its keys, so every pass binds them;
    // the animation's left soft key goes back one stop, to the second screen.
    registry.label(1289, QStringLiteral("inputStatus"));
    registry.label(1289, QStringLiteral("scr15a"));
    registry.label(1296, QStringLiteral("moon"));
    const SimTarget inputStatus = registry.localTarget(QStringLiteral("inputStatus"), SimSceneName::SCENE_15);
    const SimTarget moon = registry.localTarget(QStringLiteral("moon"), SimSceneName::SCENE_15);
    const SimTarget myScr = registry.localTarget(QStringLiteral("myScr"), SimSceneName::SCENE_15);
    const SimTarget scr15a = registry.localTarget(QStringLiteral("scr15a"), SimSceneName::SCENE_15);
    const SimTarget firstStop = registry.screenOf(1, SimSceneName::SCENE_15);

    // No status screen shows a help text or a title.
    // 1283 works the battery-volts text out anew on every visit.
    registry.screen(1283)
        .mainMenu(QStringLiteral("menuBtn170"))
        .status(QStringLiteral("statusBtn170"), SimGo::playFrom(inputStatus))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.MyBatVolts = statusBatteryVolts(v.batVolts);
            sim.setText(BATTERY_VOLTS_FIELD, *v.MyBatVolts);
        });
    // 1289 shows the text as the first status screen left it.
    registry.screen(1289)
        .mainMenu(QStringLiteral("menuBtn170a"))
        .status(QStringLiteral("statusBtn170a"), SimGo::playFrom(moon))
        .script([](PanelSimulator &sim) {
            sim.setText(BATTERY_VOLTS_FIELD, sim.state().MyBatVolts.value_or(QString()));
        });
    // 1296 binds the keys that act throughout the animation; play goes on.
    registry.screen(1296)
        .mainMenu(QStringLiteral("menuBtn171"))
        .status(QStringLiteral("statusBtn171"), SimGo::playFrom(myScr))
        .on(SimKey::SoftLeft, QStringLiteral("myBack205A"), SimGo::playFrom(scr15a))
        .on(SimKey::Enter, QStringLiteral("myEnter205A"), SimGo::stopAt(myScr));
    registry.screen(1524).script([moon](PanelSimulator &sim) { sim.goToAndPlay(moon); });
    // 1528, "myScr".
    registry.screen(1528)
        .mainMenu(QStringLiteral("menuBtn172"))
        .status(QStringLiteral("statusBtn172"), SimGo::stopAt(firstStop))
        .on(SimKey::SoftLeft, QStringLiteral("myBack206"), SimGo::playFrom(moon))
        .on(SimKey::Enter, QStringLiteral("myEnter206"), SimGo::playFrom(firstStop))
        .script([](PanelSimulator &sim) {
            const SimState &v = sim.state();
            const QString date = v.dateUpdated.value_or(QString());
            sim.setText(QStringLiteral("dateUpdated_txt"), date);
            sim.setText(QStringLiteral("dateUpdated2_txt"), date);
            sim.setText(QStringLiteral("modelNum_txt"), v.modelNum.value_or(QString()));
            sim.setText(QStringLiteral("batVolts_txt"), Sim::numberText(v.batVolts));
        });
}
