#include "ModbusPort.h"

#include "FirmwareUpdateMachine.h"
#include "ModbusCommIfc.h"
#include "ModbusError.h"
#include "RegisterNumber.h"

#include <QPointer>

#include <utility>

ModbusPort::ModbusPort(ModbusCommIfc *commIfc, int timeoutMs, QObject *parent)
    : ModbusPort(commIfc, timeoutMs, ReplyDeadlines::forThisThread(), parent)
{
}

ModbusPort::ModbusPort(ModbusCommIfc *commIfc, int timeoutMs, std::shared_ptr<ReplyDeadlines> deadlines,
                       QObject *parent)
    : QObject(parent)
    , _commIfc(commIfc)
    , _timeoutMs(timeoutMs)
    , _deadlines(deadlines ? std::move(deadlines) : ReplyDeadlines::forThisThread())
    , _replyDue([this] { handleTimeout(); })
    , _updateDue([this] {
        _frames.clear(); // an unfinished answer would swallow the next one
        failUpdate(UPDATE_NO_REPLY);
    })
{
    _delayTmr.setSingleShot(true);
    _delayTmr.setInterval(UPDATE_START_DELAY_MS);
    connect(&_delayTmr, &QTimer::timeout, this, &ModbusPort::sendUpdateStart);

    connect(_commIfc, &ModbusCommIfc::ioErrorEvent, this, [this](const QString &message) {
        const QPointer<ModbusPort> self(this);
        handleConnectionEnd();
        if (!self)
            return;
        _connectionStatus = false;
        emit ioErrorEvent(message);
    });
    connect(_commIfc, &ModbusCommIfc::dataEvent, this, &ModbusPort::handleData);
    // A security error changes nothing and goes no further.
    connect(_commIfc, &ModbusCommIfc::closedEvent, this, [this] {
        const QPointer<ModbusPort> self(this);
        handleConnectionEnd();
        if (!self)
            return;
        _connectionStatus = false;
        emit closedEvent();
    });
    connect(_commIfc, &ModbusCommIfc::connectedEvent, this, [this] {
        _connectionStatus = true;
        _frames.clear(); // nothing of an earlier connection belongs to this one
        emit connectedEvent();
    });
}

ModbusPort::~ModbusPort()
{
    if (_deleted)
        *_deleted = true;
}

void ModbusPort::Attach()
{
    try {
        _commIfc->open();
    } catch (...) {
    }
}

void ModbusPort::Detach()
{
    try {
        _commIfc->close();
    } catch (...) {
    }
}

bool ModbusPort::Lock()
{
    if (_lock)
        return false;
    _lock = true;
    return true;
}

bool ModbusPort::UnLock()
{
    _lock = false;
    return true;
}

ModbusCommand ModbusPort::BuildReadHoldingRegisters(uint registerNumber, uint count)
{
    ModbusCommand cmd;
    cmd.funcCode(READ_HOLDING_REGISTERS, 4);
    cmd.writeUInt16(RegisterNumber::toWireAddress(registerNumber));
    cmd.writeUInt16(quint16(count));
    cmd.finalize();
    return cmd;
}

ModbusCommand ModbusPort::BuildCachedRegisters(quint8 subCode)
{
    ModbusCommand cmd;
    cmd.funcCode(CACHED_REGISTERS, 1);
    cmd.writeUInt8(subCode);
    cmd.finalize();
    return cmd;
}

ModbusPort::Outstanding ModbusPort::Outstanding::of(const ModbusCommand &cmd)
{
    const QByteArray &f = cmd.bytes();
    const auto word = [&f](qsizetype i) {
        return f.size() >= i + 2 ? quint16((quint8(f[i]) << 8) | quint8(f[i + 1])) : quint16(0);
    };
    Outstanding o;
    o.transactionId = cmd.transactionId();
    o.unit = f.size() > 6 ? quint8(f[6]) : 0;
    o.function = cmd.functionCode();
    if (o.function == READ_HOLDING_REGISTERS || o.function == RspWriteHoldingRegisters::FUNCTION) {
        o.address = word(8);
        o.quantity = word(10);
    }
    return o;
}

template <typename Build>
bool ModbusPort::send(Build build)
{
    if (!_connectionStatus)
        throw ModbusError(ModbusError::CONNECTION_CLOSED);
    if (busy())
        return false;
    startTransaction(build());
    return true;
}

void ModbusPort::startTransaction(const ModbusCommand &cmd)
{
    _busy = true;
    _outstanding = Outstanding::of(cmd);
    _frames.await(_outstanding.transactionId, _outstanding.function);
    try {
        _commIfc->write(cmd.bytes());
    } catch (...) {
        _busy = false;
        throw;
    }
    _deadlines->start(_replyDue, _timeoutMs);
}

bool ModbusPort::RequestHoldingRegisters(uint, uint registerNumber, uint count)
{
    return send([&] { return BuildReadHoldingRegisters(registerNumber, count); });
}

bool ModbusPort::WriteHoldingRegisters(uint, uint registerNumber, const QByteArray &data)
{
    return send([&]() -> ModbusCommand {
        return CmdWriteHoldingRegisters(RegisterNumber::toWireAddress(registerNumber), data);
    });
}

bool ModbusPort::RequestCachedRegisters()
{
    return send([] { return BuildCachedRegisters(CACHED_REGISTERS_SUBCODE); });
}

bool ModbusPort::RequestActiveCachedRegisters()
{
    return send([] { return BuildCachedRegisters(ACTIVE_CACHED_REGISTERS_SUBCODE); });
}

bool ModbusPort::ReadInternal(uint device, uint length, quint32 address)
{
    return send([&]() -> ModbusCommand { return CmdReadInternal(device, length, address); });
}

bool ModbusPort::WriteInternal(uint device, uint length, quint32 address, const QList<int> &values)
{
    return send([&]() -> ModbusCommand {
        return CmdWriteInternal(device, length, address, values);
    });
}

void ModbusPort::handleData()
{
    QByteArray arrival;
    _commIfc->read(arrival);
    _frames.append(arrival);
    // A handler of rxEvent may delete the port; then no further frame is read.
    bool deleted = false;
    bool *outer = std::exchange(_deleted, &deleted);
    while (std::optional<QByteArray> frame = _frames.takeFrame()) {
        handleFrame(*frame);
        if (deleted) {
            if (outer)
                *outer = true;
            return;
        }
    }
    _deleted = outer;
}

void ModbusPort::handleFrame(const QByteArray &frame)
{
    if (answersUpdate(frame)) {
        handleUpdateFrame(frame);
        return;
    }
    const quint16 id = quint16((quint8(frame[0]) << 8) | quint8(frame[1]));
    const quint8 function = quint8(frame[7]) & quint8(~ModbusResponse::EXCEPTION_BIT);
    if (!_busy || id != _outstanding.transactionId || function != _outstanding.function)
        return; // not the answer to what is outstanding
    const ModbusResponsePtr reply = ModbusMessageFactory::getResponse(frame);
    if (reply && answersRequest(*reply)) {
        endTransaction();
        emit rxEvent(reply);
    } else {
        loseTransaction(Loss::MalformedReply);
    }
}

// An answer must come from the unit asked and be exactly as long as its own
// fields make it: an exception its function and code and nothing more, a
// register read exactly the registers asked for, a register write the echo
// of the request's start address and count, a device-file read the bytes
// its length byte gives (all bytes after its header when that is 0).
bool ModbusPort::answersRequest(const ModbusResponse &reply) const
{
    const QByteArray &frame = reply.frame();
    if (quint8(frame[6]) != _outstanding.unit)
        return false;
    if (reply.isException())
        return frame.size() == RspException::SIZE;
    switch (reply.funcCode()) {
    case READ_HOLDING_REGISTERS: {
        const auto &read = static_cast<const RspReadHoldingRegisters &>(reply);
        return read.byteCount() == 2 * _outstanding.quantity
            && frame.size() == RspReadHoldingRegisters::FIRST_WORD + read.byteCount();
    }
    case RspWriteHoldingRegisters::FUNCTION: {
        const auto &write = static_cast<const RspWriteHoldingRegisters &>(reply);
        return frame.size() == RspWriteHoldingRegisters::MIN_SIZE && write.startAddress() == _outstanding.address
            && write.quantity() == _outstanding.quantity;
    }
    case RspReadInternal::FUNCTION: {
        const auto &file = static_cast<const RspReadInternal &>(reply);
        return file.dataLength() == 0 || file.carriedLength() == int(file.dataLength());
    }
    default:
        return true;
    }
}

void ModbusPort::endTransaction()
{
    _deadlines->stop(_replyDue);
    _lock = false;
    _busy = false;
}

void ModbusPort::loseTransaction(Loss why)
{
    endTransaction();
    _frames.clear();
    emit requestLost(why);
}

void ModbusPort::handleTimeout()
{
    if (_busy)
        loseTransaction(Loss::NoReply);
}

void ModbusPort::handleConnectionEnd()
{
    if (_updateMachine) {
        _frames.clear();
        failUpdate(UPDATE_ERROR);
    } else if (_busy) {
        loseTransaction(Loss::ConnectionLost);
    }
}

// ---- firmware update ------------------------------------------------------

bool ModbusPort::CommandFirmwareUpdate(uint, quint32 region, const QByteArray &image)
{
    if (_busy)
        return false;
    auto machine = std::make_unique<FirmwareUpdateMachine>(region, image);
    if (const QString error = machine->imageError(); !error.isEmpty()) {
        emit updateFailed(error);
        return false;
    }
    _delayTmr.stop();
    _deadlines->stop(_updateDue);
    _updateMachine = std::move(machine);
    const CmdFirmwareUpdatePrepare prepare = _updateMachine->getUpdatePrepareCmd();
    try {
        sendUpdateCommand(prepare);
    } catch (...) {
        _updateMachine.reset();
        throw;
    }
    return true;
}

bool ModbusPort::answersUpdate(const QByteArray &frame) const
{
    if (!_updateMachine || _updateOutstanding.function == 0)
        return false;
    const quint16 id = quint16((quint8(frame[0]) << 8) | quint8(frame[1]));
    const quint8 function = quint8(frame[7]) & quint8(~ModbusResponse::EXCEPTION_BIT);
    return id == _updateOutstanding.transactionId && function == _updateOutstanding.function;
}

void ModbusPort::sendUpdateCommand(const ModbusCommand &cmd)
{
    _updateOutstanding = Outstanding::of(cmd);
    _frames.await(_updateOutstanding.transactionId, _updateOutstanding.function);
    _commIfc->write(cmd.bytes());
    _deadlines->start(_updateDue, _timeoutMs);
}

void ModbusPort::handleUpdateFrame(const QByteArray &frame)
{
    const ModbusResponsePtr reply = ModbusMessageFactory::getResponse(frame);
    if (!reply)
        return;
    _deadlines->stop(_updateDue);
    const bool fromUnit = quint8(frame[6]) == _updateOutstanding.unit;
    _updateOutstanding = {};
    if (reply->isException() || !fromUnit) {
        _frames.clear();
        failUpdate(UPDATE_ERROR);
        return;
    }
    advanceUpdate();
}

// One answer moves the update on by as many states as it can: after the last
// packet's answer the end command goes out and the update completes at once.
void ModbusPort::advanceUpdate()
{
    FirmwareUpdateMachine *machine = _updateMachine.get();
    if (machine->state() == FirmwareUpdateMachine::STATE_SENDING_START && !_delayTmr.isActive()) {
        _delayTmr.start();
        return;
    }
    if (machine->state() == FirmwareUpdateMachine::STATE_SENDING_PACKETS) {
        const std::optional<CmdFirmwareUpdatePacket> packet = machine->getNextUpdatePacketCmd();
        const QPointer<ModbusPort> self(this);
        emit updateProgress(machine->remainingData(), machine->totalData());
        if (!self || _updateMachine.get() != machine)
            return; // the handler ended or replaced the update
        if (packet) {
            try {
                sendUpdateCommand(*packet);
            } catch (const std::exception &) {
                failUpdate(UPDATE_ERROR);
            }
            return;
        }
        if (machine->state() != FirmwareUpdateMachine::STATE_SENDING_END) {
            // Records are left that no packet group can take: stop rather
            // than end an update that did not send the whole image.
            const QString error = machine->imageError();
            failUpdate(error.isEmpty() ? UPDATE_ERROR : error);
            return;
        }
    }
    if (machine->state() == FirmwareUpdateMachine::STATE_SENDING_END)
        finishUpdate();
}

void ModbusPort::sendUpdateStart()
{
    if (!_updateMachine)
        return;
    try {
        sendUpdateCommand(_updateMachine->getUpdateStartCmd());
    } catch (const std::exception &) {
        failUpdate(UPDATE_ERROR);
    }
}

// The end command goes out as an ordinary request: its answer, or its loss,
// is reported like any other after the update has completed.
void ModbusPort::finishUpdate()
{
    const CmdFirmwareUpdateEnd end = _updateMachine->getUpdateEndCmd();
    try {
        startTransaction(end);
    } catch (const std::exception &) {
        failUpdate(UPDATE_ERROR);
        return;
    }
    _updateMachine->reset();
    _updateMachine.reset();
    _updateOutstanding = {};
    emit updateComplete();
}

void ModbusPort::failUpdate(const QString &message)
{
    if (!_updateMachine)
        return;
    _delayTmr.stop();
    _deadlines->stop(_updateDue);
    _updateMachine->reset();
    _updateMachine.reset();
    _updateOutstanding = {};
    emit updateFailed(message);
}
