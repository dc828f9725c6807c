#pragma once

class SimRegistry;
struct SimState;

// The power-curve pages of "Scene 13": the graph in amps (1103 "graph") and
// in volts (1104 "voltZ"), the curve memory with its nine spaces (1109
// "kovoMem") and the preset curves after them (1112 "def12" to 1116
// "def300i"). They page through the list and change nothing else.
void registerPowerCurveGraphs(SimRegistry &registry);

namespace PowerCurveGraphs {

// The memory spaces' steps, within the bounds the memory page sets.
bool atLastSlot(const SimState &state);
void nextSlot(SimState &state);
void previousSlot(SimState &state);

} // namespace PowerCurveGraphs
