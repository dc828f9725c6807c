#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <optional>
#include <shared_mutex>

class QFile;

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

    // Samples of each register the manifest covers.
    qint64 sampleCount() const;
    // The time of its last sample (of its start when it has none).
    double lastSampleTime() const { return sampleTime(std::max<qint64>(sampleCount() - 1, 0)); }
    // Where its samples end in every register file.
    qint64 dataEnd() const { return dataLocation + numDataBytes; }

    bool operator==(const TempManifest &) const = default;
};

namespace LogStore {

inline constexpr qsizetype SAMPLE_SIZE = 8;

// What the logger ever puts into one manifest: the registers of the
// register cache, each once, and one day (of up to 25 hours, plus the
// segment that closes after midnight) of pages at no more than one a second.
inline constexpr qsizetype MAX_REGISTERS = 300;
inline constexpr qint64 MAX_SAMPLES = 26 * 3600;
// A register list the logger records: each register once, no more than
// the cache holds.
bool registersLoggable(const QList<uint> &registers);
// A manifest that big is far beyond what the limits above encode to.
inline constexpr qsizetype MAX_MANIFEST_BYTES = 4 * 1024;
// Read no further into a manifest file than this; the rest counts as damage.
inline constexpr qsizetype MAX_MANIFEST_FILE_BYTES = 16 * 1024 * 1024;

// What a manifest file holds. A manifest is an AMF3 object with the seven
// members of TempManifest, taken by name (sealed or dynamic, in any order,
// each number an integer or a double), and nothing else: no other member, no
// reference, and no more registers or samples than the logger ever writes
// into one. Where some bytes do not decode as a manifest (a write cut short,
// bytes changed on the disk) the reader goes on at the next byte from which a
// manifest decodes, so one damaged stretch hides nothing around it; and as a
// manifest never holds the start of another, one that does has run into its
// neighbour and gives way to it. Each byte is tried at most once, and a try
// that fails builds nothing, so any file reads in time in proportion to its
// size.
struct ManifestFile
{
    struct Entry
    {
        TempManifest manifest;
        qint64 offset = 0; // where its bytes begin
        qint64 size = 0;   // and how many there are
    };
    QList<Entry> manifests;
    // Some bytes of the file are not part of a manifest.
    bool damaged = false;
    // The file could not be read at all (a missing file is not damaged).
    QString error;
};

// Held exclusively by a close while it changes a device's files, and shared
// by a reader while it reads a manifest file, so that no reader sees one half
// written. Register files need no lock: a close never changes the samples a
// written manifest describes, only what lies beyond them.
std::shared_mutex &storeLock();

ManifestFile parseManifests(QByteArrayView bytes);
// The bytes of a manifest file from its position, no more than the reader
// takes; the buffer is sized by what the file holds, not by that bound.
QByteArray readManifestBytes(QFile &file);
// A manifest file on disk; a missing one holds no manifests. Takes the
// store's lock to read it.
ManifestFile readManifestFile(const QString &path);

// The logger writes into the files of day D only segments that begin on D,
// at the time its clock gives. A manifest with a time before D began, or
// after tomorrow (`latest`, see latestPossibleTime), is damage that reads: a
// changed byte in a time, or a clock that was wrong. `dayStamp` is nothing
// for a file whose name is no day.
bool timesPossible(const TempManifest &manifest, std::optional<qint64> dayStamp, double latest);
// The end of tomorrow for a clock at `nowMs`, in ms since 1970 UTC.
double latestPossibleTime(qint64 nowMs, const std::optional<QTimeZone> &zone);
// The manifests of a file whose times are possible, in time order (of their
// start; the file keeps them in the order written, which a clock set back
// makes another); none when the file is missing or unreadable.
QList<TempManifest> loadManifests(const QString &path, std::optional<qint64> dayStamp, double latest);

// The samples of a register file: whole samples only; a tail shorter than a
// sample marks the file as damaged.
struct RegisterFile
{
    QList<double> samples;
    bool damaged = false;
};
RegisterFile parseSamples(QByteArrayView bytes);
// How many of a manifest's samples a register file of `fileSize` bytes holds.
qint64 samplesPresent(const TempManifest &manifest, qint64 fileSize);
// A manifest's samples in a register file's bytes, as far as they are there.
QList<double> manifestSamples(const TempManifest &manifest, QByteArrayView registerBytes);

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
