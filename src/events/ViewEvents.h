#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include "controls/menus/Transaction.h"

// Events the device views send up the widget tree. Qt passes custom events
// to their receiver only, so Bubble walks the parents itself: each in turn
// gets the event until one accepts it.
namespace ViewEvents {

inline bool Bubble(QObject *from, QEvent &event)
{
    for (QObject *o = from; o; o = o->parent()) {
        event.ignore();
        QCoreApplication::sendEvent(o, &event);
        if (event.isAccepted())
            return true;
    }
    return false;
}

} // namespace ViewEvents

// Carries a transaction from a view to the root; bubbles.
class TransactionEvent : public QEvent
{
public:
    static inline const QString DATA_EVENT = QStringLiteral("TRANSACTION_DATA_EVENT");
    static QEvent::Type EventType()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }

    explicit TransactionEvent(TransactionPtr t = {})
        : QEvent(EventType())
        , transaction(std::move(t))
    {
    }

    TransactionPtr transaction;
};

// Asks the monitor view to enable its page buttons anew; bubbles.
class ReprocessMenuEvent : public QEvent
{
public:
    static inline const QString REPROCESS_MENU = QStringLiteral("REPROCESS_MENU");
    static QEvent::Type EventType()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }

    ReprocessMenuEvent()
        : QEvent(EventType())
    {
    }
};
