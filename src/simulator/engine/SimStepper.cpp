#include "simulator/engine/SimStepper.h"

#include <cmath>

#include "simulator/engine/PanelSimulator.h"

double SimStepper::next(double current, double bound, double step, SimStepDirection direction, Order order,
                        bool *clamped)
{
    const bool up = direction == SimStepDirection::Up;
    const auto atOrBeyond = [&](double v) { return up ? v >= bound : v <= bound; };
    const auto moved = [&](double v) { return up ? v + step : v - step; };
    const double stepped = order == Order::TestFirst ? current : moved(current);
    const bool atBound = atOrBeyond(stepped);
    if (clamped)
        *clamped = atBound;
    if (atBound)
        return bound;
    return order == Order::TestFirst ? moved(current) : stepped;
}

void SimStepper::step(PanelSimulator &sim, SimStepDirection direction) const
{
    if (!value)
        return;
    const SimStepLimit &bound = direction == SimStepDirection::Up ? max : min;
    SimState &state = sim.state();
    const double before = state.*value;
    bool clamped = false;
    double after = next(before, bound.of(state), unit.of(state), direction, order, &clamped);
    const bool changed = !(after == before) && !(std::isnan(after) && std::isnan(before));
    const bool rounds = rounding == Rounding::EveryStep || (rounding == Rounding::WhenChanged && changed)
                        || (rounding == Rounding::WhenStepped && !clamped);
    if (round && rounds)
        after = round(after);
    state.*value = after;
    if (!field.isEmpty())
        sim.setText(field, format ? format(after) : Sim::numberText(after));
    if (afterStep)
        afterStep(sim);
}
