#include "modules/VantrelError.h"

#include <algorithm>

namespace {

struct AlertDefinition
{
    quint32 id;
    const QString *type;
    const char *icon;
    const char *tooltip;
};

using E = VantrelError;

// In ascending id order, so that lookups can bisect and Get lists in order.
const std::array<AlertDefinition, E::ALERT_COUNT> &definitions()
{
    static const std::array<AlertDefinition, E::ALERT_COUNT> table{{
        {E::ALERT_VANTREL_TEMP, &E::ALERT_CLASS_ERROR, "temperature", "Vantrel Overtemperature"},
        {E::ALERT_EEPROM, &E::ALERT_CLASS_ERROR, "memory", "EEPROM error"},
        {E::ALERT_PV_LOWER_THAN_OUT, &E::ALERT_CLASS_INFO, "input-lower", "Input Voltage Lower than Output Voltage"},
        {E::ALERT_CURRENT_LIMIT, &E::ALERT_CLASS_WARNING, "limit", "Current Limit Reached"},
        {E::ALERT_SHORTED_TEMP, &E::ALERT_CLASS_WARNING, "shorted-sensor", "Temperature Sensor Shorted"},
        {E::ALERT_DEFCON_3, &E::ALERT_CLASS_ERROR, "defcon", "DEFCON 3: FET Error"},
        {E::ALERT_DEFCON_4, &E::ALERT_CLASS_ERROR, "defcon", "DEFCON 4: FET Drive Error"},
        {E::ALERT_INSANE_BAT_CURRENT, &E::ALERT_CLASS_ERROR, "battery", "Insane Battery Current"},
        {E::ALERT_FET_TEMP, &E::ALERT_CLASS_ERROR, "temperature", "FET Overtemperature"},
        {E::ALERT_NEG_CURRENT_LIMIT, &E::ALERT_CLASS_ERROR, "limit", "Negative Current Limit Reached"},
        {E::ALERT_BAT_UNDER_8V, &E::ALERT_CLASS_ERROR, "battery", "Battery Voltage Less Than 8 Volts"},
        {E::ALERT_PV_TOO_HIGH, &E::ALERT_CLASS_ERROR, "input-high", "Input Voltage Too High"},
        {E::ALERT_BAT_V_TOO_HIGH, &E::ALERT_CLASS_ERROR, "battery", "Battery Voltage Too High"},
        {E::ALERT_ARC_FAULT, &E::ALERT_CLASS_ERROR, "arc-fault", "Arc Fault: Electrical Arc Detected"},
        {E::ALERT_GROUND_FAULT, &E::ALERT_CLASS_ERROR, "ground-fault", "Ground Fault"},
        {E::ALERT_PARTIAL_SHADE, &E::ALERT_CLASS_WARNING, "partial-shade", "Partial Shading Detected"},
        {E::ALERT_LOW_LIGHT, &E::ALERT_CLASS_INFO, "low-light", "Low Light"},
        {E::ALERT_KALVOC, &E::ALERT_CLASS_WARNING, "kalvoc", "Kalvoc Engaged"},
        {E::ALERT_SNOWMELT, &E::ALERT_CLASS_INFO, "snow", "Snow Melting Mode Engaged"},
        {E::ALERT_LOCKED, &E::ALERT_CLASS_INFO, "lock", "Ethernet Configuration Lock"},
        {E::ALERT_TIME, &E::ALERT_CLASS_WARNING, "clock", "Vantrel Time is more than 10 minutes out of sync with PC"},
    }};
    return table;
}

} // namespace

VantrelError::VantrelError()
{
    const auto &table = definitions();
    for (std::size_t i = 0; i < table.size(); ++i) {
        Entry &entry = _alerts[i];
        entry.id = table[i].id;
        entry.icon = QString::fromLatin1(table[i].icon);
        entry.type = *table[i].type;
        entry.tooltip = QString::fromLatin1(table[i].tooltip);
    }
}

VantrelError::Entry *VantrelError::find(quint32 id)
{
    return const_cast<Entry *>(std::as_const(*this).find(id));
}

const VantrelError::Entry *VantrelError::find(quint32 id) const
{
    const auto it = std::lower_bound(_alerts.begin(), _alerts.end(), id,
                                     [](const Entry &entry, quint32 key) { return entry.id < key; });
    return it != _alerts.end() && it->id == id ? &*it : nullptr;
}

bool VantrelError::IsSet(quint32 id) const
{
    const Entry *entry = find(id);
    return entry && entry->active;
}

bool VantrelError::Set(quint32 id, QObject *object)
{
    Entry *entry = find(id);
    if (!entry)
        return false;
    const bool wasSet = !entry->active.isNull();
    entry->active = object;
    return wasSet;
}

QObject *VantrelError::Clear(quint32 id)
{
    Entry *entry = find(id);
    if (!entry || !entry->active)
        return nullptr;
    QObject *object = entry->active;
    entry->active.clear();
    return object;
}

QList<const VantrelError::Entry *> VantrelError::Get(const QString &alertClass) const
{
    QList<const Entry *> set;
    for (const Entry &entry : _alerts) {
        if (entry.active && entry.type == alertClass)
            set.append(&entry);
    }
    return set;
}

bool VantrelError::AnySet(const QString &alertClass) const
{
    return std::any_of(_alerts.begin(), _alerts.end(),
                       [&alertClass](const Entry &entry) { return entry.active && entry.type == alertClass; });
}

QObject *VantrelError::GetDisplayObject(quint32 id) const
{
    const Entry *entry = find(id);
    return entry ? entry->active.data() : nullptr;
}

QString VantrelError::GetIcon(quint32 id) const
{
    const Entry *entry = find(id);
    return entry ? entry->icon : QString();
}

QString VantrelError::GetTooltip(quint32 id) const
{
    const Entry *entry = find(id);
    return entry ? entry->tooltip : QString();
}

QString VantrelError::AlertClass(quint32 id) const
{
    const Entry *entry = find(id);
    return entry ? entry->type : QString();
}
