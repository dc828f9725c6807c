#include "modules/WindProfile.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

QString axisName(WindProfile::Axis axis)
{
    return axis == WindProfile::Axis::Amps ? QStringLiteral("amps") : QStringLiteral("volts");
}

// One row of the file: exactly sixteen whole numbers.
std::optional<WindProfile::Row> parseRow(WindProfile::Axis axis, const QString &line, QString *problem)
{
    const QStringList fields = line.split(u',');
    if (fields.size() != WindProfile::POINTS) {
        *problem = QStringLiteral("The %1 line holds %2 values, not %3.")
                       .arg(axisName(axis))
                       .arg(fields.size())
                       .arg(WindProfile::POINTS);
        return std::nullopt;
    }
    WindProfile::Row row{};
    for (int k = 0; k < WindProfile::POINTS; ++k) {
        bool ok = false;
        row[k] = fields[k].toInt(&ok);
        if (!ok) {
            *problem = QStringLiteral("The %1 of point %2 (\"%3\") is not a whole number.")
                           .arg(axisName(axis))
                           .arg(k)
                           .arg(fields[k].left(20));
            return std::nullopt;
        }
    }
    if (std::optional<QString> wrong = WindProfile::RowProblem(axis, row)) {
        *problem = *wrong;
        return std::nullopt;
    }
    return row;
}

} // namespace

void WindProfile::KeepRising(Row &row, int changed)
{
    if (changed < 0 || changed >= POINTS)
        return;
    for (int k = changed + 1; k < POINTS && row[k] <= row[k - 1]; ++k)
        row[k] = row[k - 1] + 1;
    for (int k = changed - 1; k >= 0 && row[k] >= row[k + 1]; --k)
        row[k] = row[k + 1] - 1;
}

std::optional<QString> WindProfile::RowProblem(Axis axis, const Row &row)
{
    for (int k = 0; k < POINTS; ++k) {
        if (row[k] < Minimum(axis, k) || row[k] > Maximum(axis, k))
            return QStringLiteral("The %1 of point %2 is %3; it must lie between %4 and %5.")
                .arg(axisName(axis))
                .arg(k)
                .arg(row[k])
                .arg(Minimum(axis, k))
                .arg(Maximum(axis, k));
        if (k > 0 && row[k] <= row[k - 1])
            return QStringLiteral("The %1 do not rise: point %2 (%3) is not above point %4 (%5).")
                .arg(axisName(axis))
                .arg(k)
                .arg(row[k])
                .arg(k - 1)
                .arg(row[k - 1]);
    }
    return std::nullopt;
}

QByteArray WindProfile::LineEnding()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

QByteArray WindProfile::Text() const
{
    const auto joined = [](const Row &row) {
        QByteArrayList numbers;
        for (int v : row)
            numbers.append(QByteArray::number(v));
        return numbers.join(',');
    };
    QString oneLine = title;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray eol = LineEnding();
    return oneLine.toUtf8() + eol + joined(amps) + eol + joined(volts) + eol;
}

WindProfileParsed WindProfile::Parse(const QByteArray &bytes)
{
    WindProfileParsed parsed;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        parsed.problem = QStringLiteral("The file is not UTF-8 text.");
        return parsed;
    }
    const QStringList lines = text.split(QString::fromLatin1(LineEnding()));
    if (lines.size() < 3) {
        parsed.problem = QStringLiteral("The file does not hold three lines: a title, the amps and the volts.");
        return parsed;
    }
    WindProfile profile;
    profile.title = lines[0];
    const std::optional<Row> amps = parseRow(Axis::Amps, lines[1], &parsed.problem);
    if (!amps)
        return parsed;
    const std::optional<Row> volts = parseRow(Axis::Volts, lines[2], &parsed.problem);
    if (!volts)
        return parsed;
    profile.amps = *amps;
    profile.volts = *volts;
    parsed.profile = profile;
    return parsed;
}

QPoint WindProfile::PlotPoint(const WindProfile &curve, int point, QSize plot)
{
    // In whole numbers, so no rounding error moves a point by a pixel. The
    // last points are at least 15, never 0.
    const qint64 lastAmps = qMax(1, curve.amps[POINTS - 1]);
    const qint64 lastVolts = qMax(1, curve.volts[POINTS - 1]);
    const qint64 a = qMax(0, curve.amps[point]);
    const qint64 v = qMax(0, curve.volts[point]);
    // Integer division cuts toward zero, as the drawing asks.
    const qint64 x = a * plot.width() / lastAmps;
    const qint64 y = (plot.height() * lastVolts - v * plot.height()) / lastVolts;
    return {int(x), int(y)};
}
