#include "support/WidgetCover.h"

#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include "controls/PaintedTexts.h"

namespace WidgetCover {

bool PaintsNothing(const QWidget *w)
{
    if (w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground) || !w->styleSheet().isEmpty())
        return false;
    if (w->metaObject() == &QWidget::staticMetaObject)
        return true;
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->metaObject() == &QLabel::staticMetaObject && label->text().isEmpty()
            && label->pixmap().isNull() && label->frameShape() == QFrame::NoFrame;
    return false;
}

QRegion CoverOf(const QWidget *w)
{
    if (!w->isVisible() || w->isWindow() || w->size().isEmpty())
        return {};
    QRegion local;
    const auto *painted = dynamic_cast<const PaintedTexts *>(w);
    if (painted && painted->paintedShape()) {
        local = *painted->paintedShape();
    } else if (!w->mask().isEmpty()) {
        local = w->mask();
    } else if (PaintsNothing(w)) {
        for (const QObject *o : w->children()) {
            const auto *child = qobject_cast<const QWidget *>(o);
            if (child && !child->isWindow())
                local += CoverOf(child).translated(-w->mapTo(w->window(), QPoint()));
        }
    } else {
        local = w->rect();
    }
    return local.intersected(w->rect()).translated(w->mapTo(w->window(), QPoint()));
}

void ForEachShown(const QWidget *w, const std::function<bool(const QWidget *)> &visit)
{
    if (!w->isVisible() || w->size().isEmpty() || !visit(w))
        return;
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(w)) {
        if (qobject_cast<const QScrollArea *>(w))
            ForEachShown(area->viewport(), visit);
        return;
    }
    for (const QObject *o : w->children()) {
        const auto *child = qobject_cast<const QWidget *>(o);
        if (child && !child->isWindow())
            ForEachShown(child, visit);
    }
}

} // namespace WidgetCover
