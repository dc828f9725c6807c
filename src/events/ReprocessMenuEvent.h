#pragma once

#include "events/VantrelEvent.h"

// Asks the monitor view to enable or disable its page buttons again by the
// shown menu's MenuActive. Bubbles; no payload.
class ReprocessMenuEvent : public VantrelEvent
{
public:
    static inline const QString REPROCESS_MENU = QStringLiteral("REPROCESS_MENU");

    explicit ReprocessMenuEvent(const QString &type = REPROCESS_MENU) : VantrelEvent(type, true) {}
    ReprocessMenuEvent *clone() const override { return new ReprocessMenuEvent(*this); }

protected:
    ReprocessMenuEvent(const ReprocessMenuEvent &) = default;
};
