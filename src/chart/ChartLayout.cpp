#include "chart/ChartLayout.h"

#include <QLineF>

#include "chart/ChartDescription.h"

namespace {
constexpr qreal SWATCH_TEXT_GAP = 4;

// Keys in rows that fit the width, each row centred.
QList<ChartKeyGeometry> layoutKeys(const ChartModel &model, const ChartMetrics &metrics, qreal left, qreal width,
                                   qreal &top)
{
    struct Item
    {
        qsizetype series;
        qreal textWidth;
    };
    QList<QList<Item>> rows;
    qreal rowWidth = 0;
    qsizetype named = 0;
    for (qsizetype s = 0; s < model.series.size(); ++s) {
        if (model.series.at(s).name.isEmpty())
            continue;
        const qreal textWidth = metrics.keyTextWidths.value(named++);
        const qreal itemWidth = ChartLayout::SWATCH + SWATCH_TEXT_GAP + textWidth;
        if (rows.isEmpty() || rowWidth + ChartLayout::KEY_SPACING + itemWidth > width) {
            rows.emplaceBack();
            rowWidth = itemWidth;
        } else {
            rowWidth += ChartLayout::KEY_SPACING + itemWidth;
        }
        rows.last().append({s, textWidth});
    }

    QList<ChartKeyGeometry> keys;
    const qreal rowHeight = qMax(metrics.textHeight, ChartLayout::SWATCH);
    for (const QList<Item> &row : rows) {
        qreal total = -ChartLayout::KEY_SPACING;
        for (const Item &item : row)
            total += ChartLayout::KEY_SPACING + ChartLayout::SWATCH + SWATCH_TEXT_GAP + item.textWidth;
        qreal x = left + qMax<qreal>(0, (width - total) / 2);
        for (const Item &item : row) {
            ChartKeyGeometry key;
            key.series = item.series;
            key.swatch = QRectF(x, top + (rowHeight - ChartLayout::SWATCH) / 2, ChartLayout::SWATCH,
                                ChartLayout::SWATCH);
            key.text = QRectF(key.swatch.right() + SWATCH_TEXT_GAP, top, item.textWidth, rowHeight);
            keys.append(key);
            x = key.text.right() + ChartLayout::KEY_SPACING;
        }
        top += rowHeight;
    }
    if (!rows.isEmpty())
        top += ChartLayout::GAP;
    return keys;
}
} // namespace

qreal ChartGeometry::yOf(double value) const
{
    const double span = scale.max - scale.min;
    const double fraction = span > 0 ? (value - scale.min) / span : 0;
    return plot.bottom() - fraction * plot.height();
}

ChartGeometry ChartLayout::Compute(const ChartModel &model, const ChartScale &scale, QSizeF size,
                                   const ChartMetrics &metrics)
{
    ChartGeometry g;
    g.size = size;
    g.scale = scale;

    qreal top = MARGIN;
    qreal bottom = size.height() - MARGIN;
    qreal left = MARGIN;
    const qreal right = size.width() - MARGIN;
    const qreal width = qMax<qreal>(0, right - left);

    if (!model.title.isEmpty()) {
        g.title = QRectF(left, top, width, metrics.titleHeight);
        top += metrics.titleHeight + GAP;
    }
    g.keys = layoutKeys(model, metrics, left, width, top);

    if (!model.xAxis.title.isEmpty()) {
        g.xTitle = QRectF(left, bottom - metrics.textHeight, width, metrics.textHeight);
        bottom -= metrics.textHeight + GAP;
    }
    const bool anyLabel =
        std::any_of(model.xAxis.labels.cbegin(), model.xAxis.labels.cend(), [](const QString &l) { return !l.isEmpty(); });
    bottom -= TICK_LENGTH + (anyLabel ? metrics.textHeight : 0);
    bottom = qMax(bottom, top);

    if (!model.yAxis.title.isEmpty()) {
        g.yTitle = QRectF(left, top, metrics.textHeight, bottom - top);
        left += metrics.textHeight + GAP;
    }
    left += metrics.yLabelWidth + TICK_LENGTH + 2;
    g.plot = QRectF(QPointF(left, top), QPointF(qMax(left, right), bottom));

    for (const double v : scale.ticks())
        g.ticks.append({g.yOf(v), v});

    const qsizetype categories = model.categoryCount();
    g.categoryWidth = categories > 0 ? g.plot.width() / categories : 0;
    for (qsizetype i = 0; i < categories; ++i)
        g.categoryCentres.append(g.plot.left() + g.categoryWidth * (i + 0.5));
    g.baseline = qBound(g.plot.top(), g.yOf(0), g.plot.bottom());

    const qsizetype barSeries = model.barSeriesCount();
    const qreal group = g.categoryWidth * BAR_GROUP_SHARE;
    const qreal slot = barSeries > 0 ? group / barSeries : 0;
    const qreal barWidth = barSeries > 1 ? slot * BAR_SHARE : slot;
    qsizetype barIndex = 0;
    for (const ChartSeries &series : model.series) {
        ChartSeriesGeometry sg;
        const qreal offset = -group / 2 + barIndex * slot + (slot - barWidth) / 2;
        for (qsizetype i = 0; i < categories; ++i) {
            const std::optional<double> v = series.values.value(i);
            if (series.isBar()) {
                std::optional<QRectF> bar;
                if (v) {
                    const qreal y = qBound(g.plot.top(), g.yOf(*v), g.plot.bottom());
                    const qreal x = g.categoryCentres.at(i) + offset;
                    bar = QRectF(QPointF(x, qMin(y, g.baseline)), QPointF(x + barWidth, qMax(y, g.baseline)));
                }
                sg.bars.append(bar);
            } else {
                sg.points.append(v ? std::optional<QPointF>(QPointF(g.categoryCentres.at(i), g.yOf(*v)))
                                   : std::nullopt);
            }
        }
        if (series.isBar())
            ++barIndex;
        g.series.append(sg);
    }
    return g;
}

std::optional<ChartHit> ChartLayout::HitTest(const ChartModel &model, const ChartGeometry &geometry, QPointF point)
{
    if (!geometry.plot.contains(point))
        return std::nullopt;

    // Lines are drawn over the bars, so they are hit first.
    std::optional<ChartHit> nearest;
    qreal nearestDistance = POINT_HIT_RADIUS;
    for (qsizetype s = 0; s < geometry.series.size(); ++s) {
        const QList<std::optional<QPointF>> &points = geometry.series.at(s).points;
        for (qsizetype i = 0; i < points.size(); ++i) {
            if (!points.at(i))
                continue;
            const qreal distance = QLineF(point, *points.at(i)).length();
            if (distance <= nearestDistance) {
                nearestDistance = distance;
                nearest = ChartHit{s, i};
            }
        }
    }
    if (nearest)
        return nearest;

    for (qsizetype s = 0; s < geometry.series.size() && s < model.series.size(); ++s) {
        const QList<std::optional<QRectF>> &bars = geometry.series.at(s).bars;
        for (qsizetype i = 0; i < bars.size(); ++i) {
            if (bars.at(i) && bars.at(i)->contains(point))
                return ChartHit{s, i};
        }
    }
    return std::nullopt;
}

QString ChartLayout::ToolTip(const ChartModel &model, const ChartHit &hit)
{
    const ChartSeries &series = model.series.at(hit.series);
    const std::optional<double> value = series.values.value(hit.category);
    const QString valueText = value ? QString::number(*value, 'g', 10) : QString();
    QStringList lines;
    if (!series.name.isEmpty())
        lines.append(series.name);
    const QString label = model.xAxis.labels.value(hit.category);
    lines.append(label.isEmpty() ? valueText : label + QStringLiteral(": ") + valueText);
    return lines.join(QLatin1Char('\n'));
}
