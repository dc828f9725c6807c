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
//                                          "bar_round3d" or "bar_sketch"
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
// Value i of every series belongs to category i; there are as many categories
// as the longest of the labels and the value lists. Bars of several bar series
// stand side by side in each category, in series order; lines pass through the
// category centres and break at null. When the range is taken from the values
// and any bar series is present, it always includes 0, where bars start.
// Members not listed here are ignored.
//
// A label text made of quoted labels joined by commas ("09:30","","") becomes
// the labels array by putting it between [ and ].

enum class ChartElementType { Line, Bar, BarRound3d, BarSketch };

struct ChartSeries
{
    ChartElementType type = ChartElementType::Line;
    QString name;
    QColor color;
    QList<std::optional<double>> values;

    bool isBar() const { return type != ChartElementType::Line; }
};

struct ChartAxis
{
    QString title;
    QStringList labels;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
};

struct ChartModel
{
    QString title;
    QColor background;
    ChartAxis xAxis;
    ChartAxis yAxis;
    QList<ChartSeries> series;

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
    // The element type names of the "type" member.
    static const QStringList ELEMENT_TYPES;
    // Largest magnitude a number of the description may have; keeps every
    // scale computation finite.
    static constexpr double MAX_MAGNITUDE = 1e100;

    static ChartParseResult Parse(const QString &description);
    static QString TypeName(ChartElementType type);
    static QColor PaletteColor(qsizetype index);
};
