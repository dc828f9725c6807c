#include "controls/menus/ConfigMenuLocal.h"

#include <QResizeEvent>

#include "controls/menus/MenuTextArea.h"

namespace {

const char *const PAGE_TITLES[] = {"Settings", "Basic", "Advanced", "Tech"};

} // namespace

ConfigMenuLocal::ConfigMenuLocal(QWidget *parent)
    : MonitorMenuClass(parent)
{
    SetSubMenuList(QStringLiteral("<menus>"
                                  "<menu title='Settings' help='' active='true'/>"
                                  "<menu title='Basic' help='' active='true'/>"
                                  "<menu title='Advanced' help='' active='true'/>"
                                  "<menu title='Tech' help='' active='true'/>"
                                  "</menus>"));
}

bool ConfigMenuLocal::FirmwareTooOld(uint appRevision, uint networkRevision)
{
    return appRevision < MIN_APP_REVISION && networkRevision < MIN_NETWORK_REVISION;
}

bool ConfigMenuLocal::MenuActive(uint page) const
{
    if (page >= SUBMENU_BASIC && page <= SUBMENU_TECH)
        return !_locked && !_firmwareTooOld;
    return true;
}

bool ConfigMenuLocal::GrowPane() const
{
    return _activeSubMenu >= SUBMENU_BASIC && _activeSubMenu <= SUBMENU_TECH;
}

void ConfigMenuLocal::createChildren()
{
    for (uint page = SUBMENU_SETTINGS; page <= SUBMENU_TECH; ++page) {
        auto *area = new MenuTextArea(this);
        area->setAlignment(Qt::AlignCenter);
        area->SetHtml(QStringLiteral("<font size='16'><b>%1</b></font>").arg(QLatin1String(PAGE_TITLES[page - 1])));
        area->hide();
        _menus[page] = {area};
    }
    layOut();
}

void ConfigMenuLocal::layOut()
{
    const int g = int(_gutter);
    for (const QList<QWidget *> &widgets : std::as_const(_menus)) {
        for (QWidget *w : widgets)
            w->setGeometry(g, g, qMax(0, width() - 2 * g), qMax(0, height() - 2 * g));
    }
}

void ConfigMenuLocal::resizeEvent(QResizeEvent *event)
{
    MonitorMenuClass::resizeEvent(event);
    layOut();
}

void ConfigMenuLocal::ActivateSubMenu(uint page)
{
    // The page stays empty until its first answer: nothing is shown while
    // the device's register cache is not valid yet.
    for (const QList<QWidget *> &widgets : std::as_const(_menus)) {
        for (QWidget *w : widgets)
            w->hide();
    }
    _activeSubMenu = page;
    _pageAnswered = false;
}

void ConfigMenuLocal::handleTimerEvent()
{
    SendTransaction(generateDataRequest(this, GATE_REQUEST));
}

void ConfigMenuLocal::SetDataValues(const QVariantList &values)
{
    if (values.size() < GATE_REQUEST.size())
        return;
    _locked = (values.at(0).toUInt() & LOCK_BIT) != 0;
    _firmwareTooOld = FirmwareTooOld(values.at(1).toUInt(), values.at(2).toUInt());
    if (!_pageAnswered) {
        _pageAnswered = true;
        for (QWidget *w : _menus.value(_activeSubMenu))
            w->show();
    }
}

void ConfigMenuLocal::transactionComplete(const TransactionPtr &)
{
    // The stand-in sends no writes.
}

MenuTextArea *ConfigMenuLocal::PageText(uint page) const
{
    return qobject_cast<MenuTextArea *>(_menus.value(page).value(0));
}
