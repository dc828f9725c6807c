#include <QtTest>

#include <QPropertyAnimation>
#include <QPushButton>

#include "FakeRoot.h"
#include "controls/StatusPanel.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigPageSettings.h"
#include "controls/menus/HelpMenu.h"
#include "controls/menus/MenuTextArea.h"
#include "controls/menus/StatusMenu.h"
#include "controls/monitor.h"
#include "events/ReprocessMenuEvent.h"
#include "modules/WritePayload.h"
#include "support/ViewArtifacts.h"

namespace {

// A menu that shows its builders and can send a write on demand. Its second
// page is built disabled.
class ProbeMenu : public MonitorMenuClass
{
public:
    static inline int completions = 0;

    ProbeMenu()
    {
        SetSubMenuList(QStringLiteral("<menus><menu title='One' help='first'/>"
                                      "<menu title='Two' help='' active='false'/></menus>"));
    }
    using MonitorMenuClass::generateDataRequest;
    using MonitorMenuClass::generateFileReadRequest;
    using MonitorMenuClass::generateFileWriteRequest;
    using MonitorMenuClass::generateLogExportRequest;
    using MonitorMenuClass::generateLogTimesRequest;
    using MonitorMenuClass::generateWriteRequest;

    void SendWrite()
    {
        WritePayload payload;
        payload.baseRegister = 4210;
        payload.data = QByteArray::fromHex("4142");
        SendTransaction(generateWriteRequest(this, payload));
    }
    void transactionComplete(const TransactionPtr &) override { ++completions; }

protected:
    void createChildren() override
    {
        auto *a = new QWidget(this);
        auto *b = new QWidget(this);
        new QWidget(a); // a grandchild with colours of its own
        new QWidget(a); // and one without
        _menus[1] = {a};
        _menus[2] = {b};
    }
};

// The panel hosts the monitor, so menus reach the fake root through it.
struct Dashboard
{
    Dashboard()
        : root(&panel)
    {
        panel.resize(769, 473);
        panel.setAspect(StatusPanel::STATUS_PANEL_ASPECT_MEDIUM);
        QCoreApplication::processEvents();
        view = panel.Monitor();
    }
    StatusPanel panel;
    FakeRoot root;
    monitor *view = nullptr;
};

// One tick of a menu's refresh timer, given by the test rather than waited
// for, then the layout passes and releases it leads to.
void refreshTick(MonitorMenuClass *menu)
{
    QVERIFY(QMetaObject::invokeMethod(menu->DataTimer(), "timeout"));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Brings the grow pane's slide to its end at once, as its last frame would.
void endSlide(monitor *view)
{
    auto *slide = view->findChild<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(slide);
    if (slide->state() == QAbstractAnimation::Running)
        slide->setCurrentTime(slide->totalDuration());
    QCoreApplication::processEvents();
}

bool stackedAbove(QWidget *upper, QWidget *lower)
{
    const QObjectList siblings = upper->parent()->children();
    return siblings.indexOf(upper) > siblings.indexOf(lower);
}

} // namespace

class TestMonitorView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void helpMenuPagesShowOneAtATime();
    void helpMenuAsksForItsPageOnEveryTick();
    void buildersFillTheirRequests();
    void textColourReachesEveryWidgetWithoutOneOfItsOwn();

    void configMenuGatesItsEditingPages_data();
    void configMenuGatesItsEditingPages();
    void configPageStaysEmptyUntilAnswered();
    void pageButtonsFollowTheSubMenuList();
    void growPaneSlidesForEditingPages();
    void colourRule_data();
    void colourRule();
    void alertsColourTheView();
    void simulatorTabCoversTheDashboard();
    void replacedMenuLivesUntilItsWriteCompletes();
    void hiddenMenusRest();
    void monitorScreenshot();
};

void TestMonitorView::initTestCase()
{
    monitor::RegisterMenu(QStringLiteral("controls.menus.DataMenu"), [](const ViewContext &) { return new ProbeMenu; });
}

void TestMonitorView::helpMenuPagesShowOneAtATime()
{
    std::unique_ptr<MonitorMenuClass> menu(monitor::CreateMenu(QStringLiteral("controls.menus.HelpMenu")));
    auto *help = qobject_cast<HelpMenu *>(menu.get());
    QVERIFY(help);
    QCOMPARE(help->SubMenuCount(), 3u);
    QCOMPARE(help->SubMenus().at(2).title, QStringLiteral("Tutorial"));
    help->resize(445, 135);
    help->BuildChildren();
    help->show();

    help->ActivateSubMenu(HelpMenu::SUBMENU_TUTORIAL);
    QVERIFY(help->PageText(3)->isVisible());
    QVERIFY(!help->PageText(1)->isVisible());
    QVERIFY(!help->PageText(2)->isVisible());
    QCOMPARE(help->PageText(1)->Html(), QStringLiteral("<font size='20'><br/><b>Coming Soon</b></font> "));
    QCOMPARE(help->PageText(3)->Html(), QStringLiteral("<font size='20'><b><br/>Coming Soon</b></font> "));
    // W = 445 / 2 - 15 cut to 207: width 2W + 5, height two thirds less 10.
    QCOMPARE(help->PageText(2)->geometry(), QRect(5, 10, 419, 80));

    help->ActivateSubMenu(7);
    QCOMPARE(help->activeSubMenu(), 7u);
    for (uint page = 1; page <= 3; ++page)
        QVERIFY(!help->PageText(page)->isVisible());
}

void TestMonitorView::helpMenuAsksForItsPageOnEveryTick()
{
    Dashboard d;
    auto *help = new HelpMenu(d.view);
    help->resize(445, 135);
    help->BuildChildren();
    help->ActivateSubMenu(HelpMenu::SUBMENU_CONTENTS);
    refreshTick(help);
    QVERIFY(d.root.readTargets.contains(help));
    const int first = int(d.root.readTargets.indexOf(help));
    QVERIFY(d.root.reads.at(first).isEmpty());

    help->ActivateSubMenu(HelpMenu::SUBMENU_TUTORIAL);
    const auto seen = d.root.reads.size();
    refreshTick(help);
    QCOMPARE(d.root.reads.size(), seen + 1);
    QCOMPARE(d.root.readTargets.last(), help);
    QCOMPARE(d.root.reads.last(), HelpMenu::RequestFor(3));
    QCOMPARE(HelpMenu::RequestFor(3), (QList<uint>{41200, 4130, 4132, 4138, 4140, 4275}));
    QCOMPARE(HelpMenu::RequestFor(2).size(), 10);
    QVERIFY(HelpMenu::RequestFor(9).isEmpty());
    delete help;
}

void TestMonitorView::buildersFillTheirRequests()
{
    ProbeMenu menu;
    const TransactionPtr write = [&] {
        WritePayload p;
        p.baseRegister = 4160;
        p.data = QByteArray::fromHex("0045");
        return menu.generateWriteRequest(&menu, p);
    }();
    QCOMPARE(write->type(), Transaction::WRITE_REQUEST);
    QCOMPARE(write->GetTarget(), &menu);
    QCOMPARE(write->GetRequest()->size(), 1);
    QCOMPARE(write->GetRequest()->at(0).value<WritePayload>().baseRegister, 4160u);
    QVERIFY(!write->GetResponse());

    const auto fileWrite = menu.generateFileWriteRequest(&menu, 4, 1, {});
    const auto written = fileWrite->GetRequest()->at(0).value<FileWriteRequest>();
    QCOMPARE(written.dataLen, 0u);
    QCOMPARE(written.address, 1u);
    const auto fileRead = menu.generateFileReadRequest(&menu, 4, 16, 1).get()->GetRequest()->at(0).value<FileReadRequest>();
    QCOMPARE(fileRead.device, 4u);
    QCOMPARE(fileRead.dataLen, 16u);
    QCOMPARE(fileRead.address, 1u);
    QVERIFY(!menu.generateLogTimesRequest(&menu)->GetRequest());
    QCOMPARE(menu.generateLogExportRequest(&menu, 1, 2, {4115})->GetRequest()->size(), 3);
    const auto read = menu.generateDataRequest(&menu, {4115, 4116});
    QCOMPARE(*read->GetRequest(), (QVariantList{4115u, 4116u}));
    QVERIFY(read->TransactionId() != write->TransactionId());
}

void TestMonitorView::textColourReachesEveryWidgetWithoutOneOfItsOwn()
{
    ProbeMenu lonely;
    lonely.setColor(0xFFFFFF);
    lonely.setTextColor(0x123456);
    QCOMPARE(lonely.textColor(), 0x123456u);
    QCOMPARE(lonely.palette().color(QPalette::WindowText), QColor(0x123456));
    // On black the same colour (1.6:1) is drawn lighter, and so reads.
    lonely.setColor(0x000000);
    QCOMPARE(lonely.textColor(), 0x123456u);
    const QColor drawn = lonely.palette().color(QPalette::WindowText);
    QVERIFY2(drawn.blue() > 0x56 && drawn.red() < drawn.blue(), qPrintable(drawn.name()));

    HelpMenu help;
    help.resize(445, 135);
    help.BuildChildren();
    help.setTextColor(0xEEEEEE);
    QCOMPARE(help.PageText(1)->BorderColor(), QColor(0xEEEEEE));
    QCOMPARE(help.PageText(1)->palette().color(QPalette::WindowText), QColor(0xEEEEEE));

    ProbeMenu probe;
    probe.BuildChildren();
    QWidget *child = probe.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).first();
    const QList<QWidget *> grandchildren = child->findChildren<QWidget *>();
    QCOMPARE(grandchildren.size(), 2);
    grandchildren[0]->setPalette(QPalette(QColor(0x010203)));
    probe.setTextColor(0x00FF00);
    QCOMPARE(child->palette().color(QPalette::WindowText), QColor(0x00FF00));
    QCOMPARE(grandchildren[1]->palette().color(QPalette::WindowText), QColor(0x00FF00));
    QVERIFY(grandchildren[0]->palette().color(QPalette::WindowText) != QColor(0x00FF00));
    // And follows a change at once.
    probe.setTextColor(0xFFFF00);
    QCOMPARE(grandchildren[1]->palette().color(QPalette::WindowText), QColor(0xFFFF00));
}

void TestMonitorView::configMenuGatesItsEditingPages_data()
{
    QTest::addColumn<uint>("flags");
    QTest::addColumn<uint>("app");
    QTest::addColumn<uint>("network");
    QTest::addColumn<bool>("editable");
    QTest::newRow("unlocked, current") << 0u << 1700u << 1000u << true;
    QTest::newRow("locked") << 4u << 1700u << 1000u << false;
    QTest::newRow("other flags only") << 0xFFFBu << 1700u << 1000u << true;
    QTest::newRow("both revisions too old") << 0u << 1031u << 982u << false;
    QTest::newRow("application new enough") << 0u << 1032u << 982u << true;
    QTest::newRow("network new enough") << 0u << 1031u << 983u << true;
}

void TestMonitorView::configMenuGatesItsEditingPages()
{
    QFETCH(uint, flags);
    QFETCH(uint, app);
    QFETCH(uint, network);
    QFETCH(bool, editable);
    ConfigMenuLocal menu;
    menu.SetDataValues({flags, 0u, app, network, 150u});
    QVERIFY(menu.MenuActive(1));
    for (uint page = 2; page <= 4; ++page)
        QCOMPARE(menu.MenuActive(page), editable);
    menu.ActivateSubMenu(1);
    QVERIFY(!menu.GrowPane());
    menu.ActivateSubMenu(3);
    QVERIFY(menu.GrowPane());
}

void TestMonitorView::configPageStaysEmptyUntilAnswered()
{
    Dashboard d;
    d.root.valid = false;
    d.view->PressTopButton(2);
    auto *config = qobject_cast<ConfigMenuLocal *>(d.view->CurrentMenu());
    QVERIFY(config);
    QCOMPARE(config->activeSubMenu(), 1u);
    const auto seen = d.root.reads.size();
    refreshTick(config);
    refreshTick(config);
    QCOMPARE(d.root.reads.size(), seen + 2);
    QCOMPARE(d.root.reads.last(), ConfigMenuReply::SETTINGS_LIST);
    QVERIFY(config->SettingsPage()->isHidden());

    d.root.valid = true;
    d.root.registers[16387] = 1700;
    refreshTick(config);
    QVERIFY(!config->SettingsPage()->isHidden());
}

void TestMonitorView::pageButtonsFollowTheSubMenuList()
{
    Dashboard d;
    d.view->PressTopButton(2);
    QCOMPARE(d.view->SubButtons().size(), 4);
    for (QPushButton *b : d.view->SubButtons())
        QVERIFY(b->isEnabled());
    QVERIFY(d.view->SubButtons().first()->isChecked());
    QVERIFY(d.view->MonitorButtons().at(2)->isChecked());
    QVERIFY(!d.view->MonitorButtons().at(0)->isChecked());

    // A locked controller: the menu learns it, the page bar on the next reprocess.
    d.root.registers[4130] = 4;
    d.root.registers[16387] = 1700;
    auto *config = d.view->CurrentMenu();
    refreshTick(config);
    QVERIFY(!config->MenuActive(2));
    ReprocessMenuEvent reprocess;
    VantrelEvent::Dispatch(config, reprocess);
    QVERIFY(d.view->SubButtons().at(0)->isEnabled());
    for (int i = 1; i < 4; ++i)
        QVERIFY(!d.view->SubButtons().at(i)->isEnabled());

    // Built disabled from the list, yet the base answers true for it.
    d.view->PressTopButton(1);
    QCOMPARE(d.view->SubButtons().size(), 2);
    QCOMPARE(d.view->SubButtons().at(0)->toolTip(), QStringLiteral("first"));
    QVERIFY(!d.view->SubButtons().at(1)->isEnabled());
    QVERIFY(d.view->CurrentMenu()->MenuActive(2));
    VantrelEvent::Dispatch(d.view->CurrentMenu(), reprocess);
    QVERIFY(d.view->SubButtons().at(1)->isEnabled());

    // Each press makes a new menu on page 1.
    QPointer<MonitorMenuClass> before = d.view->CurrentMenu();
    d.view->PressPageButton(2);
    QCOMPARE(before->activeSubMenu(), 2u);
    d.view->PressTopButton(1);
    QVERIFY(d.view->CurrentMenu() != before.data());
    QCOMPARE(d.view->CurrentMenu()->activeSubMenu(), 1u);
}

void TestMonitorView::growPaneSlidesForEditingPages()
{
    Dashboard d;
    d.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.panel));
    d.view->PressTopButton(2);
    QVERIFY(!d.view->GrowPane()->isVisible());
    d.view->PressPageButton(2);
    QVERIFY(d.view->GrowPaneShown());
    for (QPushButton *b : d.view->MonitorButtons())
        QVERIFY(!b->isVisible());
    QVERIFY(!d.view->CurrentMenu()->isVisible());
    QVERIFY(d.view->GrowPaneSliding());
    endSlide(d.view);
    QVERIFY(!d.view->GrowPaneSliding());
    QVERIFY(d.view->CurrentMenu()->isVisible());
    QVERIFY(!d.view->AlertBox(1)->isVisible());
    QVERIFY(!d.view->AlertBox(2)->isVisible());
    QVERIFY(d.view->CurrentMenu()->geometry().height() > d.view->ViewGeometry().height());
    ViewArtifacts::Save(ViewArtifacts::Grab(d.panel), QStringLiteral("monitor-grow-pane"));

    // Another editing page keeps the pane up; the shrink button brings it down.
    d.view->PressPageButton(3);
    QVERIFY(d.view->GrowPaneShown() && !d.view->GrowPaneSliding());
    QTest::mouseClick(d.view->ShrinkButton(), Qt::LeftButton);
    QVERIFY(!d.view->GrowPaneShown());
    QVERIFY(d.view->GrowPane()->isVisible());
    endSlide(d.view);
    QVERIFY(!d.view->GrowPane()->isVisible());
    for (QPushButton *b : d.view->MonitorButtons())
        QVERIFY(b->isVisible());
    QVERIFY(d.view->AlertBox(1)->isVisible());
    QCOMPARE(d.view->CurrentMenu()->geometry(), d.view->ViewGeometry());
    QCOMPARE(d.view->CurrentMenu()->activeSubMenu(), 3u);

    // A slide started while one runs finishes the running one first.
    d.view->PressPageButton(4);
    QVERIFY(d.view->GrowPaneSliding());
    d.view->PressPageButton(1);
    QVERIFY(!d.view->GrowPaneShown());
    endSlide(d.view);
    QVERIFY(!d.view->GrowPane()->isVisible());
    QVERIFY(d.view->MonitorButtons().first()->isVisible());
}

void TestMonitorView::colourRule_data()
{
    QTest::addColumn<quint32>("theme");
    QTest::addColumn<quint32>("text");
    QTest::newRow("default green") << quint32(0x00FF00) << quint32(0x000000);
    QTest::newRow("navy") << quint32(0x000080) << quint32(0xEEEEEE);
    QTest::newRow("sum 230") << quint32(0x6E3C3C) << quint32(0x000000);
    QTest::newRow("sum 229") << quint32(0x6D3C3C) << quint32(0xEEEEEE);
}

void TestMonitorView::colourRule()
{
    QFETCH(quint32, theme);
    Dashboard d;
    d.view->PressTopButton(2);
    d.panel.setColor(theme);
    QCOMPARE(d.view->color(), theme);
    QTEST(d.view->textColor(), "text");
    QCOMPARE(d.view->CurrentMenu()->color(), theme);
    QTEST(d.view->CurrentMenu()->textColor(), "text");
}

void TestMonitorView::alertsColourTheView()
{
    Dashboard d;
    d.view->SetAlert(VantrelError::ALERT_CURRENT_LIMIT);
    QCOMPARE(d.view->color(), 0xFFFF00u);
    d.view->SetAlert(VantrelError::ALERT_EEPROM);
    QCOMPARE(d.view->color(), 0xFF0000u);
    QCOMPARE(d.view->textColor(), 0x000000u);
    d.view->ClearAlert(VantrelError::ALERT_EEPROM);
    QCOMPARE(d.view->color(), 0xFFFF00u);
    d.view->ClearAlert(VantrelError::ALERT_CURRENT_LIMIT);
    QCOMPARE(d.view->color(), 0x00FF00u);

    // Informational: theme colour kept, icon in the second box, once.
    d.view->SetAlert(VantrelError::ALERT_LOCKED);
    d.view->SetAlert(VantrelError::ALERT_LOCKED);
    QCOMPARE(d.view->color(), 0x00FF00u);
    QCOMPARE(d.view->AlertBox(2)->findChildren<QWidget *>().size(), 1);
    QCOMPARE(d.view->AlertBox(1)->findChildren<QWidget *>().size(), 0);
    QCOMPARE(d.view->AlertBox(2)->findChildren<QWidget *>().first()->toolTip(),
             QStringLiteral("Ethernet Configuration Lock"));
    d.view->SetAlert(VantrelError::ALERT_ARC_FAULT);
    QCOMPARE(d.view->AlertBox(1)->findChildren<QWidget *>().size(), 1);
    d.view->ClearAlert(VantrelError::ALERT_GROUND_FAULT); // not set: nothing changes
    QCOMPARE(d.view->color(), 0xFF0000u);
    d.view->ClearAlert(VantrelError::ALERT_ARC_FAULT);
    QCOMPARE(d.view->AlertBox(1)->findChildren<QWidget *>().size(), 0);
    QVERIFY(d.view->alerts().IsSet(VantrelError::ALERT_LOCKED));
}

void TestMonitorView::simulatorTabCoversTheDashboard()
{
    Dashboard d;
    Dashboard other;
    d.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.panel));
    d.view->PressTopButton(2);
    QVERIFY(!d.view->SimulatorContainer()->isVisible());
    QTest::mouseClick(d.view->SimulatorTab(), Qt::LeftButton, {}, QPoint(4, 50));
    QVERIFY(d.view->SimulatorContainer()->isVisible());
    QVERIFY(d.view->SimulatorMinimize()->isVisible());
    QCOMPARE(d.view->SimulatorContainer()->geometry(), d.panel.rect());
    QVERIFY(stackedAbove(d.view->SimulatorContainer(), d.view->CurrentMenu()));
    QVERIFY(d.view->Simulator() != other.view->Simulator());
    const QImage shown = ViewArtifacts::Grab(d.panel);
    ViewArtifacts::Save(shown, QStringLiteral("monitor-simulator-tab"));
    QVERIFY(ViewArtifacts::HasColorNear(shown, QRect(5, 200, 100, 100), QColor(0xEEEEEE), 2));

    QTest::mouseClick(d.view->SimulatorMinimize(), Qt::LeftButton);
    QVERIFY(!d.view->SimulatorContainer()->isVisible());
    QVERIFY(!d.view->SimulatorMinimize()->isVisible());
}

void TestMonitorView::replacedMenuLivesUntilItsWriteCompletes()
{
    Dashboard d;
    ProbeMenu::completions = 0;
    d.view->PressTopButton(1);
    QPointer<ProbeMenu> first = static_cast<ProbeMenu *>(d.view->CurrentMenu());
    first->SendWrite();
    QCOMPARE(d.root.queued.size(), 1);

    d.view->PressTopButton(1);
    QVERIFY(d.view->CurrentMenu() != first.data());
    QVERIFY(first);
    QVERIFY(first->Retired());
    QVERIFY(first->parent() == nullptr);
    // A refresh tick passes: the queued write still names it, so it stays.
    refreshTick(first);
    QVERIFY(first);
    QCOMPARE(first->PendingTransactions(), 1);

    // The reply comes: it is completed on the replaced menu, then released
    // on its next tick.
    d.root.complete(d.root.queued.first());
    QCOMPARE(ProbeMenu::completions, 1);
    QVERIFY(first);
    refreshTick(first);
    QVERIFY(first.isNull());

    // A menu with nothing queued goes at once.
    QPointer<MonitorMenuClass> second = d.view->CurrentMenu();
    d.view->PressTopButton(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(second.isNull());

    // A record still held after its view is gone reaches nobody.
    d.view->PressTopButton(1);
    static_cast<ProbeMenu *>(d.view->CurrentMenu())->SendWrite();
    const TransactionPtr late = d.root.queued.first();
    QVERIFY(late->GetTarget());
    {
        Dashboard gone;
        gone.view->PressTopButton(1);
        static_cast<ProbeMenu *>(gone.view->CurrentMenu())->SendWrite();
        const TransactionPtr orphan = gone.root.queued.first();
        gone.view->PressTopButton(2);
        gone.root.queued.clear();
        QVERIFY(orphan->GetTarget());
        // The record is dropped without completion: the menu goes too.
        QPointer<MonitorMenuClass> target = qobject_cast<MonitorMenuClass *>(orphan->GetTarget());
        QVERIFY(target);
        const_cast<TransactionPtr &>(orphan).reset();
        refreshTick(target);
        QVERIFY(target.isNull());
    }
    d.root.complete(late);
    QCOMPARE(ProbeMenu::completions, 2);
}

// A closed dashboard holds no menu: the Status menu goes with it; the
// Config menu stays (until the next opening) but asks for nothing, its
// refresh timer resting while it is hidden, as every menu's does when the
// window is hidden, until it is shown again. A replaced menu still ticks
// until nothing it sent is held any more.
void TestMonitorView::hiddenMenusRest()
{
    StatusMenu::Register();
    Dashboard d;
    d.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.panel));
    QPointer<MonitorMenuClass> status = d.view->CurrentMenu();
    QVERIFY(status && status->isVisible());
    QVERIFY(status->DataTimer()->isActive());
    const auto readsOf = [&](QObject *menu) { return d.root.readTargets.count(menu); };
    QTRY_VERIFY_WITH_TIMEOUT(readsOf(status) > 0, 5000);

    const auto close = [&] {
        d.panel.setAspect(StatusPanel::STATUS_PANEL_ASPECT_MINI);
        QCoreApplication::processEvents();
    };
    const auto open = [&] {
        d.panel.setAspect(StatusPanel::STATUS_PANEL_ASPECT_MEDIUM);
        QCoreApplication::processEvents();
    };
    close();
    QTRY_VERIFY_WITH_TIMEOUT(status.isNull(), 5000);
    QVERIFY(!d.view->CurrentMenu());
    QVERIFY(d.view->SubButtons().isEmpty());

    open();
    d.view->PressTopButton(2);
    QPointer<MonitorMenuClass> config = d.view->CurrentMenu();
    QVERIFY(qobject_cast<ConfigMenuLocal *>(config));
    QVERIFY(config->DataTimer()->isActive());
    close();
    QVERIFY(config && !config->isVisible());
    QVERIFY(!config->DataTimer()->isActive());
    const qsizetype seen = readsOf(config);
    QTest::qWait(3 * MonitorMenuClass::REFRESH_INTERVAL_MS);
    QCOMPARE(readsOf(config), seen);

    // Opened again: a new Status menu, which rests while the window is
    // hidden and goes on when it is shown again.
    open();
    QTRY_VERIFY_WITH_TIMEOUT(config.isNull(), 5000);
    QPointer<MonitorMenuClass> again = d.view->CurrentMenu();
    QVERIFY(again && again->DataTimer()->isActive());
    d.panel.hide();
    QVERIFY(again && !again->DataTimer()->isActive());
    d.panel.show();
    QVERIFY(again->DataTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(readsOf(again) > 0, 5000);

    d.view->PressTopButton(1);
    QPointer<ProbeMenu> writer = static_cast<ProbeMenu *>(d.view->CurrentMenu());
    writer->SendWrite();
    d.view->PressTopButton(1);
    QVERIFY(writer && writer->Retired() && !writer->isVisible());
    QVERIFY(writer->DataTimer()->isActive());
    d.root.complete(d.root.queued.first());
    QTRY_VERIFY_WITH_TIMEOUT(writer.isNull(), 5000);
}

void TestMonitorView::monitorScreenshot()
{
    Dashboard d;
    d.panel.setColor(0x00FF00);
    d.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.panel));
    d.root.registers[16387] = 1700;
    d.view->PressTopButton(2);
    refreshTick(d.view->CurrentMenu());
    QVERIFY(static_cast<ConfigMenuLocal *>(d.view->CurrentMenu())->SettingsPage()->isVisible());
    d.view->SetAlert(VantrelError::ALERT_LOCKED);
    const QImage image = ViewArtifacts::Grab(d.panel);
    QVERIFY(ViewArtifacts::Save(image, QStringLiteral("monitor-config-settings")));

    const QRect view = d.view->ViewGeometry();
    // The menu's ground is the monitor colour; the top and page buttons draw
    // their dark borders; the Settings text leaves dark pixels in the view.
    QVERIFY(ViewArtifacts::HasColorNear(image, view.adjusted(10, 10, -10, -10), QColor(0x00FF00), 8));
    const QRect topButton = d.view->MonitorButtons().first()->geometry();
    QVERIFY(ViewArtifacts::HasColorNear(image, QRect(topButton.left(), topButton.center().y(), 1, 1), QColor(0, 0, 0), 110));
    QVERIFY(ViewArtifacts::DistinctColors(image, view) > 8);
    QVERIFY(ViewArtifacts::HasColorNear(image, view.adjusted(100, 30, -100, -30), QColor(0, 0, 0), 40));
    const QRect bar = d.view->PageBar()->geometry();
    QVERIFY(ViewArtifacts::DistinctColors(image, bar) > 8);
}

QTEST_MAIN(TestMonitorView)
#include "tst_MonitorView.moc"
