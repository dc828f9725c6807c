#pragma once

#include "QuennickSettings.h"
#include "events/VantrelEvent.h"

// A static entry was deleted: the root drops the device at its address and
// port. Bubbles.
class DisconnectEvent : public VantrelEvent
{
public:
    static inline const QString DISCONNECT = QStringLiteral("DisconnectEvent");

    explicit DisconnectEvent(const StaticAddressEntry &entry)
        : VantrelEvent(DISCONNECT, true), _ipAddr(entry.ipAddress), _port(entry.port)
    {
    }
    DisconnectEvent *clone() const override { return new DisconnectEvent(*this); }

    const QString &ipAddr() const { return _ipAddr; }
    const QString &port() const { return _port; } // as typed, text

protected:
    DisconnectEvent(const DisconnectEvent &) = default;

private:
    QString _ipAddr;
    QString _port;
};
