// CSV export of the logger: the file choice and the file itself.
#include "VantrelDataLogger.h"
#include "modules/VantrelDataLoggerQuery_p.h"

#include "controls/VantrelDataDictionary.h"
#include "modules/ExportFileChooser.h"
#include "utils/FileWriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <vector>

namespace {

#ifdef Q_OS_WIN
constexpr QByteArrayView EOL = "\r\n";
#else
constexpr QByteArrayView EOL = "\n";
#endif

constexpr QByteArrayView LINE1 = "Format this column as a date to get timezone-converted datestamps, The timestamp "
                                 "format is in UTC milliseconds since 1/1/1970 00:00:00.";
constexpr QByteArrayView LINE2 = "UTC timezone Offset(GMT offset -- e.g. US PST time is GMT-7 so use -7; Brisbane "
                                 "Australia is GMT+10 so use 10), 0";
constexpr QByteArrayView HEADER_START = "datestamp, timestamp, ";
constexpr QByteArrayView FORMULA_START = "=(B";
constexpr QByteArrayView FORMULA_END = "/1000 + $B$2*60*60)/86400 + 25569,";
constexpr qint64 ROWS_PER_CHUNK = 4096;
// Small enough that progress and Cancel answer often, large enough that
// writes stay few (a 147 MB export is some 2,300 of them).
constexpr size_t BUFFER_BYTES = 64 << 10;
// Room for any number, an integer or a line ending, with its separator.
constexpr size_t FIELD_BYTES = 40;

// Rows go into one buffer that is written out whenever it fills up. The
// first write the file does not take stops the export.
class CsvWriter
{
public:
    using Progress = std::function<bool(qint64 bytesWritten)>;

    CsvWriter(QFileDevice &file, Progress progress) : _file(file), _progress(std::move(progress)), _buf(BUFFER_BYTES)
    {
    }

    // Makes room for `bytes` more; false when the file cannot take the
    // buffer's contents.
    bool reserve(size_t bytes)
    {
        if (_n + bytes > _buf.size() && !flush())
            return false;
        if (bytes > _buf.size())
            _buf.resize(bytes);
        return true;
    }
    bool flush()
    {
        if (!_error.isEmpty())
            return false;
        if (_n == 0)
            return true;
        FileWriter &writer = FileWriter::Current();
        if (!writer.Write(_file, QByteArrayView(_buf.data(), qsizetype(_n)), &_error)
            || !writer.Flush(_file, &_error)) {
            _written = _file.size(); // what did reach the disk
            return false;
        }
        _written += qint64(_n);
        _n = 0;
        if (_progress && !_progress(_written)) {
            _cancelled = true;
            _error = QStringLiteral("cancelled");
            return false;
        }
        return true;
    }
    qint64 written() const { return _written; }
    const QString &error() const { return _error; }
    bool cancelled() const { return _cancelled; }

    void raw(QByteArrayView text)
    {
        std::memcpy(_buf.data() + _n, text.data(), size_t(text.size()));
        _n += size_t(text.size());
    }
    void ch(char c) { _buf[_n++] = c; }
    void integer(qint64 n) { _n = size_t(std::to_chars(at(), end(), n).ptr - _buf.data()); }

    // The fewest digits that read back as the same double, in plain notation
    // unless the exponent is very large or small (as script languages print).
    void number(double v)
    {
        if (std::isnan(v))
            return raw("NaN");
        if (std::isinf(v))
            return raw(v > 0 ? QByteArrayView("Infinity") : QByteArrayView("-Infinity"));
        if (v == 0)
            return ch('0');
        // Most logged values are whole or tenths; their shortest form needs
        // no search for digits.
        if (std::abs(v) < 1e14) {
            if (v == std::trunc(v))
                return integer(qint64(v));
            const double tenths = v * 10;
            if (tenths == std::trunc(tenths) && tenths / 10 == v) {
                const qint64 m = qint64(tenths);
                if (m < 0)
                    ch('-');
                integer(std::abs(m) / 10);
                ch('.');
                ch(char('0' + std::abs(m) % 10));
                return;
            }
        }
        char text[FIELD_BYTES];
        const char *stop = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific).ptr;
        const char *p = text;
        if (*p == '-') {
            ch('-');
            ++p;
        }
        char digits[FIELD_BYTES];
        int k = 0;
        for (; p < stop && *p != 'e'; ++p)
            if (*p != '.')
                digits[k++] = *p;
        int exponent = 0;
        ++p; // 'e'
        if (p < stop && *p == '+')
            ++p;
        std::from_chars(p, stop, exponent);
        const int n = exponent + 1; // digits before the point

        if (k <= n && n <= 21) {
            raw(QByteArrayView(digits, k));
            zeros(n - k);
        } else if (0 < n && n <= 21) {
            raw(QByteArrayView(digits, n));
            ch('.');
            raw(QByteArrayView(digits + n, k - n));
        } else if (-6 < n && n <= 0) {
            raw("0.");
            zeros(-n);
            raw(QByteArrayView(digits, k));
        } else {
            ch(digits[0]);
            if (k > 1) {
                ch('.');
                raw(QByteArrayView(digits + 1, k - 1));
            }
            ch('e');
            ch(n - 1 >= 0 ? '+' : '-');
            integer(std::abs(n - 1));
        }
    }

    void time(double ms)
    {
        if (std::abs(ms) < 9.0e18)
            integer(std::llround(ms));
        else
            number(ms);
    }

private:
    char *at() { return _buf.data() + _n; }
    char *end() { return _buf.data() + _buf.size(); }
    void zeros(int count)
    {
        std::memset(at(), '0', size_t(count));
        _n += size_t(count);
    }

    QFileDevice &_file;
    Progress _progress;
    std::vector<char> _buf;
    size_t _n = 0;
    qint64 _written = 0;
    QString _error;
    bool _cancelled = false;
};

QString dateText(double ms, const std::optional<QTimeZone> &zone)
{
    const auto whole = LogQuery::wholeMillis(ms);
    if (!whole)
        return {};
    const QDateTime when = zone ? QDateTime::fromMSecsSinceEpoch(*whole, *zone)
                                : QDateTime::fromMSecsSinceEpoch(*whole, Qt::LocalTime);
    return QLocale::c().toString(when.date(), QStringLiteral("ddd MMM d yyyy"));
}

} // namespace

QString VantrelDataLogger::ExportFileName(double startTime, double endTime) const
{
    return dateText(startTime, _zone) + QLatin1Char('_') + dateText(endTime, _zone) + QStringLiteral(".csv");
}

void VantrelDataLogger::Export(double startTime, double endTime, const QList<uint> &registers)
{
    _pendingExport->startTime = startTime;
    _pendingExport->endTime = endTime;
    _pendingExport->registers = registers;
    // While a file is being chosen the new range simply replaces the old one.
    if (!_chooser || _pendingExport->choosing)
        return;
    _pendingExport->choosing = true;

    const std::weak_ptr<PendingExport> pending = _pendingExport;
    const QString proposed = _documents + QLatin1Char('/') + ExportFileName(startTime, endTime);
    // Weak: a chooser keeps this call until answered, and must not keep
    // itself alive through it.
    const std::weak_ptr<ExportFileChooser> weakChooser = _chooser;
    _chooser->ChooseSaveFile(EXPORT_DIALOG_TITLE, proposed, [this, pending, weakChooser](const QString &path) {
        const auto request = pending.lock();
        if (!request) // the logger is gone
            return;
        request->choosing = false;
        const auto chooser = weakChooser.lock();
        if (path.isEmpty() || !chooser)
            return;
        QString file = path;
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".csv");
        // The export holds every segment closed before the file was chosen.
        FinishWriting();
        // A logger of its own reads the files, so the write shares nothing
        // with this one and may run on another thread.
        auto reader = std::make_shared<VantrelDataLogger>(_deviceId);
        reader->setStorageDirectory(_storage);
        reader->setTimeZone(_zone);
        // Which times are possible is judged by this logger's clock, read now.
        reader->setClock([t = now()] { return t; });
        const PendingExport range = *request;
        chooser->WriteChosen(
            file,
            [reader, file, range](const ExportProgress &progress) {
                return reader->WriteExport(file, range.startTime, range.endTime, range.registers, progress);
            },
            [this, pending, file](const LogExportResult &result) {
                if (pending.expired() || result.ok || result.cancelled)
                    return;
                report(QStringLiteral("The export could not be written to %1: %2. Nothing was saved there.")
                           .arg(file, result.error));
            });
    });
}

LogExportResult VantrelDataLogger::WriteExport(const QString &path, double startTime, double endTime,
                                               const QList<uint> &registers, const ExportProgress &progress) const
{
    LogExportResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) { // the rows are buffered here
        result.error = file.errorString();
        return result;
    }
    const QList<LogQuery::LoadedManifest> manifests = GetRawData(startTime, endTime, registers);
    // The rows of every manifest that has any of the registers asked for.
    qint64 totalRows = 0;
    for (const LogQuery::LoadedManifest &m : manifests) {
        qint64 rows = 0;
        for (const LogQuery::PointRun &run : m.data)
            rows = std::max(rows, run.count);
        totalRows += rows;
    }
    qint64 line = 4;
    CsvWriter out(file, [&](qint64 bytes) {
        return !progress || progress(bytes, totalRows > 0 ? std::min(1.0, double(line - 4) / double(totalRows)) : 1.0);
    });
    const auto fail = [&] {
        result.error = out.error();
        result.bytesWritten = out.written();
        result.cancelled = out.cancelled();
        file.cancelWriting();
        return result;
    };

    QByteArray head;
    head.append(LINE1).append(EOL).append(LINE2).append(EOL);
    if (!manifests.isEmpty()) {
        head.append(HEADER_START);
        for (uint reg : manifests.first().manifest->registersLogged)
            head.append(VantrelDataDictionary::GetNameByRegister(reg).value_or(QString()).toUtf8()).append(',');
        head.append(',').append(EOL);
    }
    if (!out.reserve(size_t(head.size())))
        return fail();
    out.raw(head);

    struct Column
    {
        const LogQuery::PointRun *run = nullptr;
        QFile file;
        QByteArray chunk;
        qint64 chunkCount = 0;
    };
    for (const LogQuery::LoadedManifest &m : manifests) {
        if (m.data.isEmpty())
            continue;
        const TempManifest &manifest = *m.manifest;
        // One field per position up to the last requested one; the others stay empty.
        const auto fields = static_cast<size_t>(m.data.lastKey() + 1);
        std::vector<Column> columns(fields);
        qint64 rows = 0;
        for (auto it = m.data.cbegin(); it != m.data.cend(); ++it) {
            Column &c = columns[size_t(it.key())];
            c.file.setFileName(it->path);
            if (c.file.open(QIODevice::ReadOnly)) {
                c.run = &it.value();
                rows = std::max(rows, it->count);
            }
        }

        const size_t rowBytes = (fields + 3) * FIELD_BYTES + FORMULA_START.size() + FORMULA_END.size();
        for (qint64 k0 = 0; k0 < rows; k0 += ROWS_PER_CHUNK) {
            const qint64 k1 = std::min(rows, k0 + ROWS_PER_CHUNK);
            for (Column &c : columns) {
                c.chunkCount = 0;
                const qint64 n = c.run ? std::min(k1, c.run->count) - k0 : 0;
                if (n > 0 && c.file.seek(manifest.dataLocation + k0 * LogStore::SAMPLE_SIZE)) {
                    c.chunk = c.file.read(n * LogStore::SAMPLE_SIZE);
                    c.chunkCount = c.chunk.size() / LogStore::SAMPLE_SIZE;
                }
            }
            for (qint64 k = k0; k < k1; ++k, ++line) {
                if (!out.reserve(rowBytes))
                    return fail();
                out.raw(FORMULA_START);
                out.integer(line);
                out.raw(FORMULA_END);
                out.time(manifest.sampleTime(k));
                for (const Column &c : columns) {
                    out.ch(',');
                    if (k - k0 < c.chunkCount)
                        out.number(LogStore::readDouble(c.chunk.constData() + (k - k0) * LogStore::SAMPLE_SIZE));
                }
                out.raw(EOL);
            }
        }
    }
    if (!out.flush())
        return fail();
    // Only a file of the size written takes the name.
    if (file.size() != out.written()) {
        result.error = QStringLiteral("%1 of %2 bytes reached the disk").arg(file.size()).arg(out.written());
        result.bytesWritten = file.size();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        result.bytesWritten = out.written();
        return result;
    }
    result.ok = true;
    result.bytesWritten = out.written();
    return result;
}
