#include "simulator/screens/ScreensPanelClock.h"

#include <cmath>

#include "simulator/engine/PanelSimulator.h"

const QString PanelClock::CLIP = QStringLiteral("hour_mc");
const QString PanelClock::HOUR = QStringLiteral("myHour_txt");
const QString PanelClock::MINUTE = QStringLiteral("myMinute_txt");
const QString PanelClock::SECOND = QStringLiteral("mySecond_txt");
const QString PanelClock::MONTH = QStringLiteral("myMonth_txt");
const QString PanelClock::DAY = QStringLiteral("myDay_txt");
const QString PanelClock::YEAR = QStringLiteral("myYear_txt");

namespace {

// A reading is a count of milliseconds from 1 January 1970 on the wall
// clock, as a real; not-a-number once invalid. Within the valid range every
// count is a whole number that a real holds exactly.
constexpr double MS_PER_SECOND = 1000;
constexpr double MS_PER_MINUTE = 60 * MS_PER_SECOND;
constexpr double MS_PER_HOUR = 60 * MS_PER_MINUTE;
constexpr double MS_PER_DAY = 24 * MS_PER_HOUR;
constexpr double LIMIT_MS = 1e8 * MS_PER_DAY;
constexpr double INVALID = Sim::UNSET;

double floorDiv(double a, double b)
{
    return std::floor(a / b);
}

// The remainder taking the sign of the divisor.
double floorMod(double a, double b)
{
    return a - std::floor(a / b) * b;
}

bool isLeapYear(double year)
{
    return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0);
}

// Days from 1 January 1970 to 1 January of the year.
double dayFromYear(double year)
{
    return 365 * (year - 1970) + floorDiv(year - 1969, 4) - floorDiv(year - 1901, 100) + floorDiv(year - 1601, 400);
}

// Days of the year before the first of the month (0 = January).
double daysBeforeMonth(double month, bool leap)
{
    static constexpr int BEFORE[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return BEFORE[int(month)] + (leap && month >= 2 ? 1 : 0);
}

double timeClip(double ms)
{
    if (!std::isfinite(ms) || std::fabs(ms) > LIMIT_MS)
        return INVALID;
    return std::trunc(ms) + 0.0;
}

// The day number of the given day of the month: months past December or
// before January carry into the year, days past the month's end run on into
// the next months.
double makeDay(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
        return INVALID;
    const double y = std::trunc(year) + floorDiv(std::trunc(month), 12);
    const double m = floorMod(std::trunc(month), 12);
    return dayFromYear(y) + daysBeforeMonth(m, isLeapYear(y)) + std::trunc(date) - 1;
}

double makeTime(double hour, double minute, double second, double ms)
{
    if (!std::isfinite(hour) || !std::isfinite(minute) || !std::isfinite(second) || !std::isfinite(ms))
        return INVALID;
    return std::trunc(hour) * MS_PER_HOUR + std::trunc(minute) * MS_PER_MINUTE + std::trunc(second) * MS_PER_SECOND
        + std::trunc(ms);
}

double makeDate(double day, double time)
{
    return timeClip(day * MS_PER_DAY + time);
}

// The fields of a valid reading.
struct Fields
{
    double year, month, date, hour, minute, second, ms;
};

Fields fieldsOf(double t)
{
    if (std::isnan(t))
        return {INVALID, INVALID, INVALID, INVALID, INVALID, INVALID, INVALID};
    const double day = floorDiv(t, MS_PER_DAY);
    const double within = t - day * MS_PER_DAY;
    // The year: estimate, then correct by whole years.
    double year = std::floor(day / 365.2425) + 1970;
    while (dayFromYear(year) > day)
        --year;
    while (dayFromYear(year + 1) <= day)
        ++year;
    const bool leap = isLeapYear(year);
    const double dayOfYear = day - dayFromYear(year);
    double month = 11;
    while (daysBeforeMonth(month, leap) > dayOfYear)
        --month;
    return {year,
            month,
            dayOfYear - daysBeforeMonth(month, leap) + 1,
            std::floor(within / MS_PER_HOUR),
            std::floor(floorMod(within, MS_PER_HOUR) / MS_PER_MINUTE),
            std::floor(floorMod(within, MS_PER_MINUTE) / MS_PER_SECOND),
            floorMod(within, MS_PER_SECOND)};
}

double timeWithinDay(double t)
{
    return floorMod(t, MS_PER_DAY);
}

double dayOf(double t)
{
    return floorDiv(t, MS_PER_DAY);
}

double readingOf(const QDateTime &local)
{
    const QDate date = local.date();
    const QTime time = local.time();
    if (!date.isValid() || !time.isValid())
        return INVALID;
    return makeDate(makeDay(date.year(), date.month() - 1, date.day()), time.msecsSinceStartOfDay());
}

// Two digits below ten, the plain number text otherwise ("NaN" included).
QString twoDigits(double value)
{
    const QString text = Sim::numberText(value);
    return value < 10 ? QStringLiteral("0") + text : text;
}

} // namespace

PanelClock::Face PanelClock::read(const QDateTime &localNow, const Offsets &offsets)
{
    Face face;

    // The time reading: seconds, minutes, hours, each shifted and shown in turn.
    double t = readingOf(localNow);
    Fields f = fieldsOf(t);
    t = makeDate(dayOf(t), makeTime(f.hour, f.minute, f.second + offsets.seconds, f.ms));
    f = fieldsOf(t);
    face.second = twoDigits(f.second);
    t = makeDate(dayOf(t), makeTime(f.hour, f.minute + offsets.minutes, f.second, f.ms));
    f = fieldsOf(t);
    face.minute = twoDigits(f.minute);
    t = makeDate(dayOf(t), makeTime(f.hour + offsets.hours, f.minute, f.second, f.ms));
    f = fieldsOf(t);
    face.hour = twoDigits(f.hour);

    // The date reading: month, day, year, each shifted and shown in turn.
    double d = readingOf(localNow);
    f = fieldsOf(d);
    d = makeDate(makeDay(f.year, f.month + offsets.months, f.date), timeWithinDay(d));
    f = fieldsOf(d);
    face.month = twoDigits(f.month + 1);
    d = makeDate(makeDay(f.year, f.month, f.date + offsets.days), timeWithinDay(d));
    f = fieldsOf(d);
    face.day = twoDigits(f.date);
    d = makeDate(makeDay(f.year + offsets.years, f.month, f.date), timeWithinDay(d));
    f = fieldsOf(d);
    face.year = Sim::numberText(f.year);
    return face;
}

void PanelClock::update(PanelSimulator &sim)
{
    const SimState &v = sim.state();
    const Face face = read(sim.now(), {v.varSeconds, v.varMinutes, v.varHours, v.varMonths, v.varDays, v.varYears});
    sim.setText(HOUR, face.hour);
    sim.setText(MINUTE, face.minute);
    sim.setText(SECOND, face.second);
    sim.setText(MONTH, face.month);
    sim.setText(DAY, face.day);
    sim.setText(YEAR, face.year);
}

void PanelClock::place(SimScreenArt &art, int row, int column)
{
    art.clip(CLIP, SimPanelGeometry::cells(row, column, 19), SimClipLook::Picture)
        .field(HOUR, row, column, 2)
        .line(row, column + 2, QStringLiteral(":"))
        .field(MINUTE, row, column + 3, 2)
        .line(row, column + 5, QStringLiteral(":"))
        .field(SECOND, row, column + 6, 2)
        .field(MONTH, row, column + 9, 2)
        .line(row, column + 11, QStringLiteral("/"))
        .field(DAY, row, column + 12, 2)
        .line(row, column + 14, QStringLiteral("/"))
        .field(YEAR, row, column + 15, 4);
}

void registerPanelClock(SimRegistry &registry)
{
    registry.clipRoutine(PanelClock::CLIP, &PanelClock::update);
}
