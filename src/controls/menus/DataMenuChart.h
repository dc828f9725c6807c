#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>

#include <optional>

#include "controls/menus/Transaction.h"
#include "modules/VantrelDataLogger.h"

// The Data menu's chart page without its widgets: the time spans and chart
// types it offers, the time window over the local log and how it moves, the
// x-axis labels of a log reply and the chart description made from it.
//
// Times are milliseconds since 1970 UTC; windows are rounded in local time,
// or in the given zone when there is one.
class DataMenuChart
{
public:
    DataMenuChart() = delete;

    using Zone = std::optional<QTimeZone>;

    static constexpr int SPAN_HALF_HOUR = 0;
    static constexpr int SPAN_HOUR = 1;
    static constexpr int SPAN_DAY = 2;
    static constexpr int SPAN_WEEK = 3;
    static constexpr int SPAN_TWO_WEEKS = 4;
    static constexpr int SPAN_MONTH = 5;

    struct TimeSpan
    {
        QString label;
        qint64 seconds; // the window's length
        qint64 step;    // how far Previous and Next move it
    };
    // In the order of the span choice.
    static const QList<TimeSpan> SPANS;

    struct ChartType
    {
        QString label;   // also what the settings entry keeps
        QString element; // the chart's series type
    };
    // In the order of the chart-type choice.
    static const QList<ChartType> TYPES;

    static constexpr int LOG_POINTS = 25;
    // Times beyond this many milliseconds either side of 1970 (about 273,000
    // years) are not dates: a stored window or a log range out there is ignored.
    static constexpr double MAX_TIME_MS = 8.64e15;
    static bool IsTime(double ms) { return ms >= -MAX_TIME_MS && ms <= MAX_TIME_MS; }

    static std::optional<int> TypeIndex(const QString &label);
    // The span whose length is the duration, if any.
    static std::optional<int> SpanForDuration(double seconds);

    // The start of the span's rounding unit that holds the time (milliseconds
    // always 0): the half hour, the hour, the day, the week from Sunday, the
    // day twice the weekday number back, the month.
    static qint64 Round(qint64 ms, int span, const Zone &zone);

    // The time window of the chart page.
    class Window
    {
    public:
        explicit Window(Zone zone = {}) : _zone(std::move(zone)) {}
        void setZone(Zone zone) { _zone = std::move(zone); }

        qint64 start = 0;
        double duration = 86400; // seconds
        int span = SPAN_DAY;

        // Where Next and Previous take the window. Next always moves it
        // forward: when rounding would take it back to where it starts (a
        // month's first day, or an earlier day for two weeks), it goes on
        // to the next start that rounding leaves ahead.
        qint64 NextStart() const;
        qint64 PreviousStart() const;
        bool NextAllowed(qint64 latest) const { return NextStart() <= latest; }
        bool PreviousAllowed(qint64 earliest) const { return PreviousStart() >= earliest; }

        void Next() { start = NextStart(); }
        void Previous() { start = PreviousStart(); }
        // A day from the calendar: that day, as a day window.
        void ChooseDate(QDate date);
        // Between the half hour and the hour the time of day stays; from any
        // other span they start at noon.
        void ChooseSpan(int newSpan);

        QDate StartDate() const;
        // A log read of the window's span from its start.
        LogReadRequest Query(const QList<uint> &registers) const;

    private:
        Zone _zone;
    };

    // The series' labels: one for every k-th sample from the first, each
    // followed by k - 1 empty ones, with k from the span (see LabelSpacing).
    static QStringList XAxisLabelList(const LogSeries &series, int span, qint64 windowStart, const Zone &zone);
    // The same as one text: each label in double quotes, joined by commas.
    static QString XAxisLabels(const LogSeries &series, int span, qint64 windowStart, const Zone &zone);
    // k for n samples: n over 8 for the spans up to a day, over 7 for a week,
    // over 14 for two weeks, over the days of the start's month for a month,
    // rounded up.
    static int LabelSpacing(qsizetype samples, int span, QDate windowStartDate);

    // The chart description (chart/ChartDescription.h) of a log reply: one
    // series per register, in the order given (registers of the reply not
    // in it follow), of the chart type's element, named by the register
    // table, labelled from the first series.
    static QString Description(const QMap<uint, LogSeries> &data, const QList<uint> &order, int chartType, int span,
                               qint64 windowStart, const Zone &zone);

    // What the root answers a log read and a valid-times request with.
    static std::optional<QMap<uint, LogSeries>> LogReply(const QVariantList &response);
    static std::optional<QList<LogRange>> RangesReply(const QVariantList &response);
};
