#include "FakePanel.h"

FakePanel::FakePanel(QObject *parent)
    : DevicePanel(parent)
{
    _clock.start();
}

void FakePanel::SetState(const QString &state, const QString &text)
{
    states.append({state, text, _clock.elapsed()});
}

void FakePanel::Activate(bool enable, uint interval)
{
    active = enable;
    if (enable)
        activeInterval = interval;
}
