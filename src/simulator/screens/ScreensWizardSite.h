#pragma once

class SimRegistry;

// The set-up wizard's site: the world map (185) and the regional maps of the
// lower 48 states, Canada, Alaska and Hawaii (186-189) with their cross-hairs,
// the latitude and longitude screens (193, 194), and today's sunrise and
// sunset at the site (198).
void registerWizardSite(SimRegistry &registry);
