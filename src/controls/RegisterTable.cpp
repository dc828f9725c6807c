#include "RegisterTable.h"

#include "controls/RegisterNumbers.h"

namespace {

namespace R = RegisterNumbers;

enum class Shape { W, Tenths, HighByte, DoubleWord, DoubleWordTenths, Text };

struct Row
{
    uint reg;
    RegisterType type;
    Shape shape;
    const char16_t *name;
};

QString ref(uint reg) { return QStringLiteral("&") + QString::number(reg); }

// The formulas that build a text, given in full.
RegisterConversion textFormula(uint reg)
{
    const QString dot = QStringLiteral("'.'");
    const QString colon = QStringLiteral("':'");
    switch (reg) {
    case 4102:
        return {{ref(4103), dot, ref(4103), dot, ref(4102)},
                {"uLSB", "+", "+", "uMSB", "+", "+", "+"}, {}};
    case 4106: {
        RegisterConversion c;
        const uint words[] = {4108, 4107, 4106};
        for (uint w : words) {
            for (const char *half : {"uMSB", "uLSB"}) {
                if (!c.values.isEmpty())
                    c.values << colon;
                c.values << ref(w);
                if (!c.operators.isEmpty())
                    c.operators << "+" << "+";
                c.operators << half << "uHEX";
            }
        }
        c.operators << "+";
        return c;
    }
    case 4109:
        return {{ref(4110), dot, ref(4110), dot, ref(4109), dot, ref(4109)},
                {"uMSB", "+", "+", "uLSB", "+", "+", "uMSB", "+", "+", "uLSB", "+"}, {}};
    case R::UNIT_NAME: {
        RegisterConversion c;
        for (uint w = R::UNIT_NAME; w < R::UNIT_NAME + R::UNIT_NAME_REGISTERS; ++w) {
            c.values << ref(w) << ref(w);
            c.operators << "uLSB" << "uCHR" << "+" << "uMSB" << "uCHR" << "+";
        }
        c.values << QStringLiteral("0");
        c.operators << "uCHR" << "+";
        return c;
    }
    default: // the network block's addresses: low byte first
        return {{ref(reg), dot, ref(reg), dot, ref(reg + 1), dot, ref(reg + 1)},
                {"uLSB", "+", "+", "uMSB", "+", "+", "uLSB", "+", "+", "uMSB", "+"}, {}};
    }
}

RegisterConversion formula(const Row &row)
{
    const uint r = row.reg;
    switch (row.shape) {
    case Shape::W:
        return {{ref(r)}, {"="}, {}};
    case Shape::Tenths:
        return {{ref(r), "10"}, {"=", "/"}, {}};
    case Shape::HighByte:
        return {{ref(r), "8"}, {"=", ">>"}, {}};
    case Shape::DoubleWord:
        return {{ref(r + 1), "16", ref(r)}, {"=", "<<", "+"}, {}};
    case Shape::DoubleWordTenths:
        return {{ref(r + 1), "16", ref(r), "10"}, {"=", "<<", "+", "/"}, {}};
    case Shape::Text:
        return textFormula(r);
    }
    return {};
}

RegisterEntry::Op parseOperator(const QString &op)
{
    using Op = RegisterEntry::Op;
    static const QHash<QString, Op> known = {
        {"uMSB", Op::UMsb}, {"uLSB", Op::ULsb}, {"uHEX", Op::UHex}, {"uCHR", Op::UChr},
        {"=", Op::Assign},  {"+", Op::Add},     {"-", Op::Sub},     {"*", Op::Mul},
        {"/", Op::Div},     {"<<", Op::Shl},    {">>", Op::Shr},    {"MSB", Op::Msb},
        {"LSB", Op::Lsb},
    };
    if (auto it = known.find(op); it != known.end())
        return *it;
    return op.startsWith(u'u') ? Op::UUnknown : Op::Nop;
}

RegisterEntry::Operand parseOperand(const QString &value)
{
    using Kind = RegisterEntry::OperandKind;
    if (value.startsWith(u'&'))
        return {Kind::Register, value.mid(1).toLongLong(), {}};
    if (value.startsWith(u'\''))
        return {Kind::Text, 0, value.mid(1, value.size() - 2)};
    return {Kind::Integer, value.toLongLong(), {}};
}

template <std::size_t N>
RegisterConversionTable build(const Row (&rows)[N])
{
    RegisterConversionTable table;
    table.reserve(N);
    for (const Row &row : rows) {
        RegisterEntry e;
        e.type = row.type;
        e.conversion = formula(row);
        e.conversion.name = QString::fromUtf16(row.name);
        for (const QString &v : e.conversion.values)
            e.operands.push_back(parseOperand(v));
        for (const QString &op : e.conversion.operators)
            e.ops.push_back(parseOperator(op));
        table.insert(row.reg, std::move(e));
    }
    return table;
}

const Row kMainRows[] = {
    {4101, RegisterType::UInt, Shape::W, u"UNIT_ID"},
    {4102, RegisterType::String, Shape::Text, u"UNIT_SW_DATE"},
    {4104, RegisterType::UInt, Shape::W, u"InfoFlagsBits3"},
    {4106, RegisterType::String, Shape::Text, u"UNIT_MAC_Address"},
    {4109, RegisterType::String, Shape::Text, u"UNIT_IP_Address"},
    {4111, RegisterType::UInt, Shape::DoubleWord, u"UNIT_Device_ID"},
    {4114, RegisterType::UInt, Shape::W, u"RestartTimerms"},
    {4115, RegisterType::Number, Shape::Tenths, u"Battery Voltage"},
    {4116, RegisterType::Number, Shape::Tenths, u"Input Voltage"},
    {4117, RegisterType::Number, Shape::Tenths, u"Battery Current"},
    {4118, RegisterType::Number, Shape::Tenths, u"kWh"},
    {4119, RegisterType::Number, Shape::W, u"Watts"},
    {4120, RegisterType::UInt, Shape::HighByte, u"Charge Stage"},
    {4121, RegisterType::Number, Shape::Tenths, u"Input Current"},
    {4122, RegisterType::Number, Shape::Tenths, u"LastVoc"},
    {4123, RegisterType::Number, Shape::Tenths, u""},
    {4124, RegisterType::Number, Shape::W, u"MatchPointShadow"},
    {4125, RegisterType::Number, Shape::W, u"Amp Hours"},
    {4126, RegisterType::UInt, Shape::DoubleWordTenths, u"Total kWh"},
    {4128, RegisterType::UInt, Shape::DoubleWord, u"Total Amp Hours"},
    {4130, RegisterType::UInt, Shape::W, u"InfoFlagsBits1"},
    {4131, RegisterType::UInt, Shape::W, u"InfoFlagsBits2"},
    {4132, RegisterType::Number, Shape::Tenths, u"Battery Temperature"},
    {4133, RegisterType::Number, Shape::Tenths, u"FET Temperature"},
    {4134, RegisterType::Number, Shape::Tenths, u"PCB Temperature"},
    {4135, RegisterType::Number, Shape::W, u"NiteMinutesNoPwr"},
    {R::MODBUS_TCP_PORT, RegisterType::UInt, Shape::W, u"ModbusTCPPort"},
    {4138, RegisterType::Number, Shape::W, u"TimeMinutesFloatToday"},
    {4139, RegisterType::Number, Shape::W, u"AbsorbTime"},
    {4140, RegisterType::Number, Shape::W, u"DaysSinceLastFloat"},
    {4141, RegisterType::Number, Shape::W, u"PWM"},
    {4142, RegisterType::Number, Shape::W, u"SunRiseTodayMsrd"},
    {4143, RegisterType::Number, Shape::W, u"Equalize Time"},
    {R::USB_COMM_MODE, RegisterType::UInt, Shape::W, u"USB Comm Mode"},
    {4147, RegisterType::Number, Shape::W, u"NoDoubleClickTimer"},
    {R::OUTPUT_CURRENT_LIMIT, RegisterType::Number, Shape::Tenths, u"Battery output Current Limit"},
    {R::ABSORB_VOLTS, RegisterType::Number, Shape::Tenths, u"Absorb Set Point Voltage"},
    {R::FLOAT_VOLTS, RegisterType::Number, Shape::Tenths, u"Float Voltage Set Point"},
    {R::EQUALIZE_VOLTS, RegisterType::Number, Shape::Tenths, u"Equalize Voltage Set Point"},
    {4152, RegisterType::Number, Shape::W, u"Sliding Current Limit"},
    {4153, RegisterType::Number, Shape::W, u"Minimum Absorb Time"},
    {R::MAXIMUM_ABSORB_TIME, RegisterType::Number, Shape::W, u"Maximum Absorb Time"},
    {R::TEMP_COMP_MAXIMUM_VOLTS, RegisterType::Number, Shape::Tenths, u"Maximum Battery Temperature Compensation Voltage"},
    {R::TEMP_COMP_MINIMUM_VOLTS, RegisterType::Number, Shape::Tenths, u"Minimum Battery Temperature Compensation Voltage"},
    {R::TEMP_COMP_VALUE, RegisterType::UInt, Shape::W, u"Battery Temp Comp Value for each 2V cell"},
    {4158, RegisterType::Number, Shape::W, u"Battery Type"},
    {R::EQUALIZE_RETRY_DAYS, RegisterType::Number, Shape::W, u"Equalize Retry Days"},
    {R::FORCE_FLAGS, RegisterType::UInt, Shape::DoubleWord, u"Force Flag Bits"},
    {R::EQUALIZE_TIME, RegisterType::UInt, Shape::W, u"Equalize Time"},
    {R::EQUALIZE_INTERVAL_DAYS, RegisterType::UInt, Shape::W, u"Equalize Interval Days"},
    {R::MPPT_MODE, RegisterType::UInt, Shape::W, u"Mppt Mode"},
    {R::AUX_FUNCTIONS, RegisterType::UInt, Shape::W, u"Aux 1 and 2 Function"},
    {R::AUX1_VOLTS_LO_ABS, RegisterType::Number, Shape::Tenths, u"Aux1VoltsLoAbs"},
    {R::AUX1_DELAY_TIME, RegisterType::UInt, Shape::W, u"Aux1DelayT"},
    {R::AUX1_HOLD_TIME, RegisterType::UInt, Shape::W, u"Aux1HoldT"},
    {R::AUX2_PWM_WIDTH, RegisterType::Number, Shape::W, u"Aux2PwmVwidth"},
    {R::AUX1_VOLTS_HI_ABS, RegisterType::Number, Shape::Tenths, u"Aux1VoltsHiAbs"},
    {R::AUX2_VOLTS_HI_ABS, RegisterType::Number, Shape::Tenths, u"Aux2VoltsHiAbs"},
    {R::AUX1_VOLTS_LO_REL, RegisterType::Number, Shape::Tenths, u"Aux1VoltsLoRel"},
    {R::AUX1_VOLTS_HI_REL, RegisterType::Number, Shape::Tenths, u"Aux1VoltsHiRel"},
    {R::AUX2_VOLTS_LO_REL, RegisterType::Number, Shape::Tenths, u"Aux2VoltsLoRel"},
    {R::AUX2_VOLTS_HI_REL, RegisterType::Number, Shape::Tenths, u"Aux2VoltsHiRel"},
    {R::AUX1_VOLTS_LO_PV, RegisterType::Number, Shape::Tenths, u"Aux1VoltsLoPv"},
    {R::AUX1_VOLTS_HI_PV, RegisterType::Number, Shape::Tenths, u"Aux1VoltsHiPv"},
    {R::AUX2_VOLTS_HI_PV, RegisterType::Number, Shape::Tenths, u"Aux2VoltsHiPv"},
    {R::ENABLE_FLAGS_3, RegisterType::Number, Shape::W, u"FanSpeed1PwmCompare"},
    {R::ARC_FAULT, RegisterType::UInt, Shape::W, u"ArcFaultSenstvty"},
    {R::ENABLE_FLAGS_2, RegisterType::UInt, Shape::W, u"Enable Flags 2"},
    {R::ENABLE_FLAGS_1, RegisterType::UInt, Shape::W, u"Enable Flags 1"},
    {4188, RegisterType::UInt, Shape::W, u"PWM Offset"},
    {R::BATTERY_VOLTS_OFFSET, RegisterType::Number, Shape::Tenths, u"Vbatt Offset"},
    {R::INPUT_VOLTS_OFFSET, RegisterType::Number, Shape::Tenths, u"Vpv Offset"},
    {4191, RegisterType::UInt, Shape::W, u"VpvTargetRd"},
    {R::MPP_VOLTS, RegisterType::UInt, Shape::Tenths, u"VpvTargetWr"},
    {4193, RegisterType::UInt, Shape::W, u"VbattGainAdj"},
    {4194, RegisterType::UInt, Shape::W, u"VpvGainAdj"},
    {4195, RegisterType::UInt, Shape::W, u"IbattGainAdj"},
    {4196, RegisterType::UInt, Shape::W, u"IpvGainAdj"},
    {R::SWEEP_INTERVAL, RegisterType::UInt, Shape::W, u"LgcySweepIntervalSecs"},
    {R::MINIMUM_SWEEP_VOLTS, RegisterType::Number, Shape::Tenths, u"MinSwpVoltage"},
    {R::INPUT_CURRENT_LIMIT, RegisterType::Number, Shape::Tenths, u"MaxSwpVocPercentage"},
    {R::SWEEP_DEPTH, RegisterType::UInt, Shape::W, u"SweepDepth"},
    {4201, RegisterType::UInt, Shape::W, u"PrePwmConnectOffsetAdjSS"},
    {4202, RegisterType::UInt, Shape::W, u"BrindorMaxVoltage"},
    {4203, RegisterType::UInt, Shape::W, u"WindNumberOfPoles"},
    {R::MPP_PERCENT_VOC, RegisterType::UInt, Shape::W, u"MppPercentVoc"},
    {4205, RegisterType::UInt, Shape::W, u"WindTableToUse"},
    {4206, RegisterType::UInt, Shape::W, u"WindTableLearn"},
    {R::LED_MODE, RegisterType::UInt, Shape::W, u"LED Mode"},
    {R::UNIT_NAME, RegisterType::String, Shape::Text, u"Unit Name"},
    {4214, RegisterType::UInt, Shape::DoubleWord, u"CTIME0"},
    {4216, RegisterType::UInt, Shape::DoubleWord, u"CTIME1"},
    {4218, RegisterType::UInt, Shape::W, u"CTIME2"},
    {4219, RegisterType::UInt, Shape::W, u"BaudRateStopStartEtc"},
    {4220, RegisterType::UInt, Shape::W, u"RemoteMenuMode"},
    {4221, RegisterType::UInt, Shape::W, u"RemoteButtons"},
    {4222, RegisterType::UInt, Shape::W, u"VbatOvrshootSenstvty"},
    {4223, RegisterType::UInt, Shape::W, u"VpvStartupDeltaSS"},
    {4224, RegisterType::UInt, Shape::W, u"PreVoc"},
    {4225, RegisterType::UInt, Shape::W, u"Vt2PwmDiff"},
    {4226, RegisterType::UInt, Shape::W, u"VauxA2Dinput"},
    {4231, RegisterType::UInt, Shape::W, u"VocRD"},
    {4236, RegisterType::UInt, Shape::W, u"AbsorbTime"},
    {4237, RegisterType::UInt, Shape::W, u"AntiClickSenstvty"},
    {4238, RegisterType::UInt, Shape::W, u"SiestaTime"},
    {4239, RegisterType::UInt, Shape::W, u"SiestaAbortVocAdj"},
    {4240, RegisterType::UInt, Shape::DoubleWord, u"flagsRD"},
    {4244, RegisterType::UInt, Shape::W, u"VbattRegSetPTmpComp"},
    {R::BATTERY_NOMINAL_VOLTS, RegisterType::Number, Shape::W, u"VbattNominal"},
    {R::ENDING_AMPS, RegisterType::UInt, Shape::Tenths, u"EndingAmps"},
    {4247, RegisterType::UInt, Shape::W, u"EndingSoc"},
    {R::BATTERY_CAPACITY, RegisterType::UInt, Shape::W, u"BattCapacityAhrs"},
    {R::REBULK_VOLTS, RegisterType::UInt, Shape::Tenths, u"RebulkVolts"},
    {R::BATTERY_EFFICIENCY, RegisterType::UInt, Shape::W, u"BattAhrEfficiency"},
    {4251, RegisterType::UInt, Shape::W, u"BattMonSOC"},
    {R::DAYS_BETWEEN_BULK, RegisterType::UInt, Shape::W, u"BattMonAmps"},
    {4253, RegisterType::UInt, Shape::W, u"BattMonAHefficiency"},
    {4257, RegisterType::UInt, Shape::DoubleWord, u"RebulkTimerSec"},
    {4264, RegisterType::UInt, Shape::DoubleWord, u"Voc_Qualify_Timer_1ms"},
    {4266, RegisterType::Number, Shape::Tenths, u"MinVpvTurnOn"},
    {4272, RegisterType::UInt, Shape::W, u"RestartTimerms"},
    {4273, RegisterType::UInt, Shape::W, u"Ibatt"},
    {4275, RegisterType::UInt, Shape::W, u"ReasonForResting"},
    {4276, RegisterType::Number, Shape::Tenths, u"Output Vbatt"},
    {4278, RegisterType::UInt, Shape::DoubleWord, u"Typeint"},
    {4280, RegisterType::UInt, Shape::W, u"MinLogZeroNdx"},
    {4281, RegisterType::UInt, Shape::W, u"LogValueRead"},
    {4282, RegisterType::UInt, Shape::W, u"PkHoldVdTcapVpvStamp"},
    {4283, RegisterType::UInt, Shape::W, u"VpvTargetRd"},
    {4284, RegisterType::UInt, Shape::W, u"SwpDeepTimeoutSec"},
    {4285, RegisterType::UInt, Shape::W, u"TESTSHORT3"},
    {4286, RegisterType::UInt, Shape::W, u"LowWatts"},
    {4287, RegisterType::UInt, Shape::W, u"WindLowWatts"},
    {4288, RegisterType::UInt, Shape::W, u"WindWindowWattsRef"},
    {4289, RegisterType::UInt, Shape::W, u"WindowWattsRO"},
    {4290, RegisterType::UInt, Shape::W, u"WindTimeOutRef"},
    {4291, RegisterType::UInt, Shape::W, u"WindTimeOut2Ref"},
    {4292, RegisterType::UInt, Shape::W, u"WindTimeOut"},
    {4293, RegisterType::UInt, Shape::W, u"WindTimeOut2"},
    {4294, RegisterType::UInt, Shape::W, u"MinVpvTurnOn"},
    {4295, RegisterType::UInt, Shape::W, u"VpvB4TurnOff"},
    {4296, RegisterType::UInt, Shape::W, u"HydroSwpAmps10Time6"},
    {4297, RegisterType::UInt, Shape::W, u"EndingAmpsTimerSec"},
    {4298, RegisterType::UInt, Shape::W, u"PkAmpsOverLimitHi"},
    {4299, RegisterType::UInt, Shape::W, u"PkAmpsOverLimitLo"},
    {4300, RegisterType::UInt, Shape::W, u"FactoryVbattOffset"},
    {4301, RegisterType::UInt, Shape::W, u"WindPowerTableV+0"},
    {4302, RegisterType::UInt, Shape::W, u"WindPowerTableV+1"},
    {4303, RegisterType::UInt, Shape::W, u"WindPowerTableV+2"},
    {4304, RegisterType::UInt, Shape::W, u"WindPowerTableV+3"},
    {4305, RegisterType::UInt, Shape::W, u"WindPowerTableV+4"},
    {4306, RegisterType::UInt, Shape::W, u"WindPowerTableV+5"},
    {4307, RegisterType::UInt, Shape::W, u"WindPowerTableV+6"},
    {4308, RegisterType::UInt, Shape::W, u"WindPowerTableV+7"},
    {4309, RegisterType::UInt, Shape::W, u"WindPowerTableI+0"},
    {4310, RegisterType::UInt, Shape::W, u"WindPowerTableI+1"},
    {4311, RegisterType::UInt, Shape::W, u"WindPowerTableI+2"},
    {4312, RegisterType::UInt, Shape::W, u"WindPowerTableI+3"},
    {4313, RegisterType::UInt, Shape::W, u"WindPowerTableI+4"},
    {4314, RegisterType::UInt, Shape::W, u"WindPowerTableI+5"},
    {4315, RegisterType::UInt, Shape::W, u"WindPowerTableI+6"},
    {4316, RegisterType::UInt, Shape::W, u"WindPowerTableI+7"},
    {4317, RegisterType::UInt, Shape::W, u"UNIT_Reserved"},
    {4318, RegisterType::UInt, Shape::W, u"PkAmpsOverTrip"},
    {4319, RegisterType::UInt, Shape::W, u"UNIT_Reserved"},
    {4320, RegisterType::UInt, Shape::W, u"tvlp_revision"},
    {4321, RegisterType::UInt, Shape::DoubleWord, u"ReadRamAddress"},
    {4323, RegisterType::UInt, Shape::DoubleWord, u"ReadRamDataRO"},
    {4325, RegisterType::UInt, Shape::W, u"UNIT_Reserved"},
    {R::MODBUS_ADDRESS, RegisterType::UInt, Shape::W, u"VantrelModbusAddr"},
    {4327, RegisterType::UInt, Shape::W, u"BatteryTempPassedT"},
    {4328, RegisterType::UInt, Shape::DoubleWord, u"iFlagsRO"},
    {4330, RegisterType::UInt, Shape::W, u"ModbusControl"},
    {4331, RegisterType::UInt, Shape::W, u"VantrelFmePassedBits"},
    {4332, RegisterType::UInt, Shape::W, u"WindSynchA"},
    {4333, RegisterType::UInt, Shape::W, u"WindSynchV"},
    {R::FOLLOW_ME, RegisterType::UInt, Shape::W, u"FollowMePassRefS"},
    {4335, RegisterType::UInt, Shape::W, u"SchedTimer03"},
    {4336, RegisterType::UInt, Shape::W, u"SchedTimer04"},
    {4337, RegisterType::UInt, Shape::W, u"SchedTimer05"},
    {4338, RegisterType::UInt, Shape::W, u"SchedTimer06"},
    {4339, RegisterType::UInt, Shape::W, u"SchedTimer07"},
    {4340, RegisterType::UInt, Shape::W, u"SchedTimer08"},
    {4341, RegisterType::UInt, Shape::W, u"SchedTimer09"},
    {4342, RegisterType::UInt, Shape::W, u"SchedTimer10"},
    {4343, RegisterType::UInt, Shape::W, u"SchedTimer11"},
    {4344, RegisterType::UInt, Shape::W, u"SchedTimer12"},
    {4345, RegisterType::UInt, Shape::W, u"SchedTimer13"},
    {4346, RegisterType::UInt, Shape::W, u"SchedTimer14"},
    {4347, RegisterType::UInt, Shape::W, u"SchedTimer15"},
    {4348, RegisterType::UInt, Shape::W, u"SchedTimer16"},
    {4349, RegisterType::UInt, Shape::W, u"SchedTimer17"},
    {4350, RegisterType::UInt, Shape::W, u"SchedTimer18"},
    {4351, RegisterType::UInt, Shape::W, u"SchedTimer19"},
    {4352, RegisterType::UInt, Shape::W, u"SchedTimer20"},
    {4353, RegisterType::UInt, Shape::W, u"SchedTimer21"},
    {4354, RegisterType::UInt, Shape::W, u"SchedTimer22"},
    {4355, RegisterType::UInt, Shape::W, u"SchedTimer23"},
    {4365, RegisterType::UInt, Shape::DoubleWord, u"DruvelAmpHourPAadj"},
    {4367, RegisterType::UInt, Shape::DoubleWord, u"DruvelAmpHourNAadj"},
    {4369, RegisterType::UInt, Shape::DoubleWord, u"DruvelAmpHourAadj"},
    {4371, RegisterType::Number, Shape::Tenths, u"DruvelCurrent32Signed"},
    {4372, RegisterType::UInt, Shape::W, u"DruvelRawCrcAndtemp"},
    {4373, RegisterType::UInt, Shape::W, u"BattMonSOC"},
    {4374, RegisterType::UInt, Shape::W, u"DruvelAmpHourChrg"},
    {4375, RegisterType::UInt, Shape::W, u"DruvelAmpHourChrgadj"},
    {4376, RegisterType::UInt, Shape::W, u"DruvelAmpHourDisChrgadj"},
    {4377, RegisterType::UInt, Shape::W, u"DruvelAmpHourRemaing"},
    {4378, RegisterType::UInt, Shape::W, u"DruvelAmpHourDisChrg"},
    {R::TEMP_COMP_WINDOW, RegisterType::Number, Shape::Tenths, u"BatCapacityTrefMBus"},
    {R::AH_COMPENSATION, RegisterType::Number, Shape::Tenths, u"DruvelBatAhrCompPcntMBus"},
    {4381, RegisterType::UInt, Shape::W, u"UNIT_Reserved"},
    {4382, RegisterType::UInt, Shape::W, u"UNIT_Reserved"},
    {4383, RegisterType::UInt, Shape::W, u"UNIT_Reserved"},
    {4384, RegisterType::UInt, Shape::W, u"UNIT_Reserved"},
};

const Row kVersionRows[] = {
    {16385, RegisterType::UInt, Shape::W, u"app_version"},
    {16386, RegisterType::UInt, Shape::W, u"net_version"},
    {16387, RegisterType::UInt, Shape::DoubleWord, u"app_rev"},
    {16389, RegisterType::UInt, Shape::DoubleWord, u"net_rev"},
};

const Row kNetworkRows[] = {
    {R::NETWORK_SETTINGS, RegisterType::UInt, Shape::W, u"settings"},
    {R::IP_ADDRESS, RegisterType::String, Shape::Text, u"IP Address"},
    {R::GATEWAY_ADDRESS, RegisterType::String, Shape::Text, u"Gateway Address"},
    {R::SUBNET_MASK, RegisterType::String, Shape::Text, u"Subnet"},
    {R::PRIMARY_DNS, RegisterType::String, Shape::Text, u"Primary DNS"},
    {R::SECONDARY_DNS, RegisterType::String, Shape::Text, u"Secondary DNS"},
};

} // namespace

namespace RegisterTables {

const RegisterConversionTable &main()
{
    static const RegisterConversionTable table = build(kMainRows);
    return table;
}

const RegisterConversionTable &version()
{
    static const RegisterConversionTable table = build(kVersionRows);
    return table;
}

const RegisterConversionTable &network()
{
    static const RegisterConversionTable table = build(kNetworkRows);
    return table;
}

} // namespace RegisterTables
