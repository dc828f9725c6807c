#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>

#include "QuennickMobile.h"
#include "QuennickSettings.h"
#include "chart/Chart.h"
#include "controls/StatusPanel.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/menus/DataMenu.h"
#include "controls/menus/LogItemsDialog.h"
#include "controls/menus/MenuTextArea.h"
#include "controls/monitor.h"
#include "events/TransactionEvent.h"
#include "modules/ExportFileChooser.h"
#include "modules/LogTestRig.h"
#include "support/FullDisk.h"
#include "support/ViewArtifacts.h"

namespace {

// Stands in for the root: answers reads from a register cache while it is
// valid, and log reads, valid times and exports from a real logger, as the
// poll loop does.
class LogRoot : public QObject
{
public:
    LogRoot(StatusPanel *panel, VantrelDataDictionary *cache, VantrelDataLogger *logger)
        : _panel(panel), _cache(cache), _logger(logger)
    {
        VantrelEvent::Listen<TransactionEvent>(panel, TransactionEvent::DATA_EVENT, this,
                                               [this](TransactionEvent &e) { handle(e); });
    }

    int reads = 0;
    QList<LogReadRequest> logReads;
    int rangeRequests = 0;
    QList<QVariantList> exports;

private:
    static QList<uint> registers(const QVariant &list)
    {
        QList<uint> result;
        for (const QVariant &r : list.toList())
            result.append(r.toUInt());
        return result;
    }

    void handle(TransactionEvent &e)
    {
        e.accept();
        const TransactionPtr &t = e.transaction;
        if (t->GetTarget() == _panel)
            return;
        const QVariantList request = t->GetRequest().value_or(QVariantList());
        if (t->type() == Transaction::READ_REQUEST) {
            ++reads;
            if (!_cache->DataValid())
                return;
            t->SetResponse(_cache->ReadValues(registers(request)));
        } else if (t->type() == Transaction::LOG_READ_REQUEST) {
            const auto q = request.value(0).value<LogReadRequest>();
            logReads.append(q);
            t->SetResponse({QVariant::fromValue(_logger->GetData(q.startTime, q.endTime, q.registers, int(q.numPoints)))});
        } else if (t->type() == Transaction::LOG_VALID_TIMES_REQUEST) {
            ++rangeRequests;
            QVariantList ranges;
            for (const LogRange &r : _logger->GetAvailableDataRanges())
                ranges.append(QVariant::fromValue(r));
            t->SetResponse(ranges);
        } else if (t->type() == Transaction::LOG_EXPORT_REQUEST) {
            exports.append(request);
            _logger->Export(request.value(0).toDouble(), request.value(1).toDouble(), registers(request.value(2)));
            return;
        } else {
            return;
        }
        _panel->DataResponse(t);
    }

    StatusPanel *_panel;
    VantrelDataDictionary *_cache;
    VantrelDataLogger *_logger;
};

struct FakeChooser : ExportFileChooser
{
    QString title;
    QString proposed;
    Chosen answer;

    void ChooseSaveFile(const QString &t, const QString &p, Chosen chosen) override
    {
        title = t;
        proposed = p;
        answer = std::move(chosen);
    }
};

QStringList fileLines(const QString &path)
{
    QString text = QString::fromUtf8(LogTestRig::contents(path));
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

// A dashboard with the Data menu open over a logged device. The log holds
// two recordings: on 5 January 2011 and on 7 March 2011 from 09:00; the
// clock stands at 7 March 15:00 (UTC+10).
struct Rig
{
    LogTestRig log;
    VantrelDataDictionary cache;
    QuennickSettings settings;
    StatusPanel panel{ViewContext(ViewScale{}, settings)};
    LogRoot root{&panel, &cache, &log.logger};
    std::shared_ptr<FakeChooser> chooser = std::make_shared<FakeChooser>();
    DataMenu *menu = nullptr;
    qint64 now = 0;

    Rig()
    {
        settings = QuennickSettings();
        settings.system.insert(LogTestRig::DEVICE, VantrelConfiguration{});
        DataMenu::Register();
        log.record(log.at(2011, 1, 5, 10), 10);
        log.record(log.at(2011, 3, 7, 9), 900);
        log.logger.setExportFileChooser(chooser);
        now = log.at(2011, 3, 7, 15);

        cache.WriteRawValue(4125, QStringLiteral("12"));
        cache.WriteRawValues(4126, {QStringLiteral("10005"), QStringLiteral("0")});
        cache.WriteRawValues(4128, {QStringLiteral("17998"), QStringLiteral("5")}); // 345678
        cache.WriteRawValue(4138, QStringLiteral("3725"));
        cache.WriteRawValue(4118, QStringLiteral("45"));

        panel.SetDeviceID(LogTestRig::DEVICE);
        panel.resize(769, 473);
        panel.setAspect(StatusPanel::STATUS_PANEL_ASPECT_MEDIUM);
        panel.show();
        QCoreApplication::processEvents();
        panel.Monitor()->PressTopButton(1);
        menu = qobject_cast<DataMenu *>(panel.Monitor()->CurrentMenu());
        if (!menu)
            return;
        menu->setClock([this] { return now; });
        menu->setTimeZone(log.zone);
        menu->setFileChooser(chooser);
        menu->setDocumentsDirectory(log.tmp.path() + QStringLiteral("/Documents"));
        menu->DataTimer()->setInterval(5);
    }

    VantrelConfiguration &entry() { return settings.system[LogTestRig::DEVICE]; }
    qint64 at(int y, int mo, int d, int h = 0, int mi = 0) const { return log.at(y, mo, d, h, mi); }
};

} // namespace

class TestDataMenu : public QObject
{
    Q_OBJECT

private slots:
    void reportsSynchronizeThenShowTheCache();
    void chartPageStopsTheReportReads();
    void chartShowsTheLoggedWindow();
    void nextAndPreviousCrossMonthBoundaries();
    void dayWindowCrossesAMonthsEnd();
    void spanAndTypeChoices();
    void logItemsChooseTheChartedRegisters();
    void exportWritesTheWindowsLog();
    void dailyRecordsExport();
    void dailyRecordsExportOnAFullDiskKeepsTheEarlierFile();
    void chartSettingsComeBack();
    void nothingSavedWithoutADeviceEntry();
    void screenshots();

    void logItemsLayout();
    void logItemsAnswerTheirTicks();
    void logItemsCloseOnlyByTheHost();
};

void TestDataMenu::reportsSynchronizeThenShowTheCache()
{
    Rig rig;
    QVERIFY(rig.menu);
    QCOMPARE(rig.menu->SubMenuCount(), 1u);
    QCOMPARE(rig.menu->SubMenus().first().title, QStringLiteral("Reports"));
    QVERIFY(!rig.menu->GrowPane());
    MenuTextArea *daily = rig.menu->DailyBox();
    MenuTextArea *lifetime = rig.menu->LifetimeBox();
    // Side by side, each half the menu's width less 15.
    const int w = rig.menu->width() / 2 - 15;
    QCOMPARE(daily->geometry().topLeft(), QPoint(5, 5));
    QCOMPARE(daily->width(), w);
    QCOMPARE(lifetime->geometry().topLeft(), QPoint(5 + w + 5, 5));

    QTRY_VERIFY(rig.root.reads >= 3);
    QCOMPARE(daily->Html(), QStringLiteral("<font size='20'><b>Synchronizing</b></font> "));
    QCOMPARE(lifetime->Html(), daily->Html());
    QVERIFY(daily->alignment() & Qt::AlignHCenter);

    rig.cache.Validate();
    QTRY_VERIFY(daily->Html() != DataMenuReports::SYNCHRONIZING);
    QCOMPARE(daily->Html(), QStringLiteral("<b><u>Daily Values</u></b><br/><b>kW Hours: </b>4.5<br/>"
                                           "<b>Amp Hours: </b> 12<br/><b>Float Time: </b> 01:02:05(hh:mm:ss)"));
    QCOMPARE(lifetime->Html(), QStringLiteral("<b><u>Lifetime Values</u></b><br/><b>Kilowatt Hours: </b>1,000.5<br/>"
                                              "<b>Amp Hours: </b> 345,678"));
    QVERIFY(daily->alignment() & Qt::AlignLeft);
    QVERIFY(lifetime->alignment() & Qt::AlignLeft);
}

void TestDataMenu::chartPageStopsTheReportReads()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.cache.Validate();
    QTRY_VERIFY(rig.root.reads >= 2);

    QTest::mouseClick(rig.menu->ChartsButton(), Qt::LeftButton);
    QCOMPARE(rig.menu->activeSubMenu(), DataMenu::SUBMENU_CHARTS);
    QVERIFY(rig.menu->ChartComponent()->isVisible());
    QVERIFY(!rig.menu->DailyBox()->isVisible());
    const int seen = rig.root.reads;
    QTest::qWait(60);
    QCOMPARE(rig.root.reads, seen);
    rig.menu->ActivateSubMenu(DataMenu::SUBMENU_OFFLINE);
    QTest::qWait(60);
    QCOMPARE(rig.root.reads, seen);

    rig.panel.Monitor()->PressPageButton(1);
    QVERIFY(rig.menu->DailyBox()->isVisible());
    QVERIFY(!rig.menu->ChartComponent()->isVisible());
    QTRY_VERIFY(rig.root.reads > seen + 1);
}

void TestDataMenu::chartShowsTheLoggedWindow()
{
    Rig rig;
    QVERIFY(rig.menu);
    Chart *chart = rig.menu->ChartComponent();
    QCOMPARE(chart->pos(), QPoint(5, 5));
    QCOMPARE(chart->width(), qreal(rig.menu->QWidget::width() - 10));
    QCOMPARE(chart->height(), qreal(rig.menu->QWidget::height() - 20));
    QVERIFY(chart->isHidden());
    QCOMPARE(rig.menu->children().indexOf(chart), 0);

    rig.menu->ShowChartPage();
    // Today as a day window, battery voltage charted.
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 3, 7));
    QCOMPARE(rig.menu->ChartWindow().span, DataMenuChart::SPAN_DAY);
    QCOMPARE(rig.root.rangeRequests, 1);
    QCOMPARE(rig.root.logReads.size(), 1);
    const LogReadRequest q = rig.root.logReads.last();
    QCOMPARE(q.startTime, double(rig.at(2011, 3, 7)));
    QCOMPARE(q.endTime, q.startTime + 86400000.0);
    QCOMPARE(q.registers, (QList<uint>{4115}));
    QCOMPARE(q.numPoints, 25u);
    QCOMPARE(rig.menu->Calendar()->date(), QDate(2011, 3, 7));

    QCOMPARE(chart->content(), Chart::Content::ChartDrawn);
    const ChartModel &model = chart->model();
    QCOMPARE(model.series.size(), 1);
    QCOMPARE(model.series[0].name, QStringLiteral("Battery Voltage"));
    const LogSeries logged = rig.log.logger.GetData(q.startTime, q.endTime, {4115}, 25)[4115];
    QCOMPARE(model.series[0].values.size(), logged.values.size());
    int withValues = 0;
    for (qsizetype i = 0; i < logged.values.size(); ++i) {
        QCOMPARE(model.series[0].values[i], logged.values[i].value);
        withValues += logged.values[i].value.has_value();
    }
    // The recording of the morning shows; the rest of the day is empty.
    QVERIFY(withValues >= 1 && withValues < logged.values.size());
    // 24 hourly samples: a label every third.
    QCOMPARE(model.xAxis.labels.size(), 24);
    QCOMPARE(model.xAxis.labels.value(0), QStringLiteral("00:00"));
    QCOMPARE(model.xAxis.labels.value(1), QString());
    QCOMPARE(model.xAxis.labels.value(3), QStringLiteral("03:00"));
}

void TestDataMenu::nextAndPreviousCrossMonthBoundaries()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.now = rig.at(2011, 4, 10, 8);
    rig.menu->ShowChartPage();
    rig.menu->ChooseDate(QDate(2011, 3, 9));
    rig.menu->SpanChoice()->setCurrentIndex(DataMenuChart::SPAN_MONTH);
    emit rig.menu->SpanChoice()->activated(DataMenuChart::SPAN_MONTH);
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 3, 1));
    QCOMPARE(rig.menu->Calendar()->date(), QDate(2011, 3, 1));

    // From the first of March to the first of April.
    QVERIFY(rig.menu->NextButton()->isEnabled());
    QTest::mouseClick(rig.menu->NextButton(), Qt::LeftButton);
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 4, 1));
    QCOMPARE(rig.root.logReads.last().startTime, double(rig.at(2011, 4, 1)));
    QCOMPARE(rig.entry().chartStartTimestamp, double(rig.at(2011, 4, 1)));
    QCOMPARE(rig.entry().chartDuration, 2592000.0);
    QCOMPARE(rig.menu->Calendar()->date(), QDate(2011, 4, 1));
    // May has not begun.
    QVERIFY(!rig.menu->NextButton()->isEnabled());

    // Back two weeks at a time, over March and February, down to the month
    // of the first log: Previous stops before it would leave January.
    const QList<QDate> back{{2011, 3, 18}, {2011, 3, 4}, {2011, 2, 18}, {2011, 2, 4}, {2011, 1, 21}, {2011, 1, 7}};
    for (const QDate &d : back) {
        QVERIFY2(rig.menu->PreviousButton()->isEnabled(), qPrintable(d.toString()));
        QTest::mouseClick(rig.menu->PreviousButton(), Qt::LeftButton);
        QCOMPARE(rig.menu->ChartWindow().start, d.startOfDay(rig.log.zone).toMSecsSinceEpoch());
        QCOMPARE(rig.menu->Calendar()->date(), d);
    }
    QCOMPARE(rig.menu->EarliestStart(), std::optional<qint64>(rig.at(2011, 1, 1)));
    QVERIFY(!rig.menu->PreviousButton()->isEnabled());
    QVERIFY(rig.menu->NextButton()->isEnabled());
    QTest::mouseClick(rig.menu->NextButton(), Qt::LeftButton);
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 2, 1));
}

void TestDataMenu::dayWindowCrossesAMonthsEnd()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.now = rig.at(2011, 2, 1, 12);
    rig.menu->ShowChartPage();
    rig.menu->Calendar()->setDate(QDate(2011, 1, 31));
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 1, 31));
    QVERIFY(rig.menu->NextButton()->isEnabled());
    QTest::mouseClick(rig.menu->NextButton(), Qt::LeftButton);
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 2, 1));
    QVERIFY(!rig.menu->NextButton()->isEnabled());
    QTest::mouseClick(rig.menu->PreviousButton(), Qt::LeftButton);
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 1, 31));
    QCOMPARE(rig.menu->Calendar()->date(), QDate(2011, 1, 31));

    // No earlier than the day of the first log.
    rig.menu->ChooseDate(QDate(2011, 1, 6));
    QVERIFY(rig.menu->PreviousButton()->isEnabled());
    rig.menu->Previous();
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 1, 5));
    QVERIFY(!rig.menu->PreviousButton()->isEnabled());
}

void TestDataMenu::spanAndTypeChoices()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.menu->ShowChartPage();
    // From a day window the hour opens at noon.
    emit rig.menu->SpanChoice()->activated(DataMenuChart::SPAN_HOUR);
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 3, 7, 12));
    QCOMPARE(rig.root.logReads.last().endTime, double(rig.at(2011, 3, 7, 13)));
    QCOMPARE(rig.entry().chartDuration, 3600.0);
    QCOMPARE(rig.entry().chartStartTimestamp, double(rig.at(2011, 3, 7, 12)));
    // The next hour, from 13:00, has begun by the clock's 15:00.
    QVERIFY(rig.menu->NextButton()->isEnabled());
    QVERIFY(rig.menu->PreviousButton()->isEnabled());

    rig.menu->TypeChoice()->setCurrentIndex(1);
    const int reads = int(rig.root.logReads.size());
    emit rig.menu->TypeChoice()->activated(1);
    QCOMPARE(rig.entry().chartType, std::optional<QString>(QStringLiteral("Bar")));
    QCOMPARE(rig.menu->ChartType(), 1);
    QCOMPARE(rig.root.logReads.size(), reads + 1);
    QCOMPARE(rig.menu->ChartComponent()->model().series[0].type, ChartElementType::Bar);

    rig.menu->ChooseChartType(QStringLiteral("Sketch"));
    QCOMPARE(rig.menu->ChartComponent()->model().series[0].type, ChartElementType::BarSketch);
    QCOMPARE(rig.menu->TypeChoice()->currentText(), QStringLiteral("Sketch"));
    rig.menu->ChooseChartType(QStringLiteral("Pie"));
    QCOMPARE(rig.entry().chartType, std::optional<QString>(QStringLiteral("Sketch")));
    QCOMPARE(rig.root.logReads.size(), reads + 2);
}

void TestDataMenu::logItemsChooseTheChartedRegisters()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.menu->ShowChartPage();
    QTest::mouseClick(rig.menu->LogItemsButton(), Qt::LeftButton);
    LogItemsDialog *dialog = rig.menu->LogItems();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    const QPoint centre = rig.menu->mapToGlobal(rig.menu->rect().center());
    QVERIFY((dialog->frameGeometry().center() - centre).manhattanLength() <= 2);

    // One entry per logged register, named by the register table.
    const QList<LogItemEntry> entries = dialog->dataProvider();
    QCOMPARE(entries.size(), rig.settings.logValuesToLog.size());
    QCOMPARE(entries[0].label, QStringLiteral("Battery Voltage"));
    QVERIFY(entries[0].toggled);
    QCOMPARE(entries[2].registerNumber, 4117u);
    QVERIFY(!entries[2].toggled);

    dialog->CheckBoxes()[2]->setChecked(true);
    const int reads = int(rig.root.logReads.size());
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(rig.menu->ChartRegisters(), (QList<uint>{4115, 4117}));
    QCOMPARE(rig.entry().chartRegister, std::optional<QList<uint>>(QList<uint>{4115, 4117}));
    QCOMPARE(rig.root.logReads.size(), reads + 1);
    QCOMPARE(rig.root.logReads.last().registers, (QList<uint>{4115, 4117}));
    QCOMPARE(rig.menu->ChartComponent()->model().series.size(), 2);
    QCOMPARE(rig.menu->ChartComponent()->model().series[1].name, QStringLiteral("Battery Current"));

    // Opened again it shows what is charted.
    rig.menu->ShowLogItems();
    QVERIFY(dialog->CheckBoxes()[2]->isChecked());
    QVERIFY(!dialog->CheckBoxes()[1]->isChecked());
    emit dialog->closeRequested();
}

void TestDataMenu::exportWritesTheWindowsLog()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.menu->ShowChartPage();
    rig.menu->ShowLogItems();
    rig.menu->LogItems()->CheckBoxes()[2]->setChecked(true);
    emit rig.menu->LogItems()->closeRequested();

    QTest::mouseClick(rig.menu->ExportButton(), Qt::LeftButton);
    QCOMPARE(rig.root.exports.size(), 1);
    const double start = double(rig.at(2011, 3, 7));
    QCOMPARE(rig.root.exports[0].value(0).toDouble(), start);
    QCOMPARE(rig.root.exports[0].value(1).toDouble(), start + 86400000.0);
    QCOMPARE(rig.chooser->title, QStringLiteral("Export save file"));
    QVERIFY(rig.chooser->proposed.endsWith(QStringLiteral("Mon Mar 7 2011_Tue Mar 8 2011.csv")));

    const QString path = rig.log.tmp.path() + QStringLiteral("/window.csv");
    QVERIFY(rig.chooser->answer);
    rig.chooser->answer(path);
    const QStringList lines = fileLines(path);

    QStringList expected{
        QStringLiteral("Format this column as a date to get timezone-converted datestamps, The timestamp format is "
                       "in UTC milliseconds since 1/1/1970 00:00:00."),
        QStringLiteral("UTC timezone Offset(GMT offset -- e.g. US PST time is GMT-7 so use -7; Brisbane Australia "
                       "is GMT+10 so use 10), 0")};
    QString header = QStringLiteral("datestamp, timestamp, ");
    for (uint r : FIRST_START_REGISTERS)
        header += *VantrelDataDictionary::GetNameByRegister(r) + u',';
    expected.append(header + u',');
    // The day's one recording: 900 pages from 09:00, two seconds apart; the
    // first recording's pages came before (10 of them).
    const qint64 first = rig.at(2011, 3, 7, 9);
    for (int k = 0; k < 900; ++k) {
        const int page = 11 + k;
        expected.append(QStringLiteral("=(B%1/1000 + $B$2*60*60)/86400 + 25569,%2,%3,,%4")
                            .arg(4 + k)
                            .arg(first + 2000LL * k)
                            .arg(qint64(LogTestRig::valueOf(page, 0)))
                            .arg(qint64(LogTestRig::valueOf(page, 2))));
    }
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i], expected[i]);
}

void TestDataMenu::dailyRecordsExport()
{
    Rig rig;
    QVERIFY(rig.menu);
    DataMenuReports::DailyRecord r;
    r.tslow = 3 | (7 << 4) | (11 << 9);
    r.tsHigh = 5 | (9 << 6);
    r.kwh = 123;
    rig.menu->SetDailyRecords({r});
    rig.menu->ExportDailyRecords();
    QCOMPARE(rig.chooser->title, QStringLiteral("Export save file"));
    QCOMPARE(rig.chooser->proposed, rig.log.tmp.path() + QStringLiteral("/Documents/Mon Mar 7 2011.csv"));
    const QString path = rig.log.tmp.path() + QStringLiteral("/daily.csv");
    rig.chooser->answer(path);
    QCOMPARE(fileLines(path),
             (QStringList{"Date,Time,kWh,Float Time (h:m),High Power (kW),High Temp (C),Vin,Vbatt",
                          "3/7/2011,9:5,12.3,00:00,0,0,0,0"}));
}

void TestDataMenu::dailyRecordsExportOnAFullDiskKeepsTheEarlierFile()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.menu->SetDailyRecords({DataMenuReports::DailyRecord{}});
    const QString path = rig.log.tmp.path() + QStringLiteral("/daily.csv");
    const QByteArray earlier = "an earlier export\n";
    LogTestRig::write(path, earlier);
    {
        FullDisk disk(10);
        rig.menu->ExportDailyRecords();
        rig.chooser->answer(path);
        QVERIFY(disk.refused > 0);
    }
    QCOMPARE(LogTestRig::contents(path), earlier);
    const QList<QMessageBox *> boxes = rig.menu->findChildren<QMessageBox *>();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.front()->text().contains(path) && boxes.front()->text().contains(FullDisk::NO_SPACE),
             qPrintable(boxes.front()->text()));
}

void TestDataMenu::chartSettingsComeBack()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.entry().chartStartTimestamp = double(rig.at(2011, 1, 2));
    rig.entry().chartDuration = 604800;
    rig.entry().chartType = QStringLiteral("Round");
    rig.entry().chartRegister = QList<uint>{4116};
    rig.menu->ShowChartPage();
    QCOMPARE(rig.menu->ChartWindow().start, rig.at(2011, 1, 2));
    QCOMPARE(rig.menu->SpanChoice()->currentText(), QStringLiteral("Week"));
    QCOMPARE(rig.menu->TypeChoice()->currentText(), QStringLiteral("Round"));
    QCOMPARE(rig.root.logReads.last().registers, (QList<uint>{4116}));
    QCOMPARE(rig.root.logReads.last().endTime, double(rig.at(2011, 1, 9)));
    QCOMPARE(rig.menu->ChartComponent()->model().series[0].type, ChartElementType::BarRound3d);
    // The week's labels are month/day.
    QCOMPARE(rig.menu->ChartComponent()->model().xAxis.labels.value(0), QStringLiteral("1/2"));

    // A start that is no time at all gives today's day window.
    Rig damaged;
    QVERIFY(damaged.menu);
    damaged.entry().chartStartTimestamp = 1e300;
    damaged.entry().chartDuration = 3600;
    damaged.menu->ShowChartPage();
    QCOMPARE(damaged.menu->ChartWindow().start, damaged.at(2011, 3, 7));
    QCOMPARE(damaged.menu->ChartWindow().span, DataMenuChart::SPAN_DAY);
}

void TestDataMenu::nothingSavedWithoutADeviceEntry()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.settings.system.clear();
    rig.menu->ShowChartPage();
    rig.menu->Previous();
    rig.menu->ChooseChartType(QStringLiteral("Bar"));
    rig.menu->ShowLogItems();
    emit rig.menu->LogItems()->closeRequested();
    QVERIFY(rig.settings.system.isEmpty());
    QCOMPARE(rig.root.logReads.size(), 4);
}

void TestDataMenu::screenshots()
{
    Rig rig;
    QVERIFY(rig.menu);
    rig.cache.Validate();
    QTRY_VERIFY(rig.menu->DailyBox()->Html() != DataMenuReports::SYNCHRONIZING);
    const QColor text(rig.menu->textColor());

    // The dashboard as shown, probed where the menu lies.
    const QPoint at = rig.menu->mapTo(&rig.panel, QPoint(0, 0));
    QImage reports = ViewArtifacts::Grab(rig.panel);
    QVERIFY(ViewArtifacts::Save(reports, QStringLiteral("datamenu-reports")));
    // Each box: a border in the text colour and text inside it.
    for (MenuTextArea *box : {rig.menu->DailyBox(), rig.menu->LifetimeBox()}) {
        const QRect r = box->geometry().translated(at);
        const QRect upper = r.adjusted(6, 6, -6, -r.height() / 2);
        QVERIFY(ViewArtifacts::HasColorNear(reports, QRect(r.center().x(), r.top(), 1, 3), text, 40));
        QVERIFY(ViewArtifacts::HasColorNear(reports, QRect(r.left(), r.center().y(), 3, 1), text, 40));
        QVERIFY(ViewArtifacts::HasColorNear(reports, upper, text, 60));
        QVERIFY(ViewArtifacts::HasColorNear(reports, upper, QColor(rig.menu->color()), 8));
    }
    // The menu's own colour below the boxes.
    QVERIFY(ViewArtifacts::HasColorNear(reports, QRect(at + QPoint(2, rig.menu->height() - 4), QSize(2, 2)),
                                        QColor(rig.menu->color()), 8));

    rig.menu->ShowChartPage();
    QCOMPARE(rig.menu->ChartComponent()->content(), Chart::Content::ChartDrawn);
    QImage chart = ViewArtifacts::Grab(rig.panel);
    QVERIFY(ViewArtifacts::Save(chart, QStringLiteral("datamenu-chart")));
    const ChartGeometry &g = rig.menu->ChartComponent()->chartGeometry();
    const QRect plot = g.plot.toAlignedRect().translated(at + QPoint(5, 5));
    const QRect controls = rig.menu->ChartControls()->geometry().translated(at);
    // The series' line in the plot, the chart's white ground around it, and
    // the control row over the top strip, clear of the plot.
    QVERIFY(ViewArtifacts::HasColorNear(chart, plot, ChartDescription::PaletteColor(0), 30));
    QVERIFY(ViewArtifacts::HasColorNear(chart, QRect(at + QPoint(7, rig.menu->height() - 18), QSize(3, 2)),
                                        Qt::white, 4));
    QVERIFY(controls.bottom() < plot.top());
    QVERIFY(ViewArtifacts::DistinctColors(chart, controls) > 4);
}

void TestDataMenu::logItemsLayout()
{
    QList<LogItemEntry> entries;
    for (uint i = 0; i < 7; ++i)
        entries.append({QStringLiteral("Item %1").arg(i), false, 4115 + i});
    LogItemsDialog dialog(entries);
    const QList<QCheckBox *> boxes = dialog.CheckBoxes();
    QCOMPARE(boxes.size(), 7);
    // At least 150 x 15, three to a row, a gutter of 5 between them and 10 between rows.
    const QSize each = boxes[0]->size();
    QVERIFY(each.width() >= 150 && each.height() >= 15);
    QVERIFY(each.width() >= boxes[6]->sizeHint().width() && each.height() >= boxes[6]->sizeHint().height());
    QCOMPARE(boxes[0]->geometry(), QRect(QPoint(5, 5), each));
    QCOMPARE(boxes[2]->geometry(), QRect(QPoint(5 + 2 * (each.width() + 5), 5), each));
    QCOMPARE(boxes[3]->geometry(), QRect(QPoint(5, 5 + each.height() + 10), each));
    QCOMPARE(boxes[6]->geometry(), QRect(QPoint(5, 5 + 2 * (each.height() + 10)), each));
    QCOMPARE(boxes[6]->text(), QStringLiteral("Item 6"));
    for (QCheckBox *b : boxes)
        QVERIFY(dialog.Content()->geometry().contains(b->geometry().translated(dialog.Content()->pos())));

    boxes[1]->setChecked(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = ViewArtifacts::Grab(dialog);
    QVERIFY(ViewArtifacts::Save(image, QStringLiteral("logitems-dialog")));
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 3), QColor(0x000044));
    // Light text on the dark ground; a ticked box's square is filled.
    const auto light = [&](int box, int width) {
        const QRect r = boxes[box]->geometry().translated(dialog.Content()->pos());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x < r.left() + width; ++x)
                n += qGray(image.pixel(x, y)) > 200;
        return n;
    };
    QVERIFY(light(0, 150) > 20);
    // A ticked box looks unlike an unticked one.
    const QRect first = boxes[0]->geometry().translated(dialog.Content()->pos());
    const QRect second = boxes[1]->geometry().translated(dialog.Content()->pos());
    int differing = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < 14; ++x)
            differing += image.pixel(first.left() + x, first.top() + y) != image.pixel(second.left() + x, second.top() + y);
    QVERIFY(differing > 10);
}

void TestDataMenu::logItemsAnswerTheirTicks()
{
    LogItemsDialog dialog({{QStringLiteral("A"), false, 4115}, {QStringLiteral("B"), false, 4116}});
    QVERIFY(dialog.GetCheckedItems().isEmpty());
    dialog.CheckBoxes()[1]->setChecked(true);
    QCOMPARE(dialog.GetCheckedItems(), (QList<uint>{4116}));
    QCOMPARE(dialog.dataProvider()[1].toggled, true);

    dialog.setDataProvider({{QStringLiteral("C"), true, 4119}, {QStringLiteral("D"), false, 4121},
                            {QStringLiteral("E"), true, 4133}});
    QCOMPARE(dialog.CheckBoxes().size(), 3);
    QCOMPARE(dialog.Content()->findChildren<QCheckBox *>().size(), 3);
    QCOMPARE(dialog.CheckBoxes()[0]->text(), QStringLiteral("C"));
    QCOMPARE(dialog.GetCheckedItems(), (QList<uint>{4119, 4133}));
}

void TestDataMenu::logItemsCloseOnlyByTheHost()
{
    LogItemsDialog dialog({{QStringLiteral("A"), true, 4115}});
    QSignalSpy closes(&dialog, &LogItemsDialog::closeRequested);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(closes.size(), 2);
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestDataMenu)
#include "tst_DataMenu.moc"
