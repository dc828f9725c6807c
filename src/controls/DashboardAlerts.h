#pragma once

#include <QList>
#include <QString>

// Turns the controller's two info flags words (registers 4130 and 4131) into
// alerts of the dashboard's alert set, and the set's state into the status
// row's icon. Alert ids are the alert set's single-bit ids.
class DashboardAlerts
{
public:
    static constexpr uint ALERT_VANTREL_TEMP = 0x000001;
    static constexpr uint ALERT_EEPROM = 0x000002;
    static constexpr uint ALERT_PV_LOWER_THAN_OUT = 0x000004;
    static constexpr uint ALERT_CURRENT_LIMIT = 0x000008;
    static constexpr uint ALERT_SHORTED_TEMP = 0x000040;
    static constexpr uint ALERT_DEFCON_3 = 0x000080;
    static constexpr uint ALERT_DEFCON_4 = 0x000100;
    static constexpr uint ALERT_BAT_UNDER_8V = 0x001000;
    static constexpr uint ALERT_ARC_FAULT = 0x008000;
    static constexpr uint ALERT_GROUND_FAULT = 0x010000;
    static constexpr uint ALERT_PARTIAL_SHADE = 0x020000;
    static constexpr uint ALERT_KALVOC = 0x100000;
    static constexpr uint ALERT_LOCKED = 0x400000;

    // Older firmware uses the under-8-volts bit for something else.
    static constexpr uint BAT_UNDER_8V_FIRST_REVISION = 640;

    struct Change
    {
        uint alert;
        bool set;
        friend bool operator==(const Change &, const Change &) = default;
    };

    // Every alert the flags decide, in the order they are applied: set where
    // the condition holds, cleared otherwise. The under-8-volts alert is left
    // out (untouched) for application revisions below 640.
    static QList<Change> FromFlags(uint infoFlags1, uint infoFlags2, uint appRevision);

    // "STATUS_ERROR" while an error is set, else "STATUS_WARNING" while a
    // warning is set, else "STATUS_OKAY"; informational alerts do not count.
    static QString RowIconStatus(bool anyWarningSet, bool anyErrorSet);
};
