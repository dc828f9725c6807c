// The Tech page in the running application against the loopback test
// controller: what each group loads, what its commit writes and in which
// order, what it refuses, and what it tells once the controller drops the
// connection to take new network settings.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "controls/VantrelDataDictionary.h"

#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigPageTech.h"
#include "modules/VantrelRegisterConversions.h"
#include "support/ConfigMenuRig.h"
#include "support/ViewArtifacts.h"

namespace {

using namespace ConfigMenuRig;
using MessageBoxes::boxWithText;
using MessageBoxes::closeBoxes;
using MessageBoxes::openBoxes;
using C = VantrelRegisterConversions;
using T = ConfigPageTech;
using Words = QList<quint16>;

// A plan with registers 4326 and 4334 and the shunt registers.
constexpr quint32 FULL_REVISION = DemoController::APP_REVISION;
constexpr quint16 STORE = 4; // the demo controller's force flags are 0

quint16 word(quint8 high, quint8 low)
{
    return quint16(high << 8 | low);
}

// An address as the controller keeps it: b a, d c.
Words address(quint8 a, quint8 b, quint8 c, quint8 d)
{
    return {word(b, a), word(d, c)};
}

// The Config menu of the rig's controller on its Tech page, every group
// loaded that can be. The Settings page answers first, as when a user opens
// the menu, so the firmware revision is known.
struct TechPage
{
    ConfigMenuLocal *menu = nullptr;
    ConfigPageTech *page = nullptr;

    ConfigMenuGroup *group(const QString &title) const { return page->Group(title); }
};

bool open(Rig &rig, TechPage &tech)
{
    tech.menu = rig.openConfig();
    if (!tech.menu)
        return false;
    Rig::tick(tech.menu);
    if (!rig.showPage(tech.menu, ConfigMenuLocal::SUBMENU_VANTREL_TECH))
        return false;
    tech.page = tech.menu->TechPage();
    return tech.menu->PageInitialized(ConfigMenuLocal::SUBMENU_VANTREL_TECH);
}

bool waitForWrites(Rig &rig, qsizetype count)
{
    return QTest::qWaitFor([&] { return rig.writes().size() >= count && rig.writesDone(); }, WAIT_MS);
}

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

class TestConfigPageTech : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void chargeEndGroups_data();
    void chargeEndGroups();
    void offsetsPreviewAndWrite();
    void featuresAndFollowMeByRevision_data();
    void featuresAndFollowMeByRevision();
    void networkBlock_data();
    void networkBlock();
    void badEntriesAreRefusedWithNothingWritten_data();
    void badEntriesAreRefusedWithNothingWritten();
    void modbusPortAndAddress();
    void controllerDropsTheConnectionAndTheApplicationReconnects_data();
    void controllerDropsTheConnectionAndTheApplicationReconnects();
    void controllerNotBackAtItsOldAddress();
};

void TestConfigPageTech::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
}

void TestConfigPageTech::chargeEndGroups_data()
{
    QTest::addColumn<quint32>("revision");
    QTest::addColumn<quint16>("flags2");   // register 4186 as the controller holds it
    QTest::addColumn<bool>("shown");       // the Druvel box loaded and usable
    QTest::addColumn<bool>("ticked");      // as loaded
    QTest::addColumn<bool>("tick");        // as the user leaves it
    QTest::addColumn<quint16>("written");  // 4186 as the commit writes it

    QTest::newRow("untick") << FULL_REVISION << quint16(516) << true << true << false << quint16(4);
    QTest::newRow("tick") << FULL_REVISION << quint16(4) << true << false << true << quint16(516);
    QTest::newRow("1732 loads the box") << 1732u << quint16(516) << true << true << true << quint16(516);
    // Without the shunt settings the box cannot show the bit, so the commit
    // sends it as it stands.
    QTest::newRow("1731 keeps bit 512") << 1731u << quint16(516) << false << false << false << quint16(516);
    QTest::newRow("1731 keeps it clear") << 1731u << quint16(4) << false << false << false << quint16(4);
}

void TestConfigPageTech::chargeEndGroups()
{
    QFETCH(quint32, revision);
    QFETCH(quint16, flags2);
    QFETCH(bool, shown);
    QFETCH(bool, ticked);
    QFETCH(bool, tick);
    QFETCH(quint16, written);

    Rig rig(revision);
    rig.controller.setRegister(4186, flags2);
    rig.controller.setRegister(4246, 40);  // 4.0 A
    rig.controller.setRegister(4249, 252); // 25.2 V
    // What the controller holds at the days register is no day count: not
    // read, never written back.
    rig.controller.setRegister(4252, 125);
    rig.start();
    TechPage tech;
    QVERIFY(open(rig, tech));
    ConfigPageTech *page = tech.page;
    for (const QString &title : {T::END_AMPS, T::REBULK, T::DAYS_BULK})
        QVERIFY2(tech.group(title)->CanCommit(), qPrintable(title));

    QCOMPARE(page->EndAmps()->value(), 4.0);
    QCOMPARE(page->EndAmpsDruvel()->isChecked(), ticked);
    QCOMPARE(page->EndAmpsDruvel()->isEnabled(), shown);
    QCOMPARE(page->Rebulk()->value(), 25.2);
    QCOMPARE(page->DaysBulk()->value(), 0);
    QCOMPARE(page->DaysBulk()->maximum(), 32);

    type(page->EndAmps(), QStringLiteral("12.5"));
    if (shown)
        page->EndAmpsDruvel()->setChecked(tick);
    QTest::mouseClick(tech.group(T::END_AMPS)->CommitButton(), Qt::LeftButton);
    QTest::mouseClick(tech.group(T::REBULK)->CommitButton(), Qt::LeftButton);
    QTest::mouseClick(tech.group(T::DAYS_BULK)->CommitButton(), Qt::LeftButton);
    QVERIFY(waitForWrites(rig, 7));
    QCOMPARE(describe(rig.writes()), describe({{4246, {125}},
                                               {4186, {written}},
                                               {4160, {STORE}},
                                               {4249, {252}},
                                               {4160, {STORE}},
                                               {4252, {0}},
                                               {4160, {STORE}}}));

    // The user's own count.
    type(page->DaysBulk(), QStringLiteral("7"));
    QTest::mouseClick(tech.group(T::DAYS_BULK)->CommitButton(), Qt::LeftButton);
    QVERIFY(waitForWrites(rig, 9));
    QCOMPARE(describe(rig.writes().mid(7)), describe({{4252, {7}}, {4160, {STORE}}}));
}

void TestConfigPageTech::offsetsPreviewAndWrite()
{
    Rig rig;
    rig.controller.setRegisters(4115, {127, 902}); // 12.7 V battery, 90.2 V input
    rig.controller.setRegisters(4189, {quint16(-5), 12});
    rig.start();
    TechPage tech;
    QVERIFY(open(rig, tech));
    ConfigPageTech *page = tech.page;
    QCOMPARE(page->BatteryOffset()->value(), -0.5);
    QCOMPARE(page->InputOffset()->value(), 1.2);
    QCOMPARE(page->OffsetDisplay()->text(), QStringLiteral("Input:  91.4 V<br/>Batt: 12.2 V<br/>"));

    // The preview follows the steppers at the next refresh, nothing written;
    // 12.7 + 0.1 shows as 12.8, a whole sum without a point.
    page->BatteryOffset()->setValue(0.1);
    page->InputOffset()->setValue(-0.2);
    Rig::tick(tech.menu);
    QCOMPARE(page->OffsetDisplay()->text(), QStringLiteral("Input:  90 V<br/>Batt: 12.8 V<br/>"));
    QVERIFY(rig.pollsPass(4));
    QCOMPARE(rig.writes().size(), 0);

    // Negative offsets in 16-bit two's complement.
    type(page->BatteryOffset(), QStringLiteral("-0.5"));
    type(page->InputOffset(), QStringLiteral("-5"));
    QTest::mouseClick(tech.group(T::OFFSETS)->CommitButton(), Qt::LeftButton);
    QVERIFY(waitForWrites(rig, 2));
    QCOMPARE(describe(rig.writes()), describe({{4189, {0xFFFB, 0xFFCE}}, {4160, {STORE}}}));
    QCOMPARE(rig.controller.registerValue(4190), std::optional<quint16>(0xFFCE));

    // A stored offset beyond the range shows as stored and is not written
    // until the user chooses one.
    rig.controller.setRegisters(4189, {40, quint16(-80)});
    QTRY_COMPARE_WITH_TIMEOUT(rig.container(rig.controller)->dictionary()->ReadValues({4189}).first().toDouble(), 4.0,
                              WAIT_MS);
    rig.panel()->Monitor()->PressTopButton(2);
    auto *again = qobject_cast<ConfigMenuLocal *>(rig.panel()->Monitor()->CurrentMenu());
    QVERIFY(again);
    again->DataTimer()->stop();
    rig.panel()->Monitor()->PressPageButton(4);
    QVERIFY(Rig::tickUntil(again, [&] { return again->PageInitialized(4); }));
    ConfigPageTech *later = again->TechPage();
    QCOMPARE(later->BatteryOffset()->text(), QStringLiteral("4.0"));
    QCOMPARE(later->InputOffset()->text(), QStringLiteral("-8.0"));
    ConfigMenuGroup *offsets = later->Group(T::OFFSETS);
    QCOMPARE(offsets->NoteText(),
             QStringLiteral("Battery Voltage offset holds 4.0 on the controller, above its maximum of 2.5: choose a "
                            "value to write it. Input Voltage offset holds -8.0 on the controller, below its minimum "
                            "of -5.0: choose a value to write it."));
    // The preview adds what shows: 12.7 + 4.0 and 90.2 - 8.0.
    QCOMPARE(later->OffsetDisplay()->text(), QStringLiteral("Input:  82.2 V<br/>Batt: 16.7 V<br/>"));
    const qsizetype before = rig.writes().size();
    QTest::mouseClick(offsets->CommitButton(), Qt::LeftButton);
    later->BatteryOffset()->stepDown();
    later->InputOffset()->stepUp();
    QCOMPARE(offsets->NoteText(), QString());
    QTest::mouseClick(offsets->CommitButton(), Qt::LeftButton);
    QVERIFY(waitForWrites(rig, before + 2));
    QCOMPARE(describe(rig.writes().mid(before)), describe({{4189, {25, 0xFFCE}}, {4160, {STORE}}}));
}

void TestConfigPageTech::featuresAndFollowMeByRevision_data()
{
    QTest::addColumn<quint32>("revision");
    QTest::addColumn<bool>("followMe"); // the Follow Me commit, else the Features one
    QTest::addColumn<QList<Write>>("expected");

    // 4186: bits no Features control shows (15, 11, 9, 4, 1) go back as read.
    const quint16 f2 = 0xCAB6;
    const quint16 f1 = 0x8242; // routing 2, open limit and OCP kept; arc on, ground off
    const Write features{4186, {f2, f1}};
    const Write arc{4183, {185}};
    const Write store{4160, {STORE}};
    // Below 1181 there are no Features; below 1339 4334 is never read, so
    // Follow Me is never written either.
    QTest::newRow("1180") << 1180u << true << QList<Write>{};
    QTest::newRow("1339 Follow Me") << 1339u << true << QList<Write>{{4334, {15}}, features, arc, store, store};
    QTest::newRow("1731 Features") << 1731u << false << QList<Write>{features, arc, store};
    QTest::newRow("1732 Follow Me")
        << 1732u << true << QList<Write>{{4334, {15}}, features, arc, {4182, {0x0005}}, store, store};
    QTest::newRow("1800 Features") << 1800u << false << QList<Write>{features, arc, {4182, {0x0005}}, store};
}

void TestConfigPageTech::featuresAndFollowMeByRevision()
{
    QFETCH(quint32, revision);
    QFETCH(bool, followMe);
    QFETCH(QList<Write>, expected);
    const bool features = revision >= ConfigMenuLocal::FEATURES_REVISION;
    const bool druvel = revision > 1731;

    Rig rig(revision);
    rig.controller.setRegister(4187, 0x8241);     // routing 2, open limit, OCP, ground fault
    rig.controller.setRegister(4186, 0x8A12);     // none of the switches shown
    rig.controller.setRegister(4183, 0x25);       // mode 0, time 2, sensitivity 5
    rig.controller.setRegister(4182, 0x2005);     // reset net Ah on 100 % SOC
    rig.controller.setRegister(4334, 7);          // a delay of the controller's own
    rig.start();
    TechPage tech;
    QVERIFY(open(rig, tech));
    ConfigPageTech *page = tech.page;
    ConfigMenuGroup *featuresGroup = tech.group(T::FEATURES);
    ConfigMenuGroup *followMeGroup = tech.group(T::FOLLOW_ME);

    QCOMPARE(featuresGroup->isEnabled(), features);
    QCOMPARE(featuresGroup->CanCommit(), features);
    QCOMPARE(page->BatteryNet()->isEnabled(), features);
    QCOMPARE(page->GroundFaultEnable()->isChecked(), features);
    QCOMPARE(page->ArcFaultSensitivity()->value(), features ? 5 : 0);
    QCOMPARE(page->DruvelResetAh()->isChecked(), druvel);
    QCOMPARE(page->DruvelResetAh()->isEnabled(), druvel);
    QCOMPARE(followMeGroup->CanCommit(), revision >= 1339);
    QCOMPARE(page->FollowMe()->isChecked(), revision >= 1339);

    if (features) {
        // Loading showed no "Reboot Required"; ticking Arc Fault does not either.
        QTest::mouseClick(page->ArcFaultEnable(), Qt::LeftButton);
        QVERIFY(page->ArcFaultEnable()->isChecked());
        QVERIFY(page->ArcFaultWarning()->isHidden());
        Rig::tick(tech.menu);
        QVERIFY(page->ArcFaultMode()->isEnabled());
        type(page->ArcFaultMode(), QStringLiteral("1"));
        type(page->ArcFaultTime(), QStringLiteral("3"));
        type(page->ArcFaultSensitivity(), QStringLiteral("9"));
        QVERIFY(page->ArcFaultWarning()->isVisible());
        QCOMPARE(page->ArcFaultWarning()->text(), T::REBOOT_REQUIRED);
        QTest::mouseClick(page->GroundFaultEnable(), Qt::LeftButton);
        for (QCheckBox *box : {page->NightResetEnable(), page->LoMaxEnable(), page->LogAtNight(), page->BatteryNet()})
            QTest::mouseClick(box, Qt::LeftButton);
        if (druvel)
            QTest::mouseClick(page->DruvelResetAh(), Qt::LeftButton);
    }

    QTest::mouseClick((followMe ? followMeGroup : featuresGroup)->CommitButton(), Qt::LeftButton);
    if (expected.isEmpty()) {
        QVERIFY(rig.pollsPass(8));
        QCOMPARE(rig.writes().size(), 0);
        QCOMPARE(followMeGroup->NoteText(), ConfigMenuGroup::UNREAD_NOTE);
        return;
    }
    QVERIFY(waitForWrites(rig, expected.size()));
    QCOMPARE(describe(rig.writes()), describe(expected));
    // What was written reads back as it was set.
    const C::ArcFault written = C::Register4183ToArcFault(rig.controller.registerValue(4183).value());
    QCOMPARE(written.mode, 1u);
    QCOMPARE(written.time, 3u);
    QCOMPARE(written.sens, 9u);
    // Committed, the warning stays until the menu closes.
    QVERIFY(page->ArcFaultWarning()->isVisible());
}

void TestConfigPageTech::networkBlock_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("web");
    QTest::addColumn<quint16>("first"); // word 20481 as written

    // Bit 8 is one the page does not edit: it goes back as read.
    QTest::newRow("static, web off") << "Static" << "Disabled" << quint16(0x0100);
    QTest::newRow("DHCP, web off") << "DHCP" << "Disabled" << quint16(0x0101);
    QTest::newRow("static, web on") << "Static" << "Enabled" << quint16(0x0102);
    QTest::newRow("DHCP, web on") << "DHCP" << "Enabled" << quint16(0x0103);
}

void TestConfigPageTech::networkBlock()
{
    QFETCH(QString, type);
    QFETCH(QString, web);
    QFETCH(quint16, first);

    Rig rig;
    // On DHCP with web access, and a bit of the controller's own.
    Words block{0x0103};
    block << address(10, 0, 0, 7) << address(10, 0, 0, 1) << address(255, 255, 255, 0) << address(10, 0, 0, 1)
          << address(8, 8, 4, 4);
    rig.controller.setRegisters(20481, block);
    rig.start();
    TechPage tech;
    QVERIFY(open(rig, tech));
    ConfigPageTech *page = tech.page;
    QCOMPARE(page->AddressType()->currentText(), QStringLiteral("DHCP"));
    QCOMPARE(page->WebAccess()->currentText(), QStringLiteral("Enabled"));
    QCOMPARE(page->IpAddress()->text(), QStringLiteral("10.0.0.7"));
    QCOMPARE(page->Subnet()->text(), QStringLiteral("255.255.255.0"));
    QCOMPARE(page->DnsOverride()->text(), QStringLiteral("8.8.4.4"));
    // Under DHCP the addresses show but cannot be edited.
    for (QLineEdit *field : {page->IpAddress(), page->Subnet(), page->Gateway(), page->PrimaryDns(), page->DnsOverride()})
        QVERIFY(!field->isEnabled());

    page->AddressType()->setCurrentText(QStringLiteral("Static"));
    QVERIFY(page->IpAddress()->isEnabled());
    typeInto(page->IpAddress(), QStringLiteral("192.168.001.020"));
    QCOMPARE(page->IpAddress()->text(), QStringLiteral("192.168.1.20")); // leading zeros dropped as typed
    typeInto(page->Gateway(), QStringLiteral("192.168.1.1"));
    typeInto(page->PrimaryDns(), QStringLiteral("192.168.1.1"));
    page->AddressType()->setCurrentText(type);
    page->WebAccess()->setCurrentText(web);
    QCOMPARE(page->IpAddress()->isEnabled(), type == QStringLiteral("Static"));

    QTest::mouseClick(tech.group(T::NETWORK)->CommitButton(), Qt::LeftButton);
    // The box tells before anything else; where the controller goes with it.
    QMessageBox *told = boxWithText(T::DISCONNECT_WARNING);
    QVERIFY(told);
    QCOMPARE(told->informativeText().contains(QStringLiteral("192.168.1.20")), type == QStringLiteral("Static"));
    QVERIFY(waitForWrites(rig, 2));
    Words expected{first};
    expected << address(192, 168, 1, 20) << address(192, 168, 1, 1) << address(255, 255, 255, 0)
             << address(192, 168, 1, 1) << address(8, 8, 4, 4);
    QCOMPARE(describe(rig.writes()), describe({{20481, expected}, {4160, {STORE}}}));
    // The worked example: 192.168.1.20 is 168 x 256 + 192, then 20 x 256 + 1.
    QCOMPARE(rig.controller.registerValue(20482), std::optional<quint16>(0xA8C0));
    QCOMPARE(rig.controller.registerValue(20483), std::optional<quint16>(0x1401));
    QVERIFY(page->NetworkNotice()->isVisible());
    if (QTest::currentDataTag() == QByteArrayLiteral("static, web on")) {
        closeBoxes();
        QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*page->Content()), QStringLiteral("config-tech-page")));
    }
}

void TestConfigPageTech::badEntriesAreRefusedWithNothingWritten_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("octet above 255") << "Gateway" << "192.168.1.300"
                                     << "The Gateway \"192.168.1.300\" has 300, which is above 255.";
    QTest::newRow("three numbers") << "IP Address" << "192.168.1"
                                   << "The IP Address \"192.168.1\" has 3 numbers, not 4.";
    QTest::newRow("trailing dot") << "Subnet" << "255.255.255."
                                  << "The Subnet \"255.255.255.\" lacks its number 4 of 4.";
    QTest::newRow("empty number") << "Primary DNS" << "8..8.8" << "The Primary DNS \"8..8.8\" lacks its number 2 of 4.";
    QTest::newRow("empty field") << "DNS Override" << "" << "The DNS Override is empty.";
    QTest::newRow("port zero") << "MODBUS Port" << "0" << "The MODBUS Port 0 is outside 1 to 65535.";
    QTest::newRow("port too large") << "MODBUS Port" << "70000" << "The MODBUS Port 70000 is outside 1 to 65535.";
    QTest::newRow("port empty") << "MODBUS Port" << ""
                                << "The MODBUS Port is empty: enter a port from 1 to 65535.";
}

void TestConfigPageTech::badEntriesAreRefusedWithNothingWritten()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    Rig rig;
    Words block{0x0000};
    block << address(192, 168, 1, 20) << address(192, 168, 1, 1) << address(255, 255, 255, 0)
          << address(192, 168, 1, 1) << address(0, 0, 0, 0);
    rig.controller.setRegisters(20481, block);
    rig.start();
    TechPage tech;
    QVERIFY(open(rig, tech));
    ConfigPageTech *page = tech.page;
    const QMap<QString, QLineEdit *> fields{
        {QStringLiteral("IP Address"), page->IpAddress()},   {QStringLiteral("Subnet"), page->Subnet()},
        {QStringLiteral("Gateway"), page->Gateway()},        {QStringLiteral("Primary DNS"), page->PrimaryDns()},
        {QStringLiteral("DNS Override"), page->DnsOverride()}, {QStringLiteral("MODBUS Port"), page->ModbusPort()},
    };
    typeInto(fields.value(field), typed);
    QCOMPARE(fields.value(field)->text(), typed); // left as typed for the check to name
    const bool port = field == QStringLiteral("MODBUS Port");
    QTest::mouseClick(tech.group(port ? T::MODBUS_PORT : T::NETWORK)->CommitButton(), Qt::LeftButton);

    QMessageBox *told = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((told = boxWithText(message)), WAIT_MS);
    QVERIFY(told->informativeText().contains(QStringLiteral("Nothing was written.")));
    QVERIFY(!boxWithText(T::DISCONNECT_WARNING));
    QVERIFY(rig.pollsPass(8));
    QCOMPARE(rig.writes().size(), 0);
    QVERIFY(page->NetworkNotice()->isHidden());
    QVERIFY(page->PortNotice()->isHidden());
}

void TestConfigPageTech::modbusPortAndAddress()
{
    Rig rig;
    rig.controller.setRegister(4326, 0); // read, and outside 1 to 255
    rig.start();
    TechPage tech;
    QVERIFY(open(rig, tech));
    ConfigPageTech *page = tech.page;
    QCOMPARE(page->ModbusPort()->text(), QString::number(rig.controller.port()));
    // Shown as read, and not written until the user chooses an address.
    QCOMPARE(page->ModbusAddress()->text(), QStringLiteral("0"));
    QCOMPARE(tech.group(T::MODBUS_ADDRESS)->NoteText(),
             QStringLiteral("Modbus Address holds 0 on the controller, below its minimum of 1: choose a value to "
                            "write it."));
    QTest::mouseClick(tech.group(T::MODBUS_ADDRESS)->CommitButton(), Qt::LeftButton);

    typeInto(page->ModbusPort(), QStringLiteral("0502x"));
    QCOMPARE(page->ModbusPort()->text(), QStringLiteral("0502")); // digits only
    QTest::mouseClick(tech.group(T::MODBUS_PORT)->CommitButton(), Qt::LeftButton);
    QMessageBox *told = boxWithText(T::DISCONNECT_WARNING);
    QVERIFY(told);
    QVERIFY2(told->informativeText().contains(QStringLiteral("port 502")), qPrintable(told->informativeText()));
    QVERIFY(told->informativeText().contains(QStringLiteral("127.0.0.1")));
    QVERIFY(waitForWrites(rig, 2));
    QCOMPARE(page->ModbusPort()->text(), QStringLiteral("502"));
    closeBoxes();

    page->ModbusAddress()->stepDown();
    QCOMPARE(page->ModbusAddress()->text(), QStringLiteral("1"));
    QTest::mouseClick(tech.group(T::MODBUS_ADDRESS)->CommitButton(), Qt::LeftButton);
    QVERIFY(waitForWrites(rig, 4));
    QCOMPARE(describe(rig.writes()), describe({{4137, {502}}, {4160, {STORE}}, {4326, {1}}, {4160, {STORE}}}));
    // The address changes no connection: no box for it.
    QVERIFY(openBoxes().isEmpty());
}

void TestConfigPageTech::controllerDropsTheConnectionAndTheApplicationReconnects_data()
{
    QTest::addColumn<bool>("network"); // else the MODBUS Port commit
    QTest::newRow("network") << true;
    QTest::newRow("MODBUS Port") << false;
}

void TestConfigPageTech::controllerDropsTheConnectionAndTheApplicationReconnects()
{
    QFETCH(bool, network);

    Rig rig;
    const uint reg = network ? 20481 : 4137;
    // Like a controller taking new settings: it drops the connection once
    // the write came, then takes new ones again.
    QObject::connect(&rig.controller, &LoopbackController::requestReceived, &rig.controller,
                     [&](const LoopbackController::Request &r) {
                         if (r.function() == 16 && r.firstRegister() == reg)
                             QTimer::singleShot(50, &rig.controller, [&] { rig.controller.closeConnections(); });
                     });
    rig.start();
    TechPage tech;
    QVERIFY(open(rig, tech));
    ConfigPageTech *page = tech.page;
    QVERIFY(rig.app->singleView());
    QCOMPARE(rig.controller.acceptedConnections(), 1);
    if (network) {
        page->AddressType()->setCurrentText(QStringLiteral("Static"));
        typeInto(page->IpAddress(), QStringLiteral("192.168.1.20"));
    } else {
        typeInto(page->ModbusPort(), QStringLiteral("1503"));
    }
    QTest::mouseClick(tech.group(network ? T::NETWORK : T::MODBUS_PORT)->CommitButton(), Qt::LeftButton);
    QLabel *notice = network ? page->NetworkNotice() : page->PortNotice();
    QVERIFY(notice->text().startsWith(QStringLiteral("Sent.")));
    QVERIFY(notice->text().contains(network ? QStringLiteral("192.168.1.20") : QStringLiteral("port 1503")));

    // The application is told, leaves the dashboard and connects again; the
    // page tells what happened and where the controller went.
    QTRY_VERIFY_WITH_TIMEOUT(boxWithText(QuennickMobile::CONNECTION_WAS_CLOSED), WAIT_MS);
    QVERIFY(!rig.app->singleView());
    const QString dropped = QStringLiteral("The controller closed its connection to take the new settings. The "
                                           "application connects to it again at %1.")
                                .arg(rig.key(rig.controller));
    QMessageBox *told = boxWithText(dropped);
    QVERIFY(told);
    QVERIFY(told->informativeText().contains(network ? QStringLiteral("Its new address is 192.168.1.20")
                                                     : QStringLiteral("on port 1503")));
    QVERIFY(notice->text().startsWith(dropped));
    QTRY_VERIFY_WITH_TIMEOUT(rig.controller.acceptedConnections() == 2 && rig.monitoring(rig.controller), WAIT_MS);
    QCOMPARE(writesOf(rig.controller, reg).size(), 1);
    // Told once: a later drop is none of the commit's doing.
    closeBoxes();
    rig.controller.closeConnections();
    QTRY_VERIFY_WITH_TIMEOUT(rig.controller.acceptedConnections() == 3 && rig.monitoring(rig.controller), WAIT_MS);
    QVERIFY(!boxWithText(dropped));
}

void TestConfigPageTech::controllerNotBackAtItsOldAddress()
{
    Rig rig;
    // The controller leaves for its new address: at the old one, whatever
    // answers the connection closes it at once.
    QObject::connect(&rig.controller, &LoopbackController::requestReceived, &rig.controller,
                     [&](const LoopbackController::Request &r) {
                         if (r.function() == 16 && r.firstRegister() == 20481) {
                             rig.controller.setCloseAfterAccept(true);
                             QTimer::singleShot(50, &rig.controller, [&] { rig.controller.closeConnections(); });
                         }
                     });
    rig.start();
    TechPage tech;
    QVERIFY(open(rig, tech));
    ConfigPageTech *page = tech.page;
    page->AddressType()->setCurrentText(QStringLiteral("Static"));
    typeInto(page->IpAddress(), QStringLiteral("192.168.1.20"));
    QTest::mouseClick(tech.group(T::NETWORK)->CommitButton(), Qt::LeftButton);

    // Told where to look; tried again and again there, never answered.
    const QString where = QStringLiteral("Its new address is 192.168.1.20: if it is not found there, add 192.168.1.20 "
                                         "with port %1 under Static IP Addresses in Application > Configuration.")
                              .arg(rig.controller.port());
    QMessageBox *told = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((told = boxWithText(QStringLiteral(
                                  "The controller closed its connection to take the new settings. The application "
                                  "connects to it again at %1.")
                                                     .arg(rig.key(rig.controller)))),
                             WAIT_MS);
    QCOMPARE(told->informativeText(), where);
    QVERIFY(page->NetworkNotice()->text().endsWith(where));
    QTRY_VERIFY_WITH_TIMEOUT(rig.controller.acceptedConnections() >= 4, WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel()->StateText(), StatusPanelContainer::BUSY, WAIT_MS);
    QVERIFY(!rig.monitoring(rig.controller));
}

QTEST_MAIN(TestConfigPageTech)
#include "tst_ConfigPageTech.moc"
