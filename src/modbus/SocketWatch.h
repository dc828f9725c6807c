#pragma once

#include <QTimer>
#include <QtGlobal>

#include <sys/epoll.h>

#include <array>
#include <memory>

class QSocketNotifier;

// Watches the link's sockets through one epoll descriptor, so that the event
// loop polls a single descriptor however many controllers are connected and
// a wake-up touches only the sockets that have something to say. One watch
// serves a thread; transports share it and it goes with the last of them.
//
// Interest is level-triggered: a handler that leaves bytes unread is called
// again on the next pass of the event loop.
//
// While more than one socket is watched, a pass that found something ready
// is followed by a short rest before the next one: the replies to a poll
// tick, which arrive one after another over a few milliseconds, are then
// read a handful of passes at a time instead of each in a wake-up of its
// own. A reply waits at most the rest; the first after a quiet spell not at
// all. A single link never rests, so back-to-back exchanges keep their pace.
class SocketWatch : public std::enable_shared_from_this<SocketWatch>
{
public:
    class Handler
    {
    public:
        // `events`: the EPOLL* bits the socket is ready with.
        virtual void socketReady(quint32 events) = 0;

    protected:
        ~Handler() = default;
    };

    // The calling thread's watch, made when none is in use.
    static std::shared_ptr<SocketWatch> forThisThread();

    ~SocketWatch();
    SocketWatch(const SocketWatch &) = delete;
    SocketWatch &operator=(const SocketWatch &) = delete;

    // False, with errno set, when the socket cannot be watched.
    bool add(int fd, Handler *handler, bool writable);
    bool setWritable(int fd, Handler *handler, bool writable);
    // After this the handler hears nothing more of `fd`, not even of events
    // already taken from the kernel in the pass that is running.
    void remove(int fd, Handler *handler);

    // How long the watch rests after a pass while more than one socket is
    // watched.
    static constexpr int REST_MS = 5;
    // Whether it is resting now (for tests).
    bool resting() const { return _rest.isActive(); }

private:
    SocketWatch();
    void dispatch();

    int _epoll = -1;
    std::unique_ptr<QSocketNotifier> _notifier;
    QTimer _rest;
    int _watched = 0;
    // The events of the running pass; entries of a removed handler are
    // cleared so that it is not called after it has gone.
    std::array<epoll_event, 64> _ready{};
    int _readyCount = 0;
    int _readyNext = 0;
};
