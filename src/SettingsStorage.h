#pragma once

#include "QuennickSettings.h"
#include "utils/ObjectSerializer.h"
#include "utils/SecretStore.h"

#include <QHash>
#include <QObject>

#include <functional>

// Reads and writes the settings record in "settings.ini" and keeps the
// unlock codes in the secret store, never in the file: the file lists the
// device ids that have a code, with null in place of the code.
//
// - Load: a missing file gives no record; a damaged one is kept aside and
//   gives no record either (the caller starts with defaults). Members of the
//   wrong kind, missing or of unknown names take their defaults and are
//   listed; a copy of the file as it was is kept beside it, since the next
//   save writes over them. When the file is damaged either way, the previous
//   generation may be used instead (see PreviousChoice). Codes are fetched
//   from the store; codes that an older file holds in the clear are moved
//   into the store and the file is rewritten at once without them.
// - Save: codes new or changed this run go to the store first; the file as
//   it stands, when it reads whole and differs from the new one, is kept as
//   "settings.ini.previous"; then the file is replaced as a whole. A failure
//   is returned, not retried.
// - Without a usable store, secretStoreUnavailable() is raised once and new
//   codes live for the running session only; ids whose code is in the store
//   but could not be fetched stay listed, so nothing stored is lost.
// - Read-only (the directory belongs to another running instance): Load
//   moves, copies and rewrites nothing and offers no previous generation;
//   Save refuses.
//
// Calls may wait on the secret store (see KeychainSecretStore): call them at
// start and shut-down, outside any other handler.
class SettingsStorage : public QObject
{
    Q_OBJECT

public:
    static inline const QString FILE_NAME = QStringLiteral("settings.ini");
    // The file before the last save that changed it.
    static inline const QString PREVIOUS_FILE_NAME = QStringLiteral("settings.ini.previous");
    static inline const QString NO_SECRET_STORE_TEXT =
        QStringLiteral("The desktop's secret store cannot be used, so unlock codes are kept only until the "
                       "application closes.");

    struct LoadResult
    {
        ObjectSerializer::Outcome outcome = ObjectSerializer::Outcome::Missing;
        // With Read; with Damaged too when the previous generation is used.
        std::optional<QuennickSettings> settings;
        QString error;  // with Damaged: why, and where the file was kept
        QString keptAs; // with Damaged: the file's new path
        QString warning; // with Read: codes left in the clear (rewrite failed)
        QStringList problems; // with Read: members that took their defaults
        QString copiedAs;     // with problems: the copy of the file as it was
        QString copyError;    // with problems, when no copy could be kept
        bool previousOffered = false; // the choice below was asked
        bool previousUsed = false;    // `settings` are the previous generation's
        QString restoreError; // previousUsed, but it could not be written back as the file
    };

    // Asked when the file is damaged (unreadable, or with problems), the
    // damaged file is safe aside, and the previous generation reads whole:
    // true uses that generation and writes it back as the file.
    using PreviousChoice = std::function<bool(const LoadResult &damage)>;

    struct SaveResult
    {
        bool ok = false;
        QString error;
        QString warning; // saved, but the previous generation could not be kept
        explicit operator bool() const { return ok; }
    };

    // `secrets` may be null (no store); it is not owned.
    explicit SettingsStorage(SecretStore *secrets, QObject *parent = nullptr);

    void SetReadOnly(bool readOnly) { _readOnly = readOnly; }
    bool readOnly() const { return _readOnly; }

    LoadResult Load(const PreviousChoice &usePrevious = {});
    SaveResult Save(const QuennickSettings &settings);

    // Removes the temporary files that a save cut short leaves beside the
    // settings file (and beside its previous generation and damaged copies):
    // the file's name, a dot and six letters. Only while no other instance
    // can be saving. Gives a line for each one that could not be removed.
    QStringList RemoveStaleTemporaryFiles();

    // The key of a device's unlock code in the secret store.
    static QString SecretKey(quint32 deviceId);

signals:
    void secretStoreUnavailable(const QString &message);

private:
    void unavailable();
    bool store(quint32 deviceId, const QString &code);
    // Fetches from the store every code the record lists without one.
    void fetchCodes(QuennickSettings &record);
    QString keepPrevious(const QByteArray &next);

    SecretStore *_secrets;
    bool _storeUnusable = false;
    bool _told = false;
    bool _damagedInPlace = false;
    bool _readOnly = false;
    QHash<quint32, QString> _stored; // codes known to be in the store
};
