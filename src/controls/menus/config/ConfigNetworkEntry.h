#pragma once

#include <QString>

#include <array>
#include <optional>

// What the Tech page's network and Modbus port fields accept.
//
// An address is four whole numbers from 0 to 255 joined by dots. The
// controller keeps each address as two words of two bytes, so a number above
// 255 would spill into its neighbour and a missing one would zero half the
// address: either can cut the controller off the network. Such text is never
// written; the reason comes back as a sentence for the user.
namespace ConfigNetworkEntry {

using Octets = std::array<quint8, 4>;

// The field's text after a keystroke: digits and dots only, at most four
// numbers, leading zeros dropped. Empty numbers stay, so a dot being typed
// is kept, and a number above 255 stays as typed for the check to name.
QString FilterAddress(const QString &typed);

// The four numbers of an address, or none with `why` set (it reads after
// the address, e.g. "has 3 numbers, not 4").
std::optional<Octets> ParseAddress(const QString &text, QString *why = nullptr);

// A Modbus TCP port: a whole number from 1 to 65535 (leading zeros
// ignored), or none with `why` set.
std::optional<quint16> ParsePort(const QString &text, QString *why = nullptr);

} // namespace ConfigNetworkEntry
