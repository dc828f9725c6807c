#pragma once

#include "events/VantrelEvent.h"

// A device's name was changed by the user (NAME_CHANGED) or first read after a
// connection (NAME_FOUND); bubbles to the root.
class VantrelNameChangeEvent : public VantrelEvent
{
public:
    static inline const QString NAME_CHANGED = QStringLiteral("NAME_CHANGED");
    static inline const QString NAME_FOUND = QStringLiteral("NAME_FOUND");

    explicit VantrelNameChangeEvent(const QString &type = NAME_CHANGED, QString name = {})
        : VantrelEvent(type, true), newName(std::move(name))
    {
    }
    VantrelNameChangeEvent *clone() const override { return new VantrelNameChangeEvent(*this); }

    QString newName;

protected:
    VantrelNameChangeEvent(const VantrelNameChangeEvent &) = default;
};
