#pragma once

#include "utils/FileWriter.h"

#include <QFileDevice>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Holds writes up, for tests: while installed, the first write to a file
// whose path contains `only` waits, on whatever thread makes it, until the
// test lets it go; later writes go through. A test thus keeps a log close in
// flight on the log writer's thread while it does something else.
class HeldWrites : public FileWriter
{
public:
    explicit HeldWrites(QString only) : _only(std::move(only)) { FileWriter::Install(this); }
    ~HeldWrites() override
    {
        release();
        if (_releaser.joinable())
            _releaser.join();
        FileWriter::Install(nullptr);
    }
    HeldWrites(const HeldWrites &) = delete;
    HeldWrites &operator=(const HeldWrites &) = delete;

    bool Write(QFileDevice &file, QByteArrayView bytes, QString *error) override
    {
        if (file.fileName().contains(_only)) {
            std::unique_lock lock(_mutex);
            if (!std::exchange(_entered, true)) {
                _changed.notify_all();
                _changed.wait(lock, [this] { return _released; });
            }
        }
        return FileWriter::Write(file, bytes, error);
    }

    // Returns once a write is being held.
    void waitUntilHeld()
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _entered; });
    }
    bool held()
    {
        const std::lock_guard lock(_mutex);
        return _entered && !_released;
    }
    void release()
    {
        _stop = true;
        const std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }
    // Lets the held write go, from another thread, once `due` says so (or
    // release is called): for a test whose own thread is about to wait for
    // it. Past `most` it goes anyway, so that a thread that blocks on
    // something else instead (a fault) is not held for ever.
    void releaseWhen(std::function<bool()> due, std::chrono::milliseconds most = std::chrono::seconds(20))
    {
        _releaser = std::thread([this, due = std::move(due), most] {
            const auto until = std::chrono::steady_clock::now() + most;
            while (!_stop && !due() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            release();
        });
    }

private:
    QString _only;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _entered = false;
    bool _released = false;
    std::atomic_bool _stop{false};
    std::thread _releaser;
};
