#include <QtTest>

#include <cmath>
#include <limits>

#include "simulator/engine/SimState.h"

using Kind = SimState::FieldKind;
Q_DECLARE_METATYPE(SimState::FieldKind)

class TestSimState : public QObject
{
    Q_OBJECT

private slots:
    void numberText_data();
    void numberText();
    void toWhole_data();
    void toWhole();
    void fieldsByName_data();
    void fieldsByName();
    void everyFieldStartsUnset();
    void keywordFieldKeepsItsName();
    void absentTextDiffersFromEmpty();
    void storesByName_data();
    void storesByName();
    void refusesWrongForms_data();
    void refusesWrongForms();
};

void TestSimState::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 46.0 << "46";
    QTest::newRow("one decimal") << 116.4 << "116.4";
    QTest::newRow("negative") << -1.02 << "-1.02";
    QTest::newRow("long fraction of a product") << 3 * 8.1 << "24.299999999999997";
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("large whole") << 100000.0 << "100000";
    QTest::newRow("small") << 0.000001 << "0.000001";
    QTest::newRow("no exponent when large") << 1e21 << "1000000000000000000000";
    QTest::newRow("no exponent when small") << -1.5e-7 << "-0.00000015";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
}

void TestSimState::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Sim::numberText(value), text);
}

void TestSimState::toWhole_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");
    QTest::newRow("cuts up") << 2.9 << 2;
    QTest::newRow("cuts toward zero") << -2.9 << -2;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0;
    QTest::newRow("wraps past the top") << 2147483648.0 << int(-2147483647 - 1);
    QTest::newRow("wraps past 2^32") << 4294967301.0 << 5;
    QTest::newRow("wraps past the bottom") << -2147483649.0 << 2147483647;
}

void TestSimState::toWhole()
{
    QFETCH(double, value);
    QFETCH(int, whole);
    QCOMPARE(Sim::toWhole(value), whole);
}

void TestSimState::fieldsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    // One or more of every kind, from each group of fields.
    QTest::newRow("modelNum") << "modelNum" << Kind::Text;
    QTest::newRow("MyBatVolts") << "MyBatVolts" << Kind::Text;
    QTest::newRow("NPerstring") << "NPerstring" << Kind::Number;
    QTest::newRow("backlite") << "backlite" << Kind::Number;
    QTest::newRow("it") << "it" << Kind::Whole;
    QTest::newRow("myPassword2") << "myPassword2" << Kind::Untyped;
    QTest::newRow("variableArray") << "variableArray" << Kind::CellTable;
    QTest::newRow("alphabitArray") << "alphabitArray" << Kind::TextList;
    QTest::newRow("hiLite") << "hiLite" << Kind::Record;
    QTest::newRow("timer") << "timer" << Kind::TimerRef;
    QTest::newRow("mSound") << "mSound" << Kind::Sound;
    QTest::newRow("sc") << "sc" << Kind::SoundChannel;
    QTest::newRow("st") << "st" << Kind::SoundSettings;
    QTest::newRow("myBreaker150_down") << "myBreaker150_down" << Kind::Function;
    QTest::newRow("helpSpanMap") << "helpSpanMap" << Kind::HelpMap;
    QTest::newRow("myMC") << "myMC" << Kind::ClipRef;
    QTest::newRow("varYears") << "varYears" << Kind::Number;
    QTest::newRow("long") << "long" << Kind::Number;
    QTest::newRow("myDate") << "myDate" << Kind::Date;
    QTest::newRow("Y") << "Y" << Kind::Number;
    QTest::newRow("decl") << "decl" << Kind::Untyped;
    QTest::newRow("a") << "a" << Kind::Whole;
    QTest::newRow("wireArray") << "wireArray" << Kind::TextTable;
    QTest::newRow("aux2Setup") << "aux2Setup" << Kind::TextTable;
    QTest::newRow("iAux2") << "iAux2" << Kind::Whole;
    QTest::newRow("manuNav") << "manuNav" << Kind::Text;
    QTest::newRow("myTime3") << "myTime3" << Kind::Text;
    QTest::newRow("test23") << "test23" << Kind::Untyped;
    QTest::newRow("source_13F") << "source_13F" << Kind::Number;
    QTest::newRow("myFuncText") << "myFuncText" << Kind::TextList;
    QTest::newRow("mnUnits") << "mnUnits" << Kind::Untyped;
    QTest::newRow("highLight2") << "highLight2" << Kind::Record;
    QTest::newRow("D24") << "D24" << Kind::Whole;
    QTest::newRow("myMCb1") << "myMCb1" << Kind::Untyped;
    QTest::newRow("windStep") << "windStep" << Kind::Number;
}

void TestSimState::fieldsByName()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QVERIFY(SimState::fieldNames().contains(name));
    QCOMPARE(SimState::fieldKind(name), std::optional<Kind>(kind));
}

void TestSimState::everyFieldStartsUnset()
{
    const SimState state;
    const QStringList names = SimState::fieldNames();
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    for (const QString &name : names) {
        const QVariant value = state.field(name);
        switch (*SimState::fieldKind(name)) {
        case Kind::Number:
            QVERIFY2(std::isnan(value.toDouble()), qPrintable(name));
            break;
        case Kind::Whole:
            QVERIFY2(value.toInt() == 0 && value.isValid(), qPrintable(name));
            break;
        case Kind::HelpMap:
            QVERIFY(value.toMap().isEmpty());
            break;
        default:
            QVERIFY2(!value.isValid(), qPrintable(name));
        }
    }
    QVERIFY(!SimState::fieldKind(QStringLiteral("noSuchField")));
    QVERIFY(!state.field(QStringLiteral("noSuchField")).isValid());
}

void TestSimState::keywordFieldKeepsItsName()
{
    SimState state;
    state.long_ = 122.25;
    QCOMPARE(state.field(QStringLiteral("long")).toDouble(), 122.25);
    QVERIFY(state.setField(QStringLiteral("long"), -70.5));
    QCOMPARE(state.long_, -70.5);
    QVERIFY(!SimState::fieldNames().contains(QStringLiteral("long_")));
}

void TestSimState::absentTextDiffersFromEmpty()
{
    SimState state;
    QVERIFY(state.batChemNav != QString());
    QVERIFY(state.batChemNav != QStringLiteral("Yes"));
    QVERIFY(state.setField(QStringLiteral("batChemNav"), QString()));
    QVERIFY(state.batChemNav == QString());
    QVERIFY(state.field(QStringLiteral("batChemNav")).isValid());
    QVERIFY(state.setField(QStringLiteral("batChemNav"), QVariant()));
    QVERIFY(!state.batChemNav.has_value());
    // Comparisons with an unset number are false both ways.
    QVERIFY(!(state.batVolts == 48) && !(state.batVolts < 48) && !(state.batVolts >= 48));
    QVERIFY(Sim::isUnset(state.batVolts));
}

void TestSimState::storesByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("read");
    QTest::newRow("number") << "batVolts" << QVariant(48) << QVariant(48.0);
    QTest::newRow("number unset") << "batVolts" << QVariant() << QVariant(Sim::UNSET);
    QTest::newRow("whole cuts") << "it" << QVariant(2.9) << QVariant(2);
    QTest::newRow("whole negative") << "IP1" << QVariant(-1.5) << QVariant(-1);
    QTest::newRow("text") << "modelNum" << QVariant(QStringLiteral("VANTREL 200")) << QVariant(QStringLiteral("VANTREL 200"));
    QTest::newRow("untyped text") << "myPassword2" << QVariant(QStringLiteral("123")) << QVariant(QStringLiteral("123"));
    QTest::newRow("untyped number") << "myPassword2" << QVariant(123.0) << QVariant(123.0);
    QTest::newRow("text list") << "ledModeArray" << QVariant(QStringList{"OFF", "LED 1"}) << QVariant(QStringList{"OFF", "LED 1"});
    const QVariantList table{QVariant(QStringList{"DIVERSION SLW+", "x", "VOLTS"})};
    QTest::newRow("table") << "aux1Setup" << QVariant(table) << QVariant(table);
    const QVariantList cells{QVariant(QVariantList{0.0, QVariant()}), QVariant(QVariantList{" ", "A"}), QVariant(QVariantList{})};
    QTest::newRow("cells") << "variableArray" << QVariant(cells) << QVariant(cells);
    QTest::newRow("record") << "hiLite" << QVariant(QVariantMap{{"count", 19.0}}) << QVariant(QVariantMap{{"count", 19.0}});
}

void TestSimState::storesByName()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, read);
    SimState state;
    QVERIFY(state.setField(name, stored));
    const QVariant value = state.field(name);
    if (read.typeId() == QMetaType::Double && std::isnan(read.toDouble()))
        QVERIFY(std::isnan(value.toDouble()));
    else
        QCOMPARE(value, read);
}

void TestSimState::refusesWrongForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("number from a word") << "batVolts" << QVariant(QStringLiteral("forty"));
    QTest::newRow("table from a text") << "aux1Setup" << QVariant(QStringLiteral("row"));
    QTest::newRow("function") << "myBreaker150" << QVariant(true);
    QTest::newRow("timer") << "timer" << QVariant(1);
    QTest::newRow("unknown") << "noSuchField" << QVariant(1);
    QTest::newRow("help map") << "helpSpanMap" << QVariant(QVariantMap());
}

void TestSimState::refusesWrongForms()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    SimState state;
    state.batVolts = 24;
    state.aux1Setup = QList<QStringList>{{"A", "B", ""}};
    const QVariant before = state.field(name);
    QVERIFY(!state.setField(name, stored));
    QCOMPARE(state.field(name), before);
}

QTEST_GUILESS_MAIN(TestSimState)
#include "tst_SimState.moc"
