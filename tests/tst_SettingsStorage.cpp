#include <QtTest>

#include "SettingsStorage.h"
#include "support/FullDisk.h"
#include "support/MemorySecretStore.h"

#include <QTemporaryDir>

using namespace Amf3;
using Outcome = ObjectSerializer::Outcome;
using Status = SecretStore::Status;

namespace {

QuennickSettings withCode(quint32 id, const QString &code)
{
    QuennickSettings s = QuennickSettings::FirstStart("1.0", 1);
    s.EULAAccepted = true;
    s.passwords.insert(id, code);
    return s;
}

} // namespace

class TestSettingsStorage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keepsCodesInTheSecretStoreNotInTheFile();
    void migratesCodesOfAnOlderFileOnFirstRead();
    void withoutAStoreKeepsCodesForTheSessionAndSaysSoOnce();
    void keepsIdsListedWhileTheStoreCannotBeReached();
    void dropsAnIdWhoseCodeTheStoreNoLongerHas();
    void startsAfreshFromADamagedFileAndKeepsIt();
    void keepsTheFileOfAnOddMemberAsACopy();
    void aFailedSaveKeepsThePreviousFile();

private:
    QByteArray fileBytes() const;
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestSettingsStorage::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    ObjectSerializer::SetStorageDirectory(_dir->path());
}

void TestSettingsStorage::cleanup() { ObjectSerializer::SetStorageDirectory({}); }

QByteArray TestSettingsStorage::fileBytes() const
{
    QFile f(QDir(_dir->path()).filePath(SettingsStorage::FILE_NAME));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestSettingsStorage::keepsCodesInTheSecretStoreNotInTheFile()
{
    MemorySecretStore secrets;
    {
        SettingsStorage storage(&secrets);
        QVERIFY(storage.Save(withCode(1234567, "86420")));
        QVERIFY(storage.Save(withCode(1234567, "86420")));
    }
    QCOMPARE(secrets.secrets.value(SettingsStorage::SecretKey(1234567)), QString("86420"));
    QCOMPARE(secrets.writes, 1); // an unchanged code is not written again
    QVERIFY(!fileBytes().contains("86420"));
    QVERIFY(fileBytes().contains("passwords"));

    SettingsStorage next(&secrets);
    const auto r = next.Load();
    QCOMPARE(r.outcome, Outcome::Read);
    QCOMPARE(r.settings->passwords.value(1234567), QString("86420"));
}

void TestSettingsStorage::migratesCodesOfAnOlderFileOnFirstRead()
{
    // An earlier version's file: the code in the clear, and a member this
    // version does not know, which the rewrite keeps.
    ObjectPtr o = withCode(1234567, "x").ToAmf3();
    o->value("passwords").toArray()->set("1234567", "97531");
    o->set("fromAnEarlierVersion", 42);
    QVERIFY(ObjectSerializer::Serialize(o, SettingsStorage::FILE_NAME));
    QVERIFY(fileBytes().contains("97531"));

    MemorySecretStore secrets;
    SettingsStorage storage(&secrets);
    QSignalSpy told(&storage, &SettingsStorage::secretStoreUnavailable);
    const auto r = storage.Load();
    QCOMPARE(r.outcome, Outcome::Read);
    QVERIFY(r.warning.isEmpty());
    QCOMPARE(r.settings->passwords.value(1234567), QString("97531"));
    QCOMPARE(secrets.secrets.value(SettingsStorage::SecretKey(1234567)), QString("97531"));
    QCOMPARE(told.count(), 0);

    // Already out of the file, before any save.
    const QByteArray bytes = fileBytes();
    QVERIFY(!bytes.contains("97531"));
    QVERIFY(bytes.contains("fromAnEarlierVersion"));
    QVERIFY(QDir(_dir->path()).entryList(QDir::Files).size() == 1);
}

void TestSettingsStorage::withoutAStoreKeepsCodesForTheSessionAndSaysSoOnce()
{
    SettingsStorage storage(nullptr);
    QSignalSpy told(&storage, &SettingsStorage::secretStoreUnavailable);
    const QuennickSettings s = withCode(555, "2468");
    QVERIFY(storage.Save(s));
    QVERIFY(storage.Save(s));
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.at(0).at(0).toString(), SettingsStorage::NO_SECRET_STORE_TEXT);
    QCOMPARE(s.passwords.value(555), QString("2468")); // the session keeps it
    QVERIFY(!fileBytes().contains("2468"));

    // A store that refuses behaves the same.
    MemorySecretStore refusing;
    refusing.failWith = Status::Unavailable;
    SettingsStorage other(&refusing);
    QSignalSpy toldOther(&other, &SettingsStorage::secretStoreUnavailable);
    QVERIFY(other.Save(withCode(1, "1")));
    QVERIFY(other.Save(withCode(2, "2")));
    QCOMPARE(toldOther.count(), 1);
    QCOMPARE(refusing.writes, 1); // not asked again once it said it is not there
    const auto r = SettingsStorage(nullptr).Load();
    QVERIFY(r.settings->passwords.isEmpty());
}

void TestSettingsStorage::keepsIdsListedWhileTheStoreCannotBeReached()
{
    MemorySecretStore secrets;
    QVERIFY(SettingsStorage(&secrets).Save(withCode(4242, "1357")));

    secrets.failWith = Status::Failed;
    SettingsStorage storage(&secrets);
    QSignalSpy told(&storage, &SettingsStorage::secretStoreUnavailable);
    auto r = storage.Load();
    QCOMPARE(told.count(), 1);
    QVERIFY(r.settings->passwords.contains(4242));
    QVERIFY(!r.settings->passwords.value(4242));
    QVERIFY(storage.Save(*r.settings));

    // Next run, the store is back: nothing was lost.
    secrets.failWith = Status::Ok;
    r = SettingsStorage(&secrets).Load();
    QCOMPARE(r.settings->passwords.value(4242), QString("1357"));
}

void TestSettingsStorage::dropsAnIdWhoseCodeTheStoreNoLongerHas()
{
    MemorySecretStore secrets;
    QVERIFY(SettingsStorage(&secrets).Save(withCode(77, "1")));
    secrets.secrets.clear();
    const auto r = SettingsStorage(&secrets).Load();
    QVERIFY(r.settings->passwords.isEmpty());
}

void TestSettingsStorage::startsAfreshFromADamagedFileAndKeepsIt()
{
    const QByteArray cut = encode(withCode(1, "x").ToAmf3()).first(40);
    {
        QFile f(QDir(_dir->path()).filePath(SettingsStorage::FILE_NAME));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cut);
    }
    MemorySecretStore secrets;
    SettingsStorage storage(&secrets);
    const auto r = storage.Load();
    QCOMPARE(r.outcome, Outcome::Damaged);
    QVERIFY(!r.settings);
    QVERIFY(!r.error.isEmpty());

    const QuennickSettings fresh = QuennickSettings::ForStart(r.settings, "1.0", 1);
    QVERIFY(!fresh.EULAAccepted);
    QVERIFY(storage.Save(fresh));
    QFile kept(r.keptAs);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), cut);
    QCOMPARE(SettingsStorage(&secrets).Load().outcome, Outcome::Read);
}

void TestSettingsStorage::keepsTheFileOfAnOddMemberAsACopy()
{
    QuennickSettings s = withCode(1234567, "x");
    s.system.insert(1234567, VantrelConfiguration{});
    s.themeColor = 0x112233;
    ObjectPtr o = s.ToAmf3();
    o->set("autoDetect", "sometimes");
    QVERIFY(ObjectSerializer::Serialize(o, SettingsStorage::FILE_NAME));
    const QByteArray original = fileBytes();

    MemorySecretStore secrets;
    secrets.secrets.insert(SettingsStorage::SecretKey(1234567), "x");
    const auto r = SettingsStorage(&secrets).Load();
    QCOMPARE(r.outcome, Outcome::Read);
    QCOMPARE(r.problems.size(), 1);
    QVERIFY(r.problems[0].contains("autoDetect"));
    QVERIFY(r.settings->autoDetect);
    QCOMPARE(r.settings->themeColor, 0x112233u);
    QVERIFY(r.settings->system.contains(1234567));
    QCOMPARE(r.settings->passwords.value(1234567), QString("x"));
    QFile copy(r.copiedAs);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original);
    QCOMPARE(fileBytes(), original); // the file itself stays until a save

    // Started again without a save: the copy is not made twice.
    QCOMPARE(SettingsStorage(&secrets).Load().copiedAs, r.copiedAs);
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files).size(), 2);

    // The save writes what was read; the next start finds nothing odd.
    SettingsStorage storage(&secrets);
    QVERIFY(storage.Save(*r.settings));
    const auto again = SettingsStorage(&secrets).Load();
    QVERIFY(again.problems.isEmpty());
    QVERIFY(again.copiedAs.isEmpty());
}

void TestSettingsStorage::aFailedSaveKeepsThePreviousFile()
{
    MemorySecretStore secrets;
    QuennickSettings s = withCode(4242, "1357");
    s.system.insert(4242, VantrelConfiguration{});
    QVERIFY(SettingsStorage(&secrets).Save(s));
    const QByteArray before = fileBytes();

    s.themeColor = 0x0000FF;
    s.system.insert(99, VantrelConfiguration{});
    {
        FullDisk disk(0);
        SettingsStorage storage(&secrets);
        const auto w = storage.Save(s);
        QVERIFY(!w);
        QVERIFY2(w.error.contains(FullDisk::NO_SPACE), qPrintable(w.error));
    }
    QCOMPARE(fileBytes(), before);
    const auto r = SettingsStorage(&secrets).Load();
    QCOMPARE(r.settings->system.keys(), QList<quint32>{4242});
}

QTEST_GUILESS_MAIN(TestSettingsStorage)
#include "tst_SettingsStorage.moc"
