#include "ReplyDeadlines.h"

#include <algorithm>
#include <chrono>

namespace {
qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr qint64 NS_PER_MS = 1'000'000;
} // namespace

ReplyDeadlines::Entry::~Entry()
{
    if (_list)
        _list->unlink(*this);
}

std::shared_ptr<ReplyDeadlines> ReplyDeadlines::forThisThread()
{
    thread_local std::weak_ptr<ReplyDeadlines> current;
    if (std::shared_ptr<ReplyDeadlines> list = current.lock())
        return list;
    auto list = std::make_shared<ReplyDeadlines>();
    current = list;
    return list;
}

ReplyDeadlines::ReplyDeadlines(Clock clock)
    : _clock(clock ? std::move(clock) : Clock(&monotonicNs))
    , _ownClock(!clock)
{
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&_timer, &QTimer::timeout, &_timer, [this] {
        _armedFor = NONE;
        expireDue();
    });
}

ReplyDeadlines::~ReplyDeadlines()
{
    // Entries outlived the list: they are left stopped.
    while (_head)
        unlink(*_head);
}

qint64 ReplyDeadlines::now() const
{
    return _clock();
}

void ReplyDeadlines::start(Entry &entry, int timeoutMs)
{
    if (entry._list)
        entry._list->unlink(entry);
    entry._deadline = now() + std::max<qint64>(timeoutMs, 1) * NS_PER_MS;
    entry._list = this;
    // Time-outs of one length come in the order of their deadlines: the
    // place is found from the end, at once.
    Entry *after = _tail;
    while (after && after->_deadline > entry._deadline)
        after = after->_prev;
    entry._prev = after;
    entry._next = after ? after->_next : _head;
    (entry._next ? entry._next->_prev : _tail) = &entry;
    (after ? after->_next : _head) = &entry;
    ++_size;
    if (entry._deadline < _armedFor)
        arm(entry._deadline);
}

void ReplyDeadlines::stop(Entry &entry)
{
    // The timer stays set: it finds nothing due and is set for the next
    // deadline, cheaper than stopping it at every answer.
    if (entry._list == this)
        unlink(entry);
}

void ReplyDeadlines::unlink(Entry &entry)
{
    (entry._prev ? entry._prev->_next : _head) = entry._next;
    (entry._next ? entry._next->_prev : _tail) = entry._prev;
    entry._prev = entry._next = nullptr;
    entry._list = nullptr;
    --_size;
}

void ReplyDeadlines::expireDue()
{
    // An entry's handler may drop the last user of this list.
    const std::shared_ptr<ReplyDeadlines> keep = weak_from_this().lock();
    const qint64 t = now();
    // Entries started meanwhile are due a millisecond from now at the
    // earliest, so the pass ends.
    while (_head && _head->_deadline <= t) {
        Entry &due = *_head;
        unlink(due);
        // A copy: the handler may destroy the entry it runs for.
        const std::function<void()> expired = due._expired;
        expired();
    }
    if (_head)
        arm(_head->_deadline);
}

void ReplyDeadlines::arm(qint64 deadline)
{
    if (!_ownClock)
        return;
    const qint64 left = std::max<qint64>(0, deadline - now());
    // Rounded up: the timer never fires before the deadline on its own
    // account; if it does all the same, the pass finds nothing due.
    const qint64 ms = std::min<qint64>((left + NS_PER_MS - 1) / NS_PER_MS, std::numeric_limits<int>::max());
    _timer.start(int(ms));
    _armedFor = deadline;
}
