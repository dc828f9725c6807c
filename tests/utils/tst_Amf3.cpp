#include <QtTest>

#include "utils/Amf3.h"

#include <cmath>
#include <limits>
#include <random>

using namespace Amf3;

namespace {
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

Value sampleRecord()
{
    auto device = makeObject("Entry");
    device->set("powerScale", 0);
    device->set("chartStartTimestamp", std::numeric_limits<double>::quiet_NaN());
    device->set("name", "Solar #1");
    device->set("when", Date{1.7e12});
    device->set("bytes", QByteArray("\x00\x01\xff", 3));

    auto devices = makeArray();
    devices->set("1234567", device);
    devices->set("89", device); // the same object twice: an object reference

    auto statics = makeArray();
    for (const char *addr : {"10.0.0.2", "host.local", "10.0.0.2"}) {
        auto e = makeObject("Static");
        e->set("address", addr);
        e->set("enabled", true);
        statics->dense.append(e);
    }

    auto root = makeObject("Settings");
    root->set("devices", devices);
    root->set("statics", statics);
    root->set("count", -268435456);
    root->set("big", 4294967295.0);
    root->set("nothing", Null{});
    root->set("missing", Undefined{});
    root->set("empty", QString());
    return root;
}
} // namespace

class TestAmf3 : public QObject
{
    Q_OBJECT

private slots:
    void writesExactBytes_data();
    void writesExactBytes();
    void roundTrips();
    void honoursReferencesOfOtherWriters();
    void readsOtherKinds();
    void stopsAfterOneValue();
    void rejectsBrokenInput_data();
    void rejectsBrokenInput();
    void survivesEveryTruncationAndRandomMutation();
};

void TestAmf3::writesExactBytes_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("0") << Value(0) << hex("0400");
    QTest::newRow("127") << Value(127) << hex("047f");
    QTest::newRow("128") << Value(128) << hex("048100");
    QTest::newRow("16383") << Value(16383) << hex("04ff7f");
    QTest::newRow("16384") << Value(16384) << hex("04818000");
    QTest::newRow("2^21-1") << Value((1 << 21) - 1) << hex("04ffff7f");
    QTest::newRow("2^21") << Value(1 << 21) << hex("0480c08000");
    QTest::newRow("2^28-1") << Value((1 << 28) - 1) << hex("04bfffffff");
    QTest::newRow("2^28 is a double") << Value(1 << 28) << hex("0541b0000000000000");
    QTest::newRow("-1") << Value(-1) << hex("04ffffffff");
    QTest::newRow("-2^28") << Value(-(1 << 28)) << hex("04c0808000");
    QTest::newRow("-2^28-1 is a double") << Value(-(1 << 28) - 1) << hex("05c1b0000001000000");
    QTest::newRow("fraction") << Value(1.5) << hex("053ff8000000000000");
    QTest::newRow("-0 stays a double") << Value(-0.0) << hex("058000000000000000");
    QTest::newRow("NaN") << Value(std::numeric_limits<double>::quiet_NaN()) << hex("057ff8000000000000");
    QTest::newRow("true") << Value(true) << hex("03");
    QTest::newRow("false") << Value(false) << hex("02");
    QTest::newRow("null") << Value(Null{}) << hex("01");
    QTest::newRow("undefined") << Value(Undefined{}) << hex("00");
    QTest::newRow("empty string") << Value(QString()) << hex("0601");
    QTest::newRow("string") << Value("ab") << hex("06056162");
    QTest::newRow("utf-8 string") << Value(QStringLiteral("°C")) << hex("0607c2b043");
    QTest::newRow("date") << Value(Date{0}) << hex("08010000000000000000");
    QTest::newRow("date 2026-01-01") << Value(Date{1767225600000.0}) << hex("08014279b76daa800000");
    QTest::newRow("byte array") << Value(QByteArray("\x01\x02", 2)) << hex("0c050102");

    {
        auto a = makeArray();
        a->dense = {Value("ab"), Value("ab"), Value(QString()), Value(QString())};
        // The second "ab" is a reference; the empty string never is.
        QTest::newRow("repeated strings") << Value(a) << hex("0909" "01" "06056162" "0600" "0601" "0601");
    }
    {
        auto a = makeArray();
        a->set("1234567", true);
        a->set("12345678", 7);
        QTest::newRow("sparse array by device id")
            << Value(a) << hex("0901" "0f31323334353637" "03" "113132333435363738" "0407" "01");
    }
    {
        auto o1 = makeObject("C");
        o1->set("a", 1);
        auto o2 = makeObject("C");
        o2->set("a", 2);
        auto a = makeArray();
        a->dense = {Value(o1), Value(o2), Value(o1)};
        // Second object: a traits reference; third: an object reference.
        QTest::newRow("traits and object references")
            << Value(a) << hex("0907" "01" "0a13034303610401" "0a010402" "0a02");
    }
    {
        // Two layouts whose member names would run together the same way.
        auto o1 = makeObject("C");
        o1->sealed = {{QStringLiteral("a") + QChar(0) + QStringLiteral("b"), Value(1)}};
        auto o2 = makeObject("C");
        o2->sealed = {{"a", Value(1)}, {"b", Value(2)}};
        auto a = makeArray();
        a->dense = {Value(o1), Value(o2)};
        QTest::newRow("different traits are not referenced")
            << Value(a) << hex("0905" "01" "0a13" "0343" "0761006204" "01" "0a23" "00" "0361" "0362" "0401" "0402");
    }
    {
        auto o = makeObject();
        o->dynamic = true;
        o->dynamicMembers = {{"x", Value(3)}};
        QTest::newRow("dynamic anonymous object") << Value(o) << hex("0a0b" "01" "0378" "0403" "01");
    }
}

void TestAmf3::writesExactBytes()
{
    QFETCH(Value, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encode(value).toHex(), bytes.toHex());

    const DecodeResult back = decode(bytes);
    QVERIFY2(back.value.has_value(), qPrintable(back.error));
    QCOMPARE(back.consumed, bytes.size());
    QVERIFY(*back.value == value);
}

void TestAmf3::roundTrips()
{
    const Value record = sampleRecord();
    const QByteArray bytes = encode(record);
    const DecodeResult back = decode(bytes);
    QVERIFY2(back.value.has_value(), qPrintable(back.error));
    QVERIFY(*back.value == record);

    const ObjectPtr root = back.value->toObject();
    QVERIFY(root);
    QCOMPARE(root->className, QStringLiteral("Settings"));
    const ArrayPtr devices = root->value("devices").toArray();
    QVERIFY(devices && devices->find("1234567"));
    const ObjectPtr device = devices->find("1234567")->toObject();
    QVERIFY(std::isnan(device->value("chartStartTimestamp").toNumber()));
    // A reference reads back as the very same object.
    QCOMPARE(devices->find("89")->toObject().get(), device.get());
    const ArrayPtr statics = root->value("statics").toArray();
    QCOMPARE(statics->dense.size(), 3);
    QCOMPARE(statics->dense.at(1).toObject()->value("address").toString(), QStringLiteral("host.local"));
    QCOMPARE(root->value("big").toNumber(), 4294967295.0);
    QVERIFY(root->value("missing").isUndefined());
}

void TestAmf3::honoursReferencesOfOtherWriters()
{
    // Written by hand as another writer may: a dynamic typed object whose
    // second member refers back to the first string, an array holding the
    // object twice (object reference) and a second object by traits reference.
    const QByteArray bytes = hex("0905" "01"
                                 "0a1b" "0354" "036b" "0607766f6c" "0373" "0604" "01"
                                 "0a01" "0606" "0376" "0604" "01");
    const DecodeResult r = decode(bytes);
    QVERIFY2(r.value.has_value(), qPrintable(r.error));
    const ArrayPtr a = r.value->toArray();
    QCOMPARE(a->dense.size(), 2);
    const ObjectPtr first = a->dense.at(0).toObject();
    QCOMPARE(first->className, QStringLiteral("T"));
    QCOMPARE(first->value("k").toString(), QStringLiteral("vol"));
    QCOMPARE(first->value("s").toString(), QStringLiteral("vol"));
    const ObjectPtr second = a->dense.at(1).toObject();
    QCOMPARE(second->className, QStringLiteral("T"));
    QCOMPARE(second->value("k").toString(), QStringLiteral("s"));
    QCOMPARE(second->value("v").toString(), QStringLiteral("vol"));
}

void TestAmf3::readsOtherKinds()
{
    // Vector of int, then an ArrayCollection wrapping an array, in one array.
    const QByteArray bytes = hex("0905" "01"
                                 "0d05" "00" "ffffffff" "00000002"
                                 "0a07" "43" "666c65782e6d6573736167696e672e696f2e4172726179436f6c6c656374696f6e"
                                 "0903" "01" "0405");
    const DecodeResult r = decode(bytes);
    QVERIFY2(r.value.has_value(), qPrintable(r.error));
    const ArrayPtr outer = r.value->toArray();
    QCOMPARE(outer->dense.at(0).toArray()->dense, (QList<Value>{Value(-1), Value(2)}));
    const ObjectPtr collection = outer->dense.at(1).toObject();
    QCOMPARE(collection->value("source").toArray()->dense, QList<Value>{Value(5)});
}

void TestAmf3::stopsAfterOneValue()
{
    const DecodeResult r = decode(hex("0405" "ffffff"));
    QVERIFY(r.value.has_value());
    QCOMPARE(r.consumed, 2);
    QCOMPARE(r.value->toNumber(), 5.0);
}

void TestAmf3::rejectsBrokenInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unknown marker") << hex("12");
    QTest::newRow("short double") << hex("053ff8");
    QTest::newRow("string longer than data") << hex("067f61");
    QTest::newRow("string reference out of range") << hex("0602");
    QTest::newRow("object reference out of range") << hex("0a02");
    QTest::newRow("traits reference out of range") << hex("0a05");
    QTest::newRow("huge dense count") << hex("09ffffffff01");
    QTest::newRow("huge sealed count") << hex("0affffffff");
    QTest::newRow("huge vector") << hex("0fffffffff00");
    QTest::newRow("unknown externalizable") << hex("0a07" "0358");
    QTest::newRow("unterminated named part") << hex("0901" "0378" "0401");
    // References back into a value still being read make cycles.
    QTest::newRow("array holding itself") << hex("0903" "01" "0900");
    QTest::newRow("object member naming its object") << hex("0a0b" "01" "0378" "0a00" "01");
    QTest::newRow("cycle through a nested array") << hex("0903" "01" "0903" "01" "0900");
    QByteArray deep;
    for (int i = 0; i < 400; ++i)
        deep += hex("0903" "01");
    QTest::newRow("nested too deeply") << deep;
}

void TestAmf3::rejectsBrokenInput()
{
    QFETCH(QByteArray, bytes);
    const DecodeResult r = decode(bytes);
    QVERIFY(!r.value.has_value());
    QVERIFY(!r.error.isEmpty());
}

void TestAmf3::survivesEveryTruncationAndRandomMutation()
{
    const QByteArray bytes = encode(sampleRecord());
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        const DecodeResult r = decode(QByteArrayView(bytes).first(n));
        QVERIFY2(!r.value.has_value(), qPrintable(QStringLiteral("prefix %1 decoded").arg(n)));
    }
    std::mt19937 rng(20261227);
    for (int round = 0; round < 4000; ++round) {
        QByteArray m = bytes;
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e)
            m[qsizetype(rng() % quint32(m.size()))] = char(rng());
        const DecodeResult r = decode(m);
        QVERIFY(r.value.has_value() || !r.error.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestAmf3)
#include "tst_Amf3.moc"
