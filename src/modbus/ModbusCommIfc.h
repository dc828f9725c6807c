#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "controls/TvdModbusDescriptor.h"

// A transport moves one device's Modbus bytes: it opens and closes the
// connection, writes request frames and hands over what arrived. Outcomes
// come as signals; a close the application asks for raises none. The base
// does nothing and never connects.
class ModbusCommIfc : public QObject
{
    Q_OBJECT

public:
    static constexpr int DEFAULT_TIMEOUT_MS = 2000;

    explicit ModbusCommIfc(TvdModbusDescriptorPtr descriptor, QObject *parent = nullptr);

    // The reply time-out for a port on this transport.
    int timeout() const { return _timeout; }
    virtual void open() {}
    virtual void close() {}
    // Replaces the buffer's contents with every byte received so far.
    virtual void read(QByteArray &buffer) { buffer.clear(); }
    // Sends the whole buffer; throws ModbusError when it cannot.
    virtual void write(const QByteArray &) {}
    bool isConnected() const { return _isConnected; }
    virtual void setAddress(const QString &) {}
    const TvdModbusDescriptorPtr &descriptor() const { return _descriptor; }

signals:
    void connectedEvent();
    // The peer closed the connection.
    void closedEvent();
    // Connecting failed, or the connection did.
    void ioErrorEvent(const QString &message);
    // Received bytes wait to be read.
    void dataEvent();
    void securityErrorEvent(const QString &message);

protected:
    bool _isConnected = false;
    TvdModbusDescriptorPtr _descriptor;
    int _timeout = DEFAULT_TIMEOUT_MS;
};

// Makes the transport a descriptor's communication type names.
class ModbusCommIfcFactory
{
public:
    static inline const QString IFC_SOCKET_COMM = QStringLiteral("SocketInterface");
    static inline const QString IFC_SERIAL_COMM = QStringLiteral("SerialInterface");
    static inline const QString IFC_HTTP_COMM = QStringLiteral("HttpInterface");
    static inline const QString IFC_PIPE_COMM = QStringLiteral("PipeInterface");

    // A new transport, owned by `parent`. Throws ModbusError "Unsupported
    // Class" for a known type this build has no transport for, "Unknown
    // Class" for any other text and for a descriptor of the wrong kind.
    static ModbusCommIfc *GetIfc(const TvdModbusDescriptorPtr &descriptor, QObject *parent = nullptr);
};
