#include "SocketWatch.h"

#include <QSocketNotifier>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {
quint32 interest(bool writable)
{
    return EPOLLIN | EPOLLRDHUP | (writable ? quint32(EPOLLOUT) : 0u);
}
} // namespace

std::shared_ptr<SocketWatch> SocketWatch::forThisThread()
{
    thread_local std::weak_ptr<SocketWatch> current;
    if (std::shared_ptr<SocketWatch> watch = current.lock())
        return watch;
    std::shared_ptr<SocketWatch> watch(new SocketWatch);
    current = watch;
    return watch;
}

SocketWatch::SocketWatch()
    : _epoll(epoll_create1(EPOLL_CLOEXEC))
{
    if (_epoll < 0)
        return;
    _notifier = std::make_unique<QSocketNotifier>(_epoll, QSocketNotifier::Read);
    QObject::connect(_notifier.get(), &QSocketNotifier::activated, _notifier.get(), [this] { dispatch(); });
    _rest.setSingleShot(true);
    _rest.setTimerType(Qt::PreciseTimer);
    _rest.setInterval(REST_MS);
    // Level-triggered: what became ready during the rest is there to take on
    // the next pass of the event loop, without a wait.
    QObject::connect(&_rest, &QTimer::timeout, _notifier.get(), [this] { _notifier->setEnabled(true); });
}

SocketWatch::~SocketWatch()
{
    _notifier.reset();
    if (_epoll >= 0)
        ::close(_epoll);
}

bool SocketWatch::add(int fd, Handler *handler, bool writable)
{
    if (_epoll < 0) {
        errno = EMFILE;
        return false;
    }
    epoll_event event{};
    event.events = interest(writable);
    event.data.ptr = handler;
    if (epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &event) != 0)
        return false;
    ++_watched;
    return true;
}

bool SocketWatch::setWritable(int fd, Handler *handler, bool writable)
{
    epoll_event event{};
    event.events = interest(writable);
    event.data.ptr = handler;
    return epoll_ctl(_epoll, EPOLL_CTL_MOD, fd, &event) == 0;
}

void SocketWatch::remove(int fd, Handler *handler)
{
    if (_epoll >= 0 && epoll_ctl(_epoll, EPOLL_CTL_DEL, fd, nullptr) == 0)
        --_watched;
    // Alone, a link is not kept waiting for others.
    if (_watched <= 1 && _rest.isActive()) {
        _rest.stop();
        _notifier->setEnabled(true);
    }
    for (int i = _readyNext; i < _readyCount; ++i)
        if (_ready[std::size_t(i)].data.ptr == handler)
            _ready[std::size_t(i)].data.ptr = nullptr;
}

void SocketWatch::dispatch()
{
    // A handler may drop the last transport, and with it this watch: it
    // lives to the end of the pass.
    const std::shared_ptr<SocketWatch> self = shared_from_this();
    int n;
    do
        n = epoll_wait(_epoll, _ready.data(), int(_ready.size()), 0);
    while (n < 0 && errno == EINTR);
    _readyCount = std::max(n, 0);
    for (_readyNext = 0; _readyNext < _readyCount;) {
        const epoll_event &event = _ready[std::size_t(_readyNext++)];
        if (auto *handler = static_cast<Handler *>(event.data.ptr))
            handler->socketReady(event.events);
    }
    _readyCount = _readyNext = 0;
    if (n > 0 && _watched > 1) {
        _notifier->setEnabled(false);
        _rest.start();
    }
}
