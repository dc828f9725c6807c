#pragma once

#include "events/VantrelEvent.h"

// A theme colour was picked (Config menu); bubbles to the root, which gives it
// to the name switcher and every status panel.
class VantrelColorChangeEvent : public VantrelEvent
{
public:
    static inline const QString COLOR_CHANGED = QStringLiteral("COLOR_CHANGED");

    explicit VantrelColorChangeEvent(const QString &type = COLOR_CHANGED, quint32 rgb = 0)
        : VantrelEvent(type, true), color(rgb)
    {
    }
    VantrelColorChangeEvent *clone() const override { return new VantrelColorChangeEvent(*this); }

    quint32 color; // RGB

protected:
    VantrelColorChangeEvent(const VantrelColorChangeEvent &) = default;
};
