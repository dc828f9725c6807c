#pragma once

#include <QList>
#include <QString>

struct ChartModel;

// The value axis: its range, tick step and the tick values, all multiples of
// the step.
struct ChartScale
{
    // An explicit step that would make more ticks than this is refused.
    static constexpr int MAX_TICKS = 1000;
    // About this many intervals when the step is chosen.
    static constexpr int TARGET_INTERVALS = 5;

    double min = 0;
    double max = 1;
    double step = 0.2;

    // The scale a description asks for: explicit min, max and step where
    // given, the rest from the values. On failure the message goes to `error`
    // (when given) and the default scale is returned.
    static ChartScale For(const ChartModel &model, QString *error = nullptr);
    // A nice scale (steps of 1, 2, 2.5 or 5 times a power of ten) that covers
    // lo..hi with about TARGET_INTERVALS intervals.
    static ChartScale Nice(double lo, double hi);
    static double NiceStep(double range);

    QList<double> ticks() const;
    // Decimals enough to tell the ticks apart.
    int decimals() const;
    QString label(double value) const;
    // 0 at min, 1 at max.
    double fraction(double value) const { return (value - min) / (max - min); }
};
