#include <QtTest>

#include "support/FullDisk.h"
#include "utils/ObjectSerializer.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Amf3;
using Outcome = ObjectSerializer::Outcome;

namespace {

Value record(int entries)
{
    auto o = makeObject("R");
    auto list = makeArray();
    for (int i = 0; i < entries; ++i)
        list->dense.append(QStringLiteral("entry %1").arg(i));
    o->set("list", list);
    return o;
}

} // namespace

class TestObjectSerializer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFileGivesNothingAndCreatesNothing();
    void roundTripsAndAShorterRewriteLeavesNoTail();
    void replacesTheFileRatherThanRewritingIt();
    void reportsAFailedWrite();
    void aFullDiskLeavesThePreviousFileAsItWas_data();
    void aFullDiskLeavesThePreviousFileAsItWas();
    void ignoresBytesAfterTheValue();
    void keepsADamagedFileAside_data();
    void keepsADamagedFileAside();
    void neverOverwritesAnEarlierDamagedCopy();
    void keepsOneCopyOfAFileBesideIt();
    void stepsOverADanglingLinkAtTheDamagedName_data();
    void stepsOverADanglingLinkAtTheDamagedName();
    void aReaderThatMustChangeNothingLeavesADamagedFile();
    void refusesNamesOutsideTheDirectory();

private:
    std::unique_ptr<QTemporaryDir> _dir;
    QString path(const QString &name) const { return QDir(_dir->path()).filePath(name); }
};

void TestObjectSerializer::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    ObjectSerializer::SetStorageDirectory(_dir->path());
}

void TestObjectSerializer::cleanup() { ObjectSerializer::SetStorageDirectory({}); }

void TestObjectSerializer::missingFileGivesNothingAndCreatesNothing()
{
    const QString sub = path("not-yet");
    ObjectSerializer::SetStorageDirectory(sub);
    const auto r = ObjectSerializer::Deserialize("settings.ini");
    QCOMPARE(r.outcome, Outcome::Missing);
    QVERIFY(!r.value);
    QVERIFY(!QFileInfo::exists(sub));
    QVERIFY(QDir(_dir->path()).isEmpty());
}

void TestObjectSerializer::roundTripsAndAShorterRewriteLeavesNoTail()
{
    // The directory is made on the first write.
    ObjectSerializer::SetStorageDirectory(path("app"));
    QVERIFY(ObjectSerializer::Serialize(record(50), "settings.ini"));
    QVERIFY(ObjectSerializer::Serialize(record(2), "settings.ini"));

    const QString file = path("app/settings.ini");
    QCOMPARE(readAll(file), encode(record(2)));
    const auto r = ObjectSerializer::Deserialize("settings.ini");
    QCOMPARE(r.outcome, Outcome::Read);
    QVERIFY(*r.value == record(2));
    QCOMPARE(QDir(path("app")).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

void TestObjectSerializer::replacesTheFileRatherThanRewritingIt()
{
    QVERIFY(ObjectSerializer::Serialize(record(30), "settings.ini"));
    const QByteArray before = readAll(path("settings.ini"));

    // A reader that has the old file open keeps seeing all of it: the new
    // content went into a new file that took the name, so there never was a
    // moment with the old file cut short.
    QFile held(path("settings.ini"));
    QVERIFY(held.open(QIODevice::ReadOnly));
    QVERIFY(ObjectSerializer::Serialize(record(1), "settings.ini"));
    QCOMPARE(held.readAll(), before);
    QCOMPARE(readAll(path("settings.ini")), encode(record(1)));
}

void TestObjectSerializer::reportsAFailedWrite()
{
    // The storage "directory" is a file: nothing can be written under it.
    writeFile(path("blocker"), "x");
    ObjectSerializer::SetStorageDirectory(path("blocker"));
    const auto w = ObjectSerializer::Serialize(record(1), "settings.ini");
    QVERIFY(!w.ok);
    QVERIFY(!w.error.isEmpty());

    // A directory where the file should be.
    ObjectSerializer::SetStorageDirectory(_dir->path());
    QVERIFY(QDir(_dir->path()).mkdir("taken.ini"));
    QVERIFY(!ObjectSerializer::Serialize(record(1), "taken.ini").ok);
}

void TestObjectSerializer::aFullDiskLeavesThePreviousFileAsItWas_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("silent");
    QTest::newRow("no room at all") << qint64(0) << false;
    QTest::newRow("room for part of it") << qint64(100) << false;
    QTest::newRow("room for all but a byte") << qint64(encode(record(40)).size() - 1) << false;
    // A disk that drops what does not fit and reports nothing: the size of
    // the new file gives it away.
    QTest::newRow("drops bytes silently") << qint64(100) << true;
}

void TestObjectSerializer::aFullDiskLeavesThePreviousFileAsItWas()
{
    QFETCH(qint64, room);
    QFETCH(bool, silent);
    QVERIFY(ObjectSerializer::Serialize(record(3), "settings.ini"));
    const QByteArray before = readAll(path("settings.ini"));
    {
        FullDisk disk(room);
        disk.silent = silent;
        const auto w = ObjectSerializer::Serialize(record(40), "settings.ini");
        QVERIFY(!w.ok);
        QVERIFY(!w.error.isEmpty());
        QCOMPARE(disk.refused, 1);
    }
    QCOMPARE(readAll(path("settings.ini")), before);
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
    // And once there is room again, the save goes through.
    QVERIFY(ObjectSerializer::Serialize(record(40), "settings.ini"));
    QCOMPARE(readAll(path("settings.ini")), encode(record(40)));
}

void TestObjectSerializer::ignoresBytesAfterTheValue()
{
    writeFile(path("settings.ini"), encode(record(3)) + QByteArray("\x0a\xff\xff garbage", 11));
    const auto r = ObjectSerializer::Deserialize("settings.ini");
    QCOMPARE(r.outcome, Outcome::Read);
    QVERIFY(*r.value == record(3));
}

void TestObjectSerializer::keepsADamagedFileAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refuse"); // the caller refuses what was read

    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("cut short") << encode(record(5)).chopped(3) << false;
    QTest::newRow("not AMF3") << QByteArray("[General]\nkey=value\n") << false;
    QTest::newRow("not the record asked for") << encode(Value(42)) << true;
}

void TestObjectSerializer::keepsADamagedFileAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refuse);
    writeFile(path("settings.ini"), bytes);

    const auto r = ObjectSerializer::Deserialize("settings.ini", [&](const Value &, QString *why) {
        *why = "not wanted";
        return !refuse;
    });
    QCOMPARE(r.outcome, Outcome::Damaged);
    QVERIFY(!r.value);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(r.keptAs, path("settings.ini.damaged"));
    QCOMPARE(readAll(r.keptAs), bytes);
    QVERIFY(!QFileInfo::exists(path("settings.ini")));
    QCOMPARE(ObjectSerializer::Deserialize("settings.ini").outcome, Outcome::Missing);
}

void TestObjectSerializer::neverOverwritesAnEarlierDamagedCopy()
{
    writeFile(path("settings.ini"), "first");
    QCOMPARE(ObjectSerializer::Deserialize("settings.ini").keptAs, path("settings.ini.damaged"));
    writeFile(path("settings.ini"), "second");
    QCOMPARE(ObjectSerializer::Deserialize("settings.ini").keptAs, path("settings.ini.damaged-2"));
    QCOMPARE(readAll(path("settings.ini.damaged")), QByteArray("first"));
    QCOMPARE(readAll(path("settings.ini.damaged-2")), QByteArray("second"));

    // A file that cannot be read at all (here a directory) is kept aside too.
    QVERIFY(QDir(_dir->path()).mkdir("settings.ini"));
    const auto r = ObjectSerializer::Deserialize("settings.ini");
    QCOMPARE(r.outcome, Outcome::Damaged);
    QCOMPARE(r.keptAs, path("settings.ini.damaged-3"));
}

void TestObjectSerializer::keepsOneCopyOfAFileBesideIt()
{
    writeFile(path("settings.ini"), "odd member");
    writeFile(path("settings.ini.damaged"), "an earlier damaged file");
    QString error;
    const QString copy = ObjectSerializer::KeepCopy("settings.ini", &error);
    QCOMPARE(copy, path("settings.ini.damaged-2"));
    QCOMPARE(readAll(copy), QByteArray("odd member"));
    QCOMPARE(readAll(path("settings.ini")), QByteArray("odd member"));
    QCOMPARE(readAll(path("settings.ini.damaged")), QByteArray("an earlier damaged file"));
    // The same bytes again (a start without a save between): no second copy.
    QCOMPARE(ObjectSerializer::KeepCopy("settings.ini", &error), copy);
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files).size(), 3);

    // A copy that cannot be written says so and leaves nothing behind.
    writeFile(path("settings.ini"), "changed");
    FullDisk disk(3);
    QVERIFY(ObjectSerializer::KeepCopy("settings.ini", &error).isEmpty());
    QVERIFY(error.contains(FullDisk::NO_SPACE));
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files).size(), 3);
}

void TestObjectSerializer::stepsOverADanglingLinkAtTheDamagedName_data()
{
    QTest::addColumn<bool>("moved"); // moved aside, or a copy kept beside it
    QTest::newRow("moved aside") << true;
    QTest::newRow("copy kept") << false;
}

// A link at "<file>.damaged" whose target does not exist is a name taken:
// written to, it would put the damaged bytes wherever the link points.
void TestObjectSerializer::stepsOverADanglingLinkAtTheDamagedName()
{
    QFETCH(bool, moved);
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("target");
    QVERIFY(QFile::link(target, path("settings.ini.damaged")));
    writeFile(path("settings.ini"), "damaged bytes");

    QString error;
    const QString kept = moved ? ObjectSerializer::Deserialize("settings.ini").keptAs
                               : ObjectSerializer::KeepCopy("settings.ini", &error);
    QCOMPARE(kept, path("settings.ini.damaged-2"));
    QCOMPARE(readAll(kept), QByteArray("damaged bytes"));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(QFileInfo(path("settings.ini.damaged")).isSymLink());
    QCOMPARE(QFileInfo(path("settings.ini.damaged")).symLinkTarget(), target);
}

void TestObjectSerializer::aReaderThatMustChangeNothingLeavesADamagedFile()
{
    writeFile(path("settings.ini"), "damaged bytes");
    const auto r = ObjectSerializer::Deserialize("settings.ini", {}, ObjectSerializer::OnDamage::Leave);
    QCOMPARE(r.outcome, Outcome::Damaged);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(r.keptAs.isEmpty());
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files), QStringList{"settings.ini"});
    QCOMPARE(readAll(path("settings.ini")), QByteArray("damaged bytes"));
}

void TestObjectSerializer::refusesNamesOutsideTheDirectory()
{
    for (const char *name : {"../settings.ini", "sub/settings.ini", "..", ""}) {
        QVERIFY(!ObjectSerializer::Serialize(record(1), name).ok);
        QCOMPARE(ObjectSerializer::Deserialize(name).outcome, Outcome::Damaged);
    }
    QVERIFY(QDir(_dir->path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestObjectSerializer)
#include "tst_ObjectSerializer.moc"
