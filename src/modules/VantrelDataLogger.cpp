#include "VantrelDataLogger.h"

#include "modules/ExportFileChooser.h"
#include "modules/LogWriter.h"
#include "utils/FileWriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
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

// FileWriter::ReplaceFile's reason without the path it puts before it: a
// message names the directory once and the files by name.
QString bareReason(const QString &error, const QString &path)
{
    const QString prefix = QStringLiteral("cannot write %1: ").arg(path);
    return error.startsWith(prefix) ? error.sliced(prefix.size()) : error;
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// What one segment close ran into, told to the user at its end: files that
// could not be written, and damaged files kept aside.
struct CloseReport
{
    enum class File { Folder, Register, Manifest };
    enum class Step { Create, Open, Read, Write };
    enum class Damage { EndsInsideASample, HoldsMore, Unreadable };
    struct Failure
    {
        File file;
        Step step;
        QString name;
        QString reason;
    };
    struct Kept
    {
        File file;
        Damage damage;
        QString keptAs;
    };
    QList<Failure> failures;
    QList<Kept> kept;

    void fail(File file, Step step, const QString &path, const QString &reason)
    {
        failures.append({file, step, fileName(path), reason.isEmpty() ? QStringLiteral("no reason given") : reason});
    }

    // One line for each kind of file, step and reason, naming the file
    // where there is one; the folder is named once, above the lines.
    QString failureText(quint32 device, const QString &dir) const
    {
        struct Line
        {
            File file;
            Step step;
            QString reason;
            QStringList names;
        };
        QList<Line> lines;
        for (const Failure &f : failures) {
            auto it = std::find_if(lines.begin(), lines.end(), [&](const Line &l) {
                return l.file == f.file && l.step == f.step && l.reason == f.reason;
            });
            if (it == lines.end())
                lines.append({f.file, f.step, f.reason, {f.name}});
            else if (!it->names.contains(f.name))
                it->names.append(f.name);
        }
        QString text = QStringLiteral("The log of device %1 could not be written in %2:").arg(device).arg(dir);
        for (const Line &l : lines) {
            QString what;
            switch (l.file) {
            case File::Folder:
                what = QStringLiteral("The folder");
                break;
            case File::Register:
                what = l.names.size() == 1 ? QStringLiteral("The register file %1").arg(l.names.first())
                                           : QStringLiteral("%1 register files").arg(l.names.size());
                break;
            case File::Manifest:
                what = QStringLiteral("The manifest file %1").arg(l.names.first());
                break;
            }
            static const QString steps[] = {QStringLiteral("could not be created"),
                                            QStringLiteral("could not be opened"), QStringLiteral("could not be read"),
                                            QStringLiteral("could not be written")};
            text += QStringLiteral("\n- %1 %2: %3").arg(what, steps[int(l.step)], l.reason);
        }
        return text + QStringLiteral("\nRecording goes on as soon as the files can be written again; the values "
                                     "until then are not kept.");
    }

    QString damageText(quint32 device, const QString &dir) const
    {
        QString text = QStringLiteral("Damaged log files of device %1 in %2 were kept aside, and recording goes on in "
                                      "fresh files with everything that could be read:")
                           .arg(device)
                           .arg(dir);
        for (Damage damage : {Damage::EndsInsideASample, Damage::HoldsMore, Damage::Unreadable}) {
            QStringList names;
            for (const Kept &k : kept)
                if (k.damage == damage)
                    names.append(fileName(k.keptAs));
            if (names.isEmpty())
                continue;
            const QString files = names.size() == 1 ? QStringLiteral("A register file")
                                                    : QStringLiteral("%1 register files").arg(names.size());
            switch (damage) {
            case Damage::EndsInsideASample:
                text += QStringLiteral("\n- %1 ended inside a sample: kept as %2").arg(files, names.join(u", "));
                break;
            case Damage::HoldsMore:
                text += QStringLiteral("\n- %1 held more samples than the manifests describe: kept as %2")
                            .arg(files, names.join(u", "));
                break;
            case Damage::Unreadable:
                text += QStringLiteral("\n- The manifest file could not be read to its end: kept as %1")
                            .arg(names.join(u", "));
                break;
            }
        }
        return text;
    }
};

// The day's manifest file as a close found it.
struct ManifestDay
{
    QByteArray bytes;
    LogStore::ManifestFile parsed;
    bool readable = true; // missing counts as readable and empty
};

struct Appended
{
    qint64 offset = 0;
    int taken = 0; // register files that took their samples
};

} // namespace

// Everything one close needs, taken from the logger when the segment is
// handed over: it reads nothing of the logger, so any thread may write it.
struct VantrelDataLogger::Close
{
    Segment segment;
    QString storage;
    qint64 closedAt = 0; // the logger's clock at the hand-over
    double latest = 0;   // the latest time a manifest may hold then

    CloseOutcome write();
    ManifestDay readManifestDay(const QString &path, CloseReport &told) const;
    Appended writeRegisterFiles(const QString &dir, qint64 described, CloseReport &told) const;
    void writeManifest(const QString &path, const ManifestDay &day, CloseReport &told) const;
};

struct VantrelDataLogger::CloseOutcome
{
    CloseReport told;
    quint32 deviceId = 0;
    QString dir;
};

VantrelDataLogger::VantrelDataLogger(quint32 deviceId)
    : _deviceId(deviceId)
    , _storage(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
    , _documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
    , _feedback(std::make_shared<Feedback>())
    , _owner(LogWriter::NewOwner())
    , _pendingExport(std::make_shared<PendingExport>())
{
}

// Closes in flight go on without it: they hold their data themselves.
VantrelDataLogger::~VantrelDataLogger() = default;

void VantrelDataLogger::setWriter(std::shared_ptr<LogWriter> writer)
{
    // Closes given to an earlier writer come first.
    FinishWriting();
    _writer = std::move(writer);
}

void VantrelDataLogger::FinishWriting() const
{
    if (_writer)
        _writer->Finish(_owner);
}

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
    if (_feedback->reporter)
        _feedback->reporter(text);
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
    segment.latest = start;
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
    const auto rollOver = [this] {
        const QList<uint> registers = _segment->manifest.registersLogged;
        const double granularity = _segment->manifest.granularity;
        EndLogging();
        BeginLogging(registers, granularity);
    };
    // A clock set back: the samples from here on belong to times the open
    // segment (counted on from its start) cannot give them.
    if (now() < qint64(_segment->manifest.startTime)) {
        rollOver();
        if (!_segment)
            return;
    }
    for (qsizetype i = 0; i < _segment->buffers.size(); ++i)
        LogStore::appendDouble(_segment->buffers[i], i < values.size() ? sampleValue(values[i]) : qQNaN());

    const qint64 t = now();
    _segment->latest = std::max(_segment->latest, t);
    if (t - qint64(_segment->manifest.startTime) > SEGMENT_LENGTH_MS)
        rollOver();
}

void VantrelDataLogger::EndLogging()
{
    if (!_segment)
        return;
    // Whatever happens below, these samples are written at most once.
    Close close{std::move(*_segment), _storage, now(), 0};
    _segment.reset();
    if (close.segment.buffers.isEmpty())
        return;
    close.latest = LogStore::latestPossibleTime(close.closedAt, _zone);
    if (!_writer) {
        tell(*_feedback, close.write());
        return;
    }
    _writer->Submit(_owner, [close = std::move(close), feedback = std::weak_ptr(_feedback)]() mutable {
        auto outcome = std::make_shared<const CloseOutcome>(close.write());
        return LogWriter::Done([outcome, feedback] {
            if (const auto f = feedback.lock())
                tell(*f, *outcome);
        });
    });
}

void VantrelDataLogger::tell(Feedback &feedback, const CloseOutcome &outcome)
{
    const auto report = [&](const QString &text) {
        if (feedback.reporter)
            feedback.reporter(text);
    };
    if (!outcome.told.kept.isEmpty())
        report(outcome.told.damageText(outcome.deviceId, outcome.dir));
    if (outcome.told.failures.isEmpty())
        feedback.writeFailing = false;
    else if (!std::exchange(feedback.writeFailing, true))
        report(outcome.told.failureText(outcome.deviceId, outcome.dir));
}

VantrelDataLogger::CloseOutcome VantrelDataLogger::Close::write()
{
    using File = CloseReport::File;
    using Step = CloseReport::Step;
    CloseOutcome outcome;
    CloseReport &told = outcome.told;
    outcome.deviceId = segment.deviceId;
    outcome.dir = LogStore::deviceDirectory(storage, segment.deviceId);
    const QString &dir = outcome.dir;
    // No reader sees the files while they change, nor do two closes write at once.
    const std::unique_lock writing(LogStore::storeLock());
    std::error_code created;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(dir).toStdString()), created);
    if (created) {
        told.fail(File::Folder, Step::Create, dir, QString::fromLocal8Bit(created.message()));
        return outcome;
    }
    const QString manifestPath = LogStore::manifestFilePath(dir, segment.dayStamp);
    const ManifestDay day = readManifestDay(manifestPath, told);
    // Where the day's manifests say their samples end.
    qint64 described = 0;
    for (const auto &e : day.parsed.manifests)
        described = std::max(described, e.manifest.dataEnd());
    const Appended appended = writeRegisterFiles(dir, described, told);
    // A manifest for samples that no file holds would only mislead.
    if (appended.taken > 0 && day.readable) {
        segment.manifest.dataLocation = appended.offset;
        segment.manifest.numDataBytes = segment.buffers.last().size();
        // Never before a time the segment has seen, though the clock was set back since.
        segment.manifest.endTime = double(std::max(closedAt, segment.latest));
        writeManifest(manifestPath, day, told);
    }
    return outcome;
}

ManifestDay VantrelDataLogger::Close::readManifestDay(const QString &path, CloseReport &told) const
{
    ManifestDay day;
    QFile file(path);
    if (!file.exists())
        return day;
    if (!file.open(QIODevice::ReadOnly)) {
        day.readable = false;
        told.fail(CloseReport::File::Manifest, CloseReport::Step::Open, path, file.errorString());
        return day;
    }
    day.bytes = LogStore::readManifestBytes(file);
    if (file.error() != QFileDevice::NoError) {
        day.readable = false;
        told.fail(CloseReport::File::Manifest, CloseReport::Step::Read, path, file.errorString());
        return day;
    }
    day.parsed = LogStore::parseManifests(day.bytes);
    return day;
}

// Appends every buffer at one common offset, which it returns. A manifest has
// a single offset for all its registers, so files that are not in step (a
// register added to the list during the day, an append that failed) are
// first brought to that offset with NaN samples. The offset is where the
// day's manifests say their samples end, or further where every file of the
// segment holds samples beyond that (those of a close whose manifest could not
// be written); never further, so one file that holds more (damage) makes no
// other grow: it is kept aside and replaced by one cut back to the offset, as
// is a file that ends in part of a sample. An append that does not go through
// whole is taken back.
Appended VantrelDataLogger::Close::writeRegisterFiles(const QString &dir, qint64 described, CloseReport &told) const
{
    using File = CloseReport::File;
    using Step = CloseReport::Step;
    const QList<uint> &registers = segment.manifest.registersLogged;
    qint64 shortest = std::numeric_limits<qint64>::max();
    qint64 longest = 0;
    for (uint reg : registers) {
        const QFileInfo info(LogStore::registerFilePath(dir, segment.dayStamp, reg));
        const qint64 whole = info.isFile() ? wholeSamples(info.size()) : 0;
        shortest = std::min(shortest, whole);
        longest = std::max(longest, whole);
    }
    Appended out;
    out.offset = std::max(std::min(described, longest), shortest);

    FileWriter &writer = FileWriter::Current();
    QByteArray padding;
    for (qsizetype i = 0; i < registers.size(); ++i) {
        const QString path = LogStore::registerFilePath(dir, segment.dayStamp, registers[i]);
        const QByteArray &samples = segment.buffers[i];
        // Unbuffered: a write the disk refuses shows at once, with nothing
        // left in a buffer to go out after the file is taken back.
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            told.fail(File::Register, Step::Open, path, file.errorString());
            continue;
        }
        const qint64 size = file.size();
        const qint64 kept = std::min(wholeSamples(size), out.offset);
        padding.clear();
        for (qint64 n = (out.offset - kept) / LogStore::SAMPLE_SIZE; n > 0; --n)
            LogStore::appendDouble(padding, qQNaN());

        QString error;
        if (size != kept) {
            const QByteArray whole = file.read(kept);
            if (whole.size() != kept) {
                told.fail(File::Register, Step::Read, path,
                          file.error() == QFileDevice::NoError ? QStringLiteral("it ended early") : file.errorString());
                continue;
            }
            file.close();
            QString keptAs;
            if (FileWriter::ReplaceFile(path, whole + padding + samples, &error, &keptAs)) {
                const auto damage = wholeSamples(size) > out.offset ? CloseReport::Damage::HoldsMore
                                                                    : CloseReport::Damage::EndsInsideASample;
                told.kept.append({File::Register, damage, keptAs});
                ++out.taken;
            } else {
                told.fail(File::Register, Step::Write, path, bareReason(error, path));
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
        told.fail(File::Register, Step::Write, path, error);
    }
    return out;
}

// The segment's manifest is folded into the day's last one (rewritten where
// it stands) or added after it; a write that does not go through is taken
// back, so the file is never left worse than it was. A file that does not
// read to its end is kept aside and replaced by one holding every manifest
// that reads.
void VantrelDataLogger::Close::writeManifest(const QString &path, const ManifestDay &day, CloseReport &told) const
{
    using File = CloseReport::File;
    using Step = CloseReport::Step;
    const LogStore::ManifestFile &parsed = day.parsed;
    const QByteArray &existing = day.bytes;

    const TempManifest &seg = segment.manifest;
    TempManifest toWrite = seg;
    bool fold = false;
    if (!parsed.manifests.isEmpty()) {
        const TempManifest &m = parsed.manifests.last().manifest;
        // Folding keeps one offset and one count for a run of segments, so it
        // needs the same registers and period and samples that follow on, in
        // time as in the files: within a period of the manifest's end either
        // way, and never before its last sample. A segment after a clock set
        // back gets a manifest of its own, and so does any segment after a
        // manifest whose times are damage.
        const double gap = seg.startTime - m.endTime;
        const double period = seg.granularity * 1000.0;
        fold = LogStore::timesPossible(m, segment.dayStamp, latest)
               && seg.startTime >= m.lastSampleTime() && gap <= period && gap >= -period
               && m.registersLogged == seg.registersLogged && m.granularity == seg.granularity
               && m.dataEnd() == seg.dataLocation && m.sampleCount() + seg.sampleCount() <= LogStore::MAX_SAMPLES;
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
        // Each manifest stands alone, so those that read are kept byte for byte.
        QByteArray content;
        for (qsizetype i = 0; i < kept; ++i)
            content += existing.sliced(parsed.manifests[i].offset, parsed.manifests[i].size);
        QString keptAs;
        if (FileWriter::ReplaceFile(path, content + bytes, &error, &keptAs))
            told.kept.append({File::Manifest, CloseReport::Damage::Unreadable, keptAs});
        else
            told.fail(File::Manifest, Step::Write, path, bareReason(error, path));
        return;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        told.fail(File::Manifest, Step::Open, path, file.errorString());
        return;
    }
    const qint64 at = kept > 0 ? parsed.manifests[kept - 1].offset + parsed.manifests[kept - 1].size : 0;
    FileWriter &writer = FileWriter::Current();
    // Read back: the manifest is what makes the samples readable.
    if (file.seek(at) && writer.Write(file, bytes, &error) && file.resize(at + bytes.size()) && file.seek(at)
        && file.read(bytes.size()) == bytes)
        return;
    if (error.isEmpty())
        error = file.errorString();
    // Put back what the write covered.
    QString ignored;
    if (!file.seek(at) || !writer.Write(file, existing.sliced(at), &ignored) || !file.resize(existing.size()))
        error += QStringLiteral(" (and it could not be put back as it was)");
    told.fail(File::Manifest, Step::Write, path, error);
}
