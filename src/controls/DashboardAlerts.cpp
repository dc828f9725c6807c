#include "DashboardAlerts.h"

#include "controls/StatusPanelStates.h"
#include "modules/VantrelError.h"

namespace {
enum class Word { Flags1, Flags2 };

struct Step
{
    Word word;
    uint bit;
    quint32 alert;
    bool setWhenClear; // the lock alert shows while its bit is 0
    bool needsBatUnder8vRevision;
};

using A = VantrelError;
constexpr Step STEPS[] = {
    {Word::Flags2, 0x0004, A::ALERT_ARC_FAULT, false, false},
    {Word::Flags2, 0x0001, A::ALERT_GROUND_FAULT, false, false},
    {Word::Flags1, 0x0002, A::ALERT_EEPROM, false, false},
    {Word::Flags1, 0x0001, A::ALERT_VANTREL_TEMP, false, false},
    {Word::Flags1, 0x0100, A::ALERT_PV_LOWER_THAN_OUT, false, false},
    {Word::Flags1, 0x0200, A::ALERT_CURRENT_LIMIT, false, false},
    {Word::Flags1, 0x0400, A::ALERT_KALVOC, false, false},
    {Word::Flags2, 0x0002, A::ALERT_DEFCON_4, false, false},
    {Word::Flags2, 0x0010, A::ALERT_DEFCON_3, false, false},
    {Word::Flags2, 0x0040, A::ALERT_PARTIAL_SHADE, false, false},
    {Word::Flags2, 0x0100, A::ALERT_BAT_UNDER_8V, false, true},
    {Word::Flags2, 0x0800, A::ALERT_SHORTED_TEMP, false, false},
    {Word::Flags2, 0x1000, A::ALERT_LOCKED, true, false},
};
} // namespace

QList<DashboardAlerts::Change> DashboardAlerts::FromFlags(uint infoFlags1, uint infoFlags2,
                                                          uint appRevision)
{
    QList<Change> changes;
    changes.reserve(std::size(STEPS));
    for (const Step &s : STEPS) {
        if (s.needsBatUnder8vRevision && appRevision < BAT_UNDER_8V_FIRST_REVISION)
            continue;
        const uint word = s.word == Word::Flags1 ? infoFlags1 : infoFlags2;
        const bool bitSet = (word & s.bit) != 0;
        changes.append({s.alert, bitSet != s.setWhenClear});
    }
    return changes;
}

QString DashboardAlerts::RowIconStatus(bool anyWarningSet, bool anyErrorSet)
{
    if (anyErrorSet)
        return StatusPanelStates::STATUS_ERROR;
    if (anyWarningSet)
        return StatusPanelStates::STATUS_WARNING;
    return StatusPanelStates::STATUS_OKAY;
}
