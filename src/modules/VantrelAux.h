#pragma once

#include <QString>
#include <QtGlobal>

// Texts and states of the two aux outputs: function and mode from register
// 4165, on or off from register 4130.
class VantrelAux
{
public:
    VantrelAux() = delete;

    // Mode texts by the 2-bit mode field.
    static QString ModeText(quint32 mode);

    static QString GetAux1Mode(quint32 value);
    static QString GetAux2Mode(quint32 value);
    // "UNKNOWN" for a code without a function.
    static QString GetAux1Function(quint32 value);
    static QString GetAux2Function(quint32 value);
    static bool GetAux1Active(quint32 value) { return (value & 0x4000u) != 0; }
    static bool GetAux2Active(quint32 value) { return (value & 0x8000u) != 0; }
};
