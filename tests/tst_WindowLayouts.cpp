// The window as a user meets it: on a screen of one size (given to Qt's
// offscreen platform), at one window size and in one theme colour, every
// view is opened (the device list, every page of the dashboard's menus, the
// chart, the Config pages scrolled through, the wind power-curve editor with
// its file dialogs, the panel simulator, the write-progress box, the
// Configuration dialog with five static entries, the log-items dialog, the
// About box and the agreement) and checked for texts and buttons that are
// cut, clipped, covered or off the screen; each is saved as a screenshot.
//
// One process judges one configuration, named by the environment:
//   VANTREL_LAYOUT_SCREEN  the screen, e.g. "1920x1080" (the default);
//   VANTREL_LAYOUT_WINDOW  the window the user resizes to, e.g. "800x600";
//                          unset: the window as the application opens it;
//   VANTREL_LAYOUT_THEME   "default", "light", "dark", "red" or "grey".
// CTest runs the matrix as one entry per configuration.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "controls/DashboardGauges.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanel.h"
#include "controls/ThemeColor.h"
#include "controls/VantrelNameWindow.h"
#include "controls/WriteProgressBox.h"
#include "controls/menus/DataMenu.h"
#include "controls/menus/LogItemsDialog.h"
#include "controls/menus/MenuTextArea.h"
#include "controls/menus/OfflineAbout.h"
#include "controls/menus/OfflineConfig.h"
#include "controls/menus/StatusMenu.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigPage.h"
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
constexpr int WAIT_MS = 20000;

struct Theme
{
    const char *name;
    quint32 color;
};

// The default and four others at the ends of what a user may pick.
const Theme THEMES[] = {
    {"default", ThemeColor::DEFAULT_THEME}, {"light", 0xF4F4F0}, {"dark", 0x101214},
    {"red", 0xFF0000},                      {"grey", 0x808080},
};

struct Configuration
{
    QSize screen{1920, 1080};
    QSize window; // empty: as the application opens
    Theme theme = THEMES[0];

    QString name() const
    {
        const auto text = [](QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
        return QStringLiteral("screen%1-window%2-%3")
            .arg(text(screen), window.isEmpty() ? QStringLiteral("open") : text(window),
                 QString::fromLatin1(theme.name));
    }
};

QSize sizeFrom(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split('x');
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), parts[1].toInt()};
}

Configuration configuration()
{
    Configuration c;
    if (const QSize screen = sizeFrom(qgetenv("VANTREL_LAYOUT_SCREEN")); !screen.isEmpty())
        c.screen = screen;
    c.window = sizeFrom(qgetenv("VANTREL_LAYOUT_WINDOW"));
    const QByteArray theme = qgetenv("VANTREL_LAYOUT_THEME");
    for (const Theme &t : THEMES)
        if (theme == t.name)
            c.theme = t;
    return c;
}

// Checks of the rendered window that run beside the layout check: each is
// given the widget judged and its picture and reports what it finds in the
// layout check's terms. A contrast check of texts against the ground drawn
// behind them belongs here.
using RenderedCheck = std::function<QList<LayoutCheck::Finding>(const QWidget &judged, const QImage &picture)>;
const QList<RenderedCheck> &renderedChecks()
{
    static const QList<RenderedCheck> checks;
    return checks;
}

// The application over a monitored controller, one that cannot be reached
// and three disabled static entries.
struct Rig
{
    QTemporaryDir storage;
    MemorySecretStore secrets;
    LoopbackController controller;
    std::unique_ptr<QuennickMobile> app;
    QStringList findings;
    Configuration config = configuration();

    explicit Rig(int extraRows = 0, bool agreed = true)
    {
        controller.listen();
        DemoController::load(controller, controller.port(), QDateTime::currentDateTime());
        QuennickSettings settings = QuennickSettings::FirstStart(QStringLiteral("0.1.0"), 1);
        settings.EULAAccepted = agreed;
        settings.autoDetect = false;
        settings.themeColor = config.theme.color;
        QList<StaticAddressEntry> entries{{QStringLiteral("127.0.0.1"), QString::number(controller.port()), true},
                                          {QStringLiteral("127.0.0.1"), QStringLiteral("1"), true},
                                          {QStringLiteral("127.0.0.1"), QStringLiteral("2"), false},
                                          {QStringLiteral("127.0.0.1"), QStringLiteral("3"), false},
                                          {QStringLiteral("127.0.0.1"), QStringLiteral("4"), false}};
        for (int i = 0; i < extraRows; ++i)
            entries.append({QStringLiteral("127.0.0.%1").arg(i + 2), QStringLiteral("2"), false});
        settings.manualIpAddresses = entries;
        ObjectSerializer::SetStorageDirectory(storage.path());
        SettingsStorage(&secrets).Save(settings);

        QuennickMobile::Environment env;
        env.storageDirectory = storage.path();
        env.detectPort = 0;
        env.secrets = &secrets;
        env.timings.pollMs = 40;
        env.timings.reconnectMs = 60000;
        env.timings.replyTimeoutMs = 3000;
        app = std::make_unique<QuennickMobile>(env);
        QSignalSpy laidOut(app.get(), &QuennickMobile::laidOut);
        app->show();
        QTRY_VERIFY_WITH_TIMEOUT(laidOut.size() > 0, WAIT_MS);
        // The user takes the window to the size asked for.
        if (!config.window.isEmpty()) {
            app->resize(config.window);
            QTRY_VERIFY_WITH_TIMEOUT(laidOut.size() > 1, WAIT_MS);
        }
    }

    ~Rig()
    {
        for (QMessageBox *box : MessageBoxes::openBoxes())
            box->close();
        app.reset();
        ObjectSerializer::SetStorageDirectory({});
    }

    StatusPanel *panel(int row) const { return QuennickMobile::panelOf(app->containers().value(row)); }

    void note(const QString &name, const QList<LayoutCheck::Finding> &found)
    {
        for (const LayoutCheck::Finding &f : found)
            findings << QStringLiteral("%1 — %2").arg(name, LayoutCheck::Describe({f}));
    }

    // Checks what a window shows (or a part of it that covers the rest) and
    // keeps its picture.
    void look(QWidget *window, const QString &name, const QWidget *part = nullptr)
    {
        QCoreApplication::processEvents();
        const QString shot = config.name() + u'-' + name;
        note(name, LayoutCheck::Check(part ? part : window));
        if (part)
            note(name, offScreen(window));
        const QImage picture = ViewArtifacts::Grab(*window);
        for (const RenderedCheck &check : renderedChecks())
            note(name, check(part ? *part : *window, picture));
        QVERIFY(ViewArtifacts::Save(picture, shot));
    }

    // A window over another: both checked, and what the lower one leaves in
    // view must be whole.
    void lookOver(QWidget *overlay, const QString &name, QWidget *below)
    {
        look(overlay, name);
        note(name, LayoutCheck::CheckOverlay(below, overlay));
        // And the two as the user sees them.
        QImage both = ViewArtifacts::Grab(*below);
        QPainter painter(&both);
        painter.drawImage(overlay->mapToGlobal(QPoint()) - below->mapToGlobal(QPoint()), ViewArtifacts::Grab(*overlay));
        painter.end();
        QVERIFY(ViewArtifacts::Save(both, config.name() + u'-' + name + QStringLiteral("-over")));
    }

    // Every finding on a line of its own: a failure message is cut short.
    bool clean() const
    {
        for (const QString &f : findings)
            qInfo().noquote() << f;
        return findings.isEmpty();
    }

    static QList<LayoutCheck::Finding> offScreen(const QWidget *window)
    {
        QList<LayoutCheck::Finding> found;
        for (const LayoutCheck::Finding &f : LayoutCheck::Check(window))
            if (f.problem.contains(u"beyond the screen"))
                found << f;
        return found;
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

// One more refresh of the menu shown: its texts as they stay.
void oneRefresh(monitor *view)
{
    QSignalSpy tick(view->CurrentMenu()->DataTimer(), &QTimer::timeout);
    QVERIFY(tick.wait(WAIT_MS));
    QCoreApplication::processEvents();
}

QFileDialog *openFileDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class TestWindowLayouts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyViewHoldsItsTexts();
    void theAgreementLeavesTheListInView();
    void aLongListScrolls();
    void factorsForAWindow_data();
    void factorsForAWindow();
    void theViewsFollowASettledSize();
};

void TestWindowLayouts::initTestCase()
{
    StatusMenu::Register();
    DataMenu::Register();
    const Configuration c = configuration();
    QCOMPARE(QGuiApplication::primaryScreen()->size(), c.screen);
}

void TestWindowLayouts::everyViewHoldsItsTexts()
{
    Rig rig;
    QuennickMobile &app = *rig.app;

    // The list: a monitored row with its readings, one not reachable, three disabled.
    QTRY_COMPARE_WITH_TIMEOUT(app.containers().size(), 5, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(0)->Info2Html().contains(u"Stage:"), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel(1)->MiniState(), S::STATE_BUSY, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(1)->StateText().contains(u"Device Not Available"), WAIT_MS);
    rig.look(&app, QStringLiteral("list"));

    // The dashboard, with every page of every top menu.
    StatusPanel *panel = rig.panel(0);
    QTest::mouseClick(panel->ViewButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Gauges() && panel->Gauges()->IsLaidOut() && panel->Monitor()->CurrentMenu(),
                             WAIT_MS);
    monitor *view = panel->Monitor();
    // The name on the plate stands clear of its bevel: no glyph's ink in the
    // metal border beside it.
    {
        const QImage plate = ViewArtifacts::Grab(*app.nameWindow());
        const QRect bevel(2, plate.height() * 35 / 100, 4, plate.height() * 30 / 100);
        const QColor ink = ThemeColor::ToQColor(app.nameWindow()->TextColor());
        QVERIFY2(!ViewArtifacts::HasColorNear(plate, bevel, ink, 30), "the name runs over the plate's bevel");
    }
    for (int top = 0; top < view->MonitorButtons().size(); ++top) {
        const QString menuName = view->MonitorButtons()[top]->text();
        view->PressTopButton(top);
        const int pages = view->SubButtons().size();
        for (int page = 1; page <= pages; ++page) {
            const QString pageName = view->SubButtons()[page - 1]->text();
            view->PressPageButton(page);
            QTRY_VERIFY2_WITH_TIMEOUT(settled(view, uint(page)), qPrintable(menuName + u' ' + pageName), WAIT_MS);
            oneRefresh(view);
            const QString name = menuName + u'-' + pageName;
            auto *configMenu = qobject_cast<ConfigMenuLocal *>(view->CurrentMenu());
            auto *scroll = configMenu ? configMenu->Page(uint(page))->findChild<QScrollArea *>() : nullptr;
            if (!scroll) {
                rig.look(&app, name);
                continue;
            }
            // The whole page, one view at a time.
            QScrollBar *bar = scroll->verticalScrollBar();
            int step = 0;
            for (int at = 0;; at += qMax(1, bar->pageStep())) {
                bar->setValue(qMin(at, bar->maximum()));
                rig.look(&app, name + QStringLiteral("-%1").arg(step++));
                if (at >= bar->maximum())
                    break;
            }
            bar->setValue(0);
        }

        // The chart page, its log items and the save dialog of an export.
        if (auto *data = qobject_cast<DataMenu *>(view->CurrentMenu())) {
            QTest::mouseClick(data->ChartsButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(data->ChartControls()->isVisible(), WAIT_MS);
            rig.look(&app, QStringLiteral("Data-Chart"));
            QTest::mouseClick(data->LogItemsButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(data->LogItems() && data->LogItems()->isVisible(), WAIT_MS);
            rig.look(data->LogItems(), QStringLiteral("log-items"));
            QTest::mouseClick(data->LogItems()->CloseButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!data->LogItems()->isVisible(), WAIT_MS);
            data->ExportDailyRecords();
            QTRY_VERIFY_WITH_TIMEOUT(openFileDialog(), WAIT_MS);
            rig.look(openFileDialog(), QStringLiteral("export-file-dialog"));
            openFileDialog()->reject();
            QTRY_VERIFY_WITH_TIMEOUT(!openFileDialog(), WAIT_MS);
        }

        // The wind power-curve editor over the Config menu, once it shows the
        // curve, and its file dialogs.
        if (auto *configMenu = qobject_cast<ConfigMenuLocal *>(view->CurrentMenu())) {
            QPointer<WindGraphControlDialog> wind = WindGraphControlDialog::Open(configMenu);
            QVERIFY(wind);
            QTRY_VERIFY_WITH_TIMEOUT(wind->isVisible() && wind->CurveKnown(), WAIT_MS);
            rig.look(wind, QStringLiteral("wind-curve"));
            for (QPushButton *button : {wind->SaveButton(), wind->LoadButton()}) {
                QTest::mouseClick(button, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(openFileDialog(), WAIT_MS);
                rig.look(openFileDialog(), QStringLiteral("wind-%1-file-dialog").arg(button->text().toLower()));
                openFileDialog()->reject();
                QTRY_VERIFY_WITH_TIMEOUT(!openFileDialog(), WAIT_MS);
            }
            // The write-progress box while the curve waits for the controller.
            rig.controller.setSilent(true);
            QTest::mouseClick(wind->CommitButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(app.writeProgressBox()->isVisible(), WAIT_MS);
            wind->close();
            QTRY_VERIFY_WITH_TIMEOUT(wind.isNull(), WAIT_MS);
            rig.look(&app, QStringLiteral("write-progress"), app.writeProgressBox());
            app.pollLoop()->HideWriteProgress();
            rig.controller.setSilent(false);
        }
    }

    // The panel simulator over the dashboard.
    QTest::mouseClick(qobject_cast<QAbstractButton *>(view->SimulatorTab()), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(view->SimulatorContainer()->isVisible(), WAIT_MS);
    // It covers the whole dashboard: only its own texts count, and the name
    // plate lies above it.
    rig.look(&app, QStringLiteral("simulator"), view->SimulatorContainer());
    rig.note(QStringLiteral("simulator"), LayoutCheck::Check(app.nameWindow()));
    const QRect plate(app.nameWindow()->mapToGlobal(QPoint()), app.nameWindow()->size());
    const QRect simulator(view->Simulator()->mapToGlobal(QPoint()), view->Simulator()->size());
    QVERIFY2(!plate.intersects(simulator), "the name plate lies over the panel simulator");
    QTest::mouseClick(view->SimulatorMinimize(), Qt::LeftButton);
    QTest::mouseClick(panel->MinimizeButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!app.singleView(), WAIT_MS);
    for (QMessageBox *box : MessageBoxes::openBoxes())
        box->close();

    // The Configuration dialog over the five entries.
    app.openDialog(QuennickMobile::MENU_CONFIGURATION);
    QWidget *config = app.activeDialog();
    QVERIFY(config);
    QTRY_VERIFY_WITH_TIMEOUT(config->isVisible(), WAIT_MS);
    auto *port = config->findChild<QLineEdit *>(QStringLiteral("portField"));
    QVERIFY(port);
    port->clear();
    QTest::keyClicks(port, QStringLiteral("65535"), Qt::NoModifier);
    rig.lookOver(config, QStringLiteral("configuration"), &app);
    // Every entry can be scrolled to and removed.
    QCOMPARE(config->findChildren<QPushButton *>(QStringLiteral("removeButton")).size(), 5);
    config->close();

    // The About box and the agreement it shows.
    app.openDialog(QuennickMobile::MENU_ABOUT);
    auto *about = qobject_cast<OfflineAbout *>(app.activeDialog());
    QVERIFY(about);
    QTRY_VERIFY_WITH_TIMEOUT(about->isVisible(), WAIT_MS);
    rig.lookOver(about, QStringLiteral("about"), &app);
    QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("viewEula")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(about->eulaWindow() && about->eulaWindow()->isVisible(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!about->eulaWindow()->findChild<QTextEdit *>()->toPlainText().isEmpty(), WAIT_MS);
    rig.lookOver(about->eulaWindow(), QStringLiteral("agreement"), &app);
    rig.note(QStringLiteral("agreement"), LayoutCheck::CheckOverlay(about, about->eulaWindow()));

    QVERIFY2(rig.clean(), qPrintable(QStringLiteral("%1 findings").arg(rig.findings.size())));
}

// On a first start the agreement waits for an answer while the devices are
// listed behind it: the list's first rows stay in view, whole.
void TestWindowLayouts::theAgreementLeavesTheListInView()
{
    Rig rig(0, false);
    QuennickMobile &app = *rig.app;
    QTRY_VERIFY_WITH_TIMEOUT(app.eulaWindow() && app.eulaWindow()->isVisible(), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(app.containers().size(), 5, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!app.eulaWindow()->findChild<QTextEdit *>()->toPlainText().isEmpty(), WAIT_MS);
    QCoreApplication::processEvents();
    rig.lookOver(app.eulaWindow(), QStringLiteral("first-start-agreement"), &app);
    // At least the first row shows beside it.
    const StatusPanel *first = rig.panel(0);
    const QRect row(first->mapToGlobal(QPoint()), first->size());
    QVERIFY2(!row.intersects(app.eulaWindow()->frameGeometry()), "the agreement covers the first row");
    QVERIFY2(rig.clean(), qPrintable(QStringLiteral("%1 findings").arg(rig.findings.size())));
}

// More rows than the window holds: the last one can be scrolled to.
void TestWindowLayouts::aLongListScrolls()
{
    Rig rig(20);
    QuennickMobile &app = *rig.app;
    QTRY_COMPARE_WITH_TIMEOUT(app.containers().size(), 25, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(0)->Info2Html().contains(u"Stage:"), WAIT_MS);
    auto *list = app.findChild<QScrollArea *>(QStringLiteral("deviceList"));
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(list->verticalScrollBar()->maximum() > 0, WAIT_MS);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    StatusPanel *last = rig.panel(24);
    QCoreApplication::processEvents();
    const QRect shown = list->viewport()->rect();
    const QRect row(last->mapTo(list->viewport(), QPoint()), last->size());
    QVERIFY2(shown.contains(row), qPrintable(QStringLiteral("row at %1,%2 in a view %3 high")
                                                 .arg(row.x()).arg(row.y()).arg(shown.height())));
    rig.look(&app, QStringLiteral("long-list"));
    QVERIFY2(rig.clean(), qPrintable(QStringLiteral("%1 findings").arg(rig.findings.size())));
}

// A window takes the factors of a screen as wide as it, frame included; a
// width between two bands takes the lower band's.
void TestWindowLayouts::factorsForAWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("scaling");
    QTest::addColumn<double>("list");
    QTest::addColumn<double>("text");
    QTest::newRow("640") << 640 << 0.6 << 1.1 << 0.8;
    QTest::newRow("799") << 799 << 0.6 << 1.1 << 0.8;
    QTest::newRow("800") << 800 << 1.0 << 2.0 << 1.2;
    QTest::newRow("959") << 959 << 1.0 << 2.0 << 1.2;
    QTest::newRow("960") << 960 << 1.2 << 2.1 << 1.3;
    QTest::newRow("1023") << 1023 << 1.2 << 2.1 << 1.3;
    QTest::newRow("1024") << 1024 << 1.3 << 2.2 << 1.4;
    QTest::newRow("1279") << 1279 << 1.3 << 2.2 << 1.4;
    QTest::newRow("1280") << 1280 << 1.6 << 2.6 << 2.0;
    QTest::newRow("1919") << 1919 << 1.6 << 2.6 << 2.0;
    QTest::newRow("1920") << 1920 << 2.4 << 3.0 << 2.4;
    QTest::newRow("2560") << 2560 << 2.4 << 3.0 << 2.4;
}

void TestWindowLayouts::factorsForAWindow()
{
    QFETCH(int, width);
    QFETCH(double, scaling);
    QFETCH(double, list);
    QFETCH(double, text);
    QCOMPARE(QuennickMobile::ScaleForWindow(width), (ViewScale{scaling, list, text}));
}

// The user drags the window smaller over an open dashboard with a name
// typed and not yet committed: the views are laid out once, when the size
// has settled, with the factors of the new width; the dashboard fits the
// window, the Config page and what was typed stay, and then nothing more
// happens.
void TestWindowLayouts::theViewsFollowASettledSize()
{
    const Configuration c = configuration();
    if (c.screen != QSize(1920, 1080) || !c.window.isEmpty())
        QSKIP("judged once, on a 1920 x 1080 screen");
    Rig rig;
    QuennickMobile &app = *rig.app;
    // The window as it opens: on the screen with its frame, at the factors
    // of the screen's width.
    QVERIFY(app.screen()->availableGeometry().contains(app.frameGeometry()));
    QCOMPARE(app.frameGeometry().width(), 1920);
    QCOMPARE(app.Views().scale, (ViewScale{2.4, 3, 2.4}));

    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(0)->Info2Html().contains(u"Stage:"), WAIT_MS);
    StatusPanel *panel = rig.panel(0);
    QTest::mouseClick(panel->ViewButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Gauges() && panel->Gauges()->IsLaidOut() && panel->Monitor()->CurrentMenu(),
                             WAIT_MS);
    monitor *view = panel->Monitor();
    view->PressTopButton(2);
    view->PressPageButton(int(ConfigMenuLocal::SUBMENU_VANTREL_BASIC));
    QTRY_VERIFY_WITH_TIMEOUT(settled(view, ConfigMenuLocal::SUBMENU_VANTREL_BASIC), WAIT_MS);
    QPointer<MonitorMenuClass> menu = view->CurrentMenu();
    // The page's first text field (the device's name).
    QLineEdit *name = nullptr;
    for (QLineEdit *e : menu->findChildren<QLineEdit *>())
        if (!name && e->isVisible() && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
            name = e;
    QVERIFY(name);
    name->setText(QStringLiteral("Typed, not committed"));
    const int fontBefore = QFontInfo(name->font()).pixelSize();

    // A drag: many sizes one after the other, then the last one stays.
    const int before = app.SettledLayouts();
    QSignalSpy laidOut(&app, &QuennickMobile::laidOut);
    for (int w = 1800; w >= 1024; w -= 97) {
        app.resize(w, 768 + (w - 1024) / 4);
        QCoreApplication::processEvents();
    }
    app.resize(1024, 768);
    QTRY_COMPARE_WITH_TIMEOUT(laidOut.size(), 1, WAIT_MS);
    QCOMPARE(app.SettledLayouts(), before + 1);
    const int outer = app.frameGeometry().width();
    QVERIFY(outer >= 1024 && outer < 1280);
    QCOMPARE(app.Views().scale, (ViewScale{1.3, 2.2, 1.4}));

    // The same menu, page and text, in the new size; the dashboard whole in
    // the window.
    QTRY_VERIFY_WITH_TIMEOUT(panel->Gauges() && panel->Gauges()->IsLaidOut(), WAIT_MS);
    QCoreApplication::processEvents();
    QCOMPARE(view->CurrentMenu(), menu.data());
    QCOMPARE(menu->activeSubMenu(), ConfigMenuLocal::SUBMENU_VANTREL_BASIC);
    QCOMPARE(name->text(), QStringLiteral("Typed, not committed"));
    QVERIFY2(QFontInfo(name->font()).pixelSize() < fontBefore, "the page's texts kept the larger factors");
    const QRect face(panel->Gauges()->mapTo(&app, QPoint()), panel->Gauges()->size());
    QVERIFY2(app.rect().contains(face), qPrintable(QStringLiteral("face at %1,%2 %3x%4 in %5x%6")
                                                      .arg(face.x()).arg(face.y()).arg(face.width())
                                                      .arg(face.height()).arg(app.width()).arg(app.height())));
    rig.look(&app, QStringLiteral("resized-dashboard"));

    // An idle window lays nothing out again.
    QTest::qWait(3 * QuennickMobile::SETTLE_MS);
    QCOMPARE(laidOut.size(), 1);
    QVERIFY2(rig.clean(), qPrintable(QStringLiteral("%1 findings").arg(rig.findings.size())));
}

// The screen is the offscreen platform's, made before the application.
int main(int argc, char **argv)
{
    const Configuration c = configuration();
    QTemporaryDir platform;
    const QString file = platform.filePath(QStringLiteral("screens.json"));
    QJsonObject screen{{QStringLiteral("name"), QStringLiteral("layout")},
                       {QStringLiteral("x"), 0},
                       {QStringLiteral("y"), 0},
                       {QStringLiteral("width"), c.screen.width()},
                       {QStringLiteral("height"), c.screen.height()},
                       {QStringLiteral("logicalDpi"), 96},
                       {QStringLiteral("logicalBaseDpi"), 96},
                       {QStringLiteral("dpr"), 1}};
    QFile json(file);
    if (!json.open(QIODevice::WriteOnly)
        || json.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson()) < 0
        || !json.flush())
        qFatal("cannot write %s", qPrintable(file));
    json.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());

    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestWindowLayouts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowLayouts.moc"
