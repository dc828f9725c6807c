#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

class QTimer;

// The chart component's loading box: a short text in a rounded grey box with
// a soft shadow, and a six-dot spinner to its right that turns on every frame.
// The box, not the spinner, is centred in the given width and height.
class Loading : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FRAME_INTERVAL_MS = 40;
    static constexpr qreal TURN_PER_FRAME = 5;
    static constexpr int DOTS = 6;
    static constexpr QRgb BOX_FILL = 0xeeeeee;
    static constexpr QRgb BOX_OUTLINE = 0x999999;
    static constexpr QRgb DOT_DARK = 0x404040;
    static constexpr QRgb DOT_LIGHT = 0xd8d8d8;

    Loading(const QString &text, qreal width, qreal height, QWidget *parent = nullptr);

    QString text() const { return _text; }
    // Degrees turned clockwise since the box was made.
    qreal angle() const { return _angle; }
    QRectF boxRect() const;
    QRectF spinnerRect() const;

public slots:
    // One displayed frame: the spinner turns.
    void advanceFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    qreal _width;
    qreal _height;
    qreal _angle = 0;
    QTimer *_frames;
};
