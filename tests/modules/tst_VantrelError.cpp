#include <QtTest>

#include <memory>

#include "modules/VantrelError.h"

using E = VantrelError;

class TestVantrelError : public QObject
{
    Q_OBJECT

private slots:
    void alerts_data();
    void alerts();
    void newSetHasNothingSet();
    void setReplacesAndTellsWhetherSet();
    void clearHandsBackTheObjectOnce();
    void anySetByClass_data();
    void anySetByClass();
    void getListsSetEntriesOfOneClassInIdOrder();
    void deletedDisplayObjectClearsItsAlert();
    void idsThatAreNotAlerts_data();
    void idsThatAreNotAlerts();
};

void TestVantrelError::alerts_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QString>("alertClass");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("tooltip");

    const QString error = E::ALERT_CLASS_ERROR, warning = E::ALERT_CLASS_WARNING, info = E::ALERT_CLASS_INFO;
    QTest::newRow("vantrel temp") << 0x000001u << error << "temperature" << "Vantrel Overtemperature";
    QTest::newRow("eeprom") << 0x000002u << error << "memory" << "EEPROM error";
    QTest::newRow("pv lower") << 0x000004u << info << "input-lower" << "Input Voltage Lower than Output Voltage";
    QTest::newRow("current limit") << 0x000008u << warning << "limit" << "Current Limit Reached";
    QTest::newRow("shorted temp") << 0x000040u << warning << "shorted-sensor" << "Temperature Sensor Shorted";
    QTest::newRow("defcon 3") << 0x000080u << error << "defcon" << "DEFCON 3: FET Error";
    QTest::newRow("defcon 4") << 0x000100u << error << "defcon" << "DEFCON 4: FET Drive Error";
    QTest::newRow("insane current") << 0x000200u << error << "battery" << "Insane Battery Current";
    QTest::newRow("fet temp") << 0x000400u << error << "temperature" << "FET Overtemperature";
    QTest::newRow("neg current limit") << 0x000800u << error << "limit" << "Negative Current Limit Reached";
    QTest::newRow("under 8 V") << 0x001000u << error << "battery" << "Battery Voltage Less Than 8 Volts";
    QTest::newRow("pv too high") << 0x002000u << error << "input-high" << "Input Voltage Too High";
    QTest::newRow("battery too high") << 0x004000u << error << "battery" << "Battery Voltage Too High";
    QTest::newRow("arc fault") << 0x008000u << error << "arc-fault" << "Arc Fault: Electrical Arc Detected";
    QTest::newRow("ground fault") << 0x010000u << error << "ground-fault" << "Ground Fault";
    QTest::newRow("partial shade") << 0x020000u << warning << "partial-shade" << "Partial Shading Detected";
    QTest::newRow("low light") << 0x080000u << info << "low-light" << "Low Light";
    QTest::newRow("kalvoc") << 0x100000u << warning << "kalvoc" << "Kalvoc Engaged";
    QTest::newRow("snow melt") << 0x200000u << info << "snow" << "Snow Melting Mode Engaged";
    QTest::newRow("locked") << 0x400000u << info << "lock" << "Ethernet Configuration Lock";
    QTest::newRow("time") << 0x800000u << warning << "clock"
                          << "Vantrel Time is more than 10 minutes out of sync with PC";
}

// Each alert's table entry, and a set, query and clear of it alone.
void TestVantrelError::alerts()
{
    QFETCH(quint32, id);
    QFETCH(QString, alertClass);
    E alerts;
    QTEST(alerts.AlertClass(id), "alertClass");
    QTEST(alerts.GetIcon(id), "icon");
    QTEST(alerts.GetTooltip(id), "tooltip");

    QObject shown;
    QVERIFY(!alerts.IsSet(id));
    QVERIFY(!alerts.Set(id, &shown));
    QVERIFY(alerts.IsSet(id));
    QCOMPARE(alerts.GetDisplayObject(id), &shown);
    QVERIFY(alerts.AnySet(alertClass));
    const auto set = alerts.Get(alertClass);
    QCOMPARE(set.size(), 1);
    QCOMPARE(set[0]->id, id);
    QCOMPARE(set[0]->active.data(), &shown);
    QTEST(set[0]->tooltip, "tooltip");
    QCOMPARE(alerts.Clear(id), &shown);
    QVERIFY(!alerts.IsSet(id));
    QVERIFY(!alerts.AnySet(alertClass));
}

void TestVantrelError::newSetHasNothingSet()
{
    const E alerts;
    for (const QString &alertClass : {E::ALERT_CLASS_ERROR, E::ALERT_CLASS_WARNING, E::ALERT_CLASS_INFO}) {
        QVERIFY(!alerts.AnySet(alertClass));
        QVERIFY(alerts.Get(alertClass).isEmpty());
    }
}

void TestVantrelError::setReplacesAndTellsWhetherSet()
{
    E alerts;
    QObject first, second;
    QVERIFY(!alerts.Set(E::ALERT_GROUND_FAULT, &first));
    QVERIFY(alerts.IsSet(E::ALERT_GROUND_FAULT));
    QVERIFY(alerts.AnySet(E::ALERT_CLASS_ERROR));
    QVERIFY(!alerts.AnySet(E::ALERT_CLASS_WARNING));
    QVERIFY(alerts.Set(E::ALERT_GROUND_FAULT, &second));
    QCOMPARE(alerts.GetDisplayObject(E::ALERT_GROUND_FAULT), &second);
}

void TestVantrelError::clearHandsBackTheObjectOnce()
{
    E alerts;
    QObject shown;
    QCOMPARE(alerts.Clear(E::ALERT_KALVOC), nullptr);
    alerts.Set(E::ALERT_KALVOC, &shown);
    QCOMPARE(alerts.Clear(E::ALERT_KALVOC), &shown);
    QVERIFY(!alerts.IsSet(E::ALERT_KALVOC));
    QCOMPARE(alerts.GetDisplayObject(E::ALERT_KALVOC), nullptr);
    QCOMPARE(alerts.Clear(E::ALERT_KALVOC), nullptr);
}

void TestVantrelError::anySetByClass_data()
{
    QTest::addColumn<QList<quint32>>("set");
    QTest::addColumn<QList<bool>>("any"); // error, warning, info

    QTest::newRow("informational alone") << QList<quint32>{E::ALERT_PV_LOWER_THAN_OUT} << QList<bool>{false, false, true};
    QTest::newRow("warning alone") << QList<quint32>{E::ALERT_TIME} << QList<bool>{false, true, false};
    QTest::newRow("error and warning") << QList<quint32>{E::ALERT_EEPROM, E::ALERT_PARTIAL_SHADE}
                                       << QList<bool>{true, true, false};
}

void TestVantrelError::anySetByClass()
{
    QFETCH(QList<quint32>, set);
    QFETCH(QList<bool>, any);
    E alerts;
    QObject shown;
    for (quint32 id : set)
        alerts.Set(id, &shown);
    QCOMPARE((QList<bool>{alerts.AnySet(E::ALERT_CLASS_ERROR), alerts.AnySet(E::ALERT_CLASS_WARNING),
                          alerts.AnySet(E::ALERT_CLASS_INFO)}),
             any);
}

void TestVantrelError::getListsSetEntriesOfOneClassInIdOrder()
{
    E alerts;
    QObject shown;
    for (quint32 id : {E::ALERT_KALVOC, E::ALERT_GROUND_FAULT, E::ALERT_BAT_V_TOO_HIGH, E::ALERT_VANTREL_TEMP})
        alerts.Set(id, &shown);

    QStringList errors;
    for (const E::Entry *entry : alerts.Get(E::ALERT_CLASS_ERROR))
        errors << entry->tooltip;
    QCOMPARE(errors, (QStringList{"Vantrel Overtemperature", "Battery Voltage Too High", "Ground Fault"}));
    const auto warnings = alerts.Get(E::ALERT_CLASS_WARNING);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0]->tooltip, QStringLiteral("Kalvoc Engaged"));
    QVERIFY(alerts.Get(E::ALERT_CLASS_INFO).isEmpty());
}

// A display object deleted by its box leaves no dangling pointer behind.
void TestVantrelError::deletedDisplayObjectClearsItsAlert()
{
    E alerts;
    auto shown = std::make_unique<QObject>();
    alerts.Set(E::ALERT_ARC_FAULT, shown.get());
    shown.reset();
    QVERIFY(!alerts.IsSet(E::ALERT_ARC_FAULT));
    QVERIFY(!alerts.AnySet(E::ALERT_CLASS_ERROR));
    QCOMPARE(alerts.Clear(E::ALERT_ARC_FAULT), nullptr);
}

void TestVantrelError::idsThatAreNotAlerts_data()
{
    QTest::addColumn<quint32>("id");
    QTest::newRow("16") << 16u;
    QTest::newRow("32") << 32u;
    QTest::newRow("262144") << 262144u;
    QTest::newRow("zero") << 0u;
    QTest::newRow("two bits") << 3u;
    QTest::newRow("above the table") << 0x1000000u;
}

void TestVantrelError::idsThatAreNotAlerts()
{
    QFETCH(quint32, id);
    E alerts;
    QObject shown;
    QVERIFY(!alerts.Set(id, &shown));
    QVERIFY(!alerts.IsSet(id));
    QCOMPARE(alerts.GetDisplayObject(id), nullptr);
    QCOMPARE(alerts.Clear(id), nullptr);
    QVERIFY(alerts.GetTooltip(id).isEmpty());
    QVERIFY(alerts.GetIcon(id).isEmpty());
    QVERIFY(alerts.AlertClass(id).isEmpty());
    for (const QString &alertClass : {E::ALERT_CLASS_ERROR, E::ALERT_CLASS_WARNING, E::ALERT_CLASS_INFO})
        QVERIFY(!alerts.AnySet(alertClass));
}

QTEST_GUILESS_MAIN(TestVantrelError)
#include "tst_VantrelError.moc"
