#include "VantrelEvent.h"

#include <QCoreApplication>

namespace {

class Listener : public QObject
{
public:
    Listener(QObject *source, QString type, std::function<void(VantrelEvent &)> handler, QObject *owner)
        : QObject(owner), _type(std::move(type)), _handler(std::move(handler))
    {
        source->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        VantrelEvent *e = VantrelEvent::from(event);
        if (!e || e->type() != _type)
            return false;
        // The handler may delete this listener or the object it watches; the
        // event must then go no further into the deleted object.
        QPointer<QObject> source = watched;
        const auto handler = _handler;
        handler(*e);
        return !source || e->isAccepted();
    }

private:
    QString _type;
    std::function<void(VantrelEvent &)> _handler;
};

} // namespace

QEvent::Type VantrelEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

VantrelEvent *VantrelEvent::from(QEvent *event)
{
    return event && event->QEvent::type() == EventType() ? static_cast<VantrelEvent *>(event) : nullptr;
}

VantrelEvent::VantrelEvent(QString type, bool bubbles)
    : QEvent(EventType()), _type(std::move(type)), _bubbles(bubbles)
{
}

bool VantrelEvent::Dispatch(QObject *target, VantrelEvent &event)
{
    event._target = target;
    QPointer<QObject> at = target;
    while (at) {
        event.ignore();
        QCoreApplication::sendEvent(at, &event);
        if (event.isAccepted())
            return true;
        if (!event._bubbles || !at)
            break;
        at = at->parent();
    }
    return false;
}

bool VantrelEvent::Relay(QObject *from, const VantrelEvent &event)
{
    std::unique_ptr<VantrelEvent> copy(event.clone());
    return Dispatch(from, *copy);
}

QObject *VantrelEvent::listen(QObject *source, const QString &type, QObject *context,
                              std::function<void(VantrelEvent &)> handler)
{
    return new Listener(source, type, std::move(handler), context ? context : source);
}
