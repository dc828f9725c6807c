#pragma once

#include <QVariantList>

#include <optional>

// The dashboard's share of the status panel's run-phase response: positions
// 0 to 5 of the run request (4115, 4116, 4117, 4118, 4119, 4130), decoded.
struct DashboardReadings
{
    static constexpr uint AUX1_ACTIVE_BIT = 0x4000;
    static constexpr uint AUX2_ACTIVE_BIT = 0x8000;

    double batteryVolts = 0;
    double inputVolts = 0;
    double batteryAmps = 0;
    double energyKWh = 0;
    double powerWatts = 0;
    uint infoFlags1 = 0;

    bool Aux1Active() const { return infoFlags1 & AUX1_ACTIVE_BIT; }
    bool Aux2Active() const { return infoFlags1 & AUX2_ACTIVE_BIT; }

    // None when the response is too short to hold the six values. A value
    // that is not a number reads as NaN (a flags word as 0).
    static std::optional<DashboardReadings> FromRunResponse(const QVariantList &values);
};
