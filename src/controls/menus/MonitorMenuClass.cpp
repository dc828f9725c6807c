#include "controls/menus/MonitorMenuClass.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>

#include "controls/ThemeColor.h"
#include "controls/ViewRescale.h"
#include "events/TransactionEvent.h"
#include "modules/WritePayload.h"

MonitorMenuClass::MonitorMenuClass(QWidget *parent)
    : MonitorMenuClass(ViewContext(), parent)
{
}

MonitorMenuClass::MonitorMenuClass(const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
{
    _dataTimer = new QTimer(this);
    _dataTimer->setInterval(REFRESH_INTERVAL_MS);
    connect(_dataTimer, &QTimer::timeout, this, [this] {
        if (_retired)
            releaseIfIdle();
        else
            handleTimerEvent();
    });
    _dataTimer->start();

    setAutoFillBackground(true);
    applyPalette();
}

MonitorMenuClass::~MonitorMenuClass()
{
    _dataTimer->stop();
}

void MonitorMenuClass::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A retired menu goes on ticking until it may be released.
    if (!_retired && _dataTimer->isActive()) {
        _dataTimer->stop();
        _restingWhileHidden = true;
    }
}

void MonitorMenuClass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_restingWhileHidden) {
        _restingWhileHidden = false;
        _dataTimer->start();
    }
}

QString MonitorMenuClass::ScrollBarStyleSheet()
{
    // Thumb and arrows drawn by the style sheet itself; no track.
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 12px; margin: 12px 0 12px 0; }"
        "QScrollBar::handle:vertical { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 #f0f0f0, stop:0.5 #a0a0a0, stop:1 #606060); border: 1px solid #303030;"
        " border-radius: 4px; min-height: 16px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: #909090;"
        " border: 1px solid #303030; height: 11px; subcontrol-origin: margin; }"
        "QScrollBar::sub-line:vertical { subcontrol-position: top; }"
        "QScrollBar::add-line:vertical { subcontrol-position: bottom; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}

bool MonitorMenuClass::MenuActive(uint) const
{
    return true;
}

void MonitorMenuClass::applyPalette()
{
    // Set on the menu and inherited by every widget inside it, nested or
    // not, that has no colour of its own; the style draws ticks, selections
    // and button faces from it. The text colour is drawn in a shade that
    // reads on the menu's colour where the rule's black or light grey would
    // not.
    const QPalette p = ThemeColor::GroundPalette(QApplication::palette(this), ThemeColor::ToQColor(_color),
                                                 ThemeColor::ToQColor(_textColor));
    // Every layout pass gives the colours again: only a change goes down.
    if (!testAttribute(Qt::WA_SetPalette) || p != palette() || p.resolveMask() != palette().resolveMask())
        setPalette(p);
}

void MonitorMenuClass::setTextColor(quint32 rgb)
{
    _textColor = rgb & 0xFFFFFF;
    applyPalette();
    emit textColorChanged(_textColor);
}

void MonitorMenuClass::setColor(quint32 rgb)
{
    _color = rgb & 0xFFFFFF;
    applyPalette();
}

void MonitorMenuClass::styleScrollBars()
{
    // On the bars themselves: a style sheet on the menu would hold every
    // widget inside it to the palette it had when first shown.
    for (QScrollBar *bar : findChildren<QScrollBar *>())
        if (bar->styleSheet().isEmpty())
            bar->setStyleSheet(ScrollBarStyleSheet());
}

TransactionPtr MonitorMenuClass::make(const QString &type, QObject *target,
                                      const std::optional<QVariantList> &request) const
{
    TransactionPtr t = Transaction::Make(type);
    t->SetTarget(target);
    if (request)
        t->SetRequest(*request);
    return t;
}

TransactionPtr MonitorMenuClass::generateDataRequest(QObject *target, const QList<uint> &registers) const
{
    QVariantList list;
    for (uint r : registers)
        list.append(r);
    return make(Transaction::READ_REQUEST, target, list);
}

TransactionPtr MonitorMenuClass::generateWriteRequest(QObject *target, const WritePayload &payload) const
{
    return make(Transaction::WRITE_REQUEST, target, QVariantList{QVariant::fromValue(payload)});
}

TransactionPtr MonitorMenuClass::generateLogRequest(QObject *target, const LogReadRequest &query) const
{
    return make(Transaction::LOG_READ_REQUEST, target, QVariantList{QVariant::fromValue(query)});
}

TransactionPtr MonitorMenuClass::generateLogTimesRequest(QObject *target) const
{
    return make(Transaction::LOG_VALID_TIMES_REQUEST, target, std::nullopt);
}

TransactionPtr MonitorMenuClass::generateLogExportRequest(QObject *target, double start, double end,
                                                          const QList<uint> &registers) const
{
    QVariantList list;
    for (uint r : registers)
        list.append(r);
    return make(Transaction::LOG_EXPORT_REQUEST, target, QVariantList{start, end, list});
}

TransactionPtr MonitorMenuClass::generateFileReadRequest(QObject *target, uint device, uint dataLen,
                                                         uint address) const
{
    return make(Transaction::FILE_READ_REQUEST, target,
                QVariantList{QVariant::fromValue(FileReadRequest{device, dataLen, address})});
}

TransactionPtr MonitorMenuClass::generateFileWriteRequest(QObject *target, uint device, uint address,
                                                          const QList<uint> &bytes) const
{
    return make(Transaction::FILE_WRITE_REQUEST, target,
                QVariantList{QVariant::fromValue(FileWriteRequest{device, bytes, uint(bytes.size()), address})});
}

void MonitorMenuClass::SendTransaction(const TransactionPtr &transaction, QObject *from)
{
    if (!transaction)
        return;
    if (transaction->GetTarget() == this)
        _sent.append(transaction);
    TransactionEvent event(transaction);
    VantrelEvent::Dispatch(from ? from : this, event);
    // Reads are answered within the dispatch and dropped; forget them now.
    _sent.removeIf([](const std::weak_ptr<Transaction> &t) { return t.expired(); });
}

int MonitorMenuClass::PendingTransactions() const
{
    return int(std::count_if(_sent.cbegin(), _sent.cend(), [](const auto &t) { return !t.expired(); }));
}

void MonitorMenuClass::releaseIfIdle()
{
    if (PendingTransactions() == 0)
        deleteLater();
}

void MonitorMenuClass::transactionComplete(const TransactionPtr &)
{
}

QList<SubMenuEntry> MonitorMenuClass::SubMenus() const
{
    return SubMenuList::Entries(_SubMenus);
}

uint MonitorMenuClass::SubMenuCount() const
{
    return uint(SubMenuList::MenuElements(_SubMenus).size());
}

void MonitorMenuClass::ActivateSubMenu(uint page)
{
    for (const QList<QWidget *> &widgets : std::as_const(_menus)) {
        for (QWidget *w : widgets)
            w->hide();
    }
    _activeSubMenu = page;
    for (QWidget *w : _menus.value(page))
        w->show();
}

void MonitorMenuClass::SetDataValues(const QVariantList &)
{
}

bool MonitorMenuClass::GrowPane() const
{
    return false;
}

void MonitorMenuClass::handleTimerEvent()
{
}

void MonitorMenuClass::createChildren()
{
}

void MonitorMenuClass::BuildChildren()
{
    if (_childrenBuilt)
        return;
    _childrenBuilt = true;
    createChildren();
    styleScrollBars();
}

void MonitorMenuClass::Rescale(const ViewContext &context)
{
    const ViewScale from = _context.scale;
    _context = context;
    if (_childrenBuilt && !(from == context.scale))
        rescaleChildren(from);
}

void MonitorMenuClass::rescaleChildren(const ViewScale &from)
{
    ViewRescale::Apply(this, from, _context.scale);
}

void MonitorMenuClass::SetSubMenuList(const QString &xml)
{
    QString error;
    _SubMenus = SubMenuList::Parse(xml, &error);
    if (_SubMenus.isNull())
        qWarning("%s", qPrintable(error));
}

void MonitorMenuClass::Retire()
{
    _retired = true;
    hide();
    // Out of the view: its requests reach no one and nothing reaches it.
    setParent(nullptr);
    releaseIfIdle();
    // Else a tick releases it once nothing it sent is held any more.
    if (_restingWhileHidden) {
        _restingWhileHidden = false;
        _dataTimer->start();
    }
}
