// What the Config menu reads and how it rebuilds the shared flag registers,
// without widgets: the two poll lists, which values of a reply the
// controller really reported, and the latest word of a flag register.

#include <QtTest>

#include "controls/VantrelDataDictionary.h"
#include "controls/menus/config/ConfigMenuReply.h"
#include "controls/menus/config/ConfigMenuSharedWords.h"
#include "modules/VantrelRegisterConversions.h"

namespace {

// A reply to `registers` where each register's value is its own number,
// except register 16387, which holds the revision.
ConfigMenuReply replyFor(const QList<uint> &registers, quint32 revision)
{
    QVariantList values;
    for (uint r : registers)
        values.append(r == ConfigMenuReply::APP_REVISION_REGISTER ? qlonglong(revision) : qlonglong(r));
    ConfigPollPlans plans;
    return *ConfigMenuReply::Make(registers, values, plans);
}

WritePayload oneWord(uint reg, quint16 word)
{
    QByteArray data;
    data.append(char(word >> 8));
    data.append(char(word & 0xFF));
    return {reg, data};
}

} // namespace

class TestConfigMenuLogic : public QObject
{
    Q_OBJECT

private slots:
    void pollListsKeepTheirIndexes_data();
    void pollListsKeepTheirIndexes();
    void readMeansReportedByTheController_data();
    void readMeansReportedByTheController();
    void replyValues();
    void sharedWords_data();
    void sharedWords();
    void sharedWordsOfAWideWrite();
};

void TestConfigMenuLogic::pollListsKeepTheirIndexes_data()
{
    QTest::addColumn<quint32>("revision");
    QTest::addColumn<QList<uint>>("extra"); // at indexes 71, 72, 73, 74 and 77
    const QList<uint> placeholders{4101, 4101, 4101, 4101, 4101};
    QTest::newRow("before the first Settings reply") << 0u << placeholders;
    QTest::newRow("1730") << 1730u << placeholders;
    QTest::newRow("1731") << 1731u << QList<uint>{4248, 4250, 4380, 4379, 4182};
}

void TestConfigMenuLogic::pollListsKeepTheirIndexes()
{
    QFETCH(quint32, revision);
    QFETCH(QList<uint>, extra);
    const QList<uint> list = ConfigMenuReply::PagesList(revision);
    QCOMPARE(list.size(), ConfigMenuReply::PAGES_LIST_SIZE);
    QCOMPARE((QList<uint>{list[71], list[72], list[73], list[74], list[77]}), extra);
    // The entries the routing names stay where they are.
    QCOMPARE(list[0], 4101u);
    QCOMPARE(list[5], 16387u);
    QCOMPARE(list[9], 4160u);
    QCOMPARE(list[10], 4130u);
    QCOMPARE(list[33], 4245u);
    QCOMPARE(list[39], 4187u);
    QCOMPARE(list[59], 4186u);
    QCOMPARE(list[78], 4146u);
    // The days between bulk cycles are written only.
    QVERIFY(!list.contains(4252u));
    // The cache answers every entry of both lists.
    QCOMPARE(VantrelDataDictionary::UnreadableRegisters(list), QList<uint>());
    QCOMPARE(VantrelDataDictionary::UnreadableRegisters(ConfigMenuReply::SETTINGS_LIST), QList<uint>());
}

void TestConfigMenuLogic::readMeansReportedByTheController_data()
{
    QTest::addColumn<quint32>("revision");
    QTest::addColumn<uint>("reg");
    QTest::addColumn<bool>("read");
    // The poll plan below 1339 stops before the Modbus address and Follow Me.
    QTest::newRow("4326 at 1338") << 1338u << 4326u << false;
    QTest::newRow("4334 at 1338") << 1338u << 4334u << false;
    QTest::newRow("4326 at 1339") << 1339u << 4326u << true;
    QTest::newRow("4334 at 1339") << 1339u << 4334u << true;
    QTest::newRow("late in the oldest plan") << 1180u << 4249u << true;
    QTest::newRow("days between bulk: not listed") << 1800u << 4252u << false;
    // A placeholder stands in for a register that is then not read.
    QTest::newRow("4250 at 1730") << 1730u << 4250u << false;
    QTest::newRow("4250 at 1731") << 1731u << 4250u << true;
    QTest::newRow("4248 is listed twice") << 1730u << 4248u << true;
    QTest::newRow("network block") << 1180u << 20490u << true;
    QTest::newRow("version block") << 1180u << 16389u << true;
    QTest::newRow("not listed") << 1800u << 4120u << false;
}

void TestConfigMenuLogic::readMeansReportedByTheController()
{
    QFETCH(quint32, revision);
    QFETCH(uint, reg);
    QFETCH(bool, read);
    const ConfigMenuReply reply = replyFor(ConfigMenuReply::PagesList(revision), revision);
    QCOMPARE(reply.AppRevision(), revision);
    QCOMPARE(reply.Read(reg), read);
    QCOMPARE(reply.Unread({4101, reg}), read ? QList<uint>() : QList<uint>{reg});
}

void TestConfigMenuLogic::replyValues()
{
    const QList<uint> list = ConfigMenuReply::SETTINGS_LIST;
    ConfigPollPlans plans;
    QVERIFY(!ConfigMenuReply::Make(list, {1, 2, 3, 4}, plans));
    QVERIFY(!ConfigMenuReply::Make({}, {}, plans));

    // A signed word comes out in two's complement; a text or nothing as 0.
    const auto reply = ConfigMenuReply::Make({4182, 4130, 20482, 4101}, {qlonglong(-2), 4.9, QStringLiteral("1.2.3.4"), QVariant()}, plans);
    QVERIFY(reply);
    QCOMPARE(reply->Unsigned(0), 0xFFFFFFFEu);
    QCOMPARE(reply->Word(4182), quint16(0xFFFE));
    QCOMPARE(reply->Unsigned(1), 4u);
    QCOMPARE(reply->Unsigned(2), 0u);
    QCOMPARE(reply->Unsigned(3), 0u);
    QCOMPARE(reply->Value(20482).toString(), QStringLiteral("1.2.3.4"));
    QVERIFY(!reply->Lists(4186));
    QCOMPARE(reply->UnsignedValue(4186), 0u);
}

// Scripts of events on register 4186, each a space-separated token:
// "rHEX" a reply read HEX, "sHEX" a write of HEX was dispatched, "a+" / "a-"
// the oldest write still out was answered (accepted / refused).
void TestConfigMenuLogic::sharedWords_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("latest"); // -1: none
    QTest::addColumn<bool>("holding");

    QTest::newRow("nothing yet") << "" << -1 << false;
    QTest::newRow("read") << "r10" << 0x10 << false;
    QTest::newRow("written before any read") << "s4" << 0x4 << true;
    QTest::newRow("a write in flight wins over reads") << "r10 s210 r10 r999" << 0x210 << true;
    QTest::newRow("answered, the cache not refreshed yet") << "r10 s210 a+ r10" << 0x210 << true;
    QTest::newRow("answered and read back") << "r10 s210 a+ r210" << 0x210 << false;
    QTest::newRow("read back, then changed on the controller") << "r10 s210 a+ r210 r1" << 0x1 << false;
    QTest::newRow("answered, then another word read") << "r10 s210 a+ r14" << 0x14 << false;
    QTest::newRow("refused: forgotten") << "r10 s210 a- r10" << 0x10 << false;
    QTest::newRow("two commits build on each other") << "r10 s210 s214 a+ r10" << 0x214 << true;
    QTest::newRow("both answered, stale cache") << "r10 s210 s214 a+ a+ r10" << 0x214 << true;
    QTest::newRow("both answered, read back") << "r10 s210 s214 a+ a+ r214" << 0x214 << false;
    QTest::newRow("the second refused") << "r10 s210 s214 a+ a- r10" << 0x210 << true;
    // A reply read while the write was out shows what it replaced.
    QTest::newRow("changed before the write went out") << "r10 s210 r11 a+ r11" << 0x210 << true;
    QTest::newRow("an answer nobody waits for") << "r10 a+ r12" << 0x12 << false;
}

void TestConfigMenuLogic::sharedWords()
{
    QFETCH(QString, script);
    QFETCH(int, latest);
    QFETCH(bool, holding);

    ConfigMenuSharedWords words;
    QList<quint16> out;
    for (const QString &token : script.split(u' ', Qt::SkipEmptyParts)) {
        const quint16 value = quint16(token.mid(1).toUInt(nullptr, 16));
        if (token.startsWith(u'r')) {
            words.Read(4186, value);
        } else if (token.startsWith(u's')) {
            words.Sent(oneWord(4186, value));
            out.append(value);
        } else {
            words.Answered(oneWord(4186, out.isEmpty() ? 0 : out.takeFirst()), token == QStringLiteral("a+"));
        }
    }
    const std::optional<quint16> got = words.Latest(4186);
    QCOMPARE(got ? int(*got) : -1, latest);
    QCOMPARE(words.Holding(4186), holding);
}

void TestConfigMenuLogic::sharedWordsOfAWideWrite()
{
    ConfigMenuSharedWords words;
    words.Read(4186, 0x0010);
    words.Read(4187, 0x0001);
    words.Read(4207, 3); // not a shared register: not kept
    QVERIFY(!words.Latest(4207));

    // Two words from 4186: 4186 (night reset and waste-not on), then 4187
    // (arc fault on, ground fault off).
    const WritePayload features = VantrelRegisterConversions::FeaturesToRegisters4186_4187(
        false, true, false, false, false, false, true, false, true, false, false, false, false, false, false,
        false, false, false, false, 0x0001, 0x0010);
    words.Sent(features);
    QCOMPARE(words.Latest(4186), std::optional<quint16>(0x0014));
    QCOMPARE(words.Latest(4187), std::optional<quint16>(0x0002));
    words.Sent(VantrelRegisterConversions::ledModeToReg4207(2));
    QVERIFY(!words.Latest(4207));
    words.Answered(features, true);
    words.Read(4186, 0x0014);
    QVERIFY(!words.Holding(4186));
    QVERIFY(words.Holding(4187));

    // One record per device view.
    QObject panel;
    ConfigMenuSharedWords *record = ConfigMenuSharedWords::For(&panel);
    QCOMPARE(ConfigMenuSharedWords::For(&panel), record);
    QObject other;
    QVERIFY(ConfigMenuSharedWords::For(&other) != record);
}

QTEST_GUILESS_MAIN(TestConfigMenuLogic)
#include "tst_ConfigMenuLogic.moc"
