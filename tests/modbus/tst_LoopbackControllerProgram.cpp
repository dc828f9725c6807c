#include <QtTest>

#include <QProcess>

#include "controls/VantrelDataDictionary.h"
#include "modbus/ModbusCommSocketIfc.h"
#include "modbus/ModbusPort.h"
#include "modules/VantrelVersionLimiter.h"
#include "support/DemoController.h"
#include "support/LoopbackController.h"

#include <array>

// The try-out controller: what it announces, what it serves and the program
// itself, started as a person would start it.
class TestLoopbackControllerProgram : public QObject
{
    Q_OBJECT

private slots:
    void announcement_data();
    void announcement();
    void servesPlausibleValues();
    void programAnswersReads();
};

void TestLoopbackControllerProgram::announcement_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("502") << "127.0.0.1" << 502 << QByteArray::fromHex("7F000001 F601");
    QTest::newRow("514") << "192.168.1.10" << 514 << QByteArray::fromHex("C0A8010A 0202");
    QTest::newRow("1502") << "127.0.0.1" << 1502 << QByteArray::fromHex("7F000001 DE05");
}

void TestLoopbackControllerProgram::announcement()
{
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QByteArray, datagram);
    QCOMPARE(DemoController::announcementDatagram(QHostAddress(address), quint16(port)).toHex(' '), datagram.toHex(' '));
}

void TestLoopbackControllerProgram::servesPlausibleValues()
{
    LoopbackController controller;
    const QDateTime now(QDate(2026, 12, 21), QTime(13, 45, 0));
    DemoController::load(controller, 1502, now);

    VantrelDataDictionary cache;
    const auto store = [&](uint first, uint count) {
        std::vector<quint16> words;
        for (uint r = first; r < first + count; ++r)
            words.push_back(*controller.registerValue(r));
        return cache.WriteRawWords(first, words);
    };
    QVERIFY(store(16385, 6));
    const uint revision = uint(cache.ReadValues({16387})[0].toLongLong());
    QVERIFY(revision >= 1758); // the full poll plan
    const auto plan = VantrelVersionLimiterFactory::Factory(revision);
    for (RegisterBlock b = plan->GetNextRegisterBlock();; b = plan->GetNextRegisterBlock()) {
        QVERIFY(store(b.startAddress, b.registerCount));
        try {
            plan->IncrementBlockCounter();
        } catch (...) {
            break;
        }
    }
    const QVariantList v = cache.ReadValues({4115, 4116, 4117, 4137, 4210, 4245, 4111});
    QVERIFY(v[0].toDouble() > 24 && v[0].toDouble() < 30);
    QVERIFY(v[1].toDouble() > v[0].toDouble());
    QVERIFY(v[2].toDouble() > 0);
    QCOMPARE(v[3].toLongLong(), 1502);
    QCOMPARE(v[4].toString(), QString("DEMO"));
    QCOMPARE(v[5].toDouble(), 24.0);
    QVERIFY(v[6].toLongLong() != 0); // a device id, so the application lists it

    const QByteArray clock = controller.deviceFile(7, 0);
    QCOMPARE(clock.mid(9, 7), QByteArray::fromHex("0D2D0007EA0C15"));

    // Values move slowly, and stay plausible.
    DemoController::advance(controller, 150, now.addSecs(150));
    QVERIFY(store(4101, 100));
    const QVariantList later = cache.ReadValues({4115, 4117});
    QVERIFY(later[1] != v[2]);
    QVERIFY(later[0].toDouble() > 24 && later[0].toDouble() < 30);
}

void TestLoopbackControllerProgram::programAnswersReads()
{
    QProcess program;
    program.start(QStringLiteral(VANTREL_LOOPBACK_CONTROLLER), {"--port", "0"});
    QVERIFY(program.waitForStarted(5000));
    QVERIFY(program.waitForReadyRead(5000));
    const QString line = QString::fromLatin1(program.readLine()).trimmed();
    const QRegularExpressionMatch m = QRegularExpression(R"(^Listening on 127\.0\.0\.1:(\d+)$)").match(line);
    QVERIFY2(m.hasMatch(), qPrintable(line));

    ModbusCommSocketIfc transport(std::make_shared<TvdModbusDescriptorIp>(0, "127.0.0.1", "", "", m.captured(1)));
    ModbusPort port(&transport, 2000);
    QSignalSpy connects(&port, &ModbusPort::connectedEvent);
    QSignalSpy rx(&port, &ModbusPort::rxEvent);
    port.Attach();
    QVERIFY(connects.wait(5000));
    QVERIFY(port.RequestHoldingRegisters(254, 16385, 6));
    QVERIFY(rx.wait(5000));
    const auto reply = rx.constLast().at(0).value<ModbusResponsePtr>();
    QCOMPARE(reply->getPayload().value(2), int(DemoController::APP_REVISION));

    program.kill();
    QVERIFY(program.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(TestLoopbackControllerProgram)
#include "tst_LoopbackControllerProgram.moc"
