#include "controls/menus/HelpMenu.h"

#include "controls/RegisterNumbers.h"
#include "controls/menus/MenuTextArea.h"

HelpMenu::HelpMenu(QWidget *parent)
    : HelpMenu(ViewContext(), parent)
{
}

HelpMenu::HelpMenu(const ViewContext &context, QWidget *parent)
    : MonitorMenuClass(context, parent)
{
    SetSubMenuList(QStringLiteral("<menus>"
                                  "<menu title='Contents' help=''/>"
                                  "<menu title='Index' help=''/>"
                                  "<menu title='Tutorial' help=''/>"
                                  "</menus>"));
}

QList<uint> HelpMenu::RequestFor(uint page)
{
    switch (page) {
    case SUBMENU_INDEX:
        return {41010, 41011, 4104, 4106, 4109, 4111, 4130, 4133, 4134, RegisterNumbers::MPPT_MODE};
    case SUBMENU_TUTORIAL:
        return {41200, 4130, 4132, 4138, 4140, 4275};
    default:
        return {};
    }
}

void HelpMenu::createChildren()
{
    const QString texts[] = {CONTENTS_TEXT, INDEX_TEXT, TUTORIAL_TEXT};
    for (uint page = SUBMENU_CONTENTS; page <= SUBMENU_TUTORIAL; ++page) {
        auto *area = new MenuTextArea(this);
        area->setAlignment(Qt::AlignCenter);
        area->SetHtml(texts[page - 1]);
        area->hide();
        _menus[page] = {area};
    }
    placeTexts();
}

void HelpMenu::placeTexts()
{
    const int w = int(width() / 2.0 - 15);
    const int h = int(height() * 2.0 / 3.0 - 10);
    for (uint page = SUBMENU_CONTENTS; page <= SUBMENU_TUTORIAL; ++page)
        if (QWidget *area = PageText(page))
            area->setGeometry(5, 10, 2 * w + 5, qMax(0, h));
}

void HelpMenu::resizeEvent(QResizeEvent *event)
{
    MonitorMenuClass::resizeEvent(event);
    if (ChildrenBuilt())
        placeTexts();
}

MenuTextArea *HelpMenu::PageText(uint page) const
{
    return qobject_cast<MenuTextArea *>(_menus.value(page).value(0));
}

void HelpMenu::handleTimerEvent()
{
    SendTransaction(generateDataRequest(this, RequestFor(_activeSubMenu)));
}

void HelpMenu::SetDataValues(const QVariantList &)
{
    // The pages show fixed texts.
}
