#include "modules/VantrelBatteryStage.h"

QString VantrelBatteryStage::GetStage(quint32 code)
{
    switch (code) {
    case 0: return BATT_STAGE_RESTING;
    case 3: return BATT_STAGE_ABSORB;
    case 4: return BATT_STAGE_BULK_MPPT;
    case 5: return BATT_STAGE_FLOAT;
    case 6: return BATT_STAGE_FLOAT_MPPT;
    case 7: return BATT_STAGE_EQUALIZE_SS;
    case 10: return BATT_STAGE_KALVOC;
    case 18: return BATT_STAGE_EQ_MPPT;
    default: return BATT_STAGE_ERROR;
    }
}

QString VantrelBatteryStage::GetRestingReason(quint32 code)
{
    const char *reason = "Unknown";
    switch (code) {
    case 1: case 5: case 11: case 12: case 14: case 15: reason = "Low Light"; break;
    case 2: reason = "Battery Current Re-Calc"; break;
    case 3: case 9: reason = "Negative Current"; break;
    case 4: reason = "Input Voltage Lower than Battery Voltage"; break;
    case 6: reason = "FET Temp High"; break;
    case 7: reason = "Ground Fault"; break;
    case 8: reason = "Arc Fault"; break;
    case 10: reason = "Very Low Battery Voltage"; break;
    case 13: reason = "Suspicious Voc jump"; break;
    case 16: reason = "MPPT Mode is OFF"; break;
    case 17: case 18: case 19: reason = "Input Voltage is too high"; break;
    case 22: reason = "Battery Voltage is too high"; break;
    case 25: reason = "Battery overshoot"; break;
    case 26: reason = "Abrupt Modbus Change"; break;
    case 27: reason = "Bridge Center High R132"; break;
    case 28: reason = "Relay Error"; break;
    case 29: reason = "Reload Wind Curve"; break;
    default: break;
    }
    return QString::number(code) + u':' + QLatin1String(reason);
}
