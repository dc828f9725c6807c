#pragma once

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "controls/menus/DataMenuChart.h"
#include "controls/menus/DataMenuReports.h"
#include "controls/menus/LogItemsDialog.h"
#include "controls/menus/MonitorMenuClass.h"

class Chart;
class ExportFileChooser;
class MenuTextArea;
class QComboBox;
class QDateEdit;
class QPushButton;
struct VantrelConfiguration;

// The dashboard's Data menu. Its one listed page, Reports, shows the day's
// and the lifetime energy totals from the register cache every 500 ms. A
// button there opens the chart page: the local log of a time window charted
// from log reads through the root, with Previous and Next, a calendar, the
// span and chart type, the log items to chart, a CSV export of the window
// and a refresh. The window, span, type and items are kept in the device's
// settings entry, when it has one, and taken from there when the page opens.
class DataMenu : public MonitorMenuClass
{
    Q_OBJECT
public:
    static constexpr uint SUBMENU_REPORTS = 1;
    static constexpr uint SUBMENU_CHARTS = 2;
    static constexpr uint SUBMENU_OFFLINE = 3;

    static inline const QString PROVIDER = QStringLiteral("controls.menus.DataMenu");
    static inline const QString EXPORT_DIALOG_TITLE = QStringLiteral("Export save file");
    static inline const QString DAILY_EXPORT_FAILED = QStringLiteral("The daily records could not be written to %1: %2. Nothing was saved there.");

    // Milliseconds since 1970 UTC.
    using Clock = std::function<qint64()>;

    // Makes the monitor view build this menu for its Data button.
    static void Register();

    explicit DataMenu(QWidget *parent = nullptr);
    explicit DataMenu(const ViewContext &context, QWidget *parent = nullptr);
    ~DataMenu() override;

    // A report read's values on the Reports page (or before any page); a log
    // reply for the chart and the log's time ranges whatever the page.
    void SetDataValues(const QVariantList &values) override;

    // The chart page's operations.
    void ShowChartPage();
    void Next();
    void Previous();
    void ChooseDate(QDate date);
    void ChooseSpan(int span);
    void ChooseChartType(const QString &label);
    void ShowLogItems();
    void ExportLog();
    void ExportDailyRecords();
    void Refresh();

    // What the page stands on, for the application and its tests.
    void setClock(Clock clock) { _clock = std::move(clock); }
    void setTimeZone(DataMenuChart::Zone zone);
    void setFileChooser(std::shared_ptr<ExportFileChooser> chooser) { _chooser = std::move(chooser); }
    void setDocumentsDirectory(const QString &dir) { _documents = dir; }

    MenuTextArea *DailyBox() const { return _dailyBox; }
    MenuTextArea *LifetimeBox() const { return _lifetimeBox; }
    QPushButton *ChartsButton() const { return _chartsButton; }
    Chart *ChartComponent() const { return _chart; }
    QWidget *ChartControls() const { return _controls; }
    QPushButton *NextButton() const { return _next; }
    QPushButton *PreviousButton() const { return _previous; }
    QPushButton *LogItemsButton() const { return _logItemsButton; }
    QPushButton *ExportButton() const { return _exportButton; }
    QPushButton *RefreshButton() const { return _refreshButton; }
    QComboBox *SpanChoice() const { return _spanChoice; }
    QComboBox *TypeChoice() const { return _typeChoice; }
    QDateEdit *Calendar() const { return _calendar; }
    LogItemsDialog *LogItems() const { return _logItems; }

    const DataMenuChart::Window &ChartWindow() const { return _window; }
    int ChartType() const { return _chartType; }
    QList<uint> ChartRegisters() const { return _chartRegisters; }
    // The earliest start Previous may reach: the first logged time, rounded.
    std::optional<qint64> EarliestStart() const;
    qint64 LatestStart() const { return now(); }

    // The controller's daily records, which the daily export writes.
    void SetDailyRecords(const QList<DataMenuReports::DailyRecord> &records) { _dailyRecords = records; }

protected:
    void createChildren() override;
    void rescaleChildren(const ViewScale &from) override;
    void resizeEvent(QResizeEvent *event) override;
    void handleTimerEvent() override;

private:
    void createChartPage();
    // Every child's place and font size, from the menu's size and factors.
    void placeChildren();
    void openChartWindow();
    void showReport(const QVariantList &values);
    void showLogData(const QMap<uint, LogSeries> &series);
    void askForRanges();
    void logRead();
    void saveSettings();
    void enableButtons();
    void showStart();
    void closeLogItems();
    QList<LogItemEntry> logItemEntries() const;
    QList<uint> loggedRegisters() const;
    VantrelConfiguration *deviceEntry() const;
    qint64 now() const;
    int scaled(double v) const;

    MenuTextArea *_dailyBox = nullptr;
    MenuTextArea *_lifetimeBox = nullptr;
    QPushButton *_chartsButton = nullptr;

    Chart *_chart = nullptr;
    QWidget *_controls = nullptr;
    QPushButton *_previous = nullptr;
    QDateEdit *_calendar = nullptr;
    QPushButton *_next = nullptr;
    QComboBox *_spanChoice = nullptr;
    QComboBox *_typeChoice = nullptr;
    QPushButton *_logItemsButton = nullptr;
    QPushButton *_exportButton = nullptr;
    QPushButton *_refreshButton = nullptr;
    QPointer<LogItemsDialog> _logItems;

    DataMenuChart::Zone _zone;
    DataMenuChart::Window _window;
    bool _windowOpen = false;
    int _chartType = 0;
    QList<uint> _chartRegisters;
    std::optional<qint64> _firstLogged;
    bool _askingRanges = false;

    QList<DataMenuReports::DailyRecord> _dailyRecords;
    Clock _clock;
    std::shared_ptr<ExportFileChooser> _chooser;
    QString _documents;
};
