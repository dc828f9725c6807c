#include "StatusPanelAdapter.h"

#include "controls/StatusPanel.h"
#include "controls/menus/MonitorMenuClass.h"
#include "events/RemoveEvent.h"
#include "events/TransactionEvent.h"
#include "events/VantrelColorChangeEvent.h"
#include "events/VantrelNameChangeEvent.h"

namespace {
// Takes the panel's events of one type, so they do not rise past the panel
// (the container passes them on), and hands each to `take`.
template <class E, class Take>
void takeEvents(StatusPanel *panel, const QString &type, QObject *context, Take take)
{
    VantrelEvent::Listen<E>(panel, type, context, [take](E &e) {
        e.accept();
        take(e);
    });
}
} // namespace

StatusPanelAdapter::StatusPanelAdapter(StatusPanel *panel, QObject *parent)
    : DevicePanel(parent)
    , _panel(panel)
{
    using Name = VantrelNameChangeEvent;
    takeEvents<TransactionEvent>(panel, TransactionEvent::DATA_EVENT, this,
                                 [this](TransactionEvent &e) { emit transactionDispatched(e.transaction); });
    takeEvents<Name>(panel, Name::NAME_FOUND, this, [this](Name &e) { emit nameFound(e.newName); });
    takeEvents<Name>(panel, Name::NAME_CHANGED, this, [this](Name &e) { emit nameChanged(e.newName); });
    takeEvents<VantrelColorChangeEvent>(panel, VantrelColorChangeEvent::COLOR_CHANGED, this,
                                        [this](VantrelColorChangeEvent &e) { emit colorChanged(e.color); });
    takeEvents<RemoveEvent>(panel, RemoveEvent::REMOVE, this, [this](RemoveEvent &) { emit removeRequested(); });
    connect(panel, &StatusPanel::CountdownComplete, this, &DevicePanel::countdownComplete);
}

StatusPanelAdapter::~StatusPanelAdapter()
{
    delete _panel.data();
}

void StatusPanelAdapter::SetState(const QString &state, const QString &text)
{
    if (_panel)
        _panel->SetState(state, text.isEmpty() ? QVariant() : QVariant(text));
}

void StatusPanelAdapter::Reset()
{
    if (_panel)
        _panel->Reset();
}

void StatusPanelAdapter::ValuesChanged(uint first, uint last)
{
    if (_panel)
        _panel->ValuesChanged(first, last);
}

void StatusPanelAdapter::Activate(bool enable, uint interval)
{
    if (_panel)
        _panel->Activate(enable, interval);
}

void StatusPanelAdapter::DataResponse(const TransactionPtr &transaction)
{
    if (_panel)
        _panel->DataResponse(transaction);
}

void StatusPanelAdapter::TransactionComplete(const TransactionPtr &transaction)
{
    if (auto *menu = qobject_cast<MonitorMenuClass *>(transaction ? transaction->GetTarget() : nullptr))
        menu->transactionComplete(transaction);
}

quint32 StatusPanelAdapter::DeviceID() const
{
    return _panel ? _panel->DeviceID() : 0;
}

void StatusPanelAdapter::SetDeviceID(quint32 id)
{
    if (_panel)
        _panel->SetDeviceID(id);
}

void StatusPanelAdapter::SetDeviceName(const QString &name)
{
    if (_panel)
        _panel->SetDeviceName(name);
}

void StatusPanelAdapter::SetAddressKey(const QString &key)
{
    if (!_panel)
        return;
    _panel->setIpAddress(key);
    _panel->SetDeviceIp(key);
}
