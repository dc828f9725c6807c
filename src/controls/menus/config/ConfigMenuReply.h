#pragma once

#include <QHash>
#include <QList>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <utility>

// Which registers the poll plan of an application revision reads, learnt
// by walking each plan once. A Config menu keeps its own, so nothing of it is
// shared between devices or threads.
class ConfigPollPlans
{
public:
    // [first, end) ranges of the plan, the version block included.
    using Ranges = QList<std::pair<uint, uint>>;

    const Ranges &For(quint32 appRevision);
    bool Reads(quint32 appRevision, uint reg) { return Covers(For(appRevision), reg); }
    static bool Covers(const Ranges &ranges, uint reg);

private:
    QHash<quint32, Ranges> _known;
};

// What the Config menu reads from a device's register cache and what came
// back: the two poll lists (the Settings page's and the one the Basic,
// Advanced and Tech pages share) and one reply to either of them.
//
// A reply tells a value the controller reported from a value the cache
// merely holds: the cache starts with every register 0, so a register that
// the device's poll plan never reads (4326 and 4334 below firmware 1339) or
// a placeholder entry (register 4101 in the place of a register the firmware
// lacks) gives a number nobody read. Read() is false for those; a settings
// group never writes what it could not show.
class ConfigMenuReply
{
public:
    // 4130, 4131, 16387, 16389, 4101.
    static const QList<uint> SETTINGS_LIST;
    static constexpr int PAGES_LIST_SIZE = 79;
    // From this application revision on the pages' list reads the shunt
    // accessory's registers and 4182; below it each of those entries is
    // register 4101, so every later index stays in place.
    static constexpr quint32 EXTRA_REGISTERS_REVISION = 1731;
    static constexpr uint PLACEHOLDER = 4101;
    static constexpr uint APP_REVISION_REGISTER = 16387;

    // The pages' entries for the firmware revision the Settings page read
    // (0 before its first reply: placeholders).
    static QList<uint> PagesList(quint32 firmwareRevision);

    // The reply to a read of `registers`; none when the values do not match
    // the list one for one. What the controller reported is told by the plan
    // of the revision the reply carries.
    static std::optional<ConfigMenuReply> Make(const QList<uint> &registers, const QVariantList &values,
                                               ConfigPollPlans &plans);

    int size() const { return int(_values.size()); }
    const QList<uint> &registers() const { return _registers; }

    // By index into the list, as the pages' routing names them.
    QVariant at(int index) const { return _values.value(index); }
    // The value as an unsigned number (a signed word comes out in two's
    // complement), 0 for a text or nothing.
    quint32 Unsigned(int index) const;

    // By register: the value of its first entry in the list.
    bool Lists(uint reg) const { return _index.contains(reg); }
    QVariant Value(uint reg) const;
    quint32 UnsignedValue(uint reg) const;
    quint16 Word(uint reg) const { return quint16(UnsignedValue(reg) & 0xFFFFu); }
    // The value as the register table decodes it (volts, amps), as a number.
    double Real(uint reg) const { return Value(reg).toDouble(); }

    // Whether the controller reported the register in this reply: listed as
    // itself and read by the poll plan of the revision the reply carries.
    bool Read(uint reg) const;
    // Those of `registers` that are not Read, in their order.
    QList<uint> Unread(const QList<uint> &registers) const;

    // Register 16387 as the reply holds it; 0 when it is not listed.
    quint32 AppRevision() const { return UnsignedValue(APP_REVISION_REGISTER); }

private:
    QList<uint> _registers;
    QVariantList _values;
    QHash<uint, int> _index;
    ConfigPollPlans::Ranges _plan;
};
