#pragma once

#include <QByteArrayView>
#include <QString>

class QFileDevice;

// Every write the application makes to its own files (settings, logs,
// exports) goes through the installed writer, so that a test can make a write
// fail on real files as a full or failing disk does.
class FileWriter
{
public:
    virtual ~FileWriter() = default;

    // Writes all of `bytes` at the file's position; false, with the reason,
    // when not all of them were taken.
    virtual bool Write(QFileDevice &file, QByteArrayView bytes, QString *error);
    // Hands what the file buffers to the system; false, with the reason, when
    // the system does not take it (a full disk shows here first).
    virtual bool Flush(QFileDevice &file, QString *error);

    // The writer in use. Safe to call from any thread.
    static FileWriter &Current();
    // Tests: the writer to use from now on (not owned); null restores the
    // plain one. Install before any write that should see it starts.
    static void Install(FileWriter *writer);

    // Replaces the file at `path` as a whole: the bytes are written beside
    // it, flushed and their size checked, and only then renamed over it. On
    // failure the earlier file is left exactly as it was. With `keptAs`, the
    // earlier file is not replaced but kept aside as damaged (its new path
    // is set there) once the new one is ready.
    static bool ReplaceFile(const QString &path, QByteArrayView bytes, QString *error, QString *keptAs = nullptr);

    // Damaged files are kept as "<name>.damaged", "<name>.damaged-2", ...
    static inline const QString DAMAGED_SUFFIX = QStringLiteral(".damaged");
    static constexpr int MAX_DAMAGED_COPIES = 1000;
    static QString DamagedName(const QString &path, int n);
    // Renames the file aside under the first free damaged name, never over
    // an earlier copy; the new path, or empty with the reason.
    static QString KeepAside(const QString &path, QString *error);
};
