#include "StatusPanelContainer.h"

#include "controls/StatusPanelStates.h"
#include "controls/VantrelDataDictionary.h"
#include "modbus/ModbusCommIfc.h"
#include "modbus/ModbusPort.h"
#include "modules/VantrelDataLogger.h"
#include "modules/VantrelVersionLimiter.h"

#include <QPointer>

#include <cmath>

namespace {
// A saved device id, or 0 when it is none that a controller could have.
quint32 deviceIdOf(double id)
{
    return std::isfinite(id) && id >= 1 && id <= 0xFFFFFFFFu ? quint32(id) : 0;
}
} // namespace

StatusPanelContainer::StatusPanelContainer(DevicePanel *panel, ModbusCommIfc *transport,
                                           int replyTimeoutMs, QObject *parent)
    : QObject(parent)
    , _transport(transport)
    , _port(std::make_unique<ModbusPort>(transport, replyTimeoutMs))
    , _statusPanel(panel)
    , _dictionary(std::make_unique<VantrelDataDictionary>())
    , _logger(std::make_unique<VantrelDataLogger>())
{
    transport->setParent(this);
    panel->setParent(this);

    _reconnectTimer.setInterval(PollTimings{}.reconnectMs);
    connect(&_reconnectTimer, &QTimer::timeout, this, &StatusPanelContainer::handleReconnectTimer);

    connect(panel, &DevicePanel::transactionDispatched, this, &StatusPanelContainer::transactionEvent);
    connect(panel, &DevicePanel::nameFound, this, &StatusPanelContainer::nameFound);
    connect(panel, &DevicePanel::nameChanged, this, &StatusPanelContainer::nameChanged);
    connect(panel, &DevicePanel::colorChanged, this, &StatusPanelContainer::colorChanged);
    connect(panel, &DevicePanel::removeRequested, this, &StatusPanelContainer::removeEvent);
    connect(panel, &DevicePanel::countdownComplete, this, &StatusPanelContainer::countdownComplete);
    // The panel reads only when a reply brought it something new.
    _dictionary->SetChangeListener([panel](uint first, uint last) { panel->ValuesChanged(first, last); });

    connect(_port.get(), &ModbusPort::rxEvent, this, &StatusPanelContainer::handleRx);
    connect(_port.get(), &ModbusPort::requestLost, this, &StatusPanelContainer::handleRequestLost);
    connect(_port.get(), &ModbusPort::connectedEvent, this, &StatusPanelContainer::handleConnected);
    connect(_port.get(), &ModbusPort::closedEvent, this, &StatusPanelContainer::handleClosed);
    connect(_port.get(), &ModbusPort::ioErrorEvent, this, &StatusPanelContainer::handleIoError);
}

StatusPanelContainer::~StatusPanelContainer()
{
    _reconnectTimer.stop();
    _port->Detach();
}

QString StatusPanelContainer::Key(const TvdModbusDescriptorIp &descriptor)
{
    return descriptor.ipAddress + QLatin1Char(':') + descriptor.port();
}

StatusPanelContainer *StatusPanelContainer::Open(const TvdModbusDescriptorIpPtr &descriptor, DevicePanel *panel,
                                                 bool enabled, const PollTimings &timings, QObject *parent)
{
    ModbusCommIfc *transport = nullptr;
    try {
        transport = ModbusCommIfcFactory::GetIfc(descriptor);
    } catch (...) {
        delete panel;
        return nullptr;
    }
    const int timeout = timings.replyTimeoutMs > 0 ? timings.replyTimeoutMs : transport->timeout();
    auto *container = new StatusPanelContainer(panel, transport, timeout, parent);
    container->_key = Key(*descriptor);
    container->_reconnectTimer.setInterval(timings.reconnectMs);

    panel->SetAddressKey(container->_key);
    const quint32 id = deviceIdOf(descriptor->unitDeviceId);
    if (id != 0)
        panel->SetDeviceID(id);
    if (!descriptor->unitName.isEmpty())
        panel->SetDeviceName(descriptor->unitName);
    container->_logger->setDeviceId(id);
    // The state goes first: a connection attempt may fail before Attach returns.
    panel->SetState(enabled ? StatusPanelStates::STATE_CONNECTING : StatusPanelStates::STATE_DISABLED);
    if (enabled)
        container->_port->Attach();
    return container;
}

void StatusPanelContainer::setVersionLimiter(std::unique_ptr<VantrelVersionLimiter> plan)
{
    _versionLimiter = std::move(plan);
}

void StatusPanelContainer::handleConnected()
{
    _connected = true;
    _reconnectTimer.stop();
    _answered = false;
    _lostInFirstSweep = 0;
    _statusPanel->Reset();
    // Every connection starts with the version block.
    _activeState = A_STATE_INITIAL;
    _activeSubState = 0;
    _transactionActive = 0;
    emit connectedEvent();
}

void StatusPanelContainer::handleRx(const ModbusResponsePtr &data)
{
    if (!_answered) {
        // The controller talks: this connection works, so losing it earns
        // the immediate attempts again. A controller that accepts and closes
        // at once never gets here and is not reconnected in a tight loop.
        _answered = true;
        ResetConnAttempts();
    }
    if (_lostInFirstSweep >= K_LOST_BEFORE_REASON && _activeState == A_STATE_INITIAL)
        _statusPanel->SetState(StatusPanelStates::STATE_CONNECTING);
    _lostInFirstSweep = 0;
    emit rxEvent(data);
}

void StatusPanelContainer::handleRequestLost(ModbusPort::Loss why)
{
    // A controller that answers too late or with what cannot be read would
    // otherwise leave its row at "Connecting" with no word why; the first
    // sweep goes on asking all the same. A connection that ends says so
    // itself, with the close or error that follows.
    if (why != ModbusPort::Loss::ConnectionLost && _activeState == A_STATE_INITIAL
        && ++_lostInFirstSweep == K_LOST_BEFORE_REASON)
        _statusPanel->SetState(StatusPanelStates::STATE_ERROR, NO_VALID_REPLY.arg(_key.toHtmlEscaped()));
    emit requestLost(why);
}

void StatusPanelContainer::handleClosed()
{
    _port->Detach();
    _connected = false;
    DecConnAttempts();
    _statusPanel->Activate(false);
    const QPointer<StatusPanelContainer> self(this);
    if (_connAttempt > 0) {
        _statusPanel->SetState(StatusPanelStates::STATE_CONNECTING, RETRYING);
        emit closedEvent(true);
        if (self)
            _port->Attach();
        return;
    }
    if (!_reconnectTimer.isActive()) {
        _statusPanel->SetState(StatusPanelStates::STATE_BUSY, BUSY);
        _reconnectTimer.start();
    }
    emit closedEvent(false);
}

void StatusPanelContainer::handleIoError(const QString &message)
{
    // `connected` stays as it was: the poll loop's sends now fail and are
    // dropped until the next connect.
    _statusPanel->SetState(StatusPanelStates::STATE_BUSY, DEVICE_NOT_AVAILABLE);
    _statusPanel->Activate(false);
    const QPointer<StatusPanelContainer> self(this);
    emit ioErrorEvent(message);
    if (!self)
        return;
    _port->Detach();
    if (!_reconnectTimer.isActive())
        _reconnectTimer.start();
}

void StatusPanelContainer::handleReconnectTimer()
{
    _reconnectTimer.stop();
    _port->Attach();
}
