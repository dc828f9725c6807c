#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimeZone>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

#include "modules/LogStore.h"

class ExportFileChooser;
struct ExportResult;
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
// is folded into the day's last one when it follows it without a pause.
// No file stays open between calls.
class VantrelDataLogger
{
public:
    static constexpr int MANIFEST_FILE_VERSION = 1;
    static constexpr qint64 SEGMENT_LENGTH_MS = 10000;
    static inline const QString DEVICE_ID_NOT_SET = QStringLiteral("Need to set device ID first");
    static inline const QString EXPORT_DIALOG_TITLE = QStringLiteral("Export save file");

    // Milliseconds since 1970 UTC.
    using Clock = std::function<qint64()>;

    explicit VantrelDataLogger(quint32 deviceId = 0);
    ~VantrelDataLogger();
    VantrelDataLogger(const VantrelDataLogger &) = delete;
    VantrelDataLogger &operator=(const VantrelDataLogger &) = delete;

    // Names the device directory; an open segment keeps the id it began with.
    quint32 DeviceId() const { return _deviceId; }
    void setDeviceId(quint32 id) { _deviceId = id; }

    bool logging() const { return _segment.has_value(); }

    // Opens a segment now. Gives the failure text when it cannot, nothing
    // when the segment is open.
    std::optional<QString> BeginLogging(const QList<uint> &registers, double granularity);
    // One value per register of the segment, in its order; anything that is
    // not a number (or missing) is stored as NaN.
    void AddDataPage(const QVariantList &values);
    // Writes the open segment's samples and its manifest.
    void EndLogging();

    // The log resampled onto a grid from startTime, one series per register
    // (a register asked twice gets a second run in the same series).
    QMap<uint, LogSeries> GetData(double startTime, double endTime, const QList<uint> &registers,
                                  int numPoints) const;
    // One range per manifest in the store, oldest day first.
    QList<LogRange> GetAvailableDataRanges() const;
    // Asks for a file and writes the CSV of the manifests of the range into
    // it; the chooser hears how that ended. A second call while the file is
    // being chosen replaces the range.
    void Export(double startTime, double endTime, const QList<uint> &registers);

    // Grid step in ms for a span in ms and a number of points.
    static double RoundToNearestDuration(double span, double points);

    // Where the device directories live (the application's data directory by default).
    void setStorageDirectory(const QString &dir) { _storage = dir; }
    QString storageDirectory() const { return _storage; }
    void setClock(Clock clock) { _clock = std::move(clock); }
    // Days begin at midnight of this zone instead of the system's local time.
    void setTimeZone(std::optional<QTimeZone> zone) { _zone = std::move(zone); }
    void setExportFileChooser(std::shared_ptr<ExportFileChooser> chooser) { _chooser = std::move(chooser); }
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
    };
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

    qint64 writeRegisterFiles(const QString &dir, const Segment &segment) const;
    void writeManifest(const QString &dir, const Segment &segment) const;

    QList<LogQuery::LoadedManifest> GetRawData(double startTime, double endTime, const QList<uint> &registers) const;
    QList<LogQuery::LoadedManifest> LoadValidManifestsFromLogFile(const QString &path, qint64 dayStamp, double startTime,
                                                        double endTime, const QList<uint> &registers) const;
    ExportResult writeExport(const QString &path, const PendingExport &request) const;

    quint32 _deviceId = 0;
    std::optional<Segment> _segment;
    QString _storage;
    QString _documents;
    Clock _clock;
    std::optional<QTimeZone> _zone;
    std::shared_ptr<ExportFileChooser> _chooser;
    // Shared with the chooser's callback so that a late answer after the
    // logger is gone finds nothing to do.
    std::shared_ptr<PendingExport> _pendingExport;
};
