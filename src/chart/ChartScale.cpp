#include "chart/ChartScale.h"

#include <cmath>
#include <limits>

#include "chart/ChartDescription.h"

namespace {
// Keeps a bound that is a multiple of the step up to rounding noise (0.3 / 0.1
// is 2.9999999999999996) from gaining a whole extra interval.
constexpr double STEP_SLACK = 1e-9;
} // namespace

double ChartScale::NiceStep(double range)
{
    if (!(range > 0) || !std::isfinite(range))
        return 1;
    const double raw = range / TARGET_INTERVALS;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normalized = raw / magnitude;
    for (const double nice : {1.0, 2.0, 2.5, 5.0}) {
        if (normalized <= nice * (1 + STEP_SLACK))
            return nice * magnitude;
    }
    return 10 * magnitude;
}

namespace {
// The smallest range of whole steps that holds lo..hi.
ChartScale covering(double lo, double hi, double step)
{
    ChartScale scale;
    scale.step = step;
    scale.min = std::floor(lo / step + STEP_SLACK) * step;
    scale.max = std::ceil(hi / step - STEP_SLACK) * step;
    if (!(scale.max > scale.min))
        scale.max = scale.min + step;
    return scale;
}
} // namespace

ChartScale ChartScale::Nice(double lo, double hi)
{
    return covering(lo, hi, NiceStep(hi - lo));
}

ChartScale ChartScale::For(const ChartModel &model, QString *error)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    bool anyBar = false;
    for (const ChartSeries &series : model.series) {
        // Bars and radar outlines grow from the scale's bottom.
        anyBar = anyBar || series.isBar() || series.type == ChartElementType::Radar;
        for (const std::optional<double> &v : series.values) {
            if (v) {
                lo = std::min(lo, *v);
                hi = std::max(hi, *v);
            }
        }
    }
    if (lo > hi) {
        lo = 0;
        hi = 1;
    }
    if (anyBar) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }

    const ChartAxis &axis = model.yAxis;
    if (axis.min && axis.max && !(*axis.min < *axis.max)) {
        if (error)
            *error = QStringLiteral("yAxis.min must be below yAxis.max.");
        return {};
    }
    if (axis.min) {
        lo = *axis.min;
        hi = std::max(hi, lo);
    }
    if (axis.max) {
        hi = *axis.max;
        lo = std::min(lo, hi);
    }
    if (lo == hi) {
        const double spread = lo == 0 ? 1 : std::abs(lo) * 0.1;
        if (axis.min || (anyBar && lo == 0))
            hi = lo + spread;
        else if (axis.max)
            lo = hi - spread;
        else {
            lo -= spread;
            hi += spread;
        }
    }

    ChartScale scale = axis.step ? covering(lo, hi, *axis.step) : Nice(lo, hi);
    if (axis.min)
        scale.min = *axis.min;
    if (axis.max)
        scale.max = *axis.max;

    const double intervals = (scale.max - scale.min) / scale.step;
    if (!std::isfinite(intervals) || intervals > MAX_TICKS || !(scale.max > scale.min)) {
        if (error)
            *error = QStringLiteral("yAxis.step %1 makes more than %2 ticks for the range %3 to %4.")
                         .arg(scale.step)
                         .arg(MAX_TICKS)
                         .arg(scale.min)
                         .arg(scale.max);
        return {};
    }
    return scale;
}

QList<double> ChartScale::ticks() const
{
    QList<double> result;
    const double first = std::ceil(min / step - STEP_SLACK);
    const double last = std::floor(max / step + STEP_SLACK);
    // Counted with an int so that steps far below the values' precision still
    // end; such ticks may coincide.
    const double count = std::min<double>(last - first, MAX_TICKS);
    for (int i = 0; i <= count; ++i) {
        double v = (first + i) * step;
        if (std::abs(v) < step * STEP_SLACK)
            v = 0;
        result.append(v);
    }
    return result;
}

int ChartScale::decimals() const
{
    for (int d = 0; d < 15; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, scaled))
            return d;
    }
    return 15;
}

QString ChartScale::label(double value) const
{
    if (std::abs(value) < step * STEP_SLACK)
        value = 0;
    const double largest = std::max(std::abs(min), std::abs(max));
    if (largest >= 1e9 || step < 1e-6)
        return QString::number(value, 'g', 6);
    return QString::number(value, 'f', decimals());
}
