#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The chart component's description format, one JSON object:
//
//   {
//     "title":      "Battery Voltage",     optional text above the chart
//     "background": "#ffffff",             optional colour, white by default
//     "xAxis": {                           optional
//       "title":  "Time",                  optional text under the labels
//       "labels": ["09:30", "", "", ""]    optional, one text per category;
//                                          "" leaves a category unlabelled
//     },
//     "yAxis": {                           optional
//       "title": "Volts",                  optional, drawn upright at the left
//       "min": 0, "max": 60,               optional; from the values when absent
//       "step": 10                         optional tick step, > 0; a nice step
//                                          of about five ticks when absent
//     },
//     "series": [                          required, at least one
//       {
//         "type":   "line",                required: "line", "bar",
//                                          "bar_round3d", "bar_sketch",
//                                          "radar" or "pie"
//         "name":   "Battery Voltage",     optional; named series get a key
//                                          above the plot and name their tooltips
//         "color":  "#3366cc",             optional; #rgb, #rrggbb, #aarrggbb or
//                                          an SVG colour name; by default one
//                                          of a palette by the series' position
//         "values": [12.5, 12.7, null]     required; numbers, null where there
//                                          is no sample
//       }
//     ]
//   }
//
// The series' types choose the chart:
//
// - A chart with axes ("line" and the bar types, mixed as wished). Value i of
//   every series belongs to category i; there are as many categories as the
//   longest of the labels and the value lists. Bars of several bar series
//   stand side by side in each category, in series order; lines pass through
//   the category centres and break at null. When the range is taken from the
//   values and any bar series is present, it always includes 0, where bars
//   start.
// - A radar chart ("radar" series only): one spoke per category, at least
//   three, clockwise from the top and labelled with the x axis labels; each
//   series is a closed outline over the spokes, breaking at null, filled
//   lightly where it has no gap. The y axis gives the rings: the centre is its
//   minimum, which includes 0 when the range is taken from the values.
// - A pie chart (exactly one "pie" series): value i is the slice of category
//   i, clockwise from the top, labelled with its share; slices take the
//   palette's colours in order ("color" is not used), the x axis labels name
//   them in a key, and null or 0 makes no slice. Values may not be negative.
//   The axes' other members are not used.
//
// Members not listed here are ignored.
enum class ChartElementType { Line, Bar, BarRound3d, BarSketch, Radar, Pie };

enum class ChartKind { Axes, Radar, Pie };

struct ChartSeries
{
    ChartElementType type = ChartElementType::Line;
    QString name;
    QColor color;
    QList<std::optional<double>> values;

    bool isBar() const
    {
        return type == ChartElementType::Bar || type == ChartElementType::BarRound3d
            || type == ChartElementType::BarSketch;
    }
};

struct ChartAxis
{
    QString title;
    QStringList labels;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
};

// What one key of a chart names: a named series, or a pie's labelled slice.
struct ChartKeyEntry
{
    qsizetype series = 0;
    qsizetype category = -1; // -1: the series itself
    QString text;
};

struct ChartModel
{
    QString title;
    QColor background;
    ChartAxis xAxis;
    ChartAxis yAxis;
    QList<ChartSeries> series;

    ChartKind kind() const;
    // The keys above the chart, in order.
    QList<ChartKeyEntry> keys() const;
    qsizetype categoryCount() const;
    qsizetype barSeriesCount() const;
};

// Why a description cannot be drawn. For text that is not JSON the error also
// has its position (offset in characters, line and column from 1) and the
// description's lines up to and including the line of the error.
struct ChartError
{
    QString message;
    qsizetype offset = -1;
    int line = 0;
    int column = 0;
    QStringList lines;

    bool hasPosition() const { return offset >= 0; }
};

struct ChartParseResult
{
    std::optional<ChartModel> model;
    ChartError error;

    bool ok() const { return model.has_value(); }
};

class ChartDescription
{
public:
    // The element type names of the "type" member, and those of them that
    // make a chart with axes.
    static const QStringList ELEMENT_TYPES;
    static const QStringList AXES_TYPES;
    static constexpr qsizetype RADAR_MIN_CATEGORIES = 3;
    // Largest magnitude a number of the description may have; keeps every
    // scale computation finite.
    static constexpr double MAX_MAGNITUDE = 1e100;

    static ChartParseResult Parse(const QString &description);
    static QString TypeName(ChartElementType type);
    static QColor PaletteColor(qsizetype index);
};
