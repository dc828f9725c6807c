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

const SharedTicker::Listener *SharedTicker::find(const QObject *listener) const
{
    const auto it = _places.constFind(listener);
    if (it == _places.constEnd())
        return nullptr;
    const Listener &l = _listeners[*it];
    // A deleted listener's address may have been taken by a new object.
    return l.object == listener ? &l : nullptr;
}

qsizetype SharedTicker::listeners() const
{
    return std::count_if(_listeners.cbegin(), _listeners.cend(), [](const Listener &l) { return !l.object.isNull(); });
}

bool SharedTicker::Contains(const QObject *listener) const
{
    return listener && find(listener);
}

void SharedTicker::Add(QObject *listener, Tick tick)
{
    if (!listener)
        return;
    if (find(listener)) {
        _listeners[_places.value(listener)].tick = std::move(tick);
        return;
    }
    _places.insert(listener, _listeners.size());
    _listeners.append({listener, std::move(tick)});
    if (!_timer.isActive())
        _timer.start();
}

void SharedTicker::Remove(QObject *listener)
{
    if (find(listener)) {
        Listener &l = _listeners[_places.take(listener)];
        l.object.clear();
        l.tick = nullptr;
        ++_vacant;
    }
    if (_ticking)
        return;
    if (_vacant > _listeners.size() / 2)
        compact();
    if (_places.isEmpty())
        _timer.stop();
}

void SharedTicker::compact()
{
    _listeners.removeIf([](const Listener &l) { return l.object.isNull(); });
    _places.clear();
    for (qsizetype i = 0; i < _listeners.size(); ++i)
        _places.insert(_listeners[i].object.data(), i);
    _vacant = 0;
}

void SharedTicker::TickNow()
{
    // Those that join during the tick wait for the next one; those that
    // leave or are deleted during it are not called.
    _ticking = true;
    const qsizetype joined = _listeners.size();
    for (qsizetype i = 0; i < joined; ++i) {
        if (!_listeners[i].object)
            continue;
        // A copy: the call may replace its own entry or grow the list.
        const Tick tick = _listeners[i].tick;
        tick();
    }
    _ticking = false;
    compact();
    if (_listeners.isEmpty())
        _timer.stop();
}
