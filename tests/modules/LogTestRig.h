#pragma once

// A logger on a temporary store with a clock the test moves, days in a fixed
// zone (UTC+10, no daylight saving), and helpers to read the files back.
// With VANTREL_TEST_LOG_WRITER set, the logger hands its closes to a log
// writer, as the application's do, and the rig waits for them (settle) after
// every call that may close a segment.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include "modules/LogStore.h"
#include "modules/LogWriter.h"
#include "modules/VantrelDataLogger.h"
#include "utils/Amf3.h"

#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>

// A real limit of the system on how far a file may grow (RLIMIT_FSIZE), while
// it lives: a write that crosses it puts down what fits and comes back short,
// and the next one is refused, as on a disk that fills up on the way.
struct FileSizeLimit
{
    rlimit before{};
    void (*handler)(int) = SIG_DFL;

    explicit FileSizeLimit(qint64 bytes)
    {
        handler = std::signal(SIGXFSZ, SIG_IGN); // the refusal, not the signal, is what the test wants
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // What the system says when it refuses.
    static QString refusal() { return QString::fromLocal8Bit(std::strerror(EFBIG)); }
};

inline const QList<uint> FIRST_START_REGISTERS = {4115, 4116, 4117, 4118, 4119, 4121, 4126, 4128, 4132, 4133, 4134};
inline const QList<uint> UPGRADED_REGISTERS = FIRST_START_REGISTERS + QList<uint>{4120};

struct LogTestRig
{
    static constexpr quint32 DEVICE = 4242;

    QTemporaryDir tmp;
    QTimeZone zone{10 * 3600};
    qint64 now = 0;
    int page = 0; // pages handed to the logger so far
    std::shared_ptr<LogWriter> writer = onWriter() ? std::make_shared<LogWriter>() : nullptr;
    VantrelDataLogger logger{DEVICE};
    QStringList told; // what the logger reported

    LogTestRig()
    {
        logger.setStorageDirectory(tmp.path());
        logger.setClock([this] { return now; });
        logger.setTimeZone(zone);
        logger.setReporter([this](const QString &text) { told.append(text); });
        if (writer)
            logger.setWriter(writer);
    }

    static bool onWriter() { return qEnvironmentVariableIsSet("VANTREL_TEST_LOG_WRITER"); }
    void useWriter(std::shared_ptr<LogWriter> w)
    {
        writer = std::move(w);
        logger.setWriter(writer);
    }

    // Every segment closed so far is written and has told what it had to.
    void settle()
    {
        if (writer)
            writer->Flush();
    }
    void add(const QVariantList &values)
    {
        logger.AddDataPage(values);
        settle();
    }
    void end()
    {
        logger.EndLogging();
        settle();
    }

    QString dir() const { return tmp.path() + QLatin1Char('/') + QString::number(DEVICE); }

    qint64 at(int y, int mo, int d, int h = 12, int mi = 0, int s = 0, int ms = 0) const
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), zone).toMSecsSinceEpoch();
    }
    qint64 dayOf(qint64 ms) const
    {
        return QDateTime::fromMSecsSinceEpoch(ms, zone).date().startOfDay(zone).toSecsSinceEpoch();
    }

    // The value that page p gives register position i; lets a test tell
    // every sample apart.
    static double valueOf(int p, qsizetype i) { return p * 100.0 + double(i); }

    QVariantList nextPage(qsizetype count)
    {
        ++page;
        QVariantList values;
        for (qsizetype i = 0; i < count; ++i)
            values.append(valueOf(page, i));
        return values;
    }

    // One recording as the root drives it: opened at `start`, a page every
    // two seconds, closed at `end` (one second after the last page when not given).
    void record(qint64 start, int pages, const QList<uint> &registers = FIRST_START_REGISTERS, qint64 end = -1)
    {
        now = start;
        QVERIFY(!logger.BeginLogging(registers, 2).has_value());
        for (int i = 1; i <= pages; ++i) {
            now = start + 2000LL * i;
            add(nextPage(registers.size()));
        }
        now = end >= 0 ? end : start + 2000LL * pages + 1000;
        this->end();
        QVERIFY(!logger.logging());
    }

    QString registerFile(qint64 dayStamp, uint reg) const { return LogStore::registerFilePath(dir(), dayStamp, reg); }
    QString manifestFile(qint64 dayStamp) const { return LogStore::manifestFilePath(dir(), dayStamp); }

    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QList<double> samples(const QString &path)
    {
        const QByteArray bytes = contents(path);
        QList<double> values;
        for (qsizetype p = 0; p + 8 <= bytes.size(); p += 8)
            values.append(LogStore::readDouble(bytes.constData() + p));
        return values;
    }
    static QList<TempManifest> manifests(const QString &path)
    {
        QList<TempManifest> result;
        for (const auto &e : LogStore::parseManifests(contents(path)).manifests)
            result.append(e.manifest);
        return result;
    }
    // The whole file decodes into manifests with no byte left over.
    static bool decodesWhole(const QString &path)
    {
        const auto parsed = LogStore::parseManifests(contents(path));
        return !parsed.damaged && !parsed.manifests.isEmpty();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // Every file of the device directory but the day's own ones.
    QStringList strayFiles() const
    {
        QStringList stray;
        for (const QString &name : QDir(dir()).entryList(QDir::Files | QDir::Hidden)) {
            const QString suffix = name.section(QLatin1Char('.'), 1);
            bool number = false;
            suffix.toUInt(&number);
            if (!number && suffix != QStringLiteral("man"))
                stray.append(name);
        }
        return stray;
    }

    static void truncate(const QString &path, qint64 bytesOff)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() - bytesOff));
    }
    static void append(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        QCOMPARE(f.write(bytes), bytes.size());
    }
};
