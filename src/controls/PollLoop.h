#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "controls/StatusPanelContainer.h"

struct QuennickSettings;

// The only code that talks to controllers. Once a tick it gives every
// connected device container that has no request outstanding one request:
// a queued write or device-file transfer, or else the next block of its poll
// plan. Replies fill the register cache or complete the transaction that
// waited for them. Views' reads and log queries are answered at once; their
// writes and device-file transfers are queued here, with a write progress
// shared by all devices. It also runs the logging timer.
//
// The root owns it, lists its containers with Add and Remove, and shows what
// it signals: the write progress and message texts for the user.
class PollLoop : public QObject
{
    Q_OBJECT

public:
    static constexpr uint UNIT = 254; // not sent: every frame carries unit id 1
    static constexpr uint VERSION_BLOCK = 16385;
    static constexpr uint VERSION_BLOCK_COUNT = 6;
    static constexpr uint APP_REVISION_REGISTER = 16387;
    static constexpr uint DEVICE_ID_REGISTER = 4111;
    static constexpr uint PANEL_READ_MS = 250;
    static constexpr int PROGRESS_TOTAL = 30;
    static inline const QString TIMEOUT_ON_WRITE_ERROR = QStringLiteral("TIMEOUT ON WRITE ERROR");

    // `settings` gives the device list and the logging switches; it must
    // outlive the loop.
    explicit PollLoop(QuennickSettings *settings, const PollTimings &timings = {}, QObject *parent = nullptr);
    ~PollLoop() override;

    // Starts the poll timer; it then runs for the loop's life.
    void Start();

    // Lists a container for polling (and listens to it); Remove ends what it
    // had queued, telling the user, and forgets it.
    void Add(StatusPanelContainer *container);
    void Remove(StatusPanelContainer *container);
    QList<StatusPanelContainer *> containers() const;

    // Ends every transaction the container holds: nothing of it will be sent
    // or answered. The user is told which ones, with `reason`.
    void AbandonTransactions(StatusPanelContainer *container, const QString &reason);

    // Off while another instance records into the same storage directory:
    // nothing is logged, whatever the settings say.
    void SetLoggingAllowed(bool allowed) { _loggingAllowed = allowed; }

    // The closing flag: the next tick asks for the shut-down instead of polling.
    void SetClosing(bool closing) { _closing = closing; }
    bool closing() const { return _closing; }

    // The handlers of the loop's timers, callable directly.
    void handleTimer();
    void handleProgTimer();
    void handleLogTimer();

    // Hides the write progress and stops its timer (the root does it when the
    // shown dashboard goes away).
    void HideWriteProgress();
    bool writeProgressVisible() const { return _progressVisible; }
    int writeProgressCount() const { return _mb_write_prog; }

    QTimer &pollTimer() { return _timer; }
    QTimer &logTimer() { return _logTimer; }
    QTimer &progressTimer() { return _progTimer; }

signals:
    // The write progress box: shown while writes wait, its bar at `value` of `total`.
    void writeProgressShown(bool visible);
    void writeProgressChanged(int value, int total);
    // A text for a modal message box.
    void userMessage(const QString &text);
    // The tick after the closing flag was set.
    void shutDownDue();

private:
    void pollContainer(StatusPanelContainer *c);
    bool sendTransaction(StatusPanelContainer *c);
    bool sendBlock(StatusPanelContainer *c);
    void sysIfcDataHandler(StatusPanelContainer *c, const ModbusResponsePtr &reply);
    void storeBlock(StatusPanelContainer *c, const ModbusResponse &reply);
    void finishFirstSweep(StatusPanelContainer *c);
    void handleRequestLost(StatusPanelContainer *c, ModbusPort::Loss why);
    void handleTransactionEvent(StatusPanelContainer *c, const TransactionPtr &transaction);
    void handleDataLoggingEnable(StatusPanelContainer *c);
    void handleConnectionLost(StatusPanelContainer *c);
    // Ends the pending transaction with an error and tells the user.
    void failPending(StatusPanelContainer *c, const QString &message);
    // The pending transaction is over: its target hears of it, the container
    // goes back to steady polling.
    void completePending(StatusPanelContainer *c);
    void queueTransaction(StatusPanelContainer *c, const TransactionPtr &transaction);
    void showWriteProgress();

    QuennickSettings *_settings;
    PollTimings _timings;
    QList<QPointer<StatusPanelContainer>> _containers;
    QTimer _timer;
    QTimer _logTimer;
    QTimer _progTimer;
    int _mb_write_prog = 0;
    bool _progressVisible = false;
    bool _closing = false;
    bool _loggingAllowed = true;
};
