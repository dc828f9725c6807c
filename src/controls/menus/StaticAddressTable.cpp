#include "controls/menus/StaticAddressTable.h"

#include <algorithm>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// Dotted decimal, four parts of 0 to 255. A leading zero is refused: some
// resolvers read "010" as octal, so the text would not say where it goes.
bool isIpv4(QStringView text)
{
    const auto parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    return std::all_of(parts.begin(), parts.end(), [](QStringView part) {
        if (!allDigits(part) || part.size() > 3 || (part.size() > 1 && part.front() == QLatin1Char('0')))
            return false;
        return part.toInt() <= 255;
    });
}

bool isHostLabel(QStringView label)
{
    if (label.isEmpty() || label.size() > 63 || label.front() == QLatin1Char('-') || label.back() == QLatin1Char('-'))
        return false;
    return std::all_of(label.begin(), label.end(), [](QChar c) {
        return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-');
    });
}

bool isHostName(QStringView text)
{
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1); // a fully qualified name
    if (text.isEmpty() || text.size() > 253)
        return false;
    const auto labels = text.split(QLatin1Char('.'));
    // An all-digit last label would make a mistyped IPv4 address a name.
    return std::all_of(labels.begin(), labels.end(), isHostLabel) && !allDigits(labels.back());
}

} // namespace

QString StaticAddressTable::Add(const QString &ipAddress, const QString &port)
{
    if (!_table)
        _table.emplace();
    if (ipAddress.isEmpty() || port.isEmpty())
        return EMPTY_FIELD_ERROR;
    if (QString error = CheckAddress(ipAddress); !error.isEmpty())
        return error;
    if (QString error = CheckPort(port); !error.isEmpty())
        return error;
    _table->append(StaticAddressEntry{ipAddress, port, std::nullopt});
    return {};
}

QList<StaticAddressEntry> StaticAddressTable::Remove(const QString &ipAddress, const QString &port)
{
    QList<StaticAddressEntry> removed;
    if (!_table)
        return removed;
    _table->removeIf([&](const StaticAddressEntry &e) {
        if (e.ipAddress != ipAddress || e.port != port)
            return false;
        removed.append(e);
        return true;
    });
    return removed;
}

std::optional<bool> StaticAddressTable::ToggleEnabled(qsizetype row)
{
    if (!_table || row < 0 || row >= _table->size())
        return std::nullopt;
    StaticAddressEntry &entry = (*_table)[row];
    entry.enabled = !IsEnabled(entry);
    return entry.enabled;
}

QString StaticAddressTable::CheckAddress(const QString &ipAddress)
{
    const bool dotted = std::all_of(ipAddress.begin(), ipAddress.end(),
                                    [](QChar c) { return isAsciiDigit(c) || c == QLatin1Char('.'); });
    const bool valid = dotted ? isIpv4(ipAddress) : isHostName(ipAddress);
    return valid ? QString() : ADDRESS_ERROR;
}

QString StaticAddressTable::CheckPort(const QString &port)
{
    if (!allDigits(port) || port.size() > PORT_MAX_LENGTH)
        return PORT_ERROR;
    const int number = port.toInt();
    return number >= 1 && number <= 65535 ? QString() : PORT_ERROR;
}

qsizetype StaticAddressTable::IndexOf(const Table &table, const QString &ipAddress, const QString &port)
{
    if (!table)
        return -1;
    const auto it = std::find_if(table->begin(), table->end(), [&](const StaticAddressEntry &e) {
        return e.ipAddress == ipAddress && e.port == port;
    });
    return it == table->end() ? -1 : it - table->begin();
}
