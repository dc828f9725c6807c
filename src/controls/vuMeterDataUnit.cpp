#include "vuMeterDataUnit.h"

vuMeterDataUnit::vuMeterDataUnit(double min, double max, double value, QRgb color,
                                 const QImage &needleImage, std::optional<QPointF> rotationPoint,
                                 std::optional<QPointF> needlePosition, double length, double scale)
    : _min(min), _max(max), _value(value), _scale(scale), _color(color), _length(length),
      _needleImage(needleImage), _rotationPoint(rotationPoint), _needlePosition(needlePosition)
{
}

void vuMeterDataUnit::setMin(double min)
{
    _min = min;
    if (_value < min)
        _value = min;
}

void vuMeterDataUnit::setMax(double max)
{
    _max = max;
    if (_value > max)
        _value = max;
}

vuMeterDataUnit *VuDataList::append(std::unique_ptr<vuMeterDataUnit> unit)
{
    _units.push_back(std::move(unit));
    emit itemsInserted();
    return _units.back().get();
}
