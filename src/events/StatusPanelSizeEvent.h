#pragma once

#include "events/VantrelEvent.h"

// A status panel asks for the single device view or the list; does not bubble
// (the root listens on each panel).
class StatusPanelSizeEvent : public VantrelEvent
{
public:
    static inline const QString SIZE_MAXIMIZE = QStringLiteral("SIZE_MAXIMIZE");
    static inline const QString SIZE_MINIMIZE = QStringLiteral("SIZE_MINIMIZE");

    explicit StatusPanelSizeEvent(const QString &type) : VantrelEvent(type, false) {}
    StatusPanelSizeEvent *clone() const override { return new StatusPanelSizeEvent(*this); }

protected:
    StatusPanelSizeEvent(const StatusPanelSizeEvent &) = default;
};
