#include "PollLoop.h"

#include "QuennickSettings.h"
#include "controls/StatusPanelStates.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/menus/Transaction.h"
#include "errors/LimitError.h"
#include "modbus/ModbusCommIfc.h"
#include "modbus/ModbusPort.h"
#include "modules/VantrelDataLogger.h"
#include "modules/VantrelVersionLimiter.h"
#include "modules/WritePayload.h"

#include <algorithm>
#include <array>
#include <exception>

namespace {
using C = StatusPanelContainer;

QVariant firstRequest(const Transaction &t)
{
    const std::optional<QVariantList> request = t.GetRequest();
    return request && !request->isEmpty() ? request->first() : QVariant();
}

// Names a queued transaction for the user.
QString describe(const Transaction &t)
{
    const QVariant first = firstRequest(t);
    if (t.type() == Transaction::WRITE_REQUEST) {
        if (!first.canConvert<WritePayload>())
            return PollLoop::tr("A register write");
        const auto p = first.value<WritePayload>();
        if (p.wordCount() <= 1)
            return PollLoop::tr("The write to register %1").arg(p.baseRegister);
        return PollLoop::tr("The write to registers %1 to %2").arg(p.baseRegister).arg(p.baseRegister + p.wordCount() - 1);
    }
    if (t.type() == Transaction::FILE_WRITE_REQUEST && first.canConvert<FileWriteRequest>()) {
        const auto r = first.value<FileWriteRequest>();
        return PollLoop::tr("The write of device file %1 at address %2").arg(r.device).arg(r.address);
    }
    if (t.type() == Transaction::FILE_READ_REQUEST && first.canConvert<FileReadRequest>()) {
        const auto r = first.value<FileReadRequest>();
        return PollLoop::tr("The read of device file %1 at address %2").arg(r.device).arg(r.address);
    }
    return PollLoop::tr("A device-file transfer");
}

QString describePending(const StatusPanelContainer *c)
{
    return c->pendingTransaction() ? describe(*c->pendingTransaction()) : QString();
}

// The logging period in ms; a stored period below a second is taken as one
// second, so a damaged settings file cannot make the timer spin.
int logDelayMs(quint32 seconds)
{
    return int(std::clamp<qint64>(qint64(seconds) * 1000, 1000, 24 * 3600 * 1000));
}

QString exceptionName(quint8 code)
{
    switch (code) {
    case 1: return PollLoop::tr("illegal function");
    case 2: return PollLoop::tr("illegal data address");
    case 3: return PollLoop::tr("illegal data value");
    case 4: return PollLoop::tr("device failure");
    case 5: return PollLoop::tr("acknowledge");
    case 6: return PollLoop::tr("device busy");
    default: return PollLoop::tr("exception %1").arg(code);
    }
}

bool isQueuedType(const QString &type)
{
    return type == Transaction::WRITE_REQUEST || type == Transaction::FILE_WRITE_REQUEST
        || type == Transaction::FILE_READ_REQUEST;
}

bool isTransactionState(uint state)
{
    return state == C::A_STATE_DYNAMIC_WRITE || state == C::A_STATE_DYNAMIC_READ_FILE
        || state == C::A_STATE_DYNAMIC_WRITE_FILE;
}

// The state that sends a queued transaction of this type.
uint stateFor(const QString &type)
{
    if (type == Transaction::FILE_READ_REQUEST)
        return C::A_STATE_DYNAMIC_READ_FILE;
    if (type == Transaction::FILE_WRITE_REQUEST)
        return C::A_STATE_DYNAMIC_WRITE_FILE;
    return C::A_STATE_DYNAMIC_WRITE;
}

// Errors of the link and the cache end in the handler that met them; none
// crosses the event loop.
template <class F>
void guarded(F &&f)
{
    try {
        f();
    } catch (const std::exception &) {
    }
}

QList<uint> registerList(const QVariantList &list)
{
    QList<uint> registers;
    registers.reserve(list.size());
    for (const QVariant &v : list)
        registers.append(v.toUInt());
    return registers;
}

// A register list given as a list of numbers or as a QList<uint>.
QList<uint> registerList(const QVariant &value)
{
    if (value.canConvert<QList<uint>>() && value.metaType() == QMetaType::fromType<QList<uint>>())
        return value.value<QList<uint>>();
    return registerList(value.toList());
}
} // namespace

PollLoop::PollLoop(QuennickSettings *settings, const PollTimings &timings, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _timings(timings)
{
    _timer.setInterval(timings.pollMs);
    connect(&_timer, &QTimer::timeout, this, &PollLoop::handleTimer);
    _progTimer.setInterval(timings.progressMs);
    connect(&_progTimer, &QTimer::timeout, this, &PollLoop::handleProgTimer);
    _logTimer.setInterval(logDelayMs(_settings->logFrequency));
    connect(&_logTimer, &QTimer::timeout, this, &PollLoop::handleLogTimer);
}

PollLoop::~PollLoop() = default;

void PollLoop::Start()
{
    _timer.start();
}

void PollLoop::Add(StatusPanelContainer *c)
{
    if (!c || _containers.contains(c))
        return;
    _containers.append(c);
    connect(c, &C::rxEvent, this, [this, c](const ModbusResponsePtr &reply) {
        guarded([&] { sysIfcDataHandler(c, reply); });
    });
    connect(c, &C::requestLost, this,
            [this, c](ModbusPort::Loss why) { guarded([&] { handleRequestLost(c, why); }); });
    connect(c, &C::transactionEvent, this, [this, c](const TransactionPtr &t) {
        guarded([&] { handleTransactionEvent(c, t); });
    });
    connect(c, &C::connectedEvent, this, [this, c] {
        // Nothing queued for an earlier connection is sent on this one.
        AbandonTransactions(c, tr("the connection to %1 was made anew.").arg(c->key()));
    });
    connect(c, &C::closedEvent, this, [this, c] { handleConnectionLost(c); });
    connect(c, &C::ioErrorEvent, this, [this, c] { handleConnectionLost(c); });
    connect(c, &QObject::destroyed, this, [this, c] {
        _containers.removeIf([c](const QPointer<StatusPanelContainer> &p) { return !p || p == c; });
    });
}

void PollLoop::Remove(StatusPanelContainer *c)
{
    if (!c || !_containers.contains(c))
        return;
    AbandonTransactions(c, tr("%1 was taken off the list.").arg(c->key()));
    _containers.removeAll(c);
    disconnect(c, nullptr, this, nullptr);
}

QList<StatusPanelContainer *> PollLoop::containers() const
{
    QList<StatusPanelContainer *> list;
    for (const QPointer<StatusPanelContainer> &c : _containers)
        if (c)
            list.append(c);
    return list;
}

// Tick.

void PollLoop::handleTimer()
{
    if (_closing) {
        emit shutDownDue();
        return;
    }
    // A handler reached from here may take containers off the list.
    const QList<QPointer<StatusPanelContainer>> containers = _containers;
    for (const QPointer<StatusPanelContainer> &c : containers)
        if (c)
            guarded([&] { pollContainer(c); });
}

void PollLoop::pollContainer(StatusPanelContainer *c)
{
    if (!c->connected() || c->transactionActive() != 0)
        return;
    // A waiting transaction goes before the next poll block, once the first
    // sweep is done: the first sweep is never cut off. A transaction that is
    // already taken (its send found the port busy) goes out first.
    if (c->activeState() == C::A_STATE_DYNAMIC_POLL && !c->transactionsPending.isEmpty()) {
        c->setPendingTransaction(c->transactionsPending.takeFirst());
        c->setActiveState(stateFor(c->pendingTransaction()->type()));
    }

    bool sent = false;
    try {
        sent = isTransactionState(c->activeState()) ? sendTransaction(c) : sendBlock(c);
    } catch (const std::exception &) {
        // A block is asked again on the next tick; a transaction that cannot
        // go out is over.
        if (isTransactionState(c->activeState()))
            failPending(c, tr("%1 was not sent: the connection to %2 is closed.").arg(describePending(c), c->key()));
        return;
    }
    // A port still busy with a request it has not given up (after a
    // reconnect) sends nothing: the same is tried on the next tick.
    if (sent)
        c->setTransactionActive(1);
}

bool PollLoop::sendBlock(StatusPanelContainer *c)
{
    ModbusPort *port = c->port();
    switch (c->activeState()) {
    case C::A_STATE_INITIAL:
        if (c->activeSubState() == 0)
            return port->RequestHoldingRegisters(UNIT, VERSION_BLOCK, VERSION_BLOCK_COUNT);
        [[fallthrough]];
    case C::A_STATE_DYNAMIC_POLL: {
        VantrelVersionLimiter *plan = c->VersionLimiter();
        if (!plan)
            return false;
        RegisterBlock block;
        try {
            block = plan->GetNextRegisterBlock();
        } catch (const LimitError &) {
            plan->ResetRegisterBlockCounter();
            return false;
        }
        return port->RequestHoldingRegisters(UNIT, block.startAddress, block.registerCount);
    }
    default:
        return false;
    }
}

bool PollLoop::sendTransaction(StatusPanelContainer *c)
{
    if (!c->pendingTransaction()) {
        c->setActiveState(C::A_STATE_DYNAMIC_POLL);
        return false;
    }
    const Transaction &t = *c->pendingTransaction();
    const QVariant first = firstRequest(t);
    ModbusPort *port = c->port();
    switch (c->activeState()) {
    case C::A_STATE_DYNAMIC_WRITE:
        if (first.canConvert<WritePayload>()) {
            const auto p = first.value<WritePayload>();
            return port->WriteHoldingRegisters(UNIT, p.baseRegister, p.data);
        }
        break;
    case C::A_STATE_DYNAMIC_READ_FILE:
        if (first.canConvert<FileReadRequest>()) {
            const auto r = first.value<FileReadRequest>();
            return port->ReadInternal(r.device, r.dataLen, r.address);
        }
        break;
    case C::A_STATE_DYNAMIC_WRITE_FILE:
        if (first.canConvert<FileWriteRequest>()) {
            const auto r = first.value<FileWriteRequest>();
            QList<int> values;
            values.reserve(r.data.size());
            for (uint b : r.data)
                values.append(int(b));
            return port->WriteInternal(r.device, r.dataLen, r.address, values);
        }
        break;
    default:
        break;
    }
    failPending(c, tr("%1 was not sent: its request is incomplete.").arg(describe(t)));
    return false;
}

// Replies.

void PollLoop::sysIfcDataHandler(StatusPanelContainer *c, const ModbusResponsePtr &reply)
{
    // The port answers only what it sent; nothing else is waited for here.
    if (!reply || c->transactionActive() == 0)
        return;
    c->setTransactionActive(0);

    switch (c->activeState()) {
    case C::A_STATE_INITIAL:
        if (c->activeSubState() == 0) {
            if (!reply->isException())
                storeBlock(c, *reply);
            c->setActiveSubState(1);
            const QVariantList revision = c->dictionary()->ReadValues({APP_REVISION_REGISTER});
            c->setAppRevision(revision.isEmpty() ? 0 : revision.first().toUInt());
            c->setVersionLimiter(VantrelVersionLimiterFactory::Factory(c->appRevision()));
            return;
        }
        [[fallthrough]];
    case C::A_STATE_DYNAMIC_POLL: {
        VantrelVersionLimiter *plan = c->VersionLimiter();
        if (!plan)
            return;
        if (!reply->isException())
            storeBlock(c, *reply);
        if (!plan->AdvanceBlockCounter()) {
            // The end of a sweep.
            if (c->activeState() == C::A_STATE_INITIAL) {
                finishFirstSweep(c);
                return;
            }
            plan->ResetRegisterBlockCounter();
        }
        if (c->activeState() == C::A_STATE_DYNAMIC_POLL)
            handleDataLoggingEnable(c);
        return;
    }
    case C::A_STATE_DYNAMIC_WRITE:
    case C::A_STATE_DYNAMIC_WRITE_FILE:
    case C::A_STATE_DYNAMIC_READ_FILE: {
        const TransactionPtr t = c->pendingTransaction();
        if (reply->isException()) {
            // A refusal is not a success: the requester and the user hear
            // which transfer failed and why.
            const quint8 code = static_cast<const RspException &>(*reply).getExceptionCode();
            t->SetError(tr("The controller refused it (%1).").arg(exceptionName(code)));
            emit userMessage(tr("%1 failed: the controller refused it (%2).").arg(describe(*t), exceptionName(code)));
        } else if (c->activeState() == C::A_STATE_DYNAMIC_READ_FILE) {
            QVariantList response;
            for (int b : reply->getPayload())
                response.append(QString::number(b));
            t->SetResponse(response);
        }
        completePending(c);
        return;
    }
    default:
        return;
    }
}

void PollLoop::storeBlock(StatusPanelContainer *c, const ModbusResponse &reply)
{
    const auto *read = dynamic_cast<const RspReadHoldingRegisters *>(&reply);
    if (!read)
        return;
    const uint first = c->activeState() == C::A_STATE_INITIAL && c->activeSubState() == 0
        ? VERSION_BLOCK
        : c->VersionLimiter()->GetCurrentIndexedRegister();
    std::array<quint16, ModbusPort::MAX_READ_REGISTERS> words{};
    const std::size_t n = read->words(words);
    // Words that do not fit the block's region are not stored.
    c->dictionary()->WriteRawWords(first, std::span<const quint16>(words.data(), n));
}

void PollLoop::finishFirstSweep(StatusPanelContainer *c)
{
    c->VersionLimiter()->ResetRegisterBlockCounter();
    const QVariantList idValue = c->dictionary()->ReadValues({DEVICE_ID_REGISTER});
    const quint32 id = idValue.isEmpty() ? 0 : quint32(idValue.first().toLongLong());
    c->statusPanel()->SetDeviceID(id);
    c->logger()->setDeviceId(id);

    auto entry = _settings->system.find(id);
    if (entry == _settings->system.end()) {
        VantrelConfiguration configuration;
        // The entry shares the transport's descriptor.
        configuration.descriptor = std::dynamic_pointer_cast<TvdModbusDescriptorIp>(c->transport()->descriptor());
        entry = _settings->system.insert(id, configuration);
    }
    if (entry->descriptor)
        entry->descriptor->unitDeviceId = c->logger()->DeviceId();

    c->dictionary()->Validate();
    c->statusPanel()->SetState(StatusPanelStates::STATE_MONITORING);
    c->statusPanel()->Activate(true, PANEL_READ_MS);
    c->setActiveSubState(0);
    c->setActiveState(C::A_STATE_DYNAMIC_POLL);
}

void PollLoop::handleRequestLost(StatusPanelContainer *c, ModbusPort::Loss why)
{
    if (c->transactionActive() == 0)
        return;
    c->setTransactionActive(0);
    // The close or I/O error that follows at once ends the transaction in
    // flight with the ones still queued, in one message; the next
    // connection starts its sweep over.
    if (why == ModbusPort::Loss::ConnectionLost)
        return;
    switch (c->activeState()) {
    case C::A_STATE_DYNAMIC_POLL:
        // One block that never gets an answer must not hold up the rest of
        // the sweep: it keeps its words, as after a refusal.
        if (!c->VersionLimiter()->AdvanceBlockCounter())
            c->VersionLimiter()->ResetRegisterBlockCounter();
        return;
    case C::A_STATE_DYNAMIC_WRITE:
    case C::A_STATE_DYNAMIC_READ_FILE:
    case C::A_STATE_DYNAMIC_WRITE_FILE:
        failPending(c, why == ModbusPort::Loss::MalformedReply
                           ? tr("%1 got a reply from the controller that could not be read; it may not have taken "
                                "effect.")
                                 .arg(describePending(c))
                           : tr("%1 got no reply from the controller; it may not have taken effect.")
                                 .arg(describePending(c)));
        return;
    default:
        // The version block and the first sweep's blocks are asked again: the
        // cache is not called complete with blocks that were never read.
        return;
    }
}

void PollLoop::failPending(StatusPanelContainer *c, const QString &message)
{
    const TransactionPtr t = c->pendingTransaction();
    if (!t) {
        c->setActiveState(C::A_STATE_DYNAMIC_POLL);
        return;
    }
    t->SetError(message);
    emit userMessage(message);
    completePending(c);
}

void PollLoop::completePending(StatusPanelContainer *c)
{
    const TransactionPtr t = c->pendingTransaction();
    const uint state = c->activeState();
    c->setPendingTransaction({});
    c->setActiveState(C::A_STATE_DYNAMIC_POLL);
    if (state == C::A_STATE_DYNAMIC_READ_FILE)
        c->statusPanel()->DataResponse(t);
    c->statusPanel()->TransactionComplete(t);
    if (state != C::A_STATE_DYNAMIC_READ_FILE && c->transactionsPending.isEmpty())
        HideWriteProgress();
}

// Connections.

void PollLoop::handleConnectionLost(StatusPanelContainer *c)
{
    AbandonTransactions(c, tr("the connection to %1 closed.").arg(c->key()));
}

void PollLoop::AbandonTransactions(StatusPanelContainer *c, const QString &reason)
{
    QList<TransactionPtr> lost;
    QStringList lines;
    if (c->pendingTransaction()) {
        // Taken from the queue: sent, or about to be.
        lost.append(c->pendingTransaction());
        lines.append(tr("%1 was not completed: %2").arg(describe(*lost.last()), reason));
        c->setPendingTransaction({});
        if (isTransactionState(c->activeState()))
            c->setActiveState(C::A_STATE_DYNAMIC_POLL);
    }
    for (const TransactionPtr &t : std::exchange(c->transactionsPending, {})) {
        lost.append(t);
        lines.append(tr("%1 was not sent: %2").arg(describe(*t), reason));
    }
    if (lost.isEmpty())
        return;

    bool writes = false;
    for (qsizetype i = 0; i < lost.size(); ++i) {
        lost[i]->SetError(lines[i]);
        writes = writes || lost[i]->type() != Transaction::FILE_READ_REQUEST;
    }
    const QPointer<StatusPanelContainer> alive(c);
    for (const TransactionPtr &t : lost) {
        if (t->type() == Transaction::FILE_READ_REQUEST)
            c->statusPanel()->DataResponse(t);
        c->statusPanel()->TransactionComplete(t);
        if (!alive)
            break;
    }
    if (writes)
        HideWriteProgress();
    emit userMessage(lines.join(QLatin1Char('\n')));
}

// Transactions from views.

void PollLoop::handleTransactionEvent(StatusPanelContainer *c, const TransactionPtr &t)
{
    if (!t)
        return;
    const QString &type = t->type();
    if (type == Transaction::READ_REQUEST) {
        if (!c->dictionary()->DataValid())
            return; // the view asks again on its next tick
        try {
            t->SetResponse(c->dictionary()->ReadValues(registerList(t->GetRequest().value_or(QVariantList()))));
        } catch (const std::exception &e) {
            t->SetError(QString::fromUtf8(e.what()));
        }
        t->MarkTaken();
        c->statusPanel()->DataResponse(t);
    } else if (isQueuedType(type)) {
        queueTransaction(c, t);
    } else if (type == Transaction::LOG_READ_REQUEST) {
        const QVariant first = firstRequest(*t);
        if (!first.canConvert<LogReadRequest>())
            return;
        const auto r = first.value<LogReadRequest>();
        t->SetResponse({QVariant::fromValue(
            c->logger()->GetData(r.startTime, r.endTime, r.registers, int(r.numPoints)))});
        c->statusPanel()->DataResponse(t);
    } else if (type == Transaction::LOG_VALID_TIMES_REQUEST) {
        QVariantList ranges;
        for (const LogRange &range : c->logger()->GetAvailableDataRanges())
            ranges.append(QVariant::fromValue(range));
        t->SetResponse(ranges);
        c->statusPanel()->DataResponse(t);
    } else if (type == Transaction::LOG_EXPORT_REQUEST) {
        const std::optional<QVariantList> request = t->GetRequest();
        if (!request || request->size() < 3)
            return;
        c->logger()->Export(request->at(0).toDouble(), request->at(1).toDouble(),
                            registerList(request->at(2)));
    }
}

void PollLoop::queueTransaction(StatusPanelContainer *c, const TransactionPtr &t)
{
    c->transactionsPending.append(t);
    t->MarkTaken();
    if (t->type() != Transaction::FILE_READ_REQUEST)
        showWriteProgress();
}

// Write progress.

void PollLoop::showWriteProgress()
{
    _mb_write_prog = 0;
    if (!_progressVisible) {
        _progressVisible = true;
        emit writeProgressShown(true);
    }
    if (!_progTimer.isActive())
        _progTimer.start();
}

void PollLoop::HideWriteProgress()
{
    _progTimer.stop();
    _mb_write_prog = 0;
    if (_progressVisible) {
        _progressVisible = false;
        emit writeProgressShown(false);
    }
}

void PollLoop::handleProgTimer()
{
    emit writeProgressChanged(_mb_write_prog, PROGRESS_TOTAL);
    ++_mb_write_prog;
    if (_mb_write_prog > PROGRESS_TOTAL) {
        HideWriteProgress();
        emit userMessage(TIMEOUT_ON_WRITE_ERROR);
    }
}

// Logging.

void PollLoop::handleDataLoggingEnable(StatusPanelContainer *c)
{
    const int delay = logDelayMs(_settings->logFrequency);
    const bool enabled = _settings->logEnabled && _loggingAllowed;
    if (enabled) {
        if (!_logTimer.isActive())
            _logTimer.start(delay);
        // Refused while the device id is 0; tried again after the next reply.
        if (!c->logger()->logging())
            (void)c->logger()->BeginLogging(_settings->logValuesToLog, _settings->logFrequency);
    }
    if (_logTimer.interval() != delay)
        _logTimer.setInterval(delay);
    if (!enabled) {
        _logTimer.stop();
        if (c->logger()->logging())
            c->logger()->EndLogging();
    }
}

void PollLoop::handleLogTimer()
{
    for (StatusPanelContainer *c : containers()) {
        if (!c->logger()->logging())
            continue;
        try {
            c->logger()->AddDataPage(c->dictionary()->ReadValues(_settings->logValuesToLog));
        } catch (const std::exception &) {
            // A logged register the cache has no entry for: this page is skipped.
        }
    }
}
