#pragma once

#include "events/VantrelEvent.h"

// A status row's delete button was pressed; bubbles to the root.
class RemoveEvent : public VantrelEvent
{
public:
    static inline const QString REMOVE = QStringLiteral("REMOVEEVENT");

    // The type is always REMOVE, whatever is passed.
    explicit RemoveEvent(const QString & = {}) : VantrelEvent(REMOVE, true) {}
    RemoveEvent *clone() const override { return new RemoveEvent(*this); }

protected:
    RemoveEvent(const RemoveEvent &) = default;
};
