#include <QtTest>

#include "controls/menus/SubMenuList.h"

class TestSubMenuList : public QObject
{
    Q_OBJECT

private slots:
    void readsEntriesInOrder();
    void rejectsMalformedLists_data();
    void rejectsMalformedLists();
};

void TestSubMenuList::readsEntriesInOrder()
{
    const QDomDocument doc = SubMenuList::Parse(QStringLiteral(
        "<menus><menu title='Status' help='' provider='controls.menus.StatusMenu'/>"
        "<note/><menu title='Data' help='tip' active='false'/><menu title='Config' active='true'/>"
        "<menu title='Odd' active='FALSE'/></menus>"));
    QVERIFY(!doc.isNull());
    const QList<SubMenuEntry> entries = SubMenuList::Entries(doc);
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[0].title, QStringLiteral("Status"));
    QCOMPARE(entries[0].provider, QStringLiteral("controls.menus.StatusMenu"));
    QVERIFY(entries[0].active);
    QCOMPARE(entries[1].help, QStringLiteral("tip"));
    QVERIFY(!entries[1].active);
    QVERIFY(entries[2].active);
    // Only the exact text "false" disables.
    QVERIFY(entries[3].active);
}

void TestSubMenuList::rejectsMalformedLists_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("not xml") << "<menus><menu title='a'></menus>";
    QTest::newRow("wrong root") << "<pages><menu title='a'/></pages>";
    QTest::newRow("empty") << "";
}

void TestSubMenuList::rejectsMalformedLists()
{
    QFETCH(QString, xml);
    QString error;
    const QDomDocument doc = SubMenuList::Parse(xml, &error);
    QVERIFY(doc.isNull());
    QVERIFY(!error.isEmpty());
    QVERIFY(SubMenuList::Entries(doc).isEmpty());
}

QTEST_GUILESS_MAIN(TestSubMenuList)
#include "tst_SubMenuList.moc"
