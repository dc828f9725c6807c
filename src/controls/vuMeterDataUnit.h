#pragma once

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRgb>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "controls/vuNeedle.h"

// One tick label of a gauge scale: its text and the point it is centred on.
struct vuTickLabel
{
    QString text;
    QPointF anchor;
};

// The data of one gauge needle. `value` is in raw units; the needle shows
// value / scale on a dial that runs from min to max (dial units).
class vuMeterDataUnit
{
public:
    explicit vuMeterDataUnit(double min = 0, double max = 0, double value = 0, QRgb color = 0,
                             const QImage &needleImage = {},
                             std::optional<QPointF> rotationPoint = std::nullopt,
                             std::optional<QPointF> needlePosition = std::nullopt,
                             double length = 1, double scale = 1);

    double min() const { return _min; }
    // Raises the value to the new minimum when it lies below.
    void setMin(double min);
    double max() const { return _max; }
    // Lowers the value to the new maximum when it lies above.
    void setMax(double max);
    double value() const { return _value; }
    // Not clamped: a value off the scale pins the needle to an end.
    void setValue(double value) { _value = value; }
    double scale() const { return _scale; }
    void setScale(double scale) { _scale = scale; }
    QRgb color() const { return _color; }
    void setColor(QRgb color) { _color = color; }
    double length() const { return _length; }
    void setLength(double length) { _length = length; }
    const QImage &needleImage() const { return _needleImage; }
    void setNeedleImage(const QImage &image) { _needleImage = image; }
    std::optional<QPointF> rotationPoint() const { return _rotationPoint; }
    void setRotationPoint(std::optional<QPointF> point) { _rotationPoint = point; }
    // Kept for the owner; the gauge pivots every needle on its own position.
    std::optional<QPointF> needlePosition() const { return _needlePosition; }
    void setNeedlePosition(std::optional<QPointF> point) { _needlePosition = point; }

    // Set by the gauge that shows this unit.
    vuNeedleParent *needle() const { return _needle; }
    void setNeedle(vuNeedleParent *needle) { _needle = needle; }
    QList<vuTickLabel> &tickArray() { return _tickArray; }
    const QList<vuTickLabel> &tickArray() const { return _tickArray; }

private:
    double _min;
    double _max;
    double _value;
    double _scale;
    QRgb _color;
    double _length;
    QImage _needleImage;
    std::optional<QPointF> _rotationPoint;
    std::optional<QPointF> _needlePosition;
    QPointer<vuNeedleParent> _needle;
    QList<vuTickLabel> _tickArray;
};

// The change-announcing list a gauge reads its data units from. The owner
// changes a unit's value and then calls refresh().
class VuDataList : public QObject
{
    Q_OBJECT
public:
    explicit VuDataList(QObject *parent = nullptr) : QObject(parent) {}

    vuMeterDataUnit *append(std::unique_ptr<vuMeterDataUnit> unit);
    int size() const { return int(_units.size()); }
    vuMeterDataUnit *at(int i) const { return _units[size_t(i)].get(); }

    void refresh() { emit refreshed(); }
    void itemUpdated(int i) { emit itemChanged(i); }

signals:
    void refreshed();
    void itemChanged(int index);
    void itemsInserted();

private:
    std::vector<std::unique_ptr<vuMeterDataUnit>> _units;
};
