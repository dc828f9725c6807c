#include "utils/SharedTicker.h"

#include <QCoreApplication>

SharedTicker &SharedTicker::Every(int intervalMs)
{
    static QMap<int, QPointer<SharedTicker>> tickers;
    QPointer<SharedTicker> &ticker = tickers[intervalMs];
    if (!ticker)
        ticker = new SharedTicker(intervalMs, QCoreApplication::instance());
    return *ticker;
}

SharedTicker::SharedTicker(int intervalMs, QObject *parent)
    : QObject(parent)
{
    _timer.setInterval(intervalMs);
    connect(&_timer, &QTimer::timeout, this, &SharedTicker::TickNow);
}

qsizetype SharedTicker::listeners() const
{
    return std::count_if(_listeners.cbegin(), _listeners.cend(), [](const Listener &l) { return !l.object.isNull(); });
}

void SharedTicker::Add(QObject *listener, Tick tick)
{
    if (!listener)
        return;
    ++_generation;
    for (Listener &l : _listeners) {
        if (l.object == listener) {
            l.tick = std::move(tick);
            return;
        }
    }
    _listeners.append({listener, std::move(tick)});
    if (!_timer.isActive())
        _timer.start();
}

void SharedTicker::Remove(QObject *listener)
{
    ++_generation;
    _listeners.removeIf([listener](const Listener &l) { return l.object.isNull() || l.object == listener; });
    if (_listeners.isEmpty())
        _timer.stop();
}

bool SharedTicker::Contains(const QObject *listener) const
{
    return std::any_of(_listeners.cbegin(), _listeners.cend(),
                       [listener](const Listener &l) { return l.object && l.object == listener; });
}

void SharedTicker::TickNow()
{
    _listeners.removeIf([](const Listener &l) { return l.object.isNull(); });
    if (_listeners.isEmpty()) {
        _timer.stop();
        return;
    }
    // A call may add or remove listeners (its own or others'): walk a copy
    // and check each one is still in before calling it.
    const QList<Listener> now = _listeners;
    const quint64 generation = _generation;
    for (const Listener &l : now) {
        if (!l.object)
            continue;
        if (_generation != generation && !Contains(l.object))
            continue;
        l.tick();
    }
}
