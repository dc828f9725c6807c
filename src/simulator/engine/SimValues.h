#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>

// The kinds of value the panel simulator keeps. Every field starts unset:
// a number is not-a-number, a whole number 0, every other kind absent. An
// absent text differs from the empty text and from every other text, which
// std::optional's comparisons give for free ("flag == QStringLiteral("yes")"
// is false while the flag is absent).
namespace Sim {

using Number = double;   // 64-bit real; unset: NaN
using Whole = qint32;    // 32-bit signed; storing a real cuts its fraction
using Text = std::optional<QString>;
using Untyped = QVariant; // holds the last stored value; unset: an invalid QVariant
using TextList = std::optional<QStringList>;
using TextTable = std::optional<QList<QStringList>>;
using CellTable = std::optional<QList<QVariantList>>;
using Date = QDateTime;   // invalid while unset

inline constexpr Number UNSET = std::numeric_limits<double>::quiet_NaN();

inline bool isUnset(Number value) { return std::isnan(value); }
inline bool isUnset(const Text &value) { return !value.has_value(); }
inline bool isUnset(const Untyped &value) { return !value.isValid(); }

// A reference to a clip of the screen shown when the reference was taken.
// It designates that very object: once the screen is left (or entered anew)
// the reference still resolves safely, to nothing.
struct ClipRef
{
    QString name;
    quint64 generation = 0;
    bool isNull() const { return generation == 0; }
    friend bool operator==(const ClipRef &, const ClipRef &) = default;
};

// The open records of the simulator (a highlight clip and its index).
struct CursorRecord
{
    ClipRef mc;
    Number count = UNSET;
};
using Record = std::optional<CursorRecord>;

// A timer of the simulator's own clock; 0 while none was started.
struct TimerRef
{
    quint32 id = 0;
    bool isNull() const { return id == 0; }
    friend bool operator==(const TimerRef &, const TimerRef &) = default;
};

struct Sound
{
    QString name;
};
struct SoundChannel
{
    quint32 id = 0;
    Number volume = UNSET;
};
struct SoundSettings
{
    Number volume = UNSET;
};
using MaybeSound = std::optional<Sound>;
using MaybeSoundChannel = std::optional<SoundChannel>;
using MaybeSoundSettings = std::optional<SoundSettings>;

// The breaker-sizing functions: from amperes to a part-number text.
using BreakerFunction = std::function<QString(Number)>;

// The start value of a field of kind T: not-a-number for numbers, the
// default (0, absent, empty) for every other kind.
template <class T>
T unsetValue()
{
    if constexpr (std::is_same_v<T, Number>)
        return UNSET;
    else
        return T{};
}

// Storing a real into a whole number: the fraction is cut toward zero and the
// result wraps at 32 bits; not-a-number and the infinities give 0.
Whole toWhole(double value);

// The shortest decimal text that reads back as the same 64-bit number: no
// trailing zeros, no point for a whole number, "-" only before a negative
// number ("-0" shows as "0"), never an exponent (1e21 shows all its digits);
// "NaN", "Infinity" and "-Infinity" otherwise.
QString numberText(double value);

// The shortest text with decimals filled in: ".<pad>" after a whole number;
// after a point, a pad of two characters brings one decimal to two and a pad
// of three brings one or two decimals to three. Anything else is the
// shortest text as it stands.
QString addZero(double value, const QString &pad);

} // namespace Sim

Q_DECLARE_METATYPE(Sim::ClipRef)
