#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <array>

// The alerts one controller's dashboard can show: 21 single-bit ids, each
// with a class, an icon name and a tooltip, and the display object that shows
// it while it is set. The set knows nothing of registers or of the screen:
// the dashboard makes and removes the display objects and records them here.
//
// Icon names (the dashboard maps each to its image): "temperature",
// "memory", "input-lower", "limit", "shorted-sensor", "defcon", "battery",
// "input-high", "arc-fault", "ground-fault", "partial-shade", "low-light",
// "kalvoc", "snow", "lock", "clock".
//
// An id that is not one of the 21 is never set: IsSet and Set give false,
// Clear and GetDisplayObject nothing, and the texts are empty.
class VantrelError
{
public:
    static inline const QString ALERT_CLASS_ERROR = QStringLiteral("ALERT_CLASS_ERROR");
    static inline const QString ALERT_CLASS_WARNING = QStringLiteral("ALERT_CLASS_WARNING");
    static inline const QString ALERT_CLASS_INFO = QStringLiteral("ALERT_CLASS_INFO");

    // 16, 32 and 262144 are not alerts.
    static constexpr quint32 ALERT_VANTREL_TEMP = 0x000001;
    static constexpr quint32 ALERT_EEPROM = 0x000002;
    static constexpr quint32 ALERT_PV_LOWER_THAN_OUT = 0x000004;
    static constexpr quint32 ALERT_CURRENT_LIMIT = 0x000008;
    static constexpr quint32 ALERT_SHORTED_TEMP = 0x000040;
    static constexpr quint32 ALERT_DEFCON_3 = 0x000080;
    static constexpr quint32 ALERT_DEFCON_4 = 0x000100;
    static constexpr quint32 ALERT_INSANE_BAT_CURRENT = 0x000200;
    static constexpr quint32 ALERT_FET_TEMP = 0x000400;
    static constexpr quint32 ALERT_NEG_CURRENT_LIMIT = 0x000800;
    static constexpr quint32 ALERT_BAT_UNDER_8V = 0x001000;
    static constexpr quint32 ALERT_PV_TOO_HIGH = 0x002000;
    static constexpr quint32 ALERT_BAT_V_TOO_HIGH = 0x004000;
    static constexpr quint32 ALERT_ARC_FAULT = 0x008000;
    static constexpr quint32 ALERT_GROUND_FAULT = 0x010000;
    static constexpr quint32 ALERT_PARTIAL_SHADE = 0x020000;
    static constexpr quint32 ALERT_LOW_LIGHT = 0x080000;
    static constexpr quint32 ALERT_KALVOC = 0x100000;
    static constexpr quint32 ALERT_SNOWMELT = 0x200000;
    static constexpr quint32 ALERT_LOCKED = 0x400000;
    static constexpr quint32 ALERT_TIME = 0x800000;

    static constexpr int ALERT_COUNT = 21;

    struct Entry
    {
        quint32 id = 0;
        QString icon;
        // Set while it holds an object; an object deleted elsewhere clears it.
        QPointer<QObject> active;
        QString type;
        QString tooltip;
    };

    VantrelError();

    bool IsSet(quint32 id) const;
    // Records the object (replacing any earlier one) and tells whether the
    // alert was set before. Nothing is added to or removed from the screen.
    bool Set(quint32 id, QObject *object);
    // The object that showed the alert, or nullptr when it was clear; the
    // caller removes it from the screen.
    QObject *Clear(quint32 id);
    // The set alerts of the class, in ascending id order.
    QList<const Entry *> Get(const QString &alertClass) const;
    bool AnySet(const QString &alertClass) const;
    QObject *GetDisplayObject(quint32 id) const;
    QString GetIcon(quint32 id) const;
    QString GetTooltip(quint32 id) const;
    QString AlertClass(quint32 id) const;

private:
    Entry *find(quint32 id);
    const Entry *find(quint32 id) const;

    std::array<Entry, ALERT_COUNT> _alerts;
};
