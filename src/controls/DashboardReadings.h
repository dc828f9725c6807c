#pragma once

#include <QVariantList>

#include <optional>

#include "modules/VantrelAux.h"

// The dashboard's share of the status panel's run-phase response: positions
// 0 to 5 of the run request (4115, 4116, 4117, 4118, 4119, 4130), decoded.
struct DashboardReadings
{
    double batteryVolts = 0;
    double inputVolts = 0;
    double batteryAmps = 0;
    double energyKWh = 0;
    double powerWatts = 0;
    uint infoFlags1 = 0;

    bool Aux1Active() const { return VantrelAux::GetAux1Active(infoFlags1); }
    bool Aux2Active() const { return VantrelAux::GetAux2Active(infoFlags1); }

    // None when the response is too short to hold the six values. A value
    // that is not a number reads as NaN (a flags word as 0).
    static std::optional<DashboardReadings> FromRunResponse(const QVariantList &values);
};
