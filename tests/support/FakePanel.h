#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include "controls/DevicePanel.h"

// A status panel stand-in that records what the container and the poll
// loop do to it, with the time of each state change.
class FakePanel : public DevicePanel
{
    Q_OBJECT

public:
    struct State
    {
        QString state;
        QString text;
        qint64 atMs = 0; // since the panel was made
    };

    explicit FakePanel(QObject *parent = nullptr);

    void SetState(const QString &state, const QString &text = {}) override;
    void Reset() override { ++resets; }
    void Activate(bool enable, uint interval = 1000) override;
    void DataResponse(const TransactionPtr &transaction) override { responses.append(transaction); }
    void TransactionComplete(const TransactionPtr &transaction) override { completions.append(transaction); }
    quint32 DeviceID() const override { return deviceId; }
    void SetDeviceID(quint32 id) override { deviceId = id; }
    void SetDeviceName(const QString &name) override { deviceName = name; }
    void SetAddressKey(const QString &key) override { addressKey = key; }

    // Stands in for a view of the device sending a transaction up.
    void dispatch(const TransactionPtr &transaction) { emit transactionDispatched(transaction); }

    QString lastState() const { return states.isEmpty() ? QString() : states.last().state; }
    QString lastText() const { return states.isEmpty() ? QString() : states.last().text; }

    QList<State> states;
    int resets = 0;
    bool active = false;
    uint activeInterval = 0;
    QList<TransactionPtr> responses;
    QList<TransactionPtr> completions;
    quint32 deviceId = 0;
    QString deviceName;
    QString addressKey;

private:
    QElapsedTimer _clock;
};
