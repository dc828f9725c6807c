#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include "ModbusCommand.h"
#include "ModbusFrameAssembler.h"
#include "ModbusMessage.h"

class ModbusCommIfc;

// The link to one controller: at most one request outstanding, guarded by a
// reply time-out. A received frame answers the outstanding request only when
// it carries the request's transaction id and function; anything else (a
// reply that comes after its time-out, a stray or duplicate frame) is
// dropped, so it is never taken as the answer to a later request.
//
// Outcomes arrive as signals: rxEvent for an answer (the event RX_EVENT),
// requestLost when the outstanding request ends without one (time-out, or
// an answer that is malformed), and the transport's connect, close and I/O
// error events, after `connected` has changed.
class ModbusPort : public QObject
{
    Q_OBJECT

public:
    static inline const QString RX_EVENT = QStringLiteral("RX_EVENT");
    static constexpr quint8 READ_HOLDING_REGISTERS = 3;
    static constexpr int MAX_READ_REGISTERS = 125;
    static constexpr quint8 CACHED_REGISTERS = 72;
    static constexpr quint8 CACHED_REGISTERS_SUBCODE = 5;
    static constexpr quint8 ACTIVE_CACHED_REGISTERS_SUBCODE = 6;

    // Does not take the transport; its owner keeps it as long as the port.
    ModbusPort(ModbusCommIfc *commIfc, int timeoutMs, QObject *parent = nullptr);
    ~ModbusPort() override;

    // Opens the transport; the outcome comes as a connect, close or I/O
    // error event. Never throws.
    void Attach();
    // Closes the transport. Never throws; `connected` stays as it was and no
    // event follows.
    void Detach();

    bool busy() const { return _busy; }
    bool Lock();
    bool UnLock();
    ModbusCommIfc *commIfc() const { return _commIfc; }
    bool connected() const { return _connectionStatus; }

    // The request builders. Each throws ModbusError "Connection Closed" when
    // the port is not connected (before looking at `busy`) and whatever the
    // transport throws when it refuses the frame (the port is then free
    // again). When a request is already outstanding they send nothing and
    // return false; true when the request went out. `unit` is not used:
    // every frame carries unit id 1. Registers are one-based.
    bool RequestHoldingRegisters(uint unit, uint registerNumber, uint count);
    bool WriteHoldingRegisters(uint unit, uint registerNumber, const QByteArray &data);
    bool RequestCachedRegisters();
    bool RequestActiveCachedRegisters();
    bool ReadInternal(uint device, uint length, quint32 address);
    bool WriteInternal(uint device, uint length, quint32 address, const QList<int> &values);

    // The frames the builders send.
    static ModbusCommand BuildReadHoldingRegisters(uint registerNumber, uint count);
    static ModbusCommand BuildCachedRegisters(quint8 subCode);

signals:
    void rxEvent(const ModbusResponsePtr &data);
    void requestLost();
    void connectedEvent();
    void closedEvent();
    void ioErrorEvent(const QString &message);

private:
    struct Outstanding
    {
        quint16 transactionId = 0;
        quint8 function = 0;
        uint quantity = 0; // registers asked for by a read
    };

    // `quantity`: the registers a read asks for, which its answer must carry.
    template <typename Build>
    bool send(Build build, uint quantity = 0);
    void handleData();
    void handleFrame(const QByteArray &frame);
    void handleTimeout();
    bool answersRequest(const ModbusResponse &reply) const;
    void endTransaction();

    ModbusCommIfc *_commIfc;
    // Runs while requests are outstanding and is not restarted for every
    // request: when it fires it compares the outstanding request's deadline.
    QTimer _transactionTimeout;
    int _timeoutMs;
    QDeadlineTimer _deadline;
    bool *_deleted = nullptr; // set while a signal handler might delete the port
    bool _connectionStatus = false;
    bool _busy = false;
    bool _lock = false;
    Outstanding _outstanding;
    ModbusFrameAssembler _frames;
};
