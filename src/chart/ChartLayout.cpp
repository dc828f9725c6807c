#include "chart/ChartLayout.h"

#include <QLineF>
#include <QtMath>

#include <cmath>

#include "chart/ChartDescription.h"

namespace {
constexpr qreal SWATCH_TEXT_GAP = 4;

struct KeyItem
{
    qsizetype series;
    qsizetype category;
    qreal textWidth;
};

QList<KeyItem> keyItems(const ChartModel &model, const ChartMetrics &metrics)
{
    QList<KeyItem> items;
    const QList<ChartKeyEntry> entries = model.keys();
    for (qsizetype n = 0; n < entries.size(); ++n)
        items.append({entries.at(n).series, entries.at(n).category, metrics.keyTextWidths.value(n)});
    return items;
}

// Keys in rows that fit the width, each row centred.
QList<ChartKeyGeometry> layoutKeys(const ChartModel &model, const ChartMetrics &metrics, qreal left, qreal width,
                                   qreal &top)
{
    QList<QList<KeyItem>> rows;
    qreal rowWidth = 0;
    for (const KeyItem &item : keyItems(model, metrics)) {
        const qreal itemWidth = ChartLayout::SWATCH + SWATCH_TEXT_GAP + item.textWidth;
        if (rows.isEmpty() || rowWidth + ChartLayout::KEY_SPACING + itemWidth > width) {
            rows.emplaceBack();
            rowWidth = itemWidth;
        } else {
            rowWidth += ChartLayout::KEY_SPACING + itemWidth;
        }
        rows.last().append(item);
    }

    QList<ChartKeyGeometry> keys;
    const qreal rowHeight = qMax(metrics.textHeight, ChartLayout::SWATCH);
    for (const QList<KeyItem> &row : rows) {
        qreal total = -ChartLayout::KEY_SPACING;
        for (const KeyItem &item : row)
            total += ChartLayout::KEY_SPACING + ChartLayout::SWATCH + SWATCH_TEXT_GAP + item.textWidth;
        qreal x = left + qMax<qreal>(0, (width - total) / 2);
        for (const KeyItem &item : row) {
            ChartKeyGeometry key;
            key.series = item.series;
            key.category = item.category;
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

// A direction on the screen (y down) for an angle in radians from the top,
// clockwise.
QPointF direction(double fromTop)
{
    return QPointF(std::sin(fromTop), -std::cos(fromTop));
}

void layOutRadar(const ChartModel &model, ChartGeometry &g, const QRectF &area, const ChartMetrics &metrics)
{
    qreal labelWidth = 0;
    for (const qreal w : metrics.labelWidths)
        labelWidth = qMax(labelWidth, w);
    const bool anyLabel =
        std::any_of(model.xAxis.labels.cbegin(), model.xAxis.labels.cend(), [](const QString &l) { return !l.isEmpty(); });
    const qreal roomX = anyLabel ? labelWidth + ChartLayout::GAP : 0;
    const qreal roomY = anyLabel ? metrics.textHeight + ChartLayout::GAP : 0;
    g.radius = qMax<qreal>(0, qMin(area.width() / 2 - roomX, area.height() / 2 - roomY));
    g.centre = area.center();
    g.plot = QRectF(g.centre - QPointF(g.radius, g.radius), QSizeF(2 * g.radius, 2 * g.radius));

    const qsizetype n = model.categoryCount();
    for (qsizetype k = 0; k < n; ++k) {
        const QPointF d = direction(2 * M_PI * double(k) / double(n));
        ChartSpoke spoke;
        spoke.end = g.centre + d * g.radius;
        const QSizeF label(metrics.labelWidths.value(k), metrics.textHeight);
        const QPointF at = g.centre + d * (g.radius + ChartLayout::GAP);
        // The label stands beyond the spoke's end, on the side it points to.
        const qreal x = d.x() > 0.2 ? at.x() : d.x() < -0.2 ? at.x() - label.width() : at.x() - label.width() / 2;
        const qreal y = d.y() > 0.2 ? at.y() : d.y() < -0.2 ? at.y() - label.height() : at.y() - label.height() / 2;
        spoke.label = QRectF(QPointF(x, y), label);
        spoke.alignment = (d.x() > 0.2 ? Qt::AlignLeft : d.x() < -0.2 ? Qt::AlignRight : Qt::AlignHCenter)
                          | Qt::AlignVCenter;
        g.spokes.append(spoke);
    }
    for (const double v : g.scale.ticks())
        g.rings.append(qBound(0.0, g.scale.fraction(v), 1.0) * g.radius);
    for (const ChartSeries &series : model.series) {
        ChartSeriesGeometry sg;
        for (qsizetype k = 0; k < n; ++k) {
            const std::optional<double> v = series.values.value(k);
            sg.points.append(v ? std::optional<QPointF>(g.centre + (g.spokes.at(k).end - g.centre)
                                                                       * qBound(0.0, g.scale.fraction(*v), 1.0))
                               : std::nullopt);
        }
        g.series.append(sg);
    }
}

void layOutPie(const ChartModel &model, ChartGeometry &g, const QRectF &area)
{
    g.radius = qMax<qreal>(0, qMin(area.width(), area.height()) / 2);
    g.centre = area.center();
    g.plot = QRectF(g.centre - QPointF(g.radius, g.radius), QSizeF(2 * g.radius, 2 * g.radius));
    g.series.append(ChartSeriesGeometry{});

    const QList<std::optional<double>> &values = model.series.first().values;
    double total = 0;
    for (const std::optional<double> &v : values)
        total += v.value_or(0);
    if (!(total > 0))
        return;
    double before = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double v = values.at(i).value_or(0);
        if (!(v > 0))
            continue;
        ChartSlice slice;
        slice.category = i;
        slice.share = v / total;
        slice.startAngle = 90 - before / total * 360;
        slice.spanAngle = -slice.share * 360;
        const double middle = 2 * M_PI * (before + v / 2) / total;
        slice.labelCentre = g.centre + direction(middle) * (g.radius * ChartLayout::SLICE_LABEL_RADIUS);
        g.slices.append(slice);
        before += v;
    }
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
    g.kind = model.kind();
    if (g.kind != ChartKind::Axes) {
        const QRectF area(QPointF(left, top), QPointF(qMax(left, right), qMax(top, bottom)));
        if (g.kind == ChartKind::Radar)
            layOutRadar(model, g, area, metrics);
        else
            layOutPie(model, g, area);
        return g;
    }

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

    // Labels at least a text's height and a gap apart: every k-th tick, k a
    // divisor of the steps, so the range's ends keep theirs.
    const QList<double> values = scale.ticks();
    qsizetype stride = 1;
    if (values.size() > 2 && metrics.textHeight > 0) {
        const qsizetype steps = values.size() - 1;
        const qreal spacing = qAbs(g.yOf(values.at(1)) - g.yOf(values.at(0)));
        stride = steps;
        for (qsizetype k = 1; k < steps; ++k) {
            if (steps % k == 0 && spacing * k >= metrics.textHeight + LABEL_GAP) {
                stride = k;
                break;
            }
        }
    }
    for (qsizetype i = 0; i < values.size(); i += stride)
        g.ticks.append({g.yOf(values.at(i)), values.at(i)});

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
    if (geometry.kind == ChartKind::Pie) {
        const QPointF d = point - geometry.centre;
        if (QLineF(geometry.centre, point).length() > geometry.radius)
            return std::nullopt;
        // Degrees clockwise from the top, as the slices run.
        const qreal fromTop = std::fmod(qRadiansToDegrees(std::atan2(d.x(), -d.y())) + 360, 360);
        for (const ChartSlice &slice : geometry.slices) {
            const qreal start = 90 - slice.startAngle;
            if (fromTop >= start && fromTop < start - slice.spanAngle)
                return ChartHit{0, slice.category};
        }
        return std::nullopt;
    }
    // Points on a radar's outer ring lie on the plot's edge.
    const qreal reach = geometry.kind == ChartKind::Radar ? POINT_HIT_RADIUS : 0;
    if (!geometry.plot.adjusted(-reach, -reach, reach, reach).contains(point))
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
    QString line = label.isEmpty() ? valueText : label + QStringLiteral(": ") + valueText;
    if (model.kind() == ChartKind::Pie && value) {
        double total = 0;
        for (const std::optional<double> &v : series.values)
            total += v.value_or(0);
        if (total > 0)
            line += QStringLiteral(" (%1 %)").arg(*value / total * 100, 0, 'f', 1);
    }
    lines.append(line);
    return lines.join(QLatin1Char('\n'));
}
