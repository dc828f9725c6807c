// The Config menu in the running application (see ConfigMenuRig.h): its
// pages, gates, write path and the Settings page.

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "chart/Chart.h"
#include "controls/DeleteButton.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanel.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/VantrelNameWindow.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigPageAdvanced.h"
#include "controls/menus/config/ConfigPageBasic.h"
#include "controls/menus/config/ConfigPageSettings.h"
#include "controls/menus/config/ConfigPageTech.h"
#include "controls/menus/DataMenu.h"
#include "controls/menus/OfflineConfig.h"
#include "controls/menus/StatusMenu.h"
#include "controls/monitor.h"
#include "events/TransactionEvent.h"
#include "modules/VantrelDataLogger.h"
#include "modules/VantrelRegisterConversions.h"
#include "support/ConfigMenuRig.h"
#include "support/DemoController.h"
#include "support/LoopbackController.h"
#include "support/MemorySecretStore.h"
#include "support/MessageBoxes.h"
#include "support/ViewArtifacts.h"
#include "utils/ObjectSerializer.h"

namespace {

using namespace ConfigMenuRig;
using C = VantrelRegisterConversions;
using Store = ConfigMenuLocal::Store;

using MessageBoxes::boxWithText;
using MessageBoxes::closeBoxes;
using MessageBoxes::openBoxes;

// A settings group as a page adds one: a stepper loaded from `reg`, and a
// commit of what `build` makes of the stepper's value.
struct Fixture
{
    ConfigMenuGroup *group = nullptr;
    QSpinBox *stepper = nullptr;
};

Fixture addGroup(ConfigPage *page, const QString &title, uint reg,
                 std::function<QList<WritePayload>(ConfigMenuLocal *, int)> build, Store store,
                 quint32 minimumRevision = 0)
{
    Fixture f;
    f.group = page->AddGroup(title);
    f.group->Needs({reg});
    f.group->SetMinimumRevision(minimumRevision);
    f.stepper = new QSpinBox(f.group->Body());
    f.stepper->setRange(0, 5);
    // What is typed counts only once taken.
    f.stepper->setKeyboardTracking(false);
    f.group->BodyLayout()->addWidget(f.stepper);
    QSpinBox *stepper = f.stepper;
    f.group->OnLoad([stepper, reg](const ConfigMenuReply &r) {
        stepper->setValue(int(r.Word(reg)) % 6);
        return QString();
    });
    ConfigMenuGroup *group = f.group;
    f.group->OnCommit([group, stepper, build, store] {
        group->Commit(build(group->page()->menu(), ConfigMenuGroup::Stepper(stepper)), store);
    });
    return f;
}

Fixture addLedGroup(ConfigPage *page)
{
    return addGroup(
        page, QStringLiteral("LED Mode"), 4207,
        [](ConfigMenuLocal *, int mode) { return QList<WritePayload>{C::ledModeToReg4207(mode)}; }, Store::After);
}

// Two groups that share register 4186: the end-amps source (bit 512) and the
// night reset (bit 4).
Fixture addEndAmpsGroup(ConfigPage *page)
{
    return addGroup(
        page, QStringLiteral("Ending Amps"), 4186,
        [](ConfigMenuLocal *menu, int) {
            return QList<WritePayload>{C::EndAmpsDruvelToReg4186(true, menu->LatestWord(4186).value())};
        },
        Store::After);
}

Fixture addNightResetGroup(ConfigPage *page)
{
    return addGroup(
        page, QStringLiteral("Night Reset"), 4186,
        [](ConfigMenuLocal *menu, int) {
            return QList<WritePayload>{C::EnableAutoDlyReset4186(menu->LatestWord(4186).value())};
        },
        Store::No);
}

} // namespace

class TestConfigMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pagesShowWithTheirFirstReplyAndLoadOnce();
    void pageBeforeAnySettingsReplyTakesItsOwnModel();
    void lockDisablesTheControllerPagesOnly();
    void firmwareGates_data();
    void firmwareGates();
    void groupWritesGoInOrderWithTheStoreLast();
    void sharedFlagRegisterBuildsOnTheLatestWrite();
    void writesTheRootTookCountAsSent_data();
    void writesTheRootTookCountAsSent();

    void unlockCodeCommit_data();
    void unlockCodeCommit();
    void unlockCodeRememberedOnlyOnceUnlocked();
    void noResendOnOldFirmware();

    void settingsPageKeepsTheApplicationsChoices();
    void loggingSwitchedOnFromTheWindowFillsTheChart();
    void themeColorReachesEveryPanelAndSurvivesARestart();

    void replacedMenuHearsNothingOnceGone();
    void tallMenuLaysOutItsPanels();
};

void TestConfigMenu::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    StatusMenu::Register();
    DataMenu::Register();
}

void TestConfigMenu::pagesShowWithTheirFirstReplyAndLoadOnce()
{
    Rig rig;
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    Fixture led = addLedGroup(menu->BasicPage());
    monitor *view = rig.panel()->Monitor();
    QCOMPARE(menu->activeSubMenu(), ConfigMenuLocal::SUBMENU_SETTINGS);
    QVERIFY(menu->SettingsPage()->isHidden());

    // While the device synchronizes its cache answers nothing: no page.
    VantrelDataDictionary *cache = rig.container(rig.controller)->dictionary();
    cache->Invalidate();
    for (int i = 0; i < 3; ++i)
        Rig::tick(menu);
    QVERIFY(menu->SettingsPage()->isHidden());
    QVERIFY(!menu->PageInitialized(ConfigMenuLocal::SUBMENU_SETTINGS));

    // Once valid, the next refresh shows the page.
    cache->Validate();
    Rig::tick(menu);
    QVERIFY(menu->SettingsPage()->isVisible());
    QVERIFY(!view->GrowPaneShown());
    QCOMPARE(menu->FirmwareRevision(), DemoController::APP_REVISION);

    // Another page: the shown one goes at once, the new one comes with its reply.
    view->PressPageButton(2);
    QVERIFY(menu->SettingsPage()->isHidden());
    QVERIFY(menu->BasicPage()->isHidden());
    QVERIFY(view->GrowPaneShown());
    QCOMPARE(menu->RequestList(), ConfigMenuReply::PagesList(DemoController::APP_REVISION));
    Rig::tick(menu);
    QTRY_VERIFY(menu->BasicPage()->isVisible());
    QVERIFY(led.group->Loaded());
    QCOMPARE(led.stepper->value(), 0);
    QVERIFY(led.group->CommitButton()->isEnabled());
    QCOMPARE(menu->BasicPage()->QuickSet()->currentText(), QStringLiteral("24 V"));
    QCOMPARE(menu->BatteryVoltage(), 24u);
    QTRY_VERIFY(!view->GrowPaneSliding());
    QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*rig.app), QStringLiteral("config-basic-page")));

    // What the user edits stays through later replies and page changes.
    led.stepper->setValue(3);
    rig.controller.setRegister(4207, 5);
    view->PressPageButton(4);
    QVERIFY(menu->BasicPage()->isHidden());
    Rig::tick(menu);
    QVERIFY(menu->TechPage()->isVisible());
    view->PressPageButton(2);
    QVERIFY(Rig::tickUntil(menu, [&] { return menu->BasicPage()->isVisible(); }));
    QTest::qWait(300);
    Rig::tick(menu);
    QCOMPARE(led.stepper->value(), 3);

    // Until the page is loaded again.
    menu->ReloadPage(ConfigMenuLocal::SUBMENU_VANTREL_BASIC);
    QVERIFY(!led.group->CommitButton()->isEnabled());
    QVERIFY(Rig::tickUntil(menu, [&] { return led.stepper->value() == 5; }));
    QVERIFY(led.group->CommitButton()->isEnabled());
}

void TestConfigMenu::pageBeforeAnySettingsReplyTakesItsOwnModel()
{
    Rig rig;
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    QVERIFY(!menu->TypeInfo());
    // Left before the Settings page ever answered.
    QVERIFY(rig.showPage(menu, 3));
    QVERIFY(menu->TypeInfo());
    QCOMPARE(menu->TypeInfo()->name(), QStringLiteral("150"));
    QCOMPARE(menu->UnitType(), 150u);
    QCOMPARE(menu->AdvancedPage()->OutputAmps()->maximum(), 94);
    // The firmware revision of the Settings page is still unknown: the list
    // keeps its placeholders, and what they stand for counts as not read.
    QCOMPARE(menu->FirmwareRevision(), 0u);
    QCOMPARE(menu->RequestList(), ConfigMenuReply::PagesList(0));
    Fixture shunt = addGroup(
        menu->AdvancedPage(), QStringLiteral("Battery Status Meter"), 4250,
        [](ConfigMenuLocal *, int) { return QList<WritePayload>{C::druvelEffToReg4250(90)}; }, Store::After);
    Rig::tick(menu);
    QVERIFY(!shunt.group->Loaded());
    QVERIFY(!shunt.group->CommitButton()->isEnabled());
    // Once the Settings page has answered, the registers are read.
    QVERIFY(rig.showPage(menu, 1));
    QVERIFY(rig.showPage(menu, 3));
    QVERIFY(Rig::tickUntil(menu, [&] { return shunt.group->Loaded(); }));
    QVERIFY(shunt.group->CommitButton()->isEnabled());
}

void TestConfigMenu::lockDisablesTheControllerPagesOnly()
{
    Rig rig;
    rig.controller.setRegister(4130, ConfigMenuLocal::LOCK_BIT);
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    QList<ConfigMenuGroup *> groups{addLedGroup(menu->BasicPage()).group, addLedGroup(menu->AdvancedPage()).group,
                                    addLedGroup(menu->TechPage()).group};
    monitor *view = rig.panel()->Monitor();

    Rig::tick(menu);
    QVERIFY(menu->Locked());
    QVERIFY(menu->MenuActive(1));
    for (uint page = 2; page <= 4; ++page)
        QVERIFY(!menu->MenuActive(page));
    ConfigPageSettings *settings = menu->SettingsPage();
    QVERIFY(settings->isVisible());
    QVERIFY(settings->isEnabled());
    QVERIFY(settings->LogEnabled()->isEnabled());
    QVERIFY(settings->PassField()->isEnabled());

    // Each controller page opens with its groups disabled (their page
    // buttons stay usable).
    for (int page = 2; page <= 4; ++page) {
        QVERIFY(rig.showPage(menu, page));
        QVERIFY(view->SubButtons().at(page - 1)->isEnabled());
        QVERIFY2(!groups[page - 2]->isEnabled(), qPrintable(QString::number(page)));
        // Loaded all the same, so nothing is lost once unlocked.
        QVERIFY(groups[page - 2]->Loaded());
    }

    // The bit clears: the next reply enables them.
    rig.controller.setRegister(4130, 0);
    QVERIFY(Rig::tickUntil(menu, [&] { return !menu->Locked(); }));
    QVERIFY(groups[2]->isEnabled());
    QVERIFY(groups[2]->CommitButton()->isEnabled());
    view->PressPageButton(2);
    Rig::tick(menu);
    QVERIFY(groups[0]->isEnabled());
    QVERIFY(menu->MenuActive(2));
}

void TestConfigMenu::firmwareGates_data()
{
    QTest::addColumn<quint32>("app");
    QTest::addColumn<quint32>("net");
    QTest::addColumn<bool>("tooOld");
    QTest::addColumn<bool>("features"); // a group that needs 1181
    QTest::addColumn<bool>("address");  // register 4326 is read
    QTest::addColumn<bool>("extra");    // the shunt registers and 4182 are listed

    QTest::newRow("1031/982") << 1031u << 982u << true << false << false << false;
    QTest::newRow("1031/983") << 1031u << 983u << false << false << false << false;
    QTest::newRow("1032") << 1032u << 0u << false << false << false << false;
    QTest::newRow("1180") << 1180u << 1000u << false << false << false << false;
    QTest::newRow("1181") << 1181u << 1000u << false << true << false << false;
    QTest::newRow("1338") << 1338u << 1000u << false << true << false << false;
    QTest::newRow("1339") << 1339u << 1000u << false << true << true << false;
    QTest::newRow("1730") << 1730u << 1000u << false << true << true << false;
    QTest::newRow("1731") << 1731u << 1000u << false << true << true << true;
}

void TestConfigMenu::firmwareGates()
{
    QFETCH(quint32, app);
    QFETCH(quint32, net);
    QFETCH(bool, tooOld);
    QFETCH(bool, features);
    QFETCH(bool, address);
    QFETCH(bool, extra);

    Rig rig(app, net);
    rig.controller.setRegister(4182, 0x2005);
    rig.controller.setRegister(4326, 3);
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    ConfigMenuGroup *featuresGroup =
        addGroup(
            menu->TechPage(), QStringLiteral("Features"), 4187,
            [](ConfigMenuLocal *, int) { return QList<WritePayload>{}; }, Store::After, ConfigMenuLocal::FEATURES_REVISION)
            .group;
    ConfigMenuGroup *addressGroup =
        addGroup(
            menu->TechPage(), QStringLiteral("Modbus Address"), 4326,
            [](ConfigMenuLocal *, int a) { return QList<WritePayload>{C::mbAddrToReg4326(a)}; }, Store::After)
            .group;

    Rig::tick(menu);
    ConfigPageSettings *settings = menu->SettingsPage();
    QVERIFY(settings->isVisible());
    QCOMPARE(menu->WrongFirmwareVersion(), tooOld);
    QCOMPARE(menu->MenuActive(2), !tooOld);
    const QString upgrade = ConfigMenuLocal::UPGRADE_TEXT_BEFORE + MAKER_SITE + ConfigMenuLocal::UPGRADE_TEXT_AFTER;
    QCOMPARE(settings->PassField()->toolTip(), tooOld ? upgrade : ConfigPageSettings::UNLOCK_TOOLTIP);
    QCOMPARE(settings->PassLabel()->toolTip(), settings->PassField()->toolTip());

    QVERIFY(rig.showPage(menu, 4));
    const QList<uint> list = menu->RequestList();
    QCOMPARE(list, ConfigMenuReply::PagesList(app));
    QCOMPARE(list[77], extra ? 4182u : 4101u);
    QCOMPARE(menu->AppRevision(), app);
    QCOMPARE(menu->EnableFlags3(), extra ? 0x2005u : rig.controller.registerValue(4101).value());

    // Unlocked all along: only the revision holds the group back.
    QVERIFY(!menu->Locked());
    QCOMPARE(featuresGroup->isEnabled(), features);
    if (!features)
        QCOMPARE(featuresGroup->NoteText(), QStringLiteral("Needs firmware revision 1181 or later."));
    // A register the poll plan never reads is never written.
    QCOMPARE(addressGroup->Loaded(), address);
    QCOMPARE(addressGroup->CommitButton()->isEnabled(), address);
    QCOMPARE(addressGroup->NoteText(), address ? QString() : ConfigMenuGroup::UNREAD_NOTE);
    if (!address) {
        QVERIFY(addressGroup->Note()->toolTip().contains(QStringLiteral("4326")));
        addressGroup->CommitButton()->click();
        QVERIFY(rig.pollsPass(6));
        QCOMPARE(rig.writes().size(), 0);
    }
}

void TestConfigMenu::groupWritesGoInOrderWithTheStoreLast()
{
    Rig rig;
    // Force flags: bit values 64 and 1 in the low word, a high word as well.
    rig.controller.setRegisters(4160, {0x0041, 0x0001});
    rig.controller.setRegister(4207, 2);
    rig.controller.setRegister(4186, 0x0010);
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    Fixture led = addLedGroup(menu->BasicPage());
    Fixture endAmps = addEndAmpsGroup(menu->BasicPage());
    rig.panel()->Monitor()->PressPageButton(2);
    Rig::tick(menu);
    QVERIFY(led.group->Loaded());
    QCOMPARE(led.stepper->value(), 2);
    QCOMPARE(menu->ForceFlags(), 0x00010041u);

    // A stepper's typed value is taken and kept within its bounds.
    led.stepper->setFocus();
    led.stepper->selectAll();
    QTest::keyClicks(led.stepper, QStringLiteral("4"));
    QCOMPARE(led.stepper->value(), 2);
    QTest::mouseClick(led.group->CommitButton(), Qt::LeftButton);
    QTest::mouseClick(endAmps.group->CommitButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return rig.writes().size() == 4 && rig.writesDone(); }, WAIT_MS));
    const QList<Write> w = rig.writes();
    QVERIFY2(w.size() == 4, qPrintable(describe(w)));
    QCOMPARE(w[0].reg, 4207u);
    QCOMPARE(w[0].words, QList<quint16>{4});
    QCOMPARE(w[1].reg, 4160u);
    QCOMPARE(w[1].words, QList<quint16>{69}); // 64 + 4 + 1, one word
    QCOMPARE(w[2].reg, 4186u);
    QCOMPARE(w[2].words, QList<quint16>{0x0210});
    QCOMPARE(w[3].reg, 4160u);
    QCOMPARE(w[3].words, QList<quint16>{69});
    QCOMPARE(rig.controller.registerValue(4207), std::optional<quint16>(4));
    QCOMPARE(rig.controller.registerValue(4186), std::optional<quint16>(0x0210));
    QCOMPARE(rig.controller.registerValue(4161), std::optional<quint16>(1)); // untouched
    QTRY_VERIFY_WITH_TIMEOUT(!rig.app->pollLoop()->writeProgressVisible(), WAIT_MS);
}

void TestConfigMenu::sharedFlagRegisterBuildsOnTheLatestWrite()
{
    Rig rig;
    rig.controller.setRegister(4186, 0x0010);
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    Fixture endAmps = addEndAmpsGroup(menu->TechPage());
    Fixture night = addNightResetGroup(menu->TechPage());
    rig.panel()->Monitor()->PressPageButton(4);
    Rig::tick(menu);
    QVERIFY(endAmps.group->Loaded() && night.group->Loaded());

    // Held in the queue: the cache keeps the word read before either commit.
    rig.app->pollLoop()->pollTimer().stop();
    endAmps.group->CommitButton()->click();
    night.group->CommitButton()->click();
    Rig::tick(menu);
    QCOMPARE(menu->LatestWord(4186), std::optional<quint16>(0x0214));

    // A Config menu opened anew builds on them too.
    rig.panel()->Monitor()->PressTopButton(2);
    auto *again = qobject_cast<ConfigMenuLocal *>(rig.panel()->Monitor()->CurrentMenu());
    QVERIFY(again && again != menu);
    again->DataTimer()->stop();
    Fixture later = addEndAmpsGroup(again->TechPage());
    rig.panel()->Monitor()->PressPageButton(4);
    Rig::tick(again);
    QVERIFY(later.group->Loaded());
    QCOMPARE(rig.container(rig.controller)->dictionary()->ReadValues({4186}).first().toUInt(), 0x0010u);
    QCOMPARE(again->LatestWord(4186), std::optional<quint16>(0x0214));
    later.group->CommitButton()->click();

    rig.app->pollLoop()->pollTimer().start();
    QVERIFY(QTest::qWaitFor([&] { return rig.writes(4186).size() == 3 && rig.writesDone(); }, WAIT_MS));
    const QList<Write> w = rig.writes();
    QVERIFY2(w.size() == 5, qPrintable(describe(w)));
    QCOMPARE(w[0].reg, 4186u);
    QCOMPARE(w[0].words, QList<quint16>{0x0210});
    QCOMPARE(w[1].reg, 4160u);
    QCOMPARE(w[2].reg, 4186u);
    QCOMPARE(w[2].words, QList<quint16>{0x0214}); // bit 512 kept
    QCOMPARE(w[3].words, QList<quint16>{0x0214});
    QCOMPARE(w[4].reg, 4160u);

    // Once the poll reads the register again its word counts: a change made
    // on the controller is built on.
    rig.controller.setRegister(4186, 0x0001);
    QVERIFY(Rig::tickUntil(again, [&] { return again->LatestWord(4186) == std::optional<quint16>(0x0001); }));
}

void TestConfigMenu::writesTheRootTookCountAsSent_data()
{
    QTest::addColumn<bool>("root"); // a root above the menu takes its writes
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("latest"); // of 4186 afterwards; -1: none
    QTest::newRow("answered within the dispatch") << true << 2 << 0x0014;
    QTest::newRow("nobody there") << false << 0 << -1;
}

void TestConfigMenu::writesTheRootTookCountAsSent()
{
    QFETCH(bool, root);
    QFETCH(int, sent);
    QFETCH(int, latest);

    // A root that answers each write at once and keeps no hold on it.
    QWidget top;
    QList<uint> answered;
    VantrelEvent::Listen<TransactionEvent>(&top, TransactionEvent::DATA_EVENT, &top, [&](TransactionEvent &e) {
        e.accept();
        if (!root || e.transaction->type() != Transaction::WRITE_REQUEST)
            return;
        e.transaction->MarkTaken();
        answered.append(e.transaction->GetRequest()->first().value<WritePayload>().baseRegister);
        qobject_cast<ConfigMenuLocal *>(e.transaction->GetTarget())->transactionComplete(e.transaction);
    });
    auto *menu = new ConfigMenuLocal(&top);
    const QList<TransactionPtr> out = menu->SendWrites({C::EnableAutoDlyReset4186(0x0010)}, Store::After);
    QCOMPARE(out.size(), sent);
    QCOMPARE(answered, root ? (QList<uint>{4186, 4160}) : QList<uint>{});
    // An answered write is built on until the register is read back.
    const std::optional<quint16> word = menu->LatestWord(4186);
    QCOMPARE(word ? int(*word) : -1, latest);
}

void TestConfigMenu::unlockCodeCommit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<quint16>>("words"); // empty: nothing written
    QTest::addColumn<QString>("message");

    QTest::newRow("leading zeros") << "0012345678" << QList<quint16>{0x00BC, 0x614E} << QString();
    QTest::newRow("largest code") << "4294967295" << QList<quint16>{0xFFFF, 0xFFFF} << QString();
    QTest::newRow("2^32 would unlock as 0") << "4294967296" << QList<quint16>{} << ConfigPageSettings::CODE_TOO_LARGE;
    QTest::newRow("far too long") << "123456789012345678901234567890" << QList<quint16>{}
                                  << ConfigPageSettings::CODE_TOO_LARGE;
    QTest::newRow("empty field") << "" << QList<quint16>{} << QString();
}

void TestConfigMenu::unlockCodeCommit()
{
    QFETCH(QString, typed);
    QFETCH(QList<quint16>, words);
    QFETCH(QString, message);

    Rig rig;
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    Rig::tick(menu);
    ConfigPageSettings *settings = menu->SettingsPage();
    QVERIFY(settings->isVisible());
    QCOMPARE(settings->PassField()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(settings->PassField(), typed + QStringLiteral("x-"));
    QCOMPARE(settings->PassField()->text(), typed); // digits only
    QCOMPARE(settings->PassCommit()->isEnabled(), !typed.isEmpty());
    QTest::mouseClick(settings->PassCommit(), Qt::LeftButton);

    if (!message.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(boxWithText(message), WAIT_MS);
    if (words.isEmpty()) {
        QVERIFY(rig.pollsPass(8));
        QCOMPARE(rig.writes().size(), 0);
        return;
    }
    QVERIFY(QTest::qWaitFor([&] { return rig.writes().size() == 1 && rig.writesDone(); }, WAIT_MS));
    // No store-to-memory write follows.
    QVERIFY(rig.pollsPass(8));
    const QList<Write> w = rig.writes();
    QVERIFY2(w.size() == 1, qPrintable(describe(w)));
    QCOMPARE(w[0].reg, 20492u);
    QCOMPARE(w[0].words, words);
    QCOMPARE(rig.controller.registerValue(20492), std::optional<quint16>(words[0]));
    QCOMPARE(rig.controller.registerValue(20493), std::optional<quint16>(words[1]));
}

void TestConfigMenu::unlockCodeRememberedOnlyOnceUnlocked()
{
    Rig rig;
    // The controller takes its serial number, 20240101, and nothing else.
    rig.controller.setRegister(4130, ConfigMenuLocal::LOCK_BIT);
    QObject::connect(&rig.controller, &LoopbackController::requestReceived, &rig.controller,
                     [&](const LoopbackController::Request &r) {
                         if (r.function() == 16 && r.firstRegister() == 20492
                             && r.data() == QByteArray::fromHex("0134d6e5"))
                             rig.controller.setRegister(4130, 0);
                     });
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    Rig::tick(menu);
    ConfigPageSettings *settings = menu->SettingsPage();
    QVERIFY(menu->Locked());
    // Locked, new enough and nothing in the field: nothing is sent for it.
    QVERIFY(rig.pollsPass(8));
    QCOMPARE(rig.writes().size(), 0);

    // A wrong code is written but not remembered.
    QTest::keyClicks(settings->PassField(), QStringLiteral("11111111"));
    QTest::mouseClick(settings->PassCommit(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return rig.writes(20492).size() == 1 && rig.writesDone(); }, WAIT_MS));
    QVERIFY(rig.pollsPass(8));
    for (int i = 0; i < 3; ++i)
        Rig::tick(menu);
    QVERIFY(menu->Locked());
    QVERIFY(!QuennickMobile::AppSettings().passwords.contains(DEVICE));
    QVERIFY(settings->CodePending());

    // The right one unlocks the controller, and only then is it kept.
    settings->PassField()->clear();
    QTest::keyClicks(settings->PassField(), QStringLiteral("20240101"));
    QTest::mouseClick(settings->PassCommit(), Qt::LeftButton);
    QVERIFY(Rig::tickUntil(menu, [&] { return !menu->Locked(); }));
    QCOMPARE(QuennickMobile::AppSettings().passwords.value(DEVICE), std::optional<QString>(QStringLiteral("20240101")));
    QVERIFY(!settings->CodePending());
    QCOMPARE(rig.writes(4160).size(), 0);

    // Kept in the secret store, never in the file.
    rig.exitApp();
    QCOMPARE(rig.secrets.secrets.value(SettingsStorage::SecretKey(DEVICE)), QStringLiteral("20240101"));
    QFile file(rig.settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("20240101"));

    // Locked again after a restart: the new Config menu finds the code and
    // sends it with its first Settings reply, once.
    rig.controller.setRegister(4130, ConfigMenuLocal::LOCK_BIT);
    rig.controller.clearRequests();
    rig.launch();
    ConfigMenuLocal *next = rig.openConfig();
    QVERIFY(next);
    QCOMPARE(next->SettingsPage()->PassField()->text(), QStringLiteral("20240101"));
    QVERIFY(Rig::tickUntil(next, [&] { return !next->Locked(); }));
    rig.panel()->Monitor()->PressPageButton(2);
    Rig::tick(next);
    rig.panel()->Monitor()->PressPageButton(1);
    Rig::tick(next);
    QVERIFY(rig.pollsPass(8));
    const QList<Write> w = rig.writes();
    QVERIFY2(w.size() == 1, qPrintable(describe(w)));
    QCOMPARE(w[0].reg, 20492u);
    QCOMPARE(w[0].words, (QList<quint16>{0x0134, 0xD6E5}));
}

void TestConfigMenu::noResendOnOldFirmware()
{
    Rig rig(1031, 982);
    rig.controller.setRegister(4130, ConfigMenuLocal::LOCK_BIT);
    rig.secrets.secrets.insert(SettingsStorage::SecretKey(DEVICE), QStringLiteral("12345678"));
    rig.start([&](QuennickSettings &s) {
        VantrelConfiguration entry;
        entry.descriptor = std::make_shared<TvdModbusDescriptorIp>(DEVICE, QStringLiteral("127.0.0.1"), QStringLiteral("DEMO"),
                                                                   QString(), QString::number(rig.controller.port()));
        s.system.insert(DEVICE, entry);
        s.passwords.insert(DEVICE, std::nullopt); // in the store
    });
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    QCOMPARE(menu->SettingsPage()->PassField()->text(), QStringLiteral("12345678"));
    Rig::tick(menu);
    QVERIFY(menu->WrongFirmwareVersion());
    QVERIFY(rig.pollsPass(8));
    QCOMPARE(rig.writes().size(), 0);
    // The commit button still writes it.
    QTest::mouseClick(menu->SettingsPage()->PassCommit(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return rig.writes(20492).size() == 1; }, WAIT_MS));
}

void TestConfigMenu::settingsPageKeepsTheApplicationsChoices()
{
    Rig rig;
    rig.start([](QuennickSettings &s) { s.updateCheckFrequency = 3; });
    QuennickSettings &s = rig.app->_appSettings;
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    Rig::tick(menu);
    ConfigPageSettings *page = menu->SettingsPage();
    QVERIFY(page->isVisible());

    // A frequency not in the list shows "Never" and stays until chosen.
    QComboBox *frequency = page->UpdateFrequency();
    QCOMPARE(frequency->count(), 5);
    QCOMPARE(frequency->currentText(), QStringLiteral("Never"));
    QCOMPARE(s.updateCheckFrequency, 3u);
    frequency->setFocus();
    QTest::keyClick(frequency, Qt::Key_Down);
    QTest::keyClick(frequency, Qt::Key_Down);
    QCOMPARE(frequency->currentText(), QStringLiteral("Weekly"));
    QCOMPARE(s.updateCheckFrequency, 7u);
    QTest::keyClick(frequency, Qt::Key_Home);
    QCOMPARE(s.updateCheckFrequency, 0u);
    QVERIFY(!page->UpdateNow()->isEnabled());

    QCOMPARE(page->AutoDetect()->text(), QStringLiteral("Autodetect Vantrels"));
    QVERIFY(!page->AutoDetect()->isChecked());
    QTest::mouseClick(page->AutoDetect(), Qt::LeftButton);
    QVERIFY(s.autoDetect);

    // The logging message each time logging is switched on, none when off.
    QCOMPARE(page->LogEnabled()->text(), QStringLiteral("Enable Data Logging"));
    QTest::mouseClick(page->LogEnabled(), Qt::LeftButton);
    QVERIFY(s.logEnabled);
    QMessageBox *told = boxWithText(ConfigPageSettings::LOGGING_MESSAGE);
    QVERIFY(told);
    told->close();
    QTRY_VERIFY(openBoxes().isEmpty());
    QTest::mouseClick(page->LogEnabled(), Qt::LeftButton);
    QVERIFY(!s.logEnabled);
    QVERIFY(openBoxes().isEmpty());
    QTest::mouseClick(page->LogEnabled(), Qt::LeftButton);
    QVERIFY(boxWithText(ConfigPageSettings::LOGGING_MESSAGE));

    QTest::qWait(200);
    QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*rig.app), QStringLiteral("config-settings-page")));
}

void TestConfigMenu::loggingSwitchedOnFromTheWindowFillsTheChart()
{
    Rig rig;
    rig.start();
    QVERIFY(!rig.app->_appSettings.logEnabled);
    StatusPanelContainer *c = rig.container(rig.controller);
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    Rig::tick(menu);
    QVERIFY(rig.pollsPass(8));
    QVERIFY(!c->logger()->logging());

    // The logging timer's ticks are the test's: the logger's clock moves on
    // two seconds a tick, ending about now, within today.
    const QDateTime now = QDateTime::currentDateTime();
    auto clock = std::make_shared<qint64>(
        std::max(now.addSecs(-16).toMSecsSinceEpoch(), now.date().startOfDay().toMSecsSinceEpoch()));
    c->logger()->setClock([clock] { return *clock; });

    QTest::mouseClick(menu->SettingsPage()->LogEnabled(), Qt::LeftButton);
    QVERIFY(boxWithText(ConfigPageSettings::LOGGING_MESSAGE));
    closeBoxes();
    // The poll loop starts the device's logging at its next reply.
    QTRY_VERIFY_WITH_TIMEOUT(c->logger()->logging(), WAIT_MS);
    rig.app->pollLoop()->logTimer().stop();
    // Past one segment's length: its samples reach the day's files.
    for (int i = 0; i < 7; ++i) {
        *clock += 2000;
        rig.app->pollLoop()->handleLogTimer();
    }
    c->logger()->FinishWriting(); // written on the log writer's thread
    const QDir deviceDir(rig.storage.filePath(QString::number(DEVICE)));
    QVERIFY(!deviceDir.entryList(QDir::Files).isEmpty());

    // The Data menu's chart shows what was logged.
    rig.panel()->Monitor()->PressTopButton(1);
    auto *data = qobject_cast<DataMenu *>(rig.panel()->Monitor()->CurrentMenu());
    QVERIFY(data);
    QTest::mouseClick(data->ChartsButton(), Qt::LeftButton);
    Chart *chart = data->ChartComponent();
    QTRY_COMPARE_WITH_TIMEOUT(chart->content(), Chart::Content::ChartDrawn, WAIT_MS);
    QVERIFY(!chart->model().series.isEmpty());
    int points = 0;
    for (const std::optional<double> &v : chart->model().series.first().values)
        points += v.has_value();
    QVERIFY(points >= 1);

    // Switched off again: the logging ends.
    rig.panel()->Monitor()->PressTopButton(2);
    auto *again = qobject_cast<ConfigMenuLocal *>(rig.panel()->Monitor()->CurrentMenu());
    QVERIFY(again);
    again->DataTimer()->stop();
    Rig::tick(again);
    QVERIFY(again->SettingsPage()->LogEnabled()->isChecked());
    QTest::mouseClick(again->SettingsPage()->LogEnabled(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!c->logger()->logging(), WAIT_MS);
}

void TestConfigMenu::themeColorReachesEveryPanelAndSurvivesARestart()
{
    Rig rig;
    rig.addSecond();
    rig.second->setRegister(4131, 0x0001); // a ground fault: an error alert
    rig.start();
    QVERIFY(QTest::qWaitFor([&] { return rig.monitoring(rig.controller) && rig.monitoring(*rig.second); }, WAIT_MS));
    StatusPanel *other = rig.panel(*rig.second);
    QTRY_COMPARE_WITH_TIMEOUT(other->Monitor()->color(), 0xFF0000u, WAIT_MS);
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    Rig::tick(menu);
    ConfigColorPicker *picker = menu->SettingsPage()->ThemeColorPicker();
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->color(), QuennickSettings::DEFAULT_THEME_COLOR);

    QTest::mouseClick(picker, Qt::LeftButton);
    QColorDialog *dialog = picker->dialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    const quint32 blue = 0x203060;
    dialog->setCurrentColor(QColor(QRgb(blue)));
    dialog->accept();

    QCOMPARE(rig.app->_appSettings.themeColor, blue);
    QCOMPARE(picker->color(), blue);
    for (StatusPanelContainer *c : rig.app->containers())
        QCOMPARE(QuennickMobile::panelOf(c)->color(), blue);
    QCOMPARE(rig.panel()->Monitor()->color(), blue);
    QCOMPARE(rig.panel()->Monitor()->textColor(), 0xEEEEEEu); // light text on a dark colour
    QCOMPARE(rig.app->nameWindow()->Color(), blue);
    // A dashboard with an error alert keeps its alert colour.
    QCOMPARE(other->Monitor()->color(), 0xFF0000u);

    rig.exitApp();
    rig.launch();
    QVERIFY(QTest::qWaitFor([&] { return rig.monitoring(rig.controller) && rig.monitoring(*rig.second); }, WAIT_MS));
    QCOMPARE(rig.app->_appSettings.themeColor, blue);
    for (StatusPanelContainer *c : rig.app->containers())
        QCOMPARE(QuennickMobile::panelOf(c)->color(), blue);
    QCOMPARE(rig.app->nameWindow()->Color(), blue);
    ConfigMenuLocal *next = rig.openConfig();
    QVERIFY(next);
    QCOMPARE(rig.panel()->Monitor()->color(), blue);
    QCOMPARE(next->SettingsPage()->ThemeColorPicker()->color(), blue);
}

void TestConfigMenu::replacedMenuHearsNothingOnceGone()
{
    Rig rig;
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    Rig::tick(menu);
    QPointer<ConfigMenuLocal> old = menu;

    // A write still queued when the menu is replaced; its colour dialog open.
    rig.app->pollLoop()->pollTimer().stop();
    QTest::keyClicks(menu->SettingsPage()->PassField(), QStringLiteral("12345678"));
    QTest::mouseClick(menu->SettingsPage()->PassCommit(), Qt::LeftButton);
    QTest::mouseClick(menu->SettingsPage()->ThemeColorPicker(), Qt::LeftButton);
    QPointer<QColorDialog> dialog = menu->SettingsPage()->ThemeColorPicker()->dialog();
    QVERIFY(dialog);
    menu->DataTimer()->setInterval(10);
    menu->DataTimer()->start();
    rig.panel()->Monitor()->PressTopButton(0);
    QVERIFY(old); // kept while its write is queued
    QVERIFY(!old->isVisible());

    rig.app->pollLoop()->pollTimer().start();
    QVERIFY(QTest::qWaitFor([&] { return rig.writes(20492).size() == 1 && rig.writesDone(); }, WAIT_MS));
    QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), WAIT_MS);
    // A colour chosen after its menu went reaches nothing.
    if (dialog) {
        dialog->setCurrentColor(QColor(0x123456));
        dialog->accept();
    }
    QCOMPARE(rig.app->_appSettings.themeColor, QuennickSettings::DEFAULT_THEME_COLOR);

    // The device taken off the list while a write waits: the write ends
    // with the device, and so does the menu.
    ConfigMenuLocal *last = rig.openConfig();
    QVERIFY(last);
    Rig::tick(last);
    QPointer<ConfigMenuLocal> gone = last;
    rig.app->pollLoop()->pollTimer().stop();
    QTest::mouseClick(last->SettingsPage()->PassCommit(), Qt::LeftButton);
    rig.panel()->Monitor()->PressTopButton(0);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel()->RemoveButton()->isVisible() || rig.app->singleView(), WAIT_MS);
    rig.panel()->MinimizeButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel()->RemoveButton()->isVisible(), WAIT_MS);
    rig.panel()->RemoveButton()->click();
    QMessageBox *ask = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((ask = boxWithText(OfflineConfig::DELETE_STATIC_TEXT)), WAIT_MS);
    ask->button(QMessageBox::Yes)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.app->container(rig.key(rig.controller)), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), WAIT_MS);
    rig.app->pollLoop()->pollTimer().start();
    QTest::qWait(100);
}

void TestConfigMenu::tallMenuLaysOutItsPanels()
{
    ConfigMenuLocal menu;
    menu.setGeometry(0, 0, 445, 135);
    menu.BuildChildren();
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(menu.SettingsPage()->geometry(), QRect(0, 5, 429, 120));
    QCOMPARE(menu.BasicPage()->geometry(), QRect(0, 5, 429, 120));

    // Grown far taller than any base height: the controller pages follow,
    // the Settings page keeps its size.
    menu.resize(445, 3000);
    QTRY_COMPARE(menu.TechPage()->height(), 2985);
    QCOMPARE(menu.BasicPage()->height(), 2985);
    QCOMPARE(menu.SettingsPage()->height(), 120);

    // Shorter than its margins: empty, not wrapped around.
    menu.resize(445, 8);
    QTRY_COMPARE(menu.AdvancedPage()->height(), 0);
    QCOMPARE(menu.SettingsPage()->height(), 0);
    QCOMPARE(ConfigMenuLocal::PanelHeight(-40), 0);
    QCOMPARE(ConfigMenuLocal::PanelWidth(10), 0);

    menu.ActivateSubMenu(0);
    QVERIFY(!menu.GrowPane());
    QCOMPARE(menu.RequestList(), ConfigMenuReply::SETTINGS_LIST);
    menu.ActivateSubMenu(5);
    QVERIFY(!menu.GrowPane());
    QCOMPARE(menu.RequestList(), ConfigMenuReply::SETTINGS_LIST);
    menu.ActivateSubMenu(3);
    QVERIFY(menu.GrowPane());
    menu.ActivateSubMenu(1);

    // Without a device behind it a commit sends nothing and the shared
    // words forget it.
    menu.SetDataValues({0u, 0u, 1800u, 1000u, 150u});
    QVERIFY(menu.SendWrites({C::EnableAutoDlyReset4186(0)}, Store::After).isEmpty());
    QVERIFY(!menu.LatestWord(4186));
}

QTEST_MAIN(TestConfigMenu)
#include "tst_ConfigMenu.moc"
