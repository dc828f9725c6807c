#pragma once

#include <QDateTime>
#include <QPointF>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

#include "simulator/engine/PanelSimulator.h"

// Drives a simulator without a view, on its own clock: refreshes on demand,
// presses and releases keys, and reads what the panel shows. Screen groups'
// tests stand on it.
class PanelSimulatorDriver
{
public:
    // A simulator with the screen groups (or, with `screenGroups` false,
    // stand-ins only), refreshed only by tick(); `extraScreens` registers
    // test fixtures over the groups.
    PanelSimulatorDriver();
    explicit PanelSimulatorDriver(PanelSimulator::Options options);
    static PanelSimulator::Options manual(bool screenGroups = true,
                                          std::function<void(SimRegistry &)> extraScreens = {});

    PanelSimulator &sim() { return *_sim; }

    void tick(int refreshes = 1);
    // Refreshes until `ms` of the simulator's clock have passed.
    void advanceMs(double ms);
    // Refreshes (at most `limit`) until the play head stops; false if it did not.
    bool runUntilStopped(int limit = 2000);
    void setNow(const QDateTime &now) { _now = now; }

    // Moves the play head from outside (any scene, the keyboard menu too) and
    // runs the arrivals; false when the target does not resolve. An empty
    // scene is the current one.
    bool goTo(int number, const QString &scene);
    bool goTo(const QString &label, const QString &scene);
    bool playFrom(int number, const QString &scene);
    bool playFrom(const QString &label, const QString &scene);

    void press(SimKey key) { _sim->pointerPress(key); }
    void release(SimKey key) { _sim->pointerRelease(key); }
    void releaseOutside() { _sim->pointerReleaseOutside(); }
    void leave(SimKey key) { _sim->pointerLeave(key); }
    void click(SimKey key);
    void keyDown(int keyCode) { _sim->keyboardInput(keyCode, SimInput::Press); }
    void keyUp(int keyCode) { _sim->keyboardInput(keyCode, SimInput::Release); }

    int currentScreen() const { return _sim->currentScreen(); }
    QString currentScene() const { return _sim->currentScene(); }
    QStringList labels() const { return _sim->currentLabels(); }
    bool isPlaying() const { return _sim->isPlaying(); }

    QString text(const QString &objectName) const { return _sim->text(objectName); }
    double alpha(const QString &objectName) const { return _sim->alpha(objectName); }
    // The LCD's four rows as text, fixed texts and fields composed on the
    // character grid, trailing blanks cut.
    QStringList lcdLines() const;
    QString helpText() const { return _sim->helpText(); }
    QString helpTitle() const { return _sim->helpTitle(); }
    // Red, yellow, green and yellow-on lamp alphas.
    std::array<double, 4> lamps() const;
    double overlay() const { return _sim->alpha(SimDisplay::OVERLAY); }
    int popupCount() const { return _sim->popupCount(); }
    QStringList boundHandlers(SimKey key, SimInput input) const;

    QVariant field(const QString &name) const { return _sim->field(name); }
    bool setField(const QString &name, const QVariant &value) { return _sim->setField(name, value); }

private:
    std::unique_ptr<PanelSimulator> _sim;
    QDateTime _now = QDateTime(QDate(2011, 5, 3), QTime(12, 0));
};
