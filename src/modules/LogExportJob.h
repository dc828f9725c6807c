#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <optional>

#include "modules/ExportFileChooser.h"

class QThread;

// A log export written on a worker thread, so the window stays responsive
// however long it takes. Its progress and its end arrive as signals on the
// thread that made the job. Cancel stops the write at its next buffer; the
// file chosen then keeps what it held before. Deleting a job that is still
// writing cancels it and waits for the worker.
class LogExportJob : public QObject
{
    Q_OBJECT
public:
    LogExportJob(const QString &path, ExportFileChooser::Write write, QObject *parent = nullptr);
    ~LogExportJob() override;

    void Start();
    void Cancel();

    QString path() const { return _path; }
    bool isRunning() const;
    bool cancelRequested() const { return _cancel.load(); }
    // How it ended, once finished has been sent.
    const std::optional<LogExportResult> &result() const { return _result; }

signals:
    // The bytes written so far and the share of the rows (0 to 1). Sent at
    // most once per turn of the event loop, with the latest figures.
    void progressed(qint64 bytesWritten, double share);
    void finished(const LogExportResult &result);

private:
    bool report(qint64 bytesWritten, double share);

    QString _path;
    ExportFileChooser::Write _write;
    QThread *_thread = nullptr;
    std::atomic_bool _cancel{false};
    std::atomic_bool _progressQueued{false};
    std::atomic<qint64> _bytes{0};
    std::atomic<double> _share{0};
    std::optional<LogExportResult> _result;
};
