#pragma once

#include "utils/Amf3.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Helpers that map plain records to AMF3 objects and back.
namespace Amf3 {

// Reads the members of one record, each checked against the kind of its
// field. A member that is missing, null or undefined gives none; one of
// another kind gives none too and is named in `problems`, so that the caller
// gives that field its default and keeps the rest of the record.
class FieldReader
{
public:
    FieldReader(ObjectPtr object, QString where, QStringList *problems);

    // Checks the record's member names: each name of `always` (members every
    // file of the record carries) must be there, every member must be named
    // in `always` or `sometimes`, and no name may come twice. Each exception
    // is named in `problems`: a damaged name loses its member's value, so it
    // must not pass for a record that never had it. A name that comes twice
    // reads as missing, since either value may be the damaged one.
    void expectMembers(const QStringList &always, const QStringList &sometimes = {});

    std::optional<QString> text(const QString &name);
    std::optional<double> number(const QString &name);
    std::optional<quint32> u32(const QString &name);
    std::optional<bool> boolean(const QString &name);
    std::optional<Date> date(const QString &name);
    // A list of unsigned 32-bit numbers (register numbers, revisions).
    std::optional<QList<uint>> u32List(const QString &name);
    ArrayPtr array(const QString &name);
    // A nested record; also null for a member of another kind (with an error).
    ObjectPtr object(const QString &name);

    // Name of a member for the problem texts: "where.name".
    QString path(const QString &name) const;
    void fail(const QString &message);
    QStringList *problems() const { return _problems; }

private:
    const Value *member(const QString &name) const; // nullptr when none
    template <class T, class Convert>
    std::optional<T> read(const QString &name, const char *kind, Convert convert);
    void wrongKind(const QString &name, const char *kind);

    ObjectPtr _object;
    QString _where;
    QStringList *_problems;
    QSet<QString> _ambiguous; // names that came more than once
};

// A whole number within the unsigned 32-bit range, or nothing.
std::optional<quint32> toU32(const Value &v);

// Text field to value: none becomes null.
Value text(const std::optional<QString> &s);
Value numberList(const QList<uint> &list);

// A list indexed by device id: the ids 0, 1, 2 ... without a gap form the
// dense part, every other id is a member named by its decimal digits.
ArrayPtr keyedArray(const QMap<quint32, Value> &entries);
// The entries of such a list. A member whose name is not a device id is
// left out and named in `problems`; `where` names the list.
QMap<quint32, Value> keyedEntries(const Array &array, const QString &where, QStringList *problems);

} // namespace Amf3
