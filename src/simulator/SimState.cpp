#include "simulator/SimState.h"

#include <QVariantMap>

#include <functional>

namespace {

using Kind = SimState::FieldKind;

// Conversions between each kind and its QVariant form.
QVariant toVariant(Sim::Number v) { return v; }
QVariant toVariant(Sim::Whole v) { return v; }
QVariant toVariant(const Sim::Text &v) { return v ? QVariant(*v) : QVariant(); }
QVariant toVariant(const Sim::Untyped &v) { return v; }
QVariant toVariant(const Sim::TextList &v) { return v ? QVariant(*v) : QVariant(); }
QVariant toVariant(const Sim::TextTable &v)
{
    if (!v)
        return {};
    QVariantList rows;
    for (const QStringList &row : *v)
        rows.append(row);
    return rows;
}
QVariant toVariant(const Sim::CellTable &v)
{
    if (!v)
        return {};
    QVariantList rows;
    for (const QVariantList &row : *v)
        rows.append(QVariant(row));
    return rows;
}
QVariant toVariant(const Sim::ClipRef &v) { return v.isNull() ? QVariant() : QVariant(v.name); }
QVariant toVariant(const Sim::Record &v)
{
    if (!v)
        return {};
    QVariantMap map;
    if (!v->mc.isNull())
        map.insert(QStringLiteral("mc"), v->mc.name);
    map.insert(QStringLiteral("count"), v->count);
    return map;
}
QVariant toVariant(const Sim::TimerRef &v) { return v.isNull() ? QVariant() : QVariant(v.id); }
QVariant toVariant(const Sim::MaybeSound &v) { return v ? QVariant(v->name) : QVariant(); }
QVariant toVariant(const Sim::MaybeSoundChannel &v)
{
    return v ? QVariant(QVariantMap{{QStringLiteral("volume"), v->volume}}) : QVariant();
}
QVariant toVariant(const Sim::MaybeSoundSettings &v)
{
    return v ? QVariant(QVariantMap{{QStringLiteral("volume"), v->volume}}) : QVariant();
}
QVariant toVariant(const Sim::BreakerFunction &v) { return v ? QVariant(true) : QVariant(); }
QVariant toVariant(const Sim::Date &v) { return v.isValid() ? QVariant(v) : QVariant(); }

bool numberFrom(const QVariant &value, double &out)
{
    bool ok = false;
    out = value.toDouble(&ok);
    return ok;
}

bool fromVariant(Sim::Number &field, const QVariant &value)
{
    if (!value.isValid()) {
        field = Sim::UNSET;
        return true;
    }
    double v;
    if (!numberFrom(value, v))
        return false;
    field = v;
    return true;
}
bool fromVariant(Sim::Whole &field, const QVariant &value)
{
    double v = 0;
    if (value.isValid() && !numberFrom(value, v))
        return false;
    field = Sim::toWhole(v);
    return true;
}
bool fromVariant(Sim::Text &field, const QVariant &value)
{
    if (!value.isValid()) {
        field.reset();
        return true;
    }
    if (!value.canConvert<QString>())
        return false;
    field = value.toString();
    return true;
}
bool fromVariant(Sim::Untyped &field, const QVariant &value)
{
    field = value;
    return true;
}
bool fromVariant(Sim::TextList &field, const QVariant &value)
{
    if (!value.isValid()) {
        field.reset();
        return true;
    }
    if (!value.canConvert<QStringList>())
        return false;
    field = value.toStringList();
    return true;
}
bool fromVariant(Sim::TextTable &field, const QVariant &value)
{
    if (!value.isValid()) {
        field.reset();
        return true;
    }
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    QList<QStringList> rows;
    for (const QVariant &row : value.toList()) {
        if (!row.canConvert<QStringList>())
            return false;
        rows.append(row.toStringList());
    }
    field = rows;
    return true;
}
bool fromVariant(Sim::CellTable &field, const QVariant &value)
{
    if (!value.isValid()) {
        field.reset();
        return true;
    }
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    QList<QVariantList> rows;
    for (const QVariant &row : value.toList()) {
        if (row.typeId() != QMetaType::QVariantList)
            return false;
        rows.append(row.toList());
    }
    field = rows;
    return true;
}
bool fromVariant(Sim::Record &field, const QVariant &value)
{
    if (!value.isValid()) {
        field.reset();
        return true;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = value.toMap();
    Sim::CursorRecord record;
    if (map.contains(QStringLiteral("count")) && !numberFrom(map.value(QStringLiteral("count")), record.count))
        return false;
    // A clip cannot be made from a name; "mc" keeps what the screen stored.
    if (field)
        record.mc = field->mc;
    field = record;
    return true;
}
template <class T>
bool fromVariant(T &, const QVariant &)
{
    return false; // clips, timers, sounds, functions and dates are made by screens only
}
bool fromVariant(Sim::Date &field, const QVariant &value)
{
    if (!value.isValid()) {
        field = {};
        return true;
    }
    if (!value.canConvert<QDateTime>())
        return false;
    field = value.toDateTime();
    return true;
}

template <class T> constexpr Kind kindOf();
template <> constexpr Kind kindOf<Sim::Number>() { return Kind::Number; }
template <> constexpr Kind kindOf<Sim::Whole>() { return Kind::Whole; }
template <> constexpr Kind kindOf<Sim::Text>() { return Kind::Text; }
template <> constexpr Kind kindOf<Sim::Untyped>() { return Kind::Untyped; }
template <> constexpr Kind kindOf<Sim::TextList>() { return Kind::TextList; }
template <> constexpr Kind kindOf<Sim::TextTable>() { return Kind::TextTable; }
template <> constexpr Kind kindOf<Sim::CellTable>() { return Kind::CellTable; }
template <> constexpr Kind kindOf<Sim::Record>() { return Kind::Record; }
template <> constexpr Kind kindOf<Sim::ClipRef>() { return Kind::ClipRef; }
template <> constexpr Kind kindOf<Sim::TimerRef>() { return Kind::TimerRef; }
template <> constexpr Kind kindOf<Sim::MaybeSound>() { return Kind::Sound; }
template <> constexpr Kind kindOf<Sim::MaybeSoundChannel>() { return Kind::SoundChannel; }
template <> constexpr Kind kindOf<Sim::MaybeSoundSettings>() { return Kind::SoundSettings; }
template <> constexpr Kind kindOf<Sim::BreakerFunction>() { return Kind::Function; }
template <> constexpr Kind kindOf<Sim::Date>() { return Kind::Date; }

struct FieldEntry
{
    Kind kind;
    std::function<QVariant(const SimState &)> get;
    std::function<bool(SimState &, const QVariant &)> set;
};

const QString HELP_MAP = QStringLiteral("helpSpanMap");

struct FieldTable
{
    QStringList names;
    QHash<QString, FieldEntry> entries;

    FieldTable()
    {
#define SIM_FIELD_ENTRY(kind, member, name)                                                 \
    add(QStringLiteral(name),                                                              \
        FieldEntry{kindOf<Sim::kind>(),                                                    \
                   [](const SimState &s) { return toVariant(s.member); },                  \
                   [](SimState &s, const QVariant &v) { return fromVariant(s.member, v); }});
        SIM_FIELDS(SIM_FIELD_ENTRY)
#undef SIM_FIELD_ENTRY
        add(HELP_MAP, FieldEntry{Kind::HelpMap,
                                 [](const SimState &s) {
                                     QVariantMap map;
                                     for (auto it = s.helpSpanMap.cbegin(); it != s.helpSpanMap.cend(); ++it)
                                         map.insert(QStringLiteral("helpScrollBar%1").arg(it.key()), it.value());
                                     return QVariant(map);
                                 },
                                 [](SimState &, const QVariant &) { return false; }});
    }

    void add(const QString &name, FieldEntry entry)
    {
        Q_ASSERT(!entries.contains(name));
        names.append(name);
        entries.insert(name, std::move(entry));
    }
};

const FieldTable &fieldTable()
{
    static const FieldTable table;
    return table;
}

} // namespace

QStringList SimState::fieldNames()
{
    return fieldTable().names;
}

std::optional<SimState::FieldKind> SimState::fieldKind(const QString &name)
{
    const auto it = fieldTable().entries.constFind(name);
    if (it == fieldTable().entries.cend())
        return std::nullopt;
    return it->kind;
}

QVariant SimState::field(const QString &name) const
{
    const auto it = fieldTable().entries.constFind(name);
    return it == fieldTable().entries.cend() ? QVariant() : it->get(*this);
}

bool SimState::setField(const QString &name, const QVariant &value)
{
    const auto it = fieldTable().entries.constFind(name);
    return it != fieldTable().entries.cend() && it->set(*this, value);
}
