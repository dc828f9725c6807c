#include "simulator/rules/SimPowerCurves.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace SimPowerCurves {

namespace {

// A preset: the current rises with the square of the way from the cut-in
// voltage to the top of the turbine's range, as a load-matched turbine's does.
Curve rising(const QString &title, double cutIn, double top, double greatestAmps)
{
    Curve curve{title, {}};
    for (int k = 0; k < STEPS; ++k) {
        const double t = double(k) / (STEPS - 1);
        const double volts = cutIn + (top - cutIn) * t;
        curve.steps[k] = {std::round(volts * 10) / 10, std::round(greatestAmps * t * t * 10) / 10};
    }
    return curve;
}

const QHash<QString, Curve> &presets()
{
    static const QHash<QString, Curve> curves = {
        {QStringLiteral("def12"), rising(QStringLiteral("12V"), 13, 40, 40)},
        {QStringLiteral("def24"), rising(QStringLiteral("24V"), 26, 70, 35)},
        {QStringLiteral("def36"), rising(QStringLiteral("36V"), 39, 100, 30)},
        {QStringLiteral("def48"), rising(QStringLiteral("48V"), 52, 130, 25)},
        {QStringLiteral("def300i"), rising(QStringLiteral("300V IN"), 100, 300, 15)},
    };
    return curves;
}

double greatest(const Curve &curve, double Step::*value)
{
    double most = 0;
    for (const Step &step : curve.steps)
        most = std::max(most, step.*value);
    return most;
}

QList<QLineF> axesOf(const QSizeF &size)
{
    return {QLineF(0, 0, 0, size.height()), QLineF(0, size.height(), size.width(), size.height())};
}

} // namespace

const Curve &shown()
{
    // A 24 V turbine's curve as a user might have set it up, step by step.
    static const Curve curve{QStringLiteral("CUSTOM"),
                             {{{28, 0},
                               {30, 0.5},
                               {32, 1.5},
                               {34, 3},
                               {36, 5},
                               {38, 7.5},
                               {40, 10},
                               {42, 13},
                               {44, 16},
                               {46, 19},
                               {48, 22},
                               {50, 25},
                               {53, 28},
                               {56, 30.5},
                               {60, 32.5},
                               {64, 34}}}};
    return curve;
}

const Curve *preset(const QString &label)
{
    const auto it = presets().constFind(label);
    return it == presets().cend() ? nullptr : &*it;
}

double axisEnd(double most)
{
    return std::max(10.0, std::ceil(most / 10) * 10);
}

double voltsAxisEnd(const Curve &curve)
{
    return axisEnd(greatest(curve, &Step::volts));
}

double ampsAxisEnd(const Curve &curve)
{
    return axisEnd(greatest(curve, &Step::amps));
}

QPointF pointOf(const Curve &curve, const Step &step, const QSizeF &size)
{
    return {step.volts / voltsAxisEnd(curve) * size.width(),
            size.height() - step.amps / ampsAxisEnd(curve) * size.height()};
}

Picture picture(const QString &name, const QSizeF &size)
{
    Picture p;
    if (size.isEmpty())
        return p;
    if (name == QLatin1String("voltsGraph")) {
        const Curve &curve = shown();
        const double slot = size.width() / STEPS;
        const double end = voltsAxisEnd(curve);
        p.axes = axesOf(size);
        for (int k = 0; k < STEPS; ++k) {
            const double height = curve.steps[k].volts / end * size.height();
            p.bars.append(QRectF(k * slot + slot * 0.2, size.height() - height, slot * 0.6, height));
        }
        return p;
    }
    const Curve *curve = name == QLatin1String("ampsGraph") ? &shown() : preset(name);
    if (!curve)
        return p;
    p.axes = axesOf(size);
    for (const Step &step : curve->steps) {
        const QPointF at = pointOf(*curve, step, size);
        p.line.append(at);
        p.marks.append(at);
    }
    return p;
}

} // namespace SimPowerCurves
