#pragma once

// What the soak's two processes (soak and soak_server) agree on: which
// controller misbehaves and how, the device ids and the registers the
// commits write.

#include <QtGlobal>

namespace Soak {

enum class Fault {
    None,       // answers every request at once
    Stall,      // goes silent for a few seconds now and then, connection open
    Flap,       // drops its connections every so often and takes the next one
    Outage,     // stops listening for a while (connections refused), then comes back
    Exceptions, // refuses one poll block always and the commits' register half the time
    Late,       // answers some requests after a tick, some after the reply time-out
    Malformed,  // garbles every third reply in one of several ways
};

// Three controllers of every eight misbehave, the kinds spread evenly and
// interleaved with healthy ones, so that no fault sits only at the start or
// the end of the poll loop's list.
inline Fault faultOf(int index)
{
    const int column = index % 8;
    if (column != 1 && column != 3 && column != 5)
        return Fault::None;
    static constexpr Fault kinds[] = {Fault::Stall, Fault::Flap, Fault::Outage,
                                      Fault::Exceptions, Fault::Late, Fault::Malformed};
    return kinds[(index / 8 * 3 + column / 2) % 6];
}

inline const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::None: return "healthy";
    case Fault::Stall: return "stall";
    case Fault::Flap: return "flap";
    case Fault::Outage: return "outage";
    case Fault::Exceptions: return "exceptions";
    case Fault::Late: return "late";
    case Fault::Malformed: return "malformed";
    }
    return "?";
}

// Register 4111 and 4112, low word first: every controller logs into a
// directory of its own.
constexpr quint32 deviceId(int index) { return 7000000u + quint32(index); }

// A commit writes the re-bulk voltage with the commit's sequence number, so
// the controller's log shows which commits reached it, and then asks the
// controller to store its settings.
constexpr uint SETTING_REGISTER = 4249;
constexpr uint STORE_REGISTER = 4160;
// In the poll plan's third main block; refused by the Exceptions kind.
constexpr uint REFUSED_REGISTER = 4330;
// Every fourth commit is a wind power-curve write instead.
constexpr uint CURVE_DEVICE = 4;

} // namespace Soak
