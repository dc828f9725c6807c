#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

// Action Message Format 3: the value model, a writer and a reader. Used for
// the settings file, the log manifests and the HTTP relay envelope.
//
// Numbers are kept as doubles; the writer emits a whole number within the
// signed 29-bit range as an AMF3 integer and everything else (fractions, NaN,
// -0, larger values) as a double, as the format's rule asks.
namespace Amf3 {

struct Undefined
{
    bool operator==(const Undefined &) const = default;
};
struct Null
{
    bool operator==(const Null &) const = default;
};
struct Date
{
    double millis = 0; // since 1970-01-01 UTC
    bool operator==(const Date &) const = default;
};
struct Xml
{
    QString text;
    bool operator==(const Xml &) const = default;
};

struct Array;
struct Object;
using ArrayPtr = std::shared_ptr<Array>;
using ObjectPtr = std::shared_ptr<Object>;

class Value
{
public:
    using Storage = std::variant<Undefined, Null, bool, double, QString, Date, QByteArray, Xml, ArrayPtr, ObjectPtr>;

    Value() : _v(Null{}) {}
    Value(Undefined u) : _v(u) {}
    Value(Null n) : _v(n) {}
    Value(bool b) : _v(b) {}
    Value(int n) : _v(double(n)) {}
    Value(uint n) : _v(double(n)) {}
    Value(qint64 n) : _v(double(n)) {}
    Value(double d) : _v(d) {}
    Value(const QString &s) : _v(s) {}
    Value(const char *s) : _v(QString::fromUtf8(s)) {}
    Value(Date d) : _v(d) {}
    Value(const QByteArray &b) : _v(b) {}
    Value(Xml x) : _v(std::move(x)) {}
    Value(ArrayPtr a) : _v(std::move(a)) {}
    Value(ObjectPtr o) : _v(std::move(o)) {}

    bool isNull() const { return std::holds_alternative<Null>(_v); }
    bool isUndefined() const { return std::holds_alternative<Undefined>(_v); }
    bool isBool() const { return std::holds_alternative<bool>(_v); }
    bool isNumber() const { return std::holds_alternative<double>(_v); }
    bool isString() const { return std::holds_alternative<QString>(_v); }
    bool isDate() const { return std::holds_alternative<Date>(_v); }
    bool isByteArray() const { return std::holds_alternative<QByteArray>(_v); }
    bool isArray() const { return std::holds_alternative<ArrayPtr>(_v) && std::get<ArrayPtr>(_v); }
    bool isObject() const { return std::holds_alternative<ObjectPtr>(_v) && std::get<ObjectPtr>(_v); }

    bool toBool(bool fallback = false) const { return isBool() ? std::get<bool>(_v) : fallback; }
    double toNumber(double fallback = 0) const { return isNumber() ? std::get<double>(_v) : fallback; }
    QString toString(const QString &fallback = {}) const { return isString() ? std::get<QString>(_v) : fallback; }
    Date toDate() const { return isDate() ? std::get<Date>(_v) : Date{}; }
    QByteArray toByteArray() const { return isByteArray() ? std::get<QByteArray>(_v) : QByteArray(); }
    ArrayPtr toArray() const { return isArray() ? std::get<ArrayPtr>(_v) : nullptr; }
    ObjectPtr toObject() const { return isObject() ? std::get<ObjectPtr>(_v) : nullptr; }

    const Storage &storage() const { return _v; }

    // Structural equality (NaN equals NaN so that round trips compare).
    bool operator==(const Value &other) const;

private:
    Storage _v;
};

using Members = QList<QPair<QString, Value>>;

// An array: the dense part (positions 0, 1, 2 ... without a gap) and the
// named members, in the order they were set.
struct Array
{
    QList<Value> dense;
    Members associative;

    const Value *find(const QString &name) const;
    void set(const QString &name, const Value &value);
};

// An object: a class name (empty for an anonymous object), its sealed
// members (always written, in order) and, when dynamic, further members.
struct Object
{
    QString className;
    Members sealed;
    bool dynamic = false;
    Members dynamicMembers;

    const Value *find(const QString &name) const;
    Value value(const QString &name) const; // Undefined when absent
    void set(const QString &name, const Value &value); // replaces or adds a sealed member
};

ArrayPtr makeArray();
ObjectPtr makeObject(const QString &className = {});

QByteArray encode(const Value &value);

struct DecodeResult
{
    std::optional<Value> value; // set when one complete value was read
    QString error;              // why not, otherwise
    qsizetype consumed = 0;     // bytes of that value
};

// Reads one value from the first byte; bytes after it are not looked at. Never
// reads past the data, bounds nesting, and checks every reference.
DecodeResult decode(QByteArrayView data);

} // namespace Amf3
