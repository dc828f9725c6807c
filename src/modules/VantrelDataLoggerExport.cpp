// CSV export of the logger: the file choice and the file itself.
#include "VantrelDataLogger.h"
#include "modules/VantrelDataLoggerQuery_p.h"

#include "controls/VantrelDataDictionary.h"
#include "modules/ExportFileChooser.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <charconv>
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
constexpr qint64 ROWS_PER_CHUNK = 4096;
constexpr qsizetype FLUSH_BYTES = 1 << 20;

void appendInteger(QByteArray &out, qint64 n)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr - buf);
}

// The fewest digits that read back as the same double, in plain notation
// unless the exponent is very large or small (as script languages print).
void appendNumber(QByteArray &out, double v)
{
    if (std::isnan(v)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(v)) {
        out.append(v > 0 ? "Infinity" : "-Infinity");
        return;
    }
    if (v == 0) {
        out.append('0');
        return;
    }
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view text(buf, r.ptr - buf);
    const size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    if (mantissa.front() == '-') {
        out.append('-');
        mantissa.remove_prefix(1);
    }
    char digits[24];
    int k = 0;
    for (char c : mantissa)
        if (c != '.')
            digits[k++] = c;
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    const int n = exponent + 1; // digits before the point

    if (k <= n && n <= 21) {
        out.append(digits, k);
        out.append(n - k, '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, n);
        out.append('.');
        out.append(digits + n, k - n);
    } else if (-6 < n && n <= 0) {
        out.append("0.");
        out.append(-n, '0');
        out.append(digits, k);
    } else {
        out.append(digits[0]);
        if (k > 1) {
            out.append('.');
            out.append(digits + 1, k - 1);
        }
        out.append('e');
        out.append(n - 1 >= 0 ? '+' : '-');
        appendInteger(out, std::abs(n - 1));
    }
}

void appendTime(QByteArray &out, double ms)
{
    if (std::abs(ms) < 9.0e18)
        appendInteger(out, std::llround(ms));
    else
        appendNumber(out, ms);
}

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
    _chooser->ChooseSaveFile(EXPORT_DIALOG_TITLE, proposed, [this, pending](const QString &path) {
        const auto request = pending.lock();
        if (!request) // the logger is gone
            return;
        request->choosing = false;
        if (path.isEmpty())
            return;
        QString file = path;
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".csv");
        writeExport(file, *request);
    });
}

void VantrelDataLogger::writeExport(const QString &path, const PendingExport &request) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;

    QByteArray out;
    out.reserve(FLUSH_BYTES + 4096);
    const auto flush = [&]() {
        const bool ok = file.write(out) == out.size();
        out.clear();
        return ok;
    };
    out.append(LINE1).append(EOL).append(LINE2).append(EOL);

    const QList<LogQuery::LoadedManifest> manifests = GetRawData(request.startTime, request.endTime,
                                                                 request.registers);
    if (manifests.isEmpty()) {
        flush();
        return;
    }
    out.append(HEADER_START);
    for (uint reg : manifests.first().manifest->registersLogged)
        out.append(VantrelDataDictionary::GetNameByRegister(reg).value_or(QString()).toUtf8()).append(',');
    out.append(',').append(EOL);

    qint64 line = 4;
    struct Column
    {
        const LogQuery::PointRun *run;
        QFile file;
        QByteArray chunk;
        qint64 chunkCount = 0;
    };
    for (const LogQuery::LoadedManifest &m : manifests) {
        if (m.data.isEmpty())
            continue;
        const TempManifest &manifest = *m.manifest;
        // One field per position up to the last requested one; the others stay empty.
        const qsizetype fields = m.data.lastKey() + 1;
        std::vector<Column> columns(static_cast<size_t>(fields));
        qint64 rows = 0;
        for (auto it = m.data.cbegin(); it != m.data.cend(); ++it) {
            Column &c = columns[size_t(it.key())];
            c.run = &it.value();
            c.file.setFileName(it->path);
            if (!c.file.open(QIODevice::ReadOnly))
                c.run = nullptr;
            else
                rows = std::max(rows, it->count);
        }

        for (qint64 k0 = 0; k0 < rows; k0 += ROWS_PER_CHUNK) {
            const qint64 k1 = std::min(rows, k0 + ROWS_PER_CHUNK);
            for (Column &c : columns) {
                if (!c.run)
                    continue;
                const qint64 n = std::max<qint64>(0, std::min(k1, c.run->count) - k0);
                c.chunkCount = 0;
                if (n > 0 && c.file.seek(manifest.dataLocation + k0 * LogStore::SAMPLE_SIZE)) {
                    c.chunk = c.file.read(n * LogStore::SAMPLE_SIZE);
                    c.chunkCount = c.chunk.size() / LogStore::SAMPLE_SIZE;
                }
            }
            for (qint64 k = k0; k < k1; ++k, ++line) {
                out.append("=(B");
                appendInteger(out, line);
                out.append("/1000 + $B$2*60*60)/86400 + 25569,");
                appendTime(out, manifest.sampleTime(k));
                for (const Column &c : columns) {
                    out.append(',');
                    if (c.run && k - k0 < c.chunkCount)
                        appendNumber(out, LogStore::readDouble(c.chunk.constData() + (k - k0) * LogStore::SAMPLE_SIZE));
                }
                out.append(EOL);
            }
            if (out.size() >= FLUSH_BYTES && !flush())
                return;
        }
    }
    flush();
}
