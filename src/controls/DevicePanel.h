#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Transaction;
using TransactionPtr = std::shared_ptr<Transaction>;

// What the device container and the poll loop use of a device's status
// panel: its connection state line, its read phase and reads, and the way
// answers go back to the views of that device. The widget itself lives in
// the views library; code here sees only this.
class DevicePanel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A connection state (StatusPanelStates::STATE_...) with its text; an
    // empty text leaves the state's own.
    virtual void SetState(const QString &state, const QString &text = {}) = 0;
    // Starts the panel's exchange again from its first read.
    virtual void Reset() = 0;
    // Starts (every `interval` ms) or stops the panel's own reads.
    virtual void Activate(bool enable, uint interval = 1000) = 0;
    // Hands an answered transaction to its target's SetDataValues, unless it
    // carries an error.
    virtual void DataResponse(const TransactionPtr &transaction) = 0;
    // Tells a queued transaction's target that it is over (its error text,
    // if any, says how).
    virtual void TransactionComplete(const TransactionPtr &transaction) = 0;

    virtual quint32 DeviceID() const = 0;
    virtual void SetDeviceID(quint32 id) = 0;
    virtual void SetDeviceName(const QString &name) = 0;
    // The container key (address ":" port): the panel's ipAddress and DeviceIp.
    virtual void SetAddressKey(const QString &key) = 0;
    // The register cache's words from register `first` to `last` changed.
    virtual void ValuesChanged(uint first, uint last)
    {
        Q_UNUSED(first);
        Q_UNUSED(last);
    }

signals:
    // The panel's and its views' events, which the container relays.
    void transactionDispatched(const TransactionPtr &transaction);
    void nameFound(const QString &newName);
    void nameChanged(const QString &newName);
    void colorChanged(quint32 color);
    void removeRequested();
    void countdownComplete();
};
