#include "Amf3Fields.h"

#include <cmath>

namespace Amf3 {

FieldReader::FieldReader(ObjectPtr object, QString where, QStringList *problems)
    : _object(std::move(object)), _where(std::move(where)), _problems(problems)
{
}

QString FieldReader::path(const QString &name) const { return _where.isEmpty() ? name : _where + u'.' + name; }

void FieldReader::fail(const QString &message)
{
    if (_problems)
        _problems->append(message);
}

namespace {
// A damaged name may hold anything; what is shown of it stays readable.
QString shown(const QString &name)
{
    QString out;
    for (QChar c : name)
        out += c.isPrint() ? c : QChar(QChar::ReplacementCharacter);
    return out;
}
} // namespace

void FieldReader::expectMembers(const QStringList &always, const QStringList &sometimes)
{
    if (!_object)
        return;
    // A damaged file may hold any number of odd names: a few are named, the
    // rest counted.
    constexpr int NAMED = 5;
    int odd = 0;
    const auto tell = [&](const QString &text) {
        if (++odd <= NAMED)
            fail(text);
    };
    QSet<QString> seen;
    QSet<QString> twice;
    const auto check = [&](const Members &members) {
        for (const auto &m : members) {
            if (seen.contains(m.first)) {
                if (!twice.contains(m.first)) {
                    twice.insert(m.first);
                    _ambiguous.insert(m.first);
                    tell(QStringLiteral("%1 is given more than once").arg(path(shown(m.first))));
                }
                continue;
            }
            seen.insert(m.first);
            if (!always.contains(m.first) && !sometimes.contains(m.first))
                tell(QStringLiteral("'%1' is not a known setting").arg(path(shown(m.first))));
        }
    };
    check(_object->sealed);
    check(_object->dynamicMembers);
    if (odd > NAMED)
        fail(QStringLiteral("%1 more members of %2 have names that are not known or given twice")
                 .arg(odd - NAMED)
                 .arg(_where.isEmpty() ? QStringLiteral("the settings") : _where));
    for (const QString &name : always)
        if (!seen.contains(name))
            fail(QStringLiteral("%1 is missing").arg(path(name)));
}

const Value *FieldReader::member(const QString &name) const
{
    const Value *v = _object && !_ambiguous.contains(name) ? _object->find(name) : nullptr;
    return v && !v->isNull() && !v->isUndefined() ? v : nullptr;
}

void FieldReader::wrongKind(const QString &name, const char *kind)
{
    fail(QStringLiteral("%1 is not %2").arg(path(name), QLatin1String(kind)));
}

template <class T, class Convert>
std::optional<T> FieldReader::read(const QString &name, const char *kind, Convert convert)
{
    const Value *v = member(name);
    if (!v)
        return std::nullopt;
    std::optional<T> out = convert(*v);
    if (!out)
        wrongKind(name, kind);
    return out;
}

std::optional<QString> FieldReader::text(const QString &name)
{
    return read<QString>(name, "a text", [](const Value &v) -> std::optional<QString> {
        if (!v.isString())
            return std::nullopt;
        const QString s = v.toString();
        return s.isNull() ? QStringLiteral("") : s; // an empty text is a value, not none
    });
}

std::optional<double> FieldReader::number(const QString &name)
{
    return read<double>(name, "a number", [](const Value &v) -> std::optional<double> {
        return v.isNumber() ? std::optional(v.toNumber()) : std::nullopt;
    });
}

std::optional<quint32> FieldReader::u32(const QString &name)
{
    return read<quint32>(name, "a whole number from 0 to 4294967295", toU32);
}

std::optional<bool> FieldReader::boolean(const QString &name)
{
    return read<bool>(name, "true or false", [](const Value &v) -> std::optional<bool> {
        return v.isBool() ? std::optional(v.toBool()) : std::nullopt;
    });
}

std::optional<Date> FieldReader::date(const QString &name)
{
    return read<Date>(name, "a date", [](const Value &v) -> std::optional<Date> {
        return v.isDate() ? std::optional(v.toDate()) : std::nullopt;
    });
}

std::optional<QList<uint>> FieldReader::u32List(const QString &name)
{
    const ArrayPtr a = array(name);
    if (!a)
        return std::nullopt;
    if (!a->associative.isEmpty()) {
        wrongKind(name, "a list without gaps");
        return std::nullopt;
    }
    QList<uint> list;
    list.reserve(a->dense.size());
    for (const Value &v : a->dense) {
        const std::optional<quint32> n = toU32(v);
        if (!n) {
            wrongKind(name, "a list of whole numbers from 0 to 4294967295");
            return std::nullopt;
        }
        list.append(*n);
    }
    return list;
}

ArrayPtr FieldReader::array(const QString &name)
{
    return read<ArrayPtr>(name, "a list", [](const Value &v) -> std::optional<ArrayPtr> {
               return v.isArray() ? std::optional(v.toArray()) : std::nullopt;
           })
        .value_or(nullptr);
}

ObjectPtr FieldReader::object(const QString &name)
{
    return read<ObjectPtr>(name, "a record", [](const Value &v) -> std::optional<ObjectPtr> {
               return v.isObject() ? std::optional(v.toObject()) : std::nullopt;
           })
        .value_or(nullptr);
}

std::optional<quint32> toU32(const Value &v)
{
    if (!v.isNumber())
        return std::nullopt;
    const double d = v.toNumber();
    if (!(d >= 0 && d <= 4294967295.0) || d != std::trunc(d))
        return std::nullopt;
    return quint32(d);
}

Value text(const std::optional<QString> &s) { return s ? Value(*s) : Value(Null{}); }

Value numberList(const QList<uint> &list)
{
    auto a = makeArray();
    a->dense.reserve(list.size());
    for (uint n : list)
        a->dense.append(Value(n));
    return a;
}

ArrayPtr keyedArray(const QMap<quint32, Value> &entries)
{
    auto a = makeArray();
    quint32 next = 0; // the dense part runs while the ids do
    bool dense = true;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (dense && it.key() == next) {
            a->dense.append(it.value());
            ++next;
            continue;
        }
        dense = false;
        a->associative.append({QString::number(it.key()), it.value()});
    }
    return a;
}

QMap<quint32, Value> keyedEntries(const Array &array, const QString &where, QStringList *problems)
{
    QMap<quint32, Value> entries;
    for (qsizetype i = 0; i < array.dense.size(); ++i)
        entries.insert(quint32(i), array.dense[i]);
    for (const auto &[name, v] : array.associative) {
        // Only plain decimal digits name an id; "1e6" or "+7" do not.
        bool ok = !name.isEmpty() && name.size() <= 10;
        for (QChar c : name)
            ok = ok && c >= u'0' && c <= u'9';
        const qulonglong id = ok ? name.toULongLong(&ok) : 0;
        if (!ok || id > 0xFFFFFFFFull) {
            if (problems)
                problems->append(QStringLiteral("%1: '%2' is not a device id").arg(where, name));
            continue;
        }
        entries.insert(quint32(id), v);
    }
    return entries;
}

} // namespace Amf3
