#include "DashboardReadings.h"

#include <limits>

namespace {
double number(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : std::numeric_limits<double>::quiet_NaN();
}
} // namespace

std::optional<DashboardReadings> DashboardReadings::FromRunResponse(const QVariantList &values)
{
    if (values.size() < 6)
        return std::nullopt;
    DashboardReadings r;
    r.batteryVolts = number(values[0]);
    r.inputVolts = number(values[1]);
    r.batteryAmps = number(values[2]);
    r.energyKWh = number(values[3]);
    r.powerWatts = number(values[4]);
    r.infoFlags1 = values[5].toUInt();
    return r;
}
