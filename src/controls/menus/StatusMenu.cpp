#include "controls/menus/StatusMenu.h"

#include "QuennickSettings.h"
#include "controls/StatusPanel.h"
#include "controls/menus/MenuTextArea.h"
#include "controls/menus/StatusMenuText.h"
#include "controls/monitor.h"
#include "modules/VantrelError.h"

void StatusMenu::Register()
{
    monitor::RegisterMenu(PROVIDER, [](const ViewContext &context) { return new StatusMenu(context); });
}

StatusMenu::StatusMenu(QWidget *parent)
    : StatusMenu(ViewContext(), parent)
{
}

StatusMenu::StatusMenu(const ViewContext &context, QWidget *parent)
    : MonitorMenuClass(context, parent)
{
    SetSubMenuList(QStringLiteral("<menus>"
                                  "<menu title='Overview' help=''/>"
                                  "<menu title='Alerts' help=''/>"
                                  "<menu title='Info' help=''/>"
                                  "</menus>"));
    _Scaling = context.scale.scaling;
    _ScalingList = context.scale.list;
    _ScalingText = context.scale.text;
    // The frame's boxes are not the menu's children but show their text in
    // its colour all the same.
    connect(this, &MonitorMenuClass::textColorChanged, this, [this] {
        for (Text text : {Text::InfoIdentity, Text::InfoTimers}) {
            if (MenuTextArea *box = TextArea(text))
                applyColorsTo(box);
        }
    });
}

MenuTextArea *StatusMenu::makeArea(Text text, QWidget *parent)
{
    auto *area = new MenuTextArea(parent);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->SetHtml(StatusMenuText::SYNCHRONIZING, _ScalingText);
    area->hide();
    _texts[size_t(text)] = area;
    return area;
}

void StatusMenu::createChildren()
{
    _menus[SUBMENU_OVERVIEW] = {
        makeArea(Text::OverviewInfo, this),
        makeArea(Text::OverviewAux, this),
        makeArea(Text::OverviewBattery, this),
        makeArea(Text::OverviewTemperature, this),
    };

    MenuTextArea *alertsBox = makeArea(Text::Alerts, this);
    alertsBox->setAlignment(Qt::AlignCenter);
    _menus[SUBMENU_ALERTS] = {alertsBox};

    // The frame draws the page's border; its two boxes sit inside it.
    _infoFrame = new MenuTextArea(this);
    _infoFrame->setObjectName(METAL_SCROLL_BAR);
    _infoFrame->hide();
    for (Text text : {Text::InfoIdentity, Text::InfoTimers}) {
        MenuTextArea *box = makeArea(text, _infoFrame);
        box->SetBordered(false);
        box->setObjectName(METAL_SCROLL_BAR);
        box->show(); // shown and hidden with the frame
    }
    _menus[SUBMENU_INFO] = {_infoFrame};

    MenuTextArea *left = makeArea(Text::VantrelLeft, this);
    MenuTextArea *aux = makeArea(Text::VantrelAux, this);
    left->setObjectName(METAL_SCROLL_BAR);
    aux->setObjectName(METAL_SCROLL_BAR);
    _menus[SUBMENU_VANTREL] = {left, aux, makeArea(Text::VantrelRight, this)};

    MenuTextArea *stage = makeArea(Text::BatteryStage, this);
    stage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _menus[SUBMENU_BATTERY] = {
        stage,
        makeArea(Text::BatteryTimer, this),
        makeArea(Text::BatteryTemperature, this),
    };
    placeChildren();
}

void StatusMenu::placeChildren()
{
    const int g = int(_gutter);
    const int column = qMax(0, int(width() / 2.0 - 15));
    const int right = g + column + g;
    const int both = 2 * column + g;
    const int full = qMax(0, height() - 2 * g);
    const int upper = qRound(60 * _Scaling);
    const int lower = qRound(55 * _Scaling);
    const int lowerY = g + upper + g;
    const auto place = [this](Text text, const QRect &r) { TextArea(text)->setGeometry(r); };

    place(Text::OverviewInfo, QRect(g, g, column, upper));
    place(Text::OverviewAux, QRect(g, lowerY, column, lower));
    place(Text::OverviewBattery, QRect(right, g, column, upper));
    place(Text::OverviewTemperature, QRect(right, lowerY, column, lower));
    place(Text::Alerts, QRect(g, g, both, full));
    _infoFrame->setGeometry(g, g, both, full);
    const int inner = qMax(0, (both - 3 * g) / 2);
    const int innerHeight = qMax(0, full - 2 * g);
    place(Text::InfoIdentity, QRect(g, g, inner, innerHeight));
    place(Text::InfoTimers, QRect(2 * g + inner, g, inner, innerHeight));
    place(Text::VantrelLeft, QRect(g, g, column, upper));
    place(Text::VantrelAux, QRect(g, lowerY, column, lower));
    place(Text::VantrelRight, QRect(right, g, column, full));
    place(Text::BatteryStage, QRect(g, g, column, upper));
    place(Text::BatteryTimer, QRect(g, lowerY, column, lower));
    place(Text::BatteryTemperature, QRect(right, g, column, full));
}

void StatusMenu::rescaleChildren(const ViewScale &)
{
    _Scaling = _context.scale.scaling;
    _ScalingList = _context.scale.list;
    _ScalingText = _context.scale.text;
    // The monitor view gives the menu its new size after this.
    for (MenuTextArea *area : _texts) {
        if (area->testAttribute(Qt::WA_SetFont)) {
            QFont font = area->font();
            font.setPixelSize(qMax(1, qRound(9 * _ScalingText)));
            area->setFont(font);
        }
        area->SetTextScale(_ScalingText);
    }
}

void StatusMenu::resizeEvent(QResizeEvent *event)
{
    MonitorMenuClass::resizeEvent(event);
    if (ChildrenBuilt())
        placeChildren();
}

uint StatusMenu::shownPage() const
{
    return _activeSubMenu >= SUBMENU_OVERVIEW && _activeSubMenu <= SUBMENU_BATTERY ? _activeSubMenu
                                                                                  : SUBMENU_OVERVIEW;
}

QList<uint> StatusMenu::RequestFor(uint page) const
{
    switch (page) {
    case SUBMENU_ALERTS:
        return StatusMenuText::ALERTS_REQUEST;
    case SUBMENU_INFO:
        return StatusMenuText::InfoRequest(_firmware_rev);
    case SUBMENU_VANTREL:
        return StatusMenuText::VANTREL_REQUEST;
    case SUBMENU_BATTERY:
        return StatusMenuText::BATTERY_REQUEST;
    default:
        return StatusMenuText::OverviewRequest(_firmware_rev);
    }
}

void StatusMenu::handleTimerEvent()
{
    SendTransaction(generateDataRequest(this, RequestFor(shownPage())));
}

void StatusMenu::rewrite(Text text, const QString &html, bool sized)
{
    MenuTextArea *area = TextArea(text);
    if (!area)
        return;
    if (sized) {
        QFont font = area->font();
        font.setPixelSize(qMax(1, qRound(9 * _ScalingText)));
        area->setFont(font);
    }
    area->SetHtml(html, _ScalingText);
}

const VantrelError &StatusMenu::alerts() const
{
    static const VantrelError none;
    const auto *view = qobject_cast<const monitor *>(parentWidget());
    return view ? view->alerts() : none;
}

QString StatusMenu::ipAddress() const
{
    const QWidget *view = parentWidget();
    const auto *panel = view ? qobject_cast<const StatusPanel *>(view->parentWidget()) : nullptr;
    return panel ? panel->ipAddress() : QString();
}

void StatusMenu::SetDataValues(const QVariantList &values)
{
    if (!ChildrenBuilt())
        return;
    const QString unit = StatusMenuText::TemperatureUnit(_context.settings().unitsMetric);
    switch (shownPage()) {
    case SUBMENU_ALERTS: {
        // The answer only says the cache is there; the texts come from the
        // monitor view's alert set.
        const StatusMenuText::AlertsText text = StatusMenuText::Alerts(alerts());
        TextArea(Text::Alerts)->setAlignment(text.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        rewrite(Text::Alerts, text.html);
        break;
    }
    case SUBMENU_INFO:
        if (const auto texts = StatusMenuText::Info(values, _firmware_rev, ipAddress())) {
            rewrite(Text::InfoIdentity, texts->identity);
            rewrite(Text::InfoTimers, texts->timers);
        }
        break;
    case SUBMENU_VANTREL:
        if (const auto texts = StatusMenuText::Vantrel(values, unit)) {
            rewrite(Text::VantrelLeft, texts->left);
            rewrite(Text::VantrelAux, texts->aux);
            rewrite(Text::VantrelRight, texts->right);
        }
        break;
    case SUBMENU_BATTERY:
        if (const auto texts = StatusMenuText::Battery(values, unit)) {
            rewrite(Text::BatteryTemperature, texts->temperature);
            rewrite(Text::BatteryStage, texts->stage, false);
            rewrite(Text::BatteryTimer, texts->timer, false);
        }
        break;
    default:
        if (const auto texts = StatusMenuText::Overview(values)) {
            _firmware_rev = texts->firmwareRev;
            rewrite(Text::OverviewInfo, texts->info);
            rewrite(Text::OverviewAux, texts->aux);
            rewrite(Text::OverviewBattery, texts->battery);
            rewrite(Text::OverviewTemperature, texts->temperature);
        }
        break;
    }
}
