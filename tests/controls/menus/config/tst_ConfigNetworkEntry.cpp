// What the Tech page's address and port fields accept, without widgets.

#include <QtTest>

#include "controls/menus/config/ConfigNetworkEntry.h"

using ConfigNetworkEntry::Octets;

class TestConfigNetworkEntry : public QObject
{
    Q_OBJECT

private slots:
    void filterWhileTyping_data();
    void filterWhileTyping();
    void addresses_data();
    void addresses();
    void ports_data();
    void ports();
};

void TestConfigNetworkEntry::filterWhileTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("leading zeros") << "010.001.0.00" << "10.1.0.0";
    QTest::newRow("a fifth number") << "1.2.3.4.5" << "1.2.3.4";
    QTest::newRow("trailing dot being typed") << "192.168." << "192.168.";
    QTest::newRow("empty numbers stay") << "1..3" << "1..3";
    // Left for the check to name, not quietly made 255.
    QTest::newRow("above 255") << "300.1.2.3" << "300.1.2.3";
    QTest::newRow("other characters") << " 1a.2,3" << "1.23";
    QTest::newRow("empty") << "" << "";
}

void TestConfigNetworkEntry::filterWhileTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(ConfigNetworkEntry::FilterAddress(typed), kept);
    // Filtering twice changes nothing more.
    QCOMPARE(ConfigNetworkEntry::FilterAddress(kept), kept);
}

void TestConfigNetworkEntry::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("octets");
    QTest::addColumn<QString>("why");

    QTest::newRow("an address") << "192.168.1.20" << true << QList<int>{192, 168, 1, 20} << QString();
    QTest::newRow("limits") << "0.0.255.255" << true << QList<int>{0, 0, 255, 255} << QString();
    QTest::newRow("leading zeros") << "010.001.000.7" << true << QList<int>{10, 1, 0, 7} << QString();
    // Each of these would spill into a neighbour or zero half an address.
    QTest::newRow("256") << "192.168.1.256" << false << QList<int>{} << "has 256, which is above 255";
    QTest::newRow("many digits") << "1.2.3.00000300" << false << QList<int>{} << "has 300, which is above 255";
    QTest::newRow("three numbers") << "192.168.1" << false << QList<int>{} << "has 3 numbers, not 4";
    QTest::newRow("five numbers") << "1.2.3.4.5" << false << QList<int>{} << "has 5 numbers, not 4";
    QTest::newRow("empty number") << "192..1.20" << false << QList<int>{} << "lacks its number 2 of 4";
    QTest::newRow("trailing dot") << "192.168.1." << false << QList<int>{} << "lacks its number 4 of 4";
    QTest::newRow("not a number") << "192.168.1.2x" << false << QList<int>{} << "has \"2x\", which is not a whole number";
    QTest::newRow("negative") << "192.168.-1.2" << false << QList<int>{}
                              << "has \"-1\", which is not a whole number";
    QTest::newRow("empty") << "" << false << QList<int>{} << "is empty";
    QTest::newRow("placeholder text") << "SYNCHRONIZING" << false << QList<int>{} << "is not four numbers joined by dots";
}

void TestConfigNetworkEntry::addresses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QList<int>, octets);
    QFETCH(QString, why);

    QString reason = QStringLiteral("untouched");
    const std::optional<Octets> parsed = ConfigNetworkEntry::ParseAddress(text, &reason);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid) {
        QCOMPARE(reason, why);
        return;
    }
    QCOMPARE(reason, QStringLiteral("untouched"));
    QCOMPARE((QList<int>{(*parsed)[0], (*parsed)[1], (*parsed)[2], (*parsed)[3]}), octets);
}

void TestConfigNetworkEntry::ports_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port"); // 0: refused

    QTest::newRow("leading zero") << "0502" << 502;
    QTest::newRow("highest") << "65535" << 65535;
    QTest::newRow("lowest") << "1" << 1;
    // Each of these would leave the controller where nothing reaches it.
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("above 65535") << "65536" << 0;
    QTest::newRow("many digits") << "0000000000502" << 502;
    QTest::newRow("far too large") << "999999999999999" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not digits") << "50 2" << 0;
}

void TestConfigNetworkEntry::ports()
{
    QFETCH(QString, text);
    QFETCH(int, port);

    QString why;
    const std::optional<quint16> parsed = ConfigNetworkEntry::ParsePort(text, &why);
    QCOMPARE(parsed.has_value(), port != 0);
    if (parsed)
        QCOMPARE(int(*parsed), port);
    else
        QVERIFY2(why.startsWith(QStringLiteral("The MODBUS Port")), qPrintable(why));
}

QTEST_MAIN(TestConfigNetworkEntry)
#include "tst_ConfigNetworkEntry.moc"
