#include <QtTest>

#include "modules/VantrelAux.h"
#include "modules/VantrelBatteryStage.h"
#include "modules/VantrelMpptMode.h"
#include "modules/VantrelRegisterConversions.h"

class TestVantrelCodeTables : public QObject
{
    Q_OBJECT

private slots:
    void stages_data();
    void stages();
    void stageOfTheCachedRegister();
    void restingReasons_data();
    void restingReasons();
    void auxFunctions_data();
    void auxFunctions();
    void auxModes_data();
    void auxModes();
    void auxActive_data();
    void auxActive();
    void mpptModes_data();
    void mpptModes();
};

void TestVantrelCodeTables::stages_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("stage");

    const QList<QPair<quint32, const char *>> rows{
        {0, "RESTING"}, {3, "ABSORB"}, {4, "BULK MPPT"}, {5, "FLOAT"}, {6, "FLOAT MPPT"}, {7, "EQ MPPT"},
        {10, "KALVOC"}, {18, "EQ MPPT"}, {1, "ERROR"},   {2, "ERROR"}, {8, "ERROR"},      {9, "ERROR"},
        {11, "ERROR"},  {17, "ERROR"},  {19, "ERROR"},   {255, "ERROR"}, {256, "ERROR"},
    };
    for (const auto &[code, stage] : rows)
        QTest::addRow("%u", code) << code << QString::fromLatin1(stage);
}

void TestVantrelCodeTables::stages()
{
    QFETCH(quint32, code);
    QTEST(VantrelBatteryStage::GetStage(code), "stage");
}

// The status row passes the cache's register-4120 value through the decoder.
void TestVantrelCodeTables::stageOfTheCachedRegister()
{
    QCOMPARE(VantrelBatteryStage::GetStage(VantrelRegisterConversions::ChargeState4120(0x0103)),
             VantrelBatteryStage::BATT_STAGE_ABSORB);
    QCOMPARE(VantrelBatteryStage::GetStage(7), VantrelBatteryStage::BATT_STAGE_EQUALIZE_SS);
    QCOMPARE(VantrelBatteryStage::GetStage(18), VantrelBatteryStage::BATT_STAGE_EQ_MPPT);
}

void TestVantrelCodeTables::restingReasons_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("reason");

    const QList<QPair<quint32, const char *>> rows{
        {0, "Unknown"},
        {1, "Low Light"},
        {2, "Battery Current Re-Calc"},
        {3, "Negative Current"},
        {4, "Input Voltage Lower than Battery Voltage"},
        {5, "Low Light"},
        {6, "FET Temp High"},
        {7, "Ground Fault"},
        {8, "Arc Fault"},
        {9, "Negative Current"},
        {10, "Very Low Battery Voltage"},
        {11, "Low Light"},
        {12, "Low Light"},
        {13, "Suspicious Voc jump"},
        {14, "Low Light"},
        {15, "Low Light"},
        {16, "MPPT Mode is OFF"},
        {17, "Input Voltage is too high"},
        {18, "Input Voltage is too high"},
        {19, "Input Voltage is too high"},
        {20, "Unknown"},
        {21, "Unknown"},
        {22, "Battery Voltage is too high"},
        {23, "Unknown"},
        {24, "Unknown"},
        {25, "Battery overshoot"},
        {26, "Abrupt Modbus Change"},
        {27, "Bridge Center High R132"},
        {28, "Relay Error"},
        {29, "Reload Wind Curve"},
        {30, "Unknown"},
        {65535, "Unknown"},
    };
    for (const auto &[code, reason] : rows)
        QTest::addRow("%u", code) << code << QString::number(code) + u':' + QString::fromLatin1(reason);
}

void TestVantrelCodeTables::restingReasons()
{
    QFETCH(quint32, code);
    QTEST(VantrelBatteryStage::GetRestingReason(code), "reason");
}

void TestVantrelCodeTables::auxFunctions_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("aux1");
    QTest::addColumn<QString>("aux2");

    const QStringList aux1{"UNKNOWN",       "DIVERSION",   "LOW BAT DISCON", "WASTE NOT HI", "WASTE NOT LOW",
                           "RESERVED",      "RESERVED",    "PV V ON HIGH",   "PV V ON LOW ", "RESERVED",
                           "RESERVED",      "RESERVED",    "RESERVED",       "TOGGLE TEST",  "NITE LITE",
                           "DAY LIGHT ",    "BRINDOR CONTRL", "FLOAT HIGH",  "FLOAT LOW",    "VENT FAN HIGH",
                           "VENT FAN LOW"};
    const QStringList aux2{"DIVERSION HI", "DIVERSION LOW", "WASTE NOT HI", "WASTE NOT LOW", "RESERVED",
                           "RESERVED",     "TOGGLE TEST",   "PV V ON HIGH", "PV V ON LOW",   "RESERVED",
                           "BRINDOR CONTRL", "NITE LITE",   "DAY LITE",     "FLOAT HIGH",    "FLOAT LOW",
                           "RESERVED",     "RESERVED",      "RESERVED",     "DRUVEL"};
    for (quint32 code = 0; code < 64; ++code) {
        QTest::addRow("%u", code) << code << aux1.value(qsizetype(code), QStringLiteral("UNKNOWN"))
                                  << aux2.value(qsizetype(code), QStringLiteral("UNKNOWN"));
    }
}

void TestVantrelCodeTables::auxFunctions()
{
    QFETCH(quint32, code);
    // Each function sits in its own 6-bit field; the other output's field and
    // both mode fields are all ones and must not change the result.
    QTEST(VantrelAux::GetAux1Function(0xFFC0u | code), "aux1");
    QTEST(VantrelAux::GetAux2Function(0xC0FFu | (code << 8)), "aux2");
}

void TestVantrelCodeTables::auxModes_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("aux1");
    QTest::addColumn<QString>("aux2");

    QTest::newRow("0x9281") << 0x9281u << "On" << "On";
    QTest::newRow("0xC0C0") << 0xC0C0u << "UNDEFINED" << "UNDEFINED";
    QTest::newRow("off") << 0x3F3Fu << "Off" << "Off";
    QTest::newRow("auto") << 0x4040u << "Auto" << "Auto";
    QTest::newRow("mixed") << 0x8040u << "Auto" << "On";
}

void TestVantrelCodeTables::auxModes()
{
    QFETCH(quint32, value);
    QTEST(VantrelAux::GetAux1Mode(value), "aux1");
    QTEST(VantrelAux::GetAux2Mode(value), "aux2");
}

void TestVantrelCodeTables::auxActive_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<bool>("aux1");
    QTest::addColumn<bool>("aux2");

    QTest::newRow("none") << 0x3FFFu << false << false;
    QTest::newRow("aux 1") << 0x4000u << true << false;
    QTest::newRow("aux 2") << 0x8000u << false << true;
    QTest::newRow("both") << 0xC000u << true << true;
    QTest::newRow("negative word") << quint32(-1) << true << true;
}

void TestVantrelCodeTables::auxActive()
{
    QFETCH(quint32, value);
    QTEST(VantrelAux::GetAux1Active(value), "aux1");
    QTEST(VantrelAux::GetAux2Active(value), "aux2");
}

void TestVantrelCodeTables::mpptModes_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("raw");
    QTest::addColumn<QString>("mode"); // null: no mode
    QTest::addColumn<bool>("active");

    QTest::newRow("U-Set off") << 0u << 0u << "U-Set Voc%" << false;
    QTest::newRow("U-Set on") << 1u << 0u << "U-Set Voc%" << true;
    QTest::newRow("dynamic") << 3u << 2u << "Dynamic Solar Tracking" << true;
    QTest::newRow("wind") << 4u << 4u << "Wind Track Mode" << false;
    QTest::newRow("legacy") << 9u << 8u << "Legacy P&O" << true;
    QTest::newRow("solar on") << 0x0Bu << 10u << "Solar" << true;
    QTest::newRow("hydro") << 12u << 12u << "Micro Hydro" << false;
    QTest::newRow("6 has none") << 6u << 6u << QString() << false;
    QTest::newRow("7 has none") << 7u << 6u << QString() << true;
    QTest::newRow("14 has none") << 14u << 14u << QString() << false;
    QTest::newRow("large") << 0xFFFFu << 0xFFFEu << QString() << true;
}

void TestVantrelCodeTables::mpptModes()
{
    QFETCH(quint32, value);
    QFETCH(QString, mode);
    QTEST(VantrelMpptMode::GetMpptModeRaw(value), "raw");
    QTEST(VantrelMpptMode::GetModeActive(value), "active");
    const std::optional<QString> text = VantrelMpptMode::GetMpptMode(value);
    QCOMPARE(text.has_value(), !mode.isNull());
    if (text)
        QCOMPARE(*text, mode);
    QVERIFY(VantrelMpptMode::GetMpptModeDescription(value).isEmpty());
}

QTEST_GUILESS_MAIN(TestVantrelCodeTables)
#include "tst_VantrelCodeTables.moc"
