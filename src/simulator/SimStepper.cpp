#include "simulator/SimStepper.h"

#include <cmath>

#include "simulator/PanelSimulator.h"

double SimStepper::next(double current, double bound, double step, SimStepDirection direction, Order order)
{
    const bool up = direction == SimStepDirection::Up;
    const auto atOrBeyond = [&](double v) { return up ? v >= bound : v <= bound; };
    const auto moved = [&](double v) { return up ? v + step : v - step; };
    if (order == Order::TestFirst)
        return atOrBeyond(current) ? bound : moved(current);
    const double stepped = moved(current);
    return atOrBeyond(stepped) ? bound : stepped;
}

void SimStepper::step(PanelSimulator &sim, SimStepDirection direction) const
{
    if (!value)
        return;
    const SimStepLimit &bound = direction == SimStepDirection::Up ? max : min;
    SimState &state = sim.state();
    const double before = state.*value;
    double after = next(before, bound.of(state), unit.of(state), direction, order);
    const bool changed = !(after == before) && !(std::isnan(after) && std::isnan(before));
    if (round && (rounding == Rounding::EveryStep || (rounding == Rounding::WhenChanged && changed)))
        after = round(after);
    state.*value = after;
    if (!field.isEmpty())
        sim.setText(field, format ? format(after) : Sim::numberText(after));
    if (afterStep)
        afterStep(sim);
}
