#pragma once

#include "events/VantrelEvent.h"

// A static entry was enabled or disabled in the Configuration dialog. Does not
// bubble unless asked (the root listens on the dialog).
class VantrelEnableEvent : public VantrelEvent
{
public:
    static inline const QString ENABLE = QStringLiteral("VANTRELENABLEEVENT_ENABLE");
    static inline const QString DISABLE = QStringLiteral("VANTRELENABLEEVENT_DISABLE");

    explicit VantrelEnableEvent(const QString &type, bool bubbles = false) : VantrelEvent(type, bubbles) {}
    VantrelEnableEvent *clone() const override { return new VantrelEnableEvent(*this); }

    QString ip; // the entry's address, ":" and port

protected:
    VantrelEnableEvent(const VantrelEnableEvent &) = default;
};
