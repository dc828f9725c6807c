#pragma once

#include "controls/ViewContext.h"

class QWidget;

// Puts a view that its layouts place at other scale factors without making
// it anew, so what its controls hold stays. Every font a widget was given,
// every fixed, least or greatest size and every layout's margins and
// spacing are scaled from what they were when the view was first rescaled:
// a view rescaled back and forth comes back to its own measures. Fonts
// follow the text scale, the rest the larger of the layout and text ratios,
// so that a size measured from a text still holds it.
namespace ViewRescale {

void Apply(QWidget *root, const ViewScale &from, const ViewScale &to);

// After the application's font changed: a widget with a style sheet, and
// every widget under it, keeps the font it had until its font is resolved
// again. Every widget of the tree that has no font of its own takes its
// parent's again.
void FollowApplicationFont(QWidget *root);

} // namespace ViewRescale
