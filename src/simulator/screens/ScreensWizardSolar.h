#pragma once

#include "simulator/engine/SimRegistry.h"
#include "simulator/engine/SimScreenGroups.h"
#include "simulator/engine/SimTimeline.h"

// What the solar wizard's two screen groups share.
namespace SimSolarScreens {

// Screen N of "Scene 4" by its number on the timeline.
inline SimTarget at(SimRegistry &r, int screen)
{
    return r.screenOf(screen - SimTimeline::sceneOf(screen)->first + 1, SimSceneName::SCENE_4);
}

// A key handler's name: its role and the screen's number.
inline QString handler(const char *role, int screen)
{
    return QLatin1String(role) + QString::number(screen);
}

} // namespace SimSolarScreens
