#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "simulator/engine/SimStateFields.h"
#include "simulator/engine/SimValues.h"

// Everything the panel simulator knows: public fields that screen scripts and
// handlers read and store directly. A new state has every field unset, except
// the help-panel map, which is empty.
struct SimState
{
#define SIM_DECLARE_FIELD(kind, member, name) Sim::kind member = Sim::unsetValue<Sim::kind>();
    SIM_FIELDS(SIM_DECLARE_FIELD)
#undef SIM_DECLARE_FIELD

    // From each help-panel scroll bar (0 to 9, one per scene) to the screen
    // number at which its span's settings were last applied. An entry goes
    // with its scroll bar when the play head leaves the bar's scene.
    QHash<int, int> helpSpanMap;

    enum class FieldKind {
        Number, Whole, Text, Untyped, TextList, TextTable, CellTable, Record, ClipRef,
        TimerRef, Sound, SoundChannel, SoundSettings, Function, Date, HelpMap
    };

    // Every field's own name, in declaration order.
    static QStringList fieldNames();
    static std::optional<FieldKind> fieldKind(const QString &name);

    // A field by its own name as a QVariant: a number as double (NaN while
    // unset), a whole number as int, a text as QString or an invalid QVariant
    // while absent, lists and tables as QStringList / QVariantList, records as
    // QVariantMap. An unknown name gives an invalid QVariant.
    QVariant field(const QString &name) const;
    // Stores a QVariant of the same forms; an invalid QVariant makes a number
    // NaN and a text, list or record absent. False for an unknown name, a
    // function field or a value of the wrong form (the field keeps its value).
    bool setField(const QString &name, const QVariant &value);
};
