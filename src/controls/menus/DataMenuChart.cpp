#include "controls/menus/DataMenuChart.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "controls/VantrelDataDictionary.h"
#include "utils/TvNumberFormatter.h"

namespace {

QDateTime local(qint64 ms, const DataMenuChart::Zone &zone)
{
    return zone ? QDateTime::fromMSecsSinceEpoch(ms, *zone) : QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

qint64 startOfDay(QDate date, const DataMenuChart::Zone &zone)
{
    return (zone ? date.startOfDay(*zone) : date.startOfDay(Qt::LocalTime)).toMSecsSinceEpoch();
}

// Sunday is 0.
int weekday(QDate date)
{
    return date.dayOfWeek() % 7;
}

// How far Next looks ahead at a time when rounding takes a step back.
qint64 grainMs(int span)
{
    switch (span) {
    case DataMenuChart::SPAN_HALF_HOUR:
        return 1800 * 1000LL;
    case DataMenuChart::SPAN_HOUR:
        return 3600 * 1000LL;
    default:
        return 86400 * 1000LL;
    }
}

int validSpan(int span)
{
    return qBound(0, span, int(DataMenuChart::SPANS.size()) - 1);
}

} // namespace

const QList<DataMenuChart::TimeSpan> DataMenuChart::SPANS{
    {QStringLiteral("1/2 hour"), 1800, 1800},    {QStringLiteral("Hour"), 3600, 3600},
    {QStringLiteral("Day"), 86400, 86400},       {QStringLiteral("Week"), 604800, 604800},
    {QStringLiteral("2 Weeks"), 1209600, 604800}, {QStringLiteral("Month"), 2592000, 1209600},
};

const QList<DataMenuChart::ChartType> DataMenuChart::TYPES{
    {QStringLiteral("Line"), QStringLiteral("line")},
    {QStringLiteral("Bar"), QStringLiteral("bar")},
    {QStringLiteral("Round"), QStringLiteral("bar_round3d")},
    {QStringLiteral("Sketch"), QStringLiteral("bar_sketch")},
};

std::optional<int> DataMenuChart::TypeIndex(const QString &label)
{
    for (int i = 0; i < TYPES.size(); ++i) {
        if (TYPES[i].label == label)
            return i;
    }
    return std::nullopt;
}

std::optional<int> DataMenuChart::SpanForDuration(double seconds)
{
    for (int i = 0; i < SPANS.size(); ++i) {
        if (double(SPANS[i].seconds) == seconds)
            return i;
    }
    return std::nullopt;
}

qint64 DataMenuChart::Round(qint64 ms, int span, const Zone &zone)
{
    const QDateTime t = local(ms, zone);
    const QTime time = t.time();
    const QDate date = t.date();
    switch (validSpan(span)) {
    case SPAN_HALF_HOUR:
        // Taken off the instant rather than rebuilt from the local fields, so
        // an hour that a clock change repeats keeps its own offset.
        return ms - (qint64(time.minute() % 30) * 60 + time.second()) * 1000 - time.msec();
    case SPAN_HOUR:
        return ms - (qint64(time.minute()) * 60 + time.second()) * 1000 - time.msec();
    case SPAN_DAY:
        return startOfDay(date, zone);
    case SPAN_WEEK:
        return startOfDay(date.addDays(-weekday(date)), zone);
    case SPAN_TWO_WEEKS:
        return startOfDay(date.addDays(-2 * weekday(date)), zone);
    default:
        return startOfDay(QDate(date.year(), date.month(), 1), zone);
    }
}

qint64 DataMenuChart::Window::NextStart() const
{
    const int s = validSpan(span);
    qint64 candidate = start + SPANS[s].step * 1000;
    qint64 next = Round(candidate, s, _zone);
    // A month is at most 31 days and two weeks' rounding reaches back 12 days,
    // so this ends within a few dozen looks.
    for (int guard = 0; next <= start && guard < 64; ++guard) {
        candidate += grainMs(s);
        next = Round(candidate, s, _zone);
    }
    return next;
}

qint64 DataMenuChart::Window::PreviousStart() const
{
    return start - SPANS[validSpan(span)].step * 1000;
}

void DataMenuChart::Window::ChooseDate(QDate date)
{
    start = startOfDay(date, _zone);
    duration = 86400;
    span = SPAN_DAY;
    start = Round(start, span, _zone);
}

void DataMenuChart::Window::ChooseSpan(int newSpan)
{
    newSpan = validSpan(newSpan);
    if ((newSpan == SPAN_HOUR && duration != 1800) || (newSpan == SPAN_HALF_HOUR && duration != 3600)) {
        QDateTime t = local(start, _zone);
        const QTime time = t.time();
        t.setTime(QTime(12, time.minute(), time.second(), time.msec()));
        start = t.toMSecsSinceEpoch();
    }
    start = Round(start, newSpan, _zone);
    duration = double(SPANS[newSpan].seconds);
    span = newSpan;
}

QDate DataMenuChart::Window::StartDate() const
{
    return local(start, _zone).date();
}

LogReadRequest DataMenuChart::Window::Query(const QList<uint> &registers) const
{
    LogReadRequest query;
    query.startTime = double(start);
    query.endTime = query.startTime + double(SPANS[validSpan(span)].seconds) * 1000;
    query.registers = registers;
    query.numPoints = LOG_POINTS;
    return query;
}

int DataMenuChart::LabelSpacing(qsizetype samples, int span, QDate windowStartDate)
{
    double per = 8;
    switch (validSpan(span)) {
    case SPAN_WEEK:
        per = 7;
        break;
    case SPAN_TWO_WEEKS:
        per = 14;
        break;
    case SPAN_MONTH:
        // QDate follows the Gregorian leap rule.
        per = windowStartDate.isValid() ? windowStartDate.daysInMonth() : 30;
        break;
    default:
        break;
    }
    return int(std::ceil(double(samples) / per));
}

QStringList DataMenuChart::XAxisLabelList(const LogSeries &series, int span, qint64 windowStart, const Zone &zone)
{
    const qsizetype n = series.values.size();
    if (n == 0)
        return {};
    const int k = qMax(1, LabelSpacing(n, span, local(windowStart, zone).date()));
    QStringList labels;
    for (qsizetype i = 0; i < n; i += k) {
        const QDateTime t = local(qint64(series.values[i].timestamp), zone);
        switch (validSpan(span)) {
        case SPAN_WEEK:
        case SPAN_TWO_WEEKS:
            labels.append(QStringLiteral("%1/%2").arg(t.date().month()).arg(t.date().day()));
            break;
        case SPAN_MONTH:
            labels.append(QString::number(t.date().day()));
            break;
        default:
            labels.append(TvNumberFormatter::toFixWidthString(t.time().hour(), 2) + u':'
                          + TvNumberFormatter::toFixWidthString(t.time().minute(), 2));
            break;
        }
        for (int e = 1; e < k; ++e)
            labels.append(QString());
    }
    return labels;
}

QString DataMenuChart::XAxisLabels(const LogSeries &series, int span, qint64 windowStart, const Zone &zone)
{
    QStringList quoted;
    for (const QString &label : XAxisLabelList(series, span, windowStart, zone))
        quoted.append(u'"' + label + u'"');
    return quoted.join(u',');
}

QString DataMenuChart::Description(const QMap<uint, LogSeries> &data, const QList<uint> &order, int chartType,
                                   int span, qint64 windowStart, const Zone &zone)
{
    QList<uint> registers;
    for (uint r : order) {
        if (data.contains(r) && !registers.contains(r))
            registers.append(r);
    }
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        if (!registers.contains(it.key()))
            registers.append(it.key());
    }

    const QString element = TYPES[qBound(0, chartType, int(TYPES.size()) - 1)].element;
    QJsonArray series;
    for (uint r : registers) {
        QJsonArray values;
        for (const LogEntry &e : data[r].values) {
            if (e.value && std::isfinite(*e.value))
                values.append(*e.value);
            else
                values.append(QJsonValue::Null);
        }
        QJsonObject s{{QStringLiteral("type"), element}, {QStringLiteral("values"), values}};
        s.insert(QStringLiteral("name"), VantrelDataDictionary::GetNameByRegister(r).value_or(QString::number(r)));
        series.append(s);
    }
    // The chart needs a series to draw its axes; nothing charted draws empty ones.
    if (series.isEmpty())
        series.append(QJsonObject{{QStringLiteral("type"), element}, {QStringLiteral("values"), QJsonArray()}});

    QJsonArray labels;
    if (!registers.isEmpty()) {
        const LogSeries &first = data[registers.first()];
        // The spacing pads the last label out to k places; the chart keeps
        // to the samples.
        const QStringList list = XAxisLabelList(first, span, windowStart, zone).mid(0, first.values.size());
        for (const QString &l : list)
            labels.append(l);
    }

    // The page's controls lie over the top of the chart: a blank title keeps
    // that strip clear of the plot.
    const QJsonObject root{{QStringLiteral("title"), QStringLiteral(" ")},
                           {QStringLiteral("xAxis"), QJsonObject{{QStringLiteral("labels"), labels}}},
                           {QStringLiteral("series"), series}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

std::optional<QMap<uint, LogSeries>> DataMenuChart::LogReply(const QVariantList &response)
{
    if (response.size() != 1 || response.first().metaType() != QMetaType::fromType<QMap<uint, LogSeries>>())
        return std::nullopt;
    return response.first().value<QMap<uint, LogSeries>>();
}

std::optional<QList<LogRange>> DataMenuChart::RangesReply(const QVariantList &response)
{
    if (response.isEmpty())
        return std::nullopt;
    QList<LogRange> ranges;
    for (const QVariant &v : response) {
        if (v.metaType() != QMetaType::fromType<LogRange>())
            return std::nullopt;
        ranges.append(v.value<LogRange>());
    }
    return ranges;
}
