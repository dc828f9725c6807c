#include "simulator/Screens5Status.h"

#include <cmath>

#include "simulator/PanelSimulator.h"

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

// The common start of a status screen's script: the help panel stays empty
// and its title goes, then backlight and lamps.
void statusScreen(PanelSimulator &sim, const QString &menu, const QString &status, bool stops)
{
    sim.bindMenuAndStatus(menu, status);
    if (stops)
        sim.stop();
    sim.setHelp(QString());
}

// 1283: works the battery-volts text out anew on every visit.
void firstStatusScreen(PanelSimulator &sim)
{
    statusScreen(sim, QStringLiteral("menuBtn170"), QStringLiteral("statusBtn170"), true);
    sim.applyPanel();
    sim.MyBatVolts = statusBatteryVolts(sim.batVolts);
    sim.setText(BATTERY_VOLTS_FIELD, *sim.MyBatVolts);
}

// 1289: shows the text as the first status screen left it.
void secondStatusScreen(PanelSimulator &sim)
{
    statusScreen(sim, QStringLiteral("menuBtn170a"), QStringLiteral("statusBtn170a"), true);
    sim.applyPanel();
    sim.setText(BATTERY_VOLTS_FIELD, sim.MyBatVolts.value_or(QString()));
}

// 1296: binds the keys that act throughout the animation; play goes on.
void statusAnimation(PanelSimulator &sim)
{
    statusScreen(sim, QStringLiteral("menuBtn171"), QStringLiteral("statusBtn171"), false);
    sim.applyPanel();
    sim.bindKey(SimKey::SoftLeft, SimInput::Click, QStringLiteral("myBack205A"));
    sim.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter205A"));
}

// 1528, "myScr".
void statusInfoScreen(PanelSimulator &sim)
{
    statusScreen(sim, QStringLiteral("menuBtn172"), QStringLiteral("statusBtn172"), true);
    const QString date = sim.dateUpdated.value_or(QString());
    sim.setText(QStringLiteral("dateUpdated_txt"), date);
    sim.setText(QStringLiteral("dateUpdated2_txt"), date);
    sim.setText(QStringLiteral("modelNum_txt"), sim.modelNum.value_or(QString()));
    sim.setText(QStringLiteral("batVolts_txt"), Sim::numberText(sim.batVolts));
    sim.applyPanel();
    sim.bindKey(SimKey::SoftLeft, SimInput::Click, QStringLiteral("myBack206"));
    sim.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter206"));
}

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

    registry.script(1283, firstStatusScreen);
    registry.script(1289, secondStatusScreen);
    registry.script(1296, statusAnimation);
    registry.script(1524, [](PanelSimulator &sim) { sim.goToAndPlay(QStringLiteral("moon")); });
    registry.script(1528, statusInfoScreen);

    registry.handler(QStringLiteral("menuBtn170"), SimGo::mainMenu());
    registry.handler(QStringLiteral("statusBtn170"), SimGo::playFrom(QStringLiteral("inputStatus")));
    registry.handler(QStringLiteral("menuBtn170a"), SimGo::mainMenu());
    registry.handler(QStringLiteral("statusBtn170a"), SimGo::playFrom(QStringLiteral("moon")));
    registry.handler(QStringLiteral("menuBtn171"), SimGo::mainMenu());
    registry.handler(QStringLiteral("statusBtn171"), SimGo::playFrom(QStringLiteral("myScr")));
    registry.handler(QStringLiteral("myBack205A"), SimGo::playFrom(QStringLiteral("scr15a")));
    registry.handler(QStringLiteral("myEnter205A"), SimGo::stopAt(QStringLiteral("myScr")));
    registry.handler(QStringLiteral("menuBtn172"), SimGo::mainMenu());
    registry.handler(QStringLiteral("statusBtn172"), [](PanelSimulator &sim, const SimEvent &) { sim.goToAndStop(1); });
    registry.handler(QStringLiteral("myBack206"), SimGo::playFrom(QStringLiteral("moon")));
    registry.handler(QStringLiteral("myEnter206"), [](PanelSimulator &sim, const SimEvent &) { sim.goToAndPlay(1); });
}
