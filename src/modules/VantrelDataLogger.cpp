#include "VantrelDataLogger.h"

#include "modules/ExportFileChooser.h"
#include "utils/FileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

void VantrelDataLogger::report(const QString &text) const
{
    if (_reporter)
        _reporter(text);
}

void VantrelDataLogger::reportDamaged(const QString &path, const QString &keptAs) const
{
    report(QStringLiteral("The log file %1 could not be read to its end. It was kept as %2, and recording goes on "
                          "in a fresh file with everything that could be read.")
               .arg(path, keptAs));
}

std::optional<QString> VantrelDataLogger::BeginLogging(const QList<uint> &registers, double granularity)
{
    if (_deviceId == 0)
        return DEVICE_ID_NOT_SET;
    // The readers take a manifest beyond these bounds for damage.
    if (!LogStore::registersLoggable(registers) || !(granularity >= 0) || std::isinf(granularity)) {
        if (!std::exchange(_toldRefusal, true))
            report(REGISTERS_REFUSED);
        return REGISTERS_REFUSED;
    }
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

    QStringList failures;
    const QString dir = LogStore::deviceDirectory(_storage, segment.deviceId);
    if (!QDir().mkpath(dir)) {
        failures << QStringLiteral("cannot create the folder %1").arg(dir);
    } else {
        const Appended appended = writeRegisterFiles(dir, segment, &failures);
        // A manifest for samples that no file holds would only mislead.
        if (appended.taken > 0) {
            segment.manifest.dataLocation = appended.offset;
            segment.manifest.numDataBytes = segment.buffers.last().size();
            segment.manifest.endTime = double(now());
            writeManifest(dir, segment, &failures);
        }
    }

    if (failures.isEmpty()) {
        _writeFailing = false;
    } else if (!std::exchange(_writeFailing, true)) {
        report(QStringLiteral("The log of device %1 could not be written: %2. Recording goes on as soon as the "
                              "files can be written again; the values until then are not kept.")
                   .arg(segment.deviceId)
                   .arg(failures.join(QStringLiteral("; "))));
    }
}

// Appends every buffer at one common offset, which it returns. A manifest has
// a single offset for all its registers, so files that are not in step (a
// register added to the list during the day, an append that failed) are
// first brought to the length of the longest one with NaN samples. An append
// that does not go through whole is taken back. A file that ends in part of
// a sample is kept aside and replaced by one with its whole samples.
VantrelDataLogger::Appended VantrelDataLogger::writeRegisterFiles(const QString &dir, const Segment &segment,
                                                                  QStringList *failures)
{
    const QList<uint> &registers = segment.manifest.registersLogged;
    Appended out;
    for (uint reg : registers) {
        const QFileInfo info(LogStore::registerFilePath(dir, segment.dayStamp, reg));
        if (info.isFile())
            out.offset = std::max(out.offset, wholeSamples(info.size()));
    }

    FileWriter &writer = FileWriter::Current();
    QByteArray padding;
    for (qsizetype i = 0; i < registers.size(); ++i) {
        const QString path = LogStore::registerFilePath(dir, segment.dayStamp, registers[i]);
        const QByteArray &samples = segment.buffers[i];
        // Unbuffered: a write the disk refuses shows at once, with nothing
        // left in a buffer to go out after the file is taken back.
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            *failures << QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
            continue;
        }
        const qint64 size = file.size();
        padding.clear();
        for (qint64 n = (out.offset - wholeSamples(size)) / LogStore::SAMPLE_SIZE; n > 0; --n)
            LogStore::appendDouble(padding, qQNaN());

        QString error;
        if (size % LogStore::SAMPLE_SIZE != 0) {
            const QByteArray whole = file.read(wholeSamples(size));
            file.close();
            QString keptAs;
            if (whole.size() != wholeSamples(size)) {
                *failures << QStringLiteral("cannot read %1").arg(path);
            } else if (FileWriter::ReplaceFile(path, whole + padding + samples, &error, &keptAs)) {
                reportDamaged(path, keptAs);
                ++out.taken;
            } else {
                *failures << error;
            }
            continue;
        }
        const bool written = file.seek(size) && writer.Write(file, padding, &error) && writer.Write(file, samples, &error)
                             && writer.Flush(file, &error);
        if (written && file.size() == out.offset + samples.size()) {
            ++out.taken;
            continue;
        }
        if (error.isEmpty())
            error = QStringLiteral("%1 of %2 bytes reached the disk")
                        .arg(file.size() - size)
                        .arg(out.offset + samples.size() - size);
        file.resize(size);
        *failures << QStringLiteral("cannot write %1: %2").arg(path, error);
    }
    return out;
}

// The segment's manifest is folded into the day's last one (rewritten where
// it stands) or added after it; a write that does not go through is taken
// back, so the file is never left worse than it was. A file that does not
// read to its end is kept aside and replaced by one holding every manifest
// that reads.
void VantrelDataLogger::writeManifest(const QString &dir, const Segment &segment, QStringList *failures)
{
    const QString path = LogStore::manifestFilePath(dir, segment.dayStamp);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        *failures << QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return;
    }
    const QByteArray existing = LogStore::readManifestBytes(file);
    if (file.error() != QFileDevice::NoError) {
        *failures << QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return;
    }
    const LogStore::ManifestFile parsed = LogStore::parseManifests(existing);

    const TempManifest &seg = segment.manifest;
    TempManifest toWrite = seg;
    bool fold = false;
    if (!parsed.manifests.isEmpty()) {
        const TempManifest &m = parsed.manifests.last().manifest;
        // Folding keeps one offset and one count for a run of segments, so it
        // needs the same registers and period and samples that follow on.
        fold = seg.startTime - m.endTime <= seg.granularity * 1000.0 && m.registersLogged == seg.registersLogged
               && m.granularity == seg.granularity && m.dataLocation + m.numDataBytes == seg.dataLocation
               && m.sampleCount() + seg.sampleCount() <= LogStore::MAX_SAMPLES;
        if (fold) {
            toWrite = m;
            toWrite.numDataBytes += seg.numDataBytes;
            toWrite.endTime = seg.endTime;
        }
    }
    const QByteArray bytes = toWrite.encode();
    const qsizetype kept = parsed.manifests.size() - (fold ? 1 : 0);

    QString error;
    if (parsed.damaged) {
        file.close();
        // Each manifest stands alone, so those that read are kept byte for byte.
        QByteArray content;
        for (qsizetype i = 0; i < kept; ++i)
            content += existing.sliced(parsed.manifests[i].offset, parsed.manifests[i].size);
        QString keptAs;
        if (FileWriter::ReplaceFile(path, content + bytes, &error, &keptAs))
            reportDamaged(path, keptAs);
        else
            *failures << error;
        return;
    }

    const qint64 at = kept > 0 ? parsed.manifests[kept - 1].offset + parsed.manifests[kept - 1].size : 0;
    FileWriter &writer = FileWriter::Current();
    // Read back: the manifest is what makes the samples readable.
    if (file.seek(at) && writer.Write(file, bytes, &error) && file.resize(at + bytes.size()) && file.seek(at)
        && file.read(bytes.size()) == bytes)
        return;
    // Put back what the write covered.
    QString ignored;
    if (!file.seek(at) || !writer.Write(file, existing.sliced(at), &ignored) || !file.resize(existing.size()))
        error += QStringLiteral(" (and %1 could not be put back as it was)").arg(path);
    *failures << QStringLiteral("cannot write %1: %2").arg(path, error.isEmpty() ? file.errorString() : error);
}
