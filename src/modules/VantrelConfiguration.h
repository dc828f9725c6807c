#pragma once

#include "controls/TvdModbusDescriptor.h"
#include "utils/Amf3.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// One known device's entry in the settings' device list, kept under its
// device id. A plain record; its fields are stored in this order.
struct VantrelConfiguration
{
    static inline const QString CLASS_NAME = QStringLiteral("VantrelConfiguration");

    quint32 powerScale = 0; // kept with the entry; nothing uses it
    // The identity the device's connection was made with (shared with its
    // transport); none until the root sets it.
    TvdModbusDescriptorIpPtr descriptor;
    double chartStartTimestamp = std::numeric_limits<double>::quiet_NaN(); // ms since 1970 UTC
    double chartDuration = std::numeric_limits<double>::quiet_NaN();       // seconds
    std::optional<QList<uint>> chartRegister;
    std::optional<QString> chartType; // "Line", "Bar", "Round" or "Sketch"
    std::optional<QString> serialNumber; // kept with the entry; nothing uses it
    bool enabled = false;

    Amf3::ObjectPtr ToAmf3() const;
    // The entry an AMF3 object holds; nothing when the value is no record. A
    // member of the wrong kind takes its default. Each problem is added to
    // `problems`, named from `where`.
    static std::optional<VantrelConfiguration> FromAmf3(const Amf3::Value &value, const QString &where,
                                                        QStringList *problems);

    // The descriptor's unit type is stored as the model record it stands for
    // (the model's fields); read back, the record, or the type text that
    // earlier files hold, gives the type text that builds the same model.
    static Amf3::ObjectPtr DescriptorToAmf3(const TvdModbusDescriptorIp &descriptor);
    static TvdModbusDescriptorIpPtr DescriptorFromAmf3(const Amf3::ObjectPtr &object, const QString &where,
                                                       QStringList *problems);
    static Amf3::ObjectPtr UnitTypeToAmf3(const QString &typeText);
    static QString UnitTypeFromAmf3(const Amf3::Value &value, const QString &where, QStringList *problems);
};
