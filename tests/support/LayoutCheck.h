#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// Walks a shown widget tree and reports every visible text that cannot be
// read whole: a text larger than the room its widget gives it (a label, a
// button, a check box, a combo box entry, a line edit or spin box value, a
// group box title, a text a widget paints itself and tells of through
// PaintedTexts), a text cut by an ancestor's edge that cannot be scrolled to,
// and a text covered by a widget stacked above it. Every button, with a text
// or without, is judged the same way as a whole: a button cut or covered
// cannot be pressed. Texts and buttons scrolled out of a scroll area's view
// count as reachable. A window judged reaches no further than its screen's
// available area, frame included.
namespace LayoutCheck {

struct Finding
{
    QString widget; // the path of object names (class names where unnamed)
    QString text;
    QString problem;
};

QList<Finding> Check(const QWidget *top);

// The texts and buttons of `below` (a window, or a part of one) that the
// window `overlay` stacked over it covers in part: what an overlay leaves in
// view has to be whole.
QList<Finding> CheckOverlay(const QWidget *below, const QWidget *overlay);

// One line per finding, for a test's failure message.
QString Describe(const QList<Finding> &findings);

// The path Check names a widget by.
QString PathOf(const QWidget *widget);

} // namespace LayoutCheck
