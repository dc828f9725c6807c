#include "LogWriter.h"

#include <atomic>
#include <utility>

// A plain thread: it needs no event loop, and its end is seen by the tools
// that look for races.
LogWriter::LogWriter(QObject *parent) : QObject(parent), _thread([this] { run(); }) {}

LogWriter::~LogWriter()
{
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _jobs.notify_all();
    _thread.join();
}

quint64 LogWriter::NewOwner()
{
    static std::atomic<quint64> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void LogWriter::Submit(quint64 owner, Work work)
{
    {
        const std::lock_guard lock(_mutex);
        _queue.push_back({owner, std::move(work)});
    }
    _jobs.notify_one();
}

void LogWriter::run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _jobs.wait(lock, [this] { return _stopping || !_queue.empty(); });
        // Stopping writes what is left first: every close handed over reaches the files.
        if (_queue.empty())
            return;
        Job job = std::move(_queue.front());
        _queue.pop_front();
        _running = job.owner;
        lock.unlock();
        Done result = job.work();
        job.work = {}; // the segment's data goes here, off the window's thread
        lock.lock();
        _running.reset();
        done(std::move(result));
    }
}

// With the lock held.
void LogWriter::done(Done result)
{
    bool post = false;
    if (result) {
        _done.push_back(std::move(result));
        post = !std::exchange(_deliveryPosted, true);
    }
    _settled.notify_all();
    // Posting is safe from any thread; the call is dropped with the writer.
    if (post)
        QMetaObject::invokeMethod(this, &LogWriter::deliver, Qt::QueuedConnection);
}

void LogWriter::Finish(quint64 owner)
{
    std::deque<Job> mine;
    {
        std::unique_lock lock(_mutex);
        ++_waiting;
        _settled.wait(lock, [&] { return _running != owner; });
        --_waiting;
        for (auto it = _queue.begin(); it != _queue.end();) {
            if (it->owner == owner) {
                mine.push_back(std::move(*it));
                it = _queue.erase(it);
            } else {
                ++it;
            }
        }
        _runningHere += int(mine.size());
    }
    for (Job &job : mine) {
        Done result = job.work();
        const std::lock_guard lock(_mutex);
        --_runningHere;
        done(std::move(result));
    }
}

void LogWriter::Flush()
{
    {
        std::unique_lock lock(_mutex);
        ++_waiting;
        _settled.wait(lock, [this] { return _queue.empty() && !_running && _runningHere == 0; });
        --_waiting;
    }
    deliver();
}

int LogWriter::waiting() const
{
    const std::lock_guard lock(_mutex);
    return _waiting;
}

void LogWriter::deliver()
{
    std::deque<Done> results;
    {
        const std::lock_guard lock(_mutex);
        results.swap(_done);
        _deliveryPosted = false;
    }
    for (Done &result : results)
        result();
}
