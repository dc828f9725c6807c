#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "chart/ChartDescription.h"
#include "chart/ChartScale.h"

// Text sizes the layout needs; measured by the renderer from its fonts, given
// by hand in tests. Zero for parts the chart does not have.
struct ChartMetrics
{
    qreal titleHeight = 0;
    qreal textHeight = 0;
    qreal yLabelWidth = 0;
    // Width of each key's text, in the order of the model's keys().
    QList<qreal> keyTextWidths;
    // Width of each x axis label, in category order (a radar chart places
    // them round its spokes).
    QList<qreal> labelWidths;
};

struct ChartKeyGeometry
{
    qsizetype series = 0;
    qsizetype category = -1; // a pie's slice; -1: the key names the series
    QRectF swatch;
    QRectF text;
};

// One spoke of a radar chart: from the centre to `end`, its label in `label`.
struct ChartSpoke
{
    QPointF end;
    QRectF label;
    Qt::Alignment alignment;
};

// One slice of a pie chart. Angles in degrees as QPainter takes them: 0 at
// three o'clock, counter-clockwise; slices run clockwise, so spans are
// negative.
struct ChartSlice
{
    qsizetype category = 0;
    double share = 0; // of the total, 0 to 1
    qreal startAngle = 0;
    qreal spanAngle = 0;
    QPointF labelCentre;
};

struct ChartSeriesGeometry
{
    // One entry per category; nullopt where the series has no value. Bar
    // series fill `bars`, line series fill `points`.
    QList<std::optional<QRectF>> bars;
    QList<std::optional<QPointF>> points;
};

struct ChartTick
{
    qreal y = 0;
    double value = 0;
};

// Where every part of a chart goes, in the component's coordinates. A chart
// with axes uses the plot, ticks, categories and baseline; a radar chart its
// centre, radius, spokes and rings (and points, one list per series); a pie
// its centre, radius and slices. `plot` bounds the drawing of each.
struct ChartGeometry
{
    ChartKind kind = ChartKind::Axes;
    QSizeF size;
    ChartScale scale;
    QRectF plot;
    QPointF centre;
    qreal radius = 0;
    QList<ChartSpoke> spokes;
    // Ring radii, one per tick, innermost first.
    QList<qreal> rings;
    QList<ChartSlice> slices;
    QRectF title;
    QRectF xTitle;
    QRectF yTitle;
    QList<ChartKeyGeometry> keys;
    QList<ChartTick> ticks;
    QList<qreal> categoryCentres;
    qreal categoryWidth = 0;
    qreal baseline = 0;
    QList<ChartSeriesGeometry> series;

    qreal yOf(double value) const;
};

struct ChartHit
{
    qsizetype series = 0;
    qsizetype category = 0;
};

class ChartLayout
{
public:
    static constexpr qreal MARGIN = 10;
    static constexpr qreal GAP = 6;
    static constexpr qreal TICK_LENGTH = 4;
    // The least room between two y axis labels.
    static constexpr qreal LABEL_GAP = 2;
    static constexpr qreal SWATCH = 12;
    static constexpr qreal KEY_SPACING = 16;
    // Share of a category's width that its bars take together.
    static constexpr qreal BAR_GROUP_SHARE = 0.7;
    // Share of its slot that one of several side-by-side bars takes.
    static constexpr qreal BAR_SHARE = 0.9;
    // How far from a line's point the pointer may be to hit it.
    static constexpr qreal POINT_HIT_RADIUS = 6;
    // Where a pie slice's share stands, as a part of the radius.
    static constexpr qreal SLICE_LABEL_RADIUS = 0.62;
    // Slices below this share carry no label inside.
    static constexpr double SLICE_LABEL_MIN_SHARE = 0.04;

    static ChartGeometry Compute(const ChartModel &model, const ChartScale &scale, QSizeF size,
                                 const ChartMetrics &metrics);
    // The bar (or pie slice) under the point, else the nearest line or
    // radar point within POINT_HIT_RADIUS; nothing outside the plot.
    static std::optional<ChartHit> HitTest(const ChartModel &model, const ChartGeometry &geometry, QPointF point);
    // "name\nlabel: value" for a hit, leaving out what the chart does not
    // have; a pie slice adds its share.
    static QString ToolTip(const ChartModel &model, const ChartHit &hit);
};
