// The application with two controllers on 127.0.0.1, both static entries:
// moving between their dashboards by name, renaming one, and the
// Configuration dialog's removal and addition of entries.

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "controls/StatusPanel.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/VantrelNameWindow.h"
#include "controls/menus/OfflineMenuClass.h"
#include "events/VantrelNameChangeEvent.h"
#include "support/DemoController.h"
#include "support/LoopbackController.h"
#include "support/MemorySecretStore.h"
#include "utils/ObjectSerializer.h"

namespace {

using S = StatusPanelStates;
constexpr int WAIT_MS = 10000;

// Name registers hold two characters a word, the first in the low byte.
QList<quint16> nameWords(const QByteArray &name)
{
    QList<quint16> words(4, 0);
    for (int i = 0; i < name.size() && i < 8; ++i)
        words[i / 2] |= quint16(quint8(name[i]) << (i % 2 ? 8 : 0));
    return words;
}

struct Controller
{
    LoopbackController loopback;
    quint32 id;

    Controller(const QByteArray &name, quint32 deviceId)
        : id(deviceId)
    {
        loopback.listen();
        DemoController::load(loopback, loopback.port(), QDateTime::currentDateTime());
        loopback.setRegisters(4111, {quint16(deviceId), quint16(deviceId >> 16)});
        rename(name);
    }
    // As the Config menu's rename leaves the controller.
    void rename(const QByteArray &name) { loopback.setRegisters(4210, nameWords(name)); }
    QString port() const { return QString::number(loopback.port()); }
    QString key() const { return QStringLiteral("127.0.0.1:") + port(); }
    StaticAddressEntry entry() const { return {QStringLiteral("127.0.0.1"), port(), true}; }
};

QMessageBox *boxWithText(const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text() == text)
            return box;
    return nullptr;
}

// The application on a temporary store, its static entries the barn and,
// unless told otherwise, the shed.
struct Rig
{
    QTemporaryDir storage;
    MemorySecretStore secrets;
    Controller barn{"BARN", 1001};
    Controller shed{"SHED", 1002};
    std::unique_ptr<QuennickMobile> app;

    explicit Rig(bool withShed = true)
    {
        QuennickSettings settings = QuennickSettings::FirstStart(QStringLiteral("0.1.0"), 1);
        settings.EULAAccepted = true;
        settings.autoDetect = false;
        settings.manualIpAddresses = QList<StaticAddressEntry>{barn.entry()};
        if (withShed)
            settings.manualIpAddresses->append(shed.entry());
        ObjectSerializer::SetStorageDirectory(storage.path());
        SettingsStorage writer(&secrets);
        if (!writer.Save(settings))
            qFatal("settings not written");

        QuennickMobile::Environment env;
        env.storageDirectory = storage.path();
        env.detectPort = 0;
        env.secrets = &secrets;
        env.screenWidth = 800;
        env.timings.pollMs = 40;
        env.timings.progressMs = 20;
        env.timings.reconnectMs = 300;
        env.timings.replyTimeoutMs = 5000;
        app = std::make_unique<QuennickMobile>(env);
        app->resize(800, 600);
        app->show();
    }
    ~Rig()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(w))
                w->close();
        app.reset();
        ObjectSerializer::SetStorageDirectory({});
    }

    StatusPanel *panel(const Controller &c) const { return QuennickMobile::panelOf(app->container(c.key())); }
    // Monitored, with the name it read from the controller.
    bool ready(const Controller &c, const QString &name) const
    {
        return QTest::qWaitFor(
            [&] {
                StatusPanel *p = panel(c);
                return p && p->MiniState() == S::STATE_MONITORING && p->DeviceName() == name
                    && p->ViewButton()->isVisible();
            },
            WAIT_MS);
    }
    // Chooses `name` in the name switcher's menu.
    bool switchTo(const QString &name)
    {
        app->nameWindow()->DropButton()->click();
        QMenu *menu = app->nameWindow()->LastMenu();
        if (!menu)
            return false;
        for (QAction *item : menu->actions())
            if (item->data().toString() == name) {
                item->trigger();
                return true;
            }
        return false;
    }
    bool shows(const Controller &c) const
    {
        StatusPanel *p = panel(c);
        return app->singleView() && p->isVisible() && p->aspect() == S::STATUS_PANEL_ASPECT_MEDIUM;
    }
    OfflineMenuClass *openConfiguration()
    {
        app->openDialog(QuennickMobile::MENU_CONFIGURATION);
        return QTest::qWaitFor([&] { return app->activeDialog() && app->activeDialog()->isVisible(); }, WAIT_MS)
            ? app->activeDialog()
            : nullptr;
    }
};

} // namespace

class TestQuennickMobileDevices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void switchesDashboardsByNameAndFollowsARename();
    void removedEntryIsDisconnected();
    void addedEntryIsConnectedAlone();
};

void TestQuennickMobileDevices::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
}

// The name switcher moves the dashboard from device to device; a rename
// replaces the name on the dashboard and in the switcher, and the renamed
// device is reached under its new name.
void TestQuennickMobileDevices::switchesDashboardsByNameAndFollowsARename()
{
    Rig rig;
    QVERIFY(rig.ready(rig.barn, QStringLiteral("BARN")));
    QVERIFY(rig.ready(rig.shed, QStringLiteral("SHED")));

    rig.panel(rig.barn)->ViewButton()->click();
    QVERIFY(rig.shows(rig.barn));
    VantrelNameWindow *switcher = rig.app->nameWindow();
    QCOMPARE(switcher->VantrelName(), QStringLiteral("BARN"));
    QCOMPARE(switcher->Names(), (QStringList{"BARN", "SHED"}));

    QVERIFY(rig.switchTo(QStringLiteral("SHED")));
    QVERIFY(rig.shows(rig.shed));
    QVERIFY(!rig.panel(rig.barn)->isVisible());
    QCOMPARE(rig.panel(rig.barn)->aspect(), S::STATUS_PANEL_ASPECT_MINI);
    QCOMPARE(switcher->VantrelName(), QStringLiteral("SHED"));
    QVERIFY(!rig.app->appMenuBar()->isVisible());

    // Renamed from the shed's dashboard, as the Config menu does it.
    rig.shed.rename("WORKSHOP");
    VantrelNameChangeEvent renamed(VantrelNameChangeEvent::NAME_CHANGED, QStringLiteral("WORKSHOP"));
    VantrelEvent::Dispatch(rig.panel(rig.shed), renamed);
    QCOMPARE(rig.panel(rig.shed)->DeviceName(), QStringLiteral("WORKSHOP"));
    QCOMPARE(switcher->VantrelName(), QStringLiteral("WORKSHOP"));
    QCOMPARE(switcher->Names(), (QStringList{"BARN", "WORKSHOP"}));
    // The dashboard shows the name its cache holds: until the next sweep
    // has read it back, that is the old one.
    StatusPanelContainer *shed = rig.app->container(rig.shed.key());
    QVERIFY(QTest::qWaitFor(
        [&] { return shed->dictionary()->ReadValues({4210}).value(0).toString() == QStringLiteral("WORKSHOP"); },
        WAIT_MS));
    QVERIFY(QTest::qWaitFor([&] { return rig.panel(rig.shed)->DeviceName() == QStringLiteral("WORKSHOP"); }, WAIT_MS));

    QVERIFY(rig.switchTo(QStringLiteral("BARN")));
    QVERIFY(rig.shows(rig.barn));
    QVERIFY(rig.switchTo(QStringLiteral("WORKSHOP")));
    QVERIFY(rig.shows(rig.shed));
    QVERIFY(!rig.panel(rig.barn)->isVisible());
    // Polling goes on under the new name.
    rig.shed.loopback.clearRequests();
    QVERIFY(QTest::qWaitFor([&] { return rig.shed.loopback.requests().size() >= 5; }, WAIT_MS));
    QCOMPARE(rig.panel(rig.shed)->DeviceName(), QStringLiteral("WORKSHOP"));
}

// Removing the shown device's entry in the Configuration dialog takes it off
// the list and the switcher, tells the user, shows the list, and nothing
// reaches it any more; its saved entry stays until the shut-down.
void TestQuennickMobileDevices::removedEntryIsDisconnected()
{
    Rig rig;
    QVERIFY(rig.ready(rig.barn, QStringLiteral("BARN")));
    QVERIFY(rig.ready(rig.shed, QStringLiteral("SHED")));
    StatusPanelContainer *barn = rig.app->container(rig.barn.key());
    rig.panel(rig.shed)->ViewButton()->click();
    QVERIFY(rig.shows(rig.shed));

    OfflineMenuClass *dialog = rig.openConfiguration();
    QVERIFY(dialog);
    const QList<QPushButton *> removes = dialog->findChildren<QPushButton *>(QStringLiteral("removeButton"));
    QCOMPARE(removes.size(), 2);
    removes[1]->click(); // the shed's row

    QVERIFY(QTest::qWaitFor([] { return boxWithText(QuennickMobile::CONNECTION_WAS_CLOSED); }, WAIT_MS));
    QVERIFY(!rig.app->container(rig.shed.key()));
    QCOMPARE(rig.app->containers(), QList<StatusPanelContainer *>{barn});
    QVERIFY(!rig.app->singleView());
    QVERIFY(!rig.app->nameWindow()->Names().contains(QStringLiteral("SHED")));
    QCOMPARE(rig.app->_appSettings.manualIpAddresses->size(), 1);
    QVERIFY(rig.app->_appSettings.system.contains(rig.shed.id));

    // The shed is left alone; the barn is polled on.
    rig.shed.loopback.closeConnections();
    rig.shed.loopback.clearRequests();
    rig.barn.loopback.clearRequests();
    QVERIFY(QTest::qWaitFor([&] { return rig.barn.loopback.requests().size() >= 3; }, WAIT_MS));
    QCOMPARE(rig.shed.loopback.acceptedConnections(), 1);
    QVERIFY(rig.shed.loopback.requests().isEmpty());
}

// An entry added in the Configuration dialog gets a container of its own and
// is monitored; the devices already listed keep their connections.
void TestQuennickMobileDevices::addedEntryIsConnectedAlone()
{
    Rig rig(false);
    QVERIFY(rig.ready(rig.barn, QStringLiteral("BARN")));
    StatusPanelContainer *barn = rig.app->container(rig.barn.key());
    QCOMPARE(rig.barn.loopback.acceptedConnections(), 1);

    OfflineMenuClass *dialog = rig.openConfiguration();
    QVERIFY(dialog);
    auto *address = dialog->findChild<QLineEdit *>(QStringLiteral("addressField"));
    auto *port = dialog->findChild<QLineEdit *>(QStringLiteral("portField"));
    QVERIFY(address && port);
    address->setText(QStringLiteral("127.0.0.1"));
    port->setText(rig.shed.port());
    dialog->findChild<QPushButton *>(QStringLiteral("addButton"))->click();

    QVERIFY(rig.ready(rig.shed, QStringLiteral("SHED")));
    QCOMPARE(rig.app->containers(), (QList<StatusPanelContainer *>{barn, rig.app->container(rig.shed.key())}));
    QCOMPARE(rig.barn.loopback.acceptedConnections(), 1);
    QCOMPARE(rig.shed.loopback.acceptedConnections(), 1);
    QCOMPARE(rig.app->_appSettings.manualIpAddresses->size(), 2);
}

QTEST_MAIN(TestQuennickMobileDevices)
#include "tst_QuennickMobileDevices.moc"
