#include "Amf3.h"

#include <QHash>

#include <bit>
#include <cmath>
#include <cstring>

namespace Amf3 {

namespace {

enum Marker : quint8 {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDoc = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kVectorInt = 0x0D,
    kVectorUInt = 0x0E,
    kVectorDouble = 0x0F,
    kVectorObject = 0x10,
    kDictionary = 0x11,
};

constexpr qint32 kIntMin = -(1 << 28);
constexpr qint32 kIntMax = (1 << 28) - 1;
constexpr quint32 kU29Max = (1u << 29) - 1;
constexpr int kMaxDepth = 256;

bool membersEqual(const Members &a, const Members &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first || !(a[i].second == b[i].second))
            return false;
    return true;
}

// ---- writer ---------------------------------------------------------------

class Writer
{
public:
    QByteArray out;

    void value(const Value &v)
    {
        std::visit([this](const auto &x) { write(x); }, v.storage());
    }

private:
    QHash<QString, int> _strings;
    QHash<const void *, int> _objects;
    QHash<QString, int> _traits;
    int _objectCount = 0;

    void byte(quint8 b) { out.append(char(b)); }

    void u29(quint32 v)
    {
        Q_ASSERT(v <= kU29Max);
        if (v < 0x80) {
            byte(quint8(v));
        } else if (v < 0x4000) {
            byte(quint8((v >> 7) | 0x80));
            byte(quint8(v & 0x7F));
        } else if (v < 0x200000) {
            byte(quint8((v >> 14) | 0x80));
            byte(quint8(((v >> 7) & 0x7F) | 0x80));
            byte(quint8(v & 0x7F));
        } else {
            byte(quint8((v >> 22) | 0x80));
            byte(quint8(((v >> 15) & 0x7F) | 0x80));
            byte(quint8(((v >> 8) & 0x7F) | 0x80));
            byte(quint8(v & 0xFF));
        }
    }

    void rawDouble(double d)
    {
        const quint64 bits = std::bit_cast<quint64>(d);
        for (int shift = 56; shift >= 0; shift -= 8)
            byte(quint8(bits >> shift));
    }

    // A string without marker: a reference when written before (the empty
    // string never is).
    void string(const QString &s)
    {
        if (s.isEmpty()) {
            byte(0x01);
            return;
        }
        if (auto it = _strings.constFind(s); it != _strings.constEnd()) {
            u29(quint32(*it) << 1);
            return;
        }
        const QByteArray utf8 = s.toUtf8();
        u29((quint32(utf8.size()) << 1) | 1);
        out.append(utf8);
        _strings.insert(s, int(_strings.size()));
    }

    // True when the object was written before; writes its reference then.
    bool reference(const void *p)
    {
        if (auto it = _objects.constFind(p); it != _objects.constEnd()) {
            u29(quint32(*it) << 1);
            return true;
        }
        _objects.insert(p, _objectCount++);
        return false;
    }

    void write(const Undefined &) { byte(kUndefined); }
    void write(const Null &) { byte(kNull); }
    void write(bool b) { byte(b ? kTrue : kFalse); }

    void write(double d)
    {
        const bool whole = std::isfinite(d) && d == std::trunc(d) && !(d == 0 && std::signbit(d));
        if (whole && d >= kIntMin && d <= kIntMax) {
            byte(kInteger);
            u29(quint32(qint32(d)) & kU29Max);
        } else {
            byte(kDouble);
            rawDouble(d);
        }
    }

    void write(const QString &s)
    {
        byte(kString);
        string(s);
    }

    void write(const Date &d)
    {
        byte(kDate);
        ++_objectCount; // by value, but it takes a slot in the reader's table
        byte(0x01);
        rawDouble(d.millis);
    }

    void write(const QByteArray &b)
    {
        byte(kByteArray);
        ++_objectCount;
        u29((quint32(b.size()) << 1) | 1);
        out.append(b);
    }

    void write(const Xml &x)
    {
        byte(kXml);
        ++_objectCount;
        const QByteArray utf8 = x.text.toUtf8();
        u29((quint32(utf8.size()) << 1) | 1);
        out.append(utf8);
    }

    void write(const ArrayPtr &a)
    {
        if (!a) {
            byte(kNull);
            return;
        }
        byte(kArray);
        if (reference(a.get()))
            return;
        u29((quint32(a->dense.size()) << 1) | 1);
        for (const auto &[name, v] : a->associative) {
            if (name.isEmpty())
                continue; // an empty name would end the named part
            string(name);
            value(v);
        }
        byte(0x01);
        for (const Value &v : a->dense)
            value(v);
    }

    void write(const ObjectPtr &o)
    {
        if (!o) {
            byte(kNull);
            return;
        }
        byte(kObject);
        if (reference(o.get()))
            return;
        // Lengths first, so that no two different layouts share a key.
        QString traitsKey = QChar(o->dynamic ? u'd' : u's') + QString::number(o->className.size()) + u':'
                            + o->className;
        for (const auto &m : o->sealed)
            traitsKey += QString::number(m.first.size()) + u':' + m.first;
        if (auto it = _traits.constFind(traitsKey); it != _traits.constEnd()) {
            u29((quint32(*it) << 2) | 0x1);
        } else {
            _traits.insert(traitsKey, int(_traits.size()));
            u29((quint32(o->sealed.size()) << 4) | (o->dynamic ? 0x08 : 0) | 0x3);
            string(o->className);
            for (const auto &m : o->sealed)
                string(m.first);
        }
        for (const auto &m : o->sealed)
            value(m.second);
        if (o->dynamic) {
            for (const auto &[name, v] : o->dynamicMembers) {
                if (name.isEmpty())
                    continue;
                string(name);
                value(v);
            }
            byte(0x01);
        }
    }
};

// ---- reader ---------------------------------------------------------------

struct Traits
{
    QString className;
    QStringList sealed;
    bool dynamic = false;
    bool externalizable = false;
};

struct DecodeError
{
    QString message;
};

class Reader
{
public:
    explicit Reader(QByteArrayView data) : _data(data) {}

    Value value(int depth = 0)
    {
        if (depth > kMaxDepth)
            fail(QStringLiteral("values nested too deeply"));
        const quint8 marker = byte();
        switch (marker) {
        case kUndefined:
            return Undefined{};
        case kNull:
            return Null{};
        case kFalse:
            return false;
        case kTrue:
            return true;
        case kInteger: {
            quint32 v = u29();
            return double(v & (1u << 28) ? qint32(v) - (1 << 29) : qint32(v));
        }
        case kDouble:
            return rawDouble();
        case kString:
            return string();
        case kXmlDoc:
        case kXml:
            return xml();
        case kDate:
            return date();
        case kArray:
            return array(depth);
        case kObject:
            return object(depth);
        case kByteArray:
            return byteArray();
        case kVectorInt:
        case kVectorUInt:
        case kVectorDouble:
        case kVectorObject:
            return vector(marker, depth);
        case kDictionary:
            return dictionary(depth);
        default:
            fail(QStringLiteral("unknown type marker 0x%1 at byte %2")
                     .arg(marker, 2, 16, QLatin1Char('0'))
                     .arg(_pos - 1));
        }
    }

    qsizetype position() const { return _pos; }

private:
    QByteArrayView _data;
    qsizetype _pos = 0;
    QList<QString> _strings;
    QList<Value> _objects;
    QList<bool> _complete; // per object slot: false while its members are read
    QList<Traits> _traits;

    [[noreturn]] void fail(const QString &message) { throw DecodeError{message}; }

    qsizetype remaining() const { return _data.size() - _pos; }

    void need(qsizetype n)
    {
        if (n < 0 || remaining() < n)
            fail(QStringLiteral("data ends early at byte %1").arg(_data.size()));
    }

    quint8 byte()
    {
        need(1);
        return quint8(_data[_pos++]);
    }

    quint32 u29()
    {
        quint32 v = 0;
        for (int i = 0; i < 3; ++i) {
            const quint8 b = byte();
            if (!(b & 0x80))
                return (v << 7) | b;
            v = (v << 7) | (b & 0x7F);
        }
        return (v << 8) | byte();
    }

    double rawDouble()
    {
        need(8);
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | quint8(_data[_pos++]);
        return std::bit_cast<double>(bits);
    }

    // A count of items, each at least `minBytes` long, that must fit.
    qsizetype count(quint32 n, qsizetype minBytes)
    {
        if (qint64(n) * minBytes > remaining())
            fail(QStringLiteral("count %1 does not fit in the data").arg(n));
        return qsizetype(n);
    }

    QByteArrayView bytes(quint32 n)
    {
        need(qsizetype(n));
        QByteArrayView v = _data.sliced(_pos, qsizetype(n));
        _pos += qsizetype(n);
        return v;
    }

    QString string()
    {
        const quint32 h = u29();
        if (!(h & 1)) {
            const quint32 idx = h >> 1;
            if (idx >= quint32(_strings.size()))
                fail(QStringLiteral("string reference %1 out of range").arg(idx));
            return _strings[qsizetype(idx)];
        }
        const QString s = QString::fromUtf8(bytes(h >> 1));
        if (!s.isEmpty())
            _strings.append(s);
        return s;
    }

    // The object reference behind a header with its low bit clear. A
    // reference to a value still being read would make a cycle, which no
    // record here has and which would leak and send any walk round forever.
    Value objectReference(quint32 h)
    {
        const quint32 idx = h >> 1;
        if (idx >= quint32(_objects.size()))
            fail(QStringLiteral("object reference %1 out of range").arg(idx));
        if (!_complete[qsizetype(idx)])
            fail(QStringLiteral("object reference %1 refers to a value that contains it").arg(idx));
        return _objects[qsizetype(idx)];
    }

    // Takes a slot in the object table; containers stay open until done().
    qsizetype slot(const Value &v, bool complete)
    {
        _objects.append(v);
        _complete.append(complete);
        return _objects.size() - 1;
    }
    void done(qsizetype index) { _complete[index] = true; }

    // Reserving what a header claims could ask for far more than the data
    // can hold when containers nest; past this the list grows as it fills.
    static qsizetype reserveFor(qsizetype n) { return qMin(n, qsizetype(1024)); }

    // Named members of an array: a later duplicate replaces the earlier one,
    // found through a hash so that many names stay linear.
    static void setNamed(Array &a, QHash<QString, qsizetype> &index, const QString &name, const Value &v)
    {
        if (auto it = index.constFind(name); it != index.constEnd()) {
            a.associative[*it].second = v;
            return;
        }
        index.insert(name, a.associative.size());
        a.associative.append({name, v});
    }

    Value xml()
    {
        const quint32 h = u29();
        if (!(h & 1))
            return objectReference(h);
        slot(Value(Xml{QString::fromUtf8(bytes(h >> 1))}), true);
        return _objects.constLast();
    }

    Value date()
    {
        const quint32 h = u29();
        if (!(h & 1))
            return objectReference(h);
        slot(Value(Date{rawDouble()}), true);
        return _objects.constLast();
    }

    Value byteArray()
    {
        const quint32 h = u29();
        if (!(h & 1))
            return objectReference(h);
        slot(Value(bytes(h >> 1).toByteArray()), true);
        return _objects.constLast();
    }

    Value array(int depth)
    {
        const quint32 h = u29();
        if (!(h & 1))
            return objectReference(h);
        const qsizetype dense = count(h >> 1, 1);
        auto a = makeArray();
        const qsizetype self = slot(Value(a), false);
        QHash<QString, qsizetype> index;
        for (;;) {
            const QString name = string();
            if (name.isEmpty())
                break;
            setNamed(*a, index, name, value(depth + 1));
        }
        a->dense.reserve(reserveFor(dense));
        for (qsizetype i = 0; i < dense; ++i)
            a->dense.append(value(depth + 1));
        done(self);
        return a;
    }

    Value object(int depth)
    {
        const quint32 h = u29();
        if (!(h & 1))
            return objectReference(h);
        Traits traits;
        if (!(h & 2)) {
            const quint32 idx = h >> 2;
            if (idx >= quint32(_traits.size()))
                fail(QStringLiteral("traits reference %1 out of range").arg(idx));
            traits = _traits[qsizetype(idx)];
        } else if (h & 4) {
            traits.externalizable = true;
            traits.className = string();
            _traits.append(traits);
        } else {
            traits.dynamic = h & 8;
            const qsizetype n = count(h >> 4, 1);
            traits.className = string();
            for (qsizetype i = 0; i < n; ++i)
                traits.sealed.append(string());
            _traits.append(traits);
        }

        auto o = makeObject(traits.className);
        o->dynamic = traits.dynamic;
        const qsizetype self = slot(Value(o), false);
        if (traits.externalizable) {
            // Flex's collection wrappers hold a single value; any other
            // externalizable class has a private format no reader can know.
            static const QStringList wrappers = {QStringLiteral("flex.messaging.io.ArrayCollection"),
                                                 QStringLiteral("flex.messaging.io.ObjectProxy")};
            if (!wrappers.contains(traits.className))
                fail(QStringLiteral("externalizable class '%1' cannot be read").arg(traits.className));
            o->sealed.append({QStringLiteral("source"), value(depth + 1)});
            done(self);
            return o;
        }
        for (const QString &name : traits.sealed)
            o->sealed.append({name, value(depth + 1)});
        if (traits.dynamic) {
            for (;;) {
                const QString name = string();
                if (name.isEmpty())
                    break;
                o->dynamicMembers.append({name, value(depth + 1)});
            }
        }
        done(self);
        return o;
    }

    Value vector(quint8 marker, int depth)
    {
        const quint32 h = u29();
        if (!(h & 1))
            return objectReference(h);
        const qsizetype itemBytes = marker == kVectorDouble ? 8 : marker == kVectorObject ? 1 : 4;
        const qsizetype n = count(h >> 1, itemBytes);
        byte(); // fixed-length flag
        auto a = makeArray();
        const qsizetype self = slot(Value(a), false);
        if (marker == kVectorObject)
            string(); // the items' type name
        a->dense.reserve(reserveFor(n));
        for (qsizetype i = 0; i < n; ++i) {
            switch (marker) {
            case kVectorInt:
            case kVectorUInt: {
                need(4);
                quint32 v = 0;
                for (int k = 0; k < 4; ++k)
                    v = (v << 8) | quint8(_data[_pos++]);
                a->dense.append(marker == kVectorInt ? double(qint32(v)) : double(v));
                break;
            }
            case kVectorDouble:
                a->dense.append(rawDouble());
                break;
            default:
                a->dense.append(value(depth + 1));
            }
        }
        done(self);
        return a;
    }

    Value dictionary(int depth)
    {
        const quint32 h = u29();
        if (!(h & 1))
            return objectReference(h);
        const qsizetype n = count(h >> 1, 2);
        byte(); // weak-keys flag
        auto a = makeArray();
        const qsizetype self = slot(Value(a), false);
        QHash<QString, qsizetype> index;
        for (qsizetype i = 0; i < n; ++i) {
            const Value key = value(depth + 1);
            QString name;
            if (key.isString())
                name = key.toString();
            else if (key.isNumber())
                name = QString::number(key.toNumber(), 'g', 17);
            else
                fail(QStringLiteral("dictionary key of a kind that cannot name a member"));
            setNamed(*a, index, name, value(depth + 1));
        }
        done(self);
        return a;
    }
};

} // namespace

bool Value::operator==(const Value &other) const
{
    if (_v.index() != other._v.index())
        return false;
    if (auto d = std::get_if<double>(&_v)) {
        const double e = std::get<double>(other._v);
        return (std::isnan(*d) && std::isnan(e)) || (*d == e && std::signbit(*d) == std::signbit(e));
    }
    if (auto a = std::get_if<ArrayPtr>(&_v)) {
        const ArrayPtr &b = std::get<ArrayPtr>(other._v);
        if (!*a || !b)
            return !*a && !b;
        return *a == b || ((*a)->dense == b->dense && membersEqual((*a)->associative, b->associative));
    }
    if (auto o = std::get_if<ObjectPtr>(&_v)) {
        const ObjectPtr &p = std::get<ObjectPtr>(other._v);
        if (!*o || !p)
            return !*o && !p;
        return *o == p
               || ((*o)->className == p->className && (*o)->dynamic == p->dynamic
                   && membersEqual((*o)->sealed, p->sealed) && membersEqual((*o)->dynamicMembers, p->dynamicMembers));
    }
    return _v == other._v;
}

const Value *Array::find(const QString &name) const
{
    for (const auto &m : associative)
        if (m.first == name)
            return &m.second;
    return nullptr;
}

void Array::set(const QString &name, const Value &value)
{
    for (auto &m : associative) {
        if (m.first == name) {
            m.second = value;
            return;
        }
    }
    associative.append({name, value});
}

const Value *Object::find(const QString &name) const
{
    for (const auto &m : sealed)
        if (m.first == name)
            return &m.second;
    for (const auto &m : dynamicMembers)
        if (m.first == name)
            return &m.second;
    return nullptr;
}

Value Object::value(const QString &name) const
{
    const Value *v = find(name);
    return v ? *v : Value(Undefined{});
}

void Object::set(const QString &name, const Value &value)
{
    for (auto *list : {&sealed, &dynamicMembers}) {
        for (auto &m : *list) {
            if (m.first == name) {
                m.second = value;
                return;
            }
        }
    }
    sealed.append({name, value});
}

ArrayPtr makeArray() { return std::make_shared<Array>(); }

ObjectPtr makeObject(const QString &className)
{
    auto o = std::make_shared<Object>();
    o->className = className;
    return o;
}

QByteArray encode(const Value &value)
{
    Writer w;
    w.value(value);
    return w.out;
}

DecodeResult decode(QByteArrayView data)
{
    DecodeResult result;
    Reader r(data);
    try {
        result.value = r.value();
        result.consumed = r.position();
    } catch (const DecodeError &e) {
        result.error = e.message;
    }
    return result;
}

} // namespace Amf3
