// The serial stand-by: made by the factory for a serial descriptor, it keeps
// the descriptor and never reaches anything. The descriptor names a server
// that listens on 127.0.0.1, so a transport that connected after all would
// show there.

#include <QtTest>

#include <QTcpServer>
#include <QTcpSocket>

#include "modbus/ModbusCommSerialIfc.h"
#include "modbus/ModbusCommSocketIfc.h"
#include "modbus/ModbusError.h"
#include "modbus/ModbusPort.h"

namespace {
TvdModbusDescriptorIpPtr serialDescriptor(quint16 port)
{
    auto d = std::make_shared<TvdModbusDescriptorIp>(4242, QStringLiteral("127.0.0.1"), QStringLiteral("Pump"),
                                                     QString(), QString::number(port));
    d->commType = QStringLiteral("SerialInterface");
    return d;
}
} // namespace

class TestModbusCommSerialIfc : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesItForTheSerialKind();
    void portOnItNeverConnects();
};

void TestModbusCommSerialIfc::factoryMakesItForTheSerialKind()
{
    const TvdModbusDescriptorIpPtr d = serialDescriptor(1502);
    QObject owner;
    ModbusCommIfc *t = ModbusCommIfcFactory::GetIfc(d, &owner);
    QVERIFY(qobject_cast<ModbusCommSerialIfc *>(t));
    QCOMPARE(t->parent(), &owner);
    QCOMPARE(t->descriptor(), TvdModbusDescriptorPtr(d));
    QCOMPARE(t->timeout(), 2000);
    QVERIFY(!t->isConnected());
    // The descriptor is not touched: it is saved back as it came.
    QCOMPARE(d->commType, QStringLiteral("SerialInterface"));
    QCOMPARE(d->ipAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(d->port(), QStringLiteral("1502"));
}

void TestModbusCommSerialIfc::portOnItNeverConnects()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    int accepted = 0;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            ++accepted;
            s->setParent(&server);
        }
    });

    QObject owner;
    ModbusCommIfc *serial = ModbusCommIfcFactory::GetIfc(serialDescriptor(server.serverPort()), &owner);
    ModbusPort port(serial, serial->timeout());
    QSignalSpy connects(&port, &ModbusPort::connectedEvent);
    QSignalSpy closes(&port, &ModbusPort::closedEvent);
    QSignalSpy errors(&port, &ModbusPort::ioErrorEvent);
    port.Attach();

    // A socket link to the same server, opened after it, connects and is
    // accepted: by then a connection of the serial link would have been too.
    ModbusCommSocketIfc socket(
        std::make_shared<TvdModbusDescriptorIp>(0, "127.0.0.1", "", "", QString::number(server.serverPort())));
    QSignalSpy socketConnects(&socket, &ModbusCommIfc::connectedEvent);
    socket.open();
    QVERIFY(socketConnects.wait(10000));
    QTRY_COMPARE_WITH_TIMEOUT(accepted, 1, 10000);
    QCoreApplication::processEvents();
    QCOMPARE(accepted, 1);

    QCOMPARE(connects.size(), 0);
    QCOMPARE(closes.size(), 0);
    QCOMPARE(errors.size(), 0);
    QVERIFY(!port.connected());
    QString refusal;
    try {
        port.RequestHoldingRegisters(1, 16385, 6);
    } catch (const ModbusError &e) {
        refusal = QString::fromUtf8(e.what());
    }
    QCOMPARE(refusal, QStringLiteral("Connection Closed"));

    // Its own operations do nothing and fail nowhere.
    QByteArray buffer("left");
    serial->write(QByteArray::fromHex("000100000006010340000006"));
    serial->read(buffer);
    QVERIFY(buffer.isEmpty());
    serial->setAddress(QStringLiteral("127.0.0.1"));
    port.Detach();
    port.Attach();
    QCoreApplication::processEvents();
    QCOMPARE(connects.size() + closes.size() + errors.size(), 0);
    QCOMPARE(accepted, 1);
}

QTEST_GUILESS_MAIN(TestModbusCommSerialIfc)
#include "tst_ModbusCommSerialIfc.moc"
