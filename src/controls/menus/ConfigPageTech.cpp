#include "controls/menus/ConfigPageTech.h"

#include "controls/menus/ConfigMenuLocal.h"
#include "controls/menus/ConfigMenuReply.h"
#include "modules/VantrelMpptMode.h"

#include <QPushButton>
#include <QVBoxLayout>

ConfigPageTech::ConfigPageTech(ConfigMenuLocal *menu, QWidget *parent)
    : ConfigPageSummary(menu, ConfigMenuLocal::SUBMENU_VANTREL_TECH, parent)
{
    _modeWindButton = new QPushButton(tr("Wind Graph"), Content());
    _modeWindButton->setFont(Font());
    _modeWindButton->hide();
    ContentLayout()->insertWidget(ContentLayout()->count() - 1, _modeWindButton, 0, Qt::AlignLeft);
    connect(_modeWindButton, &QPushButton::clicked, menu, &ConfigMenuLocal::handleWindButton);
}

void ConfigPageTech::FirstLoad(const ConfigMenuReply &reply)
{
    setSummary(tr("<b>Firmware</b><br/>Application revision: %1<br/>Network revision: %2")
                   .arg(menu()->AppRevision())
                   .arg(reply.UnsignedValue(16389)));
    _modeWindButton->setVisible(VantrelMpptMode::GetMpptModeRaw(reply.Word(4164)) == ConfigMenuLocal::ENUM_WIND_TRACK);
}

void ConfigPageTech::ApplyLock(bool locked, quint32 appRevision)
{
    ConfigPageSummary::ApplyLock(locked, appRevision);
    _modeWindButton->setEnabled(!locked);
}
