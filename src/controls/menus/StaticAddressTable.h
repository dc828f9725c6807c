#pragma once

#include "QuennickSettings.h"

#include <QList>
#include <QString>

#include <optional>

// What the Configuration dialog does to the settings' static address table,
// apart from its widgets. Entries keep the texts as the user typed them; an
// entry is identified by its address and port texts, and the same pair may
// be listed more than once.
class StaticAddressTable
{
public:
    using Table = std::optional<QList<StaticAddressEntry>>;

    static inline const QString DEFAULT_PORT = QStringLiteral("502");
    static constexpr int PORT_MAX_LENGTH = 5;
    static inline const QString EMPTY_FIELD_ERROR =
        QStringLiteral("You must enter a valid value for both Port and IP Address");
    static inline const QString ADDRESS_ERROR =
        QStringLiteral("The IP address must be an IPv4 address (for example 192.168.1.20) "
                       "or a host name (for example vantrel.example.com).");
    static inline const QString PORT_ERROR = QStringLiteral("The port must be a whole number from 1 to 65535.");

    explicit StaticAddressTable(Table &table) : _table(table) {}

    // Appends an entry with the two texts as typed. An absent table becomes
    // an empty one first, whatever follows. Answers the error shown to the
    // user (empty field, bad address, bad port: in that order) and changes
    // nothing else then; an empty text when the entry was added.
    QString Add(const QString &ipAddress, const QString &port);

    // Deletes every entry with these address and port texts and answers
    // them, in table order.
    QList<StaticAddressEntry> Remove(const QString &ipAddress, const QString &port);

    // Flips the enabled state of the entry at `row` and answers the new
    // state; an entry that has none counts as enabled. Nothing when `row` is
    // not in the table.
    std::optional<bool> ToggleEnabled(qsizetype row);

    const Table &table() const { return _table; }

    // Why a text is not an IPv4 address in dotted decimal or a host name
    // (letters, digits and hyphens in dot-separated labels); empty when it is.
    static QString CheckAddress(const QString &ipAddress);
    // Why a text is not a port number 1 to 65535 in decimal; empty when it is.
    static QString CheckPort(const QString &port);

    static bool IsEnabled(const StaticAddressEntry &entry) { return entry.enabled.value_or(true); }
    // The device key of an address and port: "10.0.0.5:502".
    static QString Key(const QString &ipAddress, const QString &port) { return ipAddress + QLatin1Char(':') + port; }
    // The first entry with these texts, or -1.
    static qsizetype IndexOf(const Table &table, const QString &ipAddress, const QString &port);

private:
    Table &_table;
};
