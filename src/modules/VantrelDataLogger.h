#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

#include "modules/LogStore.h"

class ExportFileChooser;
class LogWriter;
namespace LogQuery {
struct LoadedManifest;
}

// One sample of a resampled series: a grid time and the value found near it.
struct LogEntry
{
    double timestamp = 0;        // ms since 1970 UTC
    std::optional<double> value; // nothing where the log has no sample near
    bool operator==(const LogEntry &) const = default;
};

struct LogSeries
{
    uint registerNumber = 0;
    QList<LogEntry> values;
};

// How a CSV export went.
struct LogExportResult
{
    bool ok = false;
    qint64 bytesWritten = 0; // before it stopped, when it did
    QString error;
    bool cancelled = false; // stopped by its progress call
};

// The span of one manifest.
struct LogRange
{
    double startTime = 0;
    double endTime = 0;
    bool operator==(const LogRange &) const = default;
};

// Records one controller's logged registers at a fixed period into its daily
// log files and reads them back for charts and CSV export.
//
// Recording runs in segments of a little over ten seconds, kept in memory and
// then appended to the day's register files and described by a manifest that
// is folded into the day's last one when it follows it without a pause, in
// time as in the files. No file stays open between calls.
//
// Nothing already written is given up for a failure: an append that does not
// go through is taken back, so the register files stay in step; a manifest
// rewritten where it stands (a fold) is read back and, when it did not go
// through, put back as it was; a log file that does not read to its end, or a
// register file that holds more than the day's manifests describe, is kept
// aside as damaged and recording goes on in a fresh one that holds all that
// could be read. Failures reach the user through the reporter, those of a
// close in one message (and the files it kept aside in another): a write
// failure once, until writing works again.
//
// Given a writer, a close only hands the segment over and the files are
// written on the writer's thread; what it has to tell reaches the reporter
// later, on this logger's thread. Queries wait for every segment closed
// before them, so they never miss one nor read a file while it is written.
class VantrelDataLogger
{
public:
    static constexpr int MANIFEST_FILE_VERSION = 1;
    static constexpr qint64 SEGMENT_LENGTH_MS = 10000;
    static inline const QString DEVICE_ID_NOT_SET = QStringLiteral("Need to set device ID first");
    static inline const QString EXPORT_DIALOG_TITLE = QStringLiteral("Export save file");

    // Milliseconds since 1970 UTC.
    using Clock = std::function<qint64()>;
    // Tells the user something went wrong with the log files.
    using Reporter = std::function<void(const QString &text)>;
    // Bytes of the export file written so far and the share of its rows
    // (0 to 1); false stops the export, as a cancel.
    using ExportProgress = std::function<bool(qint64 bytesWritten, double share)>;

    explicit VantrelDataLogger(quint32 deviceId = 0);
    ~VantrelDataLogger();
    VantrelDataLogger(const VantrelDataLogger &) = delete;
    VantrelDataLogger &operator=(const VantrelDataLogger &) = delete;

    // Names the device directory; an open segment keeps the id it began with.
    quint32 DeviceId() const { return _deviceId; }
    void setDeviceId(quint32 id) { _deviceId = id; }

    bool logging() const { return _segment.has_value(); }

    // Opens a segment now. Gives the failure text when it cannot, nothing
    // when the segment is open. A list that names a register twice or more
    // registers than the cache holds, or a period below 0, is refused (and
    // reported, once).
    std::optional<QString> BeginLogging(const QList<uint> &registers, double granularity);
    // One value per register of the segment, in its order; anything that is
    // not a number (or missing) is stored as NaN.
    void AddDataPage(const QVariantList &values);
    // Writes the open segment's samples and its manifest (hands them to the
    // writer, when there is one).
    void EndLogging();
    // Returns once every segment closed so far is in the files.
    void FinishWriting() const;

    // The log resampled onto a grid from startTime, one series per register
    // (a register asked twice gets a second run in the same series). The
    // manifests are taken in time order, and those whose times the logger
    // could not have written (see LogStore::timesPossible) not at all.
    QMap<uint, LogSeries> GetData(double startTime, double endTime, const QList<uint> &registers,
                                  int numPoints) const;
    // One range per manifest in the store whose times are possible, in time
    // order; those of files whose name is no day after them.
    QList<LogRange> GetAvailableDataRanges() const;
    // Asks for a file and has the chooser write the CSV of the manifests of
    // the range into it (WriteChosen: at once, or on a worker thread). A
    // second call while the file is being chosen replaces the range. An
    // export that cannot be written whole is reported, a cancelled one not.
    void Export(double startTime, double endTime, const QList<uint> &registers);
    // Writes the CSV of the range into `path`. The file is written beside and
    // takes the name only when complete, so an export cut short leaves any
    // earlier file there as it was. Of the logger it reads only the device
    // id, directory and zone, besides the log files, so a worker thread may
    // run it while those stay as they are. The progress is called after
    // every buffer written out (64 KiB).
    LogExportResult WriteExport(const QString &path, double startTime, double endTime, const QList<uint> &registers,
                                const ExportProgress &progress = {}) const;

    // Grid step in ms for a span in ms and a number of points.
    static double RoundToNearestDuration(double span, double points);

    // Where the device directories live (the application's data directory by default).
    void setStorageDirectory(const QString &dir) { _storage = dir; }
    QString storageDirectory() const { return _storage; }
    void setClock(Clock clock) { _clock = std::move(clock); }
    // Days begin at midnight of this zone instead of the system's local time.
    void setTimeZone(std::optional<QTimeZone> zone) { _zone = std::move(zone); }
    void setExportFileChooser(std::shared_ptr<ExportFileChooser> chooser) { _chooser = std::move(chooser); }
    void setReporter(Reporter reporter) { _feedback->reporter = std::move(reporter); }
    // Closes are written on `writer`'s thread from now on; none (the
    // default): within EndLogging. The writer's thread is this logger's.
    void setWriter(std::shared_ptr<LogWriter> writer);
    // A write of the log failed and none has gone through since (as far as
    // the closes written so far have told).
    bool writeFailing() const { return _feedback->writeFailing; }

    static inline const QString REGISTERS_REFUSED = QStringLiteral(
        "The list of logged registers names a register twice or more registers than a controller has, so "
        "nothing is recorded.");
    // Where the export proposes its file (the user's documents folder by default).
    void setDocumentsDirectory(const QString &dir) { _documents = dir; }

    // The file name Export proposes for a range, without directory.
    QString ExportFileName(double startTime, double endTime) const;

private:
    struct Segment
    {
        TempManifest manifest;
        QList<QByteArray> buffers; // big-endian doubles, one buffer per register
        qint64 dayStamp = 0;
        quint32 deviceId = 0;
        qint64 latest = 0; // the latest time its clock gave
    };
    // What the closes have told, on the logger's thread; shared with the
    // closes in flight, which tell nothing once the logger is gone.
    struct Feedback
    {
        Reporter reporter;
        bool writeFailing = false;
    };
    struct Close;
    struct CloseOutcome;
    static void tell(Feedback &feedback, const CloseOutcome &outcome);
    struct PendingExport
    {
        double startTime = 0;
        double endTime = 0;
        QList<uint> registers;
        bool choosing = false;
    };

    qint64 now() const;
    QString deviceDirectory() const { return LogStore::deviceDirectory(_storage, _deviceId); }
    qint64 GetDayStampFromTimestamp(double ms) const;

    void report(const QString &text) const;

    QList<LogQuery::LoadedManifest> GetRawData(double startTime, double endTime, const QList<uint> &registers) const;
    QList<LogQuery::LoadedManifest> LoadValidManifestsFromLogFile(const QString &path, qint64 dayStamp, double startTime,
                                                                  double endTime, const QList<uint> &registers,
                                                                  double latest) const;

    quint32 _deviceId = 0;
    std::optional<Segment> _segment;
    QString _storage;
    QString _documents;
    Clock _clock;
    std::optional<QTimeZone> _zone;
    std::shared_ptr<ExportFileChooser> _chooser;
    std::shared_ptr<Feedback> _feedback;
    std::shared_ptr<LogWriter> _writer;
    quint64 _owner = 0; // the key of this logger's closes at the writer
    bool _toldRefusal = false;
    // Shared with the chooser's callback so that a late answer after the
    // logger is gone finds nothing to do.
    std::shared_ptr<PendingExport> _pendingExport;
};
