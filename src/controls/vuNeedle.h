#pragma once

#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QTimer>

#include <memory>
#include <optional>

class QPainter;
class vuMeterDataUnit;

// A gauge needle. The gauge owns it, copies the value into it, turns it and
// paints it about the gauge's pivot. Angles are degrees from straight up,
// positive to the right.
class vuNeedleParent : public QObject
{
    Q_OBJECT
public:
    double value() const { return _value; }
    void setValue(double value) { _value = value; }
    QRgb color() const { return _color; }
    void setColor(QRgb color) { _color = color; }
    double needleLen() const { return _needleLen; }
    void setNeedleLen(double length);
    double span() const { return _span; }
    QPointF rotationPoint() const { return _rotationPoint.value_or(QPointF()); }
    void setRotationPoint(QPointF point) { _rotationPoint = point; }

    virtual void render() {}
    virtual void turn(double) {}

    // The rotation the needle shows now, in degrees.
    double rotation() const { return _rotation; }
    // Device pixels per logical pixel of the cached bitmaps.
    void setDevicePixelRatio(qreal ratio);
    bool isVisible() const { return _visible; }
    void setVisible(bool visible);

    // Paints the needle, shadow first, with its rotation point on `pivot`.
    virtual void paint(QPainter &p, const QPointF &pivot) const;
    // What paint() covers, shadow included.
    QRectF boundingRect(const QPointF &pivot) const;

signals:
    // The needle's look changed: the gauge repaints where it was and is.
    void changed();

protected:
    explicit vuNeedleParent(QObject *parent = nullptr) : QObject(parent) {}
    void setRotation(double degrees);
    // Bitmap, shadow and where the rotation point lies in them (logical pixels).
    void setBitmaps(QImage bitmap, QImage shadow, QPointF origin, QPointF shadowOffset);
    void paintShadow(QPainter &p, const QPointF &pivot) const;
    void paintBitmap(QPainter &p, const QPointF &pivot) const;

    double _value = 0;
    QRgb _color = 0;
    double _needleLen = 1;
    double _span = 100;
    std::optional<QPointF> _rotationPoint;
    qreal _devicePixelRatio = 1;

private:
    QRectF spriteRect() const;

    double _rotation = 0;
    bool _visible = true;
    QImage _bitmap;
    QImage _shadow;
    QPointF _origin;
    QPointF _shadowOffset;
};

// A thin vector triangle of fixed length, pointing down in its own
// coordinates (rotation 180 points it up), always with a drop shadow.
class vuNeedle : public vuNeedleParent
{
    Q_OBJECT
public:
    static constexpr double SHADOW_DISTANCE = 5;
    static constexpr double SHADOW_ALPHA = 0.75;
    static constexpr int SHADOW_BLUR = 4;

    // Span and shadow are accepted for the callers' sake; the shadow is always on.
    explicit vuNeedle(double length, QRgb color = 0xFFFFFF, double span = 100, bool shadow = false,
                      QObject *parent = nullptr);

    void render() override;
    void turn(double degrees) override { setRotation(180 + degrees); }
    void paint(QPainter &p, const QPointF &pivot) const override;

    // The triangle of a length, tip down from the origin.
    static QPainterPath Outline(double length);

private:
    double _shapeLength; // fixed at construction
    QPainterPath _outline;
    QRgb _outlineColor = 0;
};

// A needle drawn from a bitmap that points straight up at rotation 0; it
// turns in steps of 100/24 degrees, 24 a second, and stops short of the
// target by less than one step.
class vuGraphicNeedle : public vuNeedleParent
{
    Q_OBJECT
public:
    static constexpr double tweenDuration = 1;
    static constexpr int fps = 24;
    static constexpr double fullSpanAngle = 100;
    static constexpr double needleSpeedFrames = fullSpanAngle / tweenDuration / fps;
    static constexpr double SHADOW_DISTANCE = 4;
    static constexpr double SHADOW_ALPHA = 0.9;
    static constexpr int SHADOW_BLUR = 8;

    explicit vuGraphicNeedle(const QImage &image, std::optional<QPointF> rotationPoint = std::nullopt,
                             bool shadow = false, QObject *parent = nullptr);

    void render() override;
    void turn(double degrees) override;

    bool isTurning() const { return _stepsLeft > 0; }
    // Lets tests run the steps faster than 24 a second.
    void setStepInterval(int milliseconds) { _stepTimer.setInterval(milliseconds); }

private:
    void step();

    QImage _image;
    bool _shadow;
    QTimer _stepTimer;
    double _stepAngle = 0;
    int _stepsLeft = 0;
};

class vuNeedleFactory
{
public:
    // A bitmap needle for a unit with a needle image, else a vector needle of
    // the unit's length and colour.
    static std::unique_ptr<vuNeedleParent> NeedleFactory(const vuMeterDataUnit &unit);
};
