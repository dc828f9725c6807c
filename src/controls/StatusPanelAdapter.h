#pragma once

#include <QPointer>

#include "controls/DevicePanel.h"

class StatusPanel;

// The device container's view of a real status panel. It takes the events
// that the panel and its menus send up (transactions, names, colour, remove)
// and hands them to the container; the panel's size events stay for the
// root, which listens on the panel itself. The panel goes with the adapter.
class StatusPanelAdapter : public DevicePanel
{
    Q_OBJECT

public:
    explicit StatusPanelAdapter(StatusPanel *panel, QObject *parent = nullptr);
    ~StatusPanelAdapter() override;

    StatusPanel *panel() const { return _panel; }

    void SetState(const QString &state, const QString &text = {}) override;
    void Reset() override;
    void Activate(bool enable, uint interval = 1000) override;
    void DataResponse(const TransactionPtr &transaction) override;
    // Calls the target menu's transactionComplete.
    void TransactionComplete(const TransactionPtr &transaction) override;
    quint32 DeviceID() const override;
    void SetDeviceID(quint32 id) override;
    void SetDeviceName(const QString &name) override;
    void SetAddressKey(const QString &key) override;
    void ValuesChanged(uint first, uint last) override;

private:
    QPointer<StatusPanel> _panel;
};
