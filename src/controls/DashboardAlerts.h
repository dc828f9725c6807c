#pragma once

#include <QList>
#include <QString>

// Turns the controller's two info flags words (registers 4130 and 4131) into
// alerts of the dashboard's alert set (VantrelError ids), and the set's state
// into the status row's icon.
class DashboardAlerts
{
public:
    // The under-8-volts bit counts from this application revision on.
    static constexpr uint BAT_UNDER_8V_FIRST_REVISION = 640;

    struct Change
    {
        quint32 alert;
        bool set;
        friend bool operator==(const Change &, const Change &) = default;
    };

    // Every alert the flags decide, in the order they are applied: set where
    // the condition holds, cleared otherwise. The under-8-volts alert is left
    // out (untouched) for application revisions below 640.
    static QList<Change> FromFlags(uint infoFlags1, uint infoFlags2, uint appRevision);

    // STATUS_ERROR while an error is set, else STATUS_WARNING while a warning
    // is set, else STATUS_OKAY; informational alerts do not count.
    static QString RowIconStatus(bool anyWarningSet, bool anyErrorSet);
};
