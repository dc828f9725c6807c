#include <QtTest>

#include "controls/StatusPanelStates.h"
#include "controls/StatusPanelText.h"

using S = StatusPanelStates;
using T = StatusPanelText;

class TestStatusPanelText : public QObject
{
    Q_OBJECT

private slots:
    void idText_data();
    void idText();
    void rowLabel_data();
    void rowLabel();
    void energyPowerAndStage();
    void countdown_data();
    void countdown();
    void stateTable_data();
    void stateTable();
};

void TestStatusPanelText::idText_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("eight digits") << quint32(0x1A2B3C4D) << "1A2B 3C4D";
    QTest::newRow("five digits") << quint32(0x1A2B3) << "1 A2B3";
    QTest::newRow("four digits") << quint32(0xBEEF) << "BEEF";
    QTest::newRow("one digit") << quint32(0xA) << "A";
    QTest::newRow("zero") << quint32(0) << "Reading";
    QTest::newRow("largest") << quint32(0xFFFFFFFF) << "FFFF FFFF";
}

void TestStatusPanelText::idText()
{
    QFETCH(quint32, id);
    QFETCH(QString, text);
    QCOMPARE(T::IdText(id), text);
}

void TestStatusPanelText::rowLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("name and address") << "Shed" << quint32(0xBEEF) << "10.0.0.5:502"
                                      << "<b>Shed</b><br/>\n<font size='10'>10.0.0.5:502</font>"
                                      << "Shed\n10.0.0.5:502" << "";
    QTest::newRow("id without name") << "" << quint32(0x1A2B3C4D) << "10.0.0.5:502"
                                     << "1A2B 3C4D<br/>\n<font size='10'>10.0.0.5:502</font>"
                                     << "1A2B 3C4D\n10.0.0.5:502" << "";
    QTest::newRow("unknown") << "" << quint32(0) << "10.0.0.9:502"
                             << "<b>UNKNOWN</b><br/>\n<font size='10'>10.0.0.9:502</font>"
                             << "UNKNOWN\n10.0.0.9:502" << "";
    QTest::newRow("no address") << "Shed" << quint32(0) << "" << "<b>Shed</b>" << "Shed" << "";
    QTest::newRow("21 characters kept") << "" << quint32(0) << "controller.example:50"
                                        << "<b>UNKNOWN</b><br/>\n<font size='10'>controller.example:50</font>"
                                        << "UNKNOWN\ncontroller.example:50" << "";
    QTest::newRow("22 characters cut") << "" << quint32(0) << "controller.example:502"
                                       << "<b>UNKNOWN</b><br/>\n<font size='10'>controller.example:50...</font>"
                                       << "UNKNOWN\ncontroller.example:50..." << "controller.example:502";
    QTest::newRow("markup in the name is escaped")
        << "<i>A&B</i>" << quint32(0) << "10.0.0.5:502"
        << "<b>&lt;i&gt;A&amp;B&lt;/i&gt;</b><br/>\n<font size='10'>10.0.0.5:502</font>"
        << "<i>A&B</i>\n10.0.0.5:502" << "";
}

void TestStatusPanelText::rowLabel()
{
    QFETCH(QString, name);
    QFETCH(quint32, id);
    QFETCH(QString, address);
    const T::RowLabel label = T::BuildRowLabel(name, id, address);
    QTEST(label.html, "html");
    QTEST(label.plain, "plain");
    QTEST(label.tooltip, "tooltip");
}

void TestStatusPanelText::energyPowerAndStage()
{
    QCOMPARE(T::EnergyText(1.5), QStringLiteral("<b>Energy</b>: 1.50 kWh<br/>"));
    QCOMPARE(T::PowerStageText(1234, QStringLiteral("FLOAT")),
             QStringLiteral("<b>Power</b>: 1234.00 W<br/><b>Stage:</b> FLOAT"));
    QCOMPARE(T::StageText(3), QStringLiteral("ABSORB"));
    QCOMPARE(T::StageText(5), QStringLiteral("FLOAT"));
    QCOMPARE(T::StageText(0), QStringLiteral("RESTING"));
    QCOMPARE(T::StageText(200), QStringLiteral("ERROR"));
    QCOMPARE(T::StageText(qQNaN()), QStringLiteral("ERROR"));
}

void TestStatusPanelText::countdown_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("two minutes five") << 125 << "2:05";
    QTest::newRow("one minute") << 60 << "1:00";
    QTest::newRow("below a minute") << 59 << "  59";
    QTest::newRow("seven") << 7 << "  07";
    QTest::newRow("zero") << 0 << "  00";
}

void TestStatusPanelText::countdown()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(T::CountdownText(seconds), text);
}

void TestStatusPanelText::stateTable_data()
{
    using VB = T::ViewButton;
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("delayed");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("keepText");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("throb");

    QTest::newRow("monitoring") << S::STATE_MONITORING << "" << false << S::STATUS_OKAY << false << "Monitoring..."
                                << int(VB::Show) << false;
    QTest::newRow("waiting") << S::STATE_WAITING_FOR_VANTREL << "" << false << S::STATUS_CONNECTING << false
                             << "Connecting" << int(VB::Keep) << false;
    QTest::newRow("waiting with delay") << S::STATE_WAITING_FOR_VANTREL << "" << true << S::STATUS_CONNECTING
                                        << false << "Connecting" << int(VB::Keep) << true;
    QTest::newRow("synchronizing") << S::STATE_SYNCHRONIZING << "x" << false << S::STATUS_CONNECTING << false
                                   << "Synchronizing" << int(VB::Keep) << true;
    QTest::newRow("connecting") << S::STATE_CONNECTING << "" << false << S::STATUS_CONNECTING << false
                                << "Connecting" << int(VB::Hide) << true;
    QTest::newRow("retrying") << S::STATE_CONNECTING << "Retrying" << false << S::STATUS_CONNECTING << false
                              << "Retrying" << int(VB::Hide) << true;
    QTest::newRow("busy") << S::STATE_BUSY << "Busy" << false << S::STATUS_BUSY << false << "Busy" << int(VB::Hide)
                          << false;
    QTest::newRow("busy without text") << S::STATE_BUSY << "" << false << S::STATUS_BUSY << false << "Connecting"
                                       << int(VB::Hide) << false;
    QTest::newRow("not available") << S::STATE_BUSY << "<font size='10'>Device Not Available</font>" << false
                                   << S::STATUS_BUSY << false << "<font size='10'>Device Not Available</font>"
                                   << int(VB::Hide) << false;
    QTest::newRow("disabled") << S::STATE_DISABLED << "x" << false << S::STATUS_DISABLED << false << "Disabled"
                              << int(VB::Hide) << false;
    QTest::newRow("error") << S::STATE_ERROR << "Failed" << false << S::STATUS_ERROR << false << "Failed"
                           << int(VB::Hide) << false;
    QTest::newRow("error without text") << S::STATE_ERROR << "" << false << S::STATUS_ERROR << true << ""
                                        << int(VB::Hide) << false;
    QTest::newRow("unknown state") << "STATE_ODD" << "" << false << S::STATUS_ERROR << true << "" << int(VB::Hide)
                                   << false;
}

void TestStatusPanelText::stateTable()
{
    QFETCH(QString, state);
    QFETCH(QString, text);
    QFETCH(bool, delayed);
    const T::StateEffect effect = T::EffectOf(state, text, delayed);
    QTEST(effect.iconStatus, "icon");
    QTEST(effect.keepText, "keepText");
    if (!effect.keepText)
        QTEST(effect.text, "shown");
    QTEST(int(effect.viewButton), "view");
    QTEST(effect.throb, "throb");
}

QTEST_GUILESS_MAIN(TestStatusPanelText)
#include "tst_StatusPanelText.moc"
