#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>

#include "chart/ChartLayout.h"

class QPainter;
struct ChartError;
struct ChartSeries;
struct ChartModel;

// Draws a parsed description, or the panel that says why one cannot be drawn.
class ChartRenderer
{
public:
    static constexpr QRgb GRID_COLOR = 0xe2e2e2;
    static constexpr QRgb AXIS_COLOR = 0x606060;
    static constexpr QRgb ERROR_BACKGROUND = 0xfdf2f2;
    static constexpr QRgb ERROR_COLOR = 0xb03a2e;
    static constexpr qreal LINE_WIDTH = 2;
    static constexpr qreal DOT_RADIUS = 3;
    static constexpr qreal ROUND_CAP_MAX_HEIGHT = 14;
    // Greatest shift of a sketched outline from the bar's true edge.
    static constexpr qreal SKETCH_JITTER = 2;
    // Opacity of a radar outline's fill.
    static constexpr qreal RADAR_FILL_ALPHA = 0.18;
    static constexpr QRgb EMPTY_PIE_COLOR = 0xd8d8d8;

    static ChartGeometry Layout(const ChartModel &model, QSizeF size, const QFont &font);
    static void Paint(QPainter &painter, const ChartModel &model, const ChartGeometry &geometry, const QFont &font);
    static void PaintError(QPainter &painter, const ChartError &error, QSizeF size, const QFont &font);

    // A pie slice's colour by its category: the palette, lighter on each
    // round through it, so that neighbours never share a colour.
    static QColor SliceColor(qsizetype category, qsizetype categories);

private:
    static QFont titleFont(const QFont &font);
    static void paintKeys(QPainter &painter, const ChartModel &model, const ChartGeometry &geometry,
                          const QColor &text);
    static void paintAxes(QPainter &painter, const ChartModel &model, const ChartGeometry &geometry,
                          const QFont &font, const QColor &text);
    static void paintRadar(QPainter &painter, const ChartModel &model, const ChartGeometry &geometry,
                           const QFont &font, const QColor &text);
    static void paintPie(QPainter &painter, const ChartModel &model, const ChartGeometry &geometry,
                         const QFont &font);
    static void paintBar(QPainter &painter, const ChartSeries &series, const QRectF &bar, bool downwards,
                         quint32 seed);
    static void paintLine(QPainter &painter, const ChartSeries &series, const ChartSeriesGeometry &geometry);
};
