#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <optional>

struct WritePayload;

// The flag registers that several settings groups share (4182, 4186 and
// 4187): a commit replaces its own bits of the register's latest word and
// sends every other bit back as it stands. "Latest" is the device's last
// word as far as the application knows it:
//
// - while a write of the register is queued or not yet answered, the last
//   word written (a read then may predate it);
// - once the writes are answered, still the last word written, until the
//   register cache shows that word or a word other than the one it held
//   before (only a block read after the answer can change it, the poll
//   sending one request at a time);
// - otherwise the last word read.
//
// A write that the controller refused or that was never sent is forgotten.
// One record per device: it is a child of the device's status panel, so a
// Config menu opened anew builds on what the one before it wrote.
class ConfigMenuSharedWords : public QObject
{
    Q_OBJECT

public:
    static const QList<uint> SHARED_REGISTERS;

    explicit ConfigMenuSharedWords(QObject *parent = nullptr);

    // The record of the device whose view `deviceView` is, made on first use.
    static ConfigMenuSharedWords *For(QObject *deviceView);

    static bool Shared(uint reg) { return SHARED_REGISTERS.contains(reg); }

    // A reply's word of the register.
    void Read(uint reg, quint16 word);
    // The shared words of a write that was dispatched, and its outcome.
    void Sent(const WritePayload &payload);
    void Answered(const WritePayload &payload, bool accepted);

    // The latest word; none before the register was read or written.
    std::optional<quint16> Latest(uint reg) const;
    // Whether a word written is still taken over the cache's.
    bool Holding(uint reg) const;

private:
    struct Word
    {
        std::optional<quint16> read;
        QList<quint16> inFlight;       // dispatched, not answered, in order
        std::optional<quint16> written; // answered, not yet seen in the cache
        std::optional<quint16> before;  // the cache's word while it was written
    };

    QHash<uint, Word> _words;
};
