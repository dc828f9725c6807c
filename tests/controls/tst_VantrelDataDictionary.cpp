#include <QtTest>

#include "controls/VantrelDataDictionary.h"
#include "errors/UnknownRegisterError.h"

using Stores = QList<QPair<uint, QString>>;
Q_DECLARE_METATYPE(Stores)

namespace {
QString word(int high, int low) { return QString::number((high << 8) | low); }

void store(VantrelDataDictionary &d, const Stores &stores)
{
    for (const auto &[reg, value] : stores)
        QVERIFY(d.WriteRawValue(reg, value));
}
} // namespace

class TestVantrelDataDictionary : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void leavesOutRegistersOfNoRegion();
    void failsWholeReadOnRegisterWithoutEntry_data();
    void failsWholeReadOnRegisterWithoutEntry();
    void storesWholeListOrNothing();
    void storesTextsAsLow16Bits_data();
    void storesTextsAsLow16Bits();
    void namesRegisters_data();
    void namesRegisters();
    void tablesHaveTheirEntries();
    void validity();
    void tellsTheChangedWords_data();
    void tellsTheChangedWords();
    void namesTheWordsAReadTakes();
};

void TestVantrelDataDictionary::decodes_data()
{
    QTest::addColumn<Stores>("stores");
    QTest::addColumn<uint>("reg");
    QTest::addColumn<QVariant>("expected");

    // Fresh cache: every word zero.
    QTest::newRow("fresh tenths") << Stores{} << 4115u << QVariant(0.0);
    QTest::newRow("fresh unit name") << Stores{} << 4210u << QVariant(QString());
    QTest::newRow("fresh MAC") << Stores{} << 4106u << QVariant(QStringLiteral("00:00:00:00:00:00"));
    QTest::newRow("fresh IP") << Stores{} << 4109u << QVariant(QStringLiteral("0.0.0.0"));
    QTest::newRow("fresh date") << Stores{} << 4102u << QVariant(QStringLiteral("0.0.0"));
    QTest::newRow("fresh above short plan") << Stores{} << 4283u << QVariant(0);
    QTest::newRow("fresh 4371") << Stores{} << 4371u << QVariant(0.0);

    // One-word values: unsigned for "uint", signed for "Number".
    QTest::newRow("uint word") << Stores{{4101, "-1"}} << 4101u << QVariant(65535);
    QTest::newRow("signed word") << Stores{{4119, "-1"}} << 4119u << QVariant(-1.0);
    QTest::newRow("signed tenths") << Stores{{4117, "-1"}} << 4117u << QVariant(-0.1);
    QTest::newRow("signed tenths positive") << Stores{{4115, "512"}} << 4115u << QVariant(51.2);
    QTest::newRow("unsigned tenths") << Stores{{4192, "65535"}} << 4192u << QVariant(6553.5);

    // High byte only.
    QTest::newRow("charge stage") << Stores{{4120, word(4, 3)}} << 4120u << QVariant(4);
    QTest::newRow("charge stage 1027") << Stores{{4120, "1027"}} << 4120u << QVariant(4);
    QTest::newRow("charge stage top bit") << Stores{{4120, "-1"}} << 4120u << QVariant(255);

    // Two-word values: high word from the next register, read as signed 32.
    QTest::newRow("dword negative") << Stores{{4129, "65535"}, {4128, "65534"}} << 4128u << QVariant(-2);
    QTest::newRow("dword high bit") << Stores{{4370, "65535"}, {4369, "65531"}} << 4369u << QVariant(-5);
    QTest::newRow("dword device id") << Stores{{4112, "3"}, {4111, "4660"}} << 4111u
                                     << QVariant(3 * 65536 + 4660);
    QTest::newRow("dword version block") << Stores{{16388, "0"}, {16387, "1339"}} << 16387u << QVariant(1339);
    QTest::newRow("dword tenths all ones") << Stores{{4127, "65535"}, {4126, "65535"}} << 4126u
                                           << QVariant(429496729.5);
    QTest::newRow("dword tenths") << Stores{{4127, "0"}, {4126, "12345"}} << 4126u << QVariant(1234.5);
    QTest::newRow("dword tenths high word") << Stores{{4127, "1"}, {4126, "0"}} << 4126u << QVariant(6553.6);

    // Texts.
    QTest::newRow("date") << Stores{{4103, word(12, 31)}, {4102, "2012"}} << 4102u
                          << QVariant(QStringLiteral("31.12.2012"));
    QTest::newRow("MAC") << Stores{{4108, word(0x00, 0x12)}, {4107, word(0xAB, 0xCD)}, {4106, word(0x0A, 0xFF)}}
                         << 4106u << QVariant(QStringLiteral("00:12:AB:CD:0A:FF"));
    QTest::newRow("unit IP, high byte first") << Stores{{4110, word(192, 168)}, {4109, word(1, 10)}} << 4109u
                                              << QVariant(QStringLiteral("192.168.1.10"));
    QTest::newRow("network IP, low byte first") << Stores{{20482, word(168, 192)}, {20483, word(10, 1)}} << 20482u
                                                << QVariant(QStringLiteral("192.168.1.10"));
    QTest::newRow("secondary DNS") << Stores{{20490, word(8, 8)}, {20491, word(4, 4)}} << 20490u
                                   << QVariant(QStringLiteral("8.8.4.4"));
    QTest::newRow("unit name") << Stores{{4210, word('o', 'S')}, {4211, word('a', 'l')}, {4212, word(' ', 'r')},
                                         {4213, word('1', '#')}}
                               << 4210u << QVariant(QStringLiteral("Solar #1"));
    QTest::newRow("unit name zero byte skipped")
        << Stores{{4210, word(0, 'A')}, {4211, word('C', 'B')}} << 4210u << QVariant(QStringLiteral("ABC"));
    QTest::newRow("unit name latin-1") << Stores{{4210, word(0, 0xE9)}} << 4210u << QVariant(QStringLiteral("é"));
}

void TestVantrelDataDictionary::decodes()
{
    QFETCH(Stores, stores);
    QFETCH(uint, reg);
    QFETCH(QVariant, expected);

    VantrelDataDictionary d;
    store(d, stores);
    const QVariantList values = d.ReadValues({reg});
    QCOMPARE(values.size(), 1);
    const QVariant &v = values.first();
    if (expected.typeId() == QMetaType::QString) {
        QCOMPARE(v.typeId(), QMetaType::QString);
        QCOMPARE(v.toString(), expected.toString());
    } else if (expected.typeId() == QMetaType::Double) {
        QCOMPARE(v.typeId(), QMetaType::Double);
        QCOMPARE(v.toDouble(), expected.toDouble());
    } else {
        QCOMPARE(v.typeId(), QMetaType::LongLong);
        QCOMPARE(v.toLongLong(), expected.toLongLong());
    }
}

void TestVantrelDataDictionary::leavesOutRegistersOfNoRegion()
{
    VantrelDataDictionary d;
    store(d, {{4115, "125"}, {4116, "300"}});

    // 4384 has the main region's key but lies after its last register.
    const QVariantList values = d.ReadValues({4115, 4384, 4116});
    QCOMPARE(values.size(), 2);
    QCOMPARE(values.at(0).toDouble(), 12.5);
    QCOMPARE(values.at(1).toDouble(), 30.0);

    QVERIFY(d.ReadValues({4387}).isEmpty());
    QVERIFY(d.ReadValues({41010}).isEmpty());
    QVERIFY(d.ReadValues({16384}).isEmpty());
    QVERIFY(d.ReadValues({20492}).isEmpty());
    QVERIFY(d.ReadValues({}).isEmpty());

    QCOMPARE(VantrelDataDictionary::UnreadableRegisters({4115, 4384, 4103, 16387, 1}),
             (QList<uint>{4384, 4103, 1}));
}

void TestVantrelDataDictionary::failsWholeReadOnRegisterWithoutEntry_data()
{
    QTest::addColumn<QList<uint>>("registers");
    QTest::newRow("date's second word") << QList<uint>{4115, 4103, 4116};
    QTest::newRow("device id high word") << QList<uint>{4112};
    QTest::newRow("unused register") << QList<uint>{4105};
    QTest::newRow("version high word") << QList<uint>{16388};
    QTest::newRow("network address second word") << QList<uint>{20483};
}

void TestVantrelDataDictionary::failsWholeReadOnRegisterWithoutEntry()
{
    QFETCH(QList<uint>, registers);
    VantrelDataDictionary d;
    QVERIFY_THROWS_EXCEPTION(UnknownRegisterError, d.ReadValues(registers));
}

void TestVantrelDataDictionary::storesWholeListOrNothing()
{
    VantrelDataDictionary d;
    QStringList values;
    for (int i = 0; i < 83; ++i)
        values << QString::number(i + 1);

    QVERIFY(d.WriteRawValues(4301, values));
    QCOMPARE(d.ReadValues({4301, 4383}), (QVariantList{1, 83}));

    // One more would run past 4383: nothing stored, the old words stay.
    QStringList tooMany(84, QStringLiteral("7"));
    QVERIFY(!d.WriteRawValues(4301, tooMany));
    QCOMPARE(d.ReadValues({4301, 4383}), (QVariantList{1, 83}));

    const quint16 words[] = {7, 7};
    QVERIFY(!d.WriteRawWords(4383, words));
    QVERIFY(d.WriteRawWords(4382, words));
    QCOMPARE(d.ReadValues({4382, 4383}), (QVariantList{7, 7}));

    // 16384 has the version block's key but lies before its first register.
    QVERIFY(!d.WriteRawValues(16384, {"1"}));
    QVERIFY(!d.WriteRawValues(100, {"1"}));
    QVERIFY(!d.WriteRawValue(4384, "1"));
    QVERIFY(d.WriteRawValues(16385, QStringList(6, "2")));
    QVERIFY(!d.WriteRawValues(16385, QStringList(7, "2")));
    QVERIFY(d.WriteRawValues(20481, QStringList(11, "3")));
    QVERIFY(!d.WriteRawValues(20481, QStringList(12, "3")));
}

void TestVantrelDataDictionary::storesTextsAsLow16Bits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("word");
    QTest::newRow("minus one") << "-1" << 65535LL;
    QTest::newRow("all ones") << "65535" << 65535LL;
    QTest::newRow("wraps") << "65536" << 0LL;
    QTest::newRow("low bits kept") << "70000" << 4464LL;
    QTest::newRow("fraction cut") << "1.9" << 1LL;
    QTest::newRow("negative fraction cut toward zero") << "-1.9" << 65535LL;
    QTest::newRow("empty") << "" << 0LL;
    QTest::newRow("not a number") << "abc" << 0LL;
    QTest::newRow("most negative") << "-32768" << 32768LL;
}

void TestVantrelDataDictionary::storesTextsAsLow16Bits()
{
    QFETCH(QString, text);
    QFETCH(qlonglong, word);
    VantrelDataDictionary d;
    QVERIFY(d.WriteRawValue(4101, "12345"));
    QVERIFY(d.WriteRawValue(4101, text));
    QCOMPARE(d.ReadValues({4101}).first().toLongLong(), word);
}

void TestVantrelDataDictionary::namesRegisters_data()
{
    QTest::addColumn<uint>("reg");
    QTest::addColumn<bool>("hasName");
    QTest::addColumn<QString>("name");
    QTest::newRow("battery voltage") << 4115u << true << "Battery Voltage";
    QTest::newRow("app_rev") << 16387u << true << "app_rev";
    QTest::newRow("network IP") << 20482u << true << "IP Address";
    QTest::newRow("outside region") << 4384u << true << "UNIT_Reserved";
    QTest::newRow("empty name") << 4123u << true << "";
    QTest::newRow("shared name") << 4272u << true << "RestartTimerms";
    QTest::newRow("no entry") << 4103u << false << QString();
    QTest::newRow("no region") << 1u << false << QString();
}

void TestVantrelDataDictionary::namesRegisters()
{
    QFETCH(uint, reg);
    QFETCH(bool, hasName);
    QFETCH(QString, name);
    const std::optional<QString> got = VantrelDataDictionary::GetNameByRegister(reg);
    QCOMPARE(got.has_value(), hasName);
    if (hasName)
        QCOMPARE(*got, name);
}

void TestVantrelDataDictionary::tablesHaveTheirEntries()
{
    QCOMPARE(RegisterTables::main().size(), 215);
    QCOMPARE(RegisterTables::version().size(), 4);
    QCOMPARE(RegisterTables::network().size(), 6);

    // Every entry but 4384 is readable, and decodes even with all bits set.
    QList<uint> all;
    for (const auto *table : {&RegisterTables::main(), &RegisterTables::version(), &RegisterTables::network()})
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            if (it.key() != 4384)
                all.append(it.key());
    QCOMPARE(VantrelDataDictionary::UnreadableRegisters(all), QList<uint>{});

    VantrelDataDictionary d;
    QVERIFY(d.WriteRawValues(4101, QStringList(283, "-1")));
    QVERIFY(d.WriteRawValues(16385, QStringList(6, "-1")));
    QVERIFY(d.WriteRawValues(20481, QStringList(11, "-1")));
    const QVariantList values = d.ReadValues(all);
    QCOMPARE(values.size(), all.size());
    for (const QVariant &v : values)
        QVERIFY(v.isValid());

    // The words behind multi-word entries and the unused registers have none.
    const QList<uint> withoutEntry = {4103, 4107, 4108, 4110, 4112, 4127, 4129, 4161, 4211, 4212, 4213,
                                      4215, 4217, 4241, 4258, 4265, 4279, 4322, 4324, 4329, 4366, 4368,
                                      4370, 16388, 16390, 20483, 20485, 20487, 20489, 20491, 4105, 4113,
                                      4136, 4144, 4145, 4170, 4171, 4180, 4184, 4185, 4208, 4209, 4227,
                                      4228, 4229, 4230, 4232, 4233, 4234, 4235, 4242, 4243, 4254, 4255,
                                      4256, 4259, 4260, 4261, 4262, 4263, 4267, 4268, 4269, 4270, 4271,
                                      4274, 4277, 4356, 4357, 4358, 4359, 4360, 4361, 4362, 4363, 4364};
    QCOMPARE(VantrelDataDictionary::UnreadableRegisters(withoutEntry), withoutEntry);
    // With the entries they make up every register of the three regions.
    QCOMPARE(all.size() + withoutEntry.size(), 283 + 6 + 11);
}

void TestVantrelDataDictionary::validity()
{
    VantrelDataDictionary d;
    QVERIFY(!d.DataValid());
    d.Validate();
    QVERIFY(d.DataValid());
    d.Invalidate();
    QVERIFY(!d.DataValid());
}

using Words = QList<quint16>;
using Change = QPair<uint, uint>;

void TestVantrelDataDictionary::tellsTheChangedWords_data()
{
    QTest::addColumn<uint>("first");
    QTest::addColumn<Words>("words");
    QTest::addColumn<QList<Change>>("told");
    // Over 4115..4121, which hold 1..7 before each row.
    QTest::newRow("same words") << 4115u << Words{1, 2, 3, 4, 5, 6, 7} << QList<Change>{};
    QTest::newRow("one word") << 4115u << Words{1, 2, 3, 9, 5, 6, 7} << QList<Change>{{4118, 4118}};
    QTest::newRow("first and last, same between")
        << 4115u << Words{8, 2, 3, 4, 5, 6, 9} << QList<Change>{{4115, 4121}};
    QTest::newRow("within a longer write") << 4114u << Words{0, 1, 2, 8, 8, 5} << QList<Change>{{4117, 4118}};
    QTest::newRow("past the region") << 4380u << Words(5, 1) << QList<Change>{};
    QTest::newRow("empty") << 4115u << Words{} << QList<Change>{};
}

void TestVantrelDataDictionary::tellsTheChangedWords()
{
    QFETCH(uint, first);
    QFETCH(Words, words);
    QFETCH(QList<Change>, told);
    VantrelDataDictionary d;
    const quint16 before[] = {1, 2, 3, 4, 5, 6, 7};
    QVERIFY(d.WriteRawWords(4115, before));
    QList<Change> seen;
    d.SetChangeListener([&](uint a, uint b) { seen.append({a, b}); });
    d.WriteRawWords(first, std::span<const quint16>(words.constData(), size_t(words.size())));
    QCOMPARE(seen, told);

    // Numerals are stored, and told, the same way.
    seen.clear();
    QStringList texts;
    for (quint16 w : before)
        texts << QString::number(w);
    d.WriteRawValues(4115, texts);
    d.WriteRawValues(4115, texts);
    QCOMPARE(seen.size(), told.isEmpty() ? 0 : 1);
}

void TestVantrelDataDictionary::namesTheWordsAReadTakes()
{
    // A word value, a double word (high word next), a text of four words, a
    // dotted address of two; outside every region only the register itself.
    QCOMPARE(VantrelDataDictionary::WordsRead({4119, 16387, 4210, 20482, 100}),
             (QList<uint>{4119, 16387, 16388, 4210, 4211, 4212, 4213, 20482, 20483, 100}));
    QCOMPARE(VantrelDataDictionary::WordsRead({4210, 4211}), (QList<uint>{4210, 4211, 4212, 4213}));
}

QTEST_GUILESS_MAIN(TestVantrelDataDictionary)
#include "tst_VantrelDataDictionary.moc"
