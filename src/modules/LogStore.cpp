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

    m.version = *version;
    m.startTime = *start;
    m.endTime = *end;
    m.granularity = *granularity;
    m.dataLocation = *location;
    m.numDataBytes = *bytes;
    const Amf3::ArrayPtr list = regs->toArray();
    m.registersLogged.reserve(list->dense.size());
    for (const Amf3::Value &r : list->dense) {
        const double n = r.toNumber(-1);
        if (!(n >= 0 && n <= 4294967295.0) || n != std::trunc(n))
            return std::nullopt;
        m.registersLogged.append(uint(n));
    }
    return m;
}

namespace LogStore {

ManifestFile parseManifests(QByteArrayView bytes)
{
    ManifestFile file;
    qint64 pos = 0;
    while (pos < bytes.size()) {
        const Amf3::DecodeResult r = Amf3::decode(bytes.sliced(pos));
        if (!r.value || r.consumed <= 0)
            break;
        const auto manifest = TempManifest::fromValue(*r.value);
        file.endsWithManifest = manifest.has_value();
        if (manifest)
            file.manifests.append({*manifest, pos});
        pos += r.consumed;
    }
    file.readableEnd = pos;
    return file;
}

QList<TempManifest> loadManifests(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const ManifestFile file = parseManifests(f.readAll());
    QList<TempManifest> result;
    result.reserve(file.manifests.size());
    for (const auto &e : file.manifests)
        result.append(e.manifest);
    return result;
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
