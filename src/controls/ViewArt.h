#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The pictures of the device views, drawn in code at the size asked for so
// they stay sharp at every layout scale.
namespace ViewArt {

// Row icon by status ("STATUS_OKAY", ...); STATUS_NEUTRAL shares the warning
// picture and an unknown status gives the okay one.
QPixmap RowIcon(const QString &status, int size);

enum class ButtonSkin { Up, Over, Down, Disabled };
QPixmap DeleteButtonSkin(ButtonSkin skin, int size);

// The name switcher's plate: a bevelled frame that lets the theme colour
// show through its middle.
QPixmap NamePlate(QSize size);
// The width of the plate's metal border and the rounding of its corners.
constexpr int NAME_PLATE_BORDER = 6;
double NamePlateRadius(QSize size);
QPixmap DropArrow(int size, bool highlighted);

// Monitor view parts. The panel and the grow pane are frames with a
// see-through middle: the monitor colour is painted behind them.
QPixmap MonitorBackground(QSize size);
QPixmap PageBar(QSize size);
QPixmap GrowPane(QSize size);
QPixmap ShrinkButton(int size, bool hovered);
QPixmap SimulatorTab(QSize size);

// Alert icon by the alert set's icon name ("temperature", "lock", ...).
QPixmap AlertIcon(const QString &iconName, int size);

} // namespace ViewArt
