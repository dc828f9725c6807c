#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>

class LoopbackController;

// Plausible contents for a loopback controller that a person points the
// application at: a 150 V model on a 24 V bank in bulk charge, firmware new
// enough for the full poll plan, values that drift slowly with time.
namespace DemoController {
constexpr quint16 DEFAULT_PORT = 1502;
constexpr quint16 ANNOUNCE_PORT = 4626;
constexpr int ANNOUNCE_INTERVAL_MS = 3000;
constexpr uint APP_REVISION = 1800;

// Fills every region and device file; `modbusPort` goes into register 4137.
void load(LoopbackController &controller, quint16 modbusPort, const QDateTime &now);
// Moves the live values to where they are `seconds` after load.
void advance(LoopbackController &controller, double seconds, const QDateTime &now);

// The announcement a controller sends: its IPv4 address (bytes 0-3, first
// part first) and its Modbus TCP port (bytes 4-5, low byte first).
QByteArray announcementDatagram(const QHostAddress &address, quint16 port);
}
