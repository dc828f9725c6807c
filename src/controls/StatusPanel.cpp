#include "controls/StatusPanel.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "QuennickMobile.h"
#include "controls/DashboardAlerts.h"
#include "controls/DashboardGauges.h"
#include "controls/DeleteButton.h"
#include "controls/StatusPanelText.h"
#include "controls/ThemeColor.h"
#include "controls/ViewArt.h"
#include "controls/menus/MonitorMenuClass.h"
#include "controls/monitor.h"
#include "events/RemoveEvent.h"
#include "events/StatusPanelSizeEvent.h"
#include "events/TransactionEvent.h"
#include "events/VantrelNameChangeEvent.h"
#include "modules/VantrelInfoMsgFactory.h"
#include "utils/RichText.h"

double StatusPanel::_Scaling = QuennickMobile::_Scaling;
double StatusPanel::_ScalingList = QuennickMobile::_ScalingList;
double StatusPanel::_ScalingText = QuennickMobile::_ScalingText;

namespace {

// Row measures in list-scale units.
constexpr double ROW_HEIGHT = 30;
constexpr double ICON = 20;
constexpr double DELETE_SIZE = 25;
constexpr double VIEW_W = 30;
constexpr double VIEW_H = 15;

const QColor ROW_TEXT(0xEEEEEE);

// The row's dark band.
class Band : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x3A3A3A));
        g.setColorAt(1, QColor(0x161616));
        p.fillRect(rect(), g);
        p.setPen(QColor(0x555555));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
};

QLabel *rowText(QWidget *parent, double points)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ROW_TEXT);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    label->hide();
    return label;
}

} // namespace

StatusPanel::StatusPanel(QWidget *parent)
    : QWidget(parent)
    , _color(ThemeColor::DEFAULT_THEME)
{
    _Scaling = QuennickMobile::_Scaling;
    _ScalingList = QuennickMobile::_ScalingList;
    _ScalingText = QuennickMobile::_ScalingText;

    _readTimer = new QTimer(this);
    connect(_readTimer, &QTimer::timeout, this, &StatusPanel::handleReadTimer);

    // Bottom to top.
    _band = new Band(this);
    _band->hide();
    _rowIcon = new QLabel(this);
    _rowIcon->setAlignment(Qt::AlignCenter);
    _iconOpacity = new QGraphicsOpacityEffect(_rowIcon);
    _iconOpacity->setOpacity(1);
    _rowIcon->setGraphicsEffect(_iconOpacity);
    _rowIcon->hide();
    _rowLabel = rowText(this, 10 * _ScalingText);
    QFont bold = _rowLabel->font();
    bold.setBold(true);
    _rowLabel->setFont(bold);
    _rowLabel->setAlignment(Qt::AlignCenter);
    _rowLabel->setText(QStringLiteral("Reading"));
    _info1 = rowText(this, 9 * _ScalingText);
    _info2 = rowText(this, 9 * _ScalingText);
    _viewButton = new QPushButton(QStringLiteral("View"), this);
    _viewButton->hide();
    connect(_viewButton, &QPushButton::clicked, this, [this] {
        setAspect(STATUS_PANEL_ASPECT_MEDIUM);
        StatusPanelSizeEvent event(StatusPanelSizeEvent::SIZE_MAXIMIZE);
        VantrelEvent::Dispatch(this, event);
    });
    _deleteButton = new DeleteButton(this);
    _deleteButton->setToolTip(DELETE_TOOLTIP);
    _deleteButton->hide();
    connect(_deleteButton, &QPushButton::clicked, this, [this] {
        RemoveEvent event;
        VantrelEvent::Dispatch(this, event);
    });

    _tilePicture = new QLabel(this);
    _tilePicture->hide();
    _countdownFigure = rowText(this, 14 * _ScalingText);
    _countdownFigure->setTextFormat(Qt::PlainText);
    _countdownFigure->setAlignment(Qt::AlignCenter);
    _tileUpper = rowText(this, 10 * _ScalingText);
    _tileUpper->setTextFormat(Qt::PlainText);
    _tileLower = rowText(this, 9 * _ScalingText);

    // The dashboard, bottom to top: gauges with faceplate and lamps, the
    // Minimize button, the monitor view.
    _gauges = new DashboardGauges(_Scaling, this);
    _gauges->hide();
    _minimize = new QPushButton(QStringLiteral("Minimize"), this);
    _minimize->hide();
    connect(_minimize, &QPushButton::clicked, this, [this] {
        setAspect(STATUS_PANEL_ASPECT_MINI);
        StatusPanelSizeEvent event(StatusPanelSizeEvent::SIZE_MINIMIZE);
        VantrelEvent::Dispatch(this, event);
    });

    // Every monitor menu is the monitor's child, so a menu finds this panel
    // as its parent's parent.
    _monitor = new monitor(this);
    _monitor->hide();
    SetIconStatus(STATUS_OKAY);
}

StatusPanel::~StatusPanel() = default;

int StatusPanel::listScaled(double v) const
{
    return qRound(v * _ScalingList);
}

void StatusPanel::SetDeviceID(quint32 id)
{
    _deviceId = id;
    const QString text = StatusPanelText::IdText(id);
    _rowLabel->setText(text);
    _tileUpper->setText(text);
}

void StatusPanel::SetDeviceName(const QString &name)
{
    _deviceName = name;
    requestLayout();
}

void StatusPanel::SetDeviceIp(const QString &address)
{
    _ipAddress = address;
    requestLayout();
}

void StatusPanel::SetIconStatus(const QString &status)
{
    static const QStringList known{STATUS_OKAY,      STATUS_WARNING, STATUS_ERROR,   STATUS_NEUTRAL,
                                   STATUS_CONNECTING, STATUS_BUSY,   STATUS_DISABLED};
    // The alerts name the icon on every response; draw it only on a change.
    if (!known.contains(status) || status == _iconStatus)
        return;
    _iconStatus = status;
    const int size = listScaled(ICON);
    _rowIcon->setPixmap(ViewArt::RowIcon(status, size));
    _tilePicture->setPixmap(ViewArt::RowIcon(status, size * 3));
}

void StatusPanel::setStateText(const QString &html)
{
    _stateText = html;
    setInfo1(html);
    _tileLower->setText(RichText::ForDisplay(html, _ScalingText));
}

void StatusPanel::setInfo1(const QString &html)
{
    _info1Html = html;
    _info1->setText(RichText::ForDisplay(html, _ScalingText));
}

void StatusPanel::setInfo2(const QString &html)
{
    _info2Html = html;
    _info2->setText(RichText::ForDisplay(html, _ScalingText));
}

void StatusPanel::SetState(const QString &state, const QVariant &value)
{
    stopThrob();
    _miniState = state;

    const bool waiting = state == STATE_WAITING_FOR_VANTREL;
    const bool delayed = waiting && value.isValid() && !value.isNull() && value.toInt() != -1;
    const StatusPanelText::StateEffect effect =
        StatusPanelText::EffectOf(state, waiting ? QString() : value.toString(), delayed);

    SetIconStatus(effect.iconStatus);
    if (!effect.keepText)
        setStateText(effect.text);
    if (effect.viewButton == StatusPanelText::ViewButton::Show)
        _viewButton->setVisible(_aspect == STATUS_PANEL_ASPECT_MINI);
    else if (effect.viewButton == StatusPanelText::ViewButton::Hide)
        _viewButton->hide();

    if (delayed)
        startCountdown(value.toInt() / 1000);
    else if (effect.throb)
        startThrob();
}

void StatusPanel::startThrob()
{
    if (!_throbTimer) {
        _throbTimer = new QTimer(this);
        _throbTimer->setInterval(THROB_MS);
        connect(_throbTimer, &QTimer::timeout, this, &StatusPanel::throbTick);
    }
    _throbDown = true;
    _throbTimer->start();
}

void StatusPanel::stopThrob()
{
    if (_throbTimer) {
        _throbTimer->stop();
        _throbTimer->deleteLater();
        _throbTimer = nullptr;
    }
    _iconOpacity->setOpacity(1);
}

void StatusPanel::throbTick()
{
    qreal opacity = _iconOpacity->opacity();
    if (_throbDown) {
        opacity -= 0.01;
        if (opacity <= 0.5)
            _throbDown = false;
    } else {
        opacity += 0.01;
        if (opacity >= 1)
            _throbDown = true;
    }
    _iconOpacity->setOpacity(qBound(0.0, opacity, 1.0));
}

qreal StatusPanel::IconOpacity() const
{
    return _iconOpacity->opacity();
}

bool StatusPanel::Throbbing() const
{
    return _throbTimer && _throbTimer->isActive();
}

void StatusPanel::startCountdown(int seconds)
{
    if (_countdownTimer) {
        _countdownTimer->stop();
        _countdownTimer->deleteLater();
    }
    _countdown = qMax(0, seconds);
    _countdownFigure->setText(StatusPanelText::CountdownText(_countdown));
    _countdownFigure->setVisible(_aspect == STATUS_PANEL_ASPECT_SMALL);
    _countdownTimer = new QTimer(this);
    _countdownTimer->setInterval(COUNTDOWN_MS);
    connect(_countdownTimer, &QTimer::timeout, this, &StatusPanel::countdownTick);
    startThrob();
    if (_countdown == 0)
        QTimer::singleShot(0, this, &StatusPanel::countdownTick);
    else
        _countdownTimer->start();
}

void StatusPanel::countdownTick()
{
    if (!_countdownTimer)
        return;
    _countdown = qMax(0, _countdown - 1);
    const QString text = StatusPanelText::CountdownText(_countdown);
    _countdownFigure->setText(text);
    setInfo1(StatusPanelText::COUNTDOWN_PREFIX + text);
    if (_countdown > 0)
        return;
    _countdownFigure->clear();
    _countdownFigure->hide();
    _countdownTimer->stop();
    _countdownTimer->deleteLater();
    _countdownTimer = nullptr;
    SetState(STATE_CONNECTING);
    emit CountdownComplete();
}

QString StatusPanel::CountdownText() const
{
    return _countdownFigure->text();
}

void StatusPanel::Reset()
{
    _comm_state = STATE_INITIALIZE;
}

void StatusPanel::Activate(bool enable, uint interval)
{
    if (enable) {
        _readTimer->setInterval(int(interval));
        _readTimer->start();
    } else {
        setInfo2(QString());
        _readTimer->stop();
    }
}

void StatusPanel::handleReadTimer()
{
    TransactionPtr transaction = Transaction::Make(Transaction::READ_REQUEST);
    transaction->SetTarget(this);
    QVariantList request;
    for (uint r : _comm_state == STATE_INITIALIZE ? INITIAL_REQUEST : RUN_REQUEST)
        request.append(r);
    transaction->SetRequest(request);
    // The device container listens on this panel and answers at once.
    TransactionEvent event(transaction);
    VantrelEvent::Dispatch(this, event);
}

void StatusPanel::DataResponse(const TransactionPtr &transaction)
{
    if (!transaction || transaction->isError())
        return;
    QObject *target = transaction->GetTarget();
    const QVariantList response = transaction->GetResponse().value_or(QVariantList());
    if (target == this)
        SetDataValues(response);
    else if (auto *menu = qobject_cast<MonitorMenuClass *>(target))
        menu->SetDataValues(response);
}

void StatusPanel::SetDataValues(const QVariantList &values)
{
    if (_comm_state == STATE_INITIALIZE) {
        if (values.size() < INITIAL_REQUEST.size())
            return;
        applyAlerts(values.at(1), values.at(2));
        _svnAppRevision = values.at(3).toUInt();
        const QString name = values.at(4).toString();
        SetDeviceName(name);
        VantrelNameChangeEvent found(VantrelNameChangeEvent::NAME_FOUND, name);
        VantrelEvent::Dispatch(this, found);
        computeRanges(values.at(0), values.at(5));
        _comm_state = STATE_RUN;
        return;
    }

    if (values.size() < RUN_REQUEST.size())
        return;
    if (_aspect == STATUS_PANEL_ASPECT_MEDIUM || _aspect == STATUS_PANEL_ASPECT_LARGE)
        _gauges->ApplyRunValues(values);
    applyAlerts(values.at(5), values.at(6));
    if (_aspect == STATUS_PANEL_ASPECT_MINI) {
        setInfo1(StatusPanelText::EnergyText(values.at(3).toDouble()));
        setInfo2(StatusPanelText::PowerStageText(values.at(4).toDouble(),
                                                 StatusPanelText::StageText(values.at(8).toDouble())));
    }
    const QString name = values.at(7).toString();
    if (name != _deviceName)
        SetDeviceName(name);
    const QString ownAddress = values.at(9).toString();
    if ((_ipAddress.isEmpty() || _ipAddress.startsWith(QStringLiteral("0.0.0.0")))
        && !ownAddress.isEmpty() && ownAddress != u"0.0.0.0")
        SetDeviceIp(ownAddress + u':' + values.at(10).toString());
}

void StatusPanel::applyAlerts(const QVariant &infoFlags1, const QVariant &infoFlags2)
{
    for (const DashboardAlerts::Change &change :
         DashboardAlerts::FromFlags(infoFlags1.toUInt(), infoFlags2.toUInt(), _svnAppRevision)) {
        if (change.set)
            _monitor->SetAlert(change.alert);
        else
            _monitor->ClearAlert(change.alert);
    }
    const VantrelError &alerts = _monitor->alerts();
    SetIconStatus(DashboardAlerts::RowIconStatus(alerts.AnySet(VantrelError::ALERT_CLASS_WARNING),
                                                 alerts.AnySet(VantrelError::ALERT_CLASS_ERROR)));
}

void StatusPanel::computeRanges(const QVariant &unitId, const QVariant &nominalVolts)
{
    const uint n = DashboardRanges::NominalVoltage(nominalVolts);
    const std::unique_ptr<VantrelInfo> info = VantrelInfoMsgFactory::Factory(unitId.toString());
    _gauges->Ranges().SetFromModel(n, info->GetMaxVoltage(), info->GetOutputCurrentLimit(n));
}

uint StatusPanel::PowerMeterMax() const
{
    return _gauges->PowerMeterMax();
}

void StatusPanel::SetPowerMeterMax(uint kW)
{
    _gauges->SetPowerMeterMax(kW);
}

uint StatusPanel::EnergyMeterMax() const
{
    return _gauges->EnergyMeterMax();
}

void StatusPanel::SetEnergyMeterMax(uint kWh)
{
    _gauges->SetEnergyMeterMax(kWh);
}

void StatusPanel::SetBatteryMeter(double low, double high)
{
    _gauges->SetBatteryMeter(low, high);
}

void StatusPanel::setAspect(const QString &aspect)
{
    if (aspect == _aspect)
        return;
    _aspect = aspect;
    _aspectChanged = true;
    requestLayout();
}

void StatusPanel::miniOffset(double x, double y)
{
    _miniX = x;
    _miniY = y;
    _offsetChanged = true;
    requestLayout();
}

void StatusPanel::setColor(quint32 rgb)
{
    _color = rgb & 0xFFFFFF;
    _monitor->setColor(_color);
}

void StatusPanel::requestLayout()
{
    if (_layoutPending)
        return;
    _layoutPending = true;
    QMetaObject::invokeMethod(this, &StatusPanel::layoutPass, Qt::QueuedConnection);
}

void StatusPanel::resizeEvent(QResizeEvent *)
{
    _offsetChanged = true;
    requestLayout();
}

QRect StatusPanel::RowRect() const
{
    return QRect(qRound(_miniX), qRound(_miniY), width(), listScaled(ROW_HEIGHT));
}

void StatusPanel::layoutPass()
{
    _layoutPending = false;

    const StatusPanelText::RowLabel label = StatusPanelText::BuildRowLabel(_deviceName, _deviceId, _ipAddress);
    _rowLabelHtml = label.html;
    _rowLabel->setText(RichText::ForDisplay(label.html, _ScalingText));
    _rowLabel->setToolTip(label.tooltip);
    _tileUpper->setText(label.plain);

    if (_aspectChanged) {
        _aspectChanged = false;
        showAspectChildren();
    } else if (_offsetChanged) {
        if (_aspect == STATUS_PANEL_ASPECT_MINI)
            layOutRow();
        else if (_aspect == STATUS_PANEL_ASPECT_SMALL)
            layOutTile();
    }
    _offsetChanged = false;
}

void StatusPanel::showAspectChildren()
{
    for (QObject *o : children()) {
        if (auto *w = qobject_cast<QWidget *>(o))
            w->hide();
    }
    if (_aspect == STATUS_PANEL_ASPECT_MINI) {
        layOutRow();
        for (QWidget *w : {static_cast<QWidget *>(_band), static_cast<QWidget *>(_rowIcon),
                           static_cast<QWidget *>(_rowLabel), static_cast<QWidget *>(_info1),
                           static_cast<QWidget *>(_info2), static_cast<QWidget *>(_deleteButton)})
            w->show();
        _viewButton->setVisible(_miniState == STATE_MONITORING);
    } else if (_aspect == STATUS_PANEL_ASPECT_SMALL) {
        layOutTile();
        for (QWidget *w : {static_cast<QWidget *>(_band), static_cast<QWidget *>(_tilePicture),
                           static_cast<QWidget *>(_tileUpper), static_cast<QWidget *>(_tileLower)})
            w->show();
        _countdownFigure->setVisible(_countdownTimer != nullptr);
    } else if (_aspect == STATUS_PANEL_ASPECT_MEDIUM || _aspect == STATUS_PANEL_ASPECT_LARGE) {
        layOutDashboard();
    }
}

void StatusPanel::layOutRow()
{
    const int w = width();
    const int x0 = qRound(_miniX);
    const int y0 = qRound(_miniY);
    const int h = listScaled(ROW_HEIGHT);
    const int gap = listScaled(5);
    _band->setGeometry(x0, y0, w, h);
    const int icon = listScaled(ICON);
    _rowIcon->setGeometry(x0 + gap, y0 + (h - icon) / 2, icon, icon);
    const int del = listScaled(DELETE_SIZE);
    _deleteButton->setGeometry(x0 + w - del - gap / 2, y0 + (h - del) / 2, del, del);
    const int viewW = listScaled(VIEW_W);
    const int viewH = listScaled(VIEW_H);
    _viewButton->setGeometry(_deleteButton->x() - gap - viewW, y0 + (h - viewH) / 2, viewW, viewH);

    const int textLeft = _rowIcon->geometry().right() + gap;
    const int textRoom = qMax(0, _viewButton->x() - gap - textLeft);
    const int labelW = textRoom * 2 / 5;
    const int infoW = (textRoom - labelW - 2 * gap) / 2;
    _rowLabel->setGeometry(textLeft, y0, labelW, h);
    _info1->setGeometry(_rowLabel->geometry().right() + gap, y0, qMax(0, infoW), h);
    _info2->setGeometry(_info1->geometry().right() + gap, y0, qMax(0, infoW), h);
}

void StatusPanel::layOutTile()
{
    const int x0 = qRound(_miniX);
    const int y0 = qRound(_miniY);
    const int h = listScaled(ROW_HEIGHT) * 3;
    const int w = qMin(width(), listScaled(200));
    const int gap = listScaled(5);
    _band->setGeometry(x0, y0, w, h);
    const int picture = listScaled(ICON) * 3;
    _tilePicture->setGeometry(x0 + gap, y0 + (h - picture) / 2, picture, picture);
    _countdownFigure->setGeometry(_tilePicture->geometry());
    const int textLeft = _tilePicture->geometry().right() + gap;
    _tileUpper->setGeometry(textLeft, y0 + gap, qMax(0, x0 + w - gap - textLeft), h / 2 - gap);
    _tileLower->setGeometry(textLeft, y0 + h / 2, qMax(0, x0 + w - gap - textLeft), h / 2 - gap);
}

void StatusPanel::layOutDashboard()
{
    _gauges->setGeometry(QRect(QPoint(), _gauges->size()));
    _gauges->LayOut();
    _gauges->show();
    _monitor->setGeometry(rect());
    _monitor->SetViewGeometry(_gauges->MonitorGeometry());
    _monitor->activate();
    _monitor->show();
    _monitor->raise();
    _minimize->setGeometry(_gauges->MinimizeGeometry());
    _minimize->show();
}
