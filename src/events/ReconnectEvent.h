#pragma once

#include "events/VantrelEvent.h"

// The static table or the auto-detection switch changed: the root sets up
// announcement listening and the static entries again. Bubbles.
class ReconnectEvent : public VantrelEvent
{
public:
    static inline const QString RECONNECT = QStringLiteral("Reconnect");

    explicit ReconnectEvent(const QString &type = RECONNECT) : VantrelEvent(type, true) {}
    ReconnectEvent *clone() const override { return new ReconnectEvent(*this); }

protected:
    ReconnectEvent(const ReconnectEvent &) = default;
};
