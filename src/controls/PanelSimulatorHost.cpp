#include "controls/PanelSimulatorHost.h"

#include <QShowEvent>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/view/PanelSimulatorView.h"

namespace {

// The simulator tab's page: the simulator and its view come into being the
// first time the page is shown, so that dashboards whose tab nobody opens
// carry no simulator at all. From then on it runs by itself, also while
// hidden, as long as the page lives. The page and its view take the
// application's palette and font: the dark ground of the other views, and a
// help panel that reads as their fields do.
class PanelSimulatorPage : public QWidget
{
public:
    explicit PanelSimulatorPage(QWidget *parent) : QWidget(parent) { setAutoFillBackground(true); }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (_view)
            return;
        auto *simulator = new PanelSimulator(this);
        _view = new PanelSimulatorView(simulator, this);
        _view->setObjectName(QStringLiteral("PanelSimulatorView"));
        _view->setGeometry(rect());
        _view->show();
    }

    void resizeEvent(QResizeEvent *) override
    {
        if (_view)
            _view->setGeometry(rect());
    }

private:
    PanelSimulatorView *_view = nullptr;
};

} // namespace

QWidget *MakePanelSimulator(QWidget *parent)
{
    return new PanelSimulatorPage(parent);
}
