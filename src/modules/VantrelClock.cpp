#include "modules/VantrelClock.h"

VantrelClock VantrelClock::Decode(quint32 ctime0, quint32 ctime1, quint32 ctime2)
{
    VantrelClock c;
    c.second = int(ctime0 & 0x3Fu);
    c.minute = int((ctime0 & 0x3F00u) >> 8);
    c.hour = int((ctime0 & 0x1F0000u) >> 16);
    c.dayOfWeek = int((ctime0 & 0x7000000u) >> 24) + 1;
    c.day = int(ctime1 & 0x1Fu);
    c.month = int((ctime1 & 0xF00u) >> 8);
    c.year = int((ctime1 & 0xFFF0000u) >> 16);
    c.dayOfYear = int(ctime2 & 0xFFFu);
    return c;
}

QDateTime VantrelClock::DateTime() const
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}
