#pragma once

#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>

// The power curves that the mode menu's graph pages show. They are fixed
// pictures: nothing computes, edits or stores a curve, so these are our own
// illustrations of a turbine's curve, sixteen steps of input voltage and the
// charge current drawn at each.
namespace SimPowerCurves {

constexpr int STEPS = 16;

struct Step
{
    double volts;
    double amps;
};

struct Curve
{
    QString title; // as the page names it
    std::array<Step, STEPS> steps;
};

// The curve of the two graph pages.
const Curve &shown();
// A preset curve by its page's label ("def12", "def24", "def36", "def48",
// "def300i"); nullptr for any other label.
const Curve *preset(const QString &label);

// Where an axis ends: the greatest value rounded up to a multiple of ten.
double axisEnd(double greatest);
double voltsAxisEnd(const Curve &curve);
double ampsAxisEnd(const Curve &curve);

// A picture in its own units, from its clip's top-left corner: the axes,
// and either the curve (current over input voltage, a mark at each step)
// or one bar per step as high as its input voltage.
struct Picture
{
    QList<QLineF> axes;
    QPolygonF line;
    QList<QPointF> marks;
    QList<QRectF> bars;

    bool isEmpty() const { return axes.isEmpty(); }
};

// The picture by its name: "ampsGraph" and "voltsGraph" for the shown
// curve, a preset's label for that preset over volts; an empty picture for
// any other name.
Picture picture(const QString &name, const QSizeF &size);

// Where a step of the curve lies in the picture of current over voltage.
QPointF pointOf(const Curve &curve, const Step &step, const QSizeF &size);

} // namespace SimPowerCurves
