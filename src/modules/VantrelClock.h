#pragma once

#include <QDateTime>
#include <QtGlobal>

// The controller's clock as registers 4214 to 4218 ("CTIME0" to "CTIME2")
// hold it: 4214 with 4215 as its high word packs the time of day and the day
// of the week, 4216 with 4217 the date, 4218 the day of the year.
struct VantrelClock
{
    int second = 0;    // 0-63 as packed
    int minute = 0;    // 0-63
    int hour = 0;      // 0-31
    int dayOfWeek = 1; // 1-8
    int day = 0;       // 0-31
    int month = 0;     // 1-12 on a set clock
    int year = 0;      // 0-4095
    int dayOfYear = 0; // 0-4095

    bool operator==(const VantrelClock &) const = default;

    static VantrelClock Decode(quint32 ctime0, quint32 ctime1, quint32 ctime2);

    // The date and time the fields name; invalid when they name none (a
    // clock that was never set reads all zero).
    QDateTime DateTime() const;
};
