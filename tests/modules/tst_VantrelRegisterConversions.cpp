#include <QtTest>

#include <array>

#include "controls/VantrelDataDictionary.h"
#include "modules/VantrelRegisterConversions.h"

using C = VantrelRegisterConversions;
using Words = QList<quint16>;

Q_DECLARE_METATYPE(WritePayload)

namespace {

Words wordsOf(const WritePayload &payload)
{
    Words words;
    for (qsizetype i = 0; i + 1 < payload.data.size(); i += 2)
        words.append(quint16((quint8(payload.data[i]) << 8) | quint8(payload.data[i + 1])));
    return words;
}

// The nineteen switches in argument order, each with the register and bit
// the controller documents for it.
struct Switch
{
    uint reg;
    quint16 bit;
};
constexpr std::array<Switch, 19> switches{{
    {4187, 0x0001}, {4187, 0x0002}, {4187, 0x0040}, {4187, 0x0200}, {4187, 0x8000},
    {4186, 0x0001}, {4186, 0x0004}, {4186, 0x0008}, {4186, 0x0010}, {4186, 0x0020},
    {4186, 0x0040}, {4186, 0x0080}, {4186, 0x0100}, {4186, 0x0200}, {4186, 0x0400},
    {4186, 0x0800}, {4186, 0x1000}, {4186, 0x2000}, {4186, 0x4000},
}};

WritePayload features(const std::array<bool, 19> &f, double current4187, double current4186)
{
    return C::FeaturesToRegisters4186_4187(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11],
                                           f[12], f[13], f[14], f[15], f[16], f[17], f[18], current4187,
                                           current4186);
}

C::AuxRegisterSettings auxRecord()
{
    C::AuxRegisterSettings s;
    s.aux1Func = 1;
    s.aux1Enable = 2;
    s.aux2Func = 18;
    s.aux2Enable = 2;
    s.Aux1VoltsLoAbs = 132;
    s.Aux1DelayT = 50;
    s.Aux1HoldT = 600;
    s.Aux2PwmVwidth = 3;
    s.Aux1VoltsHiAbs = 148;
    s.Aux2VoltsHiAbs = 150;
    s.Aux1VoltsLoRel = -5;
    s.Aux1VoltsHiRel = 5;
    s.Aux2VoltsLoRel = -10;
    s.Aux2VoltsHiRel = 10;
    s.Aux1VoltsLoPv = 1000;
    s.Aux1VoltsHiPv = 1400;
    s.Aux2VoltsHiPv = 1450;
    s.FanSpeed1PwmCompare = 250;
    return s;
}

} // namespace

class TestVantrelRegisterConversions : public QObject
{
    Q_OBJECT

private slots:
    void decodesUnitTypeAndRevision_data();
    void decodesUnitTypeAndRevision();
    void decodesChargeState_data();
    void decodesChargeState();
    void decodesTemperatureCompensation_data();
    void decodesTemperatureCompensation();
    void decodesAuxSettings_data();
    void decodesAuxSettings();
    void decodesArcFault_data();
    void decodesArcFault();
    void decodesValuesAsTheCacheDeliversThem();

    void encodes_data();
    void encodes();
    void eachFeatureSwitchOwnsItsBit();
    void featuresKeepEveryOtherBit_data();
    void featuresKeepEveryOtherBit();
    void clockRecord_data();
    void clockRecord();
    void payloadsReadBackThroughTheCache();
};

void TestVantrelRegisterConversions::decodesUnitTypeAndRevision_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("unitType");
    QTest::addColumn<quint32>("revision");

    QTest::newRow("250qx rev 4") << 0x04FBu << 251u << 4u;
    QTest::newRow("150 rev 5") << 1430u << 150u << 5u;
    QTest::newRow("top bits set") << 0xFFFFu << 255u << 255u;
    QTest::newRow("negative word") << quint32(-1) << 255u << 255u;
    QTest::newRow("upper half ignored") << 0x12340596u << 150u << 5u;
}

void TestVantrelRegisterConversions::decodesUnitTypeAndRevision()
{
    QFETCH(quint32, value);
    QTEST(C::UnitType4101(value), "unitType");
    QTEST(C::PcbRev4101(value), "revision");
}

void TestVantrelRegisterConversions::decodesChargeState_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("stage");

    QTest::newRow("absorb") << 3u << 3u;
    QTest::newRow("only low byte counts") << 0x0103u << 3u;
    QTest::newRow("top bit") << 0x80u << 0x80u;
    QTest::newRow("negative") << quint32(-1) << 255u;
}

void TestVantrelRegisterConversions::decodesChargeState()
{
    QFETCH(quint32, value);
    QTEST(C::ChargeState4120(value), "stage");
}

void TestVantrelRegisterConversions::decodesTemperatureCompensation_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<bool>("flag");

    QTest::newRow("5.0 with equalize") << 0x00B2u << 5.0 << true;
    QTest::newRow("5.0 without") << 0x0032u << 5.0 << false;
    QTest::newRow("zero") << 0u << 0.0 << false;
    QTest::newRow("largest") << 0x007Fu << 12.7 << false;
    QTest::newRow("high byte ignored") << 0xFF32u << 5.0 << false;
    QTest::newRow("negative word") << quint32(-1) << 12.7 << true;
}

void TestVantrelRegisterConversions::decodesTemperatureCompensation()
{
    QFETCH(quint32, value);
    QTEST(C::TempCompValue4157(value), "magnitude");
    QTEST(C::TempCompFlag4157(value), "flag");
}

void TestVantrelRegisterConversions::decodesAuxSettings_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QList<quint32>>("fields"); // aux1Func, aux1Enable, aux2Func, aux2Enable

    QTest::newRow("diversion on, shunt on") << 0x9281u << QList<quint32>{1, 2, 18, 2};
    QTest::newRow("zero") << 0u << QList<quint32>{0, 0, 0, 0};
    QTest::newRow("both modes undefined") << 0xC0C0u << QList<quint32>{0, 3, 0, 3};
    QTest::newRow("all bits") << 0xFFFFu << QList<quint32>{63, 3, 63, 3};
    QTest::newRow("negative word") << quint32(-1) << QList<quint32>{63, 3, 63, 3};
    QTest::newRow("top bit only") << 0x8000u << QList<quint32>{0, 0, 0, 2};
}

void TestVantrelRegisterConversions::decodesAuxSettings()
{
    QFETCH(quint32, value);
    QFETCH(QList<quint32>, fields);
    const C::AuxSettings aux = C::AuxSettings4165(value);
    QCOMPARE((QList<quint32>{aux.aux1Func, aux.aux1Enable, aux.aux2Func, aux.aux2Enable}), fields);
}

void TestVantrelRegisterConversions::decodesArcFault_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QList<quint32>>("fields"); // mode, time, sens

    QTest::newRow("mode 1 time 5 sens 5") << 0x00D5u << QList<quint32>{1, 5, 5};
    QTest::newRow("zero") << 0u << QList<quint32>{0, 0, 0};
    QTest::newRow("high byte ignored") << 0xFF55u << QList<quint32>{0, 5, 5};
    QTest::newRow("negative word") << quint32(-1) << QList<quint32>{1, 7, 15};
}

void TestVantrelRegisterConversions::decodesArcFault()
{
    QFETCH(quint32, value);
    QFETCH(QList<quint32>, fields);
    const C::ArcFault arc = C::Register4183ToArcFault(value);
    QCOMPARE((QList<quint32>{arc.mode, arc.time, arc.sens}), fields);
}

// The decoders and read-modify-write encoders are fed what ReadValues gives:
// integers for "uint" entries, signed reals for "Number" entries.
void TestVantrelRegisterConversions::decodesValuesAsTheCacheDeliversThem()
{
    VantrelDataDictionary cache;
    QVERIFY(cache.WriteRawValue(4101, "1275"));  // 0x04FB
    QVERIFY(cache.WriteRawValue(4120, "1027"));  // stage 4 in the high byte
    QVERIFY(cache.WriteRawValue(4165, "-28031")); // 0x9281 as a signed word
    QVERIFY(cache.WriteRawValue(4182, "-32752")); // 0x8010, decoded signed
    QVERIFY(cache.WriteRawValue(4160, "65535"));
    QVERIFY(cache.WriteRawValue(4161, "1"));      // upper half of the 32-bit value

    const QVariantList v = cache.ReadValues({4101, 4120, 4165, 4182, 4160});
    QCOMPARE(v.size(), 5);
    QCOMPARE(C::UnitType4101(v[0].toLongLong()), 251u);
    QCOMPARE(C::PcbRev4101(v[0].toLongLong()), 4u);
    QCOMPARE(C::ChargeState4120(v[1].toLongLong()), 4u);
    QCOMPARE(C::AuxSettings4165(v[2].toLongLong()).aux2Func, 18u);

    QCOMPARE(v[3].toDouble(), -32752.0);
    QCOMPARE(wordsOf(C::Enable3ToReg4182(C::Register4182DruvelAhBlkClrF, 0, v[3].toDouble())), Words{0xA010});
    QCOMPARE(wordsOf(C::Enable3ToReg4182(0, C::Register4182DruvelAhBlkClrF, v[3].toDouble())), Words{0x8010});

    QCOMPARE(v[4].toLongLong(), 0x1FFFFLL);
    QCOMPARE(wordsOf(C::ClearEqualize4160(v[4].toDouble())), Words{0xFF7F});
}

void TestVantrelRegisterConversions::encodes_data()
{
    QTest::addColumn<WritePayload>("payload");
    QTest::addColumn<uint>("base");
    QTest::addColumn<Words>("words");

    // One word as given; fractions are cut, negatives go out in two's complement.
    QTest::newRow("mppt mode active solar") << C::MpptModeToRegister4164(10 | 1) << 4164u << Words{11};
    QTest::newRow("hydro target") << C::MppvToRegister4192(1234) << 4192u << Words{1234};
    QTest::newRow("sweep interval") << C::SweepIntervalToRegister4197(300) << 4197u << Words{300};
    QTest::newRow("min sweep voltage") << C::MinSwpVoltageToRegister4198(655) << 4198u << Words{655};
    QTest::newRow("sweep depth") << C::SweepDepthToRegister4200(4) << 4200u << Words{4};
    QTest::newRow("mpp percent voc") << C::MpptPercentVocToRegister4204(80) << 4204u << Words{80};
    QTest::newRow("max absorb time") << C::AbsorbTimeToRegister4154(65535) << 4154u << Words{0xFFFF};
    QTest::newRow("eq retry days") << C::EqRetryToRegisters4159(2) << 4159u << Words{2};
    QTest::newRow("nominal volts") << C::BattNominalVToRegister4245(48) << 4245u << Words{48};
    QTest::newRow("ending amps") << C::EndAmpsToRegister4246(25) << 4246u << Words{25};
    QTest::newRow("rebulk") << C::RebulkToRegister4249(252) << 4249u << Words{252};
    QTest::newRow("days between bulk") << C::DaysBtwnBulkToRegister4252(7) << 4252u << Words{7};
    QTest::newRow("shunt capacity") << C::druvelCapacityToReg4248(400) << 4248u << Words{400};
    QTest::newRow("shunt efficiency") << C::druvelEffToReg4250(94) << 4250u << Words{94};
    QTest::newRow("led mode") << C::ledModeToReg4207(5) << 4207u << Words{5};
    QTest::newRow("usb mode") << C::usbModeToReg4146(1) << 4146u << Words{1};
    QTest::newRow("modbus port") << C::ModbusPortToRegister4137(502) << 4137u << Words{502};
    QTest::newRow("modbus port fraction") << C::ModbusPortToRegister4137(502.9) << 4137u << Words{502};
    QTest::newRow("modbus port wraps") << C::ModbusPortToRegister4137(70000) << 4137u << Words{4464};
    QTest::newRow("modbus address") << C::mbAddrToReg4326(255) << 4326u << Words{255};
    QTest::newRow("follow me") << C::FmeToRegisters4334(15) << 4334u << Words{15};
    QTest::newRow("negative one word") << C::EqRetryToRegisters4159(-1) << 4159u << Words{0xFFFF};
    QTest::newRow("not a number") << C::SweepDepthToRegister4200(qQNaN()) << 4200u << Words{0};
    QTest::newRow("infinite") << C::SweepDepthToRegister4200(qInf()) << 4200u << Words{0};

    QTest::newRow("port text") << C::PortToReg4137("8080") << 4137u << Words{8080};
    QTest::newRow("port leading digits") << C::PortToReg4137("502x") << 4137u << Words{502};
    QTest::newRow("port no digits") << C::PortToReg4137("port") << 4137u << Words{0};
    QTest::newRow("port empty") << C::PortToReg4137(QString()) << 4137u << Words{0};

    // Scaled to tenths.
    QTest::newRow("out current") << C::OutCurrentToRegister4148(60) << 4148u << Words{600};
    QTest::newRow("out current fraction dropped first") << C::OutCurrentToRegister4148(60.9) << 4148u << Words{600};
    QTest::newRow("input current") << C::MaxSwpInptCurrentToRegister4199(7.5) << 4199u << Words{70};
    QTest::newRow("temp window") << C::TempCompWindowTo4379(2.5) << 4379u << Words{25};
    QTest::newRow("temp window cut") << C::TempCompWindowTo4379(2.59) << 4379u << Words{25};
    QTest::newRow("shunt compensation") << C::druvelCompensateReg4380(1.6) << 4380u << Words{16};
    QTest::newRow("shunt compensation negative") << C::druvelCompensateReg4380(-0.5) << 4380u << Words{0xFFFB};
    QTest::newRow("comp limits") << C::MaxMinLimits4155_4156(14.6, 13.2) << 4155u << Words{146, 132};
    QTest::newRow("comp limits whole") << C::MaxMinLimits4155_4156(15, 13) << 4155u << Words{150, 130};

    // Several words in register order.
    QTest::newRow("stage volts") << C::BattStageVoltsToRegister4149_4151(146, 138, 152) << 4149u
                                 << Words{146, 138, 152};
    QTest::newRow("absorb times") << C::AbsorbTimeToRegister4153_4154(600, 7200) << 4153u << Words{600, 7200};
    QTest::newRow("eq time") << C::EqTimeToRegisters4162_4163(10800, 30) << 4162u << Words{10800, 30};
    QTest::newRow("offsets") << C::OffsetToRegisters4189_4190(-5, 25) << 4189u << Words{0xFFFB, 0x0019};
    QTest::newRow("battery parameters")
        << C::BatteryParametersToRegisters4148_4159({600, 146, 138, 152, 60, 600, 7200, 155, 130, 5, 2, 3.9})
        << 4148u << Words{600, 146, 138, 152, 60, 600, 7200, 155, 130, 5, 2, 3};
    QTest::newRow("battery parameters stop at 4159")
        << C::BatteryParametersToRegisters4148_4159({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xFFFF, 0xFFFF})
        << 4148u << Words{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("battery parameters short") << C::BatteryParametersToRegisters4148_4159({600}) << 4148u
                                              << Words{600};
    QTest::newRow("batt params") << C::BattParamsToRegisters4244_4249({1, 48, 25, 400, -1, 252}) << 4244u
                                 << Words{1, 48, 25, 400, 0xFFFF, 252};
    QTest::newRow("batt params stop at 4249") << C::BattParamsToRegisters4244_4249({1, 2, 3, 4, 5, 6, 94}) << 4244u
                                              << Words{1, 2, 3, 4, 5, 6};

    // Packed words.
    QTest::newRow("temp comp with equalize") << C::TempCompto4157(-5.0, true) << 4157u << Words{0x00B2};
    QTest::newRow("temp comp without") << C::TempCompto4157(-5.0, false) << 4157u << Words{0x0032};
    QTest::newRow("temp comp zero") << C::TempCompto4157(0, false) << 4157u << Words{0};
    QTest::newRow("temp comp largest") << C::TempCompto4157(-12.7, false) << 4157u << Words{0x7F};
    QTest::newRow("temp comp flag only") << C::TempCompto4157(0, true) << 4157u << Words{0x80};
    QTest::newRow("arc fault") << C::ArcFaultToRegister4183(true, 5, 5) << 4183u << Words{0x00D5};
    QTest::newRow("arc fault time cut") << C::ArcFaultToRegister4183(true, 9, 5) << 4183u << Words{0x0095};
    QTest::newRow("arc fault sens cut") << C::ArcFaultToRegister4183(false, 0, 20) << 4183u << Words{0x0004};

    QTest::newRow("aux settings") << C::AuxSettingsToRegisters4165_4182(auxRecord()) << 4165u
                                  << Words{0x9281, 132,    50,   600,  3,    0xFFFF, 0xFFFF, 148,    150,
                                           0xFFFB, 5,      0xFFF6, 10, 1000, 1400, 0xFFFF, 1450,   250};
    C::AuxRegisterSettings oversized;
    oversized.aux1Func = 64 | 2;
    oversized.aux1Enable = 4 | 1;
    oversized.aux2Func = 64 | 3;
    oversized.aux2Enable = 4 | 2;
    QTest::newRow("aux fields kept in their bits") << C::AuxSettingsToRegisters4165_4182(oversized) << 4165u
                                                   << Words{0x8342, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0,
                                                            0,      0, 0, 0, 0, 0, 0xFFFF, 0,      0};

    // Read-modify-write: only the encoder's bits change.
    QTest::newRow("store to eeprom") << C::ForceWriteToEEPROM4160(0x00010000 | 0x8001) << 4160u << Words{0x8005};
    QTest::newRow("force float") << C::ForceFloat4160(0x8000) << 4160u << Words{0x8020};
    QTest::newRow("force bulk") << C::ForceBulk4160(0x0001) << 4160u << Words{0x0041};
    QTest::newRow("force equalize") << C::ForceEqualize4160(0x0100) << 4160u << Words{0x0180};
    QTest::newRow("clear equalize") << C::ClearEqualize4160(0xFFFF) << 4160u << Words{0xFF7F};
    QTest::newRow("force night") << C::ForceNite4160(0x0004) << 4160u << Words{0x0104};
    QTest::newRow("auto reset") << C::EnableAutoDlyReset4186(0x8002) << 4186u << Words{0x8006};
    QTest::newRow("aux2 dc") << C::Aux2AcDcToRegisters4186(1, 0xFFFE) << 4186u << Words{0xFFFF};
    QTest::newRow("aux2 ac") << C::Aux2AcDcToRegisters4186(0, 0xFFFF) << 4186u << Words{0xFFFE};
    QTest::newRow("end amps by shunt") << C::EndAmpsDruvelToReg4186(true, 0x8001) << 4186u << Words{0x8201};
    QTest::newRow("end amps not by shunt") << C::EndAmpsDruvelToReg4186(false, 0xFFFF) << 4186u << Words{0xFDFF};
    QTest::newRow("shunt reset set") << C::Enable3ToReg4182(0x2000, 0, 0x0010) << 4182u << Words{0x2010};
    QTest::newRow("shunt reset clear") << C::Enable3ToReg4182(0, 0x2000, 0x2010) << 4182u << Words{0x0010};

    // Texts and addresses.
    QTest::newRow("name") << C::NameToReg4210(QStringLiteral("PUMP")) << 4210u << Words{0x5550, 0x504D, 0, 0};
    QTest::newRow("name of 8") << C::NameToReg4210(QStringLiteral("ABCDEFGH")) << 4210u
                               << Words{0x4241, 0x4443, 0x4645, 0x4847};
    QTest::newRow("name odd length") << C::NameToReg4210(QStringLiteral("ABC")) << 4210u << Words{0x4241, 0x0043, 0, 0};
    QTest::newRow("name empty") << C::NameToReg4210(QString()) << 4210u << Words{0, 0, 0, 0};
    QTest::newRow("name never reaches the clock") << C::NameToReg4210(QStringLiteral("ABCDEFGHIJ")) << 4210u
                                                  << Words{0x4241, 0x4443, 0x4645, 0x4847};
    QTest::newRow("name latin-1") << C::NameToReg4210(QStringLiteral("Zo\u00EB")) << 4210u << Words{0x6F5A, 0x00EB, 0, 0};
    QTest::newRow("name outside latin-1") << C::NameToReg4210(QStringLiteral("A\u65E5B")) << 4210u
                                          << Words{0x3F41, 0x0042, 0, 0};

    QTest::newRow("network") << C::NetworkToReg20481(1, 2, "192.168.1.10", "192.168.1.1", "255.255.255.0",
                                                     "8.8.8.8", "1.0.0.1")
                             << 20481u
                             << Words{3,      0xA8C0, 0x0A01, 0xA8C0, 0x0101, 0xFFFF,
                                      0x00FF, 0x0808, 0x0808, 0x0001, 0x0100};
    QTest::newRow("network static, no web") << C::NetworkToReg20481(0, 0, "10.0.0.2", "", "", "", "") << 20481u
                                            << Words{0, 0x000A, 0x0200, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("network short and gapped addresses")
        << C::NetworkToReg20481(1, 0, "10.1", ".5.1.2", "1..3", "x.2.3.4", "7.8.9.")
        << 20481u << Words{1, 0x010A, 0, 0, 0x0201, 0x0001, 0x0003, 0, 0x0403, 0x0807, 0x0009};

    QTest::newRow("unlock code") << C::PasswToReg20492("123456789") << 20492u << Words{0x075B, 0xCD15};
    QTest::newRow("unlock code small") << C::PasswToReg20492("65535") << 20492u << Words{0, 0xFFFF};
    QTest::newRow("unlock code 65536") << C::PasswToReg20492("65536") << 20492u << Words{1, 0};
    QTest::newRow("unlock code empty") << C::PasswToReg20492("") << 20492u << Words{0, 0};
    QTest::newRow("unlock code largest") << C::PasswToReg20492("4294967295") << 20492u << Words{0xFFFF, 0xFFFF};
    QTest::newRow("unlock code wraps") << C::PasswToReg20492("4294967297") << 20492u << Words{0, 1};
    QTest::newRow("unlock code long") << C::PasswToReg20492("18446744073709551617") << 20492u << Words{0, 1};
}

void TestVantrelRegisterConversions::encodes()
{
    QFETCH(WritePayload, payload);
    QFETCH(Words, words);
    QTEST(payload.baseRegister, "base");
    QCOMPARE(payload.data.size(), words.size() * 2);
    QCOMPARE(wordsOf(payload), words);
}

void TestVantrelRegisterConversions::eachFeatureSwitchOwnsItsBit()
{
    for (std::size_t i = 0; i < switches.size(); ++i) {
        std::array<bool, 19> on{};
        on[i] = true;
        const Words words = wordsOf(features(on, 0, 0));
        QCOMPARE(words.size(), 2);
        const Words expected = switches[i].reg == 4186 ? Words{switches[i].bit, 0} : Words{0, switches[i].bit};
        QVERIFY2(words == expected, qPrintable(QStringLiteral("switch %1").arg(i + 1)));

        // Cleared from an all-ones register without touching any other bit.
        std::array<bool, 19> off;
        off.fill(true);
        off[i] = false;
        const Words cleared = wordsOf(features(off, 0xFFFF, 0xFFFF));
        const quint16 minus = quint16(0xFFFF & ~switches[i].bit);
        QCOMPARE(cleared, switches[i].reg == 4186 ? (Words{minus, 0xFFFF}) : (Words{0xFFFF, minus}));
    }
}

void TestVantrelRegisterConversions::featuresKeepEveryOtherBit_data()
{
    QTest::addColumn<bool>("allOn");
    QTest::addColumn<double>("current4187");
    QTest::addColumn<double>("current4186");
    QTest::addColumn<Words>("words"); // 4186, 4187

    QTest::newRow("all off from all ones") << false << 65535.0 << 65535.0 << Words{0x8002, 0x7DBC};
    QTest::newRow("all on from zero") << true << 0.0 << 0.0 << Words{0x7FFD, 0x8243};
    QTest::newRow("unnamed bits of 4186 kept") << false << 0.0 << double(0x8002) << Words{0x8002, 0};
    QTest::newRow("upper half dropped") << true << double(0x12340000) << double(0x56780000)
                                        << Words{0x7FFD, 0x8243};
    QTest::newRow("negative current") << false << -1.0 << -1.0 << Words{0x8002, 0x7DBC};
}

void TestVantrelRegisterConversions::featuresKeepEveryOtherBit()
{
    QFETCH(bool, allOn);
    QFETCH(double, current4187);
    QFETCH(double, current4186);
    std::array<bool, 19> flags;
    flags.fill(allOn);
    const WritePayload payload = features(flags, current4187, current4186);
    QCOMPARE(payload.baseRegister, 4186u);
    QTEST(wordsOf(payload), "words");
}

void TestVantrelRegisterConversions::clockRecord_data()
{
    QTest::addColumn<QList<int>>("time"); // hour, minute, second, day, month, year
    QTest::addColumn<QByteArray>("bytes9to15");

    QTest::newRow("13:45:00 21.12.2026") << QList<int>{13, 45, 0, 21, 12, 2026}
                                         << QByteArray::fromHex("0d2d0007ea0c15");
    QTest::newRow("midnight 1.1.2000") << QList<int>{0, 0, 0, 1, 1, 2000} << QByteArray::fromHex("00000007d00101");
    QTest::newRow("fields masked") << QList<int>{33, 70, 65, 40, 17, 0x1FFFF} << QByteArray::fromHex("010601ffff0108");
}

void TestVantrelRegisterConversions::clockRecord()
{
    QFETCH(QList<int>, time);
    QFETCH(QByteArray, bytes9to15);
    const QByteArray record = C::TimeToFileWrite(time[0], time[1], time[2], time[3], time[4], time[5]);
    QCOMPARE(record.size(), 20);
    const QByteArray expected = QByteArray(9, '\0') + bytes9to15 + QByteArray(4, '\0');
    QCOMPARE(record.toHex(), expected.toHex());
}

// What the encoders write is what the register table reads back.
void TestVantrelRegisterConversions::payloadsReadBackThroughTheCache()
{
    VantrelDataDictionary cache;
    const auto store = [&cache](const WritePayload &payload) {
        const Words words = wordsOf(payload);
        return cache.WriteRawWords(payload.baseRegister, std::span<const quint16>(words.data(), words.size()));
    };

    QVERIFY(store(C::NameToReg4210(QStringLiteral("PUMP"))));
    QVERIFY(store(C::NetworkToReg20481(1, 2, "192.168.1.10", "192.168.1.1", "255.255.255.0", "8.8.8.8", "1.0.0.1")));
    QVERIFY(store(C::OffsetToRegisters4189_4190(-5, 25)));
    QVERIFY(store(C::BattStageVoltsToRegister4149_4151(146, 138, 152)));
    QVERIFY(store(C::AuxSettingsToRegisters4165_4182(auxRecord())));
    QVERIFY(store(C::TempCompto4157(-2.5, true)));
    QVERIFY(store(C::ArcFaultToRegister4183(true, 3, 9)));
    QVERIFY(store(C::MaxMinLimits4155_4156(14.6, 13.2)));

    const QVariantList v = cache.ReadValues({4210, 20481, 20482, 20484, 20486, 20488, 20490, 4189, 4190, 4149, 4150,
                                             4151, 4165, 4166, 4174, 4182, 4157, 4183, 4155, 4156});
    QCOMPARE(v.size(), 20);
    QCOMPARE(v[0].toString(), QStringLiteral("PUMP"));
    QCOMPARE(v[1].toLongLong(), 3);
    QCOMPARE(v[2].toString(), QStringLiteral("192.168.1.10"));
    QCOMPARE(v[3].toString(), QStringLiteral("192.168.1.1"));
    QCOMPARE(v[4].toString(), QStringLiteral("255.255.255.0"));
    QCOMPARE(v[5].toString(), QStringLiteral("8.8.8.8"));
    QCOMPARE(v[6].toString(), QStringLiteral("1.0.0.1"));
    QCOMPARE(v[7].toDouble(), -0.5);
    QCOMPARE(v[8].toDouble(), 2.5);
    QCOMPARE(v[9].toDouble(), 14.6);
    QCOMPARE(v[10].toDouble(), 13.8);
    QCOMPARE(v[11].toDouble(), 15.2);
    const C::AuxSettings aux = C::AuxSettings4165(v[12].toLongLong());
    QCOMPARE((QList<quint32>{aux.aux1Func, aux.aux1Enable, aux.aux2Func, aux.aux2Enable}),
             (QList<quint32>{1, 2, 18, 2}));
    QCOMPARE(v[13].toDouble(), 13.2);
    QCOMPARE(v[14].toDouble(), -0.5);
    QCOMPARE(v[15].toDouble(), 250.0);
    QCOMPARE(C::TempCompValue4157(v[16].toLongLong()), 2.5);
    QVERIFY(C::TempCompFlag4157(v[16].toLongLong()));
    const C::ArcFault arc = C::Register4183ToArcFault(v[17].toLongLong());
    QCOMPARE((QList<quint32>{arc.mode, arc.time, arc.sens}), (QList<quint32>{1, 3, 9}));
    QCOMPARE(v[18].toDouble(), 14.6);
    QCOMPARE(v[19].toDouble(), 13.2);
}

QTEST_GUILESS_MAIN(TestVantrelRegisterConversions)
#include "tst_VantrelRegisterConversions.moc"
