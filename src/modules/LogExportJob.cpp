#include "modules/LogExportJob.h"

#include <QThread>

LogExportJob::LogExportJob(const QString &path, ExportFileChooser::Write write, QObject *parent)
    : QObject(parent)
    , _path(path)
    , _write(std::move(write))
{
}

LogExportJob::~LogExportJob()
{
    if (!_thread)
        return;
    _cancel = true;
    _thread->wait();
    delete _thread;
}

bool LogExportJob::isRunning() const
{
    return _thread && !_result;
}

void LogExportJob::Start()
{
    if (_thread)
        return;
    // The worker touches only the write and the atomics; what it found is
    // handed back through the event loop of this object's thread.
    _thread = QThread::create([this] {
        const LogExportResult result =
            _write([this](qint64 bytesWritten, double share) { return report(bytesWritten, share); });
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                _result = result;
                emit finished(result);
            },
            Qt::QueuedConnection);
    });
    _thread->setObjectName(QStringLiteral("log export"));
    _thread->start(QThread::LowPriority);
}

void LogExportJob::Cancel()
{
    _cancel = true;
}

bool LogExportJob::report(qint64 bytesWritten, double share)
{
    _bytes = bytesWritten;
    _share = share;
    if (!_progressQueued.exchange(true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                _progressQueued = false;
                emit progressed(_bytes.load(), _share.load());
            },
            Qt::QueuedConnection);
    }
    return !_cancel.load();
}
