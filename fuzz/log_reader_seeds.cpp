// Writes the seed inputs of fuzz_log_reader: logs that the logger itself
// records, packed in the target's layout, and a few damaged the way a full
// disk or a cut write leaves them.
//
//   log_reader_seeds fuzz/corpus/log_reader
#include "log_reader_input.h"
#include "modules/LogStore.h"
#include "modules/VantrelDataLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>

using namespace LogReaderInput;

namespace {

constexpr quint32 DEVICE = 1;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records `segments` stretches of `pages` pages, two seconds apart, with a
// pause of `pauseMs` between stretches, and packs the day's files.
Parts record(const QList<uint> &registers, int segments, int pages, qint64 pauseMs, bool withNan = false)
{
    QTemporaryDir tmp;
    qint64 now = DAY * 1000 + 3600 * 1000;
    VantrelDataLogger logger(DEVICE);
    logger.setStorageDirectory(tmp.path());
    logger.setTimeZone(QTimeZone::utc());
    logger.setClock([&now] { return now; });
    int page = 0;
    for (int s = 0; s < segments; ++s) {
        (void)logger.BeginLogging(registers, 2);
        for (int p = 0; p < pages; ++p) {
            now += 2000;
            QVariantList values;
            for (qsizetype i = 0; i < registers.size(); ++i)
                values.append(withNan && p == 1 ? QVariant() : QVariant(page * 10.0 + double(i)));
            logger.AddDataPage(values);
            ++page;
        }
        now += 1000;
        logger.EndLogging();
        now += pauseMs;
    }
    const QString dir = LogStore::deviceDirectory(tmp.path(), DEVICE);
    Parts parts;
    parts.points = 60;
    parts.manifests = readAll(LogStore::manifestFilePath(dir, DAY));
    for (uint reg : registers)
        parts.registerFiles.append(readAll(LogStore::registerFilePath(dir, DAY, reg)));
    return parts;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: log_reader_seeds DIRECTORY\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    const QList<uint> few = {4115, 4116, 4120};
    const QList<uint> firstStart = {4115, 4116, 4117, 4118, 4119, 4121, 4126, 4128, 4132, 4133, 4134};

    QList<QPair<QString, Parts>> seeds;
    seeds.append({QStringLiteral("one-segment"), record(few, 1, 6, 0)});
    Parts folded = record(firstStart, 3, 6, 0);
    folded.switches = WINDOW_MANIFESTS;
    seeds.append({QStringLiteral("folded-segments"), folded});
    Parts paused = record(few, 3, 6, 60000);
    paused.switches = WINDOW_MANIFESTS | EXPORT;
    seeds.append({QStringLiteral("paused-segments-export"), paused});
    Parts twoDays = record(few, 2, 6, 120000);
    twoDays.switches = SECOND_DAY | STRAY_MANIFEST | WINDOW_DAY | EXPORT;
    twoDays.points = 255;
    seeds.append({QStringLiteral("two-days"), twoDays});
    Parts nan = record(few, 1, 6, 0, true);
    nan.switches = WINDOW_POINT;
    seeds.append({QStringLiteral("not-a-number"), nan});
    // A full disk: register files cut inside a sample, one missing.
    Parts cut = record(few, 2, 6, 30000);
    cut.registerFiles[0].chop(3);
    cut.registerFiles.removeLast();
    cut.switches = WINDOW_MANIFESTS | EXPORT;
    seeds.append({QStringLiteral("cut-register-files"), cut});
    // A write cut short: the last manifest ends early.
    Parts torn = record(few, 3, 6, 30000);
    torn.manifests.chop(torn.manifests.size() / 5);
    torn.switches = WINDOW_BACKWARDS;
    seeds.append({QStringLiteral("torn-manifest"), torn});

    for (const auto &[name, parts] : seeds) {
        QFile f(out.filePath(name));
        const QByteArray bytes = join(parts);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}
