#pragma once

#include "events/VantrelEvent.h"

// A device name was picked in the name switcher: show that device's
// dashboard. Does not bubble unless asked (the root listens on the switcher).
class VantrelSwitchPanelEvent : public VantrelEvent
{
public:
    static inline const QString SWITCH_PANELS = QStringLiteral("SWITCH_PANELS");

    explicit VantrelSwitchPanelEvent(const QString &type = SWITCH_PANELS, bool bubbles = false)
        : VantrelEvent(type, bubbles)
    {
    }
    VantrelSwitchPanelEvent *clone() const override { return new VantrelSwitchPanelEvent(*this); }

    QString toPanel; // a device name

protected:
    VantrelSwitchPanelEvent(const VantrelSwitchPanelEvent &) = default;
};
