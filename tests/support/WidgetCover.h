#pragma once

#include <QRegion>

#include <functional>

class QWidget;

// Which widgets show and what they hide of one another, for the view checks.
namespace WidgetCover {

// A widget of the plain class (or an empty, frameless label) that fills
// nothing only shows its children.
bool PaintsNothing(const QWidget *w);

// What a widget hides beneath it, in its window's coordinates.
QRegion CoverOf(const QWidget *w);

// Calls `visit` for each widget shown from `w` down, the widget itself first,
// and goes on into its children where `visit` says so. A scroll area's own
// parts (viewport aside) are passed over, as are other windows.
void ForEachShown(const QWidget *w, const std::function<bool(const QWidget *)> &visit);

} // namespace WidgetCover
