#include "controls/DeleteButton.h"

#include <QPainter>

#include "controls/ViewArt.h"

DeleteButton::DeleteButton(QWidget *parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

QString DeleteButton::CurrentSkin() const
{
    if (!isEnabled())
        return SKIN_DISABLED;
    if (isDown())
        return SKIN_DOWN;
    return underMouse() ? SKIN_OVER : SKIN_UP;
}

void DeleteButton::paintEvent(QPaintEvent *)
{
    const QString skin = CurrentSkin();
    const ViewArt::ButtonSkin which = skin == SKIN_DISABLED ? ViewArt::ButtonSkin::Disabled
                                      : skin == SKIN_DOWN   ? ViewArt::ButtonSkin::Down
                                      : skin == SKIN_OVER   ? ViewArt::ButtonSkin::Over
                                                            : ViewArt::ButtonSkin::Up;
    const int side = qMin(width(), height());
    QPainter painter(this);
    painter.drawPixmap((width() - side) / 2, (height() - side) / 2, ViewArt::DeleteButtonSkin(which, side));
}
