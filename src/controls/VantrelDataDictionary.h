#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "RegisterTable.h"

// One device's copy of its controller's holding registers, in three regions
// (4101-4383, 16385-16390, 20481-20491). Replies are stored as raw words;
// every read decodes afresh with the register's formula. Register numbers are
// one-based as the controller documents them; wire addresses never appear here.
//
// A decoded value is a QVariant: null, a qlonglong, a double or a QString.
class VantrelDataDictionary
{
public:
    VantrelDataDictionary();

    // Stores the values (decimal numerals; non-numbers count as 0, each cut to
    // its low 16 bits) at consecutive registers from `firstRegister`. All or
    // nothing: false, with nothing stored, when any of them lies outside the
    // first register's region.
    bool WriteRawValues(uint firstRegister, const QStringList &values);
    // The same for words as they come off the wire.
    bool WriteRawWords(uint firstRegister, std::span<const quint16> words);
    bool WriteRawValue(uint reg, const QString &value);

    // Decoded values in request order. A register of no region, or outside its
    // region, is left out and the values behind it move up one place (callers
    // build their lists from the table, see UnreadableRegisters). Throws
    // UnknownRegisterError for a register inside a region without an entry.
    QVariantList ReadValues(const QList<uint> &registers) const;

    // Called after a write that changed words, with the first and last
    // register whose word changed (the words between may be unchanged).
    using ChangeListener = std::function<void(uint first, uint last)>;
    void SetChangeListener(ChangeListener listener) { _changeListener = std::move(listener); }

    // The registers whose words decoding these registers reads: each one
    // and the registers its formula takes further words from, in order,
    // each once.
    static QList<uint> WordsRead(const QList<uint> &registers);

    void Validate() { _data_valid = true; }
    void Invalidate() { _data_valid = false; }
    bool DataValid() const { return _data_valid; }

    // Display name of the register's table entry; nullopt when it has none.
    // Does not test the region's bounds.
    static std::optional<QString> GetNameByRegister(uint reg);

    // Registers of the list that ReadValues would leave out or fail on; used
    // to check every fixed request list of the application.
    static QList<uint> UnreadableRegisters(const QList<uint> &registers);

    // Kept for callers of the controller's register interface; neither reads
    // anything.
    std::optional<QVariant> ReadRawValue(uint) const { return std::nullopt; }
    QVariantList DumpLog() const { return {}; }

    static const RegisterConversionTable &mainRegisterConversion() { return RegisterTables::main(); }

private:
    class ModbusRegion
    {
    public:
        ModbusRegion(const RegisterConversionTable &table, uint baseRegister, uint numRegisters);

        static uint RegisterToRegion(uint reg) { return reg >> 10; }
        bool CheckBounds(uint reg) const
        {
            return reg >= _baseRegister && reg < _baseRegister + _numRegisters;
        }
        // The changed registers of a write: none when every word was the same.
        using Changed = std::optional<std::pair<uint, uint>>;
        bool WriteRegisters(uint firstRegister, const QStringList &values, Changed &changed);
        bool WriteWords(uint firstRegister, std::span<const quint16> words, Changed &changed);
        // A decoded value, or the Boolean false outside the bounds.
        QVariant ReadRegister(uint reg) const;
        // Decodes with an entry known to belong to this region.
        QVariant Decode(const RegisterEntry &entry) const;

        uint key() const { return RegisterToRegion(_baseRegister); }
        const RegisterConversionTable &table() const { return *_conversion; }

    private:
        uint _baseRegister;
        uint _numRegisters;
        const RegisterConversionTable *_conversion;
        std::vector<quint16> _registers;
    };

    static const RegisterConversionTable &_versionRegisterConversion() { return RegisterTables::version(); }
    static const RegisterConversionTable &_networkRegisterConversion() { return RegisterTables::network(); }
    static const RegisterConversionTable *tableForKey(uint key);

    ModbusRegion *regionFor(uint reg);
    const ModbusRegion *regionFor(uint reg) const;

    bool tellChange(bool stored, const ModbusRegion::Changed &changed) const;

    std::array<ModbusRegion, 3> _registerMap;
    bool _data_valid = false;
    ChangeListener _changeListener;
};
