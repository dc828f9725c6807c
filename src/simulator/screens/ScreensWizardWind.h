#pragma once

#include <QString>

#include <span>

class SimRegistry;

// The turbines the wizard's wind branch lists: six makers with their models,
// and the Other turbine entered by hand.
namespace SimWindTurbines {

struct Model
{
    int watts;
    int volts;
    const char *label; // of its screen in "Scene 7"
};

struct Maker
{
    const char *key;   // `manufacture`, and the label of its first model screen
    char letter;       // what it is named by on the panel, "MAKER B"
    int firstScreen;   // of its models, one screen each in table order
    std::span<const Model> models;
    const char *endLabel; // of its last model screen on lists that wrap; nullptr: no wrap
};

std::span<const Maker> makers();

QString makerName(const Maker &maker);
// What `manuNav` records for a model screen: maker letter, watts and volts,
// as "B1000W/24".
QString modelKey(const Maker &maker, const Model &model);
// The model's name on the panel: "B-1000".
QString modelName(const Maker &maker, const Model &model);

// The Other turbine's entries and the key its first screen records.
inline constexpr const char *OTHER = "other";
inline constexpr double DIAMETER_MIN = 2, DIAMETER_MAX = 20, DIAMETER_STEP = 1, DIAMETER_PROPOSED = 6;
inline constexpr double WATTS_MIN = 100, WATTS_MAX = 10000, WATTS_STEP = 10, WATTS_PROPOSED = 1500;
inline constexpr double VOLTS_MIN = 12, VOLTS_MAX = 200, VOLTS_STEP = 1, VOLTS_PROPOSED = 48;

} // namespace SimWindTurbines

// The set-up wizard's wind branch, "Scene 7": the maker grid (608-614), the
// dispatch to the chosen maker (616), the model screens (622-660), the Other
// turbine (664-679), the Brindor questions (703-724) and the consult screen
// (683) that hands over to the aux outputs.
void registerWizardWind(SimRegistry &registry);
