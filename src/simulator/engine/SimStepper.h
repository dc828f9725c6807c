#pragma once

#include <QString>

#include <functional>
#include <limits>

#include "simulator/engine/SimState.h"

class PanelSimulator;

// A bound or step of a stepped value: a constant, or a number field of the
// state that is read afresh at every step (the generic `myMin`, `myMax` and
// `myUnit` that editing screens set on entry).
class SimStepLimit
{
public:
    SimStepLimit(double constant) : _constant(constant) {}
    SimStepLimit(int constant) : _constant(constant) {} // a literal 0 is no field

    SimStepLimit(Sim::Number SimState::*field) : _field(field) {}

    double of(const SimState &state) const { return _field ? state.*_field : _constant; }

private:
    double _constant = 0;
    Sim::Number SimState::*_field = nullptr;
};

enum class SimStepDirection { Up, Down };

// The one step of every editing key, whether a hold key repeats it once per
// display refresh or a press key makes it once per press:
//
//   test first (the common routine): a value at or beyond the bound is set to
//   the bound, any other value moves by the step. A value less than one step
//   from the bound is thus stepped past it and shown there once; the next
//   step sets it back to the bound.
//   step then clamp: the value moves by the step and is then set to the
//   bound if it reached or passed it, so nothing beyond a bound is shown.
//
// Then the value is brought to its decimals (when the screen rounds: at every
// step, when it changed, or only when it moved by the step, so that a value
// set to a bound keeps the bound as it is) and written into the screen's
// value field, at every step, also at the bound.
// A value that holds no number stays so: every comparison with it fails.
struct SimStepper
{
    enum class Order { TestFirst, StepThenClamp };
    enum class Rounding { Never, EveryStep, WhenChanged, WhenStepped };

    static constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

    Sim::Number SimState::*value = nullptr;
    SimStepLimit min = -UNBOUNDED;
    SimStepLimit max = UNBOUNDED;
    SimStepLimit unit = 1.0;
    Order order = Order::TestFirst;
    Rounding rounding = Rounding::Never;
    std::function<double(double)> round;
    QString field;                          // empty: the screen shows no text
    std::function<QString(double)> format;  // unset: the shortest number text
    std::function<void(PanelSimulator &)> afterStep;

    SimStepper() = default;
    SimStepper(Sim::Number SimState::*stepped, SimStepLimit lower, SimStepLimit upper, SimStepLimit step)
        : value(stepped), min(lower), max(upper), unit(step) {}

    SimStepper &stepThenClamp() { order = Order::StepThenClamp; return *this; }
    SimStepper &rounded(std::function<double(double)> routine, Rounding when = Rounding::EveryStep)
    {
        round = std::move(routine);
        rounding = when;
        return *this;
    }
    SimStepper &shownIn(const QString &textField, std::function<QString(double)> form = {})
    {
        field = textField;
        format = std::move(form);
        return *this;
    }
    SimStepper &then(std::function<void(PanelSimulator &)> routine)
    {
        afterStep = std::move(routine);
        return *this;
    }

    // The rule alone: the value after one step toward `bound`. `clamped`,
    // when given, tells whether the value was set to the bound rather than
    // moved by the step.
    static double next(double current, double bound, double step, SimStepDirection direction, Order order,
                       bool *clamped = nullptr);

    // One step on the simulator's state and shown screen.
    void step(PanelSimulator &sim, SimStepDirection direction) const;
};
