#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>

// The application's own events: small records with a fixed type text.
//
// Every one is a VantrelEvent, delivered as one registered QEvent type
// (EventType()) and told apart by its type text (type(); note that it hides
// QEvent::type(), which gives EventType() for all of them).
//
// Dispatch(target, event) delivers the event to the target and, when the
// event bubbles, to each QObject parent in turn, through
// QCoreApplication::sendEvent: at each object its event filters (listeners,
// see Listen) see it first, then its own event(). Before each object the event
// is ignored; a receiver that handles it and wants it to rise no further calls
// accept(). An object that is deleted while the event is with it ends the
// delivery.
//
// A receiver handles events in event():
//
//     bool Panel::event(QEvent *e)
//     {
//         if (auto *v = VantrelEvent::from(e); v && v->type() == RemoveEvent::REMOVE) {
//             ...
//             v->accept();
//             return true;
//         }
//         return QWidget::event(e);
//     }
//
// or listens on another object (which also catches events that bubble through
// it from its descendants):
//
//     VantrelEvent::Listen<RemoveEvent>(panel, RemoveEvent::REMOVE, this, [this](RemoveEvent &e) { ... });
//
// Relay(from, event) dispatches a copy of an event from another object, as
// the device container does with its panel's and port's events.
class VantrelEvent : public QEvent
{
public:
    static QEvent::Type EventType();

    // The event if it is one of ours, else null.
    static VantrelEvent *from(QEvent *event);

    const QString &type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    // The object it was dispatched on; null before and after a deletion.
    QObject *target() const { return _target; }

    VantrelEvent *clone() const override { return new VantrelEvent(*this); }

    // Delivers as described above; true when a receiver accepted it.
    static bool Dispatch(QObject *target, VantrelEvent &event);
    // Dispatches a copy of `event` from `from`; true when accepted.
    static bool Relay(QObject *from, const VantrelEvent &event);

    // Calls `handler` for every event of this type text that reaches
    // `source`. The listener is owned by `context` (by `source` when null);
    // deleting it stops the listening.
    template <class E = VantrelEvent>
    static QObject *Listen(QObject *source, const QString &type, QObject *context,
                           std::type_identity_t<std::function<void(E &)>> handler)
    {
        return listen(source, type, context, [h = std::move(handler)](VantrelEvent &e) {
            if (auto *typed = dynamic_cast<E *>(&e))
                h(*typed);
        });
    }

protected:
    VantrelEvent(QString type, bool bubbles);
    VantrelEvent(const VantrelEvent &) = default;

private:
    static QObject *listen(QObject *source, const QString &type, QObject *context,
                           std::function<void(VantrelEvent &)> handler);

    QString _type;
    bool _bubbles;
    QPointer<QObject> _target;
};
