#pragma once

#include "utils/Amf3.h"
#include "utils/FileWriter.h"

#include <QString>

#include <functional>
#include <optional>

// Writes one value as AMF3 to a named file in the application's private
// storage directory, and reads it back.
//
// A file is replaced as a whole (written beside and then renamed over), so a
// crash or a full disk while writing leaves the previous file as it was. A
// file that exists but does not read back as the value asked for is
// "damaged": it is renamed aside ("<name>.damaged", "<name>.damaged-2", ...,
// never over an earlier one) and the caller starts afresh; nothing the user
// had is overwritten.
class ObjectSerializer
{
public:
    static inline const QString DAMAGED_SUFFIX = FileWriter::DAMAGED_SUFFIX;

    struct SerializeResult
    {
        bool ok = false;
        QString error;
        explicit operator bool() const { return ok; }
    };

    enum class Outcome {
        Missing, // no such file; nothing was created
        Read,    // `value` holds what the file holds
        Damaged, // the file exists but holds nothing usable; `error` says why
    };

    template <class T>
    struct Deserialized
    {
        Outcome outcome = Outcome::Missing;
        std::optional<T> value;
        QString error;
        // Damaged: where the file now is; empty when it could not be moved
        // (then `error` says so as well).
        QString keptAs;
    };

    // Decides whether a value read is what the caller asked for; on refusal
    // sets the reason.
    using Acceptor = std::function<bool(const Amf3::Value &value, QString *why)>;

    // What becomes of a damaged file: renamed aside, or left where it is (for
    // a reader that must change nothing in the directory).
    enum class OnDamage { KeepAside, Leave };

    static SerializeResult Serialize(const Amf3::Value &value, const QString &fileName);

    // A record that maps itself to AMF3 (`ToAmf3`).
    template <class Record>
        requires requires(const Record &r) { r.ToAmf3(); }
    static SerializeResult Serialize(const Record &record, const QString &fileName)
    {
        return Serialize(Amf3::Value(record.ToAmf3()), fileName);
    }

    // Reads the one AMF3 value at the start of the file; bytes after it are
    // not looked at. A value the acceptor refuses makes the file damaged.
    static Deserialized<Amf3::Value> Deserialize(const QString &fileName, const Acceptor &accept = {},
                                                 OnDamage onDamage = OnDamage::KeepAside);

    // A record that maps itself from AMF3 (`FromAmf3(value, &why)`); any
    // other value makes the file damaged.
    template <class Record>
    static Deserialized<Record> Deserialize(const QString &fileName)
    {
        std::optional<Record> record;
        Deserialized<Amf3::Value> raw = Deserialize(fileName, [&](const Amf3::Value &v, QString *why) {
            record = Record::FromAmf3(v, why);
            return record.has_value();
        });
        Deserialized<Record> out;
        out.outcome = raw.outcome;
        out.value = std::move(record);
        out.error = std::move(raw.error);
        out.keptAs = std::move(raw.keptAs);
        return out;
    }

    // Moves the named file aside as damaged; the new path, or empty with the
    // reason when it could not be moved.
    static QString KeepAside(const QString &fileName, QString *error);
    // Keeps a copy of the named file beside it under the next free damaged
    // name, unless one of the damaged copies already holds the same bytes
    // (then that one's path). Empty, with the reason, when no copy could be
    // made.
    static QString KeepCopy(const QString &fileName, QString *error);

    // The private storage directory (the platform's application data
    // location unless set otherwise, as tests do; empty restores it).
    static QString StorageDirectory();
    static void SetStorageDirectory(const QString &directory);

private:
    static std::optional<QString> pathOf(const QString &fileName, QString *error);
};
