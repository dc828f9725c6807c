#pragma once

#include "QuennickSettings.h"
#include "utils/ObjectSerializer.h"
#include "utils/SecretStore.h"

#include <QHash>
#include <QObject>

// Reads and writes the settings record in "settings.ini" and keeps the
// unlock codes in the secret store, never in the file: the file lists the
// device ids that have a code, with null in place of the code.
//
// - Load: a missing file gives no record; a damaged one is kept aside and
//   gives no record either (the caller starts with defaults). Members of the
//   wrong kind take their defaults and are listed; a copy of the file as it
//   was is kept beside it, since the next save writes over them. Codes are
//   fetched from the store; codes that an older file holds in the clear are
//   moved into the store and the file is rewritten at once without them.
// - Save: codes new or changed this run go to the store first; then the file
//   is replaced as a whole. A failure is returned, not retried.
// - Without a usable store, secretStoreUnavailable() is raised once and new
//   codes live for the running session only; ids whose code is in the store
//   but could not be fetched stay listed, so nothing stored is lost.
//
// Calls may wait on the secret store (see KeychainSecretStore): call them at
// start and shut-down, outside any other handler.
class SettingsStorage : public QObject
{
    Q_OBJECT

public:
    static inline const QString FILE_NAME = QStringLiteral("settings.ini");
    static inline const QString NO_SECRET_STORE_TEXT =
        QStringLiteral("The desktop's secret store cannot be used, so unlock codes are kept only until the "
                       "application closes.");

    struct LoadResult
    {
        ObjectSerializer::Outcome outcome = ObjectSerializer::Outcome::Missing;
        std::optional<QuennickSettings> settings; // with Read
        QString error;  // with Damaged: why, and where the file was kept
        QString keptAs; // with Damaged: the file's new path
        QString warning; // with Read: codes left in the clear (rewrite failed)
        QStringList problems; // with Read: members that took their defaults
        QString copiedAs;     // with problems: the copy of the file as it was
        QString copyError;    // with problems, when no copy could be kept
    };

    // `secrets` may be null (no store); it is not owned.
    explicit SettingsStorage(SecretStore *secrets, QObject *parent = nullptr);

    LoadResult Load();
    ObjectSerializer::SerializeResult Save(const QuennickSettings &settings);

    // The key of a device's unlock code in the secret store.
    static QString SecretKey(quint32 deviceId);

signals:
    void secretStoreUnavailable(const QString &message);

private:
    void unavailable();
    bool store(quint32 deviceId, const QString &code);

    SecretStore *_secrets;
    bool _storeUnusable = false;
    bool _told = false;
    bool _damagedInPlace = false;
    QHash<quint32, QString> _stored; // codes known to be in the store
};
