#include "ObjectSerializer.h"

#include "utils/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &directoryOverride()
{
    static QString dir;
    return dir;
}
} // namespace

QString ObjectSerializer::StorageDirectory()
{
    const QString &dir = directoryOverride();
    return dir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : dir;
}

void ObjectSerializer::SetStorageDirectory(const QString &directory) { directoryOverride() = directory; }

std::optional<QString> ObjectSerializer::pathOf(const QString &fileName, QString *error)
{
    // Names only: the files stay inside the storage directory.
    if (fileName.isEmpty() || fileName == u"." || fileName == u".." || fileName.contains(u'/')
        || fileName.contains(u'\\')) {
        *error = QStringLiteral("'%1' is not a plain file name").arg(fileName);
        return std::nullopt;
    }
    const QString dir = StorageDirectory();
    if (dir.isEmpty()) {
        *error = QStringLiteral("there is no private storage directory");
        return std::nullopt;
    }
    return QDir(dir).filePath(fileName);
}

ObjectSerializer::SerializeResult ObjectSerializer::Serialize(const Amf3::Value &value, const QString &fileName)
{
    SerializeResult result;
    const std::optional<QString> path = pathOf(fileName, &result.error);
    if (!path)
        return result;
    if (!QDir().mkpath(QFileInfo(*path).absolutePath())) {
        result.error = QStringLiteral("cannot create the directory of %1").arg(*path);
        return result;
    }
    if (!FileWriter::ReplaceFile(*path, Amf3::encode(value), &result.error))
        return result;
    result.ok = true;
    return result;
}

ObjectSerializer::Deserialized<Amf3::Value> ObjectSerializer::Deserialize(const QString &fileName,
                                                                          const Acceptor &accept, OnDamage onDamage)
{
    Deserialized<Amf3::Value> result;
    const std::optional<QString> path = pathOf(fileName, &result.error);
    if (!path) {
        result.outcome = Outcome::Damaged;
        return result;
    }
    const QFileInfo info(*path);
    if (!info.exists() && !info.isSymLink())
        return result; // Missing

    QString why;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot open %1: %2").arg(*path, file.errorString());
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            why = QStringLiteral("cannot read %1: %2").arg(*path, file.errorString());
        file.close();
        if (why.isEmpty()) {
            Amf3::DecodeResult decoded = Amf3::decode(bytes);
            if (!decoded.value)
                why = QStringLiteral("%1 holds no complete value: %2").arg(*path, decoded.error);
            else if (accept && !accept(*decoded.value, &why))
                why = QStringLiteral("%1 holds no usable record: %2").arg(*path, why);
            else
                result.value = std::move(decoded.value);
        }
    }
    if (why.isEmpty()) {
        result.outcome = Outcome::Read;
        return result;
    }

    result.outcome = Outcome::Damaged;
    result.value.reset();
    if (onDamage == OnDamage::Leave) {
        result.error = why;
        return result;
    }
    QString moveError;
    result.keptAs = KeepAside(fileName, &moveError);
    result.error = result.keptAs.isEmpty() ? why + QStringLiteral("; ") + moveError
                                           : why + QStringLiteral("; kept as ") + result.keptAs;
    return result;
}

QString ObjectSerializer::KeepAside(const QString &fileName, QString *error)
{
    const std::optional<QString> path = pathOf(fileName, error);
    return path ? FileWriter::KeepAside(*path, error) : QString();
}

QString ObjectSerializer::KeepCopy(const QString &fileName, QString *error)
{
    const std::optional<QString> path = pathOf(fileName, error);
    if (!path)
        return {};
    QFile source(*path);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(*path, source.errorString());
        return {};
    }
    const QByteArray bytes = source.readAll();
    source.close();
    for (int n = 1; n <= FileWriter::MAX_DAMAGED_COPIES; ++n) {
        const QString target = FileWriter::DamagedName(*path, n);
        const QFileInfo t(target);
        if (t.exists() || t.isSymLink()) {
            QFile earlier(target);
            if (t.size() == bytes.size() && earlier.open(QIODevice::ReadOnly) && earlier.readAll() == bytes)
                return target; // kept already, by an earlier start
            continue;
        }
        return FileWriter::ReplaceFile(target, bytes, error) ? target : QString();
    }
    *error = QStringLiteral("there are too many damaged copies of %1").arg(*path);
    return {};
}
