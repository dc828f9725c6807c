#include "SettingsStorage.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using Outcome = ObjectSerializer::Outcome;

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

SettingsStorage::LoadResult SettingsStorage::Load()
{
    LoadResult out;
    std::optional<QuennickSettings> record;
    ObjectSerializer::Deserialized<Amf3::Value> raw =
        ObjectSerializer::Deserialize(FILE_NAME, [&](const Amf3::Value &v, QString *why) {
            record = QuennickSettings::FromAmf3(v, why, &out.problems);
            return record.has_value();
        });
    out.outcome = raw.outcome;
    out.error = raw.error;
    out.keptAs = raw.keptAs;
    if (raw.outcome == Outcome::Damaged)
        _damagedInPlace = raw.keptAs.isEmpty();
    if (raw.outcome != Outcome::Read)
        return out;
    if (!out.problems.isEmpty()) {
        // What this version could not read is written over at the next save.
        QString why;
        out.copiedAs = ObjectSerializer::KeepCopy(FILE_NAME, &why);
        if (out.copiedAs.isEmpty())
            out.copyError = why;
    }

    QSet<quint32> migrated;
    for (auto it = record->passwords.begin(); it != record->passwords.end();) {
        const quint32 id = it.key();
        if (it.value()) {
            // In the clear: a file of an earlier version.
            if (store(id, **it))
                migrated.insert(id);
            ++it;
            continue;
        }
        if (!_secrets || _storeUnusable) {
            unavailable();
            ++it;
            continue;
        }
        const SecretStore::Result r = _secrets->Read(SecretKey(id));
        switch (r.status) {
        case SecretStore::Status::Ok:
            *it = r.secret;
            _stored.insert(id, r.secret);
            ++it;
            break;
        case SecretStore::Status::NotFound:
            it = record->passwords.erase(it); // the store no longer has it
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

    if (!migrated.isEmpty()) {
        // Take the codes out of the file now, not only at the next save (which
        // a window closed by other means never makes): the value as read, with
        // null in place of each code now in the store.
        const Amf3::ArrayPtr codes = raw.value->toObject()->value(QStringLiteral("passwords")).toArray();
        for (qsizetype i = 0; i < codes->dense.size(); ++i)
            if (migrated.contains(quint32(i)))
                codes->dense[i] = Amf3::Null{};
        for (auto &[name, v] : codes->associative)
            if (migrated.contains(name.toUInt()))
                v = Amf3::Null{};
        const ObjectSerializer::SerializeResult w = ObjectSerializer::Serialize(*raw.value, FILE_NAME);
        if (!w)
            out.warning = QStringLiteral("unlock codes moved to the secret store are still in the file: %1").arg(w.error);
    }
    out.settings = std::move(record);
    return out;
}

ObjectSerializer::SerializeResult SettingsStorage::Save(const QuennickSettings &settings)
{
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
        const QString path = QDir(ObjectSerializer::StorageDirectory()).filePath(FILE_NAME);
        if (QFileInfo::exists(path)) {
            QString error;
            if (ObjectSerializer::KeepAside(FILE_NAME, &error).isEmpty())
                return {false, QStringLiteral("the damaged settings file is in the way: %1").arg(error)};
        }
        _damagedInPlace = false;
    }
    return ObjectSerializer::Serialize(copy, FILE_NAME);
}
