#include <QtTest>

#include <functional>
#include <memory>

#include "modules/TvdTypeConverter.h"
#include "modules/VantrelInfo.h"
#include "modules/VantrelInfoMsgFactory.h"

using Limits = QList<double>;
using ModelMaker = std::function<std::unique_ptr<VantrelInfo>()>;
Q_DECLARE_METATYPE(ModelMaker)

namespace {

Limits limitsOf(const VantrelInfo &m)
{
    return {m.GetMaxVoltage(),  m.GetMinVoltage(),      m.GetMaxCurrent(),     m.GetMinCurrent(),
            double(m.kalvocLimit()), double(m.vbattMax()), double(m.aux1VoltsHigh()), double(m.aux2VoltsHi()),
            double(m.maxWindPowerTable()), double(m.aux1VoltesHiPv()), double(m.aux2VoltsHiPv()),
            double(m.absorbVoltsMax()), double(m.eqVoltsMax())};
}

ModelMaker fromType(const QString &type)
{
    return [type] { return VantrelInfoMsgFactory::Factory(type); };
}

} // namespace

class TestVantrelInfo : public QObject
{
    Q_OBJECT

private slots:
    void factoryPicksTheModel_data();
    void factoryPicksTheModel();
    void modelLimits_data();
    void modelLimits();
    void outputCurrentLimit_data();
    void outputCurrentLimit();
    void typeNames_data();
    void typeNames();
    void modelCodeNames_data();
    void modelCodeNames();
};

void TestVantrelInfo::factoryPicksTheModel_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("revision");

    QTest::newRow("whole register 4101") << "1430" << "150" << 5u;
    QTest::newRow("low byte only") << "251" << "251" << 0u;
    QTest::newRow("200") << "200" << "200" << 0u;
    QTest::newRow("250 rev 1") << "506" << "250" << 1u;
    QTest::newRow("all ones") << "65535" << "Unknown" << 255u;
    QTest::newRow("600 is not a code") << "600" << "Unknown" << 2u;
    QTest::newRow("Unknown text") << "Unknown" << "Unknown" << 0u;
    QTest::newRow("absent") << QString() << "Unknown" << 0u;
    QTest::newRow("empty") << "" << "Unknown" << 0u;
    QTest::newRow("fraction") << "150.7" << "150" << 0u;
    QTest::newRow("spaces") << " 200 " << "200" << 0u;
    QTest::newRow("trailing letters") << "150V" << "Unknown" << 0u;
    QTest::newRow("negative") << "-106" << "150" << 255u; // 0xFF96 after wrapping
    QTest::newRow("upper half ignored") << "65686" << "150" << 0u; // 0x10096
}

void TestVantrelInfo::factoryPicksTheModel()
{
    QFETCH(QString, type);
    const std::unique_ptr<VantrelInfo> model = VantrelInfoMsgFactory::Factory(type);
    QVERIFY(model);
    QTEST(model->name(), "name");
    QTEST(model->HardwareRev(), "revision");
}

void TestVantrelInfo::modelLimits_data()
{
    QTest::addColumn<ModelMaker>("make");
    QTest::addColumn<QString>("name");
    // max V, min V, max A, min A, kalvoc, vbatt max, aux1 hi, aux2 hi, wind max, aux1 hi pv, aux2 hi pv,
    // absorb max, eq max
    QTest::addColumn<Limits>("limits");

    QTest::newRow("150") << fromType("150") << "150"
                         << Limits{150, 0, 60, 0, 151, 72, 211, 211, 151, 225, 225, 100, 100};
    QTest::newRow("200") << fromType("200") << "200"
                         << Limits{200, 0, 60, 0, 201, 72, 261, 261, 201, 225, 225, 100, 100};
    QTest::newRow("250") << fromType("250") << "250"
                         << Limits{250, 0, 60, 0, 251, 72, 311, 311, 251, 350, 350, 100, 100};
    QTest::newRow("250qx") << fromType("251") << "251"
                           << Limits{250, 0, 60, 0, 251, 120, 311, 311, 251, 350, 350, 150, 150};
    QTest::newRow("600") << ModelMaker([] { return std::make_unique<VantrelInfo600>(); }) << "600"
                         << Limits{600, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("unknown") << fromType("Unknown") << "Unknown" << Limits(13, 0);
}

void TestVantrelInfo::modelLimits()
{
    QFETCH(ModelMaker, make);
    const std::unique_ptr<VantrelInfo> model = make();
    QTEST(model->name(), "name");
    QTEST(limitsOf(*model), "limits");
}

void TestVantrelInfo::outputCurrentLimit_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<double>>("volts");
    QTest::addColumn<QList<quint32>>("amps");

    const QList<double> nominal{12, 24, 36, 48, 60, 72, 96, 120};
    QTest::newRow("150") << "150" << nominal << QList<quint32>{96, 94, 86, 86, 86, 86, 0, 0};
    QTest::newRow("200") << "200" << nominal << QList<quint32>{79, 78, 78, 78, 65, 65, 0, 0};
    QTest::newRow("250") << "250" << nominal << QList<quint32>{61, 62, 55, 55, 43, 43, 0, 0};
    QTest::newRow("250qx") << "251" << nominal << QList<quint32>{56, 58, 50, 50, 35, 35, 35, 35};
    QTest::newRow("unknown") << "Unknown" << nominal << QList<quint32>(8, 0);

    QTest::newRow("150 between and outside rows") << "150" << QList<double>{0, 11, 13, 23, 25, 35, 73, -12}
                                                  << QList<quint32>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("200 between rows") << "200" << QList<double>{54, 49, 59} << QList<quint32>{0, 0, 0};
    QTest::newRow("fraction dropped") << "150" << QList<double>{12.9, 24.5, 72.99} << QList<quint32>{96, 94, 86};
    QTest::newRow("250qx row ends") << "251" << QList<double>{121, 59} << QList<quint32>{0, 0};
}

void TestVantrelInfo::outputCurrentLimit()
{
    QFETCH(QString, type);
    QFETCH(QList<double>, volts);
    const std::unique_ptr<VantrelInfo> model = VantrelInfoMsgFactory::Factory(type);
    QList<quint32> amps;
    for (double v : volts)
        amps << model->GetOutputCurrentLimit(v);
    QTEST(amps, "amps");

    const VantrelInfo600 model600;
    for (double v : volts)
        QCOMPARE(model600.GetOutputCurrentLimit(v), 0u);
}

void TestVantrelInfo::typeNames_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("velt");
    QTest::addColumn<QString>("database"); // null: none

    QTest::newRow("150") << "150" << "150VELT" << "vantrel150";
    QTest::newRow("200") << "200" << "200VELT" << "vantrel200";
    QTest::newRow("250") << "250" << "250VELT" << "vantrel250";
    QTest::newRow("600") << "600" << "600VELT" << "vantrel600";
    QTest::newRow("251") << "251" << "251VELT" << "vantrel250qx";
    QTest::newRow("150VELT") << "150VELT" << "Unknown" << "vantrel150Velt";
    QTest::newRow("200VELT") << "200VELT" << "Unknown" << "vantrel200Velt";
    QTest::newRow("250VELT") << "250VELT" << "Unknown" << "vantrel250Velt";
    QTest::newRow("600VELT") << "600VELT" << "Unknown" << "vantrel600Velt";
    QTest::newRow("251VELT") << "251VELT" << "Unknown" << "vantrel250qxVelt";
    QTest::newRow("Unknown") << "Unknown" << "Unknown" << QString();
    QTest::newRow("empty") << "" << "Unknown" << QString();
    QTest::newRow("whole register") << "1430" << "Unknown" << QString();
}

void TestVantrelInfo::typeNames()
{
    QFETCH(QString, type);
    QFETCH(QString, database);
    QTEST(TvdTypeConverter::typeToVelt(type), "velt");
    const std::optional<QString> name = TvdTypeConverter::typeToDatabaseType(type);
    QCOMPARE(name.has_value(), !database.isNull());
    if (name)
        QCOMPARE(*name, database);
}

void TestVantrelInfo::modelCodeNames_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("database");
    QTest::addColumn<quint32>("codeOfDatabase");

    QTest::newRow("150") << 150u << "Vantrel 150V" << "vantrel150" << 150u;
    QTest::newRow("200") << 200u << "Vantrel 200V" << "vantrel200" << 200u;
    QTest::newRow("250") << 250u << "Vantrel 250V" << "vantrel250" << 250u;
    QTest::newRow("600") << 600u << "Vantrel 600V" << "vantrel600" << 600u;
    QTest::newRow("251") << 251u << "Vantrel 250qx" << "vantrel250qx" << 251u;
    QTest::newRow("0") << 0u << "Unknown" << "vantrel150Velt" << 0u;
    QTest::newRow("88") << 88u << "Unknown" << "Vantrel150" << 0u;
    QTest::newRow("1430") << 1430u << "Unknown" << "" << 0u;
}

void TestVantrelInfo::modelCodeNames()
{
    QFETCH(quint32, code);
    QFETCH(QString, database);
    QTEST(TvdTypeConverter::firmwareTypeToString(code), "display");
    QTEST(TvdTypeConverter::databaseTypeToModelCode(database), "codeOfDatabase");
}

QTEST_GUILESS_MAIN(TestVantrelInfo)
#include "tst_VantrelInfo.moc"
