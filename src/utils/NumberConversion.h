#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// How the register model turns loosely typed values (cache values, entries,
// texts) into controller words. Every conversion is defined for every input:
// a non-finite number counts as 0, fractions are cut toward zero, and the
// result wraps modulo 2^32 (or 2^16), so a negative number comes out in two's
// complement.
namespace NumberConversion {

quint32 toUint32(double value);

// The low 16 bits of toUint32: -5 gives 0xFFFB.
inline quint16 toWord(double value) { return quint16(toUint32(value) & 0xFFFFu); }

// A base-10 integer at the start of the text: leading white space and one
// sign are allowed, the digits end at the first other character. The number
// is taken modulo 2^32 exactly, however many digits it has. No digits gives
// nullopt.
std::optional<quint32> leadingInteger(QStringView text);

} // namespace NumberConversion
