#pragma once

#include <QHash>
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
// Joining, leaving and asking take constant time, so views may join only
// while they have something to do.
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

    // The entry of a listener that is in, or null.
    const Listener *find(const QObject *listener) const;
    // Drops the places of those that left or were deleted.
    void compact();

    QTimer _timer;
    // In joining order; a listener that left keeps an empty place until the
    // next compaction.
    QList<Listener> _listeners;
    QHash<const QObject *, qsizetype> _places;
    qsizetype _vacant = 0;
    bool _ticking = false;
};
