#include "SettingsStorage.h"

#include "utils/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using Outcome = ObjectSerializer::Outcome;

namespace {

QString pathOf(const QString &fileName) { return QDir(ObjectSerializer::StorageDirectory()).filePath(fileName); }

// A settings file that reads as a record with nothing reset; its value.
std::optional<Amf3::Value> wholeRecord(const QByteArray &bytes, QuennickSettings *record = nullptr)
{
    Amf3::DecodeResult decoded = Amf3::decode(bytes);
    if (!decoded.value)
        return std::nullopt;
    QString why;
    QStringList problems;
    std::optional<QuennickSettings> s = QuennickSettings::FromAmf3(*decoded.value, &why, &problems);
    if (!s || !problems.isEmpty())
        return std::nullopt;
    if (record)
        *record = std::move(*s);
    return decoded.value;
}

// Puts null in place of every code in the clear that `ids` names (all of
// them without `ids`); whether any was.
bool clearCodes(const Amf3::Value &value, const QSet<quint32> *ids = nullptr)
{
    const Amf3::ObjectPtr o = value.toObject();
    const Amf3::ArrayPtr codes = o ? o->value(QStringLiteral("passwords")).toArray() : nullptr;
    if (!codes)
        return false;
    bool cleared = false;
    const auto clear = [&](Amf3::Value &v, quint32 id) {
        if (v.isString() && (!ids || ids->contains(id))) {
            v = Amf3::Null{};
            cleared = true;
        }
    };
    for (qsizetype i = 0; i < codes->dense.size(); ++i)
        clear(codes->dense[i], quint32(i));
    for (auto &[name, v] : codes->associative)
        clear(v, name.toUInt());
    return cleared;
}

} // namespace

SettingsStorage::SettingsStorage(SecretStore *secrets, QObject *parent) : QObject(parent), _secrets(secrets) {}

QString SettingsStorage::SecretKey(quint32 deviceId) { return QStringLiteral("unlock-code-%1").arg(deviceId); }

void SettingsStorage::unavailable()
{
    if (_told)
        return;
    _told = true;
    emit secretStoreUnavailable(NO_SECRET_STORE_TEXT);
}

bool SettingsStorage::store(quint32 deviceId, const QString &code)
{
    if (!_secrets || _storeUnusable) {
        unavailable();
        return false;
    }
    const SecretStore::Result r = _secrets->Write(SecretKey(deviceId), code);
    if (r.status == SecretStore::Status::Ok) {
        _stored.insert(deviceId, code);
        return true;
    }
    if (r.status == SecretStore::Status::Unavailable)
        _storeUnusable = true; // ask no more this run
    unavailable();
    return false;
}

SettingsStorage::LoadResult SettingsStorage::Load(const PreviousChoice &usePrevious)
{
    LoadResult out;
    std::optional<QuennickSettings> record;
    ObjectSerializer::Deserialized<Amf3::Value> raw = ObjectSerializer::Deserialize(
        FILE_NAME,
        [&](const Amf3::Value &v, QString *why) {
            record = QuennickSettings::FromAmf3(v, why, &out.problems);
            return record.has_value();
        },
        _readOnly ? ObjectSerializer::OnDamage::Leave : ObjectSerializer::OnDamage::KeepAside);
    out.outcome = raw.outcome;
    out.error = raw.error;
    out.keptAs = raw.keptAs;
    if (_readOnly) {
        // The instance that owns the directory moves, copies and rewrites;
        // codes an older file holds in the clear are used as they are.
        if (record)
            fetchCodes(*record);
        out.settings = std::move(record);
        return out;
    }
    if (raw.outcome == Outcome::Damaged)
        _damagedInPlace = raw.keptAs.isEmpty();

    if (record) {
        // Codes in the clear, of a file of an earlier version: into the store,
        // and out of the file now, not only at the next save (which a window
        // closed by other means never makes), before any copy of it is kept.
        QSet<quint32> migrated;
        for (auto it = record->passwords.constBegin(); it != record->passwords.constEnd(); ++it)
            if (it.value() && store(it.key(), **it))
                migrated.insert(it.key());
        if (!migrated.isEmpty()) {
            clearCodes(*raw.value, &migrated);
            const ObjectSerializer::SerializeResult w = ObjectSerializer::Serialize(*raw.value, FILE_NAME);
            if (!w)
                out.warning =
                    QStringLiteral("unlock codes moved to the secret store are still in the file: %1").arg(w.error);
        }
    }
    if (record && !out.problems.isEmpty()) {
        // What this version could not read is written over at the next save.
        QString why;
        out.copiedAs = ObjectSerializer::KeepCopy(FILE_NAME, &why);
        if (out.copiedAs.isEmpty())
            out.copyError = why;
    }

    // A damaged file, once it is safe aside, may give way to the generation
    // before it, when that one reads whole.
    const bool damaged = raw.outcome == Outcome::Damaged || !out.problems.isEmpty();
    const bool damageKept = raw.outcome == Outcome::Damaged ? !out.keptAs.isEmpty() : !out.copiedAs.isEmpty();
    if (damaged && damageKept && usePrevious) {
        QFile file(pathOf(PREVIOUS_FILE_NAME));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QuennickSettings previous;
        if (file.error() == QFileDevice::NoError && !bytes.isEmpty() && wholeRecord(bytes, &previous)) {
            out.previousOffered = true;
            if (usePrevious(out)) {
                out.previousUsed = true;
                record = std::move(previous);
                QString why;
                if (FileWriter::ReplaceFile(pathOf(FILE_NAME), bytes, &why))
                    _damagedInPlace = false;
                else
                    out.restoreError = why;
            }
        }
    }
    if (record)
        fetchCodes(*record);
    out.settings = std::move(record);
    return out;
}

void SettingsStorage::fetchCodes(QuennickSettings &record)
{
    for (auto it = record.passwords.begin(); it != record.passwords.end();) {
        if (it.value()) {
            ++it; // read in the clear
            continue;
        }
        if (!_secrets || _storeUnusable) {
            unavailable();
            ++it;
            continue;
        }
        const SecretStore::Result r = _secrets->Read(SecretKey(it.key()));
        switch (r.status) {
        case SecretStore::Status::Ok:
            *it = r.secret;
            _stored.insert(it.key(), r.secret);
            ++it;
            break;
        case SecretStore::Status::NotFound:
            it = record.passwords.erase(it); // the store no longer has it
            break;
        case SecretStore::Status::Unavailable:
            _storeUnusable = true;
            unavailable();
            ++it;
            break;
        case SecretStore::Status::Failed:
            unavailable();
            ++it; // stays listed; the next run asks again
            break;
        }
    }
}

QString SettingsStorage::keepPrevious(const QByteArray &next)
{
    const QString path = pathOf(FILE_NAME);
    if (!QFileInfo::exists(path))
        return {};
    QFile current(path);
    if (!current.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, current.errorString());
    const QByteArray bytes = current.readAll();
    if (current.error() != QFileDevice::NoError)
        return QStringLiteral("cannot read %1: %2").arg(path, current.errorString());
    current.close();
    // The same settings again: the generation before them stays.
    if (bytes == next)
        return {};
    // Only a file that reads whole becomes the previous generation; a good
    // one is never replaced by a damaged one.
    const std::optional<Amf3::Value> value = wholeRecord(bytes);
    if (!value)
        return {};
    QString why;
    const QByteArray kept = clearCodes(*value) ? Amf3::encode(*value) : bytes;
    if (!FileWriter::ReplaceFile(pathOf(PREVIOUS_FILE_NAME), kept, &why))
        return why;
    return {};
}

SettingsStorage::SaveResult SettingsStorage::Save(const QuennickSettings &settings)
{
    SaveResult out;
    if (_readOnly) {
        out.error = QStringLiteral("another instance of the application keeps the settings in %1")
                        .arg(ObjectSerializer::StorageDirectory());
        return out;
    }
    QuennickSettings copy = settings;
    for (auto it = copy.passwords.begin(); it != copy.passwords.end();) {
        if (!it.value()) {
            ++it; // in the store, not fetched this run: stays listed
            continue;
        }
        const auto known = _stored.constFind(it.key());
        if ((known != _stored.constEnd() && *known == **it) || store(it.key(), **it)) {
            ++it;
            continue;
        }
        it = copy.passwords.erase(it); // kept for this session only
    }

    if (_damagedInPlace) {
        // Never write over a damaged file that could not be kept aside.
        const QString path = pathOf(FILE_NAME);
        if (QFileInfo::exists(path)) {
            QString error;
            if (ObjectSerializer::KeepAside(FILE_NAME, &error).isEmpty()) {
                out.error = QStringLiteral("the damaged settings file is in the way: %1").arg(error);
                return out;
            }
        }
        _damagedInPlace = false;
    }

    const Amf3::Value value(copy.ToAmf3());
    if (const QString why = keepPrevious(Amf3::encode(value)); !why.isEmpty())
        out.warning = QStringLiteral("the settings as they were before could not be kept as %1: %2")
                          .arg(pathOf(PREVIOUS_FILE_NAME), why);
    const ObjectSerializer::SerializeResult w = ObjectSerializer::Serialize(value, FILE_NAME);
    out.ok = w.ok;
    out.error = w.error;
    return out;
}

QStringList SettingsStorage::RemoveStaleTemporaryFiles()
{
    QStringList failures;
    if (_readOnly)
        return failures;
    // What a save writes before it takes its name: "<name>.XXXXXX", six
    // letters, for the file, its previous generation and its damaged copies.
    static const QRegularExpression temporary(QStringLiteral("^%1(%2|%3(-[0-9]+)?)?\\.[A-Za-z]{6}$")
                                                  .arg(QRegularExpression::escape(FILE_NAME),
                                                       QRegularExpression::escape(PREVIOUS_FILE_NAME.mid(FILE_NAME.size())),
                                                       QRegularExpression::escape(FileWriter::DAMAGED_SUFFIX)));
    const QDir dir(ObjectSerializer::StorageDirectory());
    if (ObjectSerializer::StorageDirectory().isEmpty() || !dir.exists())
        return failures;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || !temporary.match(entry.fileName()).hasMatch())
            continue;
        QFile file(entry.filePath());
        if (!file.remove())
            failures.append(QStringLiteral("%1 could not be removed: %2").arg(entry.filePath(), file.errorString()));
    }
    return failures;
}
