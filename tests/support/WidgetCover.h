#pragma once

#include <QRegion>

class QWidget;

// What widgets hide of one another, for the view checks.
namespace WidgetCover {

// A widget of the plain class (or an empty, frameless label) that fills
// nothing only shows its children.
bool PaintsNothing(const QWidget *w);

// What a widget hides beneath it, in its window's coordinates.
QRegion CoverOf(const QWidget *w);

} // namespace WidgetCover
