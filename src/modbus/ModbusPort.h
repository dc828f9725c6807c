#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include "ModbusCommand.h"
#include "ModbusFrameAssembler.h"
#include "ModbusMessage.h"
#include "ReplyDeadlines.h"

#include <memory>

class FirmwareUpdateMachine;
class ModbusCommIfc;

// The link to one controller: at most one request outstanding, guarded by a
// reply time-out. A received frame answers the outstanding request only when
// it carries the request's transaction id and function; anything else (a
// reply that comes after its time-out, a stray or duplicate frame) is
// dropped, so it is never taken as the answer to a later request. An answer
// that carries another unit id, a write answer that does not echo the
// request's start address and count, or a read answer with other registers
// than asked is malformed: the request is lost.
//
// Outcomes arrive as signals: rxEvent for an answer (the event RX_EVENT),
// requestLost when the outstanding request ends without one (time-out, an
// answer that is malformed, or the connection ending first: then at once,
// before the close or I/O error event), and the transport's connect, close
// and I/O error events, after `connected` has changed. Bytes that cannot
// start the awaited answer are passed over (see ModbusFrameAssembler).
//
// Reply time-outs are kept in the thread's ReplyDeadlines: a request times
// out no earlier than the time-out after the transport took it.
//
// The port also sends firmware images (CommandFirmwareUpdate): prepare, a
// pause, start, the image in packets, end, each step sent when the
// controller has answered the one before. While an update runs the port
// reads as busy, so no other request comes between its steps, and each step
// waits for its answer no longer than the reply time-out. The update ends in
// updateComplete once the end command is out (its answer then comes as an
// ordinary rxEvent) or in updateFailed, after which the port is free; the
// connection ending fails it at once.
class ModbusPort : public QObject
{
    Q_OBJECT

public:
    // Why a request ended without an answer.
    enum class Loss {
        NoReply,        // none came within the reply time-out
        MalformedReply, // its answer could not be taken (see answersRequest)
        ConnectionLost, // the connection closed or failed first
    };
    Q_ENUM(Loss)

    static inline const QString RX_EVENT = QStringLiteral("RX_EVENT");
    static constexpr quint8 READ_HOLDING_REGISTERS = 3;
    static constexpr int MAX_READ_REGISTERS = 125;
    static constexpr quint8 CACHED_REGISTERS = 72;
    static constexpr quint8 CACHED_REGISTERS_SUBCODE = 5;
    static constexpr quint8 ACTIVE_CACHED_REGISTERS_SUBCODE = 6;
    static constexpr int UPDATE_START_DELAY_MS = 1000;
    // The application shows an update's failure in a message box with this
    // title.
    static inline const QString UPDATE_ERROR_TITLE = QStringLiteral("ERROR");
    // The controller refused a step, or the link failed during an update.
    static inline const QString UPDATE_ERROR = QStringLiteral("An error has occurred during update");
    static inline const QString UPDATE_NO_REPLY = QStringLiteral("The controller did not answer during update");

    // Does not take the transport; its owner keeps it as long as the port.
    // Time-outs go to the thread's list unless `deadlines` is given.
    ModbusPort(ModbusCommIfc *commIfc, int timeoutMs, QObject *parent = nullptr);
    ModbusPort(ModbusCommIfc *commIfc, int timeoutMs, std::shared_ptr<ReplyDeadlines> deadlines,
               QObject *parent = nullptr);
    ~ModbusPort() override;

    // Opens the transport; the outcome comes as a connect, close or I/O
    // error event. Never throws.
    void Attach();
    // Closes the transport. Never throws; `connected` stays as it was and no
    // event follows.
    void Detach();

    // True while a request or a firmware update is outstanding.
    bool busy() const { return _busy || _updateMachine; }
    bool Lock();
    bool UnLock();
    ModbusCommIfc *commIfc() const { return _commIfc; }
    bool connected() const { return _connectionStatus; }

    // The request builders. Each throws ModbusError "Connection Closed" when
    // the port is not connected (before looking at `busy`) and whatever the
    // transport throws when it refuses the frame (the port is then free
    // again). While the port is busy (a request outstanding or an update
    // running) they send nothing and return false; true when the request
    // went out. `unit` is not used:
    // every frame carries unit id 1. Registers are one-based.
    bool RequestHoldingRegisters(uint unit, uint registerNumber, uint count);
    bool WriteHoldingRegisters(uint unit, uint registerNumber, const QByteArray &data);
    bool RequestCachedRegisters();
    bool RequestActiveCachedRegisters();
    bool ReadInternal(uint device, uint length, quint32 address);
    bool WriteInternal(uint device, uint length, quint32 address, const QList<int> &values);

    // Starts sending `image` (records of a 16-bit length, low byte first, and
    // that many bytes) to `region`; `unit` is not used. Replaces an update
    // that is running. Returns false, sending nothing, while an ordinary
    // request is outstanding, and raises updateFailed, sending nothing, for an
    // image that cannot be sent whole (a record cut short, empty, or too large
    // for a packet group). Throws what the transport throws when it refuses
    // the first command; the update has then not started.
    bool CommandFirmwareUpdate(uint unit, quint32 region, const QByteArray &image);
    // Does nothing.
    void CommandFileSend(uint, uint, const QByteArray &) {}
    bool updating() const { return bool(_updateMachine); }
    // The pause between the answer to prepare and the start command.
    void setUpdateStartDelay(int ms) { _delayTmr.setInterval(ms); }

    // The frames the builders send.
    static ModbusCommand BuildReadHoldingRegisters(uint registerNumber, uint count);
    static ModbusCommand BuildCachedRegisters(quint8 subCode);

signals:
    void rxEvent(const ModbusResponsePtr &data);
    void requestLost(ModbusPort::Loss why);
    void connectedEvent();
    void closedEvent();
    void ioErrorEvent(const QString &message);
    // Before each packet of an update, and once more when none is left:
    // the image bytes not yet taken into a packet group, and all of them.
    void updateProgress(quint32 unread, quint32 total);
    void updateComplete();
    // The update ended early; `message` is for the user.
    void updateFailed(const QString &message);

private:
    // What the answer to a request must carry, taken from its frame.
    struct Outstanding
    {
        quint16 transactionId = 0;
        quint8 unit = 0;
        quint8 function = 0;
        quint16 address = 0;  // functions 3 and 16: the start address
        quint16 quantity = 0; // functions 3 and 16: the register count

        static Outstanding of(const ModbusCommand &cmd);
    };

    template <typename Build>
    bool send(Build build);
    void handleData();
    void handleFrame(const QByteArray &frame);
    void handleTimeout();
    // The connection ended: what is outstanding cannot be answered any more.
    void handleConnectionEnd();
    bool answersRequest(const ModbusResponse &reply) const;
    void endTransaction();
    // The outstanding request is over without an answer: whatever is left of
    // an unfinished frame (one that announced more bytes than came) goes, so
    // that it cannot swallow the next answer.
    void loseTransaction(Loss why);
    // Sends `cmd` as the outstanding request, guarded by the reply time-out.
    void startTransaction(const ModbusCommand &cmd);

    bool answersUpdate(const QByteArray &frame) const;
    void handleUpdateFrame(const QByteArray &frame);
    void advanceUpdate();
    void sendUpdateStart();
    void sendUpdateCommand(const ModbusCommand &cmd);
    void finishUpdate();
    void failUpdate(const QString &message);

    ModbusCommIfc *_commIfc;
    int _timeoutMs;
    // Before the entries, which leave it when they go.
    std::shared_ptr<ReplyDeadlines> _deadlines;
    ReplyDeadlines::Entry _replyDue;  // the outstanding request's answer
    ReplyDeadlines::Entry _updateDue; // an update step's answer
    bool *_deleted = nullptr; // set while a signal handler might delete the port
    bool _connectionStatus = false;
    bool _busy = false;
    bool _lock = false;
    Outstanding _outstanding;
    ModbusFrameAssembler _frames;

    std::unique_ptr<FirmwareUpdateMachine> _updateMachine;
    Outstanding _updateOutstanding; // the update step awaiting its answer
    QTimer _delayTmr;               // the pause before the start command
};
