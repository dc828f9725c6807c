#include "modules/VantrelAux.h"

#include <array>

namespace {

// Index = function code. Aux 1 has no function 0; two of its names end in a
// space, as the controller's own panel shows them.
constexpr std::array<const char *, 21> aux1Functions{
    nullptr,          // 0
    "DIVERSION",      // 1
    "LOW BAT DISCON", // 2
    "WASTE NOT HI",   // 3
    "WASTE NOT LOW",  // 4
    "RESERVED",       // 5
    "RESERVED",       // 6
    "PV V ON HIGH",   // 7
    "PV V ON LOW ",   // 8
    "RESERVED",       // 9
    "RESERVED",       // 10
    "RESERVED",       // 11
    "RESERVED",       // 12
    "TOGGLE TEST",    // 13
    "NITE LITE",      // 14
    "DAY LIGHT ",     // 15
    "BRINDOR CONTRL", // 16
    "FLOAT HIGH",     // 17
    "FLOAT LOW",      // 18
    "VENT FAN HIGH",  // 19
    "VENT FAN LOW",   // 20
};

constexpr std::array<const char *, 19> aux2Functions{
    "DIVERSION HI",   // 0
    "DIVERSION LOW",  // 1
    "WASTE NOT HI",   // 2
    "WASTE NOT LOW",  // 3
    "RESERVED",       // 4
    "RESERVED",       // 5
    "TOGGLE TEST",    // 6
    "PV V ON HIGH",   // 7
    "PV V ON LOW",    // 8
    "RESERVED",       // 9
    "BRINDOR CONTRL", // 10
    "NITE LITE",      // 11
    "DAY LITE",       // 12
    "FLOAT HIGH",     // 13
    "FLOAT LOW",      // 14
    "RESERVED",       // 15
    "RESERVED",       // 16
    "RESERVED",       // 17
    "DRUVEL",         // 18: the shunt accessory
};

template <std::size_t N>
QString functionName(const std::array<const char *, N> &table, quint32 code)
{
    const char *name = code < N ? table[code] : nullptr;
    return name ? QString::fromLatin1(name) : QStringLiteral("UNKNOWN");
}

} // namespace

QString VantrelAux::ModeText(quint32 mode)
{
    static constexpr std::array<const char *, 4> modes{"Off", "Auto", "On", "UNDEFINED"};
    return QString::fromLatin1(modes[mode & 3u]);
}

QString VantrelAux::GetAux1Mode(quint32 value) { return ModeText((value & 0x00C0u) >> 6); }
QString VantrelAux::GetAux2Mode(quint32 value) { return ModeText((value & 0xC000u) >> 14); }
QString VantrelAux::GetAux1Function(quint32 value) { return functionName(aux1Functions, value & 0x003Fu); }
QString VantrelAux::GetAux2Function(quint32 value) { return functionName(aux2Functions, (value & 0x3F00u) >> 8); }
