#include <QtTest>

#include "SettingsStorage.h"
#include "utils/KeychainSecretStore.h"

#include <QDirIterator>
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

    // The store's own refusal, not the end of the wait for an answer (which
    // would hold the caller for a minute each time).
    const QString noAnswer = QStringLiteral("the secret store did not answer");
    KeychainSecretStore keychain(QStringLiteral("vantrel-test"));
    const SecretStore::Result w = keychain.Write(SettingsStorage::SecretKey(1234567), QStringLiteral("918273"));
    QVERIFY(w.status != SecretStore::Status::Ok);
    QVERIFY(!w.error.isEmpty());
    QVERIFY2(w.error != noAnswer, qPrintable(w.error));
    const SecretStore::Result r = keychain.Read(SettingsStorage::SecretKey(1234567));
    QVERIFY(r.status != SecretStore::Status::Ok);
    QVERIFY2(r.error != noAnswer, qPrintable(r.error));

    QuennickSettings s = QuennickSettings::FirstStart("1.0", 1);
    s.passwords.insert(1234567, QStringLiteral("918273"));
    SettingsStorage storage(&keychain);
    QSignalSpy told(&storage, &SettingsStorage::secretStoreUnavailable);
    QVERIFY(storage.Save(s));
    QVERIFY(storage.Save(s));
    QCOMPARE(told.count(), 1);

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
