#include "VantrelDataLogger.h"

#include "modules/ExportFileChooser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

namespace {

double sampleValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

qint64 wholeSamples(qint64 bytes)
{
    return bytes - bytes % LogStore::SAMPLE_SIZE;
}

} // namespace

VantrelDataLogger::VantrelDataLogger(quint32 deviceId)
    : _deviceId(deviceId)
    , _storage(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
    , _documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
    , _pendingExport(std::make_shared<PendingExport>())
{
}

VantrelDataLogger::~VantrelDataLogger() = default;

qint64 VantrelDataLogger::now() const
{
    return _clock ? _clock() : QDateTime::currentMSecsSinceEpoch();
}

qint64 VantrelDataLogger::GetDayStampFromTimestamp(double ms) const
{
    return LogStore::dayStamp(qint64(ms), _zone);
}

std::optional<QString> VantrelDataLogger::BeginLogging(const QList<uint> &registers, double granularity)
{
    if (_deviceId == 0)
        return DEVICE_ID_NOT_SET;
    if (_segment)
        EndLogging();

    Segment segment;
    const qint64 start = now();
    segment.dayStamp = LogStore::dayStamp(start, _zone);
    segment.deviceId = _deviceId;
    segment.manifest.version = MANIFEST_FILE_VERSION;
    segment.manifest.startTime = double(start);
    segment.manifest.granularity = granularity;
    segment.manifest.registersLogged = registers;
    segment.buffers.resize(registers.size());
    for (QByteArray &b : segment.buffers)
        b.reserve(8 * LogStore::SAMPLE_SIZE);
    _segment = std::move(segment);
    return std::nullopt;
}

void VantrelDataLogger::AddDataPage(const QVariantList &values)
{
    if (!_segment)
        return;
    for (qsizetype i = 0; i < _segment->buffers.size(); ++i)
        LogStore::appendDouble(_segment->buffers[i], i < values.size() ? sampleValue(values[i]) : qQNaN());

    if (now() - qint64(_segment->manifest.startTime) > SEGMENT_LENGTH_MS) {
        const QList<uint> registers = _segment->manifest.registersLogged;
        const double granularity = _segment->manifest.granularity;
        EndLogging();
        BeginLogging(registers, granularity);
    }
}

void VantrelDataLogger::EndLogging()
{
    if (!_segment)
        return;
    // Whatever happens below, these samples are written at most once.
    Segment segment = std::move(*_segment);
    _segment.reset();
    if (segment.buffers.isEmpty())
        return;

    const QString dir = LogStore::deviceDirectory(_storage, segment.deviceId);
    QDir().mkpath(dir);
    segment.manifest.dataLocation = writeRegisterFiles(dir, segment);
    segment.manifest.numDataBytes = segment.buffers.last().size();
    segment.manifest.endTime = double(now());
    writeManifest(dir, segment);
}

// Appends every buffer at one common offset, which it returns. A manifest has
// a single offset for all its registers, so files that are not in step (a
// register added to the list during the day, an append that failed or was cut
// short) are first brought to the length of the longest one: an incomplete
// last sample is dropped and missing samples are filled with NaN.
qint64 VantrelDataLogger::writeRegisterFiles(const QString &dir, const Segment &segment) const
{
    const QList<uint> &registers = segment.manifest.registersLogged;
    qint64 offset = 0;
    for (uint reg : registers) {
        const QFileInfo info(LogStore::registerFilePath(dir, segment.dayStamp, reg));
        if (info.isFile())
            offset = std::max(offset, wholeSamples(info.size()));
    }

    QByteArray padding;
    for (qsizetype i = 0; i < registers.size(); ++i) {
        QFile file(LogStore::registerFilePath(dir, segment.dayStamp, registers[i]));
        if (!file.open(QIODevice::ReadWrite))
            continue; // passed over for this segment; the next one fills the gap
        const qint64 size = file.size();
        if (size != offset) {
            const qint64 kept = std::min(wholeSamples(size), offset);
            if (!file.resize(kept) || !file.seek(kept))
                continue;
            padding.clear();
            for (qint64 n = (offset - kept) / LogStore::SAMPLE_SIZE; n > 0; --n)
                LogStore::appendDouble(padding, qQNaN());
            if (file.write(padding) != padding.size())
                continue;
        }
        if (file.seek(offset))
            file.write(segment.buffers[i]);
    }
    return offset;
}

void VantrelDataLogger::writeManifest(const QString &dir, const Segment &segment) const
{
    QFile file(LogStore::manifestFilePath(dir, segment.dayStamp));
    if (!file.open(QIODevice::ReadWrite))
        return;
    const QByteArray existing = file.readAll();
    if (existing.size() != file.size())
        return;

    // Bytes after the last value that decodes (a write cut short) are
    // replaced by the new manifest.
    const LogStore::ManifestFile parsed = LogStore::parseManifests(existing);
    const TempManifest &seg = segment.manifest;
    qint64 at = parsed.readableEnd;
    TempManifest toWrite = seg;
    if (parsed.endsWithManifest) {
        const auto &last = parsed.manifests.last();
        const TempManifest &m = last.manifest;
        // Folding keeps one offset and one count for a run of segments, so it
        // needs the same registers and period and samples that follow on.
        const bool fold = seg.startTime - m.endTime <= seg.granularity * 1000.0
                          && m.registersLogged == seg.registersLogged && m.granularity == seg.granularity
                          && m.dataLocation + m.numDataBytes == seg.dataLocation;
        if (fold) {
            toWrite = m;
            toWrite.numDataBytes += seg.numDataBytes;
            toWrite.endTime = seg.endTime;
            at = last.offset;
        }
    }

    const QByteArray bytes = toWrite.encode();
    if (!file.seek(at) || file.write(bytes) != bytes.size())
        return;
    file.resize(at + bytes.size());
}
