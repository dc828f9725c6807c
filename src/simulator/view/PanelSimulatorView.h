#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <optional>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/engine/SimKeys.h"

class QPainter;
class QPushButton;

// Draws the simulated front panel and its help panel, and turns the mouse
// into the panel keys' press, leave and release (a click being a press and
// a release over the same key; the pressed key gets the release wherever
// the button comes up). Keys of the computer keyboard go to the simulator
// while the view has focus. The view scales the panel picture to its size;
// it only shows the simulator, which runs whether shown or not. It repaints
// the parts of the panel that a change touched, and nothing while the
// simulator is still.
class PanelSimulatorView : public QWidget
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

    // A key's area in the panel's drawing units, and in this widget's.
    static QRectF keyArea(SimKey key);
    QRectF keyRect(SimKey key) const;
    QPointF toWidget(const QPointF &panelPoint) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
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

    // What never changes is drawn once per size: body, bezel, name plate,
    // the help panel's page, and the glass's grid and sheen.
    void drawStaticParts();
    void drawBody(QPainter &p) const;
    void drawDisplay(QPainter &p) const;
    void drawLogo(QPainter &p, int frame) const;
    void drawStatusAnimation(QPainter &p, int frame) const;
    // The power curves of the mode menu's graph pages, by the clip's picture name.
    void drawPowerCurve(QPainter &p, const SimArtClip &clip) const;
    void drawLamps(QPainter &p) const;
    void drawKeys(QPainter &p, const QRectF &area) const;
    void drawPopups(QPainter &p);
    void drawHelp(QPainter &p);

    QPointer<PanelSimulator> _sim;
    std::optional<SimKey> _hover;
    std::optional<SimKey> _down;
    double _helpOffset = 0;
    double _helpRange = 0;
    QPair<int, int> _helpSettings{-2, -1}; // scroll bar and how often it was set
    QPixmap _staticParts;  // the widget's size, in device pixels
    QPixmap _glass;        // grid and sheen over the display glass
    QRectF _popupArea;     // where popups were drawn last
};

// The simulator as a dashboard hosts it: a new simulator that runs by
// itself, its panel view centred over a light background filling the pane,
// and a "Minimize" button whose click asks the host to hide the pane.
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
