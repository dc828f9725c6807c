#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include <array>
#include <optional>

#include "controls/PaintedTexts.h"
#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimKeys.h"

class QPainter;
class QPushButton;
class QTextLayout;

// Draws the simulated front panel and its help panel, and turns the mouse
// into the panel keys' press, leave and release (a click being a press and
// a release over the same key; the pressed key gets the release wherever
// the button comes up). Keys of the computer keyboard go to the simulator
// while the view has focus. The view scales the panel picture to its size;
// it only shows the simulator, which runs whether shown or not. It repaints
// the parts of the panel that a change touched, and nothing while the
// simulator is still. It paints its ground, in the palette's window colour,
// and its help panel in the palette's field colours; it tells where it
// paints its texts (PaintedTexts), so a check of the window can judge them.
class PanelSimulatorView : public QWidget, public PaintedTexts
{
    Q_OBJECT

public:
    explicit PanelSimulatorView(PanelSimulator *simulator, QWidget *parent = nullptr);

    PanelSimulator *simulator() const { return _sim; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // How the display draws a text of a screen, in the panel's drawing
    // units: for each line it shows, the row the line is drawn in (and cut
    // to), the box the line's advance takes in that row and the box its
    // glyphs' ink takes.
    struct DrawnLine
    {
        QString text;
        QRectF row;
        QRectF advance;
        QRectF ink;
    };
    static QList<DrawnLine> drawnLines(const SimArtText &text);
    // The display's face, one character to a column of its grid.
    static const QFont &displayFont();

    // What a frame of an animated backdrop draws that other frames may not,
    // in the panel's drawing units; the rest of the backdrop is the same in
    // every frame.
    static QList<QRectF> movingParts(SimBackdrop backdrop, int frame);

    // A key's area in the panel's drawing units, and in this widget's.
    static QRectF keyArea(SimKey key);
    QRectF keyRect(SimKey key) const;
    QPointF toWidget(const QPointF &panelPoint) const;

    QList<PaintedTexts::Text> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QTransform panelTransform() const;
    std::optional<SimKey> keyAt(const QPointF &widgetPoint) const;
    // Asks for a repaint of a rectangle of the panel (drawing units).
    void updatePanel(const QRectF &area);
    void updateKey(std::optional<SimKey> key);
    void updateParts(unsigned parts);
    // The display cells that a rectangle of the panel touches, and those
    // that the moving parts of the backdrop's current frame touch, in this
    // widget's pixels.
    QRegion cellsOf(const QRectF &area) const;
    QRegion movingCells() const;

    // What never changes is drawn once per size: body, bezel, name plate
    // and the help panel's page, on the widget's ground.
    void drawStaticParts();
    void drawBody(QPainter &p) const;
    // The display is two pictures drawn when it changes, one under and one
    // over what an animated backdrop moves; a frame of the animation blits
    // them where `dirty` (this widget's pixels) asks and draws the moving
    // parts between.
    QRect displayLayerRect() const;
    void renderDisplayLayers();
    void drawDisplay(QPainter &p, const QRegion &dirty);
    void drawDisplayObjects(QPainter &p) const;
    static void drawGlassGrid(QPainter &p);
    // The lit glass as the backlight overlay leaves it.
    QColor glassTone() const;
    void drawLogo(QPainter &p, int frame) const;
    // The status animation's still parts, drawn with the layer under it, and
    // the moving parts of a frame where `dirty` (this widget's pixels) asks.
    static void drawStatusGround(QPainter &p);
    enum class StatusSprite { Sun, Moon, Dot };
    static void drawStatusSprite(QPainter &p, StatusSprite sprite);
    void drawStatusFrame(QPainter &p, int frame, const QRegion &dirty);
    // The power curves of the mode menu's graph pages, by the clip's picture name.
    void drawPowerCurve(QPainter &p, const SimArtClip &clip) const;
    void drawLamps(QPainter &p) const;
    void drawKeys(QPainter &p, const QRectF &area) const;
    void drawPopups(QPainter &p);
    void drawHelp(QPainter &p);
    // A size in drawing units, at least `share` of the application's text
    // size on the widget; the help title's place; the help text laid out
    // in its panel, and how tall it is.
    double helpPixels(double units, double share) const;
    static QRectF helpTitleRect();
    double layOutHelp(QTextLayout &layout) const;

    QPointer<PanelSimulator> _sim;
    std::optional<SimKey> _hover;
    std::optional<SimKey> _down;
    double _helpOffset = 0;
    double _helpRange = 0;
    QPair<int, int> _helpSettings{-2, -1}; // scroll bar and how often it was set
    QPixmap _staticParts;  // the widget's size, in device pixels
    QPixmap _lcdUnder;     // the lit glass and a backdrop's still parts
    QPixmap _lcdOver;      // clips, texts, the glass's grid and sheen
    std::array<QPixmap, 3> _sprites; // the status animation's sun, moon and dot
    QRectF _popupArea;     // where popups were drawn last
    // Where the moving parts of an animated backdrop stand on the widget as
    // painted: a frame repaints them and its own, and nothing else.
    QRegion _movingShown;
    struct MovingCells
    {
        SimBackdrop backdrop = SimBackdrop::Lcd;
        int frame = 0;
        QSize size;
        QRegion cells;
    };
    mutable MovingCells _movingCells;
};

// The simulator on a pane of its own: a new simulator that runs by itself,
// its panel view centred on the palette's ground filling the pane, and a
// "Minimize" button whose click asks the host to hide the pane.
class PanelSimulatorPane : public QWidget
{
    Q_OBJECT

public:
    explicit PanelSimulatorPane(QWidget *parent = nullptr);

    PanelSimulator *simulator() const { return _sim; }
    PanelSimulatorView *view() const { return _view; }
    QPushButton *minimizeButton() const { return _minimize; }

signals:
    void minimizeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PanelSimulator *_sim;
    PanelSimulatorView *_view;
    QPushButton *_minimize;
};
