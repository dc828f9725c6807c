#include <QtTest>

#include <QPushButton>

#include <array>

#include "QuennickSettings.h"
#include "controls/StatusPanel.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/menus/MenuTextArea.h"
#include "controls/menus/StatusMenu.h"
#include "controls/menus/StatusMenuText.h"
#include "controls/monitor.h"
#include "errors/LimitError.h"
#include "events/TransactionEvent.h"
#include "modbus/ModbusCommSocketIfc.h"
#include "modbus/ModbusPort.h"
#include "modules/VantrelError.h"
#include "modules/VantrelVersionLimiter.h"
#include "support/LoopbackController.h"
#include "support/ViewArtifacts.h"

using Text = StatusMenu::Text;

namespace {

constexpr quint16 AUX_DRUVEL = 0x5281;    // aux 1 DIVERSION On, aux 2 DRUVEL Auto
constexpr quint16 AUX_NITE_LITE = 0x4B81; // aux 1 DIVERSION On, aux 2 NITE LITE Auto

// A controller at one firmware revision: model 150 (PCB rev 2) in absorb,
// sensor installed and aux 1 on, Solar mode active, and the shunt
// accessory's readings.
void loadRegisterSet(LoopbackController &c, quint32 appRevision, quint16 aux, quint16 flags = 0x6000)
{
    const QList<QPair<uint, quint16>> words{
        {4101, 0x0296}, {4106, 0x1234}, {4107, 0xC2AB}, {4108, 0x0050}, {4111, 0x00AB}, {4112, 0x0012},
        {4120, 0x0300}, {4122, 1234},   {4130, flags},  {4132, 255},    {4133, 402},    {4134, 380},
        {4137, 502},    {4139, 125},    {4143, 3725},   {4164, 0x0B},   {4165, aux},    {4245, 24},
        {4275, 4},      {4341, 0x1A2B}, {4343, 0},      {4345, 0xFFFF}, {4347, 0x10},   {4369, 120},
        {4371, 35},     {4373, 87},     {4377, 310},    {16389, 1150},
    };
    for (const auto &[reg, word] : words)
        QVERIFY(c.setRegister(reg, word));
    QVERIFY(c.setRegisters(16387, {quint16(appRevision & 0xFFFF), quint16(appRevision >> 16)}));
}

// Fills the cache as a device's first sweep does: the version block over a
// real port, then the poll plan that the revision found there chooses.
void sweep(LoopbackController &controller, VantrelDataDictionary &cache)
{
    ModbusCommSocketIfc transport(std::make_shared<TvdModbusDescriptorIp>(0, "127.0.0.1", "", "",
                                                                           QString::number(controller.port())));
    ModbusPort port(&transport, 2000);
    QSignalSpy connected(&port, &ModbusPort::connectedEvent);
    QSignalSpy rx(&port, &ModbusPort::rxEvent);
    port.Attach();
    QVERIFY(connected.wait(5000));

    auto read = [&](uint first, uint count) {
        rx.clear();
        QVERIFY(port.RequestHoldingRegisters(254, first, count));
        QVERIFY(rx.wait(5000));
        const auto *reply = dynamic_cast<const RspReadHoldingRegisters *>(rx.at(0).at(0).value<ModbusResponsePtr>().get());
        QVERIFY(reply);
        std::array<quint16, ModbusPort::MAX_READ_REGISTERS> buffer{};
        QVERIFY(cache.WriteRawWords(first, std::span<const quint16>(buffer.data(), reply->words(buffer))));
    };
    read(16385, 6);
    const uint revision = cache.ReadValues({16387}).at(0).toUInt();
    const auto plan = VantrelVersionLimiterFactory::Factory(revision);
    try {
        for (int blocks = 0; blocks < 20; ++blocks) {
            const RegisterBlock block = plan->GetNextRegisterBlock();
            read(block.startAddress, block.registerCount);
            plan->IncrementBlockCounter();
        }
        QFAIL("the plan did not end");
    } catch (const LimitError &) {
    }
    cache.Validate();
}

// The root's part for reads: answered at once from the cache while it is
// valid, through the panel, as the device container does.
class CacheRoot : public QObject
{
public:
    CacheRoot(StatusPanel *panel, const VantrelDataDictionary *cache)
        : _panel(panel)
        , _cache(cache)
    {
        VantrelEvent::Listen<TransactionEvent>(panel, TransactionEvent::DATA_EVENT, this,
                                               [this](TransactionEvent &e) { handle(e); });
    }

    QList<QList<uint>> reads;
    int answers = 0;

private:
    void handle(TransactionEvent &e)
    {
        e.accept();
        const TransactionPtr &t = e.transaction;
        if (t->type() != Transaction::READ_REQUEST)
            return;
        QList<uint> list;
        for (const QVariant &r : t->GetRequest().value_or(QVariantList()))
            list.append(r.toUInt());
        reads.append(list);
        if (!_cache->DataValid())
            return;
        t->SetResponse(_cache->ReadValues(list));
        ++answers;
        _panel->DataResponse(t);
    }

    StatusPanel *_panel;
    const VantrelDataDictionary *_cache;
};

// A dashboard on a loopback controller at one revision, its Status menu
// shown on page 1 and ticked by hand.
struct Rig
{
    explicit Rig(quint32 revision, quint16 aux = AUX_DRUVEL, quint16 flags = 0x6000, bool valid = true,
                 const QString &units = QStringLiteral("M"))
        : root(&panel, &cache)
    {
        settings.unitsMetric = units;
        QVERIFY(controller.listen());
        loadRegisterSet(controller, revision, aux, flags);
        if (valid)
            sweep(controller, cache);
        panel.setIpAddress(QStringLiteral("127.0.0.1:") + QString::number(controller.port()));
        panel.resize(769, 473);
        panel.setAspect(StatusPanel::STATUS_PANEL_ASPECT_MEDIUM);
        QCoreApplication::processEvents();
        view = panel.Monitor();
        menu = qobject_cast<StatusMenu *>(view->CurrentMenu());
        QVERIFY(menu);
        menu->DataTimer()->stop();
    }

    // One refresh tick, through the menu's own timer connection.
    void tick() { QVERIFY(QMetaObject::invokeMethod(menu->DataTimer(), "timeout")); }
    void showPage(uint page)
    {
        if (page <= 3)
            view->PressPageButton(int(page));
        else
            menu->ActivateSubMenu(page);
    }
    QString html(Text text) const { return menu->TextArea(text)->Html(); }

    LoopbackController controller;
    VantrelDataDictionary cache;
    QuennickSettings settings;
    StatusPanel panel{ViewContext(ViewScale{}, settings)};
    CacheRoot root;
    monitor *view = nullptr;
    StatusMenu *menu = nullptr;
};

const QString PLAIN_INFO = QStringLiteral("<b><u>Vantrel 150V (rev 2)</u></b><br/>Solar(<b>On</b>)<br/>");
const QString CHARGE = QStringLiteral("Charge Status: <b>ABSORB</b>");
const QString STATUS_BOX = QStringLiteral("<b><u>Status</u></b><br/>Charge Status: <b>ABSORB</b> <br/>");
const QString SHUNT_BOX = QStringLiteral("<b><u>Druvel</u></b> <br/><b>System:</b> 3.5A   <b>Net Ah:</b> 120Ah <br/>"
                                         "<b>Remaining Ah:</b> 310Ah <br/><b>SOC:</b> 87%");

QString auxBox(const QString &aux2Function)
{
    return QStringLiteral("<b><u>AUX</u></b><br/><b>AUX 1: </b> <font size='8 * _ScalingText'>DIVERSION</font>"
                          "(On)(<b>On</b>)<br/><b>AUX 2: </b> <font size='8 * _ScalingText'>")
           + aux2Function + QStringLiteral("</font>(Auto)(Off)");
}

QString identity(quint32 revision, quint16 port)
{
    return QStringLiteral("<b>Vantrel 150V (rev 2)</b>    <br/><b>MAC: </b>00:50:C2:AB:12:34<br/>"
                          "<b>Device ID: </b>12 AB<br/><b>IP: </b>127.0.0.1:%1<br/><b>Firmware:     </b><br/>"
                          "- Vantrel Rev: %2<br/>- Network Rev: 1150<br/>")
        .arg(port)
        .arg(revision);
}

const QString TIMERS =
    QStringLiteral("<b>Absorb Time:</b> 00:02:05<br/><b>Equalize Time:</b> 01:02:05<br/><b>Last Voc</b>: 123.4");
const QString DEBUG_WORDS = QStringLiteral("<br/><font size='9 * _ScalingText'>DB1: 0x1a2b    DB2: 0x0<br/>"
                                           "DB3: 0xffff    DB4: 0x10<br/></font>");

} // namespace

class TestStatusMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pagesByRevision_data();
    void pagesByRevision();
    void synchronizingUntilTheCacheIsValid();
    void alertsPageListsTheViewsAlerts();
    void unbuttonedPagesFollowTheUnitSetting_data();
    void unbuttonedPagesFollowTheUnitSetting();
    void layoutAndFonts();
    void overviewScreenshot();
};

void TestStatusMenu::initTestCase()
{
    StatusMenu::Register();
}

void TestStatusMenu::pagesByRevision_data()
{
    QTest::addColumn<quint32>("revision");
    QTest::addColumn<quint16>("aux");
    QTest::addColumn<int>("overviewList"); // length of the second Overview list
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("battery");
    QTest::addColumn<QString>("timers");

    const QString early = PLAIN_INFO + "Druvel. System Amps: 3.5<br/>Druvel. Energy: 120 Ah";
    QTest::newRow("1500 plain") << 1500u << AUX_DRUVEL << 11 << PLAIN_INFO << STATUS_BOX << TIMERS;
    QTest::newRow("1650 early shunt") << 1650u << AUX_DRUVEL << 14 << early << STATUS_BOX << TIMERS;
    QTest::newRow("1731 shunt") << 1731u << AUX_DRUVEL << 16 << PLAIN_INFO + CHARGE + " <br/>" << SHUNT_BOX
                                << TIMERS;
    QTest::newRow("1758 shunt and debug words") << 1758u << AUX_DRUVEL << 16 << PLAIN_INFO + CHARGE + " <br/>"
                                                << SHUNT_BOX << TIMERS + DEBUG_WORDS;
    QTest::newRow("1758 without the shunt") << 1758u << AUX_NITE_LITE << 16 << PLAIN_INFO << STATUS_BOX
                                            << TIMERS + DEBUG_WORDS;
}

void TestStatusMenu::pagesByRevision()
{
    QFETCH(quint32, revision);
    QFETCH(quint16, aux);
    QFETCH(int, overviewList);
    QFETCH(QString, info);
    QFETCH(QString, battery);
    QFETCH(QString, timers);
    Rig rig(revision, aux);
    QVERIFY(rig.menu);
    const QString aux2 = aux == AUX_DRUVEL ? QStringLiteral("DRUVEL") : QStringLiteral("NITE LITE");
    const QString temperature = QStringLiteral("<b><u>Temperature:</u></b><br/><b>FET: </b>40.2°C     "
                                               "<b>PCB: </b>38.0°C<br/><b>BAT: </b>25.5°C<br/>");

    // The first answer comes from the short list: always the plain display.
    rig.tick();
    QCOMPARE(rig.root.reads.last().size(), 11);
    QCOMPARE(rig.menu->firmwareRev(), revision);
    QCOMPARE(rig.html(Text::OverviewInfo), PLAIN_INFO);
    QCOMPARE(rig.html(Text::OverviewBattery), STATUS_BOX);
    QCOMPARE(rig.html(Text::OverviewAux), auxBox(aux2));
    QCOMPARE(rig.html(Text::OverviewTemperature), temperature);

    rig.tick();
    QCOMPARE(rig.root.reads.last().size(), overviewList);
    QCOMPARE(rig.html(Text::OverviewInfo), info);
    QCOMPARE(rig.html(Text::OverviewBattery), battery);
    QCOMPARE(rig.html(Text::OverviewAux), auxBox(aux2));

    rig.showPage(StatusMenu::SUBMENU_INFO);
    QVERIFY(rig.menu->InfoFrame()->isVisibleTo(rig.menu));
    QVERIFY(!rig.menu->TextArea(Text::OverviewInfo)->isVisibleTo(rig.menu));
    rig.tick();
    QCOMPARE(rig.root.reads.last(), StatusMenuText::InfoRequest(revision));
    QCOMPARE(rig.html(Text::InfoIdentity), identity(revision, rig.controller.port()));
    QCOMPARE(rig.html(Text::InfoTimers), timers);
    // The Overview keeps its last texts while another page is shown.
    QCOMPARE(rig.html(Text::OverviewInfo), info);
}

void TestStatusMenu::synchronizingUntilTheCacheIsValid()
{
    Rig rig(1758, AUX_DRUVEL, 0x6000, false);
    QVERIFY(rig.menu);
    QCOMPARE(rig.menu->SubMenuCount(), 3u);
    QCOMPARE(rig.view->SubButtons().size(), 3);
    QCOMPARE(rig.view->SubButtons().at(2)->text(), QStringLiteral("Info"));
    for (uint page = StatusMenu::SUBMENU_OVERVIEW; page <= StatusMenu::SUBMENU_BATTERY; ++page) {
        rig.showPage(page);
        rig.tick();
        rig.tick();
    }
    QCOMPARE(rig.root.reads.size(), 10);
    QCOMPARE(rig.root.answers, 0);
    for (int t = 0; t < StatusMenu::TEXT_COUNT; ++t)
        QCOMPARE(rig.html(Text(t)), StatusMenuText::SYNCHRONIZING);
    // Without an Overview answer the Info page keeps its short list.
    QCOMPARE(rig.root.reads.at(4).size(), 12);
}

void TestStatusMenu::alertsPageListsTheViewsAlerts()
{
    Rig rig(1731);
    QVERIFY(rig.menu);
    rig.showPage(StatusMenu::SUBMENU_ALERTS);
    MenuTextArea *box = rig.menu->TextArea(Text::Alerts);
    QVERIFY(box->isVisibleTo(rig.menu));
    QCOMPARE(box->Html(), StatusMenuText::SYNCHRONIZING);

    rig.tick();
    QCOMPARE(rig.root.reads.last(), (QList<uint>{4130, 4276}));
    QCOMPARE(box->Html(), QStringLiteral("<b><font size='22 * _ScalingText'>None</font></b>"));
    QVERIFY(box->alignment() & Qt::AlignHCenter);

    rig.view->SetAlert(VantrelError::ALERT_LOW_LIGHT);
    rig.view->SetAlert(VantrelError::ALERT_GROUND_FAULT);
    rig.tick();
    QCOMPARE(box->Html(), QStringLiteral("<b><u>ERRORS</u></b><br/> - Ground Fault<br/>"
                                         "<b><u>INFORMATIONAL</u></b><br/> - Low Light<br/>"));
    QVERIFY(box->alignment() & Qt::AlignLeft);

    rig.view->ClearAlert(VantrelError::ALERT_GROUND_FAULT);
    rig.view->ClearAlert(VantrelError::ALERT_LOW_LIGHT);
    rig.tick();
    QCOMPARE(box->Html(), StatusMenuText::ALERTS_NONE);
}

void TestStatusMenu::unbuttonedPagesFollowTheUnitSetting_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<quint16>("flags");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("batteryTemperature");

    QTest::newRow("metric") << "M" << quint16(0x6000)
                            << "<b><u>Temperature:</u></b><br/><b>FET: </b>40.2°C<br/><b>PCB: </b>38.0°C<br/>"
                            << "<b><u>Temperature</u></b><br/>25.5°C";
    QTest::newRow("imperial") << "I" << quint16(0x6000)
                              << "<b><u>Temperature:</u></b><br/><b>FET: </b>104.4°F<br/><b>PCB: </b>100.4°F<br/>"
                              << "<b><u>Temperature</u></b><br/>77.9°F";
    QTest::newRow("no sensor, aux 2 on") << "M" << quint16(0x8000)
                                         << "<b><u>Temperature:</u></b><br/><b>FET: </b>40.2°C<br/>"
                                            "<b>PCB: </b>38.0°C<br/>"
                                         << "<b><u>Temperature</u></b><br/>"
                                            "<b><font color='#880000'>Sensor Not Installed</font></b>";
}

void TestStatusMenu::unbuttonedPagesFollowTheUnitSetting()
{
    QFETCH(QString, units);
    QFETCH(quint16, flags);
    QFETCH(QString, right);
    QFETCH(QString, batteryTemperature);
    Rig rig(1758, AUX_DRUVEL, flags, true, units);
    QVERIFY(rig.menu);

    rig.showPage(StatusMenu::SUBMENU_VANTREL);
    rig.tick();
    QCOMPARE(rig.root.reads.last(), StatusMenuText::VANTREL_REQUEST);
    QCOMPARE(rig.html(Text::VantrelLeft), PLAIN_INFO);
    const bool aux1 = flags & 0x4000;
    const bool aux2 = flags & 0x8000;
    QCOMPARE(rig.html(Text::VantrelAux), QStringLiteral("<b><u>AUX</u></b><br/><b>AUX 1: </b>DIVERSION(On)(%1)<br/>"
                                                        "<b>AUX 2: </b>DRUVEL(Auto)(%2)<br/>")
                                             .arg(aux1 ? "<b>On</b>" : "Off", aux2 ? "<b>On</b>" : "Off"));
    QCOMPARE(rig.html(Text::VantrelRight), right);
    QVERIFY(rig.menu->TextArea(Text::VantrelRight)->isVisibleTo(rig.menu));

    rig.showPage(StatusMenu::SUBMENU_BATTERY);
    rig.tick();
    QCOMPARE(rig.root.reads.last(), StatusMenuText::BATTERY_REQUEST);
    QCOMPARE(rig.html(Text::BatteryStage), QStringLiteral("<b><font size='22 * _ScalingText'>ABSORB</font></b>"));
    QCOMPARE(rig.html(Text::BatteryTimer), QStringLiteral("Absorb Timer: 125"));
    QCOMPARE(rig.html(Text::BatteryTemperature), batteryTemperature);
    // The Overview always shows Celsius.
    rig.showPage(StatusMenu::SUBMENU_OVERVIEW);
    rig.tick();
    QVERIFY(rig.html(Text::OverviewTemperature).contains(QStringLiteral("<b>FET: </b>40.2°C     ")));
}

void TestStatusMenu::layoutAndFonts()
{
    Rig rig(1731);
    QVERIFY(rig.menu);
    // 445 x 135 from the monitor view: columns of 445 / 2 - 15, a 5-pixel gap.
    QCOMPARE(rig.menu->size(), QSize(445, 135));
    QCOMPARE(rig.menu->TextArea(Text::OverviewInfo)->geometry(), QRect(5, 5, 207, 60));
    QCOMPARE(rig.menu->TextArea(Text::OverviewAux)->geometry(), QRect(5, 70, 207, 55));
    QCOMPARE(rig.menu->TextArea(Text::OverviewBattery)->geometry(), QRect(217, 5, 207, 60));
    QCOMPARE(rig.menu->TextArea(Text::OverviewTemperature)->geometry(), QRect(217, 70, 207, 55));
    QCOMPARE(rig.menu->TextArea(Text::Alerts)->geometry(), QRect(5, 5, 419, 125));
    QCOMPARE(rig.menu->InfoFrame()->objectName(), StatusMenu::METAL_SCROLL_BAR);

    // Built texts go to Qt with their sizes in pixels.
    MenuTextArea *aux = rig.menu->TextArea(Text::OverviewAux);
    QVERIFY(aux->text().contains(QStringLiteral("font-size:20px")));
    rig.tick();
    // The function names the text sets at 8 are shown at the box's 9: one
    // size through the lines.
    QVERIFY(aux->Html().contains(QStringLiteral("<font size='8 * _ScalingText'>")));
    QVERIFY(aux->text().contains(QStringLiteral("font-size:9px")));
    QVERIFY(!aux->text().contains(QStringLiteral("font-size:8px")));
    QCOMPARE(aux->font().pixelSize(), 9);

    // The monitor's text colour reaches the boxes and the frame's inner texts.
    rig.view->setColor(0x000080);
    QCoreApplication::processEvents();
    QCOMPARE(rig.menu->TextArea(Text::OverviewInfo)->BorderColor(), QColor(0xEEEEEE));
    // Drawn in it too: a style sheet polished again keeps it.
    rig.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.panel));
    rig.showPage(StatusMenu::SUBMENU_INFO);
    rig.tick();
    QCoreApplication::processEvents();
    for (Text text : {Text::OverviewInfo, Text::InfoTimers}) {
        MenuTextArea *area = rig.menu->TextArea(text);
        rig.menu->ActivateSubMenu(text == Text::OverviewInfo ? 1 : 3);
        const QImage image = ViewArtifacts::Grab(*area);
        QVERIFY(ViewArtifacts::HasColorNear(image, image.rect().adjusted(3, 3, -3, -3), QColor(0xEEEEEE), 30));
    }
}

void TestStatusMenu::overviewScreenshot()
{
    Rig rig(1731);
    QVERIFY(rig.menu);
    rig.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.panel));
    rig.tick();
    rig.tick();
    const QImage overview = ViewArtifacts::Grab(*rig.menu);
    QVERIFY(ViewArtifacts::Save(overview, QStringLiteral("status-menu-overview")));
    QVERIFY(ViewArtifacts::DistinctColors(overview) > 4);

    rig.showPage(StatusMenu::SUBMENU_INFO);
    rig.tick();
    const QImage info = ViewArtifacts::Grab(*rig.menu);
    QVERIFY(ViewArtifacts::Save(info, QStringLiteral("status-menu-info")));
    QVERIFY(info != overview);
    QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(rig.panel), QStringLiteral("status-menu-dashboard")));
}

QTEST_MAIN(TestStatusMenu)
#include "tst_StatusMenu.moc"
