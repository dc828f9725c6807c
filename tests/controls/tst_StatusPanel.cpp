#include <QtTest>

#include <QLabel>
#include <QPushButton>

#include "FakeRoot.h"
#include "QuennickMobile.h"
#include "controls/DashboardGauges.h"
#include "controls/DeleteButton.h"
#include "controls/StatusPanel.h"
#include "controls/monitor.h"
#include "events/RemoveEvent.h"
#include "events/StatusPanelSizeEvent.h"
#include "events/VantrelNameChangeEvent.h"
#include "simulator/engine/PanelSimulator.h"
#include "support/ViewArtifacts.h"
#include "utils/SharedTicker.h"
#include "utils/TextUtil.h"

using S = StatusPanelStates;

namespace {

constexpr int WIDTH = 700;

void listRow(StatusPanel &panel, int n)
{
    const double L = QuennickMobile::_ScalingList;
    panel.resize(WIDTH, qMax(panel.height(), 400));
    panel.miniOffset(0, 15 * L + 30 * L * n);
    panel.setAspect(S::STATUS_PANEL_ASPECT_MINI);
}

// Reads are made on the rows' shared 250 ms ticker; the test gives its ticks
// itself, then lets the queued layout pass run.
void readTicks(int n = 1)
{
    for (int i = 0; i < n; ++i)
        SharedTicker::Every(250).TickNow();
    QCoreApplication::processEvents();
}

void runValues(FakeRoot &root, double watts, double kWh, uint stage, const QString &name, const QString &ip)
{
    root.registers[4101] = 250;
    root.registers[4118] = kWh;
    root.registers[4119] = watts;
    root.registers[4120] = stage;
    root.registers[4131] = 0x1000;
    root.registers[4210] = name;
    root.registers[16387] = 1700;
    root.registers[20482] = ip;
    root.registers[4137] = 502;
}

// A row whose reads were answered in both phases after its cache told it of
// a change once: from then on it reads only after a change.
struct SettledRow
{
    StatusPanel panel;
    FakeRoot root{&panel};
    SharedTicker &ticker = SharedTicker::Every(250);

    SettledRow()
    {
        listRow(panel, 0);
        runValues(root, 500, 1, 4, QStringLiteral("Shed"), QStringLiteral("10.0.0.5"));
        panel.Activate(true, 250);
        panel.ValuesChanged(4119, 4119);
        ticker.TickNow();
        ticker.TickNow();
    }

    // The reads that `cause` and the ticks after it bring.
    qsizetype readsAfter(const std::function<void()> &cause, int ticks)
    {
        const qsizetype before = root.reads.size();
        cause();
        for (int tick = 0; tick < ticks; ++tick)
            ticker.TickNow();
        return root.reads.size() - before;
    }
};

} // namespace

class TestStatusPanel : public QObject
{
    Q_OBJECT

private slots:
    void stateLine_data();
    void stateLine();
    void viewButtonOnlyWhileMonitoring();
    void connectingThrobs();
    void readsEvery250msOnceActive();
    void readsOnlyWhenItsWordsChange_data();
    void readsOnlyWhenItsWordsChange();
    void asksAgainUntilAnswered();
    void runPhaseFillsTheRow();
    void controllerAddressReplacesZeroAddress();
    void labelEscapesNamesAndCutsLongAddresses();
    void rowButtonsDispatchTheirEvents();
    void sameAspectLaysNothingOut();
    void dashboardIsBuiltWhenFirstShown();
    void errorResponsesAreNotPassedOn();
    void threeRowListScreenshot();
    void rowInEveryStateScreenshot();
};

void TestStatusPanel::stateLine_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("shown");
    QTest::newRow("monitoring") << S::STATE_MONITORING << "" << S::STATUS_OKAY << "Monitoring...";
    QTest::newRow("waiting") << S::STATE_WAITING_FOR_VANTREL << "" << S::STATUS_CONNECTING << "Connecting";
    QTest::newRow("synchronizing") << S::STATE_SYNCHRONIZING << "" << S::STATUS_CONNECTING << "Synchronizing";
    QTest::newRow("connecting") << S::STATE_CONNECTING << "" << S::STATUS_CONNECTING << "Connecting";
    QTest::newRow("retrying") << S::STATE_CONNECTING << "Retrying" << S::STATUS_CONNECTING << "Retrying";
    QTest::newRow("busy") << S::STATE_BUSY << "Busy" << S::STATUS_BUSY << "Busy";
    QTest::newRow("busy without text") << S::STATE_BUSY << "" << S::STATUS_BUSY << "Connecting";
    QTest::newRow("not available") << S::STATE_BUSY << "<font size='10'>Device Not Available</font>"
                                   << S::STATUS_BUSY << "<font size='10'>Device Not Available</font>";
    QTest::newRow("disabled") << S::STATE_DISABLED << "" << S::STATUS_DISABLED << "Disabled";
    QTest::newRow("error") << S::STATE_ERROR << "Lost" << S::STATUS_ERROR << "Lost";
    QTest::newRow("error keeps the text") << S::STATE_ERROR << "" << S::STATUS_ERROR << "Retrying";
}

void TestStatusPanel::stateLine()
{
    QFETCH(QString, state);
    QFETCH(QString, text);
    StatusPanel panel;
    panel.SetState(S::STATE_CONNECTING, QStringLiteral("Retrying"));
    panel.SetState(state, text);
    QCOMPARE(panel.MiniState(), state);
    QTEST(panel.IconStatus(), "icon");
    QTEST(panel.StateText(), "shown");
    QTEST(panel.Info1Html(), "shown");
    // Shown through the size conversion in pixels, and no smaller than the
    // row's other texts.
    if (text.contains(u"font")) {
        QVERIFY(panel.Info1()->text().contains(QStringLiteral("font-size:")));
        QVERIFY(!panel.Info1()->text().contains(QStringLiteral("font-size:10px")));
    }
}

void TestStatusPanel::viewButtonOnlyWhileMonitoring()
{
    StatusPanel panel;
    listRow(panel, 0);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCoreApplication::processEvents();
    QVERIFY(!panel.ViewButton()->isVisible());
    for (const QString &state : {S::STATE_CONNECTING, S::STATE_BUSY, S::STATE_DISABLED, S::STATE_ERROR}) {
        panel.SetState(S::STATE_MONITORING);
        QVERIFY(panel.ViewButton()->isVisible());
        panel.SetState(state, QStringLiteral("x"));
        QVERIFY2(!panel.ViewButton()->isVisible(), qPrintable(state));
    }
    // Waiting and synchronizing leave it as it was.
    panel.SetState(S::STATE_MONITORING);
    panel.SetState(S::STATE_SYNCHRONIZING);
    QVERIFY(panel.ViewButton()->isVisible());
}

void TestStatusPanel::connectingThrobs()
{
    StatusPanel panel;
    panel.SetState(S::STATE_CONNECTING);
    QVERIFY(panel.Throbbing());
    // A hundredth of opacity per tick of the 40 ms ticker, down to a half
    // and back up.
    SharedTicker &throb = SharedTicker::Every(40);
    QVERIFY(throb.Contains(&panel));
    QVERIFY(throb.isActive());
    const auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i)
            throb.TickNow();
    };
    ticks(10);
    QVERIFY2(qAbs(panel.IconOpacity() - 0.9) < 1e-9, qPrintable(QString::number(panel.IconOpacity())));
    ticks(40);
    QVERIFY2(qAbs(panel.IconOpacity() - 0.5) < 1e-9, qPrintable(QString::number(panel.IconOpacity())));
    ticks(10);
    QVERIFY2(qAbs(panel.IconOpacity() - 0.6) < 1e-9, qPrintable(QString::number(panel.IconOpacity())));
    panel.SetState(S::STATE_MONITORING);
    QVERIFY(!throb.Contains(&panel));
    QVERIFY(!panel.Throbbing());
    QCOMPARE(panel.IconOpacity(), 1.0);
    panel.SetState(S::STATE_BUSY, QStringLiteral("Busy"));
    QVERIFY(!panel.Throbbing());
    panel.SetState(S::STATE_WAITING_FOR_VANTREL);
    QVERIFY(!panel.Throbbing());
    panel.SetState(S::STATE_WAITING_FOR_VANTREL, -1);
    QVERIFY(!panel.Throbbing());
}

void TestStatusPanel::readsEvery250msOnceActive()
{
    StatusPanel panel;
    FakeRoot root(&panel);
    root.valid = false;
    QStringList found;
    VantrelEvent::Listen<VantrelNameChangeEvent>(&panel, VantrelNameChangeEvent::NAME_FOUND, &panel,
                                                 [&](VantrelNameChangeEvent &e) { found << e.newName; });

    panel.Activate(true, 250);
    QCOMPARE(panel.ReadInterval(), 250);
    // The panel reads on the rows' shared 250 ms ticker, one read per tick.
    SharedTicker &ticker = SharedTicker::Every(250);
    QVERIFY(ticker.Contains(&panel));
    QCOMPARE(ticker.interval(), 250);
    QVERIFY(ticker.isActive());
    const qsizetype before = root.reads.size();
    for (int tick = 0; tick < 3; ++tick)
        ticker.TickNow();
    QCOMPARE(root.reads.size(), before + 3);
    // And the real timer drives it too (its period is the ticker's, above;
    // a late timer may bunch its ticks, so they are not timed).
    const qsizetype counted = root.reads.size();
    QTRY_VERIFY_WITH_TIMEOUT(root.reads.size() >= counted + 3, 10000);
    // Unanswered reads keep asking in the first phase.
    for (const QList<uint> &read : std::as_const(root.reads))
        QCOMPARE(read, StatusPanel::INITIAL_REQUEST);
    QCOMPARE(panel.CommState(), StatusPanel::STATE_INITIALIZE);
    QVERIFY(found.isEmpty());

    runValues(root, 500, 1, 4, QStringLiteral("Shed"), QStringLiteral("10.0.0.5"));
    root.valid = true;
    // The first answered read moves the panel on.
    readTicks();
    QCOMPARE(panel.CommState(), StatusPanel::STATE_RUN);
    QCOMPARE(panel.SvnAppRevision(), 1700u);
    QCOMPARE(found, QStringList{QStringLiteral("Shed")});
    const auto seen = root.reads.size();
    readTicks();
    QCOMPARE(root.reads.size(), seen + 1);
    QCOMPARE(root.reads.last(), StatusPanel::RUN_REQUEST);
    QCOMPARE(found.size(), 1);

    // A new connection starts over with the first phase.
    panel.Reset();
    readTicks();
    QCOMPARE(root.reads.last(), StatusPanel::INITIAL_REQUEST);
    QCOMPARE(found.size(), 2);

    panel.Activate(false);
    QCOMPARE(panel.ReadInterval(), 0);
}

// Once the cache tells the panel of its changes, a tick reads only after a
// change of words that the panel's read decodes.
void TestStatusPanel::readsOnlyWhenItsWordsChange_data()
{
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("last");
    QTest::addColumn<bool>("reads");
    QTest::newRow("power") << 4119u << 4119u << true;
    QTest::newRow("a stretch ending at the energy") << 4101u << 4118u << true;
    QTest::newRow("the name's last word") << 4213u << 4213u << true;
    QTest::newRow("the controller's address, second word") << 20483u << 20483u << true;
    QTest::newRow("the charge stage") << 4120u << 4129u << true;
    QTest::newRow("between the flags and the port") << 4132u << 4136u << false;
    QTest::newRow("between the port and the name") << 4138u << 4209u << false;
    QTest::newRow("behind the name") << 4214u << 4383u << false;
    QTest::newRow("the version block") << 16385u << 16390u << false;
    QTest::newRow("the network settings") << 20481u << 20481u << false;
}

void TestStatusPanel::readsOnlyWhenItsWordsChange()
{
    QFETCH(uint, first);
    QFETCH(uint, last);
    QFETCH(bool, reads);
    SettledRow row;
    QCOMPARE(row.panel.CommState(), StatusPanel::STATE_RUN);
    QVERIFY(!row.panel.WantsRead());
    QVERIFY(!row.ticker.Contains(&row.panel));
    QCOMPARE(row.readsAfter([] {}, 3), 0);

    row.panel.ValuesChanged(first, last);
    QCOMPARE(row.ticker.Contains(&row.panel), reads);
    QCOMPARE(row.readsAfter([] {}, 3), reads ? 1 : 0);
    if (reads)
        QCOMPARE(row.root.reads.last(), StatusPanel::RUN_REQUEST);
}

// A read that gets no answer is asked again on every tick; a new connection,
// another aspect and a state text over the values each ask for one read.
void TestStatusPanel::asksAgainUntilAnswered()
{
    SettledRow row;
    StatusPanel &panel = row.panel;
    row.root.valid = false;
    QCOMPARE(row.readsAfter([&] { panel.ValuesChanged(4115, 4115); }, 3), 3);
    row.root.valid = true;
    QCOMPARE(row.readsAfter([] {}, 3), 1);
    // The first phase, then the run phase.
    QCOMPARE(row.readsAfter([&] { panel.Reset(); }, 3), 2);
    QCOMPARE(row.root.reads.at(row.root.reads.size() - 2), StatusPanel::INITIAL_REQUEST);
    QCOMPARE(row.readsAfter([&] { panel.SetState(S::STATE_MONITORING); }, 3), 1);
    QVERIFY(panel.Info1Html().contains(QStringLiteral("kWh")));
    QCOMPARE(row.readsAfter([&] { panel.setAspect(S::STATUS_PANEL_ASPECT_SMALL); }, 3), 1);
    // Stopped, it reads nothing whatever changes.
    panel.Activate(false);
    QVERIFY(!panel.WantsRead());
    QCOMPARE(row.readsAfter([&] { panel.ValuesChanged(4115, 4115); }, 3), 0);
}

void TestStatusPanel::runPhaseFillsTheRow()
{
    StatusPanel panel;
    FakeRoot root(&panel);
    listRow(panel, 0);
    runValues(root, 1234, 3.5, 4, QStringLiteral("Shed"), QStringLiteral("10.0.0.5"));
    panel.SetDeviceIp(QStringLiteral("10.0.0.5:502"));
    panel.SetState(S::STATE_MONITORING);
    panel.Activate(true, 250);
    // The first read names the device, the next fills the row.
    readTicks(2);
    QCOMPARE(panel.Info1Html(), QStringLiteral("<b>Energy</b>: 3.50 kWh<br/>"));
    QCOMPARE(panel.Info2Html(), QStringLiteral("<b>Power</b>: 1234.00 W<br/><b>Stage:</b> BULK MPPT"));
    QCOMPARE(panel.RowLabelHtml(), QStringLiteral("<b>Shed</b><br/>\n<font size='10'>10.0.0.5:502</font>"));

    // A rename on the controller reaches the row with the next read.
    root.registers[4210] = QStringLiteral("Barn");
    readTicks();
    QVERIFY2(panel.RowLabelHtml().startsWith(QStringLiteral("<b>Barn</b>")), qPrintable(panel.RowLabelHtml()));
    QCOMPARE(panel.DeviceName(), QStringLiteral("Barn"));

    panel.Activate(false);
    QVERIFY(panel.Info2Html().isEmpty());
    panel.SetState(S::STATE_CONNECTING, QStringLiteral("Retrying"));
    QCOMPARE(panel.Info1Html(), QStringLiteral("Retrying"));
}

void TestStatusPanel::controllerAddressReplacesZeroAddress()
{
    StatusPanel panel;
    FakeRoot root(&panel);
    runValues(root, 0, 0, 0, QStringLiteral("Shed"), QStringLiteral("0.0.0.0"));
    panel.SetDeviceIp(QStringLiteral("0.0.0.0:502"));
    panel.Activate(true, 250);
    readTicks(3);
    QCOMPARE(panel.CommState(), StatusPanel::STATE_RUN);
    QCOMPARE(panel.DeviceIp(), QStringLiteral("0.0.0.0:502"));

    root.registers[20482] = QStringLiteral("192.168.1.40");
    root.registers[4137] = 503;
    readTicks();
    QCOMPARE(panel.DeviceIp(), QStringLiteral("192.168.1.40:503"));
    // Once set it stays, whatever the controller reports next.
    root.registers[20482] = QStringLiteral("192.168.1.41");
    readTicks(3);
    QCOMPARE(panel.DeviceIp(), QStringLiteral("192.168.1.40:503"));
}

void TestStatusPanel::labelEscapesNamesAndCutsLongAddresses()
{
    StatusPanel panel;
    panel.SetDeviceID(0x1A2B3C4D);
    QCOMPARE(TextUtil::plainText(panel.RowLabel()->text(), Qt::AutoText), QStringLiteral("1A2B 3C4D"));
    panel.SetDeviceName(QStringLiteral("<img src=x>&Co"));
    panel.SetDeviceIp(QStringLiteral("controller.example:502"));
    QCoreApplication::processEvents();
    QCOMPARE(panel.RowLabelHtml(),
             QStringLiteral("<b>&lt;img src=x&gt;&amp;Co</b><br/>\n<font size='10'>controller.example:50...</font>"));
    QCOMPARE(panel.RowLabel()->toolTip(), QStringLiteral("controller.example:502"));
    QCOMPARE(TextUtil::plainText(panel.RowLabel()->text(), Qt::RichText),
             QStringLiteral("<img src=x>&Co\ncontroller.example:50..."));

    StatusPanel unknown;
    unknown.SetDeviceIp(QStringLiteral("10.0.0.9:502"));
    QCoreApplication::processEvents();
    QCOMPARE(unknown.RowLabelHtml(), QStringLiteral("<b>UNKNOWN</b><br/>\n<font size='10'>10.0.0.9:502</font>"));
    QVERIFY(unknown.RowLabel()->toolTip().isEmpty());
}

void TestStatusPanel::rowButtonsDispatchTheirEvents()
{
    StatusPanel panel;
    listRow(panel, 0);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QStringList events;
    for (const QString &type : {StatusPanelSizeEvent::SIZE_MAXIMIZE, StatusPanelSizeEvent::SIZE_MINIMIZE, RemoveEvent::REMOVE})
        VantrelEvent::Listen(&panel, type, &panel, [&](VantrelEvent &e) { events << e.type(); });

    QCOMPARE(panel.RemoveButton()->toolTip(), StatusPanel::DELETE_TOOLTIP);
    QTest::mouseClick(panel.RemoveButton(), Qt::LeftButton);
    panel.SetState(S::STATE_MONITORING);
    QTest::mouseClick(panel.ViewButton(), Qt::LeftButton);
    QCOMPARE(panel.aspect(), S::STATUS_PANEL_ASPECT_MEDIUM);
    QCoreApplication::processEvents();
    QVERIFY(panel.Monitor()->isVisible());
    QVERIFY(!panel.RowLabel()->isVisible());
    QTest::mouseClick(panel.MinimizeButton(), Qt::LeftButton);
    QCOMPARE(panel.aspect(), S::STATUS_PANEL_ASPECT_MINI);
    QCOMPARE(events, (QStringList{RemoveEvent::REMOVE, StatusPanelSizeEvent::SIZE_MAXIMIZE,
                                  StatusPanelSizeEvent::SIZE_MINIMIZE}));
    QCoreApplication::processEvents();
    QVERIFY(!panel.Monitor()->isVisible());
    QVERIFY(panel.ViewButton()->isVisible());
}

void TestStatusPanel::sameAspectLaysNothingOut()
{
    StatusPanel panel;
    panel.resize(769, 473);
    panel.setAspect(S::STATUS_PANEL_ASPECT_MEDIUM);
    QCoreApplication::processEvents();
    panel.Monitor()->PressTopButton(2);
    QPointer<MonitorMenuClass> config = panel.Monitor()->CurrentMenu();
    QVERIFY(config);
    panel.setAspect(S::STATUS_PANEL_ASPECT_MEDIUM);
    QCoreApplication::processEvents();
    QCOMPARE(panel.Monitor()->CurrentMenu(), config.data());
}

void TestStatusPanel::dashboardIsBuiltWhenFirstShown()
{
    QWidget canvas;
    canvas.resize(769, 473);
    StatusPanel panel(&canvas);
    panel.SetArea(canvas.rect());
    listRow(panel, 0);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // A row: no face, no menus, no simulator; the ranges are kept all the same.
    panel.SetPowerMeterMax(3);
    QCoreApplication::processEvents();
    QVERIFY(!panel.Gauges());
    QVERIFY(!panel.MinimizeButton());
    QVERIFY(!panel.Monitor()->ChildrenBuilt());
    QVERIFY(!panel.Monitor()->CurrentMenu());
    QVERIFY(canvas.findChildren<PanelSimulator *>().isEmpty());
    QCOMPARE(panel.geometry(), panel.RowRect());

    panel.SetState(S::STATE_MONITORING);
    panel.ViewButton()->click();
    QCoreApplication::processEvents();
    QVERIFY(panel.Gauges() && panel.Gauges()->isVisible());
    QCOMPARE(panel.Gauges()->PowerMeterMax(), 3u);
    QVERIFY(panel.Monitor()->ChildrenBuilt() && panel.Monitor()->isVisible());
    QVERIFY(panel.Monitor()->Simulator());
    QCOMPARE(panel.geometry(), canvas.rect());
    // Its simulator runs once its tab has been opened.
    static_cast<QPushButton *>(panel.Monitor()->SimulatorTab())->click();
    QCoreApplication::processEvents();
    QCOMPARE(canvas.findChildren<PanelSimulator *>().size(), 1);

    // Back to the row and in again: the same dashboard.
    DashboardGauges *face = panel.Gauges();
    panel.MinimizeButton()->click();
    QCoreApplication::processEvents();
    QCOMPARE(panel.geometry(), panel.RowRect());
    panel.setAspect(S::STATUS_PANEL_ASPECT_MEDIUM);
    QCoreApplication::processEvents();
    QCOMPARE(panel.Gauges(), face);
    QCOMPARE(canvas.findChildren<PanelSimulator *>().size(), 1);
}

void TestStatusPanel::errorResponsesAreNotPassedOn()
{
    StatusPanel panel;
    TransactionPtr t = Transaction::Make(Transaction::READ_REQUEST);
    t->SetTarget(&panel);
    t->SetResponse({250, 0, 0x1000, 1700, QStringLiteral("Shed"), 12});
    t->SetError(QStringLiteral("failed"));
    panel.DataResponse(t);
    QCOMPARE(panel.CommState(), StatusPanel::STATE_INITIALIZE);
    t->GetError();
    panel.DataResponse(t);
    QCOMPARE(panel.CommState(), StatusPanel::STATE_RUN);
    QCOMPARE(panel.DeviceName(), QStringLiteral("Shed"));
    // A response too short for the run phase is left alone.
    t->SetResponse({1, 2});
    panel.DataResponse(t);
    QCOMPARE(panel.DeviceName(), QStringLiteral("Shed"));
}

void TestStatusPanel::threeRowListScreenshot()
{
    QWidget canvas;
    canvas.resize(WIDTH, 240);
    canvas.setAutoFillBackground(true);
    const QStringList names{QStringLiteral("Shed"), QString(), QStringLiteral("Cabin & Well")};
    QList<StatusPanel *> panels;
    QList<FakeRoot *> roots;
    for (int n = 0; n < 3; ++n) {
        auto *panel = new StatusPanel(&canvas);
        panel->setGeometry(0, -4, WIDTH, 240);
        listRow(*panel, n);
        panel->SetDeviceIp(QStringLiteral("10.0.0.%1:502").arg(5 + n));
        if (!names[n].isEmpty())
            panel->SetDeviceName(names[n]);
        else
            panel->SetDeviceID(0x1A2B3C4D);
        panels << panel;
    }
    panels[0]->SetState(S::STATE_MONITORING);
    auto *root = new FakeRoot(panels[0]);
    roots << root;
    runValues(*root, 1234, 3.5, 5, names[0], QStringLiteral("10.0.0.5"));
    panels[0]->Activate(true, 250);
    panels[1]->SetState(S::STATE_CONNECTING, QStringLiteral("Retrying"));
    panels[2]->SetState(S::STATE_BUSY, QStringLiteral("<font size='10'>Device Not Available</font>"));
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    readTicks(2);
    QVERIFY(panels[0]->Info2Html().contains(u"FLOAT"));
    panels[0]->Activate(false);
    panels[0]->SetState(S::STATE_MONITORING);
    QCoreApplication::processEvents();

    const QImage image = ViewArtifacts::Grab(canvas);
    QVERIFY(ViewArtifacts::Save(image, QStringLiteral("status-list-three-rows")));
    for (int n = 0; n < 3; ++n) {
        const QRect row = panels[n]->RowRect();
        QCOMPARE(panels[n]->geometry(), row);
        // The dark band, light text on it and an icon at the left.
        QVERIFY(ViewArtifacts::HasColorNear(image, row.adjusted(0, 2, 0, -2), QColor(0x262626), 20));
        QVERIFY(ViewArtifacts::HasColorNear(image, row, QColor(0xEEEEEE), 20));
        QVERIFY(ViewArtifacts::DistinctColors(image, panels[n]->RowIconRect().translated(panels[n]->pos())) > 8);
    }
    // Okay is green, busy orange, connecting blue.
    QVERIFY(ViewArtifacts::HasColorNear(image, panels[0]->RowIconRect().translated(panels[0]->pos()), QColor(0x1E8A12), 40));
    QVERIFY(ViewArtifacts::HasColorNear(image, panels[2]->RowIconRect().translated(panels[2]->pos()), QColor(0xB04A00), 40));
    QVERIFY(panels[0]->ViewButton()->isVisible());
    QVERIFY(!panels[1]->ViewButton()->isVisible());
    qDeleteAll(roots);
}

void TestStatusPanel::rowInEveryStateScreenshot()
{
    struct Row
    {
        QString state;
        QString text;
        QColor icon;
    };
    const QList<Row> rows{
        {S::STATE_MONITORING, {}, QColor(0x1E8A12)},
        {S::STATE_WAITING_FOR_VANTREL, {}, QColor(0x1F5FA8)},
        {S::STATE_SYNCHRONIZING, {}, QColor(0x1F5FA8)},
        {S::STATE_CONNECTING, QStringLiteral("Retrying"), QColor(0x1F5FA8)},
        {S::STATE_BUSY, QStringLiteral("Busy"), QColor(0xB04A00)},
        {S::STATE_DISABLED, {}, QColor(0x6A6A6A)},
        {S::STATE_ERROR, QStringLiteral("Failed"), QColor(0xE0463C)},
    };
    QWidget canvas;
    const double L = QuennickMobile::_ScalingList;
    canvas.resize(WIDTH, int(15 * L + 30 * L * rows.size() + 10));
    QList<StatusPanel *> panels;
    for (int n = 0; n < rows.size(); ++n) {
        auto *panel = new StatusPanel(&canvas);
        panel->setGeometry(0, 0, WIDTH, canvas.height());
        listRow(*panel, n);
        panel->SetDeviceName(rows[n].state);
        panel->SetDeviceIp(QStringLiteral("10.0.0.%1:502").arg(n + 1));
        panel->SetState(rows[n].state, rows[n].text);
        panels << panel;
    }
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QCoreApplication::processEvents();
    for (StatusPanel *panel : panels)
        panel->SetState(panel->MiniState(), panel->StateText()); // full opacity for the picture
    const QImage image = ViewArtifacts::Grab(canvas);
    QVERIFY(ViewArtifacts::Save(image, QStringLiteral("status-row-states")));
    for (int n = 0; n < rows.size(); ++n) {
        const QRect icon = panels[n]->RowIconRect().translated(panels[n]->pos());
        QVERIFY2(ViewArtifacts::HasColorNear(image, icon, rows[n].icon, 40), qPrintable(rows[n].state));
        QVERIFY(ViewArtifacts::HasColorNear(image, panels[n]->Info1()->geometry().translated(panels[n]->pos()), QColor(0xEEEEEE), 30));
    }
}

QTEST_MAIN(TestStatusPanel)
#include "tst_StatusPanel.moc"
