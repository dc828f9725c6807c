#include "LogStore.h"

#include "utils/Amf3.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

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

constexpr char OBJECT_MARKER = 0x0A;

// Reads one manifest from the first byte of its bytes, as the logger writes
// it and as other AMF3 writers give the same record (see ManifestFile). It
// stops at the first byte that does not fit, having built nothing: at a
// damaged stretch every object marker is tried, and most tries end within a
// byte or two. No exception, no allocation until a manifest has been read.
class ManifestReader
{
public:
    explicit ManifestReader(QByteArrayView bytes)
        : _p(reinterpret_cast<const uchar *>(bytes.data()))
        , _begin(_p)
        , _end(_p + bytes.size())
    {
    }

    std::optional<TempManifest> read()
    {
        quint8 marker = 0;
        quint32 header = 0;
        // Inline (not a reference), traits inline (no earlier traits exist
        // in a standalone value), not externalizable.
        if (!byte(marker) || marker != quint8(OBJECT_MARKER) || !u29(header) || (header & 7) != 3)
            return std::nullopt;
        const bool dynamic = header & 8;
        const quint32 sealed = header >> 4;
        QByteArrayView name;
        if (sealed > quint32(MEMBERS) || !string(name)) // the class name, which carries no meaning
            return std::nullopt;
        int order[MEMBERS] = {};
        for (quint32 i = 0; i < sealed; ++i)
            if (!string(name) || (order[i] = member(name)) < 0)
                return std::nullopt;
        for (quint32 i = 0; i < sealed; ++i)
            if (!value(order[i]))
                return std::nullopt;
        while (dynamic) {
            if (!string(name))
                return std::nullopt;
            if (name.isEmpty())
                break;
            const int which = member(name);
            if (which < 0 || !value(which))
                return std::nullopt;
        }
        return finish();
    }

    qsizetype consumed() const { return _p - _begin; }

private:
    enum Member { VERSION, START_TIME, END_TIME, GRANULARITY, DATA_LOCATION, NUM_DATA_BYTES, REGISTERS, MEMBERS };
    static constexpr QByteArrayView NAMES[MEMBERS] = {"version",      "startTime",    "endTime",        "granularity",
                                                      "dataLocation", "numDataBytes", "registersLogged"};
    static constexpr quint8 INTEGER_MARKER = 0x04;
    static constexpr quint8 DOUBLE_MARKER = 0x05;
    static constexpr quint8 ARRAY_MARKER = 0x09;

    bool byte(quint8 &b)
    {
        if (_p == _end)
            return false;
        b = *_p++;
        return true;
    }
    bool u29(quint32 &v)
    {
        v = 0;
        quint8 b = 0;
        for (int i = 0; i < 3; ++i) {
            if (!byte(b))
                return false;
            if (!(b & 0x80)) {
                v = (v << 7) | b;
                return true;
            }
            v = (v << 7) | (b & 0x7F);
        }
        if (!byte(b))
            return false;
        v = (v << 8) | b;
        return true;
    }
    // An inline string; a manifest has no reason to refer to an earlier
    // one, as all its names differ.
    bool string(QByteArrayView &s)
    {
        quint32 header = 0;
        if (!u29(header) || !(header & 1) || (header >> 1) > quint32(_end - _p))
            return false;
        s = QByteArrayView(_p, qsizetype(header >> 1));
        _p += header >> 1;
        return true;
    }
    bool number(double &v)
    {
        quint8 marker = 0;
        if (!byte(marker))
            return false;
        if (marker == INTEGER_MARKER) {
            quint32 u = 0;
            if (!u29(u))
                return false;
            v = u & (1u << 28) ? double(qint32(u) - (1 << 29)) : double(u);
            return true;
        }
        if (marker != DOUBLE_MARKER || _end - _p < 8)
            return false;
        v = LogStore::readDouble(reinterpret_cast<const char *>(_p));
        _p += 8;
        return std::isfinite(v);
    }
    // A member's name, each one once; -1 for any other.
    int member(QByteArrayView name)
    {
        for (int i = 0; i < MEMBERS; ++i) {
            if (name == NAMES[i]) {
                if (_seen & (1u << i))
                    return -1;
                _seen |= 1u << i;
                return i;
            }
        }
        return -1;
    }
    bool value(int which)
    {
        if (which != REGISTERS)
            return number(_numbers[which]);
        // An array of numbers only: its named part is empty.
        quint8 marker = 0;
        quint32 header = 0;
        QByteArrayView named;
        if (!byte(marker) || marker != ARRAY_MARKER || !u29(header) || !(header & 1)
            || (header >> 1) > quint32(LogStore::MAX_REGISTERS) || !string(named) || !named.isEmpty())
            return false;
        _registerCount = qsizetype(header >> 1);
        for (qsizetype i = 0; i < _registerCount; ++i) {
            double n = 0;
            if (!number(n) || !(n >= 0 && n <= 4294967295.0) || n != std::trunc(n))
                return false;
            _registers[i] = uint(n);
        }
        return true;
    }
    // Offsets and counts are whole and within what a file can hold.
    static bool byteCount(double n) { return n >= 0 && n == std::trunc(n) && n <= 9.0e15; }

    std::optional<TempManifest> finish() const
    {
        if (_seen != (1u << MEMBERS) - 1)
            return std::nullopt;
        const double location = _numbers[DATA_LOCATION];
        const double bytes = _numbers[NUM_DATA_BYTES];
        if (_numbers[GRANULARITY] < 0 || !byteCount(location) || !byteCount(bytes))
            return std::nullopt;
        TempManifest m;
        m.version = _numbers[VERSION];
        m.startTime = _numbers[START_TIME];
        m.endTime = _numbers[END_TIME];
        m.granularity = _numbers[GRANULARITY];
        m.dataLocation = qint64(location);
        m.numDataBytes = qint64(bytes);
        if (m.dataLocation % LogStore::SAMPLE_SIZE != 0 || m.numDataBytes % LogStore::SAMPLE_SIZE != 0
            || m.sampleCount() > LogStore::MAX_SAMPLES)
            return std::nullopt;
        m.registersLogged = QList<uint>(_registers, _registers + _registerCount);
        if (!LogStore::registersLoggable(m.registersLogged))
            return std::nullopt;
        return m;
    }

    const uchar *_p;
    const uchar *_begin;
    const uchar *_end;
    quint32 _seen = 0;
    double _numbers[MEMBERS] = {};
    uint _registers[LogStore::MAX_REGISTERS];
    qsizetype _registerCount = 0;
};

// The manifest whose bytes begin at `pos`, and how many bytes it takes.
std::optional<ManifestFile::Entry> manifestAt(QByteArrayView bytes, qint64 pos)
{
    if (bytes[pos] != OBJECT_MARKER)
        return std::nullopt;
    ManifestReader reader(bytes.sliced(pos, std::min<qint64>(bytes.size() - pos, MAX_MANIFEST_BYTES)));
    auto manifest = reader.read();
    if (!manifest)
        return std::nullopt;
    return ManifestFile::Entry{std::move(*manifest), pos, reader.consumed()};
}

} // namespace

ManifestFile parseManifests(QByteArrayView bytes)
{
    ManifestFile file;
    if (bytes.size() > MAX_MANIFEST_FILE_BYTES) {
        bytes = bytes.first(MAX_MANIFEST_FILE_BYTES);
        file.damaged = true;
    }
    // Every manifest is an object and stands alone, so the next one can
    // begin at any object marker further on that is followed by the one-byte
    // traits header of a manifest (inline, at most seven sealed members):
    // the first step of a decode, taken here for every byte of a damaged
    // stretch without the rest of one.
    const char *const data = bytes.data();
    const char *const stop = data + bytes.size();
    const auto nextMarker = [&](qint64 from) -> qint64 {
        for (const char *p = data + from; p + 1 < stop; ++p) {
            if (*p != OBJECT_MARKER) {
                p = static_cast<const char *>(std::memchr(p, OBJECT_MARKER, size_t(stop - 1 - p)));
                if (!p)
                    return -1;
            }
            if ((quint8(p[1]) & 0x87) == 0x03)
                return p - data;
        }
        return -1;
    };
    // A manifest found inside the one before it, read once, for its turn.
    std::optional<ManifestFile::Entry> ahead;
    qint64 pos = 0;
    while (pos >= 0 && pos < bytes.size()) {
        std::optional<ManifestFile::Entry> entry = ahead ? std::move(ahead) : manifestAt(bytes, pos);
        ahead.reset();
        if (!entry) {
            file.damaged = true;
            pos = nextMarker(pos + 1);
            continue;
        }
        // A manifest holds the names of its members once, at its start, so
        // none can begin inside another. One that does has lost its end (a
        // changed last byte) and read on into its neighbour, which is whole.
        const qint64 end = pos + entry->size;
        for (qint64 q = nextMarker(pos + 1); q >= 0 && q < end && !ahead; q = nextMarker(q + 1))
            ahead = manifestAt(bytes, q);
        if (ahead) {
            file.damaged = true;
            pos = ahead->offset;
            continue;
        }
        file.manifests.append(std::move(*entry));
        pos = end;
    }
    return file;
}

QByteArray readManifestBytes(QFile &file)
{
    const qint64 left = std::max<qint64>(0, file.size() - file.pos());
    return file.read(std::min<qint64>(left, MAX_MANIFEST_FILE_BYTES + 1));
}

std::shared_mutex &storeLock()
{
    static std::shared_mutex lock;
    return lock;
}

ManifestFile readManifestFile(const QString &path)
{
    QByteArray bytes;
    {
        const std::shared_lock reading(storeLock());
        QFile f(path);
        if (!f.exists())
            return {};
        if (f.open(QIODevice::ReadOnly))
            bytes = readManifestBytes(f);
        if (f.error() != QFileDevice::NoError) {
            ManifestFile unreadable;
            unreadable.error = f.errorString();
            return unreadable;
        }
    }
    return parseManifests(bytes);
}

bool timesPossible(const TempManifest &manifest, std::optional<qint64> dayStamp, double latest)
{
    const double earliest = dayStamp ? double(*dayStamp) * 1000.0 : -std::numeric_limits<double>::infinity();
    const auto possible = [&](double t) { return t >= earliest && t <= latest; };
    return possible(manifest.startTime) && possible(manifest.endTime);
}

double latestPossibleTime(qint64 nowMs, const std::optional<QTimeZone> &zone)
{
    const QDateTime now = zone ? QDateTime::fromMSecsSinceEpoch(nowMs, *zone)
                               : QDateTime::fromMSecsSinceEpoch(nowMs, Qt::LocalTime);
    const QDate afterTomorrow = now.date().addDays(2);
    const QDateTime end = zone ? afterTomorrow.startOfDay(*zone) : afterTomorrow.startOfDay(Qt::LocalTime);
    // A clock far outside what a date holds: only its own time is sure.
    return end.isValid() ? double(end.toMSecsSinceEpoch()) : double(nowMs);
}

QList<TempManifest> loadManifests(const QString &path, std::optional<qint64> dayStamp, double latest)
{
    const ManifestFile file = readManifestFile(path);
    QList<TempManifest> result;
    result.reserve(file.manifests.size());
    for (const auto &e : file.manifests)
        if (timesPossible(e.manifest, dayStamp, latest))
            result.append(e.manifest);
    std::stable_sort(result.begin(), result.end(),
                     [](const TempManifest &a, const TempManifest &b) { return a.startTime < b.startTime; });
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
