#include "controls/PanelSimulatorHost.h"

#include <QLabel>

// Stands in for the simulator until its component is part of the build.
QWidget *MakePanelSimulator(QWidget *parent)
{
    auto *placeholder = new QLabel(QStringLiteral("Panel simulator"), parent);
    placeholder->setObjectName(QStringLiteral("PanelSimulatorPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setStyleSheet(QStringLiteral("QLabel { color: #303030; font-size: 18px; }"));
    return placeholder;
}
