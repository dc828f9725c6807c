#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QtEndian>

#include <bit>
#include <optional>

namespace Amf3 {
class Value;
}

// The on-disk layout of the data logger, shared by its writer and its readers.
//
//   <storage>/<device id>/<D>.<register>   samples, 8-byte big-endian doubles
//   <storage>/<device id>/<D>.man          manifests, AMF3 objects back to back
//
// D is the local midnight that begins the day, in whole seconds since 1970 UTC.

// One manifest: which stretch of the day's register files one recording filled.
struct TempManifest
{
    double version = 1;
    double startTime = 0;  // ms since 1970 UTC, first sample
    double endTime = 0;    // ms since 1970 UTC, when the last segment closed
    double granularity = 0; // seconds between samples
    qint64 dataLocation = 0; // byte offset of the first sample in every register file
    qint64 numDataBytes = 0; // sample bytes per register file
    QList<uint> registersLogged;

    double sampleTime(qint64 k) const { return startTime + double(k) * granularity * 1000.0; }

    // One standalone AMF3 value: no reference reaches into another manifest.
    QByteArray encode() const;
    // The members are taken by name; integers and doubles are both accepted.
    // Nothing when the value is not a usable manifest.
    static std::optional<TempManifest> fromValue(const Amf3::Value &value);

    bool operator==(const TempManifest &) const = default;
};

namespace LogStore {

inline constexpr qsizetype SAMPLE_SIZE = 8;

// What a manifest file holds, read up to its first value that does not
// decode (a write cut short leaves such a tail).
struct ManifestFile
{
    struct Entry
    {
        TempManifest manifest;
        qint64 offset = 0; // where its bytes begin
    };
    QList<Entry> manifests;
    // The last value that decoded is a manifest (and the last entry above).
    bool endsWithManifest = false;
    // End of the last value that decoded whole; equals the file's size unless
    // the file ends in bytes that do not decode.
    qint64 readableEnd = 0;
};

ManifestFile parseManifests(QByteArrayView bytes);
// The manifests of a file; none when it is missing or unreadable.
QList<TempManifest> loadManifests(const QString &path);

QString deviceDirectory(const QString &storage, quint32 deviceId);
QString registerFilePath(const QString &deviceDir, qint64 dayStamp, uint reg);
QString manifestFilePath(const QString &deviceDir, qint64 dayStamp);
inline const QString MANIFEST_SUFFIX = QStringLiteral("man");

// The local midnight that begins the day of `msSinceEpoch`, in whole seconds
// since 1970 UTC. `zone` replaces the system's local time when given.
qint64 dayStamp(qint64 msSinceEpoch, const std::optional<QTimeZone> &zone);

// The day stamps of the manifest files in a device directory, ascending.
// Names that are no number are listed after them, by name.
struct ManifestFileName
{
    QString path;
    std::optional<qint64> dayStamp;
};
QList<ManifestFileName> listManifestFiles(const QString &deviceDir);

void appendDouble(QByteArray &out, double value);
inline double readDouble(const char *bytes)
{
    return std::bit_cast<double>(qFromBigEndian<quint64>(bytes));
}

} // namespace LogStore
