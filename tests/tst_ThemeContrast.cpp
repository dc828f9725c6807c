// Every text the user reads stands out from its ground in every theme colour:
// the device list, every page of the dashboard's menus (the Config pages
// scrolled through to their ends), the wind power-curve editor, the write
// progress box, the Configuration, log-items and About dialogs and the
// agreement, each judged from its picture by the contrast check. The theme is
// chosen as the user chooses it, on the Config menu's Settings page, and the
// page shown then must follow at once.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "controls/DashboardGauges.h"
#include "controls/StatusPanel.h"
#include "controls/WriteProgressBox.h"
#include "controls/menus/DataMenu.h"
#include "controls/menus/LogItemsDialog.h"
#include "controls/menus/MenuTextArea.h"
#include "controls/menus/OfflineAbout.h"
#include "controls/menus/StatusMenu.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigPage.h"
#include "controls/menus/config/ConfigPageSettings.h"
#include "controls/monitor.h"
#include "dialogs/EULAShower.h"
#include "dialogs/WindGraphControlDialog.h"
#include "support/ContrastCheck.h"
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
constexpr QSize SCREEN{1024, 768};

// The application over a monitored controller, one that cannot be reached
// and one that is disabled.
struct Rig
{
    QTemporaryDir storage;
    MemorySecretStore secrets;
    LoopbackController controller;
    std::unique_ptr<QuennickMobile> app;
    QStringList findings;
    QString theme;

    explicit Rig(const QString &themeName)
        : theme(themeName)
    {
        controller.listen();
        DemoController::load(controller, controller.port(), QDateTime::currentDateTime());
        QuennickSettings settings = QuennickSettings::FirstStart(QStringLiteral("0.1.0"), 1);
        settings.EULAAccepted = true;
        settings.autoDetect = false;
        settings.manualIpAddresses = {{QStringLiteral("127.0.0.1"), QString::number(controller.port()), true},
                                      {QStringLiteral("127.0.0.1"), QStringLiteral("1"), true},
                                      {QStringLiteral("127.0.0.1"), QStringLiteral("2"), false}};
        ObjectSerializer::SetStorageDirectory(storage.path());
        SettingsStorage(&secrets).Save(settings);

        QuennickMobile::Environment env;
        env.storageDirectory = storage.path();
        env.detectPort = 0;
        env.secrets = &secrets;
        env.screenWidth = SCREEN.width();
        env.timings.pollMs = 40;
        env.timings.reconnectMs = 60000;
        env.timings.replyTimeoutMs = 500;
        app = std::make_unique<QuennickMobile>(env);
        app->resize(SCREEN);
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

    // Judges what a window shows and keeps its picture.
    void look(QWidget *window, const QString &name)
    {
        QCoreApplication::processEvents();
        for (const LayoutCheck::Finding &f : ContrastCheck::Check(window))
            findings << QStringLiteral("%1 %2 — %3").arg(theme, name, LayoutCheck::Describe({f}));
        QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*window), QStringLiteral("contrast-%1-%2").arg(theme, name)));
    }

    // A page that scrolls is judged at every stretch of it, half a view at
    // a time so that a line cut by the view's edge is seen whole next time.
    void lookThrough(QScrollArea *scroll, const QString &name)
    {
        QScrollBar *bar = scroll->verticalScrollBar();
        int part = 0;
        for (int at = 0;; at += qMax(1, bar->pageStep() / 2)) {
            bar->setValue(qMin(at, bar->maximum()));
            look(app.get(), QStringLiteral("%1-%2").arg(name).arg(++part));
            if (bar->value() >= bar->maximum())
                break;
        }
        bar->setValue(0);
    }
};

// The texts of a Config page that are not in the page's font size: one size
// through the page, headings set apart only by weight.
QStringList sizesApart(const ConfigPage *page)
{
    QStringList apart;
    const int size = page->Font().pixelSize();
    for (const QWidget *w : page->findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<const QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            text = button->text();
        else if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
                 || qobject_cast<const QLineEdit *>(w))
            text = QStringLiteral("(field)");
        if (!text.isEmpty() && w->font().pixelSize() != size)
            apart << QStringLiteral("%1 \"%2\" at %3, the page at %4")
                         .arg(LayoutCheck::PathOf(w), text.left(30))
                         .arg(w->font().pixelSize())
                         .arg(size);
    }
    return apart;
}

struct Theme
{
    const char *name;
    quint32 color; // 0: the default, as the application starts
};

// The default and others at the ends of what a user may pick, among them
// colours the rule's text colour does not read on (pure blue, a bright red).
const Theme THEMES[] = {{"default", 0},           {"light", 0xF4F4EE}, {"dark", 0x101018},
                        {"red", 0xE00000},        {"grey", 0x808080},  {"blue", 0x0000FF}};

// One theme a run, named by VANTREL_CONTRAST_THEME (the default when unset),
// so that the themes run side by side.
Theme chosenTheme()
{
    const QByteArray name = qgetenv("VANTREL_CONTRAST_THEME");
    for (const Theme &t : THEMES)
        if (name == t.name)
            return t;
    return THEMES[0];
}

// Whether a menu shows its first answers.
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

} // namespace

class TestThemeContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextStandsOut();
};

void TestThemeContrast::initTestCase()
{
    StatusMenu::Register();
    DataMenu::Register();
}

void TestThemeContrast::everyTextStandsOut()
{
    const Theme chosen = chosenTheme();
    const quint32 theme = chosen.color;
    Rig rig(QString::fromLatin1(chosen.name));
    QuennickMobile &app = *rig.app;

    QTRY_COMPARE_WITH_TIMEOUT(app.containers().size(), 3, WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(0)->Info2Html().contains(u"Stage:"), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(1)->StateText().contains(u"Device Not Available"), WAIT_MS);

    // The theme, chosen on the Settings page; the page follows at once.
    StatusPanel *panel = rig.panel(0);
    QTest::mouseClick(panel->ViewButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Gauges() && panel->Gauges()->IsLaidOut() && panel->Monitor()->CurrentMenu(),
                             WAIT_MS);
    monitor *view = panel->Monitor();
    const int configButton = 2;
    QCOMPARE(view->MonitorButtons()[configButton]->text(), QStringLiteral("Config"));
    view->PressTopButton(configButton);
    QTRY_VERIFY_WITH_TIMEOUT(settled(view, ConfigMenuLocal::SUBMENU_SETTINGS), WAIT_MS);
    auto *settingsMenu = qobject_cast<ConfigMenuLocal *>(view->CurrentMenu());
    QVERIFY(settingsMenu);
    if (theme != 0) {
        ConfigColorPicker *picker = settingsMenu->SettingsPage()->ThemeColorPicker();
        QTest::mouseClick(picker, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(picker->dialog() && picker->dialog()->isVisible(), WAIT_MS);
        rig.look(picker->dialog(), QStringLiteral("colour-dialog"));
        picker->dialog()->setCurrentColor(QColor::fromRgb(theme));
        picker->dialog()->accept();
        QCOMPARE(view->color(), theme);
        rig.look(&app, QStringLiteral("Config-Settings-changed"));
    }
    // A combo box's list, with its current entry in the selection's colours.
    QComboBox *frequency = settingsMenu->SettingsPage()->UpdateFrequency();
    frequency->showPopup();
    QTRY_VERIFY_WITH_TIMEOUT(frequency->view()->isVisible(), WAIT_MS);
    rig.look(frequency->view()->window(), QStringLiteral("combo-list"));
    frequency->hidePopup();

    for (int top = 0; top < view->MonitorButtons().size(); ++top) {
        const QString menuName = view->MonitorButtons()[top]->text();
        view->PressTopButton(top);
        for (int page = 1; page <= view->SubButtons().size(); ++page) {
            const QString name = menuName + u'-' + view->SubButtons()[page - 1]->text();
            view->PressPageButton(page);
            QTRY_VERIFY2_WITH_TIMEOUT(settled(view, uint(page)), qPrintable(name), WAIT_MS);
            QTest::qWait(2 * MonitorMenuClass::REFRESH_INTERVAL_MS);
            if (auto *config = qobject_cast<ConfigMenuLocal *>(view->CurrentMenu())) {
                rig.lookThrough(config->Page(uint(page))->ScrollArea(), name);
                rig.findings << sizesApart(config->Page(uint(page)));
            } else {
                rig.look(&app, name);
            }
        }
        if (auto *config = qobject_cast<ConfigMenuLocal *>(view->CurrentMenu())) {
            QPointer<WindGraphControlDialog> wind = WindGraphControlDialog::Open(config);
            QVERIFY(wind);
            QTRY_VERIFY_WITH_TIMEOUT(wind->isVisible() && wind->CurveKnown(), WAIT_MS);
            // A change shows the warning, in its red.
            wind->VoltsStepper(5)->setValue(wind->VoltsStepper(5)->value() + 1);
            QVERIFY(wind->Warning()->isVisible());
            rig.look(wind, QStringLiteral("wind-curve"));
            wind->close();
            QTRY_VERIFY_WITH_TIMEOUT(wind.isNull(), WAIT_MS);
        }
        if (auto *data = qobject_cast<DataMenu *>(view->CurrentMenu())) {
            data->ShowChartPage();
            rig.look(&app, QStringLiteral("Data-Charts"));
            data->ShowLogItems();
            QTRY_VERIFY_WITH_TIMEOUT(data->LogItems() && data->LogItems()->isVisible(), WAIT_MS);
            rig.look(data->LogItems()->window(), QStringLiteral("log-items"));
            emit data->LogItems()->closeRequested();
        }
    }

    // The write progress box over the dashboard.
    WriteProgressBox *progress = app.writeProgressBox();
    QVERIFY(progress);
    progress->show();
    progress->raise();
    rig.look(&app, QStringLiteral("writing"));
    progress->hide();

    QTest::mouseClick(panel->MinimizeButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!app.singleView(), WAIT_MS);
    rig.look(&app, QStringLiteral("list"));

    app.openDialog(QuennickMobile::MENU_CONFIGURATION);
    QWidget *configuration = app.activeDialog();
    QVERIFY(configuration);
    QTRY_VERIFY_WITH_TIMEOUT(configuration->isVisible(), WAIT_MS);
    rig.look(configuration, QStringLiteral("configuration"));
    configuration->close();

    app.openDialog(QuennickMobile::MENU_ABOUT);
    auto *about = qobject_cast<OfflineAbout *>(app.activeDialog());
    QVERIFY(about);
    QTRY_VERIFY_WITH_TIMEOUT(about->isVisible(), WAIT_MS);
    rig.look(about, QStringLiteral("about"));
    QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("viewEula")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(about->eulaWindow() && about->eulaWindow()->isVisible(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!about->eulaWindow()->findChild<QTextEdit *>()->toPlainText().isEmpty(), WAIT_MS);
    rig.look(about->eulaWindow(), QStringLiteral("agreement"));

    // One line each: a failure message would be cut short.
    for (const QString &f : std::as_const(rig.findings))
        qWarning().noquote() << f;
    QVERIFY2(rig.findings.isEmpty(), qPrintable(QStringLiteral("%1 texts do not stand out").arg(rig.findings.size())));
}

QTEST_MAIN(TestThemeContrast)
#include "tst_ThemeContrast.moc"
