#include "controls/menus/DataMenuReports.h"

#include <QLocale>

#include <cmath>

#include "utils/TvNumberFormatter.h"

namespace {

std::optional<double> numberOf(const QVariant &value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString shortest(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

const QList<DataMenuReports::DailyColumn> DataMenuReports::DAILY_COLUMNS{
    {QStringLiteral("Date"), 80, QStringLiteral("tslow"), STATE_READ_DATE_1},
    {QStringLiteral("Time"), 50, QStringLiteral("tsHigh"), STATE_READ_DATE_2},
    {QStringLiteral("kWh"), 40, QStringLiteral("kwh"), STATE_READ_KWH},
    {QStringLiteral("Float Time (h:m)"), 50, QStringLiteral("floattime"), STATE_READ_FLOAT_TIME},
    {QStringLiteral("High Power (kW)"), 50, QStringLiteral("highpower"), STATE_READ_HIGH_POWER},
    {QStringLiteral("High Temp (C)"), 40, QStringLiteral("hightemp"), STATE_READ_HIGH_TEMP},
    {QStringLiteral("Vin"), 40, QStringLiteral("vpv"), STATE_READ_VPV},
    {QStringLiteral("Vbatt"), 40, QStringLiteral("vbatt"), STATE_READ_VBATT},
};

QString DataMenuReports::FormatNumber(const QVariant &value)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Whole numbers from the register table stay exact.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int
        || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong)
        return english.toString(value.toLongLong());
    const std::optional<double> d = numberOf(value);
    if (!d)
        return {};
    return english.toString(*d, 'f', QLocale::FloatingPointShortest);
}

QString DataMenuReports::FloatTime(const QVariant &seconds)
{
    const double s = numberOf(seconds).value_or(0);
    return HoursMinutes(s) + u':' + TvNumberFormatter::toFixWidthString(std::trunc(std::fmod(s, 60)), 2)
           + QStringLiteral("(hh:mm:ss)");
}

QString DataMenuReports::DailyText(const QVariantList &values)
{
    // "Kilowatt Hours" as in the lifetime box beside it.
    return QStringLiteral("<b><u>Daily Values</u></b><br/>") + QStringLiteral("<b>Kilowatt Hours: </b>")
           + FormatNumber(values.value(4)) + QStringLiteral("<br/>") + QStringLiteral("<b>Amp Hours: </b> ")
           + FormatNumber(values.value(0)) + QStringLiteral("<br/>") + QStringLiteral("<b>Float Time: </b> ")
           + FloatTime(values.value(3));
}

QString DataMenuReports::LifetimeText(const QVariantList &values)
{
    return QStringLiteral("<b><u>Lifetime Values</u></b><br/>") + QStringLiteral("<b>Kilowatt Hours: </b>")
           + FormatNumber(values.value(1)) + QStringLiteral("<br/>") + QStringLiteral("<b>Amp Hours: </b> ")
           + FormatNumber(values.value(2));
}

QString DataMenuReports::DateWord(quint16 word)
{
    const uint month = word & 0xF;
    const uint day = (word >> 4) & 0x1F;
    const uint year = 2000 + (word >> 9);
    return QStringLiteral("%1/%2/%3").arg(month).arg(day).arg(year);
}

QString DataMenuReports::TimeWord(quint16 word)
{
    const uint minute = word & 0x3F;
    const uint hour = (word >> 6) & 0x1F;
    return QStringLiteral("%1:%2").arg(hour).arg(minute);
}

QString DataMenuReports::HoursMinutes(double seconds)
{
    const double hours = std::trunc(seconds / 3600);
    const double minutes = std::fmod(std::trunc(seconds / 60), 60);
    return TvNumberFormatter::toFixWidthString(hours, 2) + u':' + TvNumberFormatter::toFixWidthString(minutes, 2);
}

QStringList DataMenuReports::DailyFields(const DailyRecord &r)
{
    return {DateWord(r.tslow),
            TimeWord(r.tsHigh),
            shortest(r.kwh / 10.0),
            HoursMinutes(r.floattime),
            shortest(r.highpower / 1000.0),
            shortest(r.hightemp / 10.0),
            shortest(r.vpv / 10.0),
            shortest(r.vbatt / 10.0)};
}

QString DataMenuReports::DailyRecordsCsv(const QList<DailyRecord> &records)
{
    QStringList titles;
    for (const DailyColumn &c : DAILY_COLUMNS)
        titles.append(c.title);
    QString text = titles.join(u',') + u'\n';
    for (const DailyRecord &r : records)
        text += DailyFields(r).join(u',') + u'\n';
    return text;
}

QString DataMenuReports::DailyExportFileName(QDate today)
{
    return QLocale::c().toString(today, QStringLiteral("ddd MMM d yyyy")) + QStringLiteral(".csv");
}
