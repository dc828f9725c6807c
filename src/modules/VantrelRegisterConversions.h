#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "modules/WritePayload.h"

// How the controller packs settings into its holding registers: the flag bits
// of registers 4187, 4186 and 4182, decoders that take a field out of a
// register value, and encoders that turn settings into the exact words to
// write. Every name ends in the register number(s) it serves.
//
// Decoders take any unsigned 32-bit value and use only their bits, so a value
// that carries the next register in its upper half, or a word that arrived as
// a negative number, decodes like the bare 16-bit word.
//
// Encoders check no ranges and keep no state. Where several settings share a
// register the caller passes the register's current value from the register
// cache and the encoder changes only its own bits. Numeric arguments are
// doubles so that every cache value and entry converts the same way: a
// fraction is cut toward zero, a non-finite value counts as 0 and a negative
// value goes out in 16-bit two's complement.
class VantrelRegisterConversions
{
public:
    VantrelRegisterConversions() = delete;

    // Register 4187, "Enable Flags 1".
    static constexpr quint32 Register4187GroundFaultEnable = 0x0001;
    static constexpr quint32 Register4187ArcFaultEnable = 0x0002;
    static constexpr quint32 Register4187OCPEnable = 0x0040;
    static constexpr quint32 Register4187OpenILimit = 0x0200;
    static constexpr quint32 Register4187Routing2Enable = 0x8000;

    // Register 4186, "Enable Flags 2". Bits 1 and 15 have no name; every
    // encoder that rewrites 4186 carries them through unchanged.
    static constexpr quint32 Register4186DCbrindorEn = 0x0001;
    static constexpr quint32 Register4186AutoDlyReset = 0x0004;
    static constexpr quint32 Register4186PartialShadingEnable = 0x0008;
    static constexpr quint32 Register4186WasteNotPkRespF = 0x0010;
    static constexpr quint32 Register4186BattTempNetEn = 0x0020;
    static constexpr quint32 Register4186DefCon4ErrEn2 = 0x0040;
    static constexpr quint32 Register4186PwmLowMaxFlag = 0x0080;
    static constexpr quint32 Register4186VbatRegSlowFlag = 0x0100;
    static constexpr quint32 Register4186EndAmpDruvelFlag = 0x0200;
    static constexpr quint32 Register4186BumpWindI = 0x0400;
    static constexpr quint32 Register4186DivrsnAbsEqTmrEn = 0x0800;
    static constexpr quint32 Register4186StayOnWhileZeroEn = 0x1000;
    static constexpr quint32 Register4186VpvTargetCmdEn = 0x2000;
    static constexpr quint32 Register4186LogAtNiteEn = 0x4000;

    // Register 4182 carries the shunt accessory's flag beside the fan value.
    static constexpr quint32 Register4182DruvelAhBlkClrF = 0x2000;

    // The two aux outputs' fields of register 4165.
    struct AuxSettings
    {
        quint32 aux1Func = 0;   // bits 0-5
        quint32 aux1Enable = 0; // bits 6-7: 0 off, 1 auto, 2 on, 3 undefined
        quint32 aux2Func = 0;   // bits 8-13
        quint32 aux2Enable = 0; // bits 14-15
    };

    // The arc-fault fields of register 4183.
    struct ArcFault
    {
        quint32 mode = 0; // bit 7
        quint32 time = 0; // bits 4-6
        quint32 sens = 0; // bits 0-3
    };

    // Everything AuxSettingsToRegisters4165_4182 writes, already scaled by the
    // caller (volts and times in tenths, the PWM width unscaled).
    struct AuxRegisterSettings : AuxSettings
    {
        double Aux1VoltsLoAbs = 0;
        double Aux1DelayT = 0;
        double Aux1HoldT = 0;
        double Aux2PwmVwidth = 0;
        double Aux1VoltsHiAbs = 0;
        double Aux2VoltsHiAbs = 0;
        double Aux1VoltsLoRel = 0;
        double Aux1VoltsHiRel = 0;
        double Aux2VoltsLoRel = 0;
        double Aux2VoltsHiRel = 0;
        double Aux1VoltsLoPv = 0;
        double Aux1VoltsHiPv = 0;
        double Aux2VoltsHiPv = 0;
        double FanSpeed1PwmCompare = 0;
    };

    // Decoders.
    static constexpr quint32 UnitType4101(quint32 value) { return value & 0xFFu; }
    static constexpr quint32 PcbRev4101(quint32 value) { return (value >> 8) & 0xFFu; }
    // The cache already shifts register 4120 right by 8.
    static constexpr quint32 ChargeState4120(quint32 value) { return value & 0xFFu; }
    static constexpr double TempCompValue4157(quint32 value) { return double(value & 0x7Fu) / 10.0; }
    static constexpr bool TempCompFlag4157(quint32 value) { return (value & 0x80u) != 0; }
    static constexpr AuxSettings AuxSettings4165(quint32 value)
    {
        return AuxSettings{value & 0x3Fu, (value & 0xC0u) >> 6, (value & 0x3F00u) >> 8, (value & 0xC000u) >> 14};
    }
    static constexpr ArcFault Register4183ToArcFault(quint32 value)
    {
        return ArcFault{(value & 0x80u) >> 7, (value >> 4) & 7u, value & 15u};
    }

    // One word, written as given (the caller supplies the controller's unit).
    static WritePayload MpptModeToRegister4164(double mode);
    static WritePayload MppvToRegister4192(double tenthsOfVolt);
    static WritePayload SweepIntervalToRegister4197(double seconds);
    static WritePayload MinSwpVoltageToRegister4198(double tenthsOfVolt);
    static WritePayload SweepDepthToRegister4200(double depth);
    static WritePayload MpptPercentVocToRegister4204(double percent);
    static WritePayload AbsorbTimeToRegister4154(double seconds);
    static WritePayload EqRetryToRegisters4159(double days);
    static WritePayload BattNominalVToRegister4245(double volts);
    static WritePayload EndAmpsToRegister4246(double tenthsOfAmp);
    static WritePayload RebulkToRegister4249(double tenthsOfVolt);
    static WritePayload DaysBtwnBulkToRegister4252(double days);
    static WritePayload druvelCapacityToReg4248(double ampHours);
    static WritePayload druvelEffToReg4250(double percent);
    static WritePayload ledModeToReg4207(double mode);
    static WritePayload usbModeToReg4146(double mode);
    static WritePayload ModbusPortToRegister4137(double port);
    static WritePayload PortToReg4137(const QString &port);
    static WritePayload mbAddrToReg4326(double address);
    static WritePayload FmeToRegisters4334(double value);

    // Scaled to tenths here.
    static WritePayload OutCurrentToRegister4148(double amps);
    static WritePayload MaxSwpInptCurrentToRegister4199(double amps);
    static WritePayload TempCompWindowTo4379(double degrees);
    static WritePayload druvelCompensateReg4380(double percent);
    static WritePayload MaxMinLimits4155_4156(double maximumVolts, double minimumVolts);

    // Several words, written as given.
    static WritePayload BattStageVoltsToRegister4149_4151(double absorb, double floatVolts, double equalize);
    static WritePayload AbsorbTimeToRegister4153_4154(double minimum, double maximum);
    static WritePayload EqTimeToRegisters4162_4163(double seconds, double intervalDays);
    static WritePayload OffsetToRegisters4189_4190(double batteryOffset, double inputOffset);
    // At most the twelve registers 4148-4159; further elements are dropped.
    static WritePayload BatteryParametersToRegisters4148_4159(const QList<double> &values);
    // At most the six registers 4244-4249; further elements are dropped.
    static WritePayload BattParamsToRegisters4244_4249(const QList<double> &values);

    // Packed words.
    static WritePayload TempCompto4157(double compensationPerCell, bool compensateEqualize);
    static WritePayload ArcFaultToRegister4183(bool mode, double time, double sensitivity);
    static WritePayload AuxSettingsToRegisters4165_4182(const AuxRegisterSettings &settings);

    // Read-modify-write of the register's current value.
    static WritePayload ForceWriteToEEPROM4160(double current);
    static WritePayload ForceFloat4160(double current);
    static WritePayload ForceBulk4160(double current);
    static WritePayload ForceEqualize4160(double current);
    static WritePayload ClearEqualize4160(double current);
    static WritePayload ForceNite4160(double current);
    static WritePayload EnableAutoDlyReset4186(double current);
    static WritePayload Aux2AcDcToRegisters4186(double bit, double current);
    static WritePayload EndAmpsDruvelToReg4186(bool flag, double current);
    static WritePayload Enable3ToReg4182(quint32 bits, quint32 mask, double current);
    // Two words at 4186: 4186 then 4187, each with the named switches
    // replaced by the arguments and every other bit kept.
    static WritePayload FeaturesToRegisters4186_4187(bool groundFaultEnable, bool arcFaultEnable, bool ocpEnable,
                                                     bool openILimit, bool routing2Enable, bool dcBrindorEn,
                                                     bool autoDlyReset, bool partialShadingEnable,
                                                     bool wasteNotPkRespF, bool battTempNetEn, bool defCon4ErrEn2,
                                                     bool pwmLowMaxFlag, bool vbatRegSlowFlag, bool endAmpDruvelFlag,
                                                     bool bumpWindI, bool divrsnAbsEqTmrEn, bool stayOnWhileZeroEn,
                                                     bool vpvTargetCmdEn, bool logAtNiteEn, double current4187,
                                                     double current4186);

    // Texts and addresses.
    // Four words at 4210-4213: up to 8 characters, padded with NUL, first of
    // each pair in the low byte. Characters past the eighth are dropped so the
    // clock registers behind the name are never overwritten; a character
    // outside Latin-1 goes out as '?'.
    static WritePayload NameToReg4210(const QString &name);
    // Eleven words at 20481: address type OR web access, then the IP,
    // gateway, subnet and two DNS addresses, two words each.
    static WritePayload NetworkToReg20481(double addressType, double webAccess, const QString &ip,
                                          const QString &gateway, const QString &subnet, const QString &dns1,
                                          const QString &dns2);
    // The unlock code as typed; the upper 16 bits go to 20492, the lower to
    // 20493 (the reverse of how the register table reads 32-bit pairs).
    static WritePayload PasswToReg20492(const QString &code);

    // The 20-byte clock record for device file 7 at address 0.
    static constexpr int CLOCK_RECORD_LENGTH = 20;
    static QByteArray TimeToFileWrite(int hour, int minute, int second, int day, int month, int year);
};
