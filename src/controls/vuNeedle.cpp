#include "vuNeedle.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

#include "controls/ImageEffects.h"
#include "controls/vuMeterDataUnit.h"

void vuNeedleParent::setNeedleLen(double length)
{
    _needleLen = length;
    render();
}

void vuNeedleParent::setDevicePixelRatio(qreal ratio)
{
    if (ratio > 0)
        _devicePixelRatio = ratio;
}

void vuNeedleParent::setVisible(bool visible)
{
    if (_visible == visible)
        return;
    _visible = visible;
    emit changed();
}

void vuNeedleParent::setRotation(double degrees)
{
    if (_rotation == degrees)
        return;
    _rotation = degrees;
    emit changed();
}

void vuNeedleParent::setBitmaps(QImage bitmap, QImage shadow, QPointF origin, QPointF shadowOffset)
{
    _bitmap = std::move(bitmap);
    _shadow = std::move(shadow);
    _origin = origin;
    _shadowOffset = shadowOffset;
    emit changed();
}

QRectF vuNeedleParent::spriteRect() const
{
    return QRectF(-_origin, _bitmap.deviceIndependentSize());
}

void vuNeedleParent::paintShadow(QPainter &p, const QPointF &pivot) const
{
    if (_shadow.isNull())
        return;
    // Blurred already: plain sampling looks the same and stays on Qt's fast path.
    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    p.translate(pivot + _shadowOffset);
    p.rotate(_rotation);
    p.drawImage(spriteRect(), _shadow);
    p.restore();
}

void vuNeedleParent::paintBitmap(QPainter &p, const QPointF &pivot) const
{
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(pivot);
    p.rotate(_rotation);
    p.drawImage(spriteRect(), _bitmap);
    p.restore();
}

void vuNeedleParent::paint(QPainter &p, const QPointF &pivot) const
{
    if (!_visible || _bitmap.isNull())
        return;
    paintShadow(p, pivot);
    paintBitmap(p, pivot);
}

QRectF vuNeedleParent::boundingRect(const QPointF &pivot) const
{
    if (_bitmap.isNull())
        return {};
    const QRectF turned = QTransform().rotate(_rotation).mapRect(spriteRect());
    QRectF area = turned.translated(pivot);
    if (!_shadow.isNull())
        area |= turned.translated(pivot + _shadowOffset);
    return area.adjusted(-1, -1, 1, 1);
}

vuNeedle::vuNeedle(double length, QRgb color, double, bool, QObject *parent)
    : vuNeedleParent(parent), _shapeLength(length)
{
    _needleLen = length;
    _color = color;
    _rotationPoint = QPointF(0, 0);
}

namespace {
struct NeedleSprites
{
    QImage bitmap;
    QImage shadow;
};

// The triangle of a length and colour and its shadow, drawn once and shared
// by every needle that looks the same.
NeedleSprites needleSprites(double length, QRgb color, qreal ratio, const QPointF &origin, const QSizeF &logical)
{
    static QCache<QString, NeedleSprites> sprites(4 * 1024 * 1024);
    const QString key = QStringLiteral("%1/%2@%3").arg(length).arg(color).arg(ratio);
    if (const NeedleSprites *found = sprites.object(key))
        return *found;

    QImage bitmap((logical * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    bitmap.setDevicePixelRatio(ratio);
    bitmap.fill(Qt::transparent);
    {
        QPainter p(&bitmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(origin);
        p.setPen(QPen(QColor::fromRgb(color), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(vuNeedle::Outline(length));
    }
    QImage shadow = ImageEffects::DropShadow(bitmap, Qt::black, vuNeedle::SHADOW_ALPHA,
                                             int(std::lround(vuNeedle::SHADOW_BLUR * ratio)));
    shadow.setDevicePixelRatio(ratio);
    const NeedleSprites made{bitmap, shadow};
    sprites.insert(key, new NeedleSprites(made), qMax<qsizetype>(1, bitmap.sizeInBytes() + shadow.sizeInBytes()));
    return made;
}
} // namespace

QPainterPath vuNeedle::Outline(double length)
{
    QPainterPath outline;
    outline.moveTo(-2, 0);
    outline.lineTo(0, length);
    outline.lineTo(2, 0);
    outline.lineTo(-2, 0);
    return outline;
}

void vuNeedle::render()
{
    // Room around the triangle for antialiasing and the shadow's blur.
    const double pad = SHADOW_BLUR + 2;
    const QSizeF logical(4 + 2 * pad, std::max(0.0, _shapeLength) + 2 * pad);
    const QPointF origin(2 + pad, pad);
    NeedleSprites sprites = needleSprites(_shapeLength, _color, _devicePixelRatio, origin, logical);
    _outline = Outline(_shapeLength);
    _outlineColor = _color;
    // The shadow falls straight down on the screen whichever way the needle points.
    setBitmaps(std::move(sprites.bitmap), std::move(sprites.shadow), origin, QPointF(0, SHADOW_DISTANCE));
}

void vuNeedle::paint(QPainter &p, const QPointF &pivot) const
{
    if (!isVisible() || _outline.isEmpty())
        return;
    paintShadow(p, pivot);
    // Stroked afresh: as cheap as a cached bitmap and sharp at every angle.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(pivot);
    p.rotate(rotation());
    p.setPen(QPen(QColor::fromRgb(_outlineColor), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(_outline);
    p.restore();
}

vuGraphicNeedle::vuGraphicNeedle(const QImage &image, std::optional<QPointF> rotationPoint,
                                 bool shadow, QObject *parent)
    : vuNeedleParent(parent), _shadow(shadow)
{
    _image = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
    _image.fill(Qt::transparent);
    {
        QPainter p(&_image);
        p.drawImage(0, 0, image);
    }
    _rotationPoint = rotationPoint.value_or(QPointF(image.width() / 2.0, image.height() / 2.0));
    _stepTimer.setTimerType(Qt::PreciseTimer);
    _stepTimer.setInterval(int(std::lround(1000.0 / fps)));
    connect(&_stepTimer, &QTimer::timeout, this, &vuGraphicNeedle::step);
}

void vuGraphicNeedle::render()
{
    const int pad = _shadow ? SHADOW_BLUR + 2 : 0;
    QImage bitmap(_image.width() + 2 * pad, _image.height() + 2 * pad,
                  QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    {
        QPainter p(&bitmap);
        p.drawImage(pad, pad, _image);
    }
    QImage shadow;
    if (_shadow)
        shadow = ImageEffects::DropShadow(bitmap, Qt::black, SHADOW_ALPHA, SHADOW_BLUR);
    setBitmaps(std::move(bitmap), std::move(shadow), rotationPoint() + QPointF(pad, pad),
               QPointF(0, SHADOW_DISTANCE));
}

void vuGraphicNeedle::turn(double degrees)
{
    _stepTimer.stop();
    _stepsLeft = 0;
    const double start = rotation();
    if (std::isnan(degrees) || std::isnan(start))
        return;
    _stepAngle = degrees < start ? -needleSpeedFrames : needleSpeedFrames;
    const double steps = std::floor(std::abs(degrees - start) / needleSpeedFrames);
    if (!(steps >= 1))
        return;
    _stepsLeft = steps > 1e6 ? 1000000 : int(steps);
    _stepTimer.start();
}

void vuGraphicNeedle::step()
{
    setRotation(rotation() + _stepAngle);
    if (--_stepsLeft <= 0) {
        _stepsLeft = 0;
        _stepTimer.stop();
    }
}

std::unique_ptr<vuNeedleParent> vuNeedleFactory::NeedleFactory(const vuMeterDataUnit &unit)
{
    if (!unit.needleImage().isNull())
        return std::make_unique<vuGraphicNeedle>(unit.needleImage(), unit.rotationPoint(), true);
    return std::make_unique<vuNeedle>(unit.length(), unit.color(), unit.max() - unit.min(), true);
}
