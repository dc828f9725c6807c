#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The texts of the Data menu's energy reports, and the table of the
// controller's daily records with its decodings.
class DataMenuReports
{
public:
    DataMenuReports() = delete;

    static inline const QString SYNCHRONIZING = QStringLiteral("<font size='20'><b>Synchronizing</b></font> ");

    // Amp hours today, lifetime kWh, lifetime amp hours, float time today
    // (seconds), kWh today: the report's values come back in this order.
    static inline const QList<uint> REQUEST{4125, 4126, 4128, 4138, 4118};

    // Grouped in threes by commas, a point before the value's own decimals;
    // empty for anything that is not a finite number.
    static QString FormatNumber(const QVariant &value);
    // Seconds as hh:mm:ss, each field at least two digits, then
    // "(hh:mm:ss)"; a value that is not a number counts as 0.
    static QString FloatTime(const QVariant &seconds);

    // The two boxes' texts for the values of REQUEST, in its order.
    static QString DailyText(const QVariantList &values);
    static QString LifetimeText(const QVariantList &values);

    // Daily records: the words of one day as the controller keeps them.
    struct DailyRecord
    {
        quint16 tslow = 0;  // date: month bits 0-3, day 4-8, year - 2000 9-15
        quint16 tsHigh = 0; // time: minute bits 0-5, hour 6-10
        quint16 kwh = 0;    // tenths
        quint16 floattime = 0; // seconds
        quint16 highpower = 0; // watts
        quint16 hightemp = 0;  // tenths of a degree C
        quint16 vpv = 0;       // tenths
        quint16 vbatt = 0;     // tenths
    };

    // The states of the chain in which a record's words are read; each has
    // a waiting state one above it.
    static constexpr uint STATE_READ_KWH = 0;
    static constexpr uint STATE_READ_FLOAT_TIME = 4;
    static constexpr uint STATE_READ_HIGH_POWER = 6;
    static constexpr uint STATE_READ_HIGH_TEMP = 8;
    static constexpr uint STATE_READ_VPV = 10;
    static constexpr uint STATE_READ_VBATT = 12;
    static constexpr uint STATE_DONE = 14;
    static constexpr uint STATE_READ_DATE_1 = 15;
    static constexpr uint STATE_READ_DATE_2 = 17;

    struct DailyColumn
    {
        QString title;
        int width;
        QString field;
        uint state; // where the chain reads it
    };
    // In reading order, which is also the file's column order.
    static const QList<DailyColumn> DAILY_COLUMNS;

    // 3/7/2011
    static QString DateWord(quint16 word);
    // 9:5
    static QString TimeWord(quint16 word);
    // 01:05
    static QString HoursMinutes(double seconds);

    static QStringList DailyFields(const DailyRecord &record);
    // The column titles, then one line per record; "\n" after every line.
    static QString DailyRecordsCsv(const QList<DailyRecord> &records);
    // "Fri Aug 12 2011.csv"
    static QString DailyExportFileName(QDate today);
};
