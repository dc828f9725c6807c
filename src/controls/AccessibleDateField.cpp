#include "controls/AccessibleDateField.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLineEdit>

AccessibleDateField::AccessibleDateField(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    blackCalendarText();
}

bool AccessibleDateField::event(QEvent *event)
{
    // A palette or style pushed down from the menu would colour the
    // calendar's text too; put it back before the field lays out.
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        blackCalendarText();
        break;
    default:
        break;
    }
    return QDateEdit::event(event);
}

void AccessibleDateField::blackCalendarText()
{
    QCalendarWidget *calendar = calendarWidget();
    if (!calendar)
        return;
    QPalette p = calendar->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        if (p.color(role) != Qt::black)
            p.setColor(role, Qt::black);
    if (p != calendar->palette())
        calendar->setPalette(p);
}
