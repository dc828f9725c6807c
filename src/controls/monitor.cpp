#include "controls/monitor.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

#include "QuennickSettings.h"
#include "controls/MetalButtonSkin.h"
#include "controls/PanelSimulatorHost.h"
#include "controls/ThemeColor.h"
#include "controls/ViewArt.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/HelpMenu.h"
#include "controls/menus/MonitorMenuClass.h"
#include "events/ReprocessMenuEvent.h"

namespace {

// Metrics of the "medium" set, in layout-scale units.
constexpr QSize BACKGROUND{488, 154};
constexpr QSize TOP_BUTTON{74, 28};
constexpr QSize PAGE_BAR{462, 25};
constexpr QSize PAGE_BUTTON{100, 25};
// The background and the grow pane reach this far beyond the view each side.
constexpr int BACKGROUND_MARGIN = 8;
constexpr int SHRINK = 12;
constexpr int SHRINK_HIT_MARGIN = 5;
constexpr QSize ALERT_BOX{51, 49};
constexpr int ALERT_ICON = 20;
constexpr QSize SIM_TAB{34, 100};
constexpr QSize SIM_MINIMIZE{100, 20};
// The page bar's labels, dark on its light metal; a disabled one still 3:1
// on the bar's darkest part.
constexpr QRgb PAGE_LABEL = 0x000000;
constexpr QRgb PAGE_LABEL_DISABLED = 0x4D4D4D;
// The top buttons lie partly over the gauges above them: on a ground of
// their own their labels read whatever is beneath.
constexpr QRgb TOP_BUTTON_GROUND = 0x33383E;

// A part that draws itself with a function of its size.
class PaintedPart : public QWidget
{
public:
    using Painter = std::function<void(QPainter &, QSize)>;
    PaintedPart(Painter painter, QWidget *parent)
        : QWidget(parent)
        , _painter(std::move(painter))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        _painter(p, size());
    }

private:
    Painter _painter;
};

// A flat button drawn from one picture, or a second one under the pointer.
class PictureButton : public QPushButton
{
public:
    using Picture = std::function<QPixmap(QSize, bool hovered)>;
    PictureButton(Picture picture, int margin, QWidget *parent)
        : QPushButton(parent)
        , _picture(std::move(picture))
        , _margin(margin)
    {
        setFlat(true);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect inner = rect().adjusted(_margin, _margin, -_margin, -_margin);
        p.drawPixmap(inner.topLeft(), _picture(inner.size(), underMouse() || isDown()));
    }

private:
    Picture _picture;
    int _margin;
};

QMap<QString, monitor::MenuFactory> &registry()
{
    static QMap<QString, monitor::MenuFactory> menus{
        {QStringLiteral("controls.menus.ConfigMenuLocal"),
         [](const ViewContext &context) { return new ConfigMenuLocal(context); }},
        {QStringLiteral("controls.menus.HelpMenu"), [](const ViewContext &context) { return new HelpMenu(context); }},
    };
    return menus;
}

} // namespace

void monitor::RegisterMenu(const QString &provider, MenuFactory factory)
{
    registry().insert(provider, std::move(factory));
}

MonitorMenuClass *monitor::CreateMenu(const QString &provider, const ViewContext &context)
{
    const auto it = registry().constFind(provider);
    return it == registry().constEnd() ? nullptr : (*it)(context);
}

monitor::monitor(QWidget *parent)
    : monitor(ViewContext(), parent)
{
}

monitor::monitor(const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
    , _Scaling(context.scale.scaling)
{
    // The same for every dashboard: read once.
    static const QList<TopEntry> topMenus = [] {
        QList<TopEntry> entries;
        for (const SubMenuEntry &e : SubMenuList::Entries(SubMenuList::Parse(TOP_MENUS)))
            entries.append({e.title, e.provider});
        return entries;
    }();
    _topMenus = topMenus;
    // Also catches the event when a menu (a descendant) dispatches it.
    VantrelEvent::Listen<ReprocessMenuEvent>(this, ReprocessMenuEvent::REPROCESS_MENU, this,
                                             [this](ReprocessMenuEvent &) { reprocessMenu(); });
    applyColorRule(settingsThemeColor());
}

monitor::~monitor() = default;

void monitor::Rescale(const ViewContext &context, double scaling)
{
    ViewContext next = context;
    if (scaling > 0 && context.scale.scaling > 0 && scaling != context.scale.scaling) {
        next.scale.text = context.scale.text * scaling / context.scale.scaling;
        next.scale.scaling = scaling;
    }
    const bool changed = !(next.scale == _context.scale);
    _context = next;
    _Scaling = next.scale.scaling;
    if (!changed || !_built)
        return;
    const int size = scaled(ALERT_ICON);
    for (QWidget *box : {_alertBox1, _alertBox2}) {
        for (QLabel *icon : box->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const quint32 id = icon->property("alertId").toUInt();
            icon->setPixmap(ViewArt::AlertIcon(_alerts.GetIcon(id), size));
            icon->resize(size, size);
        }
    }
    if (_monitorCurrentMenu)
        _monitorCurrentMenu->Rescale(_context);
}

int monitor::scaled(double v) const
{
    return qRound(v * _Scaling);
}

quint32 monitor::settingsThemeColor() const
{
    return _context.settings().themeColor;
}

void monitor::buildChildren()
{
    _built = true;
    // Back to front: simulator tab, page bar, background, grow pane, top
    // buttons, alert boxes, simulator container and its Minimize button;
    // the menu shown is added last.
    _simTab = new PictureButton([](QSize s, bool) { return ViewArt::SimulatorTab(s); }, 0, this);
    _simTab->setToolTip(QStringLiteral("Panel simulator"));
    connect(static_cast<QPushButton *>(_simTab), &QPushButton::clicked, this, [this] { showSimulator(true); });

    _pageBar = new PaintedPart([](QPainter &p, QSize s) { p.drawPixmap(0, 0, ViewArt::PageBar(s)); }, this);
    QPalette bar = _pageBar->palette();
    bar.setColor(QPalette::ButtonText, QColor(PAGE_LABEL));
    bar.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(PAGE_LABEL_DISABLED));
    _pageBar->setPalette(bar);

    _background = new PaintedPart(
        [this](QPainter &p, QSize s) {
            // Behind the view, a little wider.
            p.fillRect(QRect(_view.x() - _background->x() - scaled(5), scaled(10), _view.width() + scaled(10),
                             _view.height()),
                       ThemeColor::ToQColor(_color));
            p.drawPixmap(0, 0, ViewArt::MonitorBackground(s));
        },
        this);
    auto *shadow = new QGraphicsDropShadowEffect(_background);
    shadow->setBlurRadius(12);
    shadow->setOffset(3, 3);
    shadow->setColor(QColor(0, 0, 0, 150));
    _background->setGraphicsEffect(shadow);

    _growPane = new PaintedPart(
        [this](QPainter &p, QSize s) {
            p.fillRect(QRect(scaled(10), scaled(10), _view.width() + scaled(10), _view.height() - scaled(11)),
                       ThemeColor::ToQColor(_color));
            p.drawPixmap(0, 0, ViewArt::GrowPane(s));
        },
        this);
    _growPane->hide();
    _shrink = new PictureButton([](QSize s, bool over) { return ViewArt::ShrinkButton(s.width(), over); },
                                SHRINK_HIT_MARGIN, _growPane);
    _shrink->setToolTip(QStringLiteral("Shrink"));
    connect(_shrink, &QPushButton::clicked, this, &monitor::shrink);
    _slide = new QPropertyAnimation(_growPane, "pos", this);
    _slide->setDuration(SLIDE_MS);
    connect(_slide, &QPropertyAnimation::finished, this, &monitor::growPaneSlideEnd);

    for (int i = 0; i < _topMenus.size(); ++i) {
        auto *button = new MetalButton(_topMenus[i].title, this);
        button->SetGround(QColor(TOP_BUTTON_GROUND));
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, i] { activateButton(i); });
        _monitorButtons.append(button);
    }

    _alertBox1 = new QWidget(this);
    _alertBox2 = new QWidget(this);

    _simContainer = new QWidget(this);
    _simContainer->hide();
    _simBackground = new QWidget(_simContainer);
    _simBackground->setAutoFillBackground(true); // the application's ground
    _simBackground->hide();
    _simulator = MakePanelSimulator(_simContainer);

    _simMinimize = new QPushButton(QStringLiteral("Minimize"), this);
    _simMinimize->hide();
    connect(_simMinimize, &QPushButton::clicked, this, [this] { showSimulator(false); });

    for (QObject *o : children()) {
        if (o->isWidgetType())
            o->installEventFilter(this);
    }
    // Alerts set before the dashboard was built get their icons now.
    for (const QString &alertClass : {VantrelError::ALERT_CLASS_ERROR, VantrelError::ALERT_CLASS_WARNING,
                                      VantrelError::ALERT_CLASS_INFO})
        for (const VantrelError::Entry *entry : _alerts.Get(alertClass))
            addAlertIcon(entry->id);
}

QRect monitor::growPaneRect(bool show) const
{
    // Shown, the pane covers the view and the strip of the top buttons above
    // it; at rest it waits, hidden, at the bottom of the view.
    const int width = _view.width() + 2 * scaled(BACKGROUND_MARGIN);
    const int x = _view.x() - scaled(BACKGROUND_MARGIN);
    const int top = _view.y() - scaled(TOP_BUTTON.height()) - scaled(10);
    const int h = _view.bottom() + 1 - top + scaled(10);
    return QRect(x, show ? top : _view.bottom() + 1 - scaled(10), width, h);
}

QRect monitor::menuRect(bool grown) const
{
    if (!grown)
        return _view;
    // Below the shrink button, which the menu would otherwise lie over.
    const QRect pane = growPaneRect(true);
    const int top = pane.y() + qMax(scaled(10), shrinkRect().bottom() + 1);
    return QRect(_view.x(), top, _view.width(), _view.bottom() + 1 - top);
}

QRect monitor::shrinkRect() const
{
    const int hit = scaled(SHRINK) + 2 * SHRINK_HIT_MARGIN;
    return QRect(growPaneRect(true).width() - hit - scaled(4), scaled(4), hit, hit);
}

void monitor::SetViewGeometry(const QRect &view)
{
    if (!_built)
        buildChildren();
    _view = view;
    const int S10 = scaled(10);
    // As tall as the metrics say and only as much wider than the view as
    // its frame needs: wider, it would lie over the lower gauges' labels.
    _background->setGeometry(view.x() - scaled(BACKGROUND_MARGIN), view.y() - S10,
                             view.width() + 2 * scaled(BACKGROUND_MARGIN), scaled(BACKGROUND.height()));
    for (int i = 0; i < _monitorButtons.size(); ++i)
        _monitorButtons[i]->setGeometry(view.x() + S10 + i * scaled(TOP_BUTTON.width()),
                                        view.y() - S10 - scaled(TOP_BUTTON.height()), scaled(TOP_BUTTON.width()),
                                        scaled(TOP_BUTTON.height()));
    _pageBar->setGeometry(view.x() + (view.width() - scaled(PAGE_BAR.width())) / 2, _background->geometry().bottom() + 1,
                          scaled(PAGE_BAR.width()), scaled(PAGE_BAR.height()));
    for (int i = 0; i < _monitorSubButtons.size(); ++i)
        _monitorSubButtons[i]->setGeometry(i * scaled(PAGE_BUTTON.width()), 0, scaled(PAGE_BUTTON.width()),
                                           scaled(PAGE_BUTTON.height()));
    // At the view's left edge, raised to end where the view begins: lower,
    // it would cover the input gauge's scale.
    _simTab->setGeometry(_background->x() - scaled(SIM_TAB.width()) + scaled(12),
                         view.y() + scaled(13) - scaled(SIM_TAB.height()), scaled(SIM_TAB.width()),
                         scaled(SIM_TAB.height()));

    if (_slide->state() != QAbstractAnimation::Running)
        _growPane->setGeometry(growPaneRect(_growPaneShow));
    _shrink->setGeometry(shrinkRect());

    const QSize box(scaled(ALERT_BOX.width()), scaled(ALERT_BOX.height()));
    _alertBox2->setGeometry(view.right() + 1 - box.width(), view.y() - box.height() - S10, box.width(), box.height());
    _alertBox1->setGeometry(_alertBox2->x() - box.width(), _alertBox2->y(), box.width(), box.height());
    layOutAlertBox(_alertBox1);
    layOutAlertBox(_alertBox2);

    if (_monitorCurrentMenu)
        _monitorCurrentMenu->setGeometry(menuRect(_growPaneShow && !GrowPaneSliding()));
    displayUpdate();
}

void monitor::SetCornerCover(int height)
{
    if (height == _cornerCover)
        return;
    _cornerCover = qMax(0, height);
    displayUpdate();
}

void monitor::resizeEvent(QResizeEvent *)
{
    displayUpdate();
}

void monitor::activate()
{
    if (!_built)
        SetViewGeometry(QRect(0, 0, scaled(445), scaled(135)));
    if (!_monitorButtons.isEmpty())
        activateButton(0);
}

void monitor::ReleaseMenu()
{
    // The Config menu may still tell what became of a commit that dropped
    // the connection; it goes when the next opening replaces it.
    if (!_monitorCurrentMenu || qobject_cast<ConfigMenuLocal *>(_monitorCurrentMenu))
        return;
    for (const QWidget *w : _monitorCurrentMenu->findChildren<QWidget *>())
        if (w->isWindow() && w->isVisible())
            return;
    retireMenu();
    clearPageButtons();
}

void monitor::retireMenu()
{
    if (!_monitorCurrentMenu)
        return;
    MonitorMenuClass *old = _monitorCurrentMenu;
    _monitorCurrentMenu = nullptr;
    old->removeEventFilter(this);
    old->Retire();
}

void monitor::PressTopButton(int index)
{
    if (!_built)
        activate();
    if (index >= 0 && index < _monitorButtons.size())
        _monitorButtons[index]->click();
}

void monitor::PressPageButton(int page)
{
    if (page >= 1 && page <= _monitorSubButtons.size())
        _monitorSubButtons[page - 1]->click();
}

void monitor::clearPageButtons()
{
    for (QPushButton *b : std::as_const(_monitorSubButtons))
        delete b;
    _monitorSubButtons.clear();
}

void monitor::activateButton(int index)
{
    _pageBarShow = false;
    clearPageButtons();
    for (QPushButton *b : std::as_const(_monitorButtons))
        b->setChecked(false);
    _monitorButtons[index]->setChecked(true);

    retireMenu();

    MonitorMenuClass *menu = CreateMenu(_topMenus[index].provider, _context);
    if (menu) {
        menu->setParent(this);
        menu->setGeometry(_view);
        menu->setColor(_color);
        menu->setTextColor(_textColor);
        menu->installEventFilter(this);
        menu->show();
        menu->BuildChildren();
        _monitorCurrentMenu = menu;

        const QList<SubMenuEntry> pages = menu->SubMenus();
        for (int i = 0; i < pages.size(); ++i) {
            auto *button = new MetalButton(pages[i].title, _pageBar);
            button->setToolTip(pages[i].help);
            button->setEnabled(pages[i].active);
            button->setCheckable(true);
            button->setGeometry(i * scaled(PAGE_BUTTON.width()), 0, scaled(PAGE_BUTTON.width()),
                                scaled(PAGE_BUTTON.height()));
            button->show();
            const int page = i + 1;
            connect(button, &QPushButton::clicked, this, [this, page] { pageButtonPressed(page); });
            _monitorSubButtons.append(button);
        }
        menu->ActivateSubMenu(1);
    }

    setGrowPaneState(false);
    growPaneTriggers();
    if (!_monitorSubButtons.isEmpty())
        _monitorSubButtons.first()->setChecked(true);
    _pageBarShow = true;
    updateMask();
}

void monitor::pageButtonPressed(int page)
{
    for (QPushButton *b : std::as_const(_monitorSubButtons))
        b->setChecked(false);
    if (page >= 1 && page <= _monitorSubButtons.size())
        _monitorSubButtons[page - 1]->setChecked(true);
    if (_monitorCurrentMenu)
        _monitorCurrentMenu->ActivateSubMenu(uint(page));
    growPaneTriggers();
}

void monitor::growPaneTriggers()
{
    if (_monitorCurrentMenu && _monitorCurrentMenu->GrowPane()) {
        if (!_growPaneShow) {
            _monitorCurrentMenu->hide();
            _growPane->show();
            setGrowPaneState(true);
        }
        for (QPushButton *b : std::as_const(_monitorButtons))
            b->hide();
    } else if (_growPaneShow) {
        setGrowPaneState(false);
        if (_monitorCurrentMenu)
            _monitorCurrentMenu->hide();
    }
}

bool monitor::GrowPaneSliding() const
{
    return _slide->state() == QAbstractAnimation::Running;
}

void monitor::setGrowPaneState(bool show)
{
    if (show == _growPaneShow)
        return;
    // A slide still running is finished at once, its end handling included.
    if (GrowPaneSliding()) {
        _slide->stop();
        _growPane->move(_slide->endValue().toPoint());
        growPaneSlideEnd();
    }
    _growPaneShow = show;
    _slide->setStartValue(_growPane->pos());
    _slide->setEndValue(growPaneRect(show).topLeft());
    _growPane->resize(growPaneRect(show).size());
    _slide->start();
}

void monitor::growPaneSlideEnd()
{
    if (!_growPaneShow) {
        _growPane->hide();
        _pageBarShow = true;
        for (QPushButton *b : std::as_const(_monitorButtons))
            b->show();
        if (_monitorCurrentMenu)
            _monitorCurrentMenu->setGeometry(menuRect(false));
        _alertBox1->show();
        _alertBox2->show();
    } else {
        if (_monitorCurrentMenu)
            _monitorCurrentMenu->setGeometry(menuRect(true));
        _alertBox1->hide();
        _alertBox2->hide();
    }
    if (_monitorCurrentMenu)
        _monitorCurrentMenu->show();
    // The alert boxes lie over the menu's corner; the simulator over all.
    _alertBox1->raise();
    _alertBox2->raise();
    _simContainer->raise();
    _simMinimize->raise();
    updateMask();
}

void monitor::shrink()
{
    if (_growPaneShow) {
        setGrowPaneState(false);
        if (_monitorCurrentMenu)
            _monitorCurrentMenu->hide();
    }
}

void monitor::setColor(quint32 rgb)
{
    applyColorRule(rgb);
}

void monitor::applyColorRule(quint32 themeColor)
{
    if (_alerts.AnySet(VantrelError::ALERT_CLASS_ERROR)) {
        _color = 0xFF0000;
        _textColor = 0x000000;
    } else if (_alerts.AnySet(VantrelError::ALERT_CLASS_WARNING)) {
        _color = 0xFFFF00;
        _textColor = 0x000000;
    } else {
        _color = themeColor & 0xFFFFFF;
        _textColor = ThemeColor::TextColorFor(_color);
    }
    displayUpdate();
}

void monitor::displayUpdate()
{
    if (!_built)
        return;
    if (_monitorCurrentMenu) {
        _monitorCurrentMenu->setTextColor(_textColor);
        _monitorCurrentMenu->setColor(_color);
    }
    _growPane->update();
    _background->update();
    _simContainer->setGeometry(rect());
    _simBackground->setGeometry(_simContainer->rect());
    // Its ground covers the dashboard; the panel itself keeps clear of the
    // name plate.
    _simulator->setGeometry(_simContainer->rect().adjusted(0, qMin(_cornerCover, height()), 0, 0));
    const QSize minimize(scaled(SIM_MINIMIZE.width()), scaled(SIM_MINIMIZE.height()));
    _simMinimize->setGeometry((width() - minimize.width()) / 2, 0, minimize.width(), minimize.height());
    updateMask();
}

void monitor::SetAlert(quint32 id)
{
    if (_alerts.IsSet(id) || _alerts.AlertClass(id).isEmpty())
        return;
    if (_built) {
        addAlertIcon(id);
    } else {
        // Until the dashboard is built the alert is held by a bare marker.
        _alerts.Set(id, new QObject(this));
    }
    applyColorRule(settingsThemeColor());
}

void monitor::addAlertIcon(quint32 id)
{
    const bool error = _alerts.AlertClass(id) == VantrelError::ALERT_CLASS_ERROR;
    QWidget *box = error ? _alertBox1 : _alertBox2;
    auto *icon = new QLabel(box);
    const int size = scaled(ALERT_ICON);
    icon->setPixmap(ViewArt::AlertIcon(_alerts.GetIcon(id), size));
    icon->setToolTip(_alerts.GetTooltip(id));
    icon->setProperty("alertId", id);
    icon->resize(size, size);
    icon->show();
    // A marker held until now goes.
    delete _alerts.GetDisplayObject(id);
    _alerts.Set(id, icon);
    layOutAlertBox(box);
}

void monitor::ClearAlert(quint32 id)
{
    QObject *icon = _alerts.Clear(id);
    if (!icon)
        return;
    QWidget *box = qobject_cast<QWidget *>(icon->parent());
    delete icon;
    if (box == _alertBox1 || box == _alertBox2)
        layOutAlertBox(box);
    applyColorRule(settingsThemeColor());
}

void monitor::layOutAlertBox(QWidget *box)
{
    // Icons in rows, in the order they were added.
    const int size = scaled(ALERT_ICON);
    const int perRow = qMax(1, box->width() / size);
    int n = 0;
    for (QObject *o : box->children()) {
        if (auto *w = qobject_cast<QWidget *>(o)) {
            w->move((n % perRow) * size, (n / perRow) * size);
            ++n;
        }
    }
}

void monitor::showSimulator(bool show)
{
    _simContainer->setVisible(show);
    _simBackground->setVisible(show);
    _simMinimize->setVisible(show);
    if (show) {
        // Over the menu too: it covers the whole dashboard.
        _simContainer->raise();
        _simMinimize->raise();
    }
    updateMask();
}

void monitor::reprocessMenu()
{
    if (!_monitorCurrentMenu)
        return;
    for (int i = 0; i < _monitorSubButtons.size(); ++i)
        _monitorSubButtons[i]->setEnabled(_monitorCurrentMenu->MenuActive(uint(i + 1)));
}

bool monitor::eventFilter(QObject *watched, QEvent *e)
{
    if (_built && watched->parent() == this) {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            updateMask();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void monitor::updateMask()
{
    if (!_built)
        return;
    QRegion region;
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isHidden())
            continue;
        region += w == _background ? w->geometry().adjusted(0, 0, 6, 6) : w->geometry();
    }
    if (_growPane->isVisible() || GrowPaneSliding())
        region += growPaneRect(true).united(growPaneRect(false));
    // An empty mask would mean none at all.
    setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
}
