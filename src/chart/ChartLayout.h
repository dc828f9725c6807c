#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "chart/ChartScale.h"

struct ChartModel;

// Text sizes the layout needs; measured by the renderer from its fonts, given
// by hand in tests. Zero for parts the chart does not have.
struct ChartMetrics
{
    qreal titleHeight = 0;
    qreal textHeight = 0;
    qreal yLabelWidth = 0;
    // Width of each key's text, for the named series in series order.
    QList<qreal> keyTextWidths;
};

struct ChartKeyGeometry
{
    qsizetype series = 0;
    QRectF swatch;
    QRectF text;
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

// Where every part of a chart with axes goes, in the component's coordinates.
struct ChartGeometry
{
    QSizeF size;
    ChartScale scale;
    QRectF plot;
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
    static constexpr qreal SWATCH = 12;
    static constexpr qreal KEY_SPACING = 16;
    // Share of a category's width that its bars take together.
    static constexpr qreal BAR_GROUP_SHARE = 0.7;
    // Share of its slot that one of several side-by-side bars takes.
    static constexpr qreal BAR_SHARE = 0.9;
    // How far from a line's point the pointer may be to hit it.
    static constexpr qreal POINT_HIT_RADIUS = 6;

    static ChartGeometry Compute(const ChartModel &model, const ChartScale &scale, QSizeF size,
                                 const ChartMetrics &metrics);
    // The bar under the point, else the nearest line point within
    // POINT_HIT_RADIUS; nothing outside the plot.
    static std::optional<ChartHit> HitTest(const ChartModel &model, const ChartGeometry &geometry, QPointF point);
    // "name\nlabel: value" for a hit, leaving out what the chart does not have.
    static QString ToolTip(const ChartModel &model, const ChartHit &hit);
};
