#include <QtTest>

#include "controls/menus/Transaction.h"

class TestTransaction : public QObject
{
    Q_OBJECT

private slots:
    void typeTexts_data();
    void typeTexts();
    void drawsARandomIdPerRecord();
    void cloneKeepsEverythingAndSharesTheLists();
    void errorIsGivenOnce();
    void targetReadsNullOnceDeleted();
};

void TestTransaction::typeTexts_data()
{
    QTest::addColumn<QString>("constant");
    QTest::addColumn<QString>("text");
    QTest::newRow("read") << Transaction::READ_REQUEST << "TRANSACTION_READ_REQUEST";
    QTest::newRow("write") << Transaction::WRITE_REQUEST << "TRANSACTION_WRITE_REQUEST";
    QTest::newRow("file read") << Transaction::FILE_READ_REQUEST << "TRANSACTION_FILE_READ_REQUEST";
    QTest::newRow("file write") << Transaction::FILE_WRITE_REQUEST << "TRANSACTION_FILE_WRITE_REQUEST";
    QTest::newRow("log read") << Transaction::LOG_READ_REQUEST << "TRANSACTION_LOG_READ_REQUEST";
    QTest::newRow("log valid times") << Transaction::LOG_VALID_TIMES_REQUEST << "LOG_VALID_TIMES_REQUEST";
    QTest::newRow("log export") << Transaction::LOG_EXPORT_REQUEST << "LOG_EXPORT_REQUEST";
}

void TestTransaction::typeTexts()
{
    QFETCH(QString, constant);
    QFETCH(QString, text);
    QCOMPARE(constant, text);
    QCOMPARE(Transaction(constant).type(), text);
}

void TestTransaction::drawsARandomIdPerRecord()
{
    QSet<double> ids;
    for (int i = 0; i < 100; ++i) {
        const double id = Transaction(Transaction::READ_REQUEST).TransactionId();
        QVERIFY(id >= 0 && id < 1);
        ids.insert(id);
    }
    QVERIFY(ids.size() > 95);
}

void TestTransaction::cloneKeepsEverythingAndSharesTheLists()
{
    QObject view;
    WritePayload payload{4210, QByteArray("\x00\x41", 2)};
    const TransactionPtr t = Transaction::Make(Transaction::WRITE_REQUEST);
    t->SetTarget(&view);
    t->SetRequest({QVariant::fromValue(payload)});
    t->SetResponse({1, "two"});
    t->SetError("broken");

    const TransactionPtr c = t->clone();
    QVERIFY(c != t);
    QCOMPARE(c->TransactionId(), t->TransactionId());
    QCOMPARE(c->type(), t->type());
    QCOMPARE(c->GetTarget(), &view);
    QCOMPARE(c->GetRequest()->constData(), t->GetRequest()->constData());
    QCOMPARE(c->GetResponse()->constData(), t->GetResponse()->constData());
    QCOMPARE(c->GetRequest()->at(0).value<WritePayload>().baseRegister, 4210u);
    QCOMPARE(c->GetError(), QString("broken"));
    QVERIFY(t->isError()); // the clone's GetError cleared only its own
}

void TestTransaction::errorIsGivenOnce()
{
    Transaction t(Transaction::READ_REQUEST);
    QVERIFY(!t.isError());
    QVERIFY(!t.GetRequest() && !t.GetResponse());
    t.SetError("TIMEOUT");
    QVERIFY(t.isError());
    QCOMPARE(t.GetError(), QString("TIMEOUT"));
    QVERIFY(!t.GetError());
    QVERIFY(!t.isError());
}

void TestTransaction::targetReadsNullOnceDeleted()
{
    Transaction t(Transaction::READ_REQUEST);
    auto *menu = new QObject;
    t.SetTarget(menu);
    delete menu;
    QCOMPARE(t.GetTarget(), nullptr);
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_Transaction.moc"
