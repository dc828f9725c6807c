#pragma once

class SimRegistry;

// The set-up wizard's installer password (154 off, 155 on), controller
// model (160 to 163), grid tie (166, 167), clock (171 to 176, which the
// panel menu's TIME item reuses while `timeNav` is "time") and
// daylight-saving screens (180, 181).
void registerWizardModelAndClock(SimRegistry &registry);
