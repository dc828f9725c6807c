#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QSize>

// The pictures of the application dialogs, drawn here so they scale cleanly:
// the maker's logo and the close button's two states.
namespace OfflineArt {

// The logo's own size, in pixels.
inline constexpr QSize LOGO_SIZE{300, 170};
inline constexpr QRgb LOGO_GROUND = 0x10263f;
inline constexpr QRgb LOGO_SUN = 0xf5b324;
inline constexpr QRgb LOGO_CELL = 0x3fc46a;
inline constexpr QRgb CLOSE_NORMAL_RING = 0x9aa3ad;
inline constexpr QRgb CLOSE_OVER_FILL = 0xd9453b;

// The logo drawn at the given size: a sun over a battery with its charge
// bars, and the word "VANTREL" beneath, on a deep blue plate.
QImage Logo(QSize size = LOGO_SIZE);

// The close button's cross in a ring; pointer-over fills the ring red.
QImage CloseButton(int side, bool pointerOver);

} // namespace OfflineArt

// A button drawn as a picture, with a second picture while the pointer is
// over it. The pictures are scaled to the button's size.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    PictureButton(QImage normal, QImage over, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool pointerOver() const { return _over; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage _normal;
    QImage _overImage;
    bool _over = false;
};
