#pragma once

#include <QString>

// The status panel's public texts: aspects, row icon statuses and
// connection states. Kept apart from the widget so code without widgets
// (the device container, the poll loop) can name them too.
struct StatusPanelStates
{

    static inline const QString STATUS_PANEL_ASPECT_NONE = QStringLiteral("none");
    static inline const QString STATUS_PANEL_ASPECT_MINI = QStringLiteral("mini");
    static inline const QString STATUS_PANEL_ASPECT_SMALL = QStringLiteral("small");
    // Spelled so: the settings file and the root use this text.
    static inline const QString STATUS_PANEL_ASPECT_MEDIUM = QStringLiteral("meduim");
    static inline const QString STATUS_PANEL_ASPECT_LARGE = QStringLiteral("large");

    static inline const QString STATUS_OKAY = QStringLiteral("STATUS_OKAY");
    static inline const QString STATUS_WARNING = QStringLiteral("STATUS_WARNING");
    static inline const QString STATUS_ERROR = QStringLiteral("STATUS_ERROR");
    static inline const QString STATUS_NEUTRAL = QStringLiteral("STATUS_NEUTRAL");
    static inline const QString STATUS_CONNECTING = QStringLiteral("STATUS_CONNECTING");
    static inline const QString STATUS_BUSY = QStringLiteral("STATUS_BUSY");
    static inline const QString STATUS_DISABLED = QStringLiteral("STATUS_DISABLED");

    static inline const QString STATE_MONITORING = QStringLiteral("STATE_MONITORING");
    static inline const QString STATE_WAITING_FOR_VANTREL = QStringLiteral("STATE_WAITING_FOR_VANTREL");
    static inline const QString STATE_CONNECTING = QStringLiteral("STATE_CONNECTING");
    static inline const QString STATE_SYNCHRONIZING = QStringLiteral("STATE_SYNCHRONIZING");
    static inline const QString STATE_ERROR = QStringLiteral("STATE_ERROR");
    static inline const QString STATE_BUSY = QStringLiteral("STATE_BUSY");
    static inline const QString STATE_DISABLED = QStringLiteral("STATE_DISABLED");

};
