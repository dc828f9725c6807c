#include <QtTest>

#include "SettingsStorage.h"
#include "utils/KeychainSecretStore.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

// The desktop's secret store where there is none: the test points D-Bus at
// nothing, so it never touches a real keyring on a developer's machine.
class TestKeychainSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void reportsAMissingStoreQuicklyAndWritesNoFile();
};

void TestKeychainSecretStore::reportsAMissingStoreQuicklyAndWritesNoFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ObjectSerializer::SetStorageDirectory(dir.path());

    KeychainSecretStore keychain(QStringLiteral("vantrel-test"));
    QElapsedTimer clock;
    clock.start();
    const SecretStore::Result w = keychain.Write(SettingsStorage::SecretKey(1234567), QStringLiteral("918273"));
    QVERIFY(w.status != SecretStore::Status::Ok);
    QVERIFY(!w.error.isEmpty());
    QVERIFY(keychain.Read(SettingsStorage::SecretKey(1234567)).status != SecretStore::Status::Ok);

    QuennickSettings s = QuennickSettings::FirstStart("1.0", 1);
    s.passwords.insert(1234567, QStringLiteral("918273"));
    SettingsStorage storage(&keychain);
    QSignalSpy told(&storage, &SettingsStorage::secretStoreUnavailable);
    QVERIFY(storage.Save(s));
    QVERIFY(storage.Save(s));
    QCOMPARE(told.count(), 1);
    QVERIFY(clock.elapsed() < 10000);

    // No plain-text fallback anywhere under HOME or the storage directory.
    for (const QString &root : {qEnvironmentVariable("HOME"), dir.path()}) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                QVERIFY2(!f.readAll().contains("918273"), qPrintable(f.fileName()));
        }
    }
    ObjectSerializer::SetStorageDirectory({});
}

int main(int argc, char **argv)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vantrel-test-bus");
    qunsetenv("DISPLAY");
    QCoreApplication app(argc, argv);
    TestKeychainSecretStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KeychainSecretStore.moc"
