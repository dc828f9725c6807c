#pragma once

#include "events/VantrelEvent.h"

// The end-user agreement was accepted or declined. Bubbles.
class EULAEvent : public VantrelEvent
{
public:
    static inline const QString EULA_ACCEPT = QStringLiteral("EULA_ACCEPT");
    static inline const QString EULA_DECLINE = QStringLiteral("EULA_DECLINE");

    explicit EULAEvent(const QString &type) : VantrelEvent(type, true) {}
    EULAEvent *clone() const override { return new EULAEvent(*this); }

protected:
    EULAEvent(const EULAEvent &) = default;
};
