#pragma once

#include <QDateTime>
#include <QString>

#include "simulator/engine/SimValues.h"

class PanelSimulator;
class SimRegistry;
struct SimScreenArt;

// The panel clock (instance `hour_mc`): the computer's local date and time
// shifted by the six clock offsets, shown in six digit fields. It plays by
// itself on every screen whose art places it, once per display refresh, and
// only reads: no field of the simulator changes.
//
// The shifts follow a calendar clock's setters, on the local wall-clock
// reading (so a daylight-saving change of the computer does not move it):
// seconds, minutes and hours are each added and shown in turn, every carry
// reaching the larger units, on one reading; month, day and year are each
// added and shown in turn on another. A day past the end of the new month
// rolls over into the next (31 January plus one month is 3 March), a month
// past December carries into the year. An offset that holds no number, or a
// date more than 100,000,000 days from 1 January 1970, makes its field and
// every later field of the same reading show "NaN".
class PanelClock
{
public:
    static const QString CLIP;
    static const QString HOUR, MINUTE, SECOND, MONTH, DAY, YEAR;

    struct Offsets
    {
        Sim::Number seconds = 0, minutes = 0, hours = 0, months = 0, days = 0, years = 0;
    };
    // The six texts: two digits ("07"), the year as plain digits, or "NaN".
    struct Face
    {
        QString hour, minute, second, month, day, year;
        friend bool operator==(const Face &, const Face &) = default;
    };

    static Face read(const QDateTime &localNow, const Offsets &offsets);
    // Reads the simulator's clock and offsets into the shown screen's fields.
    static void update(PanelSimulator &sim);
    // Places the clock on a screen's art, "HH:MM:SS MM/DD/YYYY" from (row, column).
    static void place(SimScreenArt &art, int row, int column);
};

void registerPanelClock(SimRegistry &registry);
