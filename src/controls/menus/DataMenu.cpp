#include "controls/menus/DataMenu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>


#include "QuennickSettings.h"
#include "chart/Chart.h"
#include "controls/StatusPanel.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/menus/LogItemsDialog.h"
#include "controls/menus/MenuTextArea.h"
#include "controls/monitor.h"
#include "dialogs/ExportSaveDialog.h"
#include "utils/FileWriter.h"

namespace {

const QString CONTROL_STYLE = QStringLiteral("QPushButton, QComboBox, QDateEdit { font-size: %1px; }");

// The width a control's texts need at `height`: a button's label inside its
// frame (the style's least button width is more than "<" needs), a combo
// box's or date field's longest entry.
int neededWidth(QWidget *w, int height)
{
    auto *button = qobject_cast<QPushButton *>(w);
    if (!button)
        return w->sizeHint().width();
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.rect = QRect(0, 0, 100, height);
    const int inner = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width();
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + (100 - inner) + 1;
}

} // namespace

void DataMenu::Register()
{
    monitor::RegisterMenu(PROVIDER, [](const ViewContext &context) { return new DataMenu(context); });
}

DataMenu::DataMenu(QWidget *parent)
    : DataMenu(ViewContext(), parent)
{
}

DataMenu::DataMenu(const ViewContext &context, QWidget *parent)
    : MonitorMenuClass(context, parent)
    , _documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    SetSubMenuList(QStringLiteral("<menus><menu title='Reports' help=''/></menus>"));
}

DataMenu::~DataMenu() = default;

int DataMenu::scaled(double v) const
{
    return _context.Scaled(v);
}

qint64 DataMenu::now() const
{
    return _clock ? _clock() : QDateTime::currentMSecsSinceEpoch();
}

void DataMenu::setTimeZone(DataMenuChart::Zone zone)
{
    _zone = zone;
    _window.setZone(std::move(zone));
}

void DataMenu::createChildren()
{
    _dailyBox = new MenuTextArea(this);
    _lifetimeBox = new MenuTextArea(this);
    for (MenuTextArea *box : {_dailyBox, _lifetimeBox}) {
        box->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        box->SetHtml(DataMenuReports::SYNCHRONIZING, _context.scale.text);
    }

    // The way to the chart page, in the corner the lifetime text leaves free.
    _chartsButton = new QPushButton(QStringLiteral("Charts"), this);
    connect(_chartsButton, &QPushButton::clicked, this, &DataMenu::ShowChartPage);

    _menus[SUBMENU_REPORTS] = {_dailyBox, _lifetimeBox, _chartsButton};
    createChartPage();
    placeChildren();
}

void DataMenu::createChartPage()
{
    // The chart component, hidden at the bottom of the menu until the page
    // is shown; with no description it shows its loading box.
    _chart = new Chart(this);
    _chart->hide();
    _chart->lower();

    // The controls in one row over the chart's top strip.
    _controls = new QWidget(this);
    _previous = new QPushButton(QStringLiteral("<"), _controls);
    _calendar = new QDateEdit(_controls);
    _calendar->setCalendarPopup(true);
    _calendar->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    _next = new QPushButton(QStringLiteral(">"), _controls);
    _spanChoice = new QComboBox(_controls);
    for (const DataMenuChart::TimeSpan &s : DataMenuChart::SPANS)
        _spanChoice->addItem(s.label);
    _typeChoice = new QComboBox(_controls);
    for (const DataMenuChart::ChartType &t : DataMenuChart::TYPES)
        _typeChoice->addItem(t.label);
    _logItemsButton = new QPushButton(QStringLiteral("Items"), _controls);
    _exportButton = new QPushButton(QStringLiteral("Export"), _controls);
    _refreshButton = new QPushButton(QStringLiteral("Refresh"), _controls);
    _controls->hide();
    _controls->raise();

    connect(_previous, &QPushButton::clicked, this, &DataMenu::Previous);
    connect(_next, &QPushButton::clicked, this, &DataMenu::Next);
    connect(_calendar, &QDateEdit::dateChanged, this, &DataMenu::ChooseDate);
    connect(_spanChoice, &QComboBox::activated, this, &DataMenu::ChooseSpan);
    connect(_typeChoice, &QComboBox::activated, this,
            [this](int index) { ChooseChartType(_typeChoice->itemText(index)); });
    connect(_logItemsButton, &QPushButton::clicked, this, &DataMenu::ShowLogItems);
    connect(_exportButton, &QPushButton::clicked, this, &DataMenu::ExportLog);
    connect(_refreshButton, &QPushButton::clicked, this, &DataMenu::Refresh);

    _menus[SUBMENU_CHARTS] = {_chart, _controls};
}

void DataMenu::placeChildren()
{
    const int W = QWidget::width();
    const int H = QWidget::height();
    const int g = int(_gutter);
    const int boxWidth = qMax(0, int(W / 2.0 - 15));
    const int boxHeight = qMax(0, H - 4 * g);
    _dailyBox->setGeometry(g, g, boxWidth, boxHeight);
    _lifetimeBox->setGeometry(g + boxWidth + g, g, boxWidth, boxHeight);

    _chartsButton->setStyleSheet(CONTROL_STYLE.arg(scaled(10)));
    const QSize button(scaled(50), scaled(18));
    const QRect lifetime = _lifetimeBox->geometry();
    _chartsButton->setGeometry(lifetime.right() - g - button.width(), lifetime.bottom() - g - button.height(),
                               button.width(), button.height());

    _chart->setWidth(W - 10);
    _chart->setHeight(H - 20);
    _chart->move(5, 5);
    QFont font = _chart->font();
    font.setPixelSize(scaled(9));
    _chart->setFont(font);

    _controls->setStyleSheet(CONTROL_STYLE.arg(scaled(10)));
    // Each control its measure, or as much more as its texts need in its font.
    const std::pair<QWidget *, int> row[] = {{_previous, 20}, {_calendar, 84}, {_next, 20},
                                             {_spanChoice, 66}, {_typeChoice, 62}, {_logItemsButton, 42},
                                             {_exportButton, 46}, {_refreshButton, 50}};
    int rowHeight = scaled(18);
    for (const auto &[widget, width] : row) {
        widget->ensurePolished();
        rowHeight = qMax(rowHeight, widget->minimumSizeHint().height());
    }
    _controls->setGeometry(10, 5, qMax(0, W - 20), rowHeight);
    int x = 0;
    for (const auto &[widget, width] : row) {
        const int w = qMax(scaled(width), neededWidth(widget, rowHeight));
        widget->setGeometry(x, 0, w, rowHeight);
        x += w + scaled(3);
    }
}

void DataMenu::rescaleChildren(const ViewScale &)
{
    // The monitor view gives the menu its new size after this.
    for (MenuTextArea *box : {_dailyBox, _lifetimeBox})
        box->SetTextScale(_context.scale.text);
    placeChildren();
}

void DataMenu::resizeEvent(QResizeEvent *event)
{
    MonitorMenuClass::resizeEvent(event);
    if (ChildrenBuilt())
        placeChildren();
}

void DataMenu::handleTimerEvent()
{
    if (_activeSubMenu == SUBMENU_REPORTS || _activeSubMenu == 0)
        SendTransaction(generateDataRequest(this, DataMenuReports::REQUEST));
}

void DataMenu::SetDataValues(const QVariantList &values)
{
    if (const auto series = DataMenuChart::LogReply(values)) {
        showLogData(*series);
        return;
    }
    // An empty list answers the ranges request only while it is being asked.
    std::optional<QList<LogRange>> ranges = DataMenuChart::RangesReply(values);
    if (_askingRanges && !ranges)
        ranges = QList<LogRange>();
    if (ranges) {
        _firstLogged.reset();
        for (const LogRange &r : std::as_const(*ranges)) {
            if (DataMenuChart::IsTime(r.startTime) && (!_firstLogged || r.startTime < *_firstLogged))
                _firstLogged = qint64(r.startTime);
        }
        if (_windowOpen)
            enableButtons();
        return;
    }
    if (_activeSubMenu == SUBMENU_REPORTS || _activeSubMenu == 0)
        showReport(values);
}

void DataMenu::showReport(const QVariantList &values)
{
    if (values.size() < DataMenuReports::REQUEST.size() || !_dailyBox)
        return;
    _dailyBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _lifetimeBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _dailyBox->SetHtml(DataMenuReports::DailyText(values), _context.scale.text);
    _lifetimeBox->SetHtml(DataMenuReports::LifetimeText(values), _context.scale.text);
}

void DataMenu::showLogData(const QMap<uint, LogSeries> &series)
{
    if (!_chart)
        return;
    _chart->setChartData(
        DataMenuChart::Description(series, _chartRegisters, _chartType, _window.span, _window.start, _zone));
}

// Chart page.

QList<uint> DataMenu::loggedRegisters() const
{
    return _context.settings().logValuesToLog;
}

VantrelConfiguration *DataMenu::deviceEntry() const
{
    QWidget *view = parentWidget();
    auto *panel = qobject_cast<StatusPanel *>(view ? view->parentWidget() : nullptr);
    if (!panel)
        return nullptr;
    QMap<quint32, VantrelConfiguration> &devices = _context.settings().system;
    const auto it = devices.find(panel->DeviceID());
    return it == devices.end() ? nullptr : &*it;
}

QList<LogItemEntry> DataMenu::logItemEntries() const
{
    QList<LogItemEntry> entries;
    for (uint r : loggedRegisters()) {
        entries.append({VantrelDataDictionary::GetNameByRegister(r).value_or(QString::number(r)),
                        _chartRegisters.contains(r), r});
    }
    return entries;
}

void DataMenu::openChartWindow()
{
    _windowOpen = true;
    const VantrelConfiguration *entry = deviceEntry();
    const std::optional<int> span = entry ? DataMenuChart::SpanForDuration(entry->chartDuration) : std::nullopt;
    if (entry && DataMenuChart::IsTime(entry->chartStartTimestamp) && span) {
        _window.start = qint64(entry->chartStartTimestamp);
        _window.duration = entry->chartDuration;
        _window.span = *span;
    } else {
        _window.span = DataMenuChart::SPAN_DAY;
        _window.duration = double(DataMenuChart::SPANS[DataMenuChart::SPAN_DAY].seconds);
        _window.start = DataMenuChart::Round(now(), _window.span, _zone);
    }
    _chartType = 0;
    if (entry && entry->chartType)
        _chartType = DataMenuChart::TypeIndex(*entry->chartType).value_or(0);
    if (entry && entry->chartRegister) {
        _chartRegisters = *entry->chartRegister;
    } else {
        const QList<uint> logged = loggedRegisters();
        _chartRegisters = logged.isEmpty() ? QList<uint>() : QList<uint>{logged.first()};
    }
    _spanChoice->setCurrentIndex(_window.span);
    _typeChoice->setCurrentIndex(_chartType);
}

void DataMenu::ShowChartPage()
{
    if (!_chart)
        return;
    ActivateSubMenu(SUBMENU_CHARTS);
    if (!_windowOpen)
        openChartWindow();
    askForRanges();
    enableButtons();
    showStart();
    logRead();
}

void DataMenu::askForRanges()
{
    _askingRanges = true;
    SendTransaction(generateLogTimesRequest(this));
    _askingRanges = false;
}

std::optional<qint64> DataMenu::EarliestStart() const
{
    if (!_firstLogged)
        return std::nullopt;
    return DataMenuChart::Round(*_firstLogged, _window.span, _zone);
}

void DataMenu::enableButtons()
{
    if (!_next)
        return;
    _next->setEnabled(_window.NextAllowed(LatestStart()));
    const std::optional<qint64> earliest = EarliestStart();
    _previous->setEnabled(earliest && _window.PreviousAllowed(*earliest));
}

void DataMenu::showStart()
{
    const QSignalBlocker quiet(_calendar);
    _calendar->setDate(_window.StartDate());
}

void DataMenu::logRead()
{
    SendTransaction(generateLogRequest(this, _window.Query(_chartRegisters)));
}

void DataMenu::saveSettings()
{
    VantrelConfiguration *entry = deviceEntry();
    if (!entry)
        return;
    entry->chartRegister = _chartRegisters;
    entry->chartStartTimestamp = double(_window.start);
    entry->chartDuration = _window.duration;
}

void DataMenu::Next()
{
    _window.Next();
    enableButtons();
    showStart();
    logRead();
    saveSettings();
}

void DataMenu::Previous()
{
    _window.Previous();
    enableButtons();
    showStart();
    logRead();
    saveSettings();
}

void DataMenu::ChooseDate(QDate date)
{
    if (!date.isValid())
        return;
    _window.ChooseDate(date);
    _spanChoice->setCurrentIndex(_window.span);
    enableButtons();
    logRead();
    saveSettings();
}

void DataMenu::ChooseSpan(int span)
{
    _window.ChooseSpan(span);
    _spanChoice->setCurrentIndex(_window.span);
    enableButtons();
    // Rounding to a week or a month can move the start to another day.
    showStart();
    logRead();
    saveSettings();
}

void DataMenu::ChooseChartType(const QString &label)
{
    const std::optional<int> index = DataMenuChart::TypeIndex(label);
    if (!index)
        return;
    if (VantrelConfiguration *entry = deviceEntry())
        entry->chartType = label;
    _chartType = *index;
    _typeChoice->setCurrentIndex(_chartType);
    saveSettings();
    logRead();
}

void DataMenu::ShowLogItems()
{
    if (!_logItems) {
        _logItems = new LogItemsDialog(logItemEntries(), this);
        connect(_logItems, &LogItemsDialog::closeRequested, this, &DataMenu::closeLogItems);
    } else {
        _logItems->setDataProvider(logItemEntries());
    }
    _logItems->setWindowModality(Qt::ApplicationModal);
    const QPoint centre = mapToGlobal(rect().center());
    _logItems->move(centre - QPoint(_logItems->width() / 2, _logItems->height() / 2));
    _logItems->show();
    _logItems->raise();
}

void DataMenu::closeLogItems()
{
    if (!_logItems)
        return;
    _chartRegisters = _logItems->GetCheckedItems();
    _logItems->hide();
    saveSettings();
    logRead();
}

void DataMenu::ExportLog()
{
    const double start = double(_window.start);
    SendTransaction(generateLogExportRequest(this, start, start + _window.duration * 1000, _chartRegisters));
}

void DataMenu::ExportDailyRecords()
{
    if (!_chooser)
        _chooser = std::make_shared<ExportSaveDialog>(this);
    const QDate today = (_zone ? QDateTime::fromMSecsSinceEpoch(now(), *_zone) : QDateTime::fromMSecsSinceEpoch(now()))
                            .date();
    const QString proposed = _documents + u'/' + DataMenuReports::DailyExportFileName(today);
    const QByteArray text = DataMenuReports::DailyRecordsCsv(_dailyRecords).toUtf8();
    QPointer<DataMenu> self(this);
    _chooser->ChooseSaveFile(EXPORT_DIALOG_TITLE, proposed, [self, text](const QString &path) {
        if (path.isEmpty())
            return;
        // Written beside and renamed over, so a full disk leaves an earlier file whole.
        QString error;
        if (FileWriter::ReplaceFile(path, text, &error) || !self)
            return;
        auto *box = new QMessageBox(QMessageBox::Warning, EXPORT_DIALOG_TITLE,
                                    DAILY_EXPORT_FAILED.arg(path, error), QMessageBox::Ok, self);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

void DataMenu::Refresh()
{
    logRead();
}
