#include "VantrelDataDictionary.h"

#include "controls/RegisterNumbers.h"
#include "errors/UnknownRegisterError.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <deque>
#include <variant>

namespace {

// A value inside the formula machine: nothing, an integer, a real or a text.
using Value = std::variant<std::monostate, qint64, double, QString>;

bool isText(const Value &v) { return std::holds_alternative<QString>(v); }

QString numeral(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(d));
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString toText(const Value &v)
{
    if (auto i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (auto d = std::get_if<double>(&v))
        return numeral(*d);
    if (auto s = std::get_if<QString>(&v))
        return *s;
    return {};
}

// A text read as a decimal numeral; nullopt when it is none. An empty text
// reads as 0.
std::optional<double> parseNumber(const QString &s)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

double toReal(const Value &v)
{
    if (auto i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&v))
        return *d;
    if (auto s = std::get_if<QString>(&v))
        return parseNumber(*s).value_or(std::nan(""));
    return 0.0;
}

// Cut toward zero and wrapped modulo 2^32; a non-number gives 0.
quint32 toUInt32(const Value &v)
{
    if (auto i = std::get_if<qint64>(&v))
        return static_cast<quint32>(*i);
    const double d = toReal(v);
    if (!std::isfinite(d))
        return 0;
    double m = std::fmod(std::trunc(d), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return static_cast<quint32>(m);
}

Value convert(const Value &v, RegisterType type)
{
    switch (type) {
    case RegisterType::UInt:
        return qint64(toUInt32(v));
    case RegisterType::Number:
        return toReal(v);
    case RegisterType::String:
        return toText(v);
    }
    return {};
}

// "-", "*" and "/" work on numbers; a "String" entry reads its texts back.
Value numericSide(const Value &v, RegisterType type)
{
    Value c = convert(v, type);
    if (isText(c))
        return toReal(c);
    return c;
}

template <typename IntOp, typename RealOp>
Value arithmetic(const Value &a, const Value &b, IntOp intOp, RealOp realOp)
{
    auto ia = std::get_if<qint64>(&a);
    auto ib = std::get_if<qint64>(&b);
    if (ia && ib) {
        qint64 r;
        if (!intOp(*ia, *ib, &r))
            return r;
    }
    return realOp(toReal(a), toReal(b));
}

Value add(const Value &acc, const Value &operand)
{
    if (std::holds_alternative<std::monostate>(acc))
        return operand;
    if (isText(acc) || isText(operand))
        return toText(acc) + toText(operand);
    return arithmetic(
        acc, operand, [](qint64 a, qint64 b, qint64 *r) { return __builtin_add_overflow(a, b, r); },
        [](double a, double b) { return a + b; });
}

QVariant toVariant(const Value &v)
{
    if (auto i = std::get_if<qint64>(&v))
        return QVariant(qlonglong(*i));
    if (auto d = std::get_if<double>(&v))
        return QVariant(*d);
    if (auto s = std::get_if<QString>(&v))
        return QVariant(*s);
    return QVariant();
}

qint64 toInteger(const Value &v)
{
    if (auto i = std::get_if<qint64>(&v))
        return *i;
    return static_cast<qint32>(toUInt32(v));
}

QString hexByte(qint64 n)
{
    QString h = QString::number(n < 0 ? -n : n, 16).toUpper();
    if (h.size() == 1)
        h.prepend(u'0');
    return n < 0 ? QStringLiteral("-") + h : h;
}

} // namespace

// ---- ModbusRegion ---------------------------------------------------------

VantrelDataDictionary::ModbusRegion::ModbusRegion(const RegisterConversionTable &table,
                                                  uint baseRegister, uint numRegisters)
    : _baseRegister(baseRegister)
    , _numRegisters(numRegisters)
    , _conversion(&table)
    , _registers(numRegisters, 0)
{
}

bool VantrelDataDictionary::ModbusRegion::WriteWords(uint firstRegister, std::span<const quint16> words,
                                                     Changed &changed)
{
    changed.reset();
    if (!CheckBounds(firstRegister) || !CheckBounds(firstRegister + words.size() - (words.empty() ? 0 : 1)))
        return false;
    const auto at = _registers.begin() + (firstRegister - _baseRegister);
    // Most replies repeat what is stored: find the changed stretch first.
    const auto [oldFirst, newFirst] = std::mismatch(at, at + qsizetype(words.size()), words.begin(), words.end());
    if (newFirst == words.end())
        return true;
    const std::size_t first = std::size_t(newFirst - words.begin());
    std::size_t last = words.size() - 1;
    while (last > first && at[qsizetype(last)] == words[last])
        --last;
    std::copy(newFirst, words.end(), oldFirst);
    changed.emplace(firstRegister + uint(first), firstRegister + uint(last));
    return true;
}

bool VantrelDataDictionary::ModbusRegion::WriteRegisters(uint firstRegister, const QStringList &values,
                                                         Changed &changed)
{
    std::vector<quint16> words;
    words.reserve(values.size());
    for (const QString &text : values) {
        // Cut toward zero, keep the low 16 bits (so "-1" and "65535" agree).
        const double d = parseNumber(text).value_or(0.0);
        double m = std::isfinite(d) ? std::fmod(std::trunc(d), 65536.0) : 0.0;
        if (m < 0)
            m += 65536.0;
        words.push_back(static_cast<quint16>(m));
    }
    return WriteWords(firstRegister, words, changed);
}

QVariant VantrelDataDictionary::ModbusRegion::ReadRegister(uint reg) const
{
    if (!CheckBounds(reg))
        return QVariant(false);
    const auto it = _conversion->constFind(reg);
    if (it == _conversion->constEnd())
        throw UnknownRegisterError(reg);
    return Decode(*it);
}

QVariant VantrelDataDictionary::ModbusRegion::Decode(const RegisterEntry &entry) const
{
    using Kind = RegisterEntry::OperandKind;
    using Op = RegisterEntry::Op;
    const RegisterType type = entry.type;

    std::deque<Value> operands;
    for (const RegisterEntry::Operand &o : entry.operands) {
        switch (o.kind) {
        case Kind::Register: {
            const uint r = static_cast<uint>(o.number);
            if (RegisterToRegion(r) != key() || !CheckBounds(r))
                break; // a register of another region adds nothing
            const quint16 word = _registers[r - _baseRegister];
            operands.emplace_back(type == RegisterType::UInt ? qint64(word) : qint64(qint16(word)));
            break;
        }
        case Kind::Text:
            operands.emplace_back(o.text);
            break;
        case Kind::Integer:
            operands.emplace_back(o.number);
            break;
        }
    }

    Value acc;
    Value result;
    switch (type) {
    case RegisterType::UInt:
        result = qint64(0);
        break;
    case RegisterType::Number:
        result = 0.0;
        break;
    case RegisterType::String:
        result = QString();
        break;
    }

    for (Op op : entry.ops) {
        // No entry of the tables runs out of operands; one that did has no value.
        if (operands.empty())
            return QVariant();
        Value operand = std::move(operands.front());
        operands.pop_front();

        switch (op) {
        case Op::UMsb:
            operands.emplace_front(qint64((toInteger(operand) >> 8) & 0xFF));
            break;
        case Op::ULsb:
            operands.emplace_front(qint64(toInteger(operand) & 0xFF));
            break;
        case Op::UHex:
            operands.emplace_front(hexByte(toInteger(operand)));
            break;
        case Op::UChr: {
            const qint64 code = toInteger(operand) & 0xFFFF;
            operands.emplace_front(code == 0 ? QString() : QString(QChar(char16_t(code))));
            break;
        }
        case Op::UUnknown:
            return QVariant();
        case Op::Assign:
            acc = convert(operand, type);
            break;
        case Op::Add:
            acc = add(acc, operand);
            break;
        case Op::Sub:
            acc = arithmetic(
                numericSide(acc, type), numericSide(operand, type),
                [](qint64 a, qint64 b, qint64 *r) { return __builtin_sub_overflow(a, b, r); },
                [](double a, double b) { return a - b; });
            break;
        case Op::Mul:
            acc = arithmetic(
                numericSide(acc, type), numericSide(operand, type),
                [](qint64 a, qint64 b, qint64 *r) { return __builtin_mul_overflow(a, b, r); },
                [](double a, double b) { return a * b; });
            break;
        case Op::Div:
            acc = toReal(numericSide(acc, type)) / toReal(numericSide(operand, type));
            break;
        case Op::Shl: {
            const quint32 bits = toUInt32(acc) << (toUInt32(operand) & 31);
            acc = qint64(static_cast<qint32>(bits));
            break;
        }
        case Op::Shr:
            acc = qint64(static_cast<qint32>(toUInt32(acc)) >> (toUInt32(operand) & 31));
            break;
        case Op::Msb:
            acc = qint64((toUInt32(operand) >> 8) & 0xFF);
            break;
        case Op::Lsb:
            acc = qint64(toUInt32(operand) & 0xFF);
            break;
        case Op::Nop:
            break;
        }
        result = acc;
    }
    return toVariant(result);
}

// ---- VantrelDataDictionary ------------------------------------------------

VantrelDataDictionary::VantrelDataDictionary()
    : _registerMap{ModbusRegion(RegisterTables::main(), 4101, 283),
                   ModbusRegion(RegisterTables::version(), 16385, 6),
                   ModbusRegion(RegisterTables::network(), RegisterNumbers::NETWORK_SETTINGS, 11)}
{
}

VantrelDataDictionary::ModbusRegion *VantrelDataDictionary::regionFor(uint reg)
{
    const uint key = ModbusRegion::RegisterToRegion(reg);
    for (ModbusRegion &region : _registerMap)
        if (region.key() == key)
            return &region;
    return nullptr;
}

const VantrelDataDictionary::ModbusRegion *VantrelDataDictionary::regionFor(uint reg) const
{
    return const_cast<VantrelDataDictionary *>(this)->regionFor(reg);
}

bool VantrelDataDictionary::tellChange(bool stored, const ModbusRegion::Changed &changed) const
{
    if (stored && changed && _changeListener)
        _changeListener(changed->first, changed->second);
    return stored;
}

bool VantrelDataDictionary::WriteRawValues(uint firstRegister, const QStringList &values)
{
    ModbusRegion *region = regionFor(firstRegister);
    ModbusRegion::Changed changed;
    return tellChange(region && region->WriteRegisters(firstRegister, values, changed), changed);
}

bool VantrelDataDictionary::WriteRawWords(uint firstRegister, std::span<const quint16> words)
{
    ModbusRegion *region = regionFor(firstRegister);
    ModbusRegion::Changed changed;
    return tellChange(region && region->WriteWords(firstRegister, words, changed), changed);
}

bool VantrelDataDictionary::WriteRawValue(uint reg, const QString &value)
{
    return WriteRawValues(reg, QStringList{value});
}

QVariantList VantrelDataDictionary::ReadValues(const QList<uint> &registers) const
{
    QVariantList out;
    out.reserve(registers.size());
    for (uint reg : registers) {
        const ModbusRegion *region = regionFor(reg);
        if (!region || !region->CheckBounds(reg))
            continue;
        out.append(region->ReadRegister(reg));
    }
    return out;
}

const RegisterConversionTable *VantrelDataDictionary::tableForKey(uint key)
{
    switch (key) {
    case 4:
        return &RegisterTables::main();
    case 16:
        return &_versionRegisterConversion();
    case 20:
        return &_networkRegisterConversion();
    default:
        return nullptr;
    }
}

std::optional<QString> VantrelDataDictionary::GetNameByRegister(uint reg)
{
    const RegisterConversionTable *table = tableForKey(ModbusRegion::RegisterToRegion(reg));
    if (!table)
        return std::nullopt;
    const auto it = table->constFind(reg);
    if (it == table->constEnd())
        return std::nullopt;
    return it->conversion.name;
}

QList<uint> VantrelDataDictionary::WordsRead(const QList<uint> &registers)
{
    static const VantrelDataDictionary bounds;
    QList<uint> words;
    const auto add = [&words](uint reg) {
        if (!words.contains(reg))
            words.append(reg);
    };
    for (uint reg : registers) {
        add(reg);
        const ModbusRegion *region = bounds.regionFor(reg);
        if (!region)
            continue;
        const auto entry = region->table().constFind(reg);
        if (entry == region->table().constEnd())
            continue;
        for (const RegisterEntry::Operand &o : entry->operands)
            if (o.kind == RegisterEntry::OperandKind::Register)
                add(uint(o.number));
    }
    return words;
}

QList<uint> VantrelDataDictionary::UnreadableRegisters(const QList<uint> &registers)
{
    static const VantrelDataDictionary bounds;
    QList<uint> bad;
    for (uint reg : registers) {
        const ModbusRegion *region = bounds.regionFor(reg);
        if (!region || !region->CheckBounds(reg) || !region->table().contains(reg))
            bad.append(reg);
    }
    return bad;
}
