#pragma once

#include <array>

#include <QString>

#include "simulator/engine/SimRegistry.h"

// The charge menu of the main menu: its grid (820 to 826) and what the
// groups of its editors share.
void registerChargeMenu(SimRegistry &registry);

namespace SimChargeMenu {

// ENTER on a settings screen: one more data-saved popup; the screen stays.
SimHandler dataSaved();

// A settings screen of the charge menu: its art and label, MAIN MENU up one
// level to `upTo`, STATUS, and ENTER's data-saved popup.
SimScreen settingsScreen(SimRegistry &registry, int number, const QString &label, const SimTarget &upTo,
                         SimScreenArt art);

// An editor of one value whose bounds and step stand in fields of their
// own, which its screen sets on entry.
struct FieldBoundEditor
{
    int screen;
    const char *label;
    Sim::Number SimState::*value;
    Sim::Number SimState::*min;
    Sim::Number SimState::*max;
    Sim::Number SimState::*unit;

    SimStepper stepper() const { return SimStepper(value, min, max, unit); }
};

// A handler's or routine's name: its family word and the screen's number.
QString named(const char *family, int screen);

// The keys of a screen, named by the screen's number.
SimKeyMap keysOf(int screen);

// The fields of the editors that show three values on one display.
inline const std::array<QString, 3> VALUE_FIELDS{QStringLiteral("myText_txt"), QStringLiteral("myText2_txt"),
                                                 QStringLiteral("myText3_txt")};

// Three values side by side under their captions, the edited one highlighted.
SimScreenArt threeValues(int screen, const std::array<QString, 3> &captions, const std::array<QString, 3> &fields,
                         int width, std::size_t edited);

// An editor's arrows to its neighbours, by label of "Scene 13"; nullptr: nothing.
void arrows(SimScreen &screen, int number, const char *left, const char *right);

} // namespace SimChargeMenu
