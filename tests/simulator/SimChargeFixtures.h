#pragma once

#include <QStringList>

#include "SimFixtures.h"
#include "simulator/rules/SimInstallerCodes.h"

// What the tests of the charge menu share: the way in from start-up, held
// keys, the way out to the main-menu row and back, and the installer lock.
namespace SimChargeFixtures {

// Start-up, the first screen's ENTER (the main-menu row), CHARGE, ENTER:
// the grid's VOLTS item, after the main-menu reset.
inline bool toChargeGrid(PanelSimulatorDriver &d)
{
    if (!SimFixtures::startUp(d))
        return false;
    d.click(SimKey::Enter);
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Enter);
    return d.currentScreen() == 820;
}

// From the grid to a screen of the charge menu by its label.
inline bool toScreen(PanelSimulatorDriver &d, const QString &label)
{
    return toChargeGrid(d) && d.goTo(label, QStringLiteral("Scene 13"));
}

// Presses a key, lets `refreshes` display refreshes pass, and lets go.
inline void hold(PanelSimulatorDriver &d, SimKey key, int refreshes)
{
    d.press(key);
    d.tick(refreshes);
    d.release(key);
}

// MAIN MENU up to the main-menu row's first screen (which resets), then
// CHARGE and ENTER again: back on the grid's VOLTS item. The screens passed.
inline QList<int> throughTheMainMenu(PanelSimulatorDriver &d)
{
    QList<int> passed;
    for (int i = 0; i < 6 && d.currentScreen() != 772; ++i) {
        d.click(SimKey::MainMenu);
        passed.append(d.currentScreen());
    }
    d.click(SimKey::ArrowRight);
    d.click(SimKey::Enter);
    return passed;
}

// The lock as the wizard's password-on screen leaves it.
inline void armLock(PanelSimulatorDriver &d, double password = SimInstallerCodes::INSTALLER)
{
    d.setField(QStringLiteral("passYesNo"), QStringLiteral("Yes"));
    d.setField(QStringLiteral("myPassword"), password);
}

// On the first login screen: dials the three digits of `code` with single
// presses and enters each, ending on the decision's outcome.
inline void dial(PanelSimulatorDriver &d, int code)
{
    const QString digits = QString::number(code);
    for (int i = 0; i < 3; ++i) {
        const QString field = QStringLiteral("pass%1").arg(i + 1);
        const int target = digits.mid(i, 1).toInt();
        int now = d.field(field).toInt();
        for (; now < target; ++now)
            d.click(SimKey::Up);
        for (; now > target; --now)
            d.click(SimKey::Down);
        d.click(SimKey::Enter);
    }
}

inline QStringList loginDigits(const PanelSimulatorDriver &d)
{
    return {d.text(QStringLiteral("pass1_txt")), d.text(QStringLiteral("pass2_txt")), d.text(QStringLiteral("pass3_txt"))};
}

} // namespace SimChargeFixtures
