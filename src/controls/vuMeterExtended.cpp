#include "vuMeterExtended.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "controls/GaugeArt.h"
#include "controls/GaugeScale.h"
#include "controls/ImageEffects.h"

namespace {
constexpr double degToRad(double d) { return d * std::numbers::pi / 180; }

QPointF polar(QPointF centre, double radius, double degrees)
{
    return centre + QPointF(std::cos(degToRad(degrees)), std::sin(degToRad(degrees))) * radius;
}

// The bevel every dial gets: light from above.
constexpr qreal BEVEL_DISTANCE = 32;
constexpr qreal BEVEL_ANGLE = 90;
constexpr int BEVEL_BLUR = 32;

// Text fields keep a 2-pixel gutter round their text.
constexpr qreal GUTTER = 2;
constexpr qreal TITLE_TOP = 10;
constexpr qreal READOUT_RIGHT_MARGIN = 5;
constexpr qreal LABEL_LIFT = 10.5;
constexpr qreal LAST_LABEL_SHIFT = 10;

QImage blankCanvas(QSize size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// Where a text centred on `centreX` with its field's top at `top` goes.
QRectF centredBox(const QFont &font, const QString &text, qreal centreX, qreal top)
{
    const QFontMetricsF fm(font);
    const qreal w = fm.horizontalAdvance(text);
    return QRectF(centreX - w / 2, top + GUTTER, w, fm.height());
}

// A text centred on a point.
QRectF aroundBox(const QFont &font, const QString &text, QPointF centre)
{
    const QFontMetricsF fm(font);
    const qreal w = fm.horizontalAdvance(text);
    return QRectF(centre.x() - w / 2, centre.y() - fm.height() / 2, w, fm.height());
}

void drawIn(QPainter &p, const QRectF &box, const QString &text)
{
    p.drawText(QPointF(box.x(), box.y() + QFontMetricsF(p.font()).ascent()), text);
}

// Neither the graticule's labels nor the dial's own shrink below this.
constexpr qreal LEAST_LABEL_PIXELS = 8;

// The bevelled dial of a size: drawn once and shared by every gauge that
// shows the same dial at that size, on every dashboard.
QImage bevelledDial(const QImage &source, QSize size, qreal ratio)
{
    static QCache<QString, QImage> dials(16 * 1024 * 1024);
    const QString key = QStringLiteral("%1/%2x%3@%4")
                            .arg(source.isNull() ? 0 : source.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio);
    if (const QImage *dial = dials.object(key))
        return *dial;
    QImage dial;
    if (source.isNull()) {
        dial = GaugeArt::Dial(size, false, ratio);
    } else {
        dial = blankCanvas(size, ratio);
        QPainter p(&dial);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(), QSizeF(size)), source);
    }
    ImageEffects::Bevel(dial, BEVEL_DISTANCE * ratio, BEVEL_ANGLE, QColor(0xFFFFFF), 0.5, QColor(0x999999), 0.3,
                        int(BEVEL_BLUR * ratio));
    dial.setDevicePixelRatio(ratio);
    dials.insert(key, new QImage(dial), qMax<qsizetype>(1, dial.sizeInBytes()));
    return dial;
}
} // namespace

vuMeterExtended::vuMeterExtended(VuDataList *list, const QImage &dial, const std::optional<QFont> &font,
                                 std::optional<QPointF> needlePosition, uint precision, QWidget *parent)
    : QWidget(parent), _dialSource(dial), _readoutFont(GaugeArt::ReadoutFont()),
      _precision(precision), _pivot(needlePosition)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (font)
        setGaugeFont(*font);
    if (!dial.isNull())
        raise(DialPicture);
    SetDataProvider(list);
}

vuMeterExtended::~vuMeterExtended() = default;

void vuMeterExtended::raise(unsigned flags)
{
    _flags |= flags;
    update();
}

void vuMeterExtended::setGaugeFont(const QFont &font)
{
    _font = font;
    raise(FontChanged);
}

void vuMeterExtended::setTitle(const QString &title)
{
    _title = title;
    raise(Title);
}

void vuMeterExtended::setUnits(const QString &units)
{
    _units = units;
    raise(Units);
}

void vuMeterExtended::setBackgroundImage(const QImage &image)
{
    // The same picture again needs no new bevel.
    if (!_dialSource.isNull() && image.cacheKey() == _dialSource.cacheKey())
        return;
    _dialSource = image;
    raise(DialPicture | Graticule);
}

QPointF vuMeterExtended::needlePosition() const
{
    return _pivot.value_or(QPointF(width() / 2.0, height() / 2.0));
}

void vuMeterExtended::setNeedlePosition(QPointF pivot)
{
    if (_pivot == pivot)
        return;
    _pivot = pivot;
    raise(Needles | Graticule);
}

void vuMeterExtended::setDigitalBackground(const QImage &image)
{
    _plaque = image;
    _customPlaque = !image.isNull();
    raise(Graticule);
}

int vuMeterExtended::halfSweep() const
{
    return GaugeScale::HalfSweep(needlePosition().y());
}

void vuMeterExtended::SetDataProvider(VuDataList *list)
{
    if (!list)
        return;
    if (_list) {
        disconnect(_list, nullptr, this, nullptr);
        if (_list != list) {
            for (int i = 0; i < _list->size(); ++i)
                _list->at(i)->setNeedle(nullptr);
        }
    }
    _list = list;
    bindNeedles();
    for (int i = 0; i < list->size(); ++i) {
        const double scale = list->at(i)->scale();
        if (scale != 1) {
            _scaleLabel = GaugeScale::ScaleLabelText(scale);
            _scaleLabelShown = true;
        }
    }
    connect(list, &VuDataList::refreshed, this, [this] { onListNotice(true); });
    connect(list, &VuDataList::itemChanged, this, [this] { onListNotice(true); });
    connect(list, &VuDataList::itemsInserted, this, [this] {
        bindNeedles();
        raise(Graticule | Needles);
    });
    connect(list, &QObject::destroyed, this, [this] {
        for (auto &needle : _needles)
            needle->setVisible(false);
        raise(Graticule);
    });
    raise(Graticule | Needles | ScaleLabel);
}

void vuMeterExtended::bindNeedles()
{
    for (int i = 0; i < _list->size(); ++i) {
        vuMeterDataUnit *unit = _list->at(i);
        const size_t index = size_t(i);
        if (index == _needles.size()) {
            _needles.push_back(vuNeedleFactory::NeedleFactory(*unit));
            _needleAreas.emplace_back();
            connect(_needles.back().get(), &vuNeedleParent::changed, this,
                    [this, index] { onNeedleChanged(index); });
        }
        unit->setNeedle(_needles[index].get());
    }
    for (size_t i = size_t(_list->size()); i < _needles.size(); ++i)
        _needles[i]->setVisible(false);
}

void vuMeterExtended::onListNotice(bool copyValues)
{
    if (!_list)
        return;
    if (copyValues) {
        for (int i = 0; i < _list->size(); ++i) {
            vuMeterDataUnit *unit = _list->at(i);
            if (unit->needle())
                unit->needle()->setValue(unit->value());
        }
    }
    // One rectangle for the whole change: Qt blits fast only under a plain
    // rectangular clip.
    _collecting = true;
    turnNeedles();
    _collecting = false;
    if (!_dirty.isEmpty())
        update(_dirty.toAlignedRect());
    _dirty = QRectF();
}

void vuMeterExtended::repaintArea(const QRectF &area)
{
    if (_painting || area.isEmpty())
        return;
    if (_collecting)
        _dirty |= area;
    else
        update(area.toAlignedRect());
}

void vuMeterExtended::onNeedleChanged(size_t index)
{
    const vuNeedleParent &needle = *_needles[index];
    const QRectF area = needle.isVisible() ? needle.boundingRect(needlePosition()) : QRectF();
    repaintArea(_needleAreas[index] | area);
    _needleAreas[index] = area;
}

void vuMeterExtended::turnNeedles()
{
    if (!_list)
        return;
    const int sweep = halfSweep();
    const vuNeedleParent *last = nullptr;
    for (int i = 0; i < _list->size(); ++i) {
        vuMeterDataUnit *unit = _list->at(i);
        vuNeedleParent *needle = unit->needle();
        if (!needle)
            continue;
        needle->setVisible(true);
        needle->turn(GaugeScale::NeedleAngle(needle->value(), unit->scale(), unit->min(), unit->max(),
                                             sweep));
        last = needle;
    }
    const QString readout = last ? GaugeScale::ReadoutText(last->value(), _precision) : QString();
    if (readout != _readout) {
        _readout = readout;
        repaintArea(readoutRect());
    }
}

QRectF vuMeterExtended::plaqueRect() const
{
    const QSizeF size = _plaque.isNull() ? QSizeF(GaugeArt::PLAQUE_SIZE) : _plaque.deviceIndependentSize();
    return QRectF(QPointF((width() - size.width()) / 2, height() * 4.0 / 5), size);
}

QRectF vuMeterExtended::readoutRect() const
{
    const QRectF plaque = plaqueRect();
    const qreal lineHeight = QFontMetricsF(_readoutFont).height();
    return QRectF(plaque.x(), plaque.y() - 3, plaque.width(), lineHeight + 10);
}

QFont vuMeterExtended::sized(qreal pixels) const
{
    QFont f = _font.value_or(font());
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    return f;
}

void vuMeterExtended::showEvent(QShowEvent *event)
{
    createParts();
    QWidget::showEvent(event);
}

void vuMeterExtended::hideEvent(QHideEvent *event)
{
    // A hidden gauge keeps its state, not its pictures: they are drawn
    // again when it is next painted.
    _dial = QImage();
    _overlay = QImage();
    raise(DialPicture | OVERLAY_FLAGS);
    QWidget::hideEvent(event);
}

void vuMeterExtended::resizeEvent(QResizeEvent *event)
{
    raise(DialPicture | OVERLAY_FLAGS);
    QWidget::resizeEvent(event);
}

void vuMeterExtended::createParts()
{
    if (_partsCreated)
        return;
    _partsCreated = true;
    if (!_pivot)
        _pivot = QPointF(width() / 2.0, height() / 2.0);
    raise(DialPicture);
}

void vuMeterExtended::displayUpdate()
{
    const qreal ratio = devicePixelRatioF();
    if (ratio != _builtRatio) {
        _builtRatio = ratio;
        _flags |= DialPicture | OVERLAY_FLAGS | Needles;
    }
    if (!_customPlaque && (_plaque.isNull() || _plaque.devicePixelRatio() != ratio))
        _plaque = GaugeArt::Plaque(ratio);
    if (_flags & DialPicture)
        buildDial();
    if (_flags & FontChanged)
        _flags |= Title | Readout | Graticule | Units | ScaleLabel;
    if (_flags & OVERLAY_FLAGS)
        buildOverlay();
    if (_flags & Needles)
        renderNeedles();
    _flags = 0;
    turnNeedles();
}

void vuMeterExtended::buildDial()
{
    _dial = size().isEmpty() ? QImage() : bevelledDial(_dialSource, size(), _builtRatio);
}

void vuMeterExtended::buildOverlay()
{
    _overlay = blankCanvas(size(), _builtRatio);
    if (size().isEmpty())
        return;
    QPainter p(&_overlay);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = width();
    const qreal h = height();

    // Bottom to top: plaque, title, units, graticule, scale label, tick labels.
    p.drawImage(plaqueRect(), _plaque);

    p.setPen(Qt::black);
    const QFont titleFont = _font ? sized(h / 8) : sized(12);
    p.setFont(titleFont);
    drawIn(p, centredBox(titleFont, _title, w / 2, TITLE_TOP), _title);
    const QFont unitsFont = _font ? sized(h / 10) : sized(12);
    p.setFont(unitsFont);
    drawIn(p, centredBox(unitsFont, _units, w / 2, h * 2 / 3), _units);

    if (_list) {
        for (int i = 0; i < _list->size(); ++i)
            drawGraticule(p, *_list->at(i));
    }
    fitTickLabels();

    if (_scaleLabelShown) {
        p.setPen(Qt::black);
        const QFont scaleFont = _font ? sized(h / 14) : sized(12);
        p.setFont(scaleFont);
        const QRectF box = scaleLabelBox();
        drawIn(p, QRectF(box.x() + GUTTER, box.y() + GUTTER, box.width(), box.height()), _scaleLabel);
    }

    if (_list) {
        const QFont labels = labelFont();
        p.setFont(labels);
        for (int i = 0; i < _list->size(); ++i) {
            const vuMeterDataUnit &unit = *_list->at(i);
            p.setPen(QColor::fromRgb(unit.color()));
            for (const vuTickLabel &label : unit.tickArray())
                drawIn(p, aroundBox(labels, label.text, label.anchor), label.text);
        }
    }
}

QFont vuMeterExtended::labelFont() const
{
    if (!_font)
        return sized(12);
    return sized(_labelPixels > 0 ? _labelPixels : height() / 11.0);
}

QRectF vuMeterExtended::scaleLabelBox() const
{
    const qreal w = width();
    const qreal h = height();
    // 50 wide unless its text needs more; then it grows to the left.
    const QFont font = _font ? sized(h / 14) : sized(12);
    const qreal needed = QFontMetricsF(font).horizontalAdvance(_scaleLabel) + 2 * GUTTER;
    const qreal boxWidth = std::max<qreal>(50, needed);
    const qreal x = std::min<qreal>(w - 75, w - boxWidth - GUTTER);
    return QRectF(x, h / 2 - h / 26, boxWidth, std::max<qreal>(h / 13, QFontMetricsF(font).height() + GUTTER));
}

void vuMeterExtended::fitTickLabels()
{
    _labelPixels = height() / 11.0;
    if (!_font || !_list)
        return;
    const auto runTogether = [this] {
        const QFont labels = labelFont();
        for (int i = 0; i < _list->size(); ++i) {
            const QList<vuTickLabel> &ticks = _list->at(i)->tickArray();
            for (qsizetype k = 1; k < ticks.size(); ++k) {
                const QRectF a = aroundBox(labels, ticks[k - 1].text, ticks[k - 1].anchor);
                const QRectF b = aroundBox(labels, ticks[k].text, ticks[k].anchor);
                // A pixel apart at least.
                if (a.adjusted(-1, -1, 1, 1).intersects(b))
                    return true;
            }
        }
        return false;
    };
    while (_labelPixels - 0.5 >= LEAST_LABEL_PIXELS && runTogether())
        _labelPixels -= 0.5;
}

QList<PaintedTexts::Text> vuMeterExtended::paintedTexts() const
{
    QList<PaintedTexts::Text> texts;
    const qreal w = width();
    const qreal h = height();
    if (_partsCreated) {
        texts.append({_title, centredBox(_font ? sized(h / 8) : sized(12), _title, w / 2, TITLE_TOP), {}});
        texts.append({_units, centredBox(_font ? sized(h / 10) : sized(12), _units, w / 2, h * 2 / 3), {}});
    }
    if (_scaleLabelShown) {
        const QRectF box = scaleLabelBox();
        const QFontMetricsF fm(_font ? sized(h / 14) : sized(12));
        texts.append({_scaleLabel,
                      QRectF(box.x() + GUTTER, box.y() + GUTTER, fm.horizontalAdvance(_scaleLabel), fm.height()), box});
    }
    if (_list) {
        const QFont labels = labelFont();
        for (int i = 0; i < _list->size(); ++i)
            for (const vuTickLabel &label : _list->at(i)->tickArray())
                texts.append({label.text, aroundBox(labels, label.text, label.anchor), {}});
    }
    if (!_readout.isEmpty()) {
        const QRectF box = readoutRect().adjusted(GUTTER, GUTTER, -GUTTER - READOUT_RIGHT_MARGIN, 0);
        const QFontMetricsF fm(_readoutFont);
        const qreal tw = fm.horizontalAdvance(_readout);
        texts.append({_readout, QRectF(box.center().x() - tw / 2, box.top(), tw, fm.height()), box});
    }
    return texts;
}

void vuMeterExtended::drawGraticule(QPainter &p, vuMeterDataUnit &unit)
{
    const QPointF pivot = needlePosition();
    const QPointF centre(width() / 2.0, pivot.y() + GaugeScale::ARC_DROP);
    const double r = GaugeScale::ArcRadius(pivot.y());
    const GaugeScale::Divisions d = GaugeScale::DivisionsFor(unit.min(), unit.max());
    const int n = d.intervals;
    const QStringList texts = GaugeScale::TickLabels(unit.min(), unit.max());

    QPainterPath path;
    path.moveTo(polar(centre, r, GaugeScale::DivisionAngle(0, n)));
    const double half = GaugeScale::ARC_SWEEP / (2.0 * n);
    const double controlRadius = r / std::cos(degToRad(half));
    QList<vuTickLabel> labels;
    for (int k = 0; k <= n; ++k) {
        const double a = GaugeScale::DivisionAngle(k, n);
        if (k > 0)
            path.quadTo(polar(centre, controlRadius, a + half), polar(centre, r, a));
        const QPointF tickEnd = polar(centre, r + GaugeScale::TICK_LENGTH, a);
        QPointF anchor = tickEnd - QPointF(0, LABEL_LIFT);
        if (k == n)
            anchor.rx() -= LAST_LABEL_SHIFT;
        labels.append({texts.value(k), anchor});
    }
    for (int k = 0; k <= n; ++k) {
        const double a = GaugeScale::DivisionAngle(k, n);
        path.moveTo(polar(centre, r, a));
        path.lineTo(polar(centre, r + GaugeScale::TICK_LENGTH, a));
    }
    p.setPen(QPen(QColor::fromRgb(unit.color()), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    unit.tickArray() = labels;
}

void vuMeterExtended::renderNeedles()
{
    if (!_list)
        return;
    for (int i = 0; i < _list->size(); ++i) {
        vuNeedleParent *needle = _list->at(i)->needle();
        if (!needle)
            continue;
        needle->setVisible(false);
        needle->setDevicePixelRatio(_builtRatio);
        needle->render();
    }
}

void vuMeterExtended::paintEvent(QPaintEvent *)
{
    createParts();
    _painting = true;
    if (_flags || _builtRatio != devicePixelRatioF())
        displayUpdate();
    _painting = false;

    // No render hints here: with them Qt takes its slow, threaded path even
    // for plain blits. Needles set what they need themselves.
    QPainter p(this);
    if (!_dial.isNull())
        p.drawImage(QPointF(0, 0), _dial);
    if (_list) {
        const QPointF pivot = needlePosition();
        for (int i = _list->size() - 1; i >= 0; --i) {
            if (const vuNeedleParent *needle = _list->at(i)->needle())
                needle->paint(p, pivot);
        }
    }
    if (!_overlay.isNull())
        p.drawImage(QPointF(0, 0), _overlay);

    if (!_readout.isEmpty()) {
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF box = readoutRect().adjusted(GUTTER, GUTTER, -GUTTER - READOUT_RIGHT_MARGIN, 0);
        p.setFont(_readoutFont);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, _readout);
    }
}
