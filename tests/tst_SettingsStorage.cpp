#include <QtTest>

#include "SettingsStorage.h"
#include "support/FullDisk.h"
#include "utils/FileWriter.h"
#include "support/MemorySecretStore.h"
#include "support/TestFiles.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>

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

// A settings file as a user's looks after a while: a static table, one
// device with its identity and chart, its unlock code in the store.
QuennickSettings sample(bool withStaticTable)
{
    QuennickSettings s = QuennickSettings::FirstStart("2.0.1", 1.6);
    s.EULAAccepted = true;
    s.autoDetect = false;
    s.logEnabled = true;
    s.themeColor = 0x3366CC;
    if (withStaticTable)
        s.manualIpAddresses = QList<StaticAddressEntry>{{"10.0.0.7", "502", true}, {"barn.local", "1502", false}};
    VantrelConfiguration c;
    c.descriptor = std::make_shared<TvdModbusDescriptorIp>(1234567, "192.168.1.20", "Barn", "1430", "1502",
                                                           QList<uint>{983, 1}, QList<uint>{1758});
    c.chartType = "Bar";
    c.chartRegister = QList<uint>{4115, 4119};
    c.enabled = true;
    s.system.insert(1234567, c);
    s.passwords.insert(1234567, "86420");
    return s;
}

// How a record compares: as it is written.
QByteArray written(const QuennickSettings &s) { return encode(s.ToAmf3()); }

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
    void everyFlipOfAMemberNameReadsTheSameOrIsTold_data();
    void everyFlipOfAMemberNameReadsTheSameOrIsTold();
    void keepsTheGenerationBeforeEachSave();
    void offersThePreviousGenerationForADamagedFile_data();
    void offersThePreviousGenerationForADamagedFile();
    void offersNothingThatWouldCostTheDamagedFile();
    void removesOnlyTheTemporaryFilesOfACutShortSave();
    void aReadOnlyStorageChangesNothing();

private:
    QByteArray fileBytes() const;
    QString path(const QString &name) const { return QDir(_dir->path()).filePath(name); }
    void clearDirectory() const;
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

void TestSettingsStorage::clearDirectory() const
{
    QDir dir(_dir->path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QVERIFY(dir.remove(name));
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
    // version does not know, which the rewrite keeps (and which is damage:
    // a copy of the file is kept, without the code).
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
    QCOMPARE(r.problems, QStringList{"'fromAnEarlierVersion' is not a known setting"});
    QCOMPARE(r.settings->passwords.value(1234567), QString("97531"));
    QCOMPARE(secrets.secrets.value(SettingsStorage::SecretKey(1234567)), QString("97531"));
    QCOMPARE(told.count(), 0);

    // Already out of the file, before any save.
    const QByteArray bytes = fileBytes();
    QVERIFY(!bytes.contains("97531"));
    QVERIFY(bytes.contains("fromAnEarlierVersion"));
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files),
             (QStringList{SettingsStorage::FILE_NAME, SettingsStorage::FILE_NAME + ".damaged"}));
    QFile copy(r.copiedAs);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray copied = copy.readAll();
    QVERIFY(copied.contains("fromAnEarlierVersion"));
    QVERIFY(!copied.contains("97531"));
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

void TestSettingsStorage::everyFlipOfAMemberNameReadsTheSameOrIsTold_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("read"); // the reader takes its value; otherwise the name's record is rebuilt

    const QStringList record = {"version", "defaultIP", "appX", "appY", "appWidth", "appHeight", "aspect",
                                "appScale", "commType", "commDetail", "modbusPort", "modbusDeviceId",
                                "updateCheckFrequency", "applicationUpdateAvailable", "degreesLocale",
                                "unitsMetric", "autoDetect", "logEnabled", "logFilePath", "logFrequency",
                                "logValuesToLog", "manualIpAddresses", "system", "passwords", "EULAAccepted",
                                "themeColor"};
    const QStringList staticEntry = {"ipAddress", "port", "enabled"};
    const QStringList device = {"1234567", "powerScale", "descriptor", "chartStartTimestamp", "chartDuration",
                                "chartRegister", "chartType", "serialNumber", "enabled"};
    const QStringList descriptor = {"unitName", "unitType", "unitNetRev", "unitAppRev", "unitAppBuild",
                                    "unitNetBuild", "unitDeviceId", "unitLastLoginTime", "ipAddress", "_port"};
    const QStringList model = {"_hardware_rev", "_name", "_kalvocLimit", "_vbattMax", "_aux1VoltsHigh",
                               "_aux2VoltsHi", "_maxWindPowerTable", "_aux1VoltesHiPv", "_aux2VoltsHiPv",
                               "_absorbVoltsMax", "_eqVoltsMax", "_currentLimitTable"};
    const QStringList limitRow = {"battMin", "battMax", "limit"}; // the model's table, made anew from the model

    for (bool withTable : {true, false}) {
        const QByteArray file = encode(sample(withTable).ToAmf3());
        QSet<QString> seen;
        for (const QStringList &names : {record, staticEntry, device, descriptor, model, limitRow}) {
            for (const QString &name : names) {
                // Names are written once each; later uses refer back to them.
                if (seen.contains(name) || (!withTable && names == staticEntry))
                    continue;
                seen.insert(name);
                QTest::addRow("%s: %s", withTable ? "static table" : "devices only", qPrintable(name))
                    << file << name << !limitRow.contains(name);
            }
        }
    }
}

// Each byte of the name changed three ways: to its neighbour letter (which
// may name another member), to the other case, and out of ASCII.
void TestSettingsStorage::everyFlipOfAMemberNameReadsTheSameOrIsTold()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(bool, read);

    const QByteArray inlineName = char(name.size() * 2 + 1) + name.toUtf8();
    const qsizetype first = file.indexOf(inlineName) + 1;
    QVERIFY(first > 0);
    MemorySecretStore secrets;
    secrets.secrets.insert(SettingsStorage::SecretKey(1234567), "86420");
    writeFile(path(SettingsStorage::FILE_NAME), file);
    const auto original = SettingsStorage(&secrets).Load();
    QVERIFY(original.settings && original.problems.isEmpty());
    const QByteArray expected = written(*original.settings);

    int same = 0;
    for (qsizetype at = first; at < first + name.size(); ++at) {
        for (char mask : {char(0x01), char(0x20), char(0x80)}) {
            clearDirectory();
            QByteArray flipped = file;
            flipped[at] = char(flipped[at] ^ mask);
            writeFile(path(SettingsStorage::FILE_NAME), flipped);
            const auto r = SettingsStorage(&secrets).Load();
            const QString where = QStringLiteral("byte %1 ^ %2").arg(at - first).arg(quint8(mask), 2, 16);
            if (r.outcome == Outcome::Damaged) {
                QVERIFY2(readAll(r.keptAs) == flipped, qPrintable(where));
                continue;
            }
            QVERIFY2(r.outcome == Outcome::Read, qPrintable(where));
            if (r.problems.isEmpty()) {
                QVERIFY2(written(*r.settings) == expected, qPrintable(where));
                ++same;
                continue;
            }
            QVERIFY2(readAll(r.copiedAs) == flipped, qPrintable(where + ": " + r.copyError));
        }
    }
    if (read)
        QCOMPARE(same, 0);
}

void TestSettingsStorage::keepsTheGenerationBeforeEachSave()
{
    MemorySecretStore secrets;
    SettingsStorage storage(&secrets);
    QuennickSettings s = sample(true);
    QVERIFY(storage.Save(s));
    QVERIFY(!QFileInfo::exists(path(SettingsStorage::PREVIOUS_FILE_NAME)));
    const QByteArray first = fileBytes();

    s.themeColor = 0x112233;
    QVERIFY(storage.Save(s));
    const QByteArray second = fileBytes();
    QCOMPARE(readAll(path(SettingsStorage::PREVIOUS_FILE_NAME)), first);
    // Saved again unchanged: the generation before stays.
    QVERIFY(storage.Save(s));
    QCOMPARE(readAll(path(SettingsStorage::PREVIOUS_FILE_NAME)), first);

    // A damaged file never becomes the previous generation.
    writeFile(path(SettingsStorage::FILE_NAME), second.first(second.size() / 2));
    s.themeColor = 0x445566;
    QVERIFY(storage.Save(s));
    QCOMPARE(readAll(path(SettingsStorage::PREVIOUS_FILE_NAME)), first);
    // Nor does one whose members were reset.
    ObjectPtr odd = s.ToAmf3();
    odd->set("themeColour", 5);
    QVERIFY(ObjectSerializer::Serialize(odd, SettingsStorage::FILE_NAME));
    QVERIFY(storage.Save(s));
    QCOMPARE(readAll(path(SettingsStorage::PREVIOUS_FILE_NAME)), first);

    // A file of an earlier version, with a code in the clear: kept without it.
    ObjectPtr older = s.ToAmf3();
    older->value("passwords").toArray()->set("1234567", "97531");
    QVERIFY(ObjectSerializer::Serialize(older, SettingsStorage::FILE_NAME));
    s.themeColor = 0x778899;
    QVERIFY(storage.Save(s));
    const QByteArray kept = readAll(path(SettingsStorage::PREVIOUS_FILE_NAME));
    QVERIFY(!kept.contains("97531"));
    QCOMPARE(decode(kept).value->toObject()->value("themeColor").toNumber(), double(0x445566));

    // The previous generation cannot be written: the settings still are, and
    // the failure is told.
    const QByteArray before = fileBytes();
    s.themeColor = 0xAABBCC;
    FullDisk disk(0);
    disk.only = SettingsStorage::PREVIOUS_FILE_NAME;
    const auto w = storage.Save(s);
    QVERIFY(w);
    QVERIFY2(w.warning.contains(FullDisk::NO_SPACE), qPrintable(w.warning));
    QCOMPARE(readAll(path(SettingsStorage::PREVIOUS_FILE_NAME)), kept);
    QVERIFY(fileBytes() != before);
}

void TestSettingsStorage::offersThePreviousGenerationForADamagedFile_data()
{
    QTest::addColumn<bool>("unreadable"); // or read with a member reset
    QTest::addColumn<bool>("use");
    QTest::newRow("unreadable, previous used") << true << true;
    QTest::newRow("unreadable, declined") << true << false;
    QTest::newRow("member reset, previous used") << false << true;
    QTest::newRow("member reset, declined") << false << false;
}

void TestSettingsStorage::offersThePreviousGenerationForADamagedFile()
{
    QFETCH(bool, unreadable);
    QFETCH(bool, use);

    MemorySecretStore secrets;
    QuennickSettings earlier = sample(true);
    QVERIFY(SettingsStorage(&secrets).Save(earlier));
    QuennickSettings later = earlier;
    later.themeColor = 0x00AA00;
    QVERIFY(SettingsStorage(&secrets).Save(later));
    const QByteArray previous = readAll(path(SettingsStorage::PREVIOUS_FILE_NAME));

    // The file as a flipped byte leaves it.
    QByteArray damaged = fileBytes();
    const qsizetype at = damaged.indexOf("manualIpAddresses");
    damaged[unreadable ? 0 : at] = unreadable ? 'X' : 'M';
    writeFile(path(SettingsStorage::FILE_NAME), damaged);

    QList<SettingsStorage::LoadResult> asked;
    SettingsStorage storage(&secrets);
    const auto r = storage.Load([&](const SettingsStorage::LoadResult &damage) {
        asked.append(damage);
        return use;
    });
    QCOMPARE(asked.size(), 1);
    if (unreadable)
        QCOMPARE(asked[0].outcome, Outcome::Damaged);
    else
        QVERIFY(asked[0].problems.contains("manualIpAddresses is missing"));
    QVERIFY(r.previousOffered);
    QCOMPARE(r.previousUsed, use);
    QVERIFY(r.restoreError.isEmpty());
    // The damaged file is kept whichever the answer, the previous as it was.
    QCOMPARE(readAll(unreadable ? r.keptAs : r.copiedAs), damaged);
    QCOMPARE(readAll(path(SettingsStorage::PREVIOUS_FILE_NAME)), previous);
    if (use) {
        QCOMPARE(written(*r.settings), written(earlier));
        QCOMPARE(r.settings->passwords.value(1234567), QString("86420"));
        QCOMPARE(fileBytes(), previous); // back in place before any save
    } else if (unreadable) {
        QVERIFY(!r.settings);
        QVERIFY(!QFileInfo::exists(path(SettingsStorage::FILE_NAME)));
    } else {
        QVERIFY(!r.settings->manualIpAddresses);
        QCOMPARE(r.settings->themeColor, 0x00AA00u);
        QCOMPARE(fileBytes(), damaged);
    }

    // The answer kept, the next save takes the damaged file's place; the
    // previous generation is not replaced by it.
    QVERIFY(storage.Save(r.settings.value_or(QuennickSettings::FirstStart("2.0.1", 1))));
    QCOMPARE(readAll(path(SettingsStorage::PREVIOUS_FILE_NAME)), previous);
}

// Taking the previous generation back writes over the file; while no copy of
// the damaged file could be kept, that would lose it.
void TestSettingsStorage::offersNothingThatWouldCostTheDamagedFile()
{
    MemorySecretStore secrets;
    QuennickSettings s = sample(true);
    QVERIFY(SettingsStorage(&secrets).Save(s));
    s.themeColor = 0x00AA00;
    QVERIFY(SettingsStorage(&secrets).Save(s));
    QByteArray damaged = fileBytes();
    damaged[damaged.indexOf("themeColor")] = 'T';
    writeFile(path(SettingsStorage::FILE_NAME), damaged);

    FullDisk disk(0);
    disk.only = FileWriter::DAMAGED_SUFFIX;
    int asked = 0;
    const auto r = SettingsStorage(&secrets).Load([&](const SettingsStorage::LoadResult &) {
        ++asked;
        return true;
    });
    QVERIFY(r.copiedAs.isEmpty());
    QVERIFY2(r.copyError.contains(FullDisk::NO_SPACE), qPrintable(r.copyError));
    QCOMPARE(asked, 0);
    QVERIFY(!r.previousOffered);
    QCOMPARE(fileBytes(), damaged);
}

void TestSettingsStorage::removesOnlyTheTemporaryFilesOfACutShortSave()
{
    // What a save cut short leaves, named by Qt as it names them.
    QStringList left;
    for (const QString &name : {SettingsStorage::FILE_NAME, SettingsStorage::PREVIOUS_FILE_NAME,
                                SettingsStorage::FILE_NAME + ".damaged-2"}) {
        QTemporaryFile temporary(path(name));
        temporary.setAutoRemove(false);
        QVERIFY(temporary.open());
        temporary.write("\x0a\x0b\x01");
        left.append(QFileInfo(temporary.fileName()).fileName());
    }
    // Neighbours that stay: the files themselves, names of another shape,
    // another file's temporary, a folder and a link of the shape, a log.
    const QStringList stay = {SettingsStorage::FILE_NAME, SettingsStorage::PREVIOUS_FILE_NAME,
                              SettingsStorage::FILE_NAME + ".damaged", SettingsStorage::FILE_NAME + ".AbCdE",
                              SettingsStorage::FILE_NAME + ".AbCdEfG", SettingsStorage::FILE_NAME + ".Ab3dEf",
                              "notes.ini.AbCdEf", "instance.lock"};
    for (const QString &name : stay)
        writeFile(path(name), "keep");
    QVERIFY(QDir(_dir->path()).mkdir(SettingsStorage::FILE_NAME + ".FoLdEr"));
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("target");
    writeFile(target, "keep");
    QVERIFY(QFile::link(target, path(SettingsStorage::FILE_NAME + ".LiNkEd")));
    QVERIFY(QDir(_dir->path()).mkdir("1234567"));
    writeFile(path("1234567/20260101.man"), "keep");

    SettingsStorage readOnly(nullptr);
    readOnly.SetReadOnly(true);
    QVERIFY(readOnly.RemoveStaleTemporaryFiles().isEmpty());
    for (const QString &name : left)
        QVERIFY(QFileInfo::exists(path(name)));

    QVERIFY(SettingsStorage(nullptr).RemoveStaleTemporaryFiles().isEmpty());
    for (const QString &name : left)
        QVERIFY2(!QFileInfo::exists(path(name)), qPrintable(name));
    for (const QString &name : stay)
        QCOMPARE(readAll(path(name)), QByteArray("keep"));
    QVERIFY(QFileInfo(path(SettingsStorage::FILE_NAME + ".FoLdEr")).isDir());
    QVERIFY(QFileInfo(path(SettingsStorage::FILE_NAME + ".LiNkEd")).isSymLink());
    QCOMPARE(readAll(target), QByteArray("keep"));
    QCOMPARE(readAll(path("1234567/20260101.man")), QByteArray("keep"));
}

// The directory belongs to another running instance: read what is there,
// touch nothing.
void TestSettingsStorage::aReadOnlyStorageChangesNothing()
{
    MemorySecretStore secrets;
    const auto listing = [&] {
        QStringList files;
        for (const QFileInfo &f : QDir(_dir->path()).entryInfoList(QDir::Files | QDir::Hidden))
            files << f.fileName() + ":" + readAll(f.filePath()).toHex();
        return files;
    };

    // A member reset and a code in the clear, beside a previous generation.
    QVERIFY(SettingsStorage(&secrets).Save(sample(true)));
    ObjectPtr o = sample(true).ToAmf3();
    o->value("passwords").toArray()->set("1234567", "97531");
    o->set("themeColour", 5);
    QVERIFY(ObjectSerializer::Serialize(o, SettingsStorage::FILE_NAME));
    QTemporaryFile temporary(path(SettingsStorage::FILE_NAME));
    temporary.setAutoRemove(false);
    QVERIFY(temporary.open());
    secrets.secrets.clear();
    secrets.writes = 0;
    const QStringList before = listing();

    SettingsStorage storage(&secrets);
    storage.SetReadOnly(true);
    int asked = 0;
    auto r = storage.Load([&](const SettingsStorage::LoadResult &) {
        ++asked;
        return true;
    });
    QCOMPARE(r.outcome, Outcome::Read);
    QVERIFY(!r.problems.isEmpty());
    QCOMPARE(asked, 0);
    QCOMPARE(r.settings->passwords.value(1234567), QString("97531")); // used, not moved
    QVERIFY(r.copiedAs.isEmpty());
    QCOMPARE(secrets.writes, 0);
    const auto w = storage.Save(*r.settings);
    QVERIFY(!w);
    QVERIFY(!w.error.isEmpty());
    QVERIFY(storage.RemoveStaleTemporaryFiles().isEmpty());
    QCOMPARE(listing(), before);

    // Unreadable: left where it is.
    writeFile(path(SettingsStorage::FILE_NAME), "damaged");
    const QStringList damaged = listing();
    r = storage.Load();
    QCOMPARE(r.outcome, Outcome::Damaged);
    QVERIFY(r.keptAs.isEmpty());
    QCOMPARE(listing(), damaged);
    QCOMPARE(secrets.writes, 0);
}

QTEST_GUILESS_MAIN(TestSettingsStorage)
#include "tst_SettingsStorage.moc"
