#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "controls/PaintedTexts.h"
#include "controls/vuMeterDataUnit.h"
#include "controls/vuNeedle.h"

// The analog gauge: a bevelled dial, a graticule with tick labels per data
// unit, one needle per unit, a readout on a plaque, a title, a units label
// and, for a scaled dial, a scale label. The dial, and everything that only
// changes with the scale or the texts, are cached as pictures; a value change
// repaints only where the needles were and are, and the readout. Gauges of
// one size share their dial; a hidden gauge lets its pictures go.
class vuMeterExtended : public QWidget, public PaintedTexts
{
    Q_OBJECT
public:
    explicit vuMeterExtended(VuDataList *list = nullptr, const QImage &dial = {},
                             const std::optional<QFont> &font = std::nullopt,
                             std::optional<QPointF> needlePosition = std::nullopt,
                             uint precision = 0, QWidget *parent = nullptr);
    ~vuMeterExtended() override;

    // The font of title, units, scale label and tick labels.
    void setGaugeFont(const QFont &font);
    QString title() const { return _title; }
    void setTitle(const QString &title);
    QString units() const { return _units; }
    void setUnits(const QString &units);
    uint precision() const { return _precision; }
    // Decimals of the readout; used from the next redraw on.
    void setPrecision(uint precision) { _precision = precision; }
    void setBackgroundImage(const QImage &image);
    // The needle pivot; the widget's centre when the gauge is first shown
    // unless given before.
    QPointF needlePosition() const;
    void setNeedlePosition(QPointF pivot);
    // Replaces the plaque's picture and takes its size.
    void setDigitalBackground(const QImage &image);

    // Binds the units: the first list makes the needles, later lists reuse
    // them by position (extra units get new ones). A null list is ignored.
    void SetDataProvider(VuDataList *list);
    VuDataList *dataProvider() const { return _list; }

    QString readoutText() const { return _readout; }
    QString scaleLabelText() const { return _scaleLabel; }
    bool isScaleLabelShown() const { return _scaleLabelShown; }
    int halfSweep() const;
    // The bevelled dial as last drawn, and whether the gauge holds any of its
    // pictures now (a hidden one holds none).
    QImage dialPicture() const { return _dial; }
    bool holdsPictures() const { return !_dial.isNull() || !_overlay.isNull(); }

    // Where title, units, scale label, tick labels and readout are drawn.
    QList<PaintedTexts::Text> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum Flag : unsigned {
        FontChanged = 0x01,
        Graticule = 0x02,
        Needles = 0x04,
        Readout = 0x08,
        Title = 0x10,
        Units = 0x20,
        ScaleLabel = 0x40,
        DialPicture = 0x80,
    };
    static constexpr unsigned OVERLAY_FLAGS = FontChanged | Graticule | Title | Units | ScaleLabel;

    void raise(unsigned flags);
    void createParts();
    void displayUpdate();
    void buildDial();
    void buildOverlay();
    void drawGraticule(QPainter &p, vuMeterDataUnit &unit);
    void renderNeedles();
    void turnNeedles();
    void bindNeedles();
    void onListNotice(bool copyValues);
    void onNeedleChanged(size_t index);
    void repaintArea(const QRectF &area);
    QRectF plaqueRect() const;
    QRectF readoutRect() const;
    QFont sized(qreal pixels) const;
    QFont labelFont() const;
    QRectF scaleLabelBox() const;
    // The tick labels' size: the gauge's, or smaller where neighbours would
    // run into each other.
    void fitTickLabels();

    QPointer<VuDataList> _list;
    std::vector<std::unique_ptr<vuNeedleParent>> _needles;
    std::vector<QRectF> _needleAreas;

    QImage _dialSource; // as given; null for the built-in dial
    QImage _dial;       // scaled and bevelled
    QImage _plaque;
    bool _customPlaque = false;
    QImage _overlay;
    qreal _builtRatio = 0;

    std::optional<QFont> _font;
    QFont _readoutFont;
    QString _title;
    QString _units;
    uint _precision = 0;
    std::optional<QPointF> _pivot;
    QString _readout;
    QString _scaleLabel;
    bool _scaleLabelShown = false;
    bool _partsCreated = false;
    bool _painting = false;
    bool _collecting = false;
    QRectF _dirty;
    unsigned _flags = Graticule | Readout | Title;
    qreal _labelPixels = 0;
};
