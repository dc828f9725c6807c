#include "chart/ChartRenderer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "chart/ChartDescription.h"

namespace {
constexpr qreal SKETCH_HATCH_SPACING = 7;
constexpr qreal SKETCH_HATCH_WIDTH = 2.5;

QColor textColorOn(const QColor &background)
{
    return background.lightness() < 128 ? QColor(0xeeeeee) : QColor(0x333333);
}

// Same numbers on every run, so sketched bars look the same in every picture.
quint32 mix(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

qreal jitter(quint32 seed, quint32 k)
{
    return (mix(seed * 131U + k) % 2001U / 1000.0 - 1.0) * ChartRenderer::SKETCH_JITTER;
}

void paintSketchOutline(QPainter &painter, const QRectF &r, quint32 seed)
{
    const QPointF corners[] = {r.bottomLeft(), r.topLeft(), r.topRight(), r.bottomRight()};
    for (quint32 pass = 0; pass < 2; ++pass) {
        QPainterPath path;
        quint32 k = pass * 16;
        auto shaken = [&](QPointF p) {
            const qreal dx = jitter(seed, k++);
            const qreal dy = jitter(seed, k++);
            return p + QPointF(dx, dy);
        };
        const QPointF start = shaken(corners[0]);
        path.moveTo(start);
        for (int i = 1; i <= 3; ++i) {
            const QPointF from = corners[i - 1];
            const QPointF to = corners[i];
            path.quadTo(shaken((from + to) / 2), shaken(to));
        }
        painter.drawPath(path);
    }
}
} // namespace

QFont ChartRenderer::titleFont(const QFont &font)
{
    QFont title = font;
    title.setBold(true);
    if (font.pointSizeF() > 0)
        title.setPointSizeF(font.pointSizeF() * 1.3);
    else
        title.setPixelSize(qRound(font.pixelSize() * 1.3));
    return title;
}

ChartGeometry ChartRenderer::Layout(const ChartModel &model, QSizeF size, const QFont &font)
{
    const ChartScale scale = ChartScale::For(model);
    const QFontMetricsF fm(font);
    ChartMetrics metrics;
    metrics.textHeight = fm.height();
    if (!model.title.isEmpty())
        metrics.titleHeight = QFontMetricsF(titleFont(font)).height();
    for (const double v : scale.ticks())
        metrics.yLabelWidth = qMax(metrics.yLabelWidth, fm.horizontalAdvance(scale.label(v)));
    for (const ChartKeyEntry &key : model.keys())
        metrics.keyTextWidths.append(fm.horizontalAdvance(key.text));
    for (const QString &label : model.xAxis.labels)
        metrics.labelWidths.append(fm.horizontalAdvance(label));
    return ChartLayout::Compute(model, scale, size, metrics);
}

void ChartRenderer::paintBar(QPainter &painter, const ChartSeries &series, const QRectF &bar, bool downwards,
                             quint32 seed)
{
    const QColor c = series.color;
    switch (series.type) {
    case ChartElementType::Bar:
        painter.fillRect(bar, c);
        painter.setPen(QPen(c.darker(130), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bar.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case ChartElementType::BarRound3d: {
        // A cylinder: shaded across, with an elliptic end where the value is.
        const qreal capHeight = qMin<qreal>(bar.width() * 0.3, ROUND_CAP_MAX_HEIGHT);
        QLinearGradient shade(bar.left(), 0, bar.right(), 0);
        shade.setColorAt(0, c.lighter(140));
        shade.setColorAt(0.35, c);
        shade.setColorAt(0.65, c);
        shade.setColorAt(1, c.darker(170));
        const QRectF cap(bar.left(), downwards ? bar.bottom() - capHeight / 2 : bar.top() - capHeight / 2,
                         bar.width(), capHeight);
        const QRectF end(bar.left(), downwards ? bar.top() - capHeight / 2 : bar.bottom() - capHeight / 2,
                         bar.width(), capHeight);
        QPainterPath body;
        body.setFillRule(Qt::WindingFill);
        body.addRect(bar);
        body.addEllipse(end);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawPath(body.simplified());
        painter.setBrush(c.lighter(125));
        painter.setPen(QPen(c.darker(120), 1));
        painter.drawEllipse(cap);
        break;
    }
    case ChartElementType::BarSketch: {
        painter.save();
        painter.setClipRect(bar, Qt::IntersectClip);
        painter.setPen(QPen(c, SKETCH_HATCH_WIDTH, Qt::SolidLine, Qt::FlatCap));
        for (qreal d = -bar.height(); d < bar.width(); d += SKETCH_HATCH_SPACING)
            painter.drawLine(QPointF(bar.left() + d, bar.bottom()), QPointF(bar.left() + d + bar.height(), bar.top()));
        painter.restore();
        painter.setPen(QPen(c.darker(140), 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        paintSketchOutline(painter, bar, seed);
        break;
    }
    case ChartElementType::Line:
    case ChartElementType::Radar:
    case ChartElementType::Pie:
        break;
    }
}

void ChartRenderer::paintLine(QPainter &painter, const ChartSeries &series, const ChartSeriesGeometry &geometry)
{
    painter.setPen(QPen(series.color, LINE_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPolygonF run;
    auto flush = [&] {
        if (run.size() > 1)
            painter.drawPolyline(run);
        run.clear();
    };
    for (const std::optional<QPointF> &p : geometry.points) {
        if (p)
            run.append(*p);
        else
            flush();
    }
    flush();

    painter.setPen(Qt::NoPen);
    painter.setBrush(series.color);
    for (const std::optional<QPointF> &p : geometry.points) {
        if (p)
            painter.drawEllipse(*p, DOT_RADIUS, DOT_RADIUS);
    }
}

QColor ChartRenderer::SliceColor(qsizetype category, qsizetype categories)
{
    constexpr qsizetype PALETTE = 6;
    qsizetype round = category / PALETTE;
    // The last slice meets the first: a round that would start with the
    // first's colour beside it moves on one shade.
    if (categories > 1 && category == categories - 1 && category % PALETTE == 0)
        ++round;
    return ChartDescription::PaletteColor(category).lighter(100 + 28 * int(round % 4));
}

void ChartRenderer::paintKeys(QPainter &painter, const ChartModel &model, const ChartGeometry &g, const QColor &text)
{
    for (const ChartKeyGeometry &key : g.keys) {
        const bool slice = key.category >= 0;
        painter.fillRect(key.swatch, slice ? SliceColor(key.category, model.categoryCount())
                                           : model.series.at(key.series).color);
        painter.setPen(text);
        painter.drawText(key.text, Qt::AlignLeft | Qt::AlignVCenter,
                         slice ? model.xAxis.labels.value(key.category) : model.series.at(key.series).name);
    }
}

void ChartRenderer::Paint(QPainter &painter, const ChartModel &model, const ChartGeometry &g, const QFont &font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = textColorOn(model.background);
    painter.fillRect(QRectF(QPointF(0, 0), g.size), model.background);
    painter.setPen(text);
    if (!model.title.isEmpty()) {
        painter.setFont(titleFont(font));
        painter.drawText(g.title, Qt::AlignCenter, model.title);
    }
    painter.setFont(font);
    paintKeys(painter, model, g, text);
    switch (g.kind) {
    case ChartKind::Axes:
        paintAxes(painter, model, g, font, text);
        break;
    case ChartKind::Radar:
        paintRadar(painter, model, g, font, text);
        break;
    case ChartKind::Pie:
        paintPie(painter, model, g, font);
        break;
    }
    painter.restore();
}

void ChartRenderer::paintRadar(QPainter &painter, const ChartModel &model, const ChartGeometry &g, const QFont &font,
                               const QColor &text)
{
    const QFontMetricsF fm(font);
    const auto ringAt = [&](qreal radius) {
        QPolygonF ring;
        for (const ChartSpoke &spoke : g.spokes)
            ring.append(g.centre + (spoke.end - g.centre) * (g.radius > 0 ? radius / g.radius : 0));
        return ring;
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(GRID_COLOR), 1));
    for (const qreal r : g.rings)
        painter.drawPolygon(ringAt(r));
    painter.setPen(QPen(QColor(AXIS_COLOR), 1));
    for (const ChartSpoke &spoke : g.spokes)
        painter.drawLine(g.centre, spoke.end);
    painter.setPen(text);
    for (qsizetype k = 0; k < g.spokes.size(); ++k)
        painter.drawText(g.spokes.at(k).label, int(g.spokes.at(k).alignment), model.xAxis.labels.value(k));

    // The rings' values up the first spoke, the centre's left out.
    const QList<double> ticks = g.scale.ticks();
    for (qsizetype i = 1; i < ticks.size() && i < g.rings.size(); ++i) {
        const QString label = g.scale.label(ticks.at(i));
        const QPointF at(g.centre.x() + 3, g.centre.y() - g.rings.at(i));
        painter.drawText(QRectF(at.x(), at.y(), fm.horizontalAdvance(label) + 1, fm.height()),
                         Qt::AlignLeft | Qt::AlignTop, label);
    }

    for (qsizetype s = 0; s < model.series.size() && s < g.series.size(); ++s) {
        const ChartSeries &series = model.series.at(s);
        const QList<std::optional<QPointF>> &points = g.series.at(s).points;
        const bool whole = std::all_of(points.cbegin(), points.cend(), [](const auto &p) { return p.has_value(); });
        if (whole && !points.isEmpty()) {
            QPolygonF outline;
            for (const std::optional<QPointF> &p : points)
                outline.append(*p);
            QColor fill = series.color;
            fill.setAlphaF(RADAR_FILL_ALPHA);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPolygon(outline);
        }
        // The outline closes over the last spoke back to the first.
        painter.setPen(QPen(series.color, LINE_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        for (qsizetype k = 0; k < points.size(); ++k) {
            const std::optional<QPointF> &from = points.at(k);
            const std::optional<QPointF> &to = points.at((k + 1) % points.size());
            if (from && to && points.size() > 1)
                painter.drawLine(*from, *to);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(series.color);
        for (const std::optional<QPointF> &p : points)
            if (p)
                painter.drawEllipse(*p, DOT_RADIUS, DOT_RADIUS);
    }
}

void ChartRenderer::paintPie(QPainter &painter, const ChartModel &model, const ChartGeometry &g, const QFont &font)
{
    const QRectF circle(g.centre - QPointF(g.radius, g.radius), QSizeF(2 * g.radius, 2 * g.radius));
    if (g.slices.isEmpty()) {
        painter.setPen(QPen(QColor(EMPTY_PIE_COLOR), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        return;
    }
    const qsizetype categories = model.categoryCount();
    for (const ChartSlice &slice : g.slices) {
        // Too thin to show at the painter's resolution of a sixteenth of a degree.
        if (qRound(slice.spanAngle * 16) == 0)
            continue;
        painter.setPen(g.slices.size() > 1 ? QPen(model.background, 1.5) : QPen(Qt::NoPen));
        painter.setBrush(SliceColor(slice.category, categories));
        painter.drawPie(circle, qRound(slice.startAngle * 16), qRound(slice.spanAngle * 16));
    }
    painter.setFont(font);
    const QFontMetricsF fm(font);
    for (const ChartSlice &slice : g.slices) {
        if (slice.share < ChartLayout::SLICE_LABEL_MIN_SHARE)
            continue;
        const QString share = QStringLiteral("%1 %").arg(slice.share * 100, 0, 'f', slice.share < 0.1 ? 1 : 0);
        const QSizeF size(fm.horizontalAdvance(share) + 2, fm.height());
        painter.setPen(textColorOn(SliceColor(slice.category, categories)));
        painter.drawText(QRectF(slice.labelCentre - QPointF(size.width() / 2, size.height() / 2), size),
                         Qt::AlignCenter, share);
    }
}

void ChartRenderer::paintAxes(QPainter &painter, const ChartModel &model, const ChartGeometry &g, const QFont &font,
                              const QColor &text)
{
    const QFontMetricsF fm(font);
    const QRectF plot = g.plot;

    // Grid and value labels.
    for (const ChartTick &tick : g.ticks) {
        painter.setPen(QPen(QColor(GRID_COLOR), 1));
        painter.drawLine(QPointF(plot.left(), tick.y), QPointF(plot.right(), tick.y));
        painter.setPen(text);
        const qreal labelRight = plot.left() - ChartLayout::TICK_LENGTH - 2;
        painter.drawText(QRectF(0, tick.y - fm.height() / 2, qMax<qreal>(0, labelRight), fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, g.scale.label(tick.value));
    }

    painter.save();
    painter.setClipRect(plot);
    qsizetype barIndex = 0;
    for (qsizetype s = 0; s < model.series.size(); ++s) {
        const ChartSeries &series = model.series.at(s);
        if (!series.isBar())
            continue;
        const QList<std::optional<QRectF>> &bars = g.series.at(s).bars;
        for (qsizetype i = 0; i < bars.size(); ++i) {
            if (bars.at(i)) {
                const bool downwards = series.values.value(i).value_or(0) < 0;
                paintBar(painter, series, *bars.at(i), downwards, quint32(barIndex * 7919 + i));
            }
        }
        ++barIndex;
    }
    painter.restore();

    // Axes, and the zero line when zero is inside the range.
    painter.setPen(QPen(QColor(AXIS_COLOR), 1));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (g.baseline > plot.top() && g.baseline < plot.bottom())
        painter.drawLine(QPointF(plot.left(), g.baseline), QPointF(plot.right(), g.baseline));

    // Category labels, leaving out any that would run into the one before.
    qreal lastRight = -1e9;
    for (qsizetype i = 0; i < g.categoryCentres.size(); ++i) {
        const QString label = model.xAxis.labels.value(i);
        if (label.isEmpty())
            continue;
        const qreal w = fm.horizontalAdvance(label);
        const QRectF rect(g.categoryCentres.at(i) - w / 2, plot.bottom() + ChartLayout::TICK_LENGTH, w, fm.height());
        if (rect.left() < lastRight + ChartLayout::GAP)
            continue;
        lastRight = rect.right();
        painter.setPen(QPen(QColor(AXIS_COLOR), 1));
        painter.drawLine(QPointF(g.categoryCentres.at(i), plot.bottom()),
                         QPointF(g.categoryCentres.at(i), plot.bottom() + ChartLayout::TICK_LENGTH));
        painter.setPen(text);
        painter.drawText(rect, Qt::AlignCenter, label);
    }

    painter.save();
    painter.setClipRect(plot.adjusted(-DOT_RADIUS - 1, -DOT_RADIUS - 1, DOT_RADIUS + 1, DOT_RADIUS + 1));
    for (qsizetype s = 0; s < model.series.size(); ++s) {
        if (!model.series.at(s).isBar())
            paintLine(painter, model.series.at(s), g.series.at(s));
    }
    painter.restore();

    painter.setPen(text);
    if (!model.xAxis.title.isEmpty())
        painter.drawText(g.xTitle, Qt::AlignCenter, model.xAxis.title);
    if (!model.yAxis.title.isEmpty()) {
        painter.save();
        painter.translate(g.yTitle.center());
        painter.rotate(-90);
        const QRectF upright(-g.yTitle.height() / 2, -g.yTitle.width() / 2, g.yTitle.height(), g.yTitle.width());
        painter.drawText(upright, Qt::AlignCenter, model.yAxis.title);
        painter.restore();
    }
}

void ChartRenderer::PaintError(QPainter &painter, const ChartError &error, QSizeF size, const QFont &font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(QPointF(0, 0), size).adjusted(ChartLayout::MARGIN, ChartLayout::MARGIN,
                                                               -ChartLayout::MARGIN, -ChartLayout::MARGIN);
    painter.setPen(QPen(QColor(ERROR_COLOR), 2));
    painter.setBrush(QColor(ERROR_BACKGROUND));
    painter.drawRoundedRect(panel, 6, 6);

    const QRectF inner = panel.adjusted(12, 10, -12, -10);
    qreal y = inner.top();
    auto paragraph = [&](const QFont &f, const QColor &color, const QString &text) {
        painter.setFont(f);
        painter.setPen(color);
        const QRectF room(inner.left(), y, inner.width(), qMax<qreal>(0, inner.bottom() - y));
        const QRectF used = painter.boundingRect(room, Qt::TextWordWrap, text);
        painter.drawText(room, Qt::TextWordWrap, text);
        y += used.height() + ChartLayout::GAP;
    };

    QFont heading = font;
    heading.setBold(true);
    paragraph(heading, QColor(ERROR_COLOR), QStringLiteral("The chart cannot be drawn"));
    paragraph(font, QColor(0x222222), error.message);
    if (error.hasPosition()) {
        paragraph(font, QColor(0x222222), QStringLiteral("Line %1, column %2 (character %3)")
                                              .arg(error.line)
                                              .arg(error.column)
                                              .arg(error.offset + 1));

        // The description's lines up to the error: as many of the last ones as
        // fit, the error's column marked under the last.
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 9);
        const QFontMetricsF fm(mono);
        QStringList shown = error.lines;
        shown.append(QString(qMax(0, error.column - 1), QLatin1Char(' ')) + QLatin1Char('^'));
        const qsizetype room = qMax<qsizetype>(0, qsizetype((inner.bottom() - y) / fm.lineSpacing()));
        if (shown.size() > room) {
            shown = shown.mid(shown.size() - room);
            if (!shown.isEmpty())
                shown.first() = QStringLiteral("...");
        }
        painter.setFont(mono);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const bool caret = i == shown.size() - 1;
            painter.setPen(caret ? QColor(ERROR_COLOR) : QColor(0x444444));
            const QString line = fm.elidedText(shown.at(i), Qt::ElideRight, inner.width());
            painter.drawText(QPointF(inner.left(), y + fm.ascent()), line);
            y += fm.lineSpacing();
        }
    }
    painter.restore();
}
