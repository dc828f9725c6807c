#include "LogStore.h"

#include "utils/Amf3.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

std::optional<double> numberMember(const Amf3::Object &object, const QString &name)
{
    const Amf3::Value *v = object.find(name);
    if (!v || !v->isNumber() || !std::isfinite(v->toNumber()))
        return std::nullopt;
    return v->toNumber();
}

// Offsets and counts must be whole and within what a file can hold.
std::optional<qint64> byteCountMember(const Amf3::Object &object, const QString &name)
{
    const auto n = numberMember(object, name);
    if (!n || *n < 0 || *n != std::trunc(*n) || *n > 9.0e15)
        return std::nullopt;
    return qint64(*n);
}

} // namespace

QByteArray TempManifest::encode() const
{
    auto registers = Amf3::makeArray();
    registers->dense.reserve(registersLogged.size());
    for (uint reg : registersLogged)
        registers->dense.append(Amf3::Value(reg));

    auto object = Amf3::makeObject(QStringLiteral("TempManifest"));
    object->set(QStringLiteral("version"), version);
    object->set(QStringLiteral("startTime"), startTime);
    object->set(QStringLiteral("endTime"), endTime);
    object->set(QStringLiteral("granularity"), granularity);
    object->set(QStringLiteral("dataLocation"), double(dataLocation));
    object->set(QStringLiteral("numDataBytes"), double(numDataBytes));
    object->set(QStringLiteral("registersLogged"), registers);
    return Amf3::encode(object);
}

std::optional<TempManifest> TempManifest::fromValue(const Amf3::Value &value)
{
    const Amf3::ObjectPtr object = value.toObject();
    if (!object)
        return std::nullopt;

    TempManifest m;
    const auto version = numberMember(*object, QStringLiteral("version"));
    const auto start = numberMember(*object, QStringLiteral("startTime"));
    const auto end = numberMember(*object, QStringLiteral("endTime"));
    const auto granularity = numberMember(*object, QStringLiteral("granularity"));
    const auto location = byteCountMember(*object, QStringLiteral("dataLocation"));
    const auto bytes = byteCountMember(*object, QStringLiteral("numDataBytes"));
    const Amf3::Value *regs = object->find(QStringLiteral("registersLogged"));
    if (!version || !start || !end || !granularity || !location || !bytes || !regs || !regs->isArray())
        return std::nullopt;

    if (*granularity < 0 || *location % LogStore::SAMPLE_SIZE != 0 || *bytes % LogStore::SAMPLE_SIZE != 0
        || *bytes / LogStore::SAMPLE_SIZE > LogStore::MAX_SAMPLES)
        return std::nullopt;
    const Amf3::ArrayPtr list = regs->toArray();
    if (!list->associative.isEmpty() || list->dense.size() > LogStore::MAX_REGISTERS)
        return std::nullopt;

    m.version = *version;
    m.startTime = *start;
    m.endTime = *end;
    m.granularity = *granularity;
    m.dataLocation = *location;
    m.numDataBytes = *bytes;
    m.registersLogged.reserve(list->dense.size());
    for (const Amf3::Value &r : list->dense) {
        const double n = r.toNumber(-1);
        if (!(n >= 0 && n <= 4294967295.0) || n != std::trunc(n))
            return std::nullopt;
        m.registersLogged.append(uint(n));
    }
    if (!LogStore::registersLoggable(m.registersLogged))
        return std::nullopt;
    return m;
}

qint64 TempManifest::sampleCount() const { return numDataBytes / LogStore::SAMPLE_SIZE; }

namespace LogStore {

bool registersLoggable(const QList<uint> &registers)
{
    if (registers.size() > MAX_REGISTERS)
        return false;
    QList<uint> sorted = registers;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

namespace {

// The manifest whose bytes begin at `pos`, and how many bytes it takes.
std::optional<ManifestFile::Entry> manifestAt(QByteArrayView bytes, qint64 pos)
{
    const QByteArrayView window = bytes.sliced(pos, std::min<qint64>(bytes.size() - pos, MAX_MANIFEST_BYTES));
    const Amf3::DecodeResult r = Amf3::decode(window);
    if (!r.value || r.consumed <= 0)
        return std::nullopt;
    auto manifest = TempManifest::fromValue(*r.value);
    if (!manifest)
        return std::nullopt;
    return ManifestFile::Entry{std::move(*manifest), pos, r.consumed};
}

constexpr char OBJECT_MARKER = 0x0A;

} // namespace

ManifestFile parseManifests(QByteArrayView bytes)
{
    ManifestFile file;
    if (bytes.size() > MAX_MANIFEST_FILE_BYTES) {
        bytes = bytes.first(MAX_MANIFEST_FILE_BYTES);
        file.damaged = true;
    }
    qint64 pos = 0;
    while (pos < bytes.size()) {
        if (auto entry = manifestAt(bytes, pos)) {
            pos += entry->size;
            file.manifests.append(std::move(*entry));
            continue;
        }
        // Every manifest is an object and stands alone, so the next one can
        // begin at any object marker further on.
        file.damaged = true;
        pos = bytes.indexOf(OBJECT_MARKER, pos + 1);
        if (pos < 0)
            break;
    }
    return file;
}

QByteArray readManifestBytes(QFile &file)
{
    const qint64 left = std::max<qint64>(0, file.size() - file.pos());
    return file.read(std::min<qint64>(left, MAX_MANIFEST_FILE_BYTES + 1));
}

ManifestFile readManifestFile(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return {};
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = readManifestBytes(f);
    if (f.error() != QFileDevice::NoError) {
        ManifestFile unreadable;
        unreadable.error = f.errorString();
        return unreadable;
    }
    return parseManifests(bytes);
}

QList<TempManifest> loadManifests(const QString &path)
{
    const ManifestFile file = readManifestFile(path);
    QList<TempManifest> result;
    result.reserve(file.manifests.size());
    for (const auto &e : file.manifests)
        result.append(e.manifest);
    return result;
}

RegisterFile parseSamples(QByteArrayView bytes)
{
    RegisterFile file;
    file.damaged = bytes.size() % SAMPLE_SIZE != 0;
    file.samples.reserve(bytes.size() / SAMPLE_SIZE);
    for (qsizetype p = 0; p + SAMPLE_SIZE <= bytes.size(); p += SAMPLE_SIZE)
        file.samples.append(readDouble(bytes.data() + p));
    return file;
}

qint64 samplesPresent(const TempManifest &manifest, qint64 fileSize)
{
    if (fileSize <= manifest.dataLocation)
        return 0;
    return std::min(manifest.sampleCount(), (fileSize - manifest.dataLocation) / SAMPLE_SIZE);
}

QList<double> manifestSamples(const TempManifest &manifest, QByteArrayView registerBytes)
{
    const qint64 n = samplesPresent(manifest, registerBytes.size());
    QList<double> values;
    values.reserve(n);
    for (qint64 k = 0; k < n; ++k)
        values.append(readDouble(registerBytes.data() + manifest.dataLocation + k * SAMPLE_SIZE));
    return values;
}

QString deviceDirectory(const QString &storage, quint32 deviceId)
{
    return storage + QLatin1Char('/') + QString::number(deviceId);
}

QString registerFilePath(const QString &deviceDir, qint64 dayStamp, uint reg)
{
    return deviceDir + QLatin1Char('/') + QString::number(dayStamp) + QLatin1Char('.') + QString::number(reg);
}

QString manifestFilePath(const QString &deviceDir, qint64 dayStamp)
{
    return deviceDir + QLatin1Char('/') + QString::number(dayStamp) + QLatin1Char('.') + MANIFEST_SUFFIX;
}

qint64 dayStamp(qint64 msSinceEpoch, const std::optional<QTimeZone> &zone)
{
    if (zone) {
        const QDate date = QDateTime::fromMSecsSinceEpoch(msSinceEpoch, *zone).date();
        return date.startOfDay(*zone).toSecsSinceEpoch();
    }
    const QDate date = QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::LocalTime).date();
    return date.startOfDay(Qt::LocalTime).toSecsSinceEpoch();
}

QList<ManifestFileName> listManifestFiles(const QString &deviceDir)
{
    const QDir dir(deviceDir);
    QList<ManifestFileName> files;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0 || QStringView(name).sliced(dot + 1) != MANIFEST_SUFFIX)
            continue;
        bool ok = false;
        const qint64 stamp = QStringView(name).first(dot).toLongLong(&ok);
        files.append({dir.filePath(name), ok ? std::optional<qint64>(stamp) : std::nullopt});
    }
    // Queries walk the days in time order.
    std::stable_sort(files.begin(), files.end(), [](const ManifestFileName &a, const ManifestFileName &b) {
        if (a.dayStamp.has_value() != b.dayStamp.has_value())
            return a.dayStamp.has_value();
        if (a.dayStamp && *a.dayStamp != *b.dayStamp)
            return *a.dayStamp < *b.dayStamp;
        return a.path < b.path;
    });
    return files;
}

void appendDouble(QByteArray &out, double value)
{
    char bytes[SAMPLE_SIZE];
    qToBigEndian(std::bit_cast<quint64>(value), bytes);
    out.append(bytes, SAMPLE_SIZE);
}

} // namespace LogStore
