#include "modules/VantrelInfo.h"

#include "utils/NumberConversion.h"

VantrelInfo::VantrelInfo(const Limits &limits)
    : _name(QString::fromLatin1(limits.name))
    , _maxVoltage(limits.maxVoltage)
    , _maxCurrent(limits.maxCurrent)
    , _kalvocLimit(limits.kalvocLimit)
    , _vbattMax(limits.vbattMax)
    , _aux1VoltsHigh(limits.aux1VoltsHigh)
    , _aux2VoltsHi(limits.aux2VoltsHi)
    , _maxWindPowerTable(limits.maxWindPowerTable)
    , _aux1VoltesHiPv(limits.aux1VoltesHiPv)
    , _aux2VoltsHiPv(limits.aux2VoltsHiPv)
    , _absorbVoltsMax(limits.absorbVoltsMax)
    , _eqVoltsMax(limits.eqVoltsMax)
    , _currentLimitTable(limits.currentLimits)
{
}

quint32 VantrelInfo::GetOutputCurrentLimit(double volts) const
{
    const quint32 nominal = NumberConversion::toUint32(volts);
    for (const CurrentLimitRow &row : _currentLimitTable) {
        if (row.battMin <= nominal && nominal <= row.battMax)
            return row.limit;
    }
    return 0;
}

// The aux voltage bounds are the Kalvoc limit plus 60, and the wind table's
// maximum is the Kalvoc limit.
VantrelInfo150::VantrelInfo150()
    : VantrelInfo({"150", 150, 60, 151, 72, 211, 211, 151, 225, 225, 100, 100, {{12, 12, 96}, {24, 24, 94}, {36, 72, 86}}})
{
}

VantrelInfo200::VantrelInfo200()
    : VantrelInfo({"200", 200, 60, 201, 72, 261, 261, 201, 225, 225, 100, 100,
                   {{12, 12, 79}, {24, 24, 78}, {36, 48, 78}, {60, 72, 65}}})
{
}

VantrelInfo250::VantrelInfo250()
    : VantrelInfo({"250", 250, 60, 251, 72, 311, 311, 251, 350, 350, 100, 100,
                   {{12, 12, 61}, {24, 24, 62}, {36, 48, 55}, {60, 72, 43}}})
{
}

VantrelInfo250qx::VantrelInfo250qx()
    : VantrelInfo({"251", 250, 60, 251, 120, 311, 311, 251, 350, 350, 150, 150,
                   {{12, 12, 56}, {24, 24, 58}, {36, 48, 50}, {60, 120, 35}}})
{
}

VantrelInfo600::VantrelInfo600()
    : VantrelInfo({"600", 600, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}})
{
}

VantrelInfoUnknown::VantrelInfoUnknown()
    : VantrelInfo({"Unknown", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}})
{
}
