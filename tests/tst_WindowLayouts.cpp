// The window as a new user meets it on screens of the usual widths: the
// device list, every page of the dashboard's menus, the wind power-curve
// editor, the Configuration dialog, the About box and the agreement, each
// checked for texts that are cut, clipped or covered, and saved as a
// screenshot.

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "controls/DashboardGauges.h"
#include "controls/StatusPanel.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigPage.h"
#include "controls/menus/DataMenu.h"
#include "controls/menus/MenuTextArea.h"
#include "controls/menus/OfflineAbout.h"
#include "controls/menus/OfflineConfig.h"
#include "controls/menus/StatusMenu.h"
#include "controls/monitor.h"
#include "dialogs/EULAShower.h"
#include "dialogs/WindGraphControlDialog.h"
#include "support/DemoController.h"
#include "support/LayoutCheck.h"
#include "support/LoopbackController.h"
#include "support/MemorySecretStore.h"
#include "support/MessageBoxes.h"
#include "support/ViewArtifacts.h"
#include "utils/ObjectSerializer.h"

namespace {

using S = StatusPanelStates;
constexpr int WAIT_MS = 10000;

// The application on a screen of one size, over a monitored controller, one
// that cannot be reached and one that is disabled.
struct Rig
{
    QTemporaryDir storage;
    MemorySecretStore secrets;
    LoopbackController controller;
    std::unique_ptr<QuennickMobile> app;
    QStringList findings;

    Rig(QSize screen, int extraRows = 0)
    {
        controller.listen();
        DemoController::load(controller, controller.port(), QDateTime::currentDateTime());
        QuennickSettings settings = QuennickSettings::FirstStart(QStringLiteral("0.1.0"), 1);
        settings.EULAAccepted = true;
        settings.autoDetect = false;
        QList<StaticAddressEntry> entries{{QStringLiteral("127.0.0.1"), QString::number(controller.port()), true},
                                          {QStringLiteral("127.0.0.1"), QStringLiteral("1"), true},
                                          {QStringLiteral("127.0.0.1"), QStringLiteral("2"), false}};
        for (int i = 0; i < extraRows; ++i)
            entries.append({QStringLiteral("127.0.0.%1").arg(i + 2), QStringLiteral("2"), false});
        settings.manualIpAddresses = entries;
        ObjectSerializer::SetStorageDirectory(storage.path());
        SettingsStorage(&secrets).Save(settings);

        QuennickMobile::Environment env;
        env.storageDirectory = storage.path();
        env.detectPort = 0;
        env.secrets = &secrets;
        env.screenWidth = screen.width();
        env.timings.pollMs = 40;
        env.timings.reconnectMs = 60000;
        env.timings.replyTimeoutMs = 500;
        app = std::make_unique<QuennickMobile>(env);
        // As the window opens on such a screen.
        const QuennickMobile::Scale scale = QuennickMobile::ScaleFor(screen.width());
        app->resize(QSize(qRound(800 * scale.scaling), qRound(600 * scale.scaling)).boundedTo(screen));
        app->show();
        QCoreApplication::processEvents();
    }

    ~Rig()
    {
        for (QMessageBox *box : MessageBoxes::openBoxes())
            box->close();
        app.reset();
        ObjectSerializer::SetStorageDirectory({});
    }

    StatusPanel *panel(int row) const { return QuennickMobile::panelOf(app->containers().value(row)); }

    // Checks what a window shows and keeps its picture.
    void look(QWidget *window, const QString &name, const QWidget *part = nullptr)
    {
        QCoreApplication::processEvents();
        for (const LayoutCheck::Finding &f : LayoutCheck::Check(part ? part : window))
            findings << QStringLiteral("%1 — %2").arg(name, LayoutCheck::Describe({f}));
        QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*window), name));
    }
};

// Whether a menu shows its first answers: no box says "Synchronizing" any
// more and the Config menu's page has appeared.
bool settled(monitor *view, uint page)
{
    MonitorMenuClass *menu = view->CurrentMenu();
    if (!menu || !menu->isVisible() || view->GrowPaneSliding())
        return false;
    if (auto *config = qobject_cast<ConfigMenuLocal *>(menu))
        return config->Page(page) && config->Page(page)->isVisible();
    for (const MenuTextArea *box : menu->findChildren<MenuTextArea *>())
        if (box->isVisible() && box->Html().contains(u"Synchronizing"))
            return false;
    return true;
}

QString sizeName(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

} // namespace

class TestWindowLayouts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyViewHoldsItsTexts_data();
    void everyViewHoldsItsTexts();
    void aLongListScrolls();
};

void TestWindowLayouts::initTestCase()
{
    StatusMenu::Register();
    DataMenu::Register();
}

void TestWindowLayouts::everyViewHoldsItsTexts_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("800") << QSize(800, 600);
    QTest::newRow("1024") << QSize(1024, 768);
    QTest::newRow("1280") << QSize(1280, 1024);
    QTest::newRow("1920") << QSize(1920, 1080);
}

void TestWindowLayouts::everyViewHoldsItsTexts()
{
    QFETCH(QSize, screen);
    Rig rig(screen);
    QuennickMobile &app = *rig.app;
    const QString at = sizeName(screen);

    // The list: a monitored row with its readings, one not reachable, one disabled.
    QTRY_COMPARE_WITH_TIMEOUT(app.containers().size(), 3, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(0)->Info2Html().contains(u"Stage:"), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel(1)->MiniState(), S::STATE_BUSY, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(1)->StateText().contains(u"Device Not Available"), WAIT_MS);
    rig.look(&app, QStringLiteral("layout-%1-list").arg(at));

    // The dashboard, with every page of every top menu.
    StatusPanel *panel = rig.panel(0);
    QTest::mouseClick(panel->ViewButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Gauges() && panel->Gauges()->IsLaidOut() && panel->Monitor()->CurrentMenu(),
                             WAIT_MS);
    monitor *view = panel->Monitor();
    for (int top = 0; top < view->MonitorButtons().size(); ++top) {
        const QString menuName = view->MonitorButtons()[top]->text();
        view->PressTopButton(top);
        const int pages = view->SubButtons().size();
        for (int page = 1; page <= pages; ++page) {
            const QString pageName = view->SubButtons()[page - 1]->text();
            view->PressPageButton(page);
            QTRY_VERIFY2_WITH_TIMEOUT(settled(view, uint(page)), qPrintable(menuName + u' ' + pageName), WAIT_MS);
            // Two refreshes: the texts as they stay.
            QTest::qWait(2 * MonitorMenuClass::REFRESH_INTERVAL_MS);
            rig.look(&app, QStringLiteral("layout-%1-%2-%3").arg(at, menuName, pageName));
        }
        // The wind power-curve editor over the Config menu, once it shows the curve.
        if (auto *configMenu = qobject_cast<ConfigMenuLocal *>(view->CurrentMenu())) {
            QPointer<WindGraphControlDialog> wind = WindGraphControlDialog::Open(configMenu);
            QVERIFY(wind);
            QTRY_VERIFY_WITH_TIMEOUT(wind->isVisible() && wind->CurveKnown(), WAIT_MS);
            rig.look(wind, QStringLiteral("layout-%1-wind-curve").arg(at));
            wind->close();
            QTRY_VERIFY_WITH_TIMEOUT(wind.isNull(), WAIT_MS);
        }
    }
    // The panel simulator over the dashboard.
    QTest::mouseClick(qobject_cast<QAbstractButton *>(view->SimulatorTab()), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(view->SimulatorContainer()->isVisible(), WAIT_MS);
    // It covers the whole dashboard: only its own texts count.
    rig.look(&app, QStringLiteral("layout-%1-simulator").arg(at), view->SimulatorContainer());
    QTest::mouseClick(view->SimulatorMinimize(), Qt::LeftButton);
    QTest::mouseClick(panel->MinimizeButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!app.singleView(), WAIT_MS);

    // The Configuration dialog over the three entries.
    app.openDialog(QuennickMobile::MENU_CONFIGURATION);
    QWidget *config = app.activeDialog();
    QVERIFY(config);
    QTRY_VERIFY_WITH_TIMEOUT(config->isVisible(), WAIT_MS);
    auto *port = config->findChild<QLineEdit *>(QStringLiteral("portField"));
    QVERIFY(port);
    port->clear();
    QTest::keyClicks(port, QStringLiteral("65535"), Qt::NoModifier);
    rig.look(config, QStringLiteral("layout-%1-configuration").arg(at));
    config->close();

    // The About box and the agreement it shows.
    app.openDialog(QuennickMobile::MENU_ABOUT);
    auto *about = qobject_cast<OfflineAbout *>(app.activeDialog());
    QVERIFY(about);
    QTRY_VERIFY_WITH_TIMEOUT(about->isVisible(), WAIT_MS);
    rig.look(about, QStringLiteral("layout-%1-about").arg(at));
    QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("viewEula")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(about->eulaWindow() && about->eulaWindow()->isVisible(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!about->eulaWindow()->findChild<QTextEdit *>()->toPlainText().isEmpty(), WAIT_MS);
    rig.look(about->eulaWindow(), QStringLiteral("layout-%1-agreement").arg(at));

    QVERIFY2(rig.findings.isEmpty(), qPrintable(u'\n' + rig.findings.join(u'\n')));
}

// More rows than the window holds: the last one can be scrolled to.
void TestWindowLayouts::aLongListScrolls()
{
    Rig rig(QSize(800, 600), 20);
    QuennickMobile &app = *rig.app;
    QTRY_COMPARE_WITH_TIMEOUT(app.containers().size(), 23, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(0)->Info2Html().contains(u"Stage:"), WAIT_MS);
    auto *list = app.findChild<QScrollArea *>(QStringLiteral("deviceList"));
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(list->verticalScrollBar()->maximum() > 0, WAIT_MS);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    StatusPanel *last = rig.panel(22);
    QCoreApplication::processEvents();
    const QRect shown = list->viewport()->rect();
    const QRect row(last->mapTo(list->viewport(), QPoint()), last->size());
    QVERIFY2(shown.contains(row), qPrintable(QStringLiteral("row at %1,%2 in a view %3 high")
                                                 .arg(row.x()).arg(row.y()).arg(shown.height())));
    rig.look(&app, QStringLiteral("layout-long-list"));
    QVERIFY2(rig.findings.isEmpty(), qPrintable(u'\n' + rig.findings.join(u'\n')));
}

QTEST_MAIN(TestWindowLayouts)
#include "tst_WindowLayouts.moc"
