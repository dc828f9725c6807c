#pragma once

#include <QtGlobal>

// Registers are numbered from 1 as the controller documents them (4101,
// 16385, 20481); the Modbus PDU carries the number minus 1. This is the only
// place that converts between the two.
namespace RegisterNumber {
constexpr quint16 toWireAddress(uint registerNumber) { return quint16(registerNumber - 1); }
constexpr uint fromWireAddress(quint16 address) { return uint(address) + 1; }
}
