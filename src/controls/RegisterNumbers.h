#pragma once

#include <QtGlobal>

// The controller registers that the Config editor writes, by name: one-based
// numbers as the controller documents them (the address on the wire is one
// less). Each is written out here only; the register table, the poll lists,
// the encoders and the views name them from here. A block written at once is
// named by its first register and, where a page reads them one by one, its
// members.
namespace RegisterNumbers {

inline constexpr uint MODBUS_TCP_PORT = 4137;
inline constexpr uint USB_COMM_MODE = 4146;
inline constexpr uint OUTPUT_CURRENT_LIMIT = 4148;
inline constexpr uint ABSORB_VOLTS = 4149;
inline constexpr uint FLOAT_VOLTS = 4150;
inline constexpr uint EQUALIZE_VOLTS = 4151;
inline constexpr uint MAXIMUM_ABSORB_TIME = 4154;
inline constexpr uint TEMP_COMP_MAXIMUM_VOLTS = 4155;
inline constexpr uint TEMP_COMP_MINIMUM_VOLTS = 4156;
inline constexpr uint TEMP_COMP_VALUE = 4157;
inline constexpr uint EQUALIZE_RETRY_DAYS = 4159;
inline constexpr uint FORCE_FLAGS = 4160; // 32 bits, high word in the next
inline constexpr uint EQUALIZE_TIME = 4162;
inline constexpr uint EQUALIZE_INTERVAL_DAYS = 4163;
inline constexpr uint MPPT_MODE = 4164;

// The aux block, written whole from its first register.
inline constexpr uint AUX_FUNCTIONS = 4165;
inline constexpr uint AUX1_VOLTS_LO_ABS = 4166;
inline constexpr uint AUX1_DELAY_TIME = 4167;
inline constexpr uint AUX1_HOLD_TIME = 4168;
inline constexpr uint AUX2_PWM_WIDTH = 4169;
inline constexpr uint AUX1_VOLTS_HI_ABS = 4172;
inline constexpr uint AUX2_VOLTS_HI_ABS = 4173;
inline constexpr uint AUX1_VOLTS_LO_REL = 4174;
inline constexpr uint AUX1_VOLTS_HI_REL = 4175;
inline constexpr uint AUX2_VOLTS_LO_REL = 4176;
inline constexpr uint AUX2_VOLTS_HI_REL = 4177;
inline constexpr uint AUX1_VOLTS_LO_PV = 4178;
inline constexpr uint AUX1_VOLTS_HI_PV = 4179;
inline constexpr uint AUX2_VOLTS_HI_PV = 4181;
// The aux block's last word, and the third enable flags on later firmware.
inline constexpr uint ENABLE_FLAGS_3 = 4182;

inline constexpr uint ARC_FAULT = 4183;
inline constexpr uint ENABLE_FLAGS_2 = 4186;
inline constexpr uint ENABLE_FLAGS_1 = 4187;
inline constexpr uint BATTERY_VOLTS_OFFSET = 4189;
inline constexpr uint INPUT_VOLTS_OFFSET = 4190;
inline constexpr uint MPP_VOLTS = 4192;
inline constexpr uint SWEEP_INTERVAL = 4197;
inline constexpr uint MINIMUM_SWEEP_VOLTS = 4198;
inline constexpr uint INPUT_CURRENT_LIMIT = 4199;
inline constexpr uint SWEEP_DEPTH = 4200;
inline constexpr uint MPP_PERCENT_VOC = 4204;
inline constexpr uint LED_MODE = 4207;
inline constexpr uint UNIT_NAME = 4210; // four registers
inline constexpr uint UNIT_NAME_REGISTERS = 4;
inline constexpr uint BATTERY_NOMINAL_VOLTS = 4245;
inline constexpr uint ENDING_AMPS = 4246;
inline constexpr uint BATTERY_CAPACITY = 4248;
inline constexpr uint REBULK_VOLTS = 4249;
inline constexpr uint BATTERY_EFFICIENCY = 4250;
inline constexpr uint DAYS_BETWEEN_BULK = 4252;
inline constexpr uint MODBUS_ADDRESS = 4326;
inline constexpr uint FOLLOW_ME = 4334;
inline constexpr uint TEMP_COMP_WINDOW = 4379;
inline constexpr uint AH_COMPENSATION = 4380;

// The network block, written whole from its first register; each address
// takes two registers.
inline constexpr uint NETWORK_SETTINGS = 20481;
inline constexpr uint IP_ADDRESS = 20482;
inline constexpr uint GATEWAY_ADDRESS = 20484;
inline constexpr uint SUBNET_MASK = 20486;
inline constexpr uint PRIMARY_DNS = 20488;
inline constexpr uint SECONDARY_DNS = 20490;
inline constexpr uint UNLOCK_CODE = 20492; // two registers, written only

} // namespace RegisterNumbers
