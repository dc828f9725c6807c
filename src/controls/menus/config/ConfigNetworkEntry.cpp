#include "controls/menus/config/ConfigNetworkEntry.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

constexpr int ADDRESS_NUMBERS = 4;
constexpr int MAX_DIGITS = 3;

QString tr(const char *text)
{
    return QCoreApplication::translate("ConfigNetworkEntry", text);
}

bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "007" -> "7", "000" -> "0", "" stays.
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype first = 0;
    while (first + 1 < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

template <class T>
std::optional<T> refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

} // namespace

namespace ConfigNetworkEntry {

QString FilterAddress(const QString &typed)
{
    QString kept;
    for (QChar c : typed)
        if (c == u'.' || (c >= u'0' && c <= u'9'))
            kept.append(c);
    QStringList pieces = kept.split(u'.');
    if (pieces.size() > ADDRESS_NUMBERS)
        pieces.resize(ADDRESS_NUMBERS);
    for (QString &piece : pieces)
        piece = withoutLeadingZeros(piece);
    return pieces.join(u'.');
}

std::optional<Octets> ParseAddress(const QString &text, QString *why)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refuse<Octets>(why, tr("is empty"));
    const QStringList pieces = trimmed.split(u'.');
    if (pieces.size() == 1)
        return refuse<Octets>(why, tr("is not four numbers joined by dots"));
    if (pieces.size() != ADDRESS_NUMBERS)
        return refuse<Octets>(why, tr("has %1 numbers, not 4").arg(pieces.size()));
    Octets octets{};
    for (int i = 0; i < ADDRESS_NUMBERS; ++i) {
        const QString &piece = pieces[i];
        if (piece.isEmpty())
            return refuse<Octets>(why, tr("lacks its number %1 of 4").arg(i + 1));
        if (!allDigits(piece))
            return refuse<Octets>(why, tr("has \"%1\", which is not a whole number").arg(piece));
        const QString digits = withoutLeadingZeros(piece);
        if (digits.size() > MAX_DIGITS || digits.toInt() > 255)
            return refuse<Octets>(why, tr("has %1, which is above 255").arg(digits));
        octets[i] = quint8(digits.toInt());
    }
    return octets;
}

std::optional<quint16> ParsePort(const QString &text, QString *why)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refuse<quint16>(why, tr("The MODBUS Port is empty: enter a port from 1 to 65535."));
    if (!allDigits(trimmed))
        return refuse<quint16>(why, tr("The MODBUS Port \"%1\" is not a whole number from 1 to 65535.").arg(trimmed));
    const QString digits = withoutLeadingZeros(trimmed);
    const int port = digits.size() <= 5 ? digits.toInt() : 0;
    if (digits.size() > 5 || port > 65535 || port < 1)
        return refuse<quint16>(why, tr("The MODBUS Port %1 is outside 1 to 65535.").arg(digits));
    return quint16(port);
}

} // namespace ConfigNetworkEntry
