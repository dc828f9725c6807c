#include "simulator/engine/SimState.h"

#include "simulator/engine/SimTimeline.h"

#include <QVariantMap>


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
// An optional field: an invalid QVariant makes it absent, anything else is
// converted, or refused (the field unchanged) when `convert` gives nothing.
template <class T, class Convert>
bool optionalFrom(std::optional<T> &field, const QVariant &value, Convert convert)
{
    if (!value.isValid()) {
        field.reset();
        return true;
    }
    std::optional<T> converted = convert(value);
    if (!converted)
        return false;
    field = std::move(converted);
    return true;
}

bool fromVariant(Sim::Text &field, const QVariant &value)
{
    return optionalFrom(field, value, [](const QVariant &v) {
        return v.canConvert<QString>() ? std::optional<QString>(v.toString()) : std::nullopt;
    });
}
bool fromVariant(Sim::Untyped &field, const QVariant &value)
{
    field = value;
    return true;
}
bool fromVariant(Sim::TextList &field, const QVariant &value)
{
    return optionalFrom(field, value, [](const QVariant &v) {
        return v.canConvert<QStringList>() ? std::optional<QStringList>(v.toStringList()) : std::nullopt;
    });
}
bool fromVariant(Sim::TextTable &field, const QVariant &value)
{
    return optionalFrom(field, value, [](const QVariant &v) -> std::optional<QList<QStringList>> {
        if (v.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QList<QStringList> rows;
        for (const QVariant &row : v.toList()) {
            if (!row.canConvert<QStringList>())
                return std::nullopt;
            rows.append(row.toStringList());
        }
        return rows;
    });
}
bool fromVariant(Sim::CellTable &field, const QVariant &value)
{
    return optionalFrom(field, value, [](const QVariant &v) -> std::optional<QList<QVariantList>> {
        if (v.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QList<QVariantList> rows;
        for (const QVariant &row : v.toList()) {
            if (row.typeId() != QMetaType::QVariantList)
                return std::nullopt;
            rows.append(row.toList());
        }
        return rows;
    });
}
bool fromVariant(Sim::Record &field, const QVariant &value)
{
    // A clip cannot be made from a name; "mc" keeps what the screen stored.
    const Sim::ClipRef mc = field ? field->mc : Sim::ClipRef{};
    return optionalFrom(field, value, [&mc](const QVariant &v) -> std::optional<Sim::CursorRecord> {
        if (v.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap map = v.toMap();
        Sim::CursorRecord record{mc, Sim::UNSET};
        if (map.contains(QStringLiteral("count")) && !numberFrom(map.value(QStringLiteral("count")), record.count))
            return std::nullopt;
        return record;
    });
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

// Plain functions, not std::function: several hundred fields, each with its
// own getter and setter, would otherwise instantiate a wrapper apiece.
struct FieldEntry
{
    Kind kind;
    QVariant (*get)(const SimState &);
    bool (*set)(SimState &, const QVariant &);
};

struct FieldDefinition
{
    const char *name;
    FieldEntry entry;
};

#define SIM_FIELD_DEFINITION(kind, member, name)                                          \
    FieldDefinition{name,                                                                 \
                    {kindOf<Sim::kind>(),                                                 \
                     [](const SimState &s) { return toVariant(s.member); },               \
                     [](SimState &s, const QVariant &v) { return fromVariant(s.member, v); }}},
const FieldDefinition FIELD_DEFINITIONS[] = {SIM_FIELDS(SIM_FIELD_DEFINITION)};
#undef SIM_FIELD_DEFINITION

const QString HELP_MAP = QStringLiteral("helpSpanMap");

struct FieldTable
{
    QStringList names;
    QHash<QString, FieldEntry> entries;

    FieldTable()
    {
        for (const FieldDefinition &field : FIELD_DEFINITIONS)
            add(QString::fromLatin1(field.name), field.entry);
        add(HELP_MAP, FieldEntry{Kind::HelpMap,
                                 [](const SimState &s) {
                                     QVariantMap map;
                                     for (auto it = s.helpSpanMap.cbegin(); it != s.helpSpanMap.cend(); ++it)
                                         map.insert(SimTimeline::scrollBarName(it.key()), it.value());
                                     return QVariant(map);
                                 },
                                 [](SimState &, const QVariant &) { return false; }});
    }

    void add(const QString &name, FieldEntry entry)
    {
        Q_ASSERT(!entries.contains(name));
        names.append(name);
        entries.insert(name, entry);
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
    const auto entry = fieldTable().entries.constFind(name);
    return entry == fieldTable().entries.cend() ? QVariant() : entry->get(*this);
}

bool SimState::setField(const QString &name, const QVariant &value)
{
    const auto entry = fieldTable().entries.constFind(name);
    return entry != fieldTable().entries.cend() && entry->set(*this, value);
}
