#include "controls/ViewRescale.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QScrollBar>
#include <QWidget>
#include <QtMath>

namespace {

// What a widget had when it was first seen, and at which factors.
struct WidgetBase
{
    ViewScale scale;
    bool ownFont = false;
    int fontPixels = -1;
    qreal fontPoints = -1;
    QSize least;
    QSize greatest;
};

struct LayoutBase
{
    ViewScale scale;
    QMargins margins;
    int spacing = -1;
    int horizontal = -1;
    int vertical = -1;
};

} // namespace

Q_DECLARE_METATYPE(WidgetBase)
Q_DECLARE_METATYPE(LayoutBase)

namespace {

const char *const WIDGET_BASE = "vantrelRescaleBase";

double ratio(double to, double from)
{
    return from > 0 ? to / from : 1;
}

int scaledLength(int length, double r)
{
    // Unset bounds stay unset.
    if (length <= 0 || length >= QWIDGETSIZE_MAX)
        return length;
    return qMax(1, qCeil(length * r - 0.01));
}

QSize scaledSize(QSize size, double r)
{
    return {scaledLength(size.width(), r), scaledLength(size.height(), r)};
}

WidgetBase baseOf(QWidget *w, const ViewScale &from)
{
    const QVariant kept = w->property(WIDGET_BASE);
    if (kept.canConvert<WidgetBase>())
        return kept.value<WidgetBase>();
    WidgetBase b;
    b.scale = from;
    b.ownFont = w->testAttribute(Qt::WA_SetFont);
    b.fontPixels = w->font().pixelSize();
    b.fontPoints = w->font().pointSizeF();
    b.least = w->minimumSize();
    b.greatest = w->maximumSize();
    w->setProperty(WIDGET_BASE, QVariant::fromValue(b));
    return b;
}

LayoutBase baseOf(QLayout *l, const ViewScale &from)
{
    const QVariant kept = l->property(WIDGET_BASE);
    if (kept.canConvert<LayoutBase>())
        return kept.value<LayoutBase>();
    LayoutBase b;
    b.scale = from;
    b.margins = l->contentsMargins();
    if (auto *grid = qobject_cast<QGridLayout *>(l)) {
        b.horizontal = grid->horizontalSpacing();
        b.vertical = grid->verticalSpacing();
    } else {
        b.spacing = l->spacing();
    }
    l->setProperty(WIDGET_BASE, QVariant::fromValue(b));
    return b;
}

void rescaleWidget(QWidget *w, const ViewScale &from, const ViewScale &to)
{
    // Scroll bars take their measures from the style sheet.
    if (qobject_cast<QScrollBar *>(w))
        return;
    const WidgetBase b = baseOf(w, from);
    const double text = ratio(to.text, b.scale.text);
    const double sizes = qMax(ratio(to.scaling, b.scale.scaling), text);
    if (b.ownFont) {
        QFont font = w->font();
        if (b.fontPixels > 0)
            font.setPixelSize(qMax(1, qRound(b.fontPixels * text)));
        else if (b.fontPoints > 0)
            font.setPointSizeF(b.fontPoints * text);
        w->setFont(font);
    }
    if (!b.least.isNull())
        w->setMinimumSize(scaledSize(b.least, sizes));
    if (b.greatest != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        w->setMaximumSize(scaledSize(b.greatest, sizes));
}

void rescaleLayout(QLayout *l, const ViewScale &from, const ViewScale &to)
{
    const LayoutBase b = baseOf(l, from);
    const double r = qMax(ratio(to.scaling, b.scale.scaling), ratio(to.text, b.scale.text));
    const auto length = [r](int v) { return v <= 0 ? v : qMax(1, qRound(v * r)); };
    l->setContentsMargins(length(b.margins.left()), length(b.margins.top()), length(b.margins.right()),
                          length(b.margins.bottom()));
    if (auto *grid = qobject_cast<QGridLayout *>(l)) {
        grid->setHorizontalSpacing(length(b.horizontal));
        grid->setVerticalSpacing(length(b.vertical));
    } else {
        l->setSpacing(length(b.spacing));
    }
}

} // namespace

namespace ViewRescale {

void Apply(QWidget *root, const ViewScale &from, const ViewScale &to)
{
    if (!root || from == to)
        return;
    // Windows of their own (pop-ups the view opened) keep their measures.
    const QWidget *window = root->window();
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->window() == window)
            rescaleWidget(w, from, to);
    // The root's own layout is among its children.
    for (QLayout *l : root->findChildren<QLayout *>())
        if (l->parentWidget() && l->parentWidget()->window() == window)
            rescaleLayout(l, from, to);
}

void FollowApplicationFont(QWidget *root)
{
    if (!root)
        return;
    QList<QWidget *> widgets{root};
    // Parents come before their children.
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets))
        if (!w->testAttribute(Qt::WA_SetFont))
            w->setFont(QFont());
}

} // namespace ViewRescale
