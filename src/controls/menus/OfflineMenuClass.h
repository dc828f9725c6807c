#pragma once

#include <QDialog>

#include "controls/ViewContext.h"

#include <functional>
#include <optional>

class PictureButton;
class QLabel;
class QVBoxLayout;

// The look the application dialogs share: a title bar with a close button,
// light text on a dark ground, a minimum size and a text size that follow
// the root's scale factors, and a place that dragging cannot change.
//
// A dialog lives until it is closed (close button or Escape) and then
// deletes itself.
class OfflineMenuClass : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MIN_WIDTH = 700;
    static constexpr int MIN_HEIGHT = 340;
    static constexpr int FONT_SIZE = 22; // pixels, times the text scale
    static constexpr int GUTTER = 5;     // pixels, times the layout scale
    static constexpr QRgb GROUND = 0x22272e;
    static constexpr QRgb TITLE_GROUND = 0x2f3640;
    static constexpr QRgb TEXT = 0xe8e8e8;
    static constexpr QRgb BORDER = 0x59626e;
    static constexpr QRgb LINK = 0x7cc4ff;

    QString title() const;
    // At least 700 x 340 times the layout scale, and room for the controls.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // Shows the dialog as an application-modal pop-up centred over `over`.
    void PopUp(QWidget *over);
    // Shows it as an application-modal pop-up where `place` puts a dialog of
    // the height it needs (in global coordinates); it takes at least its
    // least size.
    void PopUp(const std::function<QRect(int height)> &place);

    // The main screen's width in pixels, which some sizes depend on: the
    // context's, else the platform's.
    int MainScreenWidth() const;

protected:
    OfflineMenuClass(const QString &title, const ViewContext &context, QWidget *parent);

    // Where subclasses put their controls, top to bottom.
    QVBoxLayout *content() const { return _content; }

    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    const ViewContext _context;
    // The root's scale factors, as handed to the dialog.
    const qreal _Scaling;
    const qreal _ScalingList;
    const qreal _ScalingText;
    const int _gutter;

private:
    void fitContents();

    QLabel *_title;
    PictureButton *_closeBtn;
    QVBoxLayout *_content;
    QWidget *_titleBar;
    // Where the dialog was first put away from the screen's edges; every
    // later move is undone.
    std::optional<QPoint> _placed;
    bool _fitted = false;
};
