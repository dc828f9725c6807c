#pragma once

#include <QString>
#include <QVariant>

#include <optional>

#include "simulator/engine/SimStepper.h"

class SimRegistry;

// The mode menu of "Scene 13": the MPPT ON/OFF page (832 "mppt", its twin
// 833 "mppt2"), the operating-function page (837 "funct", behind the
// installer lock, and its twin 838 "funct2"), the VOC percentage and sweep
// interval pages (841 "mppt%", 845 "pvVocInterval"), the function set-up
// (852 "funcSetup") and the interval and depth pages that nothing opens
// (857 "interval", 861 "depthWatts").
void registerModeMenu(SimRegistry &registry);

namespace ModeMenu {

// What the function page's up and down store for the function chosen: the
// right soft key's caption and the label it opens.
struct FunctionRow
{
    QString caption;
    QString opens;
};

// The row of a function index, 0 to 3; none for any other value.
std::optional<FunctionRow> functionRow(double index);

// A number the mode lists keep untyped; not-a-number while unset.
double numberOf(const QVariant &value);

// One step of a list index within 0 and `last`, without wrapping.
double stepIndex(double index, double last, SimStepDirection direction);

// A sweep value as the pages show it: two digits, "07" for 7.
QString twoDigits(double value);

} // namespace ModeMenu
