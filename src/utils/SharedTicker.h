#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

// One timer for every view that refreshes at the same interval: a long
// device list wakes up once per period instead of once per row. The timer
// runs only while someone listens. Listeners are called in the order they
// joined; one that is deleted, or leaves during a tick, is not called again.
class SharedTicker : public QObject
{
    Q_OBJECT
public:
    using Tick = std::function<void()>;

    // The ticker of an interval, made on first use; it lives as long as the
    // application object.
    static SharedTicker &Every(int intervalMs);

    int interval() const { return _timer.interval(); }
    bool isActive() const { return _timer.isActive(); }
    qsizetype listeners() const;

    // Joins (or, when already in, replaces its call) or leaves.
    void Add(QObject *listener, Tick tick);
    void Remove(QObject *listener);
    bool Contains(const QObject *listener) const;

    // One tick now, as the timer gives it.
    void TickNow();

private:
    explicit SharedTicker(int intervalMs, QObject *parent);

    struct Listener
    {
        QPointer<QObject> object;
        Tick tick;
    };

    QTimer _timer;
    QList<Listener> _listeners;
    quint64 _generation = 0; // counts Adds and Removes, so a tick sees changes
};
