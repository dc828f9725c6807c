#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>

// The input-tracking mode of register 4164: the mode code with bit 0 cleared,
// and bit 0 saying whether the mode is active.
class VantrelMpptMode
{
public:
    VantrelMpptMode() = delete;

    // Mode texts by mode code; codes 6 and above 12 have none.
    static const QMap<quint32, QString> &MpptMode();

    static quint32 GetMpptModeRaw(quint32 value) { return value & ~1u; }
    // No text for a code without a mode.
    static std::optional<QString> GetMpptMode(quint32 value);
    static bool GetModeActive(quint32 value) { return (value & 1u) != 0; }
    static QString GetMpptModeDescription(quint32) { return QStringLiteral(""); }
};
