#include "controls/PanelSimulatorHost.h"

#include "simulator/PanelSimulator.h"
#include "simulator/PanelSimulatorView.h"

// Each dashboard gets its own simulator, owned by the container that shows
// it; it starts and runs by itself, also while hidden.
QWidget *MakePanelSimulator(QWidget *parent)
{
    auto *simulator = new PanelSimulator(parent);
    auto *view = new PanelSimulatorView(simulator, parent);
    view->setObjectName(QStringLiteral("PanelSimulatorView"));
    return view;
}
