#include "FileWriter.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>

namespace {

FileWriter &plainWriter()
{
    static FileWriter writer;
    return writer;
}

std::atomic<FileWriter *> &installed()
{
    static std::atomic<FileWriter *> writer{nullptr};
    return writer;
}

// The system's own words, as the file took them from errno.
QString reason(const QFileDevice &file)
{
    return file.error() == QFileDevice::NoError ? QStringLiteral("write failed") : file.errorString();
}

} // namespace

bool FileWriter::Write(QFileDevice &file, QByteArrayView bytes, QString *error)
{
    // A write that the system takes in part (a disk that fills up on the way)
    // comes back short with no error set; the next one, refused whole,
    // carries the system's reason.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            *error = reason(file);
            return false;
        }
        done += qsizetype(n);
    }
    return true;
}

bool FileWriter::Flush(QFileDevice &file, QString *error)
{
    if (file.flush())
        return true;
    *error = reason(file);
    return false;
}

FileWriter &FileWriter::Current()
{
    FileWriter *w = installed().load(std::memory_order_acquire);
    return w ? *w : plainWriter();
}

void FileWriter::Install(FileWriter *writer) { installed().store(writer, std::memory_order_release); }

bool FileWriter::ReplaceFile(const QString &path, QByteArrayView bytes, QString *error, QString *keptAs)
{
    // Unbuffered: what the disk refuses shows at the write, not later.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    FileWriter &w = Current();
    QString why;
    if (!w.Write(file, bytes, &why) || !w.Flush(file, &why)) {
        file.cancelWriting();
        *error = QStringLiteral("cannot write %1: %2").arg(path, why);
        return false;
    }
    // What the disk holds, not what the calls said: a short file is never
    // renamed over a good one.
    const qint64 size = file.size();
    if (size != bytes.size()) {
        file.cancelWriting();
        *error = QStringLiteral("cannot write %1: %2 of %3 bytes reached the disk").arg(path).arg(size).arg(bytes.size());
        return false;
    }
    QString aside;
    if (keptAs) {
        const QFileInfo old(path);
        if (old.exists() || old.isSymLink()) {
            aside = KeepAside(path, error);
            if (aside.isEmpty()) {
                file.cancelWriting();
                return false;
            }
        }
    }
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        if (!aside.isEmpty())
            QFile::rename(aside, path); // back where it was
        return false;
    }
    if (keptAs)
        *keptAs = aside;
    return true;
}

QString FileWriter::DamagedName(const QString &path, int n)
{
    return path + DAMAGED_SUFFIX + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
}

QString FileWriter::KeepAside(const QString &path, QString *error)
{
    // rename() never replaces an existing file, so an earlier copy is safe.
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        const QString target = DamagedName(path, n);
        const QFileInfo t(target);
        if (t.exists() || t.isSymLink())
            continue;
        if (QFile::rename(path, target))
            return target;
        break;
    }
    *error = QStringLiteral("could not move %1 aside").arg(path);
    return {};
}
