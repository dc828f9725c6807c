#pragma once

#include <QString>
#include <QtGlobal>

// Texts of the controller's charge stage (register 4120, high byte) and of
// its reason for resting (register 4275).
class VantrelBatteryStage
{
public:
    VantrelBatteryStage() = delete;

    static inline const QString BATT_STAGE_RESTING = QStringLiteral("RESTING");
    static inline const QString BATT_STAGE_ABSORB = QStringLiteral("ABSORB");
    static inline const QString BATT_STAGE_BULK_MPPT = QStringLiteral("BULK MPPT");
    static inline const QString BATT_STAGE_FLOAT = QStringLiteral("FLOAT");
    static inline const QString BATT_STAGE_FLOAT_MPPT = QStringLiteral("FLOAT MPPT");
    // Stages 7 and 18 show the same text.
    static inline const QString BATT_STAGE_EQUALIZE_SS = QStringLiteral("EQ MPPT");
    static inline const QString BATT_STAGE_KALVOC = QStringLiteral("KALVOC");
    static inline const QString BATT_STAGE_EQ_MPPT = QStringLiteral("EQ MPPT");
    static inline const QString BATT_STAGE_ERROR = QStringLiteral("ERROR");

    // Any code without a stage is "ERROR".
    static QString GetStage(quint32 code);
    // "<code>:<reason>", for example "4:Input Voltage Lower than Battery Voltage".
    static QString GetRestingReason(quint32 code);
};
