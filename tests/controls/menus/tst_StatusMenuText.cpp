#include <QtTest>

#include "controls/VantrelDataDictionary.h"
#include "controls/menus/StatusMenuText.h"
#include "modules/VantrelError.h"

using T = StatusMenuText;

namespace {

// An Overview answer: model 150 rev 2, the given stage, temperatures 25.5,
// 40.2 and 38, mode 11 (Solar, active), the given flags and aux words,
// reason 4, nominal 24, the revision, then the tail values.
QVariantList overviewAnswer(quint32 rev, qlonglong stage, qlonglong flags, qlonglong aux,
                            const QVariantList &tail = {})
{
    QVariantList v{qlonglong(0x0296), stage, 25.5, 40.2, 38.0, qlonglong(11), flags, qlonglong(4),
                   aux, 24.0, qlonglong(rev)};
    return v + tail;
}

QVariantList batteryAnswer(qlonglong stage, qlonglong flags, double temperature, qlonglong reason, double timer)
{
    return {stage, flags, temperature, 12.0, 3.0, reason, 24.0, timer, 0.0};
}

} // namespace

class TestStatusMenuText : public QObject
{
    Q_OBJECT

private slots:
    void requestLists_data();
    void requestLists();

    void pieces_data();
    void pieces();

    void overviewDisplays_data();
    void overviewDisplays();
    void overviewTailMissingAfterARevisionChange();
    void shortAnswersBuildNothing();

    void batteryStageAndTimer_data();
    void batteryStageAndTimer();

    void alertsByClass_data();
    void alertsByClass();
};

void TestStatusMenuText::requestLists_data()
{
    QTest::addColumn<QList<uint>>("list");
    QTest::addColumn<QList<uint>>("expected");
    QTest::addColumn<QList<uint>>("unreadable");

    const QList<uint> overview{4101, 4120, 4132, 4133, 4134, 4164, 4130, 4275, 4165, 4245, 16387};
    const QList<uint> druvel = overview + QList<uint>{4371, 4369, 4165};
    const QList<uint> soc = druvel + QList<uint>{4373, 4377};
    QTest::newRow("overview before any answer") << T::OverviewRequest(0) << overview << QList<uint>{};
    QTest::newRow("overview 1608") << T::OverviewRequest(1608) << overview << QList<uint>{};
    QTest::newRow("overview 1609") << T::OverviewRequest(1609) << druvel << QList<uint>{};
    QTest::newRow("overview 1730") << T::OverviewRequest(1730) << druvel << QList<uint>{};
    QTest::newRow("overview 1731") << T::OverviewRequest(1731) << soc << QList<uint>{};
    QTest::newRow("overview 1758") << T::OverviewRequest(1758) << soc << QList<uint>{};

    const QList<uint> info{4101, 4104, 4106, 4109, 4111, 16387, 16389, 4165, 4137, 4139, 4143, 4122};
    const QList<uint> debug = info + QList<uint>{4341, 4343, 4345, 4347, 4387};
    QTest::newRow("info 0") << T::InfoRequest(0) << info << QList<uint>{};
    QTest::newRow("info 1757") << T::InfoRequest(1757) << info << QList<uint>{};
    // 4387 is asked for and yields nothing; it is last, so no value moves.
    QTest::newRow("info 1758") << T::InfoRequest(1758) << debug << QList<uint>{4387};

    QTest::newRow("alerts") << T::ALERTS_REQUEST << QList<uint>{4130, 4276} << QList<uint>{};
    QTest::newRow("vantrel") << T::VANTREL_REQUEST
                             << QList<uint>{4101, 4104, 4106, 4109, 4111, 4130, 4133, 4134, 4164, 16387, 16389, 4165}
                             << QList<uint>{};
    QTest::newRow("battery") << T::BATTERY_REQUEST
                             << QList<uint>{4120, 4130, 4132, 4138, 4140, 4275, 4245, 4139, 4143} << QList<uint>{};
}

void TestStatusMenuText::requestLists()
{
    QFETCH(QList<uint>, list);
    QFETCH(QList<uint>, expected);
    QFETCH(QList<uint>, unreadable);
    QCOMPARE(list, expected);
    QCOMPARE(VantrelDataDictionary::UnreadableRegisters(list), unreadable);
    if (!unreadable.isEmpty())
        QCOMPARE(list.last(), unreadable.last());
}

void TestStatusMenuText::pieces_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");

    QTest::newRow("resting with reason") << T::ChargeText(0, 4)
                                         << "<b>RESTING</b> (4:Input Voltage Lower than Battery Voltage)";
    QTest::newRow("resting, unknown reason") << T::ChargeText(0, 30) << "<b>RESTING</b> (30:Unknown)";
    QTest::newRow("charging") << T::ChargeText(4, 4) << "Charge Status: <b>BULK MPPT</b>";
    QTest::newRow("no such stage") << T::ChargeText(255, 0) << "Charge Status: <b>ERROR</b>";

    QTest::newRow("id halves") << T::DeviceIdText(0x001200AB) << "12 AB";
    QTest::newRow("id low half only") << T::DeviceIdText(0x0000BEEF) << "0 BEEF";
    QTest::newRow("id full") << T::DeviceIdText(0xFFFFFFFF) << "FFFF FFFF";

    QTest::newRow("tenths") << T::Number(12.3) << "12.3";
    QTest::newRow("whole double") << T::Number(5.0) << "5";
    QTest::newRow("negative") << T::Number(-0.4) << "-0.4";
    QTest::newRow("negative zero") << T::Number(-0.0) << "0";
    QTest::newRow("large, no exponent") << T::Number(1234567.0) << "1234567";
    QTest::newRow("integer") << T::Number(qlonglong(-7)) << "-7";
    QTest::newRow("text escaped") << T::Number(QStringLiteral("a<b")) << "a&lt;b";
    QTest::newRow("no value") << T::Number(QVariant()) << "--";

    QTest::newRow("metric") << T::TemperatureUnit(QStringLiteral("M")) << "C";
    QTest::newRow("imperial") << T::TemperatureUnit(QStringLiteral("I")) << "F";
    QTest::newRow("unit not set") << T::TemperatureUnit(std::nullopt) << "F";

    QTest::newRow("mode named") << T::MpptModeName(0x0B) << "Solar";
    QTest::newRow("mode without name") << T::MpptModeName(6) << "UNKNOWN";
    QTest::newRow("model") << T::ModelName(0x03FB) + QString::number(T::PcbRevision(0x03FB)) << "Vantrel 250qx3";
}

void TestStatusMenuText::pieces()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

void TestStatusMenuText::overviewDisplays_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("battery");

    const QString plainInfo = "<b><u>Vantrel 150V (rev 2)</u></b><br/>Solar(<b>On</b>)<br/>";
    const QString charge = "<b>RESTING</b> (4:Input Voltage Lower than Battery Voltage)";
    const QString status = "<b><u>Status</u></b><br/>" + charge + " <br/>";
    const qlonglong druvelAux = 18 << 8 | 0x01;
    const QVariantList druvelTail{-3.5, qlonglong(120), druvelAux};

    QTest::newRow("old firmware") << overviewAnswer(1500, 0, 0x2000, druvelAux) << int(T::OverviewDisplay::Plain)
                                  << plainInfo << status;
    QTest::newRow("1609, aux 2 not the shunt")
        << overviewAnswer(1609, 0, 0x2000, 0x0101, {-3.5, qlonglong(120), qlonglong(0x0101)})
        << int(T::OverviewDisplay::Plain) << plainInfo << status;
    QTest::newRow("1609 shunt") << overviewAnswer(1609, 0, 0x2000, druvelAux, druvelTail)
                                << int(T::OverviewDisplay::EarlyShunt)
                                << plainInfo + "Druvel. System Amps: -3.5<br/>Druvel. Energy: 120 Ah" << status;
    QTest::newRow("1731 shunt") << overviewAnswer(1731, 0, 0x2000, druvelAux,
                                                  druvelTail + QVariantList{qlonglong(87), qlonglong(310)})
                                << int(T::OverviewDisplay::Shunt) << plainInfo + charge + " <br/>"
                                << "<b><u>Druvel</u></b> <br/><b>System:</b> -3.5A   <b>Net Ah:</b> 120Ah <br/>"
                                   "<b>Remaining Ah:</b> 310Ah <br/><b>SOC:</b> 87%";
    // The first answer of a menu answers the short list: plain, whatever
    // the revision.
    QTest::newRow("1731, short list") << overviewAnswer(1731, 0, 0x2000, druvelAux) << int(T::OverviewDisplay::Plain)
                                      << plainInfo << status;
}

void TestStatusMenuText::overviewDisplays()
{
    QFETCH(QVariantList, values);
    QFETCH(int, display);
    QFETCH(QString, info);
    QFETCH(QString, battery);
    const auto texts = T::Overview(values);
    QVERIFY(texts);
    QCOMPARE(int(texts->display), display);
    QCOMPARE(texts->info, info);
    QCOMPARE(texts->battery, battery);
    QCOMPARE(texts->firmwareRev, values.at(10).toUInt());
}

void TestStatusMenuText::overviewTailMissingAfterARevisionChange()
{
    // Asked at 1609, answered by a controller now at 1731: the shunt display
    // shows no value it was not given.
    const auto texts = T::Overview(overviewAnswer(1731, 3, 0, 18 << 8, {1.5, qlonglong(2), qlonglong(18 << 8)}));
    QVERIFY(texts);
    QCOMPARE(texts->display, T::OverviewDisplay::Shunt);
    QCOMPARE(texts->battery, QStringLiteral("<b><u>Druvel</u></b> <br/><b>System:</b> 1.5A   <b>Net Ah:</b> 2Ah <br/>"
                                            "<b>Remaining Ah:</b> --Ah <br/><b>SOC:</b> --%"));
    QCOMPARE(texts->temperature,
             QStringLiteral("<b><u>Temperature:</u></b><br/><b>FET: </b>40.2°C     <b>PCB: </b>38.0°C<br/>"
                            "<b>BAT: </b><b><font color='#880000'>Sensor Not Installed</font></b>"));
}

void TestStatusMenuText::shortAnswersBuildNothing()
{
    QVERIFY(!T::Overview(overviewAnswer(1500, 0, 0, 0).mid(0, 10)));
    QVERIFY(!T::Info(QVariantList(11, qlonglong(0)), 0, QString()));
    QVERIFY(!T::Vantrel(QVariantList(11, qlonglong(0)), "C"));
    QVERIFY(!T::Battery(QVariantList(8, qlonglong(0)), "C"));
}

void TestStatusMenuText::batteryStageAndTimer_data()
{
    QTest::addColumn<qlonglong>("stage");
    QTest::addColumn<QString>("stageText");
    QTest::addColumn<QString>("timerText");

    QTest::newRow("resting") << qlonglong(0)
                             << "<b><font size='16 * _ScalingText'>RESTING</font></b><br/>"
                                "<b><font size='10 * _ScalingText'>16:MPPT Mode is OFF</font></b>"
                             << "RESTING";
    QTest::newRow("absorb") << qlonglong(3) << "<b><font size='22 * _ScalingText'>ABSORB</font></b>"
                            << "Absorb Timer: 125";
    QTest::newRow("float") << qlonglong(5) << "<b><font size='22 * _ScalingText'>FLOAT</font></b>"
                           << "Float Timer: 125";
    QTest::newRow("float mppt") << qlonglong(6) << "<b><font size='22 * _ScalingText'>FLOAT MPPT</font></b>"
                                << "Float Timer: 125";
    QTest::newRow("bulk") << qlonglong(4) << "<b><font size='22 * _ScalingText'>BULK MPPT</font></b>"
                          << "BULK MPPT";
    QTest::newRow("equalize") << qlonglong(18) << "<b><font size='22 * _ScalingText'>EQ MPPT</font></b>"
                              << "EQ MPPT";
}

void TestStatusMenuText::batteryStageAndTimer()
{
    QFETCH(qlonglong, stage);
    QFETCH(QString, stageText);
    QFETCH(QString, timerText);
    const auto texts = T::Battery(batteryAnswer(stage, 0x2000, -1.5, 16, 125.0), "F");
    QVERIFY(texts);
    QCOMPARE(texts->stage, stageText);
    QCOMPARE(texts->timer, timerText);
    QCOMPARE(texts->temperature, QStringLiteral("<b><u>Temperature</u></b><br/>29.3°F"));
}

void TestStatusMenuText::alertsByClass_data()
{
    QTest::addColumn<QList<quint32>>("set");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("centred");

    using E = VantrelError;
    QTest::newRow("none") << QList<quint32>{} << "<b><font size='22 * _ScalingText'>None</font></b>" << true;
    QTest::newRow("error and info, no warnings heading")
        << QList<quint32>{E::ALERT_LOW_LIGHT, E::ALERT_FET_TEMP}
        << "<b><u>ERRORS</u></b><br/> - FET Overtemperature<br/><b><u>INFORMATIONAL</u></b><br/> - Low Light<br/>"
        << false;
    QTest::newRow("every class, ids in order within a class")
        << QList<quint32>{E::ALERT_LOCKED, E::ALERT_KALVOC, E::ALERT_GROUND_FAULT, E::ALERT_CURRENT_LIMIT,
                          E::ALERT_VANTREL_TEMP}
        << "<b><u>ERRORS</u></b><br/> - Vantrel Overtemperature<br/> - Ground Fault<br/>"
           "<b><u>WARNINGS</u></b><br/> - Current Limit Reached<br/> - Kalvoc Engaged<br/>"
           "<b><u>INFORMATIONAL</u></b><br/> - Ethernet Configuration Lock<br/>"
        << false;
}

void TestStatusMenuText::alertsByClass()
{
    QFETCH(QList<quint32>, set);
    QFETCH(QString, html);
    QFETCH(bool, centred);
    VantrelError alerts;
    QObject marker;
    for (quint32 id : set)
        alerts.Set(id, &marker);
    const T::AlertsText text = T::Alerts(alerts);
    QCOMPARE(text.html, html);
    QCOMPARE(text.centred, centred);
}

QTEST_GUILESS_MAIN(TestStatusMenuText)
#include "tst_StatusMenuText.moc"
