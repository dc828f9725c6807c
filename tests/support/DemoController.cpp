#include "DemoController.h"

#include "LoopbackController.h"

#include <cmath>
#include <numbers>

namespace {
quint16 word(int high, int low) { return quint16((high & 0xFF) << 8 | (low & 0xFF)); }
quint16 tenths(double v) { return quint16(qint16(std::lround(v * 10))); }

// Address words as the network block keeps them: a.b.c.d -> (b<<8)+a, (d<<8)+c.
QList<quint16> networkAddress(int a, int b, int c, int d) { return {word(b, a), word(d, c)}; }

QByteArray clockRecord(const QDateTime &now)
{
    QByteArray r(20, 0);
    const QTime t = now.time();
    const QDate d = now.date();
    r[9] = char(t.hour() & 0x1F);
    r[10] = char(t.minute() & 0x3F);
    r[11] = char(t.second() & 0x3F);
    r[12] = char((d.year() >> 8) & 0xFF);
    r[13] = char(d.year() & 0xFF);
    r[14] = char(d.month() & 0x0F);
    r[15] = char(d.day() & 0x1F);
    return r;
}

// A wind power curve: volts rising evenly, amps growing with the square.
QByteArray curve(int first, int step, bool square)
{
    QByteArray r(16, 0);
    for (int i = 0; i < 16; ++i)
        r[i] = char(square ? std::min(255, (i * i * step) / 4) : first + i * step);
    return r;
}
} // namespace

namespace DemoController {

void load(LoopbackController &c, quint16 modbusPort, const QDateTime &now)
{
    c.setRegister(4101, word(2, 150)); // hardware revision 2, 150 V model
    c.setRegisters(4102, {2024, word(3, 15)});
    c.setRegisters(4106, {word(0x4E, 0x5A), word(0x00, 0x3C), word(0x00, 0x10)});
    c.setRegisters(4109, {word(0, 1), word(127, 0)}); // 127.0.0.1
    c.setRegisters(4111, {0x614E, 0x00BC});            // device id 12345678
    c.setRegister(4137, modbusPort);
    c.setRegisters(4148, {tenths(80), tenths(28.8), tenths(27.0), tenths(30.0)});
    c.setRegisters(4153, {30, 180});
    c.setRegisters(4155, {tenths(29.5), tenths(26.0)});
    c.setRegister(4158, 1);
    c.setRegister(4199, tenths(40)); // input current limit
    c.setRegisters(4162, {60, 90, 0x000B}); // equalize, MPPT mode: solar, active
    c.setRegisters(4210, {word('E', 'D'), word('O', 'M'), 0, 0}); // "DEMO"
    c.setRegister(4245, 24);
    c.setRegister(4246, tenths(4.0));
    c.setRegister(4248, 400);
    c.setRegister(4249, tenths(25.2));
    c.setRegister(4250, 95);          // battery efficiency, %
    c.setRegister(4326, 1);           // Modbus address
    c.setRegister(4379, tenths(25.0)); // temperature window

    // Version block: application and network revisions, 32-bit, low word first.
    c.setRegisters(16385, {1, 1, quint16(APP_REVISION), 0, 1000, 0});

    QList<quint16> network{0x0003}; // DHCP, web access
    network << networkAddress(127, 0, 0, 1) << networkAddress(127, 0, 0, 1)
            << networkAddress(255, 0, 0, 0) << networkAddress(127, 0, 0, 1)
            << networkAddress(0, 0, 0, 0);
    c.setRegisters(20481, network);

    c.setDeviceFile(4, 0, curve(20, 4, false));
    c.setDeviceFile(4, 1, curve(0, 3, true));
    advance(c, 0, now);
}

void advance(LoopbackController &c, double s, const QDateTime &now)
{
    // A slow day: input and charge current swing over ten minutes.
    const double sun = 0.75 + 0.25 * std::sin(s * 2 * std::numbers::pi / 600);
    const double batteryV = 26.4 + 0.6 * sun + 0.05 * std::sin(s / 7);
    const double batteryA = 30.0 * sun;
    const double inputV = 92.0 + 6.0 * std::sin(s / 45);
    const double watts = batteryV * batteryA;
    const double todayKwh = 1.2 + s * 0.0002;
    const quint32 totalKwhTenths = 18250 + quint32(s / 180);

    c.setRegisters(4115, {tenths(batteryV), tenths(inputV), tenths(batteryA), tenths(todayKwh),
                          quint16(std::lround(watts)), word(4, 0), tenths(watts / inputV)});
    c.setRegister(4122, tenths(inputV + 20));
    c.setRegister(4125, quint16(40 + s / 90));
    c.setRegisters(4126, {quint16(totalKwhTenths), quint16(totalKwhTenths >> 16)});
    c.setRegisters(4132, {tenths(24.0 + sun), tenths(33.0 + 8 * sun), tenths(30.0 + 4 * sun)});
    c.setRegister(4276, tenths(batteryV));
    c.setDeviceFile(7, 0, clockRecord(now));
}

QByteArray announcementDatagram(const QHostAddress &address, quint16 port)
{
    const quint32 ip = address.toIPv4Address();
    QByteArray d(6, 0);
    d[0] = char(ip >> 24);
    d[1] = char(ip >> 16);
    d[2] = char(ip >> 8);
    d[3] = char(ip);
    d[4] = char(port & 0xFF);
    d[5] = char(port >> 8);
    return d;
}

} // namespace DemoController
