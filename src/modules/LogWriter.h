#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes the data loggers' segment closes on a thread of its own, so that the
// window's thread only hands them over and never waits on the disk while
// recording. One writer serves every logger of the application: its jobs run
// one at a time, in the order given, so no two closes write at once.
//
// A job runs on any thread and shares nothing with the one that gave it; it
// hands back what it has to say (a failure to tell, a file kept aside) as a
// call made later on the writer's own thread (the one that made it), in the
// order the jobs ran. A logger's jobs always run in the order it gave them.
class LogWriter : public QObject
{
    Q_OBJECT

public:
    // Runs on the writer's own thread once its job is done; may be empty.
    using Done = std::function<void()>;
    using Work = std::function<Done()>;

    explicit LogWriter(QObject *parent = nullptr);
    // Writes every job still waiting before it returns; what they have to
    // say is not delivered any more.
    ~LogWriter() override;
    LogWriter(const LogWriter &) = delete;
    LogWriter &operator=(const LogWriter &) = delete;

    // A key under which one logger gives its jobs.
    static quint64 NewOwner();

    // Queues a job. The jobs of one owner are given and finished from one
    // thread.
    void Submit(quint64 owner, Work work);
    // Returns once every job `owner` gave so far is done: one that runs is
    // waited for, those not begun are run here, ahead of other owners' (they
    // write other files, or the same ones one close after the other). Their
    // Done comes later, as usual.
    void Finish(quint64 owner);
    // Returns once every job given so far is done and its Done delivered.
    // From the writer's own thread.
    void Flush();

    // Callers now waiting in Finish or Flush.
    int waiting() const;

private:
    struct Job
    {
        quint64 owner = 0;
        Work work;
    };

    void run();
    void done(Done result);
    void deliver();

    mutable std::mutex _mutex;
    std::condition_variable _jobs;    // the thread waits here for work
    std::condition_variable _settled; // callers wait here for a job to end
    std::deque<Job> _queue;
    std::optional<quint64> _running; // the owner of the job on the thread
    int _runningHere = 0;            // jobs run by Finish
    int _waiting = 0;
    std::deque<Done> _done;
    bool _deliveryPosted = false;
    bool _stopping = false;
    std::thread _thread; // last: it starts once the rest is made
};
