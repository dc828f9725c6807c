// The application started end to end on the offscreen platform: a temporary
// storage directory, a loopback controller on 127.0.0.1 and announcements to
// the listener's port.

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "controls/DeleteButton.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanel.h"
#include "controls/VantrelNameWindow.h"
#include "controls/menus/DataMenu.h"
#include "controls/menus/OfflineConfig.h"
#include "controls/menus/StatusMenu.h"
#include "controls/monitor.h"
#include "dialogs/EULAShower.h"
#include "dialogs/ExportSaveDialog.h"
#include "modbus/ModbusCommSerialIfc.h"
#include "modules/LogStore.h"
#include "modules/LogWriter.h"
#include "modules/VantrelDataLogger.h"
#include "support/DemoController.h"
#include "support/FullDisk.h"
#include "support/HeldWrites.h"
#include "support/LoopbackController.h"
#include "support/MemorySecretStore.h"
#include "support/MessageBoxes.h"
#include "support/ViewArtifacts.h"
#include "utils/Amf3.h"
#include "utils/ObjectSerializer.h"

namespace {

using S = StatusPanelStates;
constexpr int WAIT_MS = 5000;

using MessageBoxes::boxWithText;
using MessageBoxes::openBoxes;

// The shown message box whose text begins with `start`, once there is one.
QMessageBox *waitForBoxStarting(const QString &start)
{
    QMessageBox *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QMessageBox *box : openBoxes())
                if (box->text().startsWith(start))
                    found = box;
            return found != nullptr;
        },
        WAIT_MS);
    return found;
}

QPushButton *buttonLabelled(QWidget *dialog, const QString &label)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == label && b->isVisible())
            return b;
    return nullptr;
}

// Answers every request at once with what cannot be read as its reply: the
// request's own transaction id and function, a byte count and no bytes.
class GarbageController : public QObject
{
public:
    GarbageController()
    {
        _server.listen(QHostAddress::LocalHost);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    if (request.size() >= 8)
                        socket->write(request.left(2) + QByteArray::fromHex("00000003") + request.mid(6, 2)
                                      + QByteArray::fromHex("c8"));
                });
            }
        });
    }
    quint16 port() const { return _server.serverPort(); }

private:
    QTcpServer _server;
};

// One test's world: storage, secrets, a controller and the application.
struct Rig
{
    QTemporaryDir storage;
    MemorySecretStore secrets;
    LoopbackController controller;
    std::unique_ptr<QuennickMobile> app;
    std::unique_ptr<QSignalSpy> ended;
    ModbusIfc::Clock detectClock; // empty: the monotonic clock

    Rig()
    {
        controller.listen();
        DemoController::load(controller, controller.port(), QDateTime::currentDateTime());
    }
    ~Rig()
    {
        for (QMessageBox *box : openBoxes())
            box->close();
        app.reset();
        ObjectSerializer::SetStorageDirectory({});
    }

    QString key() const { return QStringLiteral("127.0.0.1:%1").arg(controller.port()); }
    QString settingsPath() const { return storage.filePath(SettingsStorage::FILE_NAME); }

    QuennickMobile &start(int screenWidth = 800, const QString &storagePath = {})
    {
        for (QMessageBox *box : openBoxes())
            box->close();
        app.reset();
        QuennickMobile::Environment env;
        env.storageDirectory = storagePath.isEmpty() ? storage.path() : storagePath;
        env.detectPort = 0; // any free port; the test asks the listener which
        env.secrets = &secrets;
        env.screenWidth = screenWidth;
        env.timings.pollMs = 40;
        env.timings.progressMs = 20;
        env.timings.reconnectMs = 300;
        env.timings.replyTimeoutMs = 500;
        env.detectClock = detectClock;
        app = std::make_unique<QuennickMobile>(env);
        ended = std::make_unique<QSignalSpy>(app.get(), &QuennickMobile::ended);
        app->resize(800, 600);
        app->show();
        QCoreApplication::processEvents();
        return *app;
    }

    void announce()
    {
        QUdpSocket socket;
        socket.writeDatagram(DemoController::announcementDatagram(controller.address(), controller.port()),
                             QHostAddress::LocalHost, app->listener()->listenPort());
    }

    StatusPanel *panel() const { return QuennickMobile::panelOf(app->container(key())); }

    bool monitoring() const { return panel() && panel()->MiniState() == S::STATE_MONITORING; }

    std::optional<QuennickSettings> saved()
    {
        ObjectSerializer::SetStorageDirectory(storage.path());
        SettingsStorage reader(&secrets);
        return reader.Load().settings;
    }

    // A settings file as an earlier run would have left it.
    void write(const QuennickSettings &settings)
    {
        ObjectSerializer::SetStorageDirectory(storage.path());
        SettingsStorage writer(&secrets);
        QVERIFY(writer.Save(settings));
    }

    static QuennickSettings accepted()
    {
        QuennickSettings s = QuennickSettings::FirstStart(QStringLiteral("0.1.0"), 1);
        s.EULAAccepted = true;
        return s;
    }

    // Accepted settings that reach the test controller by a static entry only.
    QuennickSettings reachingController(bool logging = false) const
    {
        QuennickSettings s = accepted();
        s.autoDetect = false;
        s.logEnabled = logging;
        s.manualIpAddresses = QList<StaticAddressEntry>{
            {QStringLiteral("127.0.0.1"), QString::number(controller.port()), true}};
        return s;
    }

    void exitApp()
    {
        app->openDialog(QuennickMobile::MENU_EXIT_APP);
        QTRY_COMPARE_WITH_TIMEOUT(ended->size(), 1, WAIT_MS);
    }
};

} // namespace

class TestQuennickMobile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scaleFactors_data();
    void scaleFactors();
    void firstStartPollsBehindTheAgreement();
    void declineSavesAndEnds();
    void exitAppSavesAndRestartReopens();
    void savedSerialDeviceIsKeptAndNeverReached();
    void disabledStaticEntryStaysDisabled();
    void removingAStaticDeviceAsksFirst();
    void singleViewAndBack();
    void rowSaysWhyItCannotMonitor_data();
    void rowSaysWhyItCannotMonitor();
    void silentAnnouncersGiveWayToARealController();
    void exportThroughTheWindow();
    void damagedSettingsFileIsKeptAside();
    void anOddSettingCostsThatSettingOnly();
    void aDamagedFileOffersTheEarlierSettings_data();
    void aDamagedFileOffersTheEarlierSettings();
    void unwritableSettingsAreToldBeforeTheEnd();
    void aFullDiskAtExitKeepsThePreviousSettings();
    void closingTheWindowKeepsTheLog();
    void aLogThatCannotBeWrittenIsToldOnce();
    void exitAppWritesEveryPendingSegment();
    void listViewScreenshot();
};

void TestQuennickMobile::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    // As the application's main does.
    StatusMenu::Register();
    DataMenu::Register();
}

void TestQuennickMobile::scaleFactors_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("scaling");
    QTest::addColumn<double>("list");
    QTest::addColumn<double>("text");
    QTest::newRow("640") << 640 << 0.6 << 1.1 << 0.8;
    QTest::newRow("800") << 800 << 1.0 << 2.0 << 1.2;
    QTest::newRow("1000") << 1000 << 1.2 << 2.1 << 1.3;
    QTest::newRow("1024") << 1024 << 1.3 << 2.2 << 1.4;
    QTest::newRow("1280") << 1280 << 1.6 << 2.6 << 2.0;
    QTest::newRow("1920") << 1920 << 2.4 << 3.0 << 2.4;
    // Between the bands the initial factors stay.
    QTest::newRow("799") << 799 << 1.0 << 2.0 << 1.0;
    QTest::newRow("1919") << 1919 << 1.0 << 2.0 << 1.0;
}

void TestQuennickMobile::scaleFactors()
{
    QFETCH(int, width);
    QFETCH(double, scaling);
    QFETCH(double, list);
    QFETCH(double, text);
    QCOMPARE(QuennickMobile::ScaleFor(width), (QuennickMobile::Scale{scaling, list, text}));

    // The application takes them at start, and the settings of a first start
    // record the layout scale.
    Rig rig;
    rig.start(width);
    QCOMPARE(QuennickMobile::_Scaling, scaling);
    QCOMPARE(QuennickMobile::_ScalingList, list);
    QCOMPARE(QuennickMobile::_ScalingText, text);
    QCOMPARE(rig.app->_appSettings.appScale, scaling);
}

void TestQuennickMobile::firstStartPollsBehindTheAgreement()
{
    Rig rig;
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(app.eulaWindow() && app.eulaWindow()->isVisible(), WAIT_MS);
    QVERIFY(app.eulaWindow()->isModal());
    QVERIFY(app.containers().isEmpty());

    rig.announce();
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(), WAIT_MS);
    QCOMPARE(app.containers().size(), 1);
    // Polled while the agreement waits for an answer.
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    QVERIFY(app.agreementShown());
    QCOMPARE(rig.panel()->DeviceID(), 12345678u);
    // The panel's first read brings the name.
    QTRY_VERIFY_WITH_TIMEOUT(app.nameWindow()->Names().contains(QStringLiteral("DEMO")), WAIT_MS);
    QCOMPARE(rig.panel()->DeviceName(), QStringLiteral("DEMO"));
    QVERIFY(app._appSettings.system.contains(12345678));

    // A second announcement of the same controller opens nothing more.
    rig.announce();
    QTest::qWait(100);
    QCOMPARE(app.containers().size(), 1);

    // Accepted, then the window closed by its own means: nothing is saved.
    QTest::mouseClick(app.eulaWindow()->findChild<QPushButton *>(QStringLiteral("AcceptBtn")), Qt::LeftButton);
    QVERIFY(!app.agreementShown());
    QVERIFY(app._appSettings.EULAAccepted);
    app.close();
    QCOMPARE(rig.ended->size(), 1);
    QVERIFY(!QFile::exists(rig.settingsPath()));

    // So the next start shows the agreement again.
    rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.app->agreementShown(), WAIT_MS);
}

void TestQuennickMobile::declineSavesAndEnds()
{
    Rig rig;
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(app.eulaWindow() && app.eulaWindow()->isVisible(), WAIT_MS);
    QTest::mouseClick(app.eulaWindow()->findChild<QPushButton *>(QStringLiteral("declineBtn")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(rig.ended->size(), 1, WAIT_MS);
    QCOMPARE(rig.ended->first().first().toInt(), 0);
    QVERIFY(!app.isVisible());

    const std::optional<QuennickSettings> saved = rig.saved();
    QVERIFY(saved);
    QVERIFY(!saved->EULAAccepted);
    QCOMPARE(saved->version, QStringLiteral("0.1.0"));
}

void TestQuennickMobile::exitAppSavesAndRestartReopens()
{
    Rig rig;
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(app.agreementShown(), WAIT_MS);
    QTest::mouseClick(app.eulaWindow()->findChild<QPushButton *>(QStringLiteral("AcceptBtn")), Qt::LeftButton);
    rig.announce();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);

    // An entry of a device that is not listed is not saved.
    VantrelConfiguration away;
    away.descriptor = std::make_shared<TvdModbusDescriptorIp>(777, QStringLiteral("127.0.0.1"), QStringLiteral("Barn"),
                                                              QString(), QStringLiteral("1"));
    app._appSettings.system.insert(777, away);

    rig.exitApp();
    QVERIFY(QFile::exists(rig.settingsPath()));
    std::optional<QuennickSettings> saved = rig.saved();
    QVERIFY(saved);
    QVERIFY(saved->EULAAccepted);
    QCOMPARE(saved->system.keys(), QList<quint32>{12345678});
    const TvdModbusDescriptorIpPtr d = saved->system.value(12345678).descriptor;
    QVERIFY(d);
    QCOMPARE(d->ipAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(d->port(), QString::number(rig.controller.port()));
    QCOMPARE(d->unitDeviceId, 12345678.0);

    // The restart reopens the device from the file, with its saved id, at
    // once and without an announcement; no agreement this time. A saved
    // device that is never reached keeps its entry.
    saved->system.insert(777, away);
    rig.write(*saved);
    rig.controller.clearRequests();
    QuennickMobile &again = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(), WAIT_MS);
    QCOMPARE(rig.panel()->DeviceID(), 12345678u);
    QVERIFY(!again.agreementShown());
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    QVERIFY(!rig.controller.requests().isEmpty());
    QCOMPARE(again.containers().size(), 2);

    rig.exitApp();
    saved = rig.saved();
    QVERIFY(saved);
    QCOMPARE(saved->system.keys(), (QList<quint32>{777, 12345678}));
    QCOMPARE(saved->system.value(777).descriptor->unitName, QStringLiteral("Barn"));
}

namespace {
// The bytes of the device list entry saved under `id` in the settings file.
QByteArray savedEntryBytes(const QString &settingsPath, quint32 id)
{
    QFile file(settingsPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Amf3::DecodeResult raw = Amf3::decode(file.readAll());
    const Amf3::ObjectPtr settings = raw.value ? raw.value->toObject() : nullptr;
    const Amf3::ArrayPtr devices = settings ? settings->value(QStringLiteral("system")).toArray() : nullptr;
    const Amf3::Value *entry = devices ? devices->find(QString::number(id)) : nullptr;
    return entry ? Amf3::encode(*entry) : QByteArray();
}
} // namespace

// A device saved as a serial one is listed as the file has it, is never
// connected to (its address is a listening server's, which would see it) and
// is saved back as it was read.
void TestQuennickMobile::savedSerialDeviceIsKeptAndNeverReached()
{
    Rig rig;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            ++connections;
            s->setParent(&server);
        }
    });

    QuennickSettings settings = rig.reachingController();
    VantrelConfiguration pump;
    pump.descriptor = std::make_shared<TvdModbusDescriptorIp>(4242, QStringLiteral("127.0.0.1"),
                                                              QStringLiteral("Pump house"), QStringLiteral("251"),
                                                              QString::number(server.serverPort()),
                                                              QList<uint>{1, 2}, QList<uint>{3, 4});
    pump.descriptor->commType = QStringLiteral("SerialInterface");
    pump.descriptor->unitAppBuild = 77;
    pump.descriptor->unitNetBuild = 88;
    pump.descriptor->unitLastLoginTime = QDateTime::fromMSecsSinceEpoch(1300000000000, Qt::UTC);
    pump.chartType = QStringLiteral("Bar");
    pump.enabled = true;
    settings.system.insert(4242, pump);
    rig.write(settings);
    const QByteArray before = savedEntryBytes(rig.settingsPath(), 4242);
    QVERIFY(!before.isEmpty());

    QuennickMobile &app = rig.start();
    const QString pumpKey = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(app.container(pumpKey), WAIT_MS);
    StatusPanelContainer *c = app.container(pumpKey);
    QVERIFY(qobject_cast<ModbusCommSerialIfc *>(c->transport()));
    QCOMPARE(QuennickMobile::panelOf(c)->DeviceID(), 4242u);
    QCOMPARE(QuennickMobile::panelOf(c)->DeviceName(), QStringLiteral("Pump house"));

    // While the controller beside it is found and monitored, the serial
    // device stays where every device starts and nothing reaches the server.
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    QCOMPARE(QuennickMobile::panelOf(c)->MiniState(), S::STATE_CONNECTING);
    QVERIFY(!c->connected());
    QCOMPARE(connections, 0);

    rig.exitApp();
    QCOMPARE(connections, 0);
    QCOMPARE(savedEntryBytes(rig.settingsPath(), 4242), before);
}

void TestQuennickMobile::disabledStaticEntryStaysDisabled()
{
    Rig rig;
    QuennickSettings settings = Rig::accepted();
    settings.autoDetect = false;
    settings.manualIpAddresses = QList<StaticAddressEntry>{
        {QStringLiteral("127.0.0.1"), QString::number(rig.controller.port()), std::nullopt}};
    rig.write(settings);

    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    // An entry without its switch is enabled.
    QCOMPARE(app._appSettings.manualIpAddresses->first().enabled, std::optional<bool>(true));

    // Disabled in the Configuration dialog: the user is told in words, and
    // the device is no longer reached.
    app.openDialog(QuennickMobile::MENU_CONFIGURATION);
    QTRY_VERIFY_WITH_TIMEOUT(app.activeDialog() && app.activeDialog()->isVisible(), WAIT_MS);
    QPushButton *toggle = buttonLabelled(app.activeDialog(), OfflineConfig::DISABLE);
    QVERIFY(toggle);
    toggle->click();
    const QString disabled = QuennickMobile::DISABLED_MESSAGE.arg(rig.key());
    QTRY_VERIFY_WITH_TIMEOUT(boxWithText(disabled), WAIT_MS);
    for (QMessageBox *box : openBoxes())
        QVERIFY2(!box->text().contains(u"VANTRELENABLEEVENT"), qPrintable(box->text()));
    QCOMPARE(rig.panel()->MiniState(), S::STATE_DISABLED);
    QCOMPARE(app._appSettings.manualIpAddresses->first().enabled, std::optional<bool>(false));
    boxWithText(disabled)->close();
    app.activeDialog()->close();
    QTest::qWait(100);
    rig.controller.clearRequests();
    QTest::qWait(200);
    QVERIFY(rig.controller.requests().isEmpty());

    rig.exitApp();
    const int connectionsBefore = rig.controller.acceptedConnections();
    rig.controller.clearRequests();

    // After the restart the row shows "Disabled" and nothing reaches the device.
    QuennickMobile &again = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel(), WAIT_MS);
    QCOMPARE(rig.panel()->MiniState(), S::STATE_DISABLED);
    QTest::qWait(400);
    QCOMPARE(rig.controller.acceptedConnections(), connectionsBefore);
    QVERIFY(rig.controller.requests().isEmpty());
    QCOMPARE(rig.panel()->MiniState(), S::STATE_DISABLED);

    // Until it is enabled again.
    again.openDialog(QuennickMobile::MENU_CONFIGURATION);
    QTRY_VERIFY_WITH_TIMEOUT(again.activeDialog() && again.activeDialog()->isVisible(), WAIT_MS);
    toggle = buttonLabelled(again.activeDialog(), OfflineConfig::ENABLE);
    QVERIFY(toggle);
    toggle->click();
    QTRY_VERIFY_WITH_TIMEOUT(boxWithText(QuennickMobile::ENABLED_MESSAGE.arg(rig.key())), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    QCOMPARE(rig.controller.acceptedConnections(), connectionsBefore + 1);
}

void TestQuennickMobile::removingAStaticDeviceAsksFirst()
{
    Rig rig;
    QuennickSettings settings = Rig::accepted();
    settings.autoDetect = false;
    const QString port = QString::number(rig.controller.port());
    settings.manualIpAddresses = QList<StaticAddressEntry>{{QStringLiteral("127.0.0.1"), port, true},
                                                           {QStringLiteral("127.0.0.1"), QStringLiteral("1"), true}};
    rig.write(settings);
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel()->RemoveButton()->isVisible(), WAIT_MS);

    const auto answer = [&](QMessageBox::StandardButton button) {
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = boxWithText(OfflineConfig::DELETE_STATIC_TEXT)), WAIT_MS);
        QCOMPARE(box->windowTitle(), OfflineConfig::DELETE_STATIC_TITLE);
        box->button(button)->click();
    };

    rig.panel()->RemoveButton()->click();
    answer(QMessageBox::No);
    QVERIFY(app.container(rig.key()));
    QCOMPARE(app._appSettings.manualIpAddresses->size(), 2);
    QVERIFY(app._appSettings.system.contains(12345678));

    rig.panel()->RemoveButton()->click();
    answer(QMessageBox::Yes);
    QVERIFY(!app.container(rig.key()));
    QCOMPARE(app._appSettings.manualIpAddresses->size(), 1);
    QVERIFY(!app._appSettings.system.contains(12345678));
    QVERIFY(!app.nameWindow()->Names().contains(QStringLiteral("DEMO")));
    // The other row moves up to the first place, under the menu bar.
    QCOMPARE(app.containers().size(), 1);
    StatusPanel *other = QuennickMobile::panelOf(app.containers().first());
    QCOMPARE(other->RowRect().top(), 0);
    QTRY_COMPARE(other->geometry(), other->RowRect());
    QCOMPARE(other->mapTo(app.canvas(), QPoint()).y(), qRound(20 * QuennickMobile::_ScalingList));

    // No further attempt reaches the removed device.
    const int connections = rig.controller.acceptedConnections();
    rig.controller.closeConnections();
    QTest::qWait(400);
    QCOMPARE(rig.controller.acceptedConnections(), connections);
}

void TestQuennickMobile::singleViewAndBack()
{
    Rig rig;
    const QuennickSettings settings = rig.reachingController();
    rig.write(settings);
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel()->ViewButton()->isVisible(), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel()->DeviceName(), QStringLiteral("DEMO"), WAIT_MS);

    rig.panel()->ViewButton()->click();
    QVERIFY(app.singleView());
    QVERIFY(!app.appMenuBar()->isVisible());
    QVERIFY(app.nameWindow()->isVisible());
    QCOMPARE(app.nameWindow()->VantrelName(), QStringLiteral("DEMO"));
    QCOMPARE(rig.panel()->aspect(), S::STATUS_PANEL_ASPECT_MEDIUM);
    QTest::qWait(300);
    QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(app), QStringLiteral("app-single-view")));

    // The shown device's connection closes: the user is told and the list returns.
    rig.controller.closeConnections();
    QTRY_VERIFY_WITH_TIMEOUT(boxWithText(QuennickMobile::CONNECTION_WAS_CLOSED), WAIT_MS);
    QVERIFY(!app.singleView());
    QVERIFY(app.appMenuBar()->isVisible());
    QVERIFY(!app.nameWindow()->isVisible());
    QCOMPARE(rig.panel()->aspect(), S::STATUS_PANEL_ASPECT_MINI);
    // It is reached again at once.
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
}

void TestQuennickMobile::rowSaysWhyItCannotMonitor_data()
{
    QTest::addColumn<bool>("garbage");
    QTest::newRow("answers after the reply time-out") << false;
    QTest::newRow("answers what cannot be read") << true;
}

void TestQuennickMobile::rowSaysWhyItCannotMonitor()
{
    QFETCH(bool, garbage);
    Rig rig;
    GarbageController garbler;
    // The rig's reply time-out is 500 ms.
    rig.controller.setReplyDelay(900);
    const quint16 port = garbage ? garbler.port() : rig.controller.port();
    const QString key = QStringLiteral("127.0.0.1:%1").arg(port);
    QuennickSettings settings = Rig::accepted();
    settings.autoDetect = false;
    settings.manualIpAddresses = QList<StaticAddressEntry>{{QStringLiteral("127.0.0.1"), QString::number(port), true}};
    rig.write(settings);
    QuennickMobile &app = rig.start();
    StatusPanel *panel = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((panel = QuennickMobile::panelOf(app.container(key))), WAIT_MS);

    const QString reason = StatusPanelContainer::NO_VALID_REPLY.arg(key);
    QTRY_COMPARE_WITH_TIMEOUT(panel->StateText(), reason, 4 * WAIT_MS);
    QCOMPARE(panel->MiniState(), S::STATE_ERROR);
    QVERIFY(!panel->ViewButton()->isVisible());
    // The connection is up all along and the first sweep is asked again.
    QCOMPARE(app.container(key)->activeState(), StatusPanelContainer::A_STATE_INITIAL);
    QVERIFY(app.container(key)->connected());
    if (garbage)
        return;
    const int asked = int(rig.controller.requests().size());
    QTRY_VERIFY_WITH_TIMEOUT(rig.controller.requests().size() > asked + 2, WAIT_MS);

    // Once the controller answers in time the row reaches monitoring.
    rig.controller.setReplyDelay(0);
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), 4 * WAIT_MS);
    QCOMPARE(panel->StateText(), QStringLiteral("Monitoring..."));
}

// 300 senders announce ports where nothing answers, then the real
// controller announces. The silent ones fill the list's places and leave
// the list once they have been silent for the silence limit; the
// controller, announcing again as controllers do, is then found. Nobody is
// told of a limit: no place was ever held by a controller that answered.
void TestQuennickMobile::silentAnnouncersGiveWayToARealController()
{
    Rig rig;
    qint64 clock = 0;
    rig.detectClock = [&clock] { return clock; };
    rig.write(Rig::accepted());
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(app.listener()->isListening(), WAIT_MS);
    const quint16 to = app.listener()->listenPort();
    const QString limitText = QStringLiteral("More than %1 controllers").arg(ModbusIfc::MAX_DETECTED);
    const auto told = [&] {
        int n = 0;
        for (QMessageBox *box : openBoxes())
            n += box->text().startsWith(limitText);
        return n;
    };

    // Each from its own loopback address; nothing answers on the port they
    // announce.
    for (int n = 0; n < 300; ++n) {
        QUdpSocket sender;
        QVERIFY(sender.bind(QHostAddress(QStringLiteral("127.0.%1.%2").arg(1 + n / 200).arg(n % 200 + 1)), 0));
        sender.writeDatagram(DemoController::announcementDatagram(QHostAddress::LocalHost, 9), QHostAddress::LocalHost,
                             to);
        // One at a time, so no datagram is lost to a full socket buffer.
        if (n < ModbusIfc::MAX_DETECTED)
            QTRY_COMPARE_WITH_TIMEOUT(app.containers().size(), n + 1, WAIT_MS);
    }
    rig.announce();
    QCOMPARE(app.containers().size(), ModbusIfc::MAX_DETECTED);
    QVERIFY(!app.container(rig.key()));

    clock += ModbusIfc::SILENCE_LIMIT_MS - 1;
    app.listener()->ExpireSilent();
    QCOMPARE(app.containers().size(), ModbusIfc::MAX_DETECTED);
    clock += 1;
    app.listener()->ExpireSilent();
    QCOMPARE(app.containers().size(), 0);

    // Found on its next announcement, within six minutes of the clock.
    clock += 30 * 1000;
    rig.announce();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), 4 * WAIT_MS);
    QVERIFY(clock < 6 * 60 * 1000);
    QCOMPARE(app.listener()->answeredCount(), 1);
    QCOMPARE(told(), 0);
    QVERIFY(app._appSettings.system.contains(12345678));
    QCOMPARE(app._appSettings.system.size(), 1);

    // Answered, it keeps its place however long; removed, it gives it up.
    clock += 10 * ModbusIfc::SILENCE_LIMIT_MS;
    app.listener()->ExpireSilent();
    QVERIFY(app.container(rig.key()));
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel()->RemoveButton()->isVisible(), WAIT_MS);
    rig.panel()->RemoveButton()->click();
    QVERIFY(!app.container(rig.key()));
    QCOMPARE(app.listener()->listedCount(), 0);
}

void TestQuennickMobile::exportThroughTheWindow()
{
    Rig rig;
    const QuennickSettings settings = rig.reachingController();
    rig.write(settings);
    // Today's log of the controller, as an earlier run recorded it.
    {
        VantrelDataLogger log(12345678);
        log.setStorageDirectory(rig.storage.path());
        const qint64 start = QDateTime::currentMSecsSinceEpoch() - 60000;
        qint64 now = start;
        log.setClock([&now] { return now; });
        QVERIFY(!log.BeginLogging(settings.logValuesToLog, 2));
        for (int i = 0; i < 20; ++i, now += 2000) {
            QVariantList page;
            for (qsizetype r = 0; r < settings.logValuesToLog.size(); ++r)
                page.append(double(i) + 0.5);
            log.AddDataPage(page);
        }
        log.EndLogging();
    }
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel()->ViewButton()->isVisible(), WAIT_MS);
    rig.panel()->ViewButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel()->Monitor() && rig.panel()->Monitor()->CurrentMenu(), WAIT_MS);
    rig.panel()->Monitor()->PressTopButton(1);
    auto *data = qobject_cast<DataMenu *>(rig.panel()->Monitor()->CurrentMenu());
    QVERIFY(data);
    data->ChartsButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(data->ExportButton()->isVisible(), WAIT_MS);
    data->ExportButton()->click();

    // The platform's save dialog, over the window, proposes a file in the
    // documents folder; the user names another.
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = app.findChild<QFileDialog *>()) && dialog->isVisible(), WAIT_MS);
    QCOMPARE(dialog->windowTitle(), VantrelDataLogger::EXPORT_DIALOG_TITLE);
    QVERIFY(dialog->selectedFiles().value(0).endsWith(u".csv"));
    const QString named = rig.storage.filePath(QStringLiteral("my export"));
    dialog->selectFile(named);
    static_cast<QDialog *>(dialog)->accept();

    // Written, with ".csv" added, and the user told its size.
    const QString written = named + QStringLiteral(".csv");
    QMessageBox *told = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QMessageBox *box : openBoxes())
                if (box->text().startsWith(u"Exported"))
                    told = box;
            return told != nullptr;
        }(),
        WAIT_MS);
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArrayList lines = file.readAll().split('\n');
    QCOMPARE(told->text(), ExportSaveDialog::Message(written, file.size()));
    QVERIFY(told->text().contains(QLocale().formattedDataSize(file.size())));
    // Two lines of notes, the header, 20 samples and the closing line ending.
    QCOMPARE(lines.size(), 3 + 20 + 1);
    QVERIFY(lines[3].startsWith("=(B4/1000"));
}

void TestQuennickMobile::damagedSettingsFileIsKeptAside()
{
    Rig rig;
    {
        QFile file(rig.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x0a\x0b\x01garbage");
    }
    QuennickMobile &app = rig.start();
    // Defaults, the agreement, and the user is told where the file went.
    QTRY_VERIFY_WITH_TIMEOUT(app.agreementShown(), WAIT_MS);
    QVERIFY(!app._appSettings.EULAAccepted);
    QVERIFY(app._appSettings.autoDetect);
    QMessageBox *told = nullptr;
    for (QMessageBox *box : openBoxes())
        if (box->text().contains(ObjectSerializer::DAMAGED_SUFFIX))
            told = box;
    QVERIFY(told);
    QVERIFY(QFile::exists(rig.settingsPath() + ObjectSerializer::DAMAGED_SUFFIX));
    QVERIFY(!QFile::exists(rig.settingsPath()));
}

void TestQuennickMobile::anOddSettingCostsThatSettingOnly()
{
    Rig rig;
    Amf3::ObjectPtr o = rig.reachingController().ToAmf3();
    o->set(QStringLiteral("themeColor"), QStringLiteral("green"));
    ObjectSerializer::SetStorageDirectory(rig.storage.path());
    QVERIFY(ObjectSerializer::Serialize(o, SettingsStorage::FILE_NAME));

    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS); // the static entry was kept
    QVERIFY(!app.agreementShown());
    QCOMPARE(app._appSettings.themeColor, QuennickSettings::DEFAULT_THEME_COLOR);
    QTRY_COMPARE_WITH_TIMEOUT(openBoxes().size(), 1, WAIT_MS);
    const QString text = openBoxes().first()->text();
    QVERIFY2(text.contains(QStringLiteral("themeColor")), qPrintable(text));
    QVERIFY2(text.contains(rig.settingsPath() + ObjectSerializer::DAMAGED_SUFFIX), qPrintable(text));
}

void TestQuennickMobile::aDamagedFileOffersTheEarlierSettings_data()
{
    QTest::addColumn<bool>("use");
    QTest::newRow("earlier settings used") << true;
    QTest::newRow("defaults") << false;
}

void TestQuennickMobile::aDamagedFileOffersTheEarlierSettings()
{
    QFETCH(bool, use);
    Rig rig;
    QuennickSettings earlier = rig.reachingController();
    earlier.themeColor = 0x336699;
    rig.write(earlier);
    QuennickSettings later = earlier;
    later.themeColor = 0x993366;
    rig.write(later);
    const QString previousPath = rig.storage.filePath(SettingsStorage::PREVIOUS_FILE_NAME);
    QFile previous(previousPath);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    const QByteArray previousBytes = previous.readAll();
    previous.close();
    {
        QFile file(rig.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\x0a\x0b\x01garbage");
    }

    // The question comes before the window: answered as a user would.
    QString question;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        const QString label = use ? QuennickMobile::USE_PREVIOUS_BUTTON : QuennickMobile::START_DEFAULTS_BUTTON;
        for (QMessageBox *box : openBoxes())
            if (QPushButton *b = buttonLabelled(box, label)) {
                question = box->text();
                answer.stop();
                b->click();
            }
    });
    answer.start();
    QuennickMobile &app = rig.start();
    QVERIFY2(question.contains(rig.settingsPath() + ObjectSerializer::DAMAGED_SUFFIX), qPrintable(question));

    if (use) {
        QCOMPARE(app._appSettings.themeColor, 0x336699u);
        QVERIFY(!app.agreementShown());
        QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS); // its static entry
        QFile file(rig.settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), previousBytes);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(app.agreementShown(), WAIT_MS);
        QCOMPARE(app._appSettings.themeColor, QuennickSettings::DEFAULT_THEME_COLOR);
        QVERIFY(!QFile::exists(rig.settingsPath()));
        QVERIFY(QFile::exists(previousPath));
    }
    // The question said it all: nothing more to tell.
    QTRY_VERIFY_WITH_TIMEOUT(app.appMenuBar(), WAIT_MS);
    QVERIFY(openBoxes().isEmpty());
}

void TestQuennickMobile::unwritableSettingsAreToldBeforeTheEnd()
{
    Rig rig;
    // The storage directory cannot be made: a file stands where its parent would be.
    QFile blocker(rig.storage.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QuennickMobile &app = rig.start(800, blocker.fileName() + QStringLiteral("/storage"));
    QTRY_VERIFY_WITH_TIMEOUT(app.agreementShown(), WAIT_MS);
    QTest::mouseClick(app.eulaWindow()->findChild<QPushButton *>(QStringLiteral("AcceptBtn")), Qt::LeftButton);

    app.openDialog(QuennickMobile::MENU_EXIT_APP);
    QMessageBox *told = waitForBoxStarting(QStringLiteral("The settings could not be saved"));
    QVERIFY(told);
    QCOMPARE(rig.ended->size(), 0);
    told->button(QMessageBox::Ok)->click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.ended->size(), 1, WAIT_MS);
}

void TestQuennickMobile::aFullDiskAtExitKeepsThePreviousSettings()
{
    Rig rig;
    QuennickSettings settings = rig.reachingController();
    settings.themeColor = 0x336699;
    rig.write(settings);
    QFile file(rig.settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    FullDisk disk(16);
    disk.only = SettingsStorage::FILE_NAME;
    app.openDialog(QuennickMobile::MENU_EXIT_APP);
    QMessageBox *told = waitForBoxStarting(QStringLiteral("The settings could not be saved"));
    QVERIFY(told);
    QVERIFY2(told->text().contains(FullDisk::NO_SPACE), qPrintable(told->text()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    told->button(QMessageBox::Ok)->click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.ended->size(), 1, WAIT_MS);
}

void TestQuennickMobile::closingTheWindowKeepsTheLog()
{
    Rig rig;
    rig.write(rig.reachingController(true));
    const auto fileBytes = [&] {
        QFile file(rig.settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = fileBytes();
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    StatusPanelContainer *c = app.container(rig.key());
    QTRY_VERIFY_WITH_TIMEOUT(c->logger()->logging(), WAIT_MS);
    QCOMPARE(c->logger()->storageDirectory(), rig.storage.path());
    app.pollLoop()->handleLogTimer();
    app.pollLoop()->handleLogTimer();

    // Closed by its own means: the settings are not saved, the samples are.
    app.close();
    QCOMPARE(rig.ended->size(), 1);
    QVERIFY(!c->logger()->logging());
    QCOMPARE(fileBytes(), before);
    QDir device(rig.storage.filePath(QStringLiteral("12345678")));
    QVERIFY(!device.entryList(QDir::Files).isEmpty());
}

void TestQuennickMobile::aLogThatCannotBeWrittenIsToldOnce()
{
    Rig rig;
    rig.write(rig.reachingController(true));
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    StatusPanelContainer *c = app.container(rig.key());
    QTRY_VERIFY_WITH_TIMEOUT(c->logger()->logging(), WAIT_MS);

    FullDisk disk(0);
    disk.only = QStringLiteral("/12345678/");
    const QList<uint> logged = app._appSettings.logValuesToLog;
    for (int segment = 0; segment < 3; ++segment) {
        app.pollLoop()->handleLogTimer();
        c->logger()->EndLogging();
        QVERIFY(!c->logger()->BeginLogging(logged, 2).has_value());
    }
    // Written on the log writer's thread: done before the disk goes.
    c->logger()->FinishWriting();
    QTRY_VERIFY_WITH_TIMEOUT(!openBoxes().isEmpty(), WAIT_MS);
    QCOMPARE(openBoxes().size(), 1);
    // One line for all the register files, the folder named once, no file one by one.
    const QString text = openBoxes().first()->text();
    const QString dir = rig.storage.filePath(QStringLiteral("12345678"));
    QVERIFY2(text.contains(QStringLiteral(" register files could not be written: ") + FullDisk::NO_SPACE),
             qPrintable(text));
    QCOMPARE(text.count(dir), 1);
    QCOMPARE(text.count(QLatin1Char('\n')), 2);
    for (uint reg : logged)
        QVERIFY2(!text.contains(QLatin1Char('.') + QString::number(reg)), qPrintable(text));
}

// Exit App while segment closes still wait for the log writer's thread (the
// first of them held up there): every one of them, and the open segment the
// shut-down ends, is in the files when the application ends.
void TestQuennickMobile::exitAppWritesEveryPendingSegment()
{
    Rig rig;
    rig.write(rig.reachingController(true));
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    StatusPanelContainer *c = app.container(rig.key());
    QTRY_VERIFY_WITH_TIMEOUT(c->logger()->logging(), WAIT_MS);
    // Pages are counted as they go: the logging timer may tick meanwhile.
    int pages = 0;
    connect(&app.pollLoop()->logTimer(), &QTimer::timeout, this, [&pages] { ++pages; });
    const auto page = [&] {
        app.pollLoop()->handleLogTimer();
        ++pages;
    };

    const QString dir = rig.storage.filePath(QStringLiteral("12345678"));
    HeldWrites held(dir);
    const auto letGo = qScopeGuard([&] {
        held.release();
        app.logWriter()->Flush();
    });
    const QList<uint> logged = app._appSettings.logValuesToLog;
    for (int segment = 0; segment < 3; ++segment) {
        page();
        c->logger()->EndLogging();
        QVERIFY(!c->logger()->BeginLogging(logged, 2).has_value());
    }
    held.waitUntilHeld();
    page();
    held.releaseWhen([&] { return app.logWriter()->waiting() > 0; });
    rig.exitApp();

    // The files as they are, without waiting for the writer: every page in
    // every register file, and described.
    const QDir device(dir);
    int registerFiles = 0;
    qint64 described = 0;
    for (const QFileInfo &file : device.entryInfoList(QDir::Files)) {
        if (file.suffix() != LogStore::MANIFEST_SUFFIX) {
            ++registerFiles;
            QCOMPARE(file.size(), pages * 8);
            continue;
        }
        QFile man(file.filePath());
        QVERIFY(man.open(QIODevice::ReadOnly));
        for (const auto &e : LogStore::parseManifests(man.readAll()).manifests)
            described += e.manifest.numDataBytes;
    }
    QCOMPARE(registerFiles, logged.size());
    QCOMPARE(described, pages * 8);
}

void TestQuennickMobile::listViewScreenshot()
{
    Rig rig;
    QuennickSettings settings = Rig::accepted();
    const QString port = QString::number(rig.controller.port());
    // A monitored device, one that cannot be reached and a disabled one.
    settings.manualIpAddresses = QList<StaticAddressEntry>{{QStringLiteral("127.0.0.1"), port, true},
                                                           {QStringLiteral("127.0.0.1"), QStringLiteral("1"), true},
                                                           {QStringLiteral("127.0.0.1"), QStringLiteral("2"), false}};
    rig.write(settings);
    QuennickMobile &app = rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(rig.panel()->Info2Html().contains(u"Stage:"), WAIT_MS);
    const QList<StatusPanelContainer *> rows = app.containers();
    QCOMPARE(rows.size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(QuennickMobile::panelOf(rows[1])->MiniState(), S::STATE_BUSY, WAIT_MS);
    QCoreApplication::processEvents();

    const QImage image = ViewArtifacts::Grab(app);
    QVERIFY(ViewArtifacts::Save(image, QStringLiteral("app-list-view")));
    const QPoint canvasAt = app.canvas()->mapTo(&app, QPoint(0, 0));

    // The menu bar across the top, its one menu, then the rows below it.
    const QRect menu = app.appMenuBar()->geometry().translated(canvasAt);
    QCOMPARE(menu.height(), qRound(20 * QuennickMobile::_ScalingList));
    QVERIFY(ViewArtifacts::HasColorNear(image, menu, QColor(0xEEEEEE), 30));
    int previousBottom = menu.bottom();
    for (int n = 0; n < rows.size(); ++n) {
        StatusPanel *panel = QuennickMobile::panelOf(rows[n]);
        const QRect row = panel->RowRect().translated(panel->parentWidget()->mapTo(&app, QPoint()));
        QCOMPARE(row.height(), qRound(30 * QuennickMobile::_ScalingList));
        QVERIFY2(row.top() > previousBottom, qPrintable(QStringLiteral("row %1 overlaps").arg(n)));
        previousBottom = row.bottom();
        QVERIFY(ViewArtifacts::HasColorNear(image, row.adjusted(0, 2, 0, -2), QColor(0x262626), 20));
        QVERIFY(ViewArtifacts::HasColorNear(image, row, QColor(0xEEEEEE), 20));
    }
    // The row icons: okay green, not available orange, disabled grey.
    const auto icon = [&](int n) {
        StatusPanel *panel = QuennickMobile::panelOf(rows[n]);
        return panel->RowIconRect().translated(panel->mapTo(&app, QPoint()));
    };
    QVERIFY(ViewArtifacts::HasColorNear(image, icon(0), QColor(0x1E8A12), 40));
    QVERIFY(ViewArtifacts::HasColorNear(image, icon(1), QColor(0xB04A00), 40));
    QVERIFY(ViewArtifacts::HasColorNear(image, icon(2), QColor(0x6A6A6A), 20));
    QVERIFY(!ViewArtifacts::HasColorNear(image, icon(2), QColor(0x1E8A12), 40));
    QVERIFY(QuennickMobile::panelOf(rows[0])->ViewButton()->isVisible());
    // Below the list only the window's dark ground.
    const QRect below(canvasAt.x(), previousBottom + 10, app.canvas()->width(), 40);
    QCOMPARE(ViewArtifacts::DistinctColors(image, QRect(below.x(), below.y(), below.width(), 1)), 1);
    QVERIFY(ViewArtifacts::HasColorNear(image, below, QColor(0x1E2125), 24));
}

QTEST_MAIN(TestQuennickMobile)
#include "tst_QuennickMobile.moc"
