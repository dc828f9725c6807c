#include <QtTest>

#include "QuennickSettings.h"
#include "modules/VantrelInfoMsgFactory.h"
#include "utils/Amf3Fields.h"
#include "utils/ObjectSerializer.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <random>

using namespace Amf3;
using Outcome = ObjectSerializer::Outcome;

namespace {

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// A record with every field away from its first-start value where it can be,
// a device list with ids that need the named part (and 0, the dense part),
// and a static table whose order matters.
QuennickSettings fullRecord()
{
    QuennickSettings s = QuennickSettings::FirstStart("1.2.3", 1.6);
    s.defaultIP = "10.0.0.1";
    s.appX = 10;
    s.appY = -20.5;
    s.appWidth = 1024; // appHeight stays NaN
    s.aspect = "mini";
    s.commType = "SocketInterface";
    s.commDetail = ""; // an empty text is not none
    s.modbusPort = 502;
    s.modbusDeviceId = 4294967295u;
    s.updateCheckFrequency = 7;
    s.applicationUpdateAvailable = true;
    s.degreesLocale = "C";
    s.unitsMetric = "I";
    s.autoDetect = false;
    s.logEnabled = true;
    s.logFilePath = "/home/user/logs";
    s.logFrequency = 5;
    s.logValuesToLog = QuennickSettings::LOGGED_REGISTERS;
    s.manualIpAddresses = QList<StaticAddressEntry>{
        {"10.0.0.7", "502", std::nullopt}, {"host.example", "1502", false}, {"10.0.0.2", "502", true}};

    auto barn = std::make_shared<TvdModbusDescriptorIp>(1234567, "192.168.1.20", "Barn", "1430", "1502",
                                                        QList<uint>{983, 1}, QList<uint>{1758});
    barn->unitAppBuild = 12;
    barn->unitNetBuild = 34;
    barn->unitLastLoginTime = QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC);
    VantrelConfiguration charted;
    charted.powerScale = 3;
    charted.descriptor = barn;
    charted.chartStartTimestamp = 1767225600000.5;
    charted.chartDuration = 86400;
    charted.chartRegister = QList<uint>{4115, 4116};
    charted.chartType = "Bar";
    charted.serialNumber = "SN-1";
    charted.enabled = true;
    s.system.insert(1234567, charted);

    VantrelConfiguration plain; // chart fields never set
    plain.descriptor = std::make_shared<TvdModbusDescriptorIp>(4294967295.0, "shed.local");
    s.system.insert(4294967295u, plain);
    s.system.insert(123456789, VantrelConfiguration{});
    s.system.insert(0, VantrelConfiguration{});

    s.passwords.insert(1234567, std::nullopt);
    s.passwords.insert(7654321, std::nullopt);
    s.EULAAccepted = true;
    s.themeColor = 0xFF8800;
    return s;
}

void compareDescriptors(const TvdModbusDescriptorIpPtr &a, const TvdModbusDescriptorIpPtr &b)
{
    QCOMPARE(bool(a), bool(b));
    if (!a)
        return;
    QCOMPARE(a->commType, b->commType);
    QCOMPARE(a->unitName, b->unitName);
    // The unit type is kept as the model it builds.
    const auto modelA = VantrelInfoMsgFactory::Factory(a->unitTypeText);
    const auto modelB = VantrelInfoMsgFactory::Factory(b->unitTypeText);
    QCOMPARE(modelA->name(), modelB->name());
    QCOMPARE(modelA->HardwareRev(), modelB->HardwareRev());
    QCOMPARE(a->unitNetRev, b->unitNetRev);
    QCOMPARE(a->unitAppRev, b->unitAppRev);
    QCOMPARE(a->unitAppBuild, b->unitAppBuild);
    QCOMPARE(a->unitNetBuild, b->unitNetBuild);
    QCOMPARE(a->unitDeviceId, b->unitDeviceId);
    QCOMPARE(a->unitLastLoginTime, b->unitLastLoginTime);
    QCOMPARE(a->ipAddress, b->ipAddress);
    QCOMPARE(a->port(), b->port());
}

void compareSettings(const QuennickSettings &a, const QuennickSettings &b)
{
    QCOMPARE(a.version, b.version);
    QCOMPARE(a.defaultIP, b.defaultIP);
    QVERIFY(same(a.appX, b.appX));
    QVERIFY(same(a.appY, b.appY));
    QVERIFY(same(a.appWidth, b.appWidth));
    QVERIFY(same(a.appHeight, b.appHeight));
    QCOMPARE(a.aspect, b.aspect);
    QVERIFY(same(a.appScale, b.appScale));
    QCOMPARE(a.commType, b.commType);
    QCOMPARE(a.commDetail, b.commDetail);
    QCOMPARE(a.modbusPort, b.modbusPort);
    QCOMPARE(a.modbusDeviceId, b.modbusDeviceId);
    QCOMPARE(a.updateCheckFrequency, b.updateCheckFrequency);
    QCOMPARE(a.applicationUpdateAvailable, b.applicationUpdateAvailable);
    QCOMPARE(a.degreesLocale, b.degreesLocale);
    QCOMPARE(a.unitsMetric, b.unitsMetric);
    QCOMPARE(a.autoDetect, b.autoDetect);
    QCOMPARE(a.logEnabled, b.logEnabled);
    QCOMPARE(a.logFilePath, b.logFilePath);
    QCOMPARE(a.logFrequency, b.logFrequency);
    QCOMPARE(a.logValuesToLog, b.logValuesToLog);
    QCOMPARE(a.manualIpAddresses.has_value(), b.manualIpAddresses.has_value());
    if (a.manualIpAddresses) {
        QCOMPARE(a.manualIpAddresses->size(), b.manualIpAddresses->size());
        for (qsizetype i = 0; i < a.manualIpAddresses->size(); ++i) {
            QCOMPARE(a.manualIpAddresses->at(i).ipAddress, b.manualIpAddresses->at(i).ipAddress);
            QCOMPARE(a.manualIpAddresses->at(i).port, b.manualIpAddresses->at(i).port);
            QCOMPARE(a.manualIpAddresses->at(i).enabled, b.manualIpAddresses->at(i).enabled);
        }
    }
    QCOMPARE(a.system.keys(), b.system.keys());
    for (auto it = a.system.constBegin(); it != a.system.constEnd(); ++it) {
        const VantrelConfiguration &x = it.value();
        const VantrelConfiguration &y = b.system.value(it.key());
        QCOMPARE(x.powerScale, y.powerScale);
        compareDescriptors(x.descriptor, y.descriptor);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(same(x.chartStartTimestamp, y.chartStartTimestamp));
        QVERIFY(same(x.chartDuration, y.chartDuration));
        QCOMPARE(x.chartRegister, y.chartRegister);
        QCOMPARE(x.chartType, y.chartType);
        QCOMPARE(x.serialNumber, y.serialNumber);
        QCOMPARE(x.enabled, y.enabled);
    }
    QCOMPARE(a.passwords, b.passwords);
    QCOMPARE(a.EULAAccepted, b.EULAAccepted);
    QCOMPARE(a.themeColor, b.themeColor);
}

ObjectPtr withMember(const QString &name, const Value &value)
{
    ObjectPtr o = fullRecord().ToAmf3();
    o->set(name, value);
    return o;
}

// The full record with one member of one of its nested records changed; the
// entry is a device id, or a position of the static table.
ObjectPtr withNested(const QString &list, const QString &entry, const QString &name, const Value &value)
{
    ObjectPtr o = fullRecord().ToAmf3();
    const ArrayPtr a = o->value(list).toArray();
    const Value *e = list == u"manualIpAddresses" ? &a->dense[entry.toInt()] : a->find(entry);
    ObjectPtr target = e->toObject();
    if (name.startsWith("descriptor."))
        target = target->value("descriptor").toObject();
    target->set(name.section('.', -1), value);
    return o;
}

// The full record with one more entry in one of its lists: a named one, or
// at the end of the dense part when `name` is empty.
ObjectPtr withEntry(const QString &list, const QString &name, const Value &value)
{
    ObjectPtr o = fullRecord().ToAmf3();
    const ArrayPtr a = o->value(list).toArray();
    if (name.isEmpty())
        a->dense.append(value);
    else
        a->set(name, value);
    return o;
}

// The full record with one member of the record or list at `path` (dot
// separated: list entries by device id or position, nested records by member
// name) renamed to `to`; its value stays.
ObjectPtr renamed(const QString &path, const QString &to)
{
    ObjectPtr o = fullRecord().ToAmf3();
    Value at = o;
    const QStringList steps = path.split('.');
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        if (const ArrayPtr a = at.toArray()) {
            bool position = false;
            const int n = steps[i].toInt(&position);
            at = position && n < a->dense.size() ? a->dense[n] : *a->find(steps[i]);
        } else {
            at = at.toObject()->value(steps[i]);
        }
    }
    if (const ArrayPtr a = at.toArray()) {
        for (auto &m : a->associative)
            if (m.first == steps.last())
                m.first = to;
        return o;
    }
    for (auto &m : at.toObject()->sealed)
        if (m.first == steps.last())
            m.first = to;
    return o;
}

// What the full record becomes when one member takes its default.
using Adjust = std::function<void(QuennickSettings &)>;

} // namespace

Q_DECLARE_METATYPE(Adjust)

class TestQuennickSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartValues();
    void roundTripsThroughAFileFieldForField();
    void writesDeviceIdsAsNamesAndNeverCodes();
    void aShorterRecordLeavesNoTrailingBytes();
    void completesOnlyAnAcceptedRecord();
    void aRecordWithMembersMissingKeepsWhatItHas();
    void aDamagedNameCostsThatMemberOnly_data();
    void aDamagedNameCostsThatMemberOnly();
    void refusesWhatIsNotASettingsRecord_data();
    void refusesWhatIsNotASettingsRecord();
    void keepsTheRestWhenAMemberHasTheWrongKind_data();
    void keepsTheRestWhenAMemberHasTheWrongKind();
    void readsTheUnitTypeAsModelRecordOrText_data();
    void readsTheUnitTypeAsModelRecordOrText();
    void survivesEveryTruncationAndRandomMutationOfTheFile();

private:
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestQuennickSettings::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    ObjectSerializer::SetStorageDirectory(_dir->path());
}

void TestQuennickSettings::cleanup() { ObjectSerializer::SetStorageDirectory({}); }

void TestQuennickSettings::firstStartValues()
{
    const QuennickSettings s = QuennickSettings::ForStart(std::nullopt, "2.0.1", 1.3);
    QCOMPARE(s.version, QString("2.0.1"));
    QVERIFY(!s.defaultIP);
    QVERIFY(std::isnan(s.appX) && std::isnan(s.appY) && std::isnan(s.appWidth) && std::isnan(s.appHeight));
    QCOMPARE(s.aspect, QString("meduim"));
    QCOMPARE(s.appScale, 1.3);
    QVERIFY(!s.commType && !s.commDetail && !s.logFilePath);
    QCOMPARE(s.modbusPort, 0u);
    QCOMPARE(s.modbusDeviceId, 0u);
    QCOMPARE(s.updateCheckFrequency, 1u);
    QCOMPARE(s.applicationUpdateAvailable, false);
    QCOMPARE(s.degreesLocale, QString("F"));
    QCOMPARE(s.unitsMetric, QString("M"));
    QCOMPARE(s.autoDetect, true);
    QCOMPARE(s.logEnabled, false);
    QCOMPARE(s.logFrequency, 2u);
    QCOMPARE(s.logValuesToLog,
             (QList<uint>{4115, 4116, 4117, 4118, 4119, 4121, 4126, 4128, 4132, 4133, 4134}));
    QVERIFY(!s.manualIpAddresses);
    QVERIFY(s.system.isEmpty());
    QVERIFY(s.passwords.isEmpty());
    QCOMPARE(s.EULAAccepted, false);
    QCOMPARE(s.themeColor, 0x00FF00u);

    const VantrelConfiguration entry;
    QCOMPARE(entry.powerScale, 0u);
    QVERIFY(!entry.descriptor);
    QVERIFY(std::isnan(entry.chartStartTimestamp) && std::isnan(entry.chartDuration));
    QVERIFY(!entry.chartRegister && !entry.chartType && !entry.serialNumber);
    QCOMPARE(entry.enabled, false);
}

void TestQuennickSettings::roundTripsThroughAFileFieldForField()
{
    const QuennickSettings s = fullRecord();
    QVERIFY(ObjectSerializer::Serialize(s, "settings.ini"));
    const auto r = ObjectSerializer::Deserialize<QuennickSettings>("settings.ini");
    QCOMPARE(r.outcome, Outcome::Read);
    QVERIFY2(r.value, qPrintable(r.error));
    compareSettings(*r.value, s);
    QCOMPARE(r.value->manualIpAddresses->at(1).ipAddress, QString("host.example"));
    QVERIFY(std::isnan(r.value->system.value(4294967295u).chartStartTimestamp));
}

void TestQuennickSettings::writesDeviceIdsAsNamesAndNeverCodes()
{
    QuennickSettings s = fullRecord();
    s.passwords.insert(1234567, QString("86420"));
    const ObjectPtr o = s.ToAmf3();

    const ArrayPtr devices = o->value("system").toArray();
    QCOMPARE(devices->dense.size(), 1); // id 0
    QStringList names;
    for (const auto &m : devices->associative)
        names << m.first;
    QCOMPARE(names, (QStringList{"1234567", "123456789", "4294967295"}));

    const ArrayPtr codes = o->value("passwords").toArray();
    QVERIFY(codes);
    QVERIFY(codes->find("1234567") && codes->find("1234567")->isNull());
    QVERIFY(!encode(o).contains("86420"));

    // The keyed list itself: a run from 0 is dense, the rest named.
    QMap<quint32, Value> entries{{0, "a"}, {1, "b"}, {3, "c"}, {9999999, "d"}};
    const ArrayPtr a = keyedArray(entries);
    QCOMPARE(a->dense.size(), 2);
    QCOMPARE(a->associative.size(), 2);
    QStringList problems;
    QCOMPARE(keyedEntries(*a, "list", &problems).keys(), entries.keys());
    QVERIFY(problems.isEmpty());
}

void TestQuennickSettings::aShorterRecordLeavesNoTrailingBytes()
{
    QVERIFY(ObjectSerializer::Serialize(fullRecord(), "settings.ini"));
    const QuennickSettings small = QuennickSettings::FirstStart("1", 1);
    QVERIFY(ObjectSerializer::Serialize(small, "settings.ini"));
    QFile f(QDir(_dir->path()).filePath("settings.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), encode(small.ToAmf3()));
}

void TestQuennickSettings::completesOnlyAnAcceptedRecord()
{
    // Accepted, stored without a version and with its own choices.
    QuennickSettings stored = QuennickSettings::FirstStart("1.0", 1);
    stored.EULAAccepted = true;
    stored.version.reset();
    stored.degreesLocale.reset();
    stored.unitsMetric.reset();
    stored.autoDetect = false;
    stored.logFrequency = 5;
    stored.themeColor = 0x123456;
    QuennickSettings s = QuennickSettings::ForStart(stored, "2.0", 1.6);
    QCOMPARE(s.version, QString("2.0"));
    QCOMPARE(s.autoDetect, true); // no version: auto-detection back on
    QCOMPARE(s.degreesLocale, QString("F"));
    QCOMPARE(s.unitsMetric, QString("M"));
    QCOMPARE(s.logFrequency, 2u);
    QCOMPARE(s.logValuesToLog.size(), 12);
    QCOMPARE(s.logValuesToLog.last(), 4120u);
    QCOMPARE(s.themeColor, 0x123456u);
    QCOMPARE(s.appScale, 1.0); // not the running scale

    // With a version, the user's auto-detection choice stays.
    stored.version = "1.0";
    QCOMPARE(QuennickSettings::ForStart(stored, "2.0", 1).autoDetect, false);

    // Not accepted: used as read.
    stored.EULAAccepted = false;
    s = QuennickSettings::ForStart(stored, "2.0", 1.6);
    QVERIFY(!s.degreesLocale);
    QCOMPARE(s.version, QString("1.0"));
    QCOMPARE(s.logFrequency, 5u);
    QCOMPARE(s.logValuesToLog.size(), 11);
}

// Every version wrote every member, so a record that lacks some is damaged:
// what it has is kept, and each member it lacks or does not know is named.
void TestQuennickSettings::aRecordWithMembersMissingKeepsWhatItHas()
{
    auto o = makeObject("SomeOtherName");
    o->set("EULAAccepted", true);
    o->set("addedLater", "ignored"); // a member this record does not know
    auto table = makeArray();
    auto entry = makeObject();
    entry->set("ipAddress", "10.0.0.7");
    entry->set("port", "502");
    table->dense.append(entry);
    o->set("manualIpAddresses", table);
    QString why;
    QStringList problems;
    const auto s = QuennickSettings::FromAmf3(o, &why, &problems);
    QVERIFY2(s, qPrintable(why));
    QVERIFY(s->EULAAccepted);
    QVERIFY(!s->version && !s->degreesLocale && !s->aspect); // texts: none
    QCOMPARE(s->themeColor, 0x00FF00u);                   // others: first-start values
    QCOMPARE(s->autoDetect, true);
    QCOMPARE(s->manualIpAddresses->size(), 1);
    QCOMPARE(s->manualIpAddresses->at(0).port, QString("502"));
    QVERIFY(!s->manualIpAddresses->at(0).enabled);

    // 24 of the record's 26 members, the entry's `enabled`, and the stranger.
    QCOMPARE(problems.size(), 26);
    for (const char *named : {"version is missing", "themeColor is missing", "system is missing",
                              "manualIpAddresses.0.enabled is missing", "'addedLater' is not a known setting"})
        QVERIFY2(problems.contains(named), qPrintable(problems.join("; ")));
    QVERIFY(!problems.join("; ").contains("EULAAccepted"));
}

void TestQuennickSettings::refusesWhatIsNotASettingsRecord_data()
{
    QTest::addColumn<Value>("value");
    QTest::newRow("a number") << Value(5);
    QTest::newRow("a text") << Value("settings");
    QTest::newRow("a list") << Value(makeArray());
}

void TestQuennickSettings::refusesWhatIsNotASettingsRecord()
{
    QFETCH(Value, value);
    QString why;
    QVERIFY(!QuennickSettings::FromAmf3(value, &why));
    QVERIFY(!why.isEmpty());

    QVERIFY(ObjectSerializer::Serialize(value, "settings.ini"));
    const auto r = ObjectSerializer::Deserialize<QuennickSettings>("settings.ini");
    QCOMPARE(r.outcome, Outcome::Damaged);
    QVERIFY(!r.value);
    QVERIFY(QFileInfo::exists(r.keptAs));
}

void TestQuennickSettings::keepsTheRestWhenAMemberHasTheWrongKind_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("named");
    QTest::addColumn<Adjust>("expected");

    const auto device = [](QuennickSettings &s) -> VantrelConfiguration & { return s.system[1234567]; };
    QTest::newRow("version a number") << Value(withMember("version", 5)) << "version"
                                      << Adjust([](QuennickSettings &s) { s.version.reset(); });
    QTest::newRow("autoDetect a text") << Value(withMember("autoDetect", "yes")) << "autoDetect"
                                       << Adjust([](QuennickSettings &s) { s.autoDetect = true; });
    QTest::newRow("themeColor negative") << Value(withMember("themeColor", -1)) << "themeColor"
                                         << Adjust([](QuennickSettings &s) { s.themeColor = 0x00FF00; });
    QTest::newRow("themeColor a fraction") << Value(withMember("themeColor", 1.5)) << "themeColor"
                                           << Adjust([](QuennickSettings &s) { s.themeColor = 0x00FF00; });
    {
        auto a = makeArray();
        a->dense = {Value(4115), Value("4116")};
        QTest::newRow("logged register a text")
            << Value(withMember("logValuesToLog", a)) << "logValuesToLog"
            << Adjust([](QuennickSettings &s) { s.logValuesToLog = QuennickSettings::FIRST_START_LOGGED_REGISTERS; });
    }
    for (const char *name : {"abc", "4294967296", "1e6", "-5"}) {
        QTest::newRow(qPrintable(QString("device id '%1'").arg(name)))
            << Value(withEntry("system", name, VantrelConfiguration{}.ToAmf3())) << QString("'%1'").arg(name)
            << Adjust([](QuennickSettings &) {});
    }
    QTest::newRow("device entry a number") << Value(withEntry("system", "5", 3)) << "system.5"
                                           << Adjust([](QuennickSettings &) {});
    QTest::newRow("chartType a number") << Value(withNested("system", "1234567", "chartType", 1))
                                        << "system.1234567.chartType"
                                        << Adjust([=](QuennickSettings &s) { device(s).chartType.reset(); });
    QTest::newRow("descriptor a text") << Value(withNested("system", "1234567", "descriptor", "Barn"))
                                       << "system.1234567.descriptor"
                                       << Adjust([=](QuennickSettings &s) { device(s).descriptor.reset(); });
    QTest::newRow("port a number") << Value(withNested("system", "1234567", "descriptor._port", 1502))
                                   << "system.1234567.descriptor._port"
                                   << Adjust([=](QuennickSettings &s) { device(s).descriptor->setPort("502"); });
    QTest::newRow("unitDeviceId a text") << Value(withNested("system", "1234567", "descriptor.unitDeviceId", "1"))
                                         << "descriptor.unitDeviceId"
                                         << Adjust([=](QuennickSettings &s) { device(s).descriptor->unitDeviceId = 0; });
    QTest::newRow("unitType a number") << Value(withNested("system", "1234567", "descriptor.unitType", 150))
                                       << "descriptor.unitType"
                                       << Adjust([=](QuennickSettings &s) { device(s).descriptor->unitTypeText = ""; });
    QTest::newRow("login time a number")
        << Value(withNested("system", "1234567", "descriptor.unitLastLoginTime", 5)) << "unitLastLoginTime"
        << Adjust([=](QuennickSettings &s) { device(s).descriptor->unitLastLoginTime = {}; });
    QTest::newRow("static enabled a text") << Value(withNested("manualIpAddresses", "1", "enabled", "false"))
                                           << "manualIpAddresses.1.enabled"
                                           << Adjust([](QuennickSettings &s) { (*s.manualIpAddresses)[1].enabled.reset(); });
    QTest::newRow("static entry a text") << Value(withEntry("manualIpAddresses", {}, "10.0.0.9"))
                                         << "manualIpAddresses.3" << Adjust([](QuennickSettings &) {});
    QTest::newRow("code a number") << Value(withEntry("passwords", "1234567", 4321)) << "passwords.1234567"
                                   << Adjust([](QuennickSettings &s) { s.passwords.remove(1234567); });
}

// One odd member costs that member only: it takes its default, is named,
// and every other setting, device and static entry is kept.
void TestQuennickSettings::keepsTheRestWhenAMemberHasTheWrongKind()
{
    QFETCH(Value, value);
    QFETCH(QString, named);
    QFETCH(Adjust, expected);

    QString why;
    QStringList problems;
    const auto s = QuennickSettings::FromAmf3(value, &why, &problems);
    QVERIFY2(s, qPrintable(why));
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].contains(named), qPrintable(problems[0]));

    QuennickSettings want = fullRecord();
    expected(want);
    compareSettings(*s, want);

    // Written again, it reads without a problem.
    problems.clear();
    QVERIFY(QuennickSettings::FromAmf3(s->ToAmf3(), &why, &problems));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

void TestQuennickSettings::aDamagedNameCostsThatMemberOnly_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<Adjust>("expected");

    const auto device = [](QuennickSettings &s) -> VantrelConfiguration & { return s.system[1234567]; };
    QTest::newRow("system") << Value(renamed("system", "systen"))
                            << QStringList{"'systen' is not a known setting", "system is missing"}
                            << Adjust([](QuennickSettings &s) { s.system.clear(); });
    QTest::newRow("manualIpAddresses")
        << Value(renamed("manualIpAddresses", "manualIpAddresseq"))
        << QStringList{"'manualIpAddresseq' is not a known setting", "manualIpAddresses is missing"}
        << Adjust([](QuennickSettings &s) { s.manualIpAddresses.reset(); });
    QTest::newRow("EULAAccepted") << Value(renamed("EULAAccepted", "EULAAcceptec"))
                                  << QStringList{"'EULAAcceptec' is not a known setting", "EULAAccepted is missing"}
                                  << Adjust([](QuennickSettings &s) { s.EULAAccepted = false; });
    QTest::newRow("passwords") << Value(renamed("passwords", "Passwords"))
                               << QStringList{"'Passwords' is not a known setting", "passwords is missing"}
                               << Adjust([](QuennickSettings &s) { s.passwords.clear(); });
    QTest::newRow("a static entry's port")
        << Value(renamed("manualIpAddresses.1.port", "pord"))
        << QStringList{"'manualIpAddresses.1.pord' is not a known setting", "manualIpAddresses.1.port is missing"}
        << Adjust([](QuennickSettings &s) { (*s.manualIpAddresses)[1].port.clear(); });
    QTest::newRow("a device's address")
        << Value(renamed("system.1234567.descriptor.ipAddress", "ipAddresr"))
        << QStringList{"'system.1234567.descriptor.ipAddresr' is not a known setting",
                       "system.1234567.descriptor.ipAddress is missing"}
        << Adjust([=](QuennickSettings &s) { device(s).descriptor->ipAddress.clear(); });
    QTest::newRow("a device's chart type")
        << Value(renamed("system.1234567.chartType", "chartTypd"))
        << QStringList{"'system.1234567.chartTypd' is not a known setting", "system.1234567.chartType is missing"}
        << Adjust([=](QuennickSettings &s) { device(s).chartType.reset(); });
    QTest::newRow("a device's model") << Value(renamed("system.1234567.descriptor.unitType._name", "_nale"))
                                      << QStringList{"'system.1234567.descriptor.unitType._nale' is not a known setting",
                                                     "system.1234567.descriptor.unitType._name is missing"}
                                      << Adjust([=](QuennickSettings &s) { device(s).descriptor->unitTypeText = "1280"; });
    // Spelled as its neighbour: neither value can be trusted.
    QTest::newRow("appX as appY") << Value(renamed("appX", "appY"))
                                  << QStringList{"appY is given more than once", "appX is missing"}
                                  << Adjust([](QuennickSettings &s) { s.appX = s.appY = qQNaN(); });
    // The device ids of the list are names too.
    QTest::newRow("a device's id") << Value(renamed("system.1234567", "1234577"))
                                   << QStringList{"system.1234577 holds the device 1234567; it is listed under that id"}
                                   << Adjust([](QuennickSettings &) {});
    QTest::newRow("a device's id, taken")
        << Value(withEntry("system", "1234568", fullRecord().system[1234567].ToAmf3()))
        << QStringList{"system.1234568 holds the device 1234567, which is listed already; it stays under 1234568"}
        << Adjust([](QuennickSettings &s) {
               VantrelConfiguration c = s.system[1234567];
               c.descriptor = std::make_shared<TvdModbusDescriptorIp>(*c.descriptor);
               c.descriptor->unitDeviceId = 1234568;
               s.system.insert(1234568, c);
           });
    {
        // A file full of odd names: a few are named, the rest counted.
        ObjectPtr o = fullRecord().ToAmf3();
        for (int i = 0; i < 2000; ++i)
            o->sealed.append({QStringLiteral("x%1").arg(i), i});
        QStringList named;
        for (int i = 0; i < 5; ++i)
            named << QStringLiteral("'x%1' is not a known setting").arg(i);
        named << "1995 more members of the settings have names that are not known or given twice";
        QTest::newRow("two thousand strangers") << Value(o) << named << Adjust([](QuennickSettings &) {});
    }
    {
        // A descriptor of the serial kind has no address of its own.
        ObjectPtr o = fullRecord().ToAmf3();
        const ObjectPtr d = o->value("system").toArray()->find("1234567")->toObject()->value("descriptor").toObject();
        d->set("commType", "SerialInterface");
        d->sealed.removeIf([](const auto &m) { return m.first == u"ipAddress" || m.first == u"_port"; });
        QTest::newRow("a serial device") << Value(o) << QStringList{} << Adjust([=](QuennickSettings &s) {
            device(s).descriptor->commType = "SerialInterface";
            device(s).descriptor->ipAddress.clear();
            device(s).descriptor->setPort("502");
        });
    }
}

// A member whose name was damaged is as good as missing: it takes its
// default and both names are told, so that nothing is lost unseen; every
// other setting, device and static entry is kept.
void TestQuennickSettings::aDamagedNameCostsThatMemberOnly()
{
    QFETCH(Value, value);
    QFETCH(QStringList, named);
    QFETCH(Adjust, expected);

    QString why;
    QStringList problems;
    const auto s = QuennickSettings::FromAmf3(value, &why, &problems);
    QVERIFY2(s, qPrintable(why));
    problems.sort();
    named.sort();
    QCOMPARE(problems, named);

    QuennickSettings want = fullRecord();
    expected(want);
    compareSettings(*s, want);
}

void TestQuennickSettings::readsTheUnitTypeAsModelRecordOrText_data()
{
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("revision");
    QTest::newRow("whole register") << "1430" << "150" << 5u;
    QTest::newRow("model code") << "251" << "251" << 0u;
    QTest::newRow("announced") << "Unknown" << "Unknown" << 0u;
    QTest::newRow("static entry") << "" << "Unknown" << 0u;
    QTest::newRow("unknown code with a revision") << "600" << "Unknown" << 2u;
}

void TestQuennickSettings::readsTheUnitTypeAsModelRecordOrText()
{
    QFETCH(QString, typeText);
    QFETCH(QString, name);
    QFETCH(uint, revision);

    // Written as the model's record, with its fields.
    const TvdModbusDescriptorIp d(77, "10.0.0.5", "Shed", typeText);
    const ObjectPtr written = VantrelConfiguration::DescriptorToAmf3(d);
    const ObjectPtr model = written->value("unitType").toObject();
    QVERIFY(model);
    QCOMPARE(model->value("_name").toString(), name);
    QCOMPARE(model->value("_hardware_rev").toNumber(), double(revision));
    const auto built = VantrelInfoMsgFactory::Factory(typeText);
    QCOMPARE(model->value("_kalvocLimit").toNumber(), double(built->kalvocLimit()));
    QCOMPARE(model->value("_currentLimitTable").toArray()->dense.size(), built->currentLimitTable().size());

    // Both forms read back as a type text that builds the same model.
    ObjectPtr asText = VantrelConfiguration::DescriptorToAmf3(d);
    asText->set("unitType", typeText);
    for (const ObjectPtr &o : {written, asText}) {
        QStringList problems;
        const auto back = VantrelConfiguration::DescriptorFromAmf3(decode(encode(o)).value->toObject(), "d", &problems);
        QVERIFY(problems.isEmpty());
        const auto rebuilt = VantrelInfoMsgFactory::Factory(back->unitTypeText);
        QCOMPARE(rebuilt->name(), name);
        QCOMPARE(rebuilt->HardwareRev(), revision);
        QCOMPARE(back->unitName, QString("Shed"));
    }
}

void TestQuennickSettings::survivesEveryTruncationAndRandomMutationOfTheFile()
{
    QuennickSettings s = fullRecord();
    s.passwords.insert(99, QString("1234")); // an older file's code in the clear
    ObjectPtr o = s.ToAmf3();
    o->value("passwords").toArray()->set("99", "1234");
    const QByteArray valid = encode(o);
    const QString path = QDir(_dir->path()).filePath("settings.ini");

    auto readBack = [&](const QByteArray &bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return Outcome::Missing;
        f.close();
        const auto r = ObjectSerializer::Deserialize<QuennickSettings>("settings.ini");
        if (r.outcome == Outcome::Damaged)
            QFile::remove(r.keptAs);
        if (r.outcome == Outcome::Read) {
            // Whatever reads as a record also writes and reads back as one,
            // with no member left over that it cannot read.
            QString why;
            QStringList problems;
            if (!r.value || !QuennickSettings::FromAmf3(r.value->ToAmf3(), &why, &problems) || !problems.isEmpty())
                return Outcome::Missing;
        }
        return r.outcome;
    };

    for (qsizetype n = 0; n < valid.size(); ++n)
        QVERIFY2(readBack(valid.first(n)) == Outcome::Damaged, qPrintable(QString("prefix of %1 bytes").arg(n)));
    QCOMPARE(readBack(valid), Outcome::Read);

    std::mt19937 rng(5);
    int read = 0;
    int damaged = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray m = valid;
        for (int e = 1 + int(rng() % 3); e > 0; --e)
            m[qsizetype(rng() % quint32(m.size()))] = char(rng());
        const Outcome outcome = readBack(m);
        QVERIFY2(outcome != Outcome::Missing, qPrintable(QString("round %1").arg(round)));
        (outcome == Outcome::Read ? read : damaged)++;
    }
    QVERIFY(read > 0 && damaged > 0);
}

QTEST_GUILESS_MAIN(TestQuennickSettings)
#include "tst_QuennickSettings.moc"
