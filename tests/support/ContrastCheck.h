#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRegion>

#include "support/LayoutCheck.h"

class QWidget;

// Walks a shown widget tree and reports every visible text whose colour does
// not stand out from the ground painted behind it: each text is found in the
// rendered picture of its window, its glyphs told from the ground around
// them, and their contrast measured. Normal text needs 4.5:1, large text
// (18 pt, or 14 pt bold) 3:1, the text of a disabled control 3:1. Labels,
// buttons, check boxes, radio buttons, combo boxes, line edits, spin boxes,
// group box titles, text edits, menu bar items and the texts a widget paints
// itself and tells of through PaintedTexts are read (those as normal text:
// their size is not told); texts scrolled out of view or hidden are not.
namespace ContrastCheck {

// What the picture shows of one text.
struct Reading
{
    bool inked = false; // some pixel stands out from the ground at all
    double ratio = 1;   // the weakest part of the text, by its best pixel
    QColor text;
    QColor ground;
};

// Checks `top` and every widget inside it against a fresh picture of its window.
QList<LayoutCheck::Finding> Check(const QWidget *top);
// The same against a picture of top's window already taken (its grab).
QList<LayoutCheck::Finding> Check(const QWidget *top, const QImage &windowPicture);

// Reads the text whose glyphs lie in `box` (picture coordinates) of a line
// height of `em` pixels; the ground is sampled only inside `ground`. `inks`
// are the colours the text may be drawn in: a glyph's pixel that is a mix of
// one of them and the ground (the edge of a thin stroke) counts as that colour.
Reading Read(const QImage &picture, const QRect &box, int em, const QRegion &ground, const QList<QColor> &inks = {});

} // namespace ContrastCheck
