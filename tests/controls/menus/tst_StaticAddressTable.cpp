#include <QtTest>

#include "controls/menus/StaticAddressTable.h"

namespace {

StaticAddressEntry entry(const QString &address, const QString &port, std::optional<bool> enabled = std::nullopt)
{
    return StaticAddressEntry{address, port, enabled};
}

QStringList keys(const StaticAddressTable::Table &table)
{
    QStringList out;
    for (const StaticAddressEntry &e : table.value_or(QList<StaticAddressEntry>()))
        out << StaticAddressTable::Key(e.ipAddress, e.port);
    return out;
}

} // namespace

class tst_StaticAddressTable : public QObject
{
    Q_OBJECT

private slots:
    void addChecksBeforeAppending_data();
    void addChecksBeforeAppending();
    void addKeepsTextsAndDuplicates();
    void removeDeletesEveryMatch();
    void toggleFlipsOneRow();
    void indexOfFindsFirstMatch();
};

void tst_StaticAddressTable::addChecksBeforeAppending_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("error");

    const QString empty = StaticAddressTable::EMPTY_FIELD_ERROR;
    const QString badAddress = StaticAddressTable::ADDRESS_ERROR;
    const QString badPort = StaticAddressTable::PORT_ERROR;

    QTest::newRow("ipv4") << "10.0.0.7" << "502" << QString();
    QTest::newRow("ipv4 edges") << "0.0.0.0" << "1" << QString();
    QTest::newRow("ipv4 top") << "255.255.255.255" << "65535" << QString();
    QTest::newRow("host name") << "vantrel.example.com" << "502" << QString();
    QTest::newRow("dyndns with digits and hyphens") << "my-site2.dyndns.org" << "8502" << QString();
    QTest::newRow("single label") << "controller" << "502" << QString();
    QTest::newRow("fully qualified") << "vantrel.example.com." << "502" << QString();
    QTest::newRow("port with leading zero") << "10.0.0.7" << "0502" << QString();

    QTest::newRow("empty address") << "" << "502" << empty;
    QTest::newRow("empty port") << "10.0.0.7" << "" << empty;
    QTest::newRow("both empty") << "" << "" << empty;
    // An empty field is named first even when the other is bad too.
    QTest::newRow("empty port, bad address") << "bad address" << "" << empty;

    QTest::newRow("octet too large") << "10.0.0.256" << "502" << badAddress;
    QTest::newRow("three octets") << "10.0.7" << "502" << badAddress;
    QTest::newRow("five octets") << "10.0.0.7.1" << "502" << badAddress;
    QTest::newRow("empty octet") << "10..0.7" << "502" << badAddress;
    QTest::newRow("octal-looking octet") << "10.0.0.010" << "502" << badAddress;
    QTest::newRow("leading blank") << " 10.0.0.7" << "502" << badAddress;
    QTest::newRow("trailing blank") << "vantrel.local " << "502" << badAddress;
    QTest::newRow("inner blank") << "van trel" << "502" << badAddress;
    QTest::newRow("with a port") << "10.0.0.7:502" << "502" << badAddress;
    QTest::newRow("url") << "http://vantrel.example.com" << "502" << badAddress;
    QTest::newRow("ipv6") << "fe80::1" << "502" << badAddress;
    QTest::newRow("underscore") << "van_trel.local" << "502" << badAddress;
    QTest::newRow("hyphen at label start") << "-vantrel.local" << "502" << badAddress;
    QTest::newRow("hyphen at label end") << "vantrel-.local" << "502" << badAddress;
    QTest::newRow("empty label") << "vantrel..local" << "502" << badAddress;
    QTest::newRow("all-digit last label") << "10.0.0.7a.5" << "502" << badAddress;
    QTest::newRow("label over 63") << QString(64, QLatin1Char('a')) + ".local" << "502" << badAddress;
    QTest::newRow("name over 253") << QStringList(51, QStringLiteral("abcd")).join('.') << "502" << badAddress;
    QTest::newRow("non-ascii") << QStringLiteral("b\u00e4r.local") << "502" << badAddress;

    QTest::newRow("port zero") << "10.0.0.7" << "0" << badPort;
    QTest::newRow("port too large") << "10.0.0.7" << "65536" << badPort;
    QTest::newRow("port not a number") << "10.0.0.7" << "50x2" << badPort;
    QTest::newRow("port negative") << "10.0.0.7" << "-502" << badPort;
    QTest::newRow("port signed") << "10.0.0.7" << "+502" << badPort;
    QTest::newRow("port with blank") << "10.0.0.7" << " 502" << badPort;
    QTest::newRow("port too long") << "10.0.0.7" << "000502" << badPort;
    QTest::newRow("port full-width digits") << "10.0.0.7" << QStringLiteral("\uff15\uff10\uff12") << badPort;
}

// A refused entry leaves the table as it was, except that an absent table
// becomes an empty one.
void tst_StaticAddressTable::addChecksBeforeAppending()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, error);

    StaticAddressTable::Table absent;
    QCOMPARE(StaticAddressTable(absent).Add(address, port), error);
    QVERIFY(absent.has_value());
    QCOMPARE(absent->size(), error.isEmpty() ? 1 : 0);

    StaticAddressTable::Table listed = QList<StaticAddressEntry>{entry("10.0.0.1", "502", false)};
    StaticAddressTable table(listed);
    QCOMPARE(table.Add(address, port), error);
    if (error.isEmpty()) {
        QCOMPARE(keys(listed), QStringList({"10.0.0.1:502", address + ':' + port}));
    } else {
        QCOMPARE(keys(listed), QStringList({"10.0.0.1:502"}));
        QCOMPARE(listed->first().enabled, std::optional<bool>(false));
    }
}

void tst_StaticAddressTable::addKeepsTextsAndDuplicates()
{
    StaticAddressTable::Table t;
    StaticAddressTable table(t);
    QVERIFY(table.Add("Vantrel.Example.COM", "0502").isEmpty());
    QVERIFY(table.Add("Vantrel.Example.COM", "0502").isEmpty());
    QCOMPARE(keys(t), QStringList({"Vantrel.Example.COM:0502", "Vantrel.Example.COM:0502"}));
    // Enabled stays unset; the root fills it in when it opens the entry.
    QVERIFY(!t->at(0).enabled.has_value());
    QVERIFY(StaticAddressTable::IsEnabled(t->at(0)));
}

void tst_StaticAddressTable::removeDeletesEveryMatch()
{
    StaticAddressTable::Table t = QList<StaticAddressEntry>{
        entry("10.0.0.5", "502", true), entry("10.0.0.6", "502"), entry("10.0.0.5", "502", false),
        entry("10.0.0.5", "503"), entry("10.0.0.50", "2")};
    StaticAddressTable table(t);

    const QList<StaticAddressEntry> removed = table.Remove("10.0.0.5", "502");
    QCOMPARE(removed.size(), 2);
    QCOMPARE(removed[0].enabled, std::optional<bool>(true));
    QCOMPARE(removed[1].enabled, std::optional<bool>(false));
    QCOMPARE(keys(t), QStringList({"10.0.0.6:502", "10.0.0.5:503", "10.0.0.50:2"}));

    QVERIFY(table.Remove("10.0.0.5", "502").isEmpty());
    QCOMPARE(t->size(), 3);

    StaticAddressTable::Table absent;
    QVERIFY(StaticAddressTable(absent).Remove("10.0.0.5", "502").isEmpty());
    QVERIFY(!absent.has_value());
}

void tst_StaticAddressTable::toggleFlipsOneRow()
{
    StaticAddressTable::Table t = QList<StaticAddressEntry>{entry("10.0.0.5", "502"), entry("10.0.0.5", "502")};
    StaticAddressTable table(t);

    QCOMPARE(table.ToggleEnabled(1), std::optional<bool>(false));
    QVERIFY(!t->at(0).enabled.has_value());
    QCOMPARE(t->at(1).enabled, std::optional<bool>(false));
    QCOMPARE(table.ToggleEnabled(1), std::optional<bool>(true));
    QCOMPARE(t->at(1).enabled, std::optional<bool>(true));

    QCOMPARE(table.ToggleEnabled(2), std::nullopt);
    QCOMPARE(table.ToggleEnabled(-1), std::nullopt);
    StaticAddressTable::Table absent;
    QCOMPARE(StaticAddressTable(absent).ToggleEnabled(0), std::nullopt);
}

void tst_StaticAddressTable::indexOfFindsFirstMatch()
{
    const StaticAddressTable::Table t =
        QList<StaticAddressEntry>{entry("a.local", "502"), entry("b.local", "502"), entry("b.local", "502")};
    QCOMPARE(StaticAddressTable::IndexOf(t, "b.local", "502"), 1);
    QCOMPARE(StaticAddressTable::IndexOf(t, "b.local", "503"), -1);
    QCOMPARE(StaticAddressTable::IndexOf(std::nullopt, "a.local", "502"), -1);
    QCOMPARE(StaticAddressTable::Key("10.0.0.5", "502"), QStringLiteral("10.0.0.5:502"));
}

QTEST_GUILESS_MAIN(tst_StaticAddressTable)
#include "tst_StaticAddressTable.moc"
