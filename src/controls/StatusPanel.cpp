#include "controls/StatusPanel.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "QuennickSettings.h"
#include "controls/DashboardAlerts.h"
#include "controls/DashboardGauges.h"
#include "controls/DeleteButton.h"
#include "controls/StatusPanelText.h"
#include "controls/ThemeColor.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/ViewArt.h"
#include "controls/menus/MonitorMenuClass.h"
#include "controls/monitor.h"
#include "events/RemoveEvent.h"
#include "events/StatusPanelSizeEvent.h"
#include "events/TransactionEvent.h"
#include "events/VantrelNameChangeEvent.h"
#include "modules/VantrelInfoMsgFactory.h"
#include "utils/RichText.h"
#include "utils/SharedTicker.h"

namespace {

// Row measures in list-scale units.
constexpr double ICON = 20;
constexpr double DELETE_SIZE = 25;
constexpr double VIEW_W = 30;
constexpr double VIEW_H = 15;
// Font sizes in points, times the text scale.
constexpr double ROW_LABEL_POINTS = 10;
constexpr double INFO_POINTS = 9;
constexpr double COUNTDOWN_POINTS = 14;

void setPoints(QWidget *w, double points)
{
    if (!w)
        return;
    QFont font = w->font();
    font.setPointSizeF(points);
    w->setFont(font);
}

const QColor ROW_TEXT(0xEEEEEE);

// The row's dark band.
void paintBand(QPainter &p, const QRect &r)
{
    QLinearGradient g(0, r.top(), 0, r.bottom() + 1);
    g.setColorAt(0, QColor(0x3A3A3A));
    g.setColorAt(1, QColor(0x161616));
    p.fillRect(r, g);
    p.setPen(QColor(0x555555));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

QLabel *rowText(QWidget *parent, double points)
{
    auto *label = new QLabel(parent);
    // A plain state text needs no text document: most rows of a long list
    // show one.
    label->setTextFormat(Qt::AutoText);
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
    : StatusPanel(ViewContext(), parent)
{
}

StatusPanel::StatusPanel(const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
    , _Scaling(context.scale.scaling)
    , _ScalingList(context.scale.list)
    , _ScalingText(context.scale.text)
    , _color(ThemeColor::DEFAULT_THEME)
{

    // Bottom to top; the band and the icon are drawn by the panel itself.
    _rowLabel = rowText(this, ROW_LABEL_POINTS * _ScalingText);
    QFont bold = _rowLabel->font();
    bold.setBold(true);
    _rowLabel->setFont(bold);
    _rowLabel->setAlignment(Qt::AlignCenter);
    _rowLabel->setText(QStringLiteral("Reading"));
    _info1 = rowText(this, INFO_POINTS * _ScalingText);
    _info2 = rowText(this, INFO_POINTS * _ScalingText);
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

    // The dashboard's gauges and Minimize button come under the monitor view
    // when they are made. Every monitor menu is the monitor's child, so a
    // menu finds this panel as its parent's parent.
    _monitor = new monitor(_context, this);
    _monitor->hide();
    SetIconStatus(STATUS_OKAY);
}

StatusPanel::~StatusPanel()
{
    if (_throbbing)
        SharedTicker::Every(THROB_MS).Remove(this);
    if (_onReadTicker)
        SharedTicker::Every(int(_readInterval)).Remove(this);
}

void StatusPanel::ensureFace()
{
    if (_gauges)
        return;
    _gauges = new DashboardGauges(_Scaling, this);
    _gauges->Ranges() = _ranges;
    _gauges->hide();
    _gauges->stackUnder(_monitor);
    _minimize = new QPushButton(QStringLiteral("Minimize"), this);
    _minimize->hide();
    _minimize->stackUnder(_monitor);
    connect(_minimize, &QPushButton::clicked, this, [this] {
        setAspect(STATUS_PANEL_ASPECT_MINI);
        StatusPanelSizeEvent event(StatusPanelSizeEvent::SIZE_MINIMIZE);
        VantrelEvent::Dispatch(this, event);
    });
}

void StatusPanel::ensureTile()
{
    if (_tilePicture)
        return;
    _tilePicture = new QLabel(this);
    _tilePicture->hide();
    _tilePicture->setPixmap(ViewArt::RowIcon(_iconStatus, listScaled(ICON) * 3));
    _countdownFigure = rowText(this, COUNTDOWN_POINTS * _ScalingText);
    _countdownFigure->setTextFormat(Qt::PlainText);
    _countdownFigure->setAlignment(Qt::AlignCenter);
    _countdownFigure->setText(_countdownText);
    _tileUpper = rowText(this, ROW_LABEL_POINTS * _ScalingText);
    _tileUpper->setTextFormat(Qt::PlainText);
    _tileUpper->setText(_tileUpperText);
    _tileLower = rowText(this, INFO_POINTS * _ScalingText);
    _tileLower->setText(RichText::ForDisplay(_stateText, _ScalingText, leastTextPixels()));
    for (QWidget *w : {static_cast<QWidget *>(_tilePicture), static_cast<QWidget *>(_countdownFigure),
                       static_cast<QWidget *>(_tileUpper), static_cast<QWidget *>(_tileLower)})
        w->stackUnder(_monitor);
}

void StatusPanel::Rescale(const ViewContext &context)
{
    const bool same = context.scale == _context.scale;
    _context = context;
    if (same)
        return;
    _Scaling = context.scale.scaling;
    _ScalingList = context.scale.list;
    _ScalingText = context.scale.text;
    applyFonts();
    _icon = ViewArt::RowIcon(_iconStatus, listScaled(ICON));
    if (_tilePicture)
        _tilePicture->setPixmap(ViewArt::RowIcon(_iconStatus, listScaled(ICON) * 3));
    _offsetChanged = true;
    requestLayout();
}

void StatusPanel::applyFonts()
{
    setPoints(_rowLabel, ROW_LABEL_POINTS * _ScalingText);
    setPoints(_info1, INFO_POINTS * _ScalingText);
    setPoints(_info2, INFO_POINTS * _ScalingText);
    setPoints(_countdownFigure, COUNTDOWN_POINTS * _ScalingText);
    setPoints(_tileUpper, ROW_LABEL_POINTS * _ScalingText);
    setPoints(_tileLower, INFO_POINTS * _ScalingText);
    // The texts carry sizes of their own, converted for the new factors.
    const double least = leastTextPixels();
    _info1->setText(RichText::ForDisplay(_info1Html, _ScalingText, least));
    _info2->setText(RichText::ForDisplay(_info2Html, _ScalingText, least));
    if (_tileLower)
        _tileLower->setText(RichText::ForDisplay(_stateText, _ScalingText, least));
    // The row label is rebuilt by the layout pass.
    _rowLabel->clear();
}

DashboardRanges &StatusPanel::ranges()
{
    return _gauges ? _gauges->Ranges() : _ranges;
}

const DashboardRanges &StatusPanel::ranges() const
{
    return _gauges ? _gauges->Ranges() : _ranges;
}

double StatusPanel::leastTextPixels() const
{
    // The row's own text size: a fixed small size in a state text or the
    // address would be the least legible text of the row.
    return QFontInfo(_info1->font()).pixelSize();
}

int StatusPanel::listScaled(double v) const
{
    return qRound(v * _ScalingList);
}

void StatusPanel::SetDeviceID(quint32 id)
{
    _deviceId = id;
    const QString text = StatusPanelText::IdText(id);
    _rowLabel->setText(text);
    setTileUpper(text);
}

void StatusPanel::setTileUpper(const QString &plain)
{
    _tileUpperText = plain;
    if (_tileUpper)
        _tileUpper->setText(plain);
}

void StatusPanel::setCountdownText(const QString &text)
{
    _countdownText = text;
    if (_countdownFigure)
        _countdownFigure->setText(text);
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
    _icon = ViewArt::RowIcon(status, listScaled(ICON));
    update(_iconRect);
    if (_tilePicture)
        _tilePicture->setPixmap(ViewArt::RowIcon(status, listScaled(ICON) * 3));
}

void StatusPanel::setStateText(const QString &html)
{
    setInfo1(html);
    if (html == _stateText)
        return;
    _stateText = html;
    if (_tileLower)
        _tileLower->setText(RichText::ForDisplay(html, _ScalingText, leastTextPixels()));
}

// Four times a second the same texts come again: only a change is shown.
void StatusPanel::setInfo1(const QString &html)
{
    if (html == _info1Html)
        return;
    _info1Html = html;
    _info1->setText(RichText::ForDisplay(html, _ScalingText, leastTextPixels()));
}

void StatusPanel::setInfo2(const QString &html)
{
    if (html == _info2Html)
        return;
    _info2Html = html;
    _info2->setText(RichText::ForDisplay(html, _ScalingText, leastTextPixels()));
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
    emit stateChanged(state, value.toString());
    // A state text over the values is replaced by them on the next read.
    markStale();
}

void StatusPanel::startThrob()
{
    _throbDown = true;
    _throbbing = true;
    SharedTicker::Every(THROB_MS).Add(this, [this] { throbTick(); });
}

void StatusPanel::stopThrob()
{
    if (_throbbing) {
        _throbbing = false;
        SharedTicker::Every(THROB_MS).Remove(this);
    }
    if (_iconOpacity != 1) {
        _iconOpacity = 1;
        update(_iconRect);
    }
}

void StatusPanel::throbTick()
{
    qreal opacity = _iconOpacity;
    if (_throbDown) {
        opacity -= 0.01;
        if (opacity <= 0.5)
            _throbDown = false;
    } else {
        opacity += 0.01;
        if (opacity >= 1)
            _throbDown = true;
    }
    _iconOpacity = qBound(0.0, opacity, 1.0);
    // Only the icon changes, and only a row on screen shows it.
    if (_aspect == STATUS_PANEL_ASPECT_MINI && isVisible())
        update(_iconRect);
}

void StatusPanel::startCountdown(int seconds)
{
    if (_countdownTimer) {
        _countdownTimer->stop();
        _countdownTimer->deleteLater();
    }
    _countdown = qMax(0, seconds);
    setCountdownText(StatusPanelText::CountdownText(_countdown));
    if (_countdownFigure)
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
    setCountdownText(text);
    setInfo1(StatusPanelText::COUNTDOWN_PREFIX + text);
    if (_countdown > 0)
        return;
    setCountdownText(QString());
    if (_countdownFigure)
        _countdownFigure->hide();
    _countdownTimer->stop();
    _countdownTimer->deleteLater();
    _countdownTimer = nullptr;
    SetState(STATE_CONNECTING);
    emit CountdownComplete();
}

void StatusPanel::Reset()
{
    _comm_state = STATE_INITIALIZE;
    markStale();
}

void StatusPanel::Activate(bool enable, uint interval)
{
    if (_onReadTicker)
        SharedTicker::Every(int(_readInterval)).Remove(this);
    _onReadTicker = false;
    _readInterval = enable ? qMax(1u, interval) : 0;
    if (!enable)
        setInfo2(QString());
    markStale();
}

int StatusPanel::ReadInterval() const
{
    return int(_readInterval);
}

bool StatusPanel::WantsRead() const
{
    return _readInterval && (_stale || !_changesTold);
}

void StatusPanel::ValuesChanged(uint first, uint last)
{
    _changesTold = true;
    if (_stale)
        return;
    static const QList<uint> initialWords = [] {
        QList<uint> words = VantrelDataDictionary::WordsRead(INITIAL_REQUEST);
        std::sort(words.begin(), words.end());
        return words;
    }();
    static const QList<uint> runWords = [] {
        QList<uint> words = VantrelDataDictionary::WordsRead(RUN_REQUEST);
        std::sort(words.begin(), words.end());
        return words;
    }();
    const QList<uint> &words = _comm_state == STATE_INITIALIZE ? initialWords : runWords;
    const auto it = std::lower_bound(words.cbegin(), words.cend(), first);
    if (it != words.cend() && *it <= last)
        markStale();
}

void StatusPanel::markStale()
{
    _stale = true;
    followTicker();
}

void StatusPanel::followTicker()
{
    const bool wanted = WantsRead();
    if (wanted == _onReadTicker)
        return;
    _onReadTicker = wanted;
    SharedTicker &ticker = SharedTicker::Every(int(_readInterval));
    if (wanted)
        ticker.Add(this, [this] { handleReadTimer(); });
    else
        ticker.Remove(this);
}

void StatusPanel::handleReadTimer()
{
    const uint phase = _comm_state;
    _answered = false;
    // What the answer brings may ask for the next read itself.
    _stale = false;
    TransactionPtr transaction = Transaction::Make(Transaction::READ_REQUEST);
    transaction->SetTarget(this);
    QVariantList request;
    for (uint r : _comm_state == STATE_INITIALIZE ? INITIAL_REQUEST : RUN_REQUEST)
        request.append(r);
    transaction->SetRequest(request);
    // The device container listens on this panel and answers at once.
    TransactionEvent event(transaction);
    VantrelEvent::Dispatch(this, event);
    // Unanswered (the cache is not valid yet), or answered in the first phase
    // (the run phase reads next), it asks again on the next tick.
    if (!_answered || _comm_state != phase)
        _stale = true;
    followTicker();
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
        _answered = true;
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
    _answered = true;
    if ((_aspect == STATUS_PANEL_ASPECT_MEDIUM || _aspect == STATUS_PANEL_ASPECT_LARGE) && _gauges)
        // A maximum grows one step per answer: the next tick reads again
        // until it covers the value, whether or not the value changes.
        if (_gauges->ApplyRunValues(values))
            markStale();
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
    ranges().SetFromModel(n, info->GetMaxVoltage(), info->GetOutputCurrentLimit(n));
}

uint StatusPanel::PowerMeterMax() const
{
    return ranges().PowerMeterMax();
}

void StatusPanel::SetPowerMeterMax(uint kW)
{
    if (_gauges)
        _gauges->SetPowerMeterMax(kW);
    else
        _ranges.SetPowerMeterMax(kW);
}

uint StatusPanel::EnergyMeterMax() const
{
    return ranges().EnergyMeterMax();
}

void StatusPanel::SetEnergyMeterMax(uint kWh)
{
    if (_gauges)
        _gauges->SetEnergyMeterMax(kWh);
    else
        _ranges.SetEnergyMeterMax(kWh);
}

void StatusPanel::SetBatteryMeter(double low, double high)
{
    if (_gauges)
        _gauges->SetBatteryMeter(low, high);
    else
        _ranges.SetBatteryMeter(low, high);
}

void StatusPanel::setAspect(const QString &aspect)
{
    if (aspect == _aspect)
        return;
    if (!_areaSet) {
        _area = geometry();
        _areaSet = true;
    }
    _aspect = aspect;
    _aspectChanged = true;
    // The new face shows other values: the next tick reads them.
    markStale();
    // The face takes the readings from now on, before its first layout.
    if (aspect == STATUS_PANEL_ASPECT_MEDIUM || aspect == STATUS_PANEL_ASPECT_LARGE)
        ensureFace();
    else if (aspect == STATUS_PANEL_ASPECT_SMALL)
        ensureTile();
    requestLayout();
}

void StatusPanel::SetArea(const QRect &area)
{
    _areaSet = true;
    if (area == _area && !_aspectChanged)
        return;
    _area = area;
    _offsetChanged = true;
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
    // Resized from outside as a dashboard (or before any aspect): that is
    // the area from now on.
    if (!_applyingGeometry && _aspect != STATUS_PANEL_ASPECT_MINI && _aspect != STATUS_PANEL_ASPECT_SMALL
        && _areaSet)
        _area = geometry();
    _offsetChanged = true;
    requestLayout();
}

QRect StatusPanel::RowRect() const
{
    const QRect area = _areaSet ? _area : geometry();
    return QRect(area.x() + qRound(_miniX), area.y() + qRound(_miniY), area.width(), listScaled(ROW_HEIGHT));
}

void StatusPanel::applyGeometry()
{
    QRect target = _area;
    if (_aspect == STATUS_PANEL_ASPECT_MINI) {
        target = RowRect();
    } else if (_aspect == STATUS_PANEL_ASPECT_SMALL) {
        const QRect row = RowRect();
        target = QRect(row.topLeft(), QSize(qMin(_area.width(), listScaled(200)), listScaled(ROW_HEIGHT) * 3));
    }
    if (!_areaSet || target == geometry())
        return;
    _applyingGeometry = true;
    setGeometry(target);
    _applyingGeometry = false;
}

void StatusPanel::paintEvent(QPaintEvent *)
{
    if (_aspect != STATUS_PANEL_ASPECT_MINI && _aspect != STATUS_PANEL_ASPECT_SMALL)
        return;
    QPainter p(this);
    paintBand(p, rect());
    if (_aspect == STATUS_PANEL_ASPECT_MINI && !_icon.isNull()) {
        p.setOpacity(_iconOpacity);
        p.drawPixmap(_iconRect.topLeft(), _icon);
    }
}

void StatusPanel::layoutPass()
{
    _layoutPending = false;

    const StatusPanelText::RowLabel label = StatusPanelText::BuildRowLabel(_deviceName, _deviceId, _ipAddress);
    _rowLabelHtml = label.html;
    const QString shown = RichText::ForDisplay(label.html, _ScalingText, leastTextPixels());
    if (_rowLabel->text() != shown)
        _rowLabel->setText(shown);
    _rowLabel->setToolTip(label.tooltip);
    setTileUpper(label.plain);

    applyGeometry();
    if (_aspectChanged) {
        _aspectChanged = false;
        showAspectChildren();
    } else if (_offsetChanged) {
        if (_aspect == STATUS_PANEL_ASPECT_MINI)
            layOutRow();
        else if (_aspect == STATUS_PANEL_ASPECT_SMALL)
            layOutTile();
        else if (_gauges && _faceFitted && !faceFits()) {
            // The same menu and page, in the new place and size.
            fitFace();
            placeDashboard();
        }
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
        for (QWidget *w : {static_cast<QWidget *>(_rowLabel), static_cast<QWidget *>(_info1),
                           static_cast<QWidget *>(_info2), static_cast<QWidget *>(_deleteButton)})
            w->show();
        _viewButton->setVisible(_miniState == STATE_MONITORING);
    } else if (_aspect == STATUS_PANEL_ASPECT_SMALL) {
        layOutTile();
        for (QWidget *w : {static_cast<QWidget *>(_tilePicture), static_cast<QWidget *>(_tileUpper),
                           static_cast<QWidget *>(_tileLower)})
            w->show();
        _countdownFigure->setVisible(_countdownTimer != nullptr);
    } else if (_aspect == STATUS_PANEL_ASPECT_MEDIUM || _aspect == STATUS_PANEL_ASPECT_LARGE) {
        layOutDashboard();
    }
    // A closed dashboard keeps its state, not its menu: opening it again
    // makes a new one.
    if (_aspect != STATUS_PANEL_ASPECT_MEDIUM && _aspect != STATUS_PANEL_ASPECT_LARGE)
        _monitor->ReleaseMenu();
    update();
}

// In the panel's own coordinates: the panel is the row.
void StatusPanel::layOutRow()
{
    const int w = width();
    const int h = listScaled(ROW_HEIGHT);
    const int gap = listScaled(5);
    const int icon = listScaled(ICON);
    _iconRect = QRect(gap, (h - icon) / 2, icon, icon);
    const int del = listScaled(DELETE_SIZE);
    _deleteButton->setGeometry(w - del - gap / 2, (h - del) / 2, del, del);
    const int viewW = listScaled(VIEW_W);
    const int viewH = listScaled(VIEW_H);
    _viewButton->setGeometry(_deleteButton->x() - gap - viewW, (h - viewH) / 2, viewW, viewH);

    const int textLeft = _iconRect.right() + gap;
    const int textRoom = qMax(0, _viewButton->x() - gap - textLeft);
    const int labelW = textRoom * 2 / 5;
    const int infoW = (textRoom - labelW - 2 * gap) / 2;
    _rowLabel->setGeometry(textLeft, 0, labelW, h);
    _info1->setGeometry(_rowLabel->geometry().right() + gap, 0, qMax(0, infoW), h);
    _info2->setGeometry(_info1->geometry().right() + gap, 0, qMax(0, infoW), h);
}

void StatusPanel::layOutTile()
{
    const int h = listScaled(ROW_HEIGHT) * 3;
    const int w = width();
    const int gap = listScaled(5);
    const int picture = listScaled(ICON) * 3;
    _tilePicture->setGeometry(gap, (h - picture) / 2, picture, picture);
    _countdownFigure->setGeometry(_tilePicture->geometry());
    const int textLeft = _tilePicture->geometry().right() + gap;
    _tileUpper->setGeometry(textLeft, gap, qMax(0, w - gap - textLeft), h / 2 - gap);
    _tileLower->setGeometry(textLeft, h / 2, qMax(0, w - gap - textLeft), h / 2 - gap);
}

bool StatusPanel::faceFits() const
{
    return _fittedRoom == _area.size() && _fittedScaling == _Scaling && _fittedCover == _cornerCover;
}

void StatusPanel::fitFace()
{
    _faceFitted = true;
    _fittedRoom = _area.size();
    _fittedScaling = _Scaling;
    _fittedCover = _cornerCover;
    const QSize face = DashboardGauges::FACEPLATE_SIZE;
    // The name plate lies over the window's top-left corner; the energy
    // gauge's title begins this far down the face.
    constexpr double ENERGY_TITLE_TOP = 62;
    const double plate = _cornerCover > 0 ? _cornerCover + 2 : 0;
    const QSize room = _area.size();
    double scale = _Scaling;
    scale = std::min(scale, room.width() / double(face.width()));
    if (plate > 0)
        scale = std::min(scale, (room.height() - plate) / double(face.height() - ENERGY_TITLE_TOP));
    else
        scale = std::min(scale, room.height() / double(face.height()));
    scale = std::max(scale, 0.5);
    if (scale != _gauges->Scaling()) {
        const DashboardRanges kept = _gauges->Ranges();
        _carried = _gauges->LastReadings();
        const bool shown = _gauges->isVisible();
        delete _gauges;
        _gauges = new DashboardGauges(scale, this);
        _gauges->Ranges() = kept;
        _gauges->setVisible(shown);
        _gauges->stackUnder(_minimize);
    }
    _monitor->Rescale(_context, scale);
    const int top = plate > 0 ? std::max(0, int(std::ceil(plate - ENERGY_TITLE_TOP * scale))) : 0;
    _faceAt = QPoint(std::max(0, (room.width() - _gauges->width()) / 2), top);
}

void StatusPanel::layOutDashboard()
{
    if (!_faceFitted || !faceFits())
        fitFace();
    placeDashboard();
    _gauges->show();
    _monitor->activate();
    _monitor->show();
    _monitor->raise();
    _minimize->show();
}

void StatusPanel::placeDashboard()
{
    _gauges->setGeometry(QRect(_faceAt, _gauges->size()));
    _gauges->LayOut();
    if (const std::optional<DashboardReadings> carried = std::exchange(_carried, std::nullopt))
        _gauges->ApplyReadings(*carried);
    // The gauges have their data now; a read that came before moved none.
    markStale();
    _monitor->setGeometry(rect());
    _monitor->SetCornerCover(_cornerCover);
    _monitor->SetViewGeometry(_gauges->MonitorGeometry().translated(_faceAt));
    // Its measures, or as much more as its label needs, about the same centre.
    QRect minimize = _gauges->MinimizeGeometry().translated(_faceAt);
    const QSize needed = _minimize->sizeHint().expandedTo(minimize.size());
    minimize = QRect(QPoint(minimize.center().x() - needed.width() / 2, minimize.top()), needed);
    _minimize->setGeometry(minimize);
}
