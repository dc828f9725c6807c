#pragma once

#include <QByteArray>
#include <QList>

#include "modbus/ModbusCommIfc.h"

// An in-process transport for port tests: it keeps what the port writes,
// hands over whatever bytes a test delivers and raises the transport events
// on demand.
class FakeTransport : public ModbusCommIfc
{
    Q_OBJECT

public:
    explicit FakeTransport(QObject *parent = nullptr);

    void open() override { ++opens; }
    void close() override { ++closes; }
    void read(QByteArray &buffer) override;
    void write(const QByteArray &buffer) override;

    // One arrival: the bytes, then the data event.
    void deliver(const QByteArray &bytes);
    void raiseConnected() { emit connectedEvent(); }
    void raiseClosed() { emit closedEvent(); }
    void raiseIoError(const QString &message) { emit ioErrorEvent(message); }
    void raiseSecurityError() { emit securityErrorEvent(QStringLiteral("security")); }

    QList<QByteArray> written;
    bool refuseWrites = false;
    int opens = 0;
    int closes = 0;

private:
    QByteArray _received;
};
