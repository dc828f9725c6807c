// One instance per storage directory. The second instance is a real second
// process (this program, started again with the arguments below), as when
// the user starts the application twice.

#include <QApplication>
#include <QDateTime>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTextStream>

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanel.h"
#include "modules/VantrelDataLogger.h"
#include "support/DemoController.h"
#include "support/LoopbackController.h"
#include "support/MemorySecretStore.h"
#include "support/MessageBoxes.h"
#include "utils/ObjectSerializer.h"
#include "support/TestFiles.h"

namespace {

using S = StatusPanelStates;
// Generous: two applications and a controller share a machine that may be busy.
constexpr int WAIT_MS = 60000;
const QString SECOND_INSTANCE = QStringLiteral("--second-instance");
const QString RUN_UNTIL_KILLED = QStringLiteral("--run-until-killed");

QuennickMobile::Environment environment(const QString &storage, SecretStore *secrets)
{
    QuennickMobile::Environment env;
    env.storageDirectory = storage;
    env.detectPort = 0;
    env.secrets = secrets;
    env.screenWidth = 800;
    env.timings.pollMs = 40;
    env.timings.reconnectMs = 300;
    env.timings.replyTimeoutMs = 2000;
    return env;
}

bool monitoring(const QuennickMobile &app, const QString &key)
{
    const StatusPanel *panel = QuennickMobile::panelOf(app.container(key));
    return panel && panel->MiniState() == S::STATE_MONITORING;
}

// The second instance: what it meets, one line each, on its output.
int runSecondInstance(const QString &storage, const QString &key)
{
    QTextStream out(stdout);
    const auto say = [&](const char *line) {
        out << line << '\n';
        out.flush();
    };
    MemorySecretStore secrets;
    QuennickMobile app(environment(storage, &secrets));
    QSignalSpy ended(&app, &QuennickMobile::ended);
    app.show();

    const QString told = QuennickMobile::SECOND_INSTANCE_MESSAGE.arg(QDir::toNativeSeparators(storage));
    if (!QTest::qWaitFor([&] { return MessageBoxes::boxWithText(told) != nullptr; }, WAIT_MS)) {
        say("not told");
        return 1;
    }
    say(app.readOnly() ? "told" : "told, but not read-only");
    MessageBoxes::closeBoxes();

    // It shows the controllers as any instance does.
    if (!QTest::qWaitFor([&] { return monitoring(app, key); }, WAIT_MS)) {
        say("not monitoring");
        return 1;
    }
    say("monitoring");
    // Each reply after the first sweep would begin the log.
    StatusPanelContainer *c = app.container(key);
    QSignalSpy replies(c, &StatusPanelContainer::rxEvent);
    if (!QTest::qWaitFor([&] { return replies.size() >= 3; }, WAIT_MS)) {
        say("no replies");
        return 1;
    }
    app.pollLoop()->handleLogTimer();
    say(c->logger()->logging() ? "logging" : "not logging");

    app.openDialog(QuennickMobile::MENU_EXIT_APP);
    if (!QTest::qWaitFor([&] { return !ended.isEmpty(); }, WAIT_MS)) {
        say("not ended");
        return 1;
    }
    say("ended");
    return 0;
}

// An instance that runs until it is killed, as one that crashes.
int runUntilKilled(const QString &storage)
{
    MemorySecretStore secrets;
    QuennickMobile app(environment(storage, &secrets));
    app.show();
    QTextStream out(stdout);
    out << (app.readOnly() ? "read-only" : "running") << '\n';
    out.flush();
    return QCoreApplication::exec();
}

// A temporary file of the settings' save, as one in progress leaves it.
QString plantSaveInProgress(const QTemporaryDir &storage)
{
    QTemporaryFile file(storage.filePath(SettingsStorage::FILE_NAME));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    file.write("\x0a\x0b\x01");
    return file.fileName();
}

void writeSettings(const QTemporaryDir &storage, const QuennickSettings &s)
{
    ObjectSerializer::SetStorageDirectory(storage.path());
    MemorySecretStore secrets;
    QVERIFY(SettingsStorage(&secrets).Save(s));
}

QuennickSettings accepted()
{
    QuennickSettings s = QuennickSettings::FirstStart(QStringLiteral("0.1.0"), 1);
    s.EULAAccepted = true;
    s.autoDetect = false;
    return s;
}

} // namespace

class TestQuennickMobileInstance : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void aSecondInstanceIsToldAndLogsAndSavesNothing();
    void aLockLeftByAKilledInstanceIsTakenOver();
};

void TestQuennickMobileInstance::cleanup()
{
    MessageBoxes::closeBoxes();
    ObjectSerializer::SetStorageDirectory({});
}

void TestQuennickMobileInstance::aSecondInstanceIsToldAndLogsAndSavesNothing()
{
    QTemporaryDir storage;
    LoopbackController controller;
    QVERIFY(controller.listen());
    DemoController::load(controller, controller.port(), QDateTime::currentDateTime());
    const QString key = QStringLiteral("127.0.0.1:%1").arg(controller.port());
    QuennickSettings settings = accepted();
    settings.logEnabled = true;
    settings.manualIpAddresses = QList<StaticAddressEntry>{
        {QStringLiteral("127.0.0.1"), QString::number(controller.port()), true}};
    writeSettings(storage, settings);

    MemorySecretStore secrets;
    QuennickMobile first(environment(storage.path(), &secrets));
    first.show();
    QVERIFY(!first.readOnly());
    QTRY_VERIFY_WITH_TIMEOUT(monitoring(first, key), WAIT_MS);
    StatusPanelContainer *c = first.container(key);
    QTRY_VERIFY_WITH_TIMEOUT(c->logger()->logging(), WAIT_MS);
    const QByteArray settingsBefore = readAll(storage.filePath(SettingsStorage::FILE_NAME));
    // The second starts while the first is saving: that save's file must stay.
    const QString inProgress = plantSaveInProgress(storage);
    QVERIFY(!inProgress.isEmpty());

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(QCoreApplication::applicationFilePath(), {SECOND_INSTANCE, storage.path(), key});
    QVERIFY(second.waitForStarted());
    // This loop runs the first instance (and the controller) meanwhile.
    QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 4 * WAIT_MS));
    const QString seen = QString::fromUtf8(second.readAllStandardOutput());
    QCOMPARE(seen, QStringLiteral("told\nmonitoring\nnot logging\nended\n"));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    // It saved nothing, kept nothing aside and removed nothing.
    QCOMPARE(readAll(storage.filePath(SettingsStorage::FILE_NAME)), settingsBefore);
    QVERIFY(QFileInfo::exists(inProgress));
    QVERIFY(!QFileInfo::exists(storage.filePath(SettingsStorage::PREVIOUS_FILE_NAME)));

    // The first holds the directory still and logs on.
    QLockFile probe(storage.filePath(QuennickMobile::LOCK_FILE_NAME));
    QVERIFY(!probe.tryLock(0));
    QCOMPARE(probe.error(), QLockFile::LockFailedError);
    QVERIFY(c->logger()->logging());
    const double afterSecond = double(QDateTime::currentMSecsSinceEpoch());
    first.pollLoop()->handleLogTimer();
    first.pollLoop()->handleLogTimer();
    c->logger()->EndLogging();
    const QList<LogRange> ranges = c->logger()->GetAvailableDataRanges();
    QVERIFY(!ranges.isEmpty());
    QVERIFY(ranges.last().endTime >= afterSecond);
    QVERIFY(MessageBoxes::openBoxes().isEmpty());
}

void TestQuennickMobileInstance::aLockLeftByAKilledInstanceIsTakenOver()
{
    QTemporaryDir storage;
    writeSettings(storage, accepted());
    const QString lock = storage.filePath(QuennickMobile::LOCK_FILE_NAME);

    QProcess crashed;
    crashed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    crashed.start(QCoreApplication::applicationFilePath(), {RUN_UNTIL_KILLED, storage.path()});
    QVERIFY(QTest::qWaitFor([&] { return crashed.canReadLine() || crashed.state() == QProcess::NotRunning; },
                            WAIT_MS));
    QCOMPARE(crashed.readLine(), QByteArray("running\n"));
    QLockFile probe(lock);
    QVERIFY(!probe.tryLock(0)); // held while it runs
    crashed.kill();
    QVERIFY(crashed.waitForFinished(WAIT_MS));
    QVERIFY(QFileInfo::exists(lock)); // left behind
    const QString inProgress = plantSaveInProgress(storage); // and a save it did not finish
    QVERIFY(!inProgress.isEmpty());

    MemorySecretStore secrets;
    QuennickMobile next(environment(storage.path(), &secrets));
    next.show();
    QVERIFY(!next.readOnly());
    QTRY_VERIFY_WITH_TIMEOUT(next.appMenuBar(), WAIT_MS); // the window is complete
    QCoreApplication::processEvents();
    QVERIFY(MessageBoxes::openBoxes().isEmpty());
    QVERIFY(!QFileInfo::exists(inProgress));
    QVERIFY(!probe.tryLock(0)); // this instance's now
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == SECOND_INSTANCE)
        return runSecondInstance(args[2], args[3]);
    if (args.size() == 3 && args[1] == RUN_UNTIL_KILLED)
        return runUntilKilled(args[2]);
    TestQuennickMobileInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_QuennickMobileInstance.moc"
