#pragma once

#include <QTimer>
#include <QtGlobal>

#include <functional>
#include <limits>
#include <memory>

// The reply time-outs of every link of a thread, in one list ordered by
// deadline and driven by one timer. Starting a time-out links it into the
// list, most often at its end, and touches the timer only when the new
// deadline comes before the one it is set for: what a request costs does not
// grow with the number of controllers, as it would with a timer per link
// that Qt sorts into its timer list at every restart.
//
// A time-out expires no earlier than its deadline on the list's clock,
// however early or late the timer fires; a timer that fires early is set
// again for what is left.
class ReplyDeadlines : public std::enable_shared_from_this<ReplyDeadlines>
{
public:
    // Nanoseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    // One time-out, kept by whoever waits on it. It is in the list from
    // `start` until it expires or is stopped, and leaves it when destroyed.
    class Entry
    {
    public:
        explicit Entry(std::function<void()> expired)
            : _expired(std::move(expired))
        {
        }
        ~Entry();
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;

        bool active() const { return _list != nullptr; }
        // When it expires, on the list's clock; meaningful while active.
        qint64 deadline() const { return _deadline; }

    private:
        friend class ReplyDeadlines;
        std::function<void()> _expired;
        ReplyDeadlines *_list = nullptr;
        Entry *_prev = nullptr;
        Entry *_next = nullptr;
        qint64 _deadline = 0;
    };

    // The calling thread's list on the monotonic clock, made when none is in
    // use; it goes with its last user.
    static std::shared_ptr<ReplyDeadlines> forThisThread();

    // A list of its own; without a clock, the monotonic one. A list on a
    // clock of the caller's expires entries only when expireDue is called.
    explicit ReplyDeadlines(Clock clock = {});
    ~ReplyDeadlines();
    ReplyDeadlines(const ReplyDeadlines &) = delete;
    ReplyDeadlines &operator=(const ReplyDeadlines &) = delete;

    // (Re)starts `entry` to expire `timeoutMs` from now, at least a
    // millisecond, so that nothing started while entries expire is due in
    // the same pass.
    void start(Entry &entry, int timeoutMs);
    void stop(Entry &entry);

    qint64 now() const;
    // Calls every entry whose deadline has come, earliest first, and sets the
    // timer for the next. The timer's handler; a list on a clock of the
    // caller's is driven by calling it.
    void expireDue();

    int size() const { return _size; }
    // The deadline the timer is set for; none while it is stopped.
    qint64 armedFor() const { return _armedFor; }
    static constexpr qint64 NONE = std::numeric_limits<qint64>::max();

private:
    void unlink(Entry &entry);
    void arm(qint64 deadline);

    Clock _clock;
    bool _ownClock;
    QTimer _timer;
    qint64 _armedFor = NONE;
    Entry *_head = nullptr;
    Entry *_tail = nullptr;
    int _size = 0;
};
