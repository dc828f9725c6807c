#include "modules/VantrelRegisterConversions.h"

#include <QStringList>

#include <initializer_list>

#include "controls/RegisterNumbers.h"
#include "utils/NumberConversion.h"

using NumberConversion::toUint32;
using NumberConversion::toWord;
namespace R = RegisterNumbers;

namespace {

// Only the low 16 bits of a value reach the controller.
void appendWord(WritePayload &payload, quint32 word)
{
    payload.data.append(char((word >> 8) & 0xFFu));
    payload.data.append(char(word & 0xFFu));
}

WritePayload words(uint baseRegister, std::initializer_list<quint32> values)
{
    WritePayload payload;
    payload.baseRegister = baseRegister;
    payload.data.reserve(qsizetype(values.size() * 2));
    for (quint32 value : values)
        appendWord(payload, value);
    return payload;
}

WritePayload oneWord(uint reg, double value) { return words(reg, {toWord(value)}); }

// Tenths from a value whose fraction is dropped first (whole amps).
quint32 wholeTimesTen(double value) { return toUint32(value) * 10u; }

// Tenths from a real, cut toward zero after scaling.
quint32 timesTen(double value) { return toWord(value * 10.0); }

WritePayload listWords(uint baseRegister, const QList<double> &values, qsizetype registers)
{
    WritePayload payload;
    payload.baseRegister = baseRegister;
    for (qsizetype i = 0; i < values.size() && i < registers; ++i)
        appendWord(payload, toWord(values[i]));
    return payload;
}

// One dotted address as the two words the controller keeps: (b << 8) + a and
// (d << 8) + c. A missing second or fourth octet counts as 0; a missing first
// or third octet makes its whole word 0.
void appendAddress(WritePayload &payload, const QString &address)
{
    const QStringList parts = address.split(u'.');
    const auto octet = [&parts](qsizetype i) {
        return i < parts.size() ? NumberConversion::leadingInteger(parts[i]) : std::nullopt;
    };
    for (qsizetype low = 0; low < 4; low += 2) {
        const auto first = octet(low);
        const quint32 second = octet(low + 1).value_or(0);
        appendWord(payload, first ? (second << 8) + *first : 0u);
    }
}

quint32 bitIf(bool on, quint32 bit) { return on ? bit : 0u; }

} // namespace

using C = VantrelRegisterConversions;

WritePayload C::MpptModeToRegister4164(double mode) { return oneWord(R::MPPT_MODE, mode); }
WritePayload C::MppvToRegister4192(double tenthsOfVolt) { return oneWord(R::MPP_VOLTS, tenthsOfVolt); }
WritePayload C::SweepIntervalToRegister4197(double seconds) { return oneWord(R::SWEEP_INTERVAL, seconds); }
WritePayload C::MinSwpVoltageToRegister4198(double tenthsOfVolt) { return oneWord(R::MINIMUM_SWEEP_VOLTS, tenthsOfVolt); }
WritePayload C::SweepDepthToRegister4200(double depth) { return oneWord(R::SWEEP_DEPTH, depth); }
WritePayload C::MpptPercentVocToRegister4204(double percent) { return oneWord(R::MPP_PERCENT_VOC, percent); }
WritePayload C::AbsorbTimeToRegister4154(double seconds) { return oneWord(R::MAXIMUM_ABSORB_TIME, seconds); }
WritePayload C::EqRetryToRegisters4159(double days) { return oneWord(R::EQUALIZE_RETRY_DAYS, days); }
WritePayload C::BattNominalVToRegister4245(double volts) { return oneWord(R::BATTERY_NOMINAL_VOLTS, volts); }
WritePayload C::EndAmpsToRegister4246(double tenthsOfAmp) { return oneWord(R::ENDING_AMPS, tenthsOfAmp); }
WritePayload C::RebulkToRegister4249(double tenthsOfVolt) { return oneWord(R::REBULK_VOLTS, tenthsOfVolt); }
WritePayload C::DaysBtwnBulkToRegister4252(double days) { return oneWord(R::DAYS_BETWEEN_BULK, days); }
WritePayload C::druvelCapacityToReg4248(double ampHours) { return oneWord(R::BATTERY_CAPACITY, ampHours); }
WritePayload C::druvelEffToReg4250(double percent) { return oneWord(R::BATTERY_EFFICIENCY, percent); }
WritePayload C::ledModeToReg4207(double mode) { return oneWord(R::LED_MODE, mode); }
WritePayload C::usbModeToReg4146(double mode) { return oneWord(R::USB_COMM_MODE, mode); }
WritePayload C::ModbusPortToRegister4137(double port) { return oneWord(R::MODBUS_TCP_PORT, port); }

WritePayload C::PortToReg4137(const QString &port)
{
    return words(R::MODBUS_TCP_PORT, {NumberConversion::leadingInteger(port).value_or(0)});
}

WritePayload C::mbAddrToReg4326(double address) { return oneWord(R::MODBUS_ADDRESS, address); }
WritePayload C::FmeToRegisters4334(double value) { return oneWord(R::FOLLOW_ME, value); }

WritePayload C::OutCurrentToRegister4148(double amps) { return words(R::OUTPUT_CURRENT_LIMIT, {wholeTimesTen(amps)}); }
WritePayload C::MaxSwpInptCurrentToRegister4199(double amps) { return words(R::INPUT_CURRENT_LIMIT, {wholeTimesTen(amps)}); }
WritePayload C::TempCompWindowTo4379(double degrees) { return words(R::TEMP_COMP_WINDOW, {timesTen(degrees)}); }
WritePayload C::druvelCompensateReg4380(double percent) { return words(R::AH_COMPENSATION, {timesTen(percent)}); }

WritePayload C::MaxMinLimits4155_4156(double maximumVolts, double minimumVolts)
{
    return words(R::TEMP_COMP_MAXIMUM_VOLTS, {timesTen(maximumVolts), timesTen(minimumVolts)});
}

WritePayload C::BattStageVoltsToRegister4149_4151(double absorb, double floatVolts, double equalize)
{
    return words(R::ABSORB_VOLTS, {toWord(absorb), toWord(floatVolts), toWord(equalize)});
}

WritePayload C::AbsorbTimeToRegister4153_4154(double minimum, double maximum)
{
    return words(4153, {toWord(minimum), toWord(maximum)});
}

WritePayload C::EqTimeToRegisters4162_4163(double seconds, double intervalDays)
{
    return words(R::EQUALIZE_TIME, {toWord(seconds), toWord(intervalDays)});
}

WritePayload C::OffsetToRegisters4189_4190(double batteryOffset, double inputOffset)
{
    return words(R::BATTERY_VOLTS_OFFSET, {toWord(batteryOffset), toWord(inputOffset)});
}

WritePayload C::BatteryParametersToRegisters4148_4159(const QList<double> &values)
{
    return listWords(R::OUTPUT_CURRENT_LIMIT, values, R::EQUALIZE_RETRY_DAYS - R::OUTPUT_CURRENT_LIMIT + 1);
}

WritePayload C::BattParamsToRegisters4244_4249(const QList<double> &values)
{
    return listWords(4244, values, R::REBULK_VOLTS - 4244 + 1);
}

WritePayload C::TempCompto4157(double compensationPerCell, bool compensateEqualize)
{
    // The editor shows the compensation as a negative number; the register
    // keeps its magnitude in tenths.
    return words(R::TEMP_COMP_VALUE, {(toUint32(-10.0 * compensationPerCell) & 0x7Fu) | bitIf(compensateEqualize, 0x80u)});
}

WritePayload C::ArcFaultToRegister4183(bool mode, double time, double sensitivity)
{
    return words(R::ARC_FAULT, {bitIf(mode, 0x80u) | ((toUint32(time) & 7u) << 4) | (toUint32(sensitivity) & 15u)});
}

WritePayload C::AuxSettingsToRegisters4165_4182(const AuxRegisterSettings &s)
{
    const quint32 functions = (s.aux1Func & 0x3Fu) | ((s.aux1Enable << 6) & 0xC0u) | ((s.aux2Func << 8) & 0x3F00u)
                              | ((s.aux2Enable << 14) & 0xC000u);
    // 4170, 4171 and 4180 are not aux settings; they always go out all ones.
    return words(R::AUX_FUNCTIONS, {functions,          toWord(s.Aux1VoltsLoAbs), toWord(s.Aux1DelayT),
                        toWord(s.Aux1HoldT), toWord(s.Aux2PwmVwidth),  0xFFFFu,
                        0xFFFFu,             toWord(s.Aux1VoltsHiAbs), toWord(s.Aux2VoltsHiAbs),
                        toWord(s.Aux1VoltsLoRel), toWord(s.Aux1VoltsHiRel), toWord(s.Aux2VoltsLoRel),
                        toWord(s.Aux2VoltsHiRel), toWord(s.Aux1VoltsLoPv),  toWord(s.Aux1VoltsHiPv),
                        0xFFFFu,             toWord(s.Aux2VoltsHiPv),  toWord(s.FanSpeed1PwmCompare)});
}

// The cached 4160 carries 4161 in its upper half; only the low word goes out.
WritePayload C::ForceWriteToEEPROM4160(double current) { return words(R::FORCE_FLAGS, {toUint32(current) | 0x0004u}); }
WritePayload C::ForceFloat4160(double current) { return words(R::FORCE_FLAGS, {toUint32(current) | 0x0020u}); }
WritePayload C::ForceBulk4160(double current) { return words(R::FORCE_FLAGS, {toUint32(current) | 0x0040u}); }
WritePayload C::ForceEqualize4160(double current) { return words(R::FORCE_FLAGS, {toUint32(current) | 0x0080u}); }
WritePayload C::ClearEqualize4160(double current) { return words(R::FORCE_FLAGS, {toUint32(current) & ~0x0080u}); }
WritePayload C::ForceNite4160(double current) { return words(R::FORCE_FLAGS, {toUint32(current) | 0x0100u}); }

WritePayload C::EnableAutoDlyReset4186(double current)
{
    return words(R::ENABLE_FLAGS_2, {toUint32(current) | Register4186AutoDlyReset});
}

WritePayload C::Aux2AcDcToRegisters4186(double bit, double current)
{
    return words(R::ENABLE_FLAGS_2, {(toUint32(current) & ~Register4186DCbrindorEn) | toUint32(bit)});
}

WritePayload C::EndAmpsDruvelToReg4186(bool flag, double current)
{
    return words(R::ENABLE_FLAGS_2,
                 {(toUint32(current) & ~Register4186EndAmpDruvelFlag) | bitIf(flag, Register4186EndAmpDruvelFlag)});
}

WritePayload C::Enable3ToReg4182(quint32 bits, quint32 mask, double current)
{
    return words(R::ENABLE_FLAGS_3, {(toUint32(current) & ~mask) | bits});
}

WritePayload C::FeaturesToRegisters4186_4187(bool groundFaultEnable, bool arcFaultEnable, bool ocpEnable,
                                             bool openILimit, bool routing2Enable, bool dcBrindorEn,
                                             bool autoDlyReset, bool partialShadingEnable, bool wasteNotPkRespF,
                                             bool battTempNetEn, bool defCon4ErrEn2, bool pwmLowMaxFlag,
                                             bool vbatRegSlowFlag, bool endAmpDruvelFlag, bool bumpWindI,
                                             bool divrsnAbsEqTmrEn, bool stayOnWhileZeroEn, bool vpvTargetCmdEn,
                                             bool logAtNiteEn, double current4187, double current4186)
{
    constexpr quint32 named4186 = Register4186DCbrindorEn | Register4186AutoDlyReset
                                  | Register4186PartialShadingEnable | Register4186WasteNotPkRespF
                                  | Register4186BattTempNetEn | Register4186DefCon4ErrEn2 | Register4186PwmLowMaxFlag
                                  | Register4186VbatRegSlowFlag | Register4186EndAmpDruvelFlag | Register4186BumpWindI
                                  | Register4186DivrsnAbsEqTmrEn | Register4186StayOnWhileZeroEn
                                  | Register4186VpvTargetCmdEn | Register4186LogAtNiteEn;
    constexpr quint32 named4187 = Register4187GroundFaultEnable | Register4187ArcFaultEnable | Register4187OCPEnable
                                  | Register4187OpenILimit | Register4187Routing2Enable;
    static_assert(named4186 == 0x7FFDu && named4187 == 0x8243u);

    const quint32 word4186 = (toUint32(current4186) & ~named4186) | bitIf(dcBrindorEn, Register4186DCbrindorEn)
                             | bitIf(autoDlyReset, Register4186AutoDlyReset)
                             | bitIf(partialShadingEnable, Register4186PartialShadingEnable)
                             | bitIf(wasteNotPkRespF, Register4186WasteNotPkRespF)
                             | bitIf(battTempNetEn, Register4186BattTempNetEn)
                             | bitIf(defCon4ErrEn2, Register4186DefCon4ErrEn2)
                             | bitIf(pwmLowMaxFlag, Register4186PwmLowMaxFlag)
                             | bitIf(vbatRegSlowFlag, Register4186VbatRegSlowFlag)
                             | bitIf(endAmpDruvelFlag, Register4186EndAmpDruvelFlag)
                             | bitIf(bumpWindI, Register4186BumpWindI)
                             | bitIf(divrsnAbsEqTmrEn, Register4186DivrsnAbsEqTmrEn)
                             | bitIf(stayOnWhileZeroEn, Register4186StayOnWhileZeroEn)
                             | bitIf(vpvTargetCmdEn, Register4186VpvTargetCmdEn)
                             | bitIf(logAtNiteEn, Register4186LogAtNiteEn);
    const quint32 word4187 = (toUint32(current4187) & ~named4187)
                             | bitIf(groundFaultEnable, Register4187GroundFaultEnable)
                             | bitIf(arcFaultEnable, Register4187ArcFaultEnable) | bitIf(ocpEnable, Register4187OCPEnable)
                             | bitIf(openILimit, Register4187OpenILimit)
                             | bitIf(routing2Enable, Register4187Routing2Enable);
    return words(R::ENABLE_FLAGS_2, {word4186, word4187});
}

WritePayload C::NameToReg4210(const QString &name)
{
    constexpr qsizetype nameLength = 8;
    QByteArray bytes = name.left(nameLength).toLatin1();
    bytes.append(nameLength - bytes.size(), '\0');
    WritePayload payload;
    payload.baseRegister = R::UNIT_NAME;
    for (qsizetype i = 0; i < nameLength; i += 2)
        appendWord(payload, (quint32(quint8(bytes[i + 1])) << 8) | quint8(bytes[i]));
    return payload;
}

WritePayload C::NetworkToReg20481(double addressType, double webAccess, const QString &ip, const QString &gateway,
                                  const QString &subnet, const QString &dns1, const QString &dns2)
{
    WritePayload payload = words(R::NETWORK_SETTINGS, {toUint32(addressType) | toUint32(webAccess)});
    for (const QString *address : {&ip, &gateway, &subnet, &dns1, &dns2})
        appendAddress(payload, *address);
    return payload;
}

WritePayload C::PasswToReg20492(const QString &code)
{
    const quint32 value = NumberConversion::leadingInteger(code).value_or(0);
    return words(R::UNLOCK_CODE, {value >> 16, value & 0xFFFFu});
}

QByteArray C::TimeToFileWrite(int hour, int minute, int second, int day, int month, int year)
{
    QByteArray record(CLOCK_RECORD_LENGTH, '\0');
    const auto put = [&record](int index, quint32 value) { record[index] = char(value); };
    put(9, quint32(hour) & 0x1Fu);
    put(10, quint32(minute) & 0x3Fu);
    put(11, quint32(second) & 0x3Fu);
    put(12, (quint32(year) >> 8) & 0xFFu);
    put(13, quint32(year) & 0xFFu);
    put(14, quint32(month) & 0x0Fu);
    put(15, quint32(day) & 0x1Fu);
    return record;
}
