#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

#include "controls/DevicePanel.h"
#include "modbus/ModbusMessage.h"
#include "modbus/ModbusPort.h"
#include "controls/TvdModbusDescriptor.h"

class ModbusCommIfc;
class VantrelDataDictionary;
class VantrelDataLogger;
class VantrelVersionLimiter;

// The intervals of the live side; tests shorten them.
struct PollTimings
{
    int pollMs = 1000;       // the poll tick
    int progressMs = 500;    // a step of the write progress
    int reconnectMs = 10000; // wait before a new attempt once the immediate ones are used up
    int replyTimeoutMs = 0;  // the port's reply time-out; 0: the transport's (2000 ms)
};

// One listed controller and its connection: it owns the device's transport
// and port, register cache, data logger, poll plan and status panel, carries
// the poll loop's per-device state and queue, and reconnects.
//
// Every event of its panel and port is passed on from the container, so its
// listeners know the device from the sender. Connection events are passed on
// after the container has done its own part (counter, panel state, new
// attempt).
class StatusPanelContainer : public QObject
{
    Q_OBJECT

public:
    static constexpr int K_CONN_ATTEMPTS = 4;
    // Requests of the first sweep in a row that end without a valid reply
    // before the row says why it is not monitoring yet.
    static constexpr int K_LOST_BEFORE_REASON = 3;

    static constexpr uint A_STATE_NONE = 0;
    static constexpr uint A_STATE_INITIAL = 100;
    static constexpr uint A_STATE_STATIC_POLL = 200;
    static constexpr uint A_STATE_DYNAMIC_POLL = 300;
    static constexpr uint A_STATE_DYNAMIC_WRITE = 400;
    static constexpr uint A_STATE_STATIC_WRITE = 500;
    static constexpr uint A_STATE_DYNAMIC_READ_FILE = 600;
    static constexpr uint A_STATE_DYNAMIC_WRITE_FILE = 700;

    static inline const QString RETRYING = QStringLiteral("Retrying");
    static inline const QString BUSY = QStringLiteral("Busy");
    static inline const QString DEVICE_NOT_AVAILABLE = QStringLiteral("<font size='10'>Device Not Available</font>");
    // %1: the device's key, as HTML.
    static inline const QString NO_VALID_REPLY =
        QStringLiteral("<font size='10'>No valid reply from the controller at %1</font>");

    // Takes the panel and the transport (both become its children) and makes
    // the port on the transport with a reply time-out of `replyTimeoutMs`.
    StatusPanelContainer(DevicePanel *panel, ModbusCommIfc *transport, int replyTimeoutMs,
                         QObject *parent = nullptr);
    ~StatusPanelContainer() override;

    // The key a descriptor is listed under: address ":" port, as the
    // descriptor holds them.
    static QString Key(const TvdModbusDescriptorIp &descriptor);

    // Makes the container of a device: its transport for the descriptor, a
    // port with the timings' reply time-out, a new cache and logger. The
    // panel is given the key, the descriptor's id and name, and the state
    // "Connecting" (or "Disabled"); an enabled device starts connecting.
    // Null when the descriptor names no transport this build has.
    static StatusPanelContainer *Open(const TvdModbusDescriptorIpPtr &descriptor, DevicePanel *panel,
                                      bool enabled, const PollTimings &timings, QObject *parent = nullptr);

    QString key() const { return _key; }

    int ConnAttempts() const { return _connAttempt; }
    void DecConnAttempts() { --_connAttempt; }
    void ResetConnAttempts() { _connAttempt = K_CONN_ATTEMPTS; }

    bool connected() const { return _connected; }
    void setConnected(bool connected) { _connected = connected; }
    uint transactionActive() const { return _transactionActive; }
    void setTransactionActive(uint active) { _transactionActive = active; }
    uint activeState() const { return _activeState; }
    void setActiveState(uint state) { _activeState = state; }
    uint activeSubState() const { return _activeSubState; }
    void setActiveSubState(uint state) { _activeSubState = state; }
    quint32 appRevision() const { return _appRevision; }
    void setAppRevision(quint32 revision) { _appRevision = revision; }

    ModbusPort *port() const { return _port.get(); }
    ModbusCommIfc *transport() const { return _transport; }
    DevicePanel *statusPanel() const { return _statusPanel; }
    VantrelDataDictionary *dictionary() const { return _dictionary.get(); }
    VantrelDataLogger *logger() const { return _logger.get(); }
    VantrelVersionLimiter *VersionLimiter() const { return _versionLimiter.get(); }
    void setVersionLimiter(std::unique_ptr<VantrelVersionLimiter> plan);

    const TransactionPtr &pendingTransaction() const { return _pendingTransaction; }
    void setPendingTransaction(TransactionPtr transaction) { _pendingTransaction = std::move(transaction); }
    QList<TransactionPtr> transactionsPending;

    QTimer &reconnectTimer() { return _reconnectTimer; }
    // Cancels a pending reconnection.
    void StopReconnecting() { _reconnectTimer.stop(); }

signals:
    // Relayed from the panel.
    void transactionEvent(const TransactionPtr &transaction);
    void nameFound(const QString &newName);
    void nameChanged(const QString &newName);
    void colorChanged(quint32 color);
    void removeEvent();
    void countdownComplete();
    // Relayed from the port.
    void rxEvent(const ModbusResponsePtr &data);
    void requestLost(ModbusPort::Loss why);
    void connectedEvent();
    // `retrying`: a new attempt was made at once (the panel shows
    // "Retrying"); otherwise the container waits for its reconnect timer.
    void closedEvent(bool retrying);
    void ioErrorEvent(const QString &message);

private:
    void handleConnected();
    void handleClosed();
    void handleIoError(const QString &message);
    void handleRx(const ModbusResponsePtr &data);
    void handleRequestLost(ModbusPort::Loss why);
    void handleReconnectTimer();
    void startReconnectTimer();

    QString _key;
    uint _transactionActive = 0;
    uint _activeState = A_STATE_INITIAL;
    uint _activeSubState = 0;
    quint32 _appRevision = 0;
    int _connAttempt = K_CONN_ATTEMPTS;
    // Whether the current connection has carried an answer: only then does
    // it count as working and give back the immediate attempts.
    bool _answered = false;
    // Lost requests of the first sweep since its last valid reply; the row
    // shows the reason once it reaches K_LOST_BEFORE_REASON.
    int _lostInFirstSweep = 0;
    ModbusCommIfc *_transport;
    std::unique_ptr<ModbusPort> _port;
    DevicePanel *_statusPanel;
    std::unique_ptr<VantrelDataDictionary> _dictionary;
    std::unique_ptr<VantrelVersionLimiter> _versionLimiter;
    TransactionPtr _pendingTransaction;
    bool _connected = false;
    std::unique_ptr<VantrelDataLogger> _logger;
    QTimer _reconnectTimer;
};
