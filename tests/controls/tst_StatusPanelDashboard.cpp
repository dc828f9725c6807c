#include <QtTest>

#include <QLabel>
#include <QPushButton>

#include "FakeRoot.h"
#include "GaugeProbes.h"
#include "controls/AuxLamp.h"
#include "controls/DashboardGauges.h"
#include "controls/DashboardRanges.h"
#include "controls/StatusPanel.h"
#include "controls/ThemeColor.h"
#include "controls/VantrelDataDictionary.h"
#include "controls/monitor.h"
#include "controls/vuMeterDataUnit.h"
#include "controls/vuMeterExtended.h"
#include "errors/LimitError.h"
#include "modbus/ModbusCommSocketIfc.h"
#include "modbus/ModbusMessage.h"
#include "modbus/ModbusPort.h"
#include "modules/VantrelError.h"
#include "modules/VantrelVersionLimiter.h"
#include "support/LoopbackController.h"
#include "support/ViewArtifacts.h"
#include "utils/SharedTicker.h"

#include <array>

using S = StatusPanelStates;
using E = VantrelError;
using G = DashboardGauges;

Q_DECLARE_METATYPE(GaugeRange)

namespace {

const QList<quint32> ALL_ALERTS{
    E::ALERT_VANTREL_TEMP,  E::ALERT_EEPROM,         E::ALERT_PV_LOWER_THAN_OUT,  E::ALERT_CURRENT_LIMIT,
    E::ALERT_SHORTED_TEMP,  E::ALERT_DEFCON_3,       E::ALERT_DEFCON_4,           E::ALERT_INSANE_BAT_CURRENT,
    E::ALERT_FET_TEMP,      E::ALERT_NEG_CURRENT_LIMIT, E::ALERT_BAT_UNDER_8V,    E::ALERT_PV_TOO_HIGH,
    E::ALERT_BAT_V_TOO_HIGH, E::ALERT_ARC_FAULT,     E::ALERT_GROUND_FAULT,       E::ALERT_PARTIAL_SHADE,
    E::ALERT_LOW_LIGHT,     E::ALERT_KALVOC,         E::ALERT_SNOWMELT,           E::ALERT_LOCKED,
    E::ALERT_TIME};

constexpr quint16 LOCK_BIT = 0x1000; // word 2: set while the controller is not locked

quint16 tenths(double v)
{
    return quint16(qint16(qRound(v * 10)));
}

// A controller as its register words stand after a sweep.
struct Controller
{
    quint16 unitType = 150;
    quint16 nominalVolts = 24;
    quint16 flags1 = 0;
    quint16 flags2 = LOCK_BIT;
    quint16 appRevision = 1700;
    double batteryVolts = 27.6;
    double inputVolts = 92;
    double batteryAmps = 25;
    double energyKWh = 3.7;
    quint16 watts = 1500;

    // (register, words) in the order they are stored.
    QList<QPair<uint, QList<quint16>>> words() const
    {
        return {
            {4101, {unitType}},
            {4115, {tenths(batteryVolts), tenths(inputVolts), tenths(batteryAmps), tenths(energyKWh), watts,
                    quint16(3 << 8)}},
            {4130, {flags1, flags2}},
            {4137, {502}},
            {4210, {quint16('E' << 8 | 'D'), quint16('O' << 8 | 'M'), 0, 0}}, // "DEMO"
            {4245, {nominalVolts}},
            {16385, {1, 1, appRevision, 0, 1000, 0}},
            {20481, {0, quint16(0 << 8 | 10), quint16(9 << 8 | 0)}}, // 10.0.0.9
        };
    }

    void fill(VantrelDataDictionary &cache) const
    {
        for (const auto &[reg, w] : words())
            QVERIFY(cache.WriteRawWords(reg, w));
        cache.Validate();
    }
};

// A panel answered from a register cache by a stand-in root.
struct Rig
{
    VantrelDataDictionary cache;
    StatusPanel panel;
    FakeRoot root{&panel};

    explicit Rig(const Controller &c = {}, const QString &aspect = S::STATUS_PANEL_ASPECT_MINI)
    {
        c.fill(cache);
        root.cache = &cache;
        panel.resize(769, 473);
        panel.setAspect(aspect);
        QCoreApplication::processEvents();
    }

    // One tick of the panel's read timer; the root answers within it.
    void read()
    {
        panel.ReadNow();
    }

    void setFlags(quint16 flags1, quint16 flags2)
    {
        const std::array<quint16, 2> w{flags1, flags2};
        QVERIFY(cache.WriteRawWords(4130, w));
    }

    void setWatts(quint16 watts) { QVERIFY(cache.WriteRawWords(4119, std::array<quint16, 1>{watts})); }
    void setEnergy(double kWh) { QVERIFY(cache.WriteRawWords(4118, std::array<quint16, 1>{tenths(kWh)})); }

    monitor &view() { return *panel.Monitor(); }
    G &gauges() { return *panel.Gauges(); }

    // Leaves the dashboard and comes back: a new dashboard layout pass.
    void reopen()
    {
        panel.setAspect(S::STATUS_PANEL_ASPECT_MINI);
        QCoreApplication::processEvents();
        panel.setAspect(S::STATUS_PANEL_ASPECT_MEDIUM);
        QCoreApplication::processEvents();
    }
};

vuMeterDataUnit *unit(StatusPanel &panel, G::Gauge g)
{
    VuDataList *list = panel.Gauges()->gauge(g)->dataProvider();
    return list && list->size() == 1 ? list->at(0) : nullptr;
}

GaugeRange rangeOf(StatusPanel &panel, G::Gauge g)
{
    const vuMeterDataUnit *u = unit(panel, g);
    return u ? GaugeRange{u->min(), u->max()} : GaugeRange{-1, -1};
}

QStringList iconTooltips(QWidget *box)
{
    QStringList tips;
    for (QLabel *icon : box->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        tips << icon->toolTip();
    tips.sort();
    return tips;
}

QStringList tooltipsOf(const QList<quint32> &alerts, bool errors)
{
    const E set;
    QStringList tips;
    for (quint32 id : alerts) {
        if ((set.AlertClass(id) == E::ALERT_CLASS_ERROR) == errors)
            tips << set.GetTooltip(id);
    }
    tips.sort();
    return tips;
}

} // namespace

class TestStatusPanelDashboard : public QObject
{
    Q_OBJECT

private slots:
    void alertsFromFlagWords_data();
    void alertsFromFlagWords();
    void alertsFollowEachResponse();
    void rangesFromTheInitialRead_data();
    void rangesFromTheInitialRead();
    void rangesGrowOneStepPerResponse();
    void setRangesFromOutside();
    void toldOfChangesItStillGrowsAndRefills();
    void loopbackControllerOnTheDashboard();
};

void TestStatusPanelDashboard::alertsFromFlagWords_data()
{
    QTest::addColumn<uint>("word1");
    QTest::addColumn<uint>("word2");
    QTest::addColumn<uint>("revision");
    QTest::addColumn<QList<quint32>>("alerts");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("icon");

    const quint32 theme = ThemeColor::DEFAULT_THEME;
    const quint32 red = 0xFF0000;
    const quint32 yellow = 0xFFFF00;
    using L = QList<quint32>;
    const uint lock = LOCK_BIT;
    QTest::newRow("nothing") << 0u << lock << 1700u << L{} << theme << S::STATUS_OKAY;
    QTest::newRow("word 2 0x0004: arc fault") << 0u << (lock | 0x0004) << 1700u << L{E::ALERT_ARC_FAULT} << red
                                              << S::STATUS_ERROR;
    QTest::newRow("word 2 0x0001: ground fault") << 0u << (lock | 0x0001) << 1700u << L{E::ALERT_GROUND_FAULT}
                                                 << red << S::STATUS_ERROR;
    QTest::newRow("word 1 0x0002: EEPROM") << 0x0002u << lock << 1700u << L{E::ALERT_EEPROM} << red
                                           << S::STATUS_ERROR;
    QTest::newRow("word 1 0x0001: overtemperature") << 0x0001u << lock << 1700u << L{E::ALERT_VANTREL_TEMP}
                                                    << red << S::STATUS_ERROR;
    QTest::newRow("word 1 0x0100: input lower (informational)")
        << 0x0100u << lock << 1700u << L{E::ALERT_PV_LOWER_THAN_OUT} << theme << S::STATUS_OKAY;
    QTest::newRow("word 1 0x0200: current limit") << 0x0200u << lock << 1700u << L{E::ALERT_CURRENT_LIMIT}
                                                  << yellow << S::STATUS_WARNING;
    QTest::newRow("word 1 0x0400: Kalvoc") << 0x0400u << lock << 1700u << L{E::ALERT_KALVOC} << yellow
                                           << S::STATUS_WARNING;
    QTest::newRow("word 2 0x0002: DEFCON 4") << 0u << (lock | 0x0002) << 1700u << L{E::ALERT_DEFCON_4} << red
                                             << S::STATUS_ERROR;
    QTest::newRow("word 2 0x0010: DEFCON 3") << 0u << (lock | 0x0010) << 1700u << L{E::ALERT_DEFCON_3} << red
                                             << S::STATUS_ERROR;
    QTest::newRow("word 2 0x0040: partial shade") << 0u << (lock | 0x0040) << 1700u << L{E::ALERT_PARTIAL_SHADE}
                                                  << yellow << S::STATUS_WARNING;
    QTest::newRow("word 2 0x0100 on 640: under 8 V") << 0u << (lock | 0x0100) << 640u
                                                     << L{E::ALERT_BAT_UNDER_8V} << red << S::STATUS_ERROR;
    QTest::newRow("word 2 0x0100 on 639: left alone") << 0u << (lock | 0x0100) << 639u << L{} << theme
                                                      << S::STATUS_OKAY;
    QTest::newRow("word 2 0x0800: shorted sensor") << 0u << (lock | 0x0800) << 1700u << L{E::ALERT_SHORTED_TEMP}
                                                   << yellow << S::STATUS_WARNING;
    QTest::newRow("word 2 0x1000 clear: locked (informational)")
        << 0u << 0u << 1700u << L{E::ALERT_LOCKED} << theme << S::STATUS_OKAY;
    // AUX bits and bits without an alert raise nothing.
    QTest::newRow("unused and AUX bits") << 0xF8FCu << (lock | 0xE6A8) << 1700u << L{} << theme
                                         << S::STATUS_OKAY;
    QTest::newRow("warning and error") << 0x0200u << (lock | 0x0001) << 1700u
                                       << L{E::ALERT_CURRENT_LIMIT, E::ALERT_GROUND_FAULT} << red
                                       << S::STATUS_ERROR;
    QTest::newRow("informational and warning") << 0x0100u << 0x0040u << 1700u
                                               << L{E::ALERT_PV_LOWER_THAN_OUT, E::ALERT_PARTIAL_SHADE,
                                                    E::ALERT_LOCKED}
                                               << yellow << S::STATUS_WARNING;
    QTest::newRow("every flag") << 0xFFFFu << 0xEFFFu << 1700u
                                << L{E::ALERT_ARC_FAULT,      E::ALERT_GROUND_FAULT,  E::ALERT_EEPROM,
                                     E::ALERT_VANTREL_TEMP,   E::ALERT_PV_LOWER_THAN_OUT,
                                     E::ALERT_CURRENT_LIMIT,  E::ALERT_KALVOC,        E::ALERT_DEFCON_4,
                                     E::ALERT_DEFCON_3,       E::ALERT_PARTIAL_SHADE, E::ALERT_BAT_UNDER_8V,
                                     E::ALERT_SHORTED_TEMP,   E::ALERT_LOCKED}
                                << red << S::STATUS_ERROR;
}

void TestStatusPanelDashboard::alertsFromFlagWords()
{
    QFETCH(uint, word1);
    QFETCH(uint, word2);
    QFETCH(uint, revision);
    QFETCH(QList<quint32>, alerts);
    QFETCH(quint32, color);
    QFETCH(QString, icon);

    Controller c;
    c.flags1 = quint16(word1);
    c.flags2 = quint16(word2);
    c.appRevision = quint16(revision);
    Rig rig(c);

    // The initial read already applies the flags, before the revision is known.
    rig.read();
    QCOMPARE(rig.panel.CommState(), StatusPanel::STATE_RUN);
    QCOMPARE(rig.panel.SvnAppRevision(), revision);
    QVERIFY(!rig.view().alerts().IsSet(E::ALERT_BAT_UNDER_8V));
    rig.read();

    for (quint32 id : ALL_ALERTS)
        QVERIFY2(rig.view().alerts().IsSet(id) == alerts.contains(id), qPrintable(rig.view().alerts().GetTooltip(id)));
    QCOMPARE(rig.view().color(), color);
    QCOMPARE(rig.view().textColor(), 0x000000u);
    QCOMPARE(rig.panel.IconStatus(), icon);
    // The row's dashboard is not built yet; when it is, the alerts set
    // meanwhile are in its boxes.
    QVERIFY(!rig.view().ChildrenBuilt());
    rig.panel.setAspect(S::STATUS_PANEL_ASPECT_MEDIUM);
    QCoreApplication::processEvents();
    QCOMPARE(iconTooltips(rig.view().AlertBox(1)), tooltipsOf(alerts, true));
    QCOMPARE(iconTooltips(rig.view().AlertBox(2)), tooltipsOf(alerts, false));
    for (quint32 id : ALL_ALERTS)
        QCOMPARE(rig.view().alerts().IsSet(id), alerts.contains(id));

    // The same flags again (four times a second) leave the icons as they are.
    QList<QObject *> shown;
    for (quint32 id : alerts)
        shown << rig.view().alerts().GetDisplayObject(id);
    rig.read();
    for (qsizetype i = 0; i < alerts.size(); ++i)
        QCOMPARE(rig.view().alerts().GetDisplayObject(alerts[i]), shown[i]);
    QCOMPARE(rig.view().AlertBox(1)->children().size() + rig.view().AlertBox(2)->children().size(),
             alerts.size());
}

void TestStatusPanelDashboard::alertsFollowEachResponse()
{
    Controller c;
    c.appRevision = 640;
    Rig rig(c, S::STATUS_PANEL_ASPECT_MEDIUM);
    rig.read();

    struct Step
    {
        quint16 word1, word2;
        quint32 color;
        QString icon;
    };
    // Warning, then an error over it, then the error gone, then nothing.
    const QList<Step> steps{
        {0x0200, LOCK_BIT, 0xFFFF00, S::STATUS_WARNING},
        {0x0200, LOCK_BIT | 0x0100, 0xFF0000, S::STATUS_ERROR},
        {0x0200, LOCK_BIT, 0xFFFF00, S::STATUS_WARNING},
        {0, LOCK_BIT, ThemeColor::DEFAULT_THEME, S::STATUS_OKAY},
    };
    for (const Step &s : steps) {
        rig.setFlags(s.word1, s.word2);
        rig.read();
        QCOMPARE(rig.view().color(), s.color);
        QCOMPARE(rig.panel.IconStatus(), s.icon);
    }
    QVERIFY(rig.view().AlertBox(1)->children().isEmpty());
    QVERIFY(rig.view().AlertBox(2)->children().isEmpty());

    // Alerts live in the monitor: they outlast the row aspect and a
    // reconnection, and the first responses after it decide them again.
    rig.setFlags(0, LOCK_BIT | 0x0100);
    rig.read();
    rig.panel.setAspect(S::STATUS_PANEL_ASPECT_MINI);
    QCoreApplication::processEvents();
    rig.panel.Reset();
    QVERIFY(rig.view().alerts().IsSet(E::ALERT_BAT_UNDER_8V));
    rig.setFlags(0, LOCK_BIT);
    rig.read();
    QVERIFY(!rig.view().alerts().IsSet(E::ALERT_BAT_UNDER_8V));
    QCOMPARE(rig.panel.IconStatus(), S::STATUS_OKAY);
}

void TestStatusPanelDashboard::rangesFromTheInitialRead_data()
{
    QTest::addColumn<uint>("unitType");
    QTest::addColumn<uint>("nominal");
    QTest::addColumn<GaugeRange>("batteryVolts");
    QTest::addColumn<GaugeRange>("batteryAmps");
    QTest::addColumn<GaugeRange>("inputVolts");
    // Register 4101: model code in the low byte, hardware revision above it.
    QTest::newRow("150 rev 5 on 12 V") << 0x0596u << 12u << GaugeRange{7, 16} << GaugeRange{0, 96}
                                       << GaugeRange{0, 150};
    QTest::newRow("150 on 24 V") << 150u << 24u << GaugeRange{14, 33} << GaugeRange{0, 94} << GaugeRange{0, 150};
    QTest::newRow("150 on 48 V") << 150u << 48u << GaugeRange{28, 67} << GaugeRange{0, 86} << GaugeRange{0, 150};
    QTest::newRow("250 on 36 V") << 250u << 36u << GaugeRange{21, 50} << GaugeRange{0, 55} << GaugeRange{0, 250};
    QTest::newRow("250qx on 120 V") << 251u << 120u << GaugeRange{72, 168} << GaugeRange{0, 35}
                                    << GaugeRange{0, 250};
    QTest::newRow("200 on 54 V, between rows") << 200u << 54u << GaugeRange{32, 75} << GaugeRange{0, 0}
                                               << GaugeRange{0, 200};
    QTest::newRow("unknown model") << 0x0258u << 24u << GaugeRange{14, 33} << GaugeRange{0, 0}
                                   << GaugeRange{0, 0};
    QTest::newRow("nominal 0") << 250u << 0u << GaugeRange{0, 0} << GaugeRange{0, 0} << GaugeRange{0, 250};
}

void TestStatusPanelDashboard::rangesFromTheInitialRead()
{
    QFETCH(uint, unitType);
    QFETCH(uint, nominal);
    Controller c;
    c.unitType = quint16(unitType);
    c.nominalVolts = quint16(nominal);
    c.watts = 0;
    Rig rig(c, S::STATUS_PANEL_ASPECT_MEDIUM);

    // Opened before the first initial read: no ranges yet, and the read's
    // ranges wait for the next layout pass.
    QCOMPARE(rangeOf(rig.panel, G::BATTERY_VOLTS), (GaugeRange{0, 0}));
    rig.read();
    QCOMPARE(rangeOf(rig.panel, G::BATTERY_VOLTS), (GaugeRange{0, 0}));
    QCOMPARE(rangeOf(rig.panel, G::INPUT_VOLTS), (GaugeRange{0, 0}));

    rig.reopen();
    QTEST(rangeOf(rig.panel, G::BATTERY_VOLTS), "batteryVolts");
    QTEST(rangeOf(rig.panel, G::BATTERY_AMPS), "batteryAmps");
    QTEST(rangeOf(rig.panel, G::INPUT_VOLTS), "inputVolts");
    QCOMPARE(rangeOf(rig.panel, G::POWER), (GaugeRange{0, 1}));
    QCOMPARE(rangeOf(rig.panel, G::ENERGY), (GaugeRange{0, 10}));
}

void TestStatusPanelDashboard::rangesGrowOneStepPerResponse()
{
    Controller c;
    c.watts = 4500;
    c.energyKWh = 2;
    Rig rig(c, S::STATUS_PANEL_ASPECT_MEDIUM);
    rig.read();
    // The Config menu stays open through every growth: only the gauges are
    // laid out again.
    rig.view().PressTopButton(2);
    QPointer<MonitorMenuClass> config = rig.view().CurrentMenu();
    QVERIFY(config);

    QList<double> maxima;
    int layouts = 0;
    for (int response = 0; response < 5; ++response) {
        const vuMeterDataUnit *before = unit(rig.panel, G::POWER);
        rig.read();
        QCoreApplication::processEvents();
        layouts += unit(rig.panel, G::POWER) != before;
        maxima << rangeOf(rig.panel, G::POWER).high;
    }
    QCOMPARE(maxima, (QList<double>{2, 3, 4, 5, 5}));
    QCOMPARE(layouts, 4);
    QCOMPARE(rig.panel.PowerMeterMax(), 5u);
    QCOMPARE(rig.view().CurrentMenu(), config.data());
    QCOMPARE(rig.panel.Gauges()->gauge(G::POWER)->readoutText(), QStringLiteral("4500"));

    // 10.0 kWh against 10 does not grow the energy maximum, 10.1 grows it to 12.
    rig.setEnergy(10.0);
    rig.read();
    QCOMPARE(rig.panel.EnergyMeterMax(), 10u);
    rig.setEnergy(10.1);
    rig.read();
    rig.read();
    QCOMPARE(rig.panel.EnergyMeterMax(), 12u);
    QTRY_COMPARE(rangeOf(rig.panel, G::ENERGY).high, 12.0);

    // Neither a reconnection nor a smaller reading lowers a maximum.
    rig.panel.Reset();
    rig.setWatts(100);
    rig.setEnergy(0.5);
    rig.read();
    rig.read();
    rig.reopen();
    QCOMPARE(rangeOf(rig.panel, G::POWER), (GaugeRange{0, 5}));
    QCOMPARE(rangeOf(rig.panel, G::ENERGY), (GaugeRange{0, 12}));

    // The row aspect moves no needle and grows nothing.
    rig.panel.setAspect(S::STATUS_PANEL_ASPECT_MINI);
    QCoreApplication::processEvents();
    rig.setWatts(9000);
    rig.read();
    QCOMPARE(rig.panel.PowerMeterMax(), 5u);
    QVERIFY(rig.panel.Info2Html().startsWith(QStringLiteral("<b>Power</b>: 9000.00 W")));
}

// Told of its cache's changes, the panel reads only after one, yet a
// maximum still grows one step per tick while the value stays above it,
// and the row shows the values again when the dashboard closes.
void TestStatusPanelDashboard::toldOfChangesItStillGrowsAndRefills()
{
    Controller c;
    c.watts = 4500;
    Rig rig(c, S::STATUS_PANEL_ASPECT_MEDIUM);
    rig.cache.SetChangeListener([&](uint first, uint last) { rig.panel.ValuesChanged(first, last); });
    rig.panel.Activate(true, 250);
    rig.panel.ValuesChanged(4119, 4119);
    SharedTicker &ticker = SharedTicker::Every(250);
    const auto ticks = [&](int n) {
        const qsizetype before = rig.root.reads.size();
        for (int tick = 0; tick < n; ++tick) {
            ticker.TickNow();
            QCoreApplication::processEvents();
        }
        return rig.root.reads.size() - before;
    };
    // The first phase, then four growths and the read that finds 5 kW enough.
    QCOMPARE(ticks(8), 6);
    QCOMPARE(rig.panel.PowerMeterMax(), 5u);
    QCOMPARE(rangeOf(rig.panel, G::POWER), (GaugeRange{0, 5}));
    QCOMPARE(rig.gauges().gauge(G::POWER)->readoutText(), QStringLiteral("4500"));
    QVERIFY(!rig.panel.WantsRead());

    rig.setWatts(800);
    QCOMPARE(ticks(3), 1);
    QCOMPARE(rig.gauges().gauge(G::POWER)->readoutText(), QStringLiteral("800"));
    rig.panel.setAspect(S::STATUS_PANEL_ASPECT_MINI);
    QCOMPARE(ticks(3), 1);
    QVERIFY(rig.panel.Info2Html().startsWith(QStringLiteral("<b>Power</b>: 800.00 W")));
}

void TestStatusPanelDashboard::setRangesFromOutside()
{
    Controller c;
    c.nominalVolts = 12;
    c.watts = 0;
    c.energyKWh = 0;
    Rig rig(c, S::STATUS_PANEL_ASPECT_MEDIUM);
    rig.read();
    rig.reopen();
    QCOMPARE(rangeOf(rig.panel, G::BATTERY_VOLTS), (GaugeRange{7, 16}));

    rig.panel.SetPowerMeterMax(7);
    rig.panel.SetEnergyMeterMax(30);
    rig.panel.SetBatteryMeter(10, 15);
    QCOMPARE(rig.panel.PowerMeterMax(), 7u);
    QCOMPARE(rig.panel.EnergyMeterMax(), 30u);
    QTRY_COMPARE(rangeOf(rig.panel, G::POWER), (GaugeRange{0, 7}));
    QCOMPARE(rangeOf(rig.panel, G::ENERGY), (GaugeRange{0, 30}));
    QCOMPARE(rangeOf(rig.panel, G::BATTERY_VOLTS), (GaugeRange{10, 15}));

    // The fixed range wins over the one a later initial read computes.
    rig.panel.Reset();
    rig.read();
    rig.reopen();
    QCOMPARE(rangeOf(rig.panel, G::BATTERY_VOLTS), (GaugeRange{10, 15}));
}

void TestStatusPanelDashboard::loopbackControllerOnTheDashboard()
{
    // A controller on 127.0.0.1 with fixed values: a 150 V model on a 24 V
    // bank, AUX 1 on, partial shading reported.
    LoopbackController controller;
    QVERIFY(controller.listen());
    Controller c;
    c.flags1 = 0x4000;
    c.flags2 = LOCK_BIT | 0x0040;
    for (const auto &[reg, words] : c.words())
        QVERIFY(controller.setRegisters(reg, words));

    // The register cache filled by a sweep over a real port and transport.
    ModbusCommSocketIfc transport(std::make_shared<TvdModbusDescriptorIp>(
        0, QStringLiteral("127.0.0.1"), QString(), QString(), QString::number(controller.port())));
    ModbusPort port(&transport, 2000);
    QSignalSpy connected(&port, &ModbusPort::connectedEvent);
    QSignalSpy replies(&port, &ModbusPort::rxEvent);
    port.Attach();
    QVERIFY(connected.wait(5000));

    VantrelDataDictionary cache;
    const auto readBlock = [&](RegisterBlock block) {
        const qsizetype before = replies.size();
        QVERIFY(port.RequestHoldingRegisters(1, block.startAddress, block.registerCount));
        QTRY_VERIFY_WITH_TIMEOUT(replies.size() > before, 5000);
        const auto *read =
            dynamic_cast<const RspReadHoldingRegisters *>(replies.constLast().at(0).value<ModbusResponsePtr>().get());
        QVERIFY(read && !read->isException());
        std::array<quint16, ModbusPort::MAX_READ_REGISTERS> words{};
        const std::size_t n = read->words(words);
        QCOMPARE(n, std::size_t(block.registerCount));
        QVERIFY(cache.WriteRawWords(block.startAddress, std::span(words.data(), n)));
    };
    readBlock({16385, 6});
    VantrelVersionLimiter1758 plan;
    for (int blocks = 0; blocks < 10; ++blocks) {
        readBlock(plan.GetNextRegisterBlock());
        try {
            plan.IncrementBlockCounter();
        } catch (const LimitError &) {
            break;
        }
    }
    cache.Validate();
    port.Detach();

    StatusPanel panel;
    FakeRoot root(&panel);
    root.cache = &cache;
    panel.resize(769, 473);
    panel.SetDeviceIp(QStringLiteral("127.0.0.1:%1").arg(controller.port()));
    panel.SetState(S::STATE_MONITORING);
    panel.setAspect(S::STATUS_PANEL_ASPECT_MEDIUM);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    panel.Activate(true, 20);
    const G &gauges = *panel.Gauges();
    QTRY_COMPARE(gauges.gauge(G::POWER)->readoutText(), QStringLiteral("1500"));
    // 1.5 kW grows the power maximum from 1 to 2 kW.
    QTRY_COMPARE(rangeOf(panel, G::POWER).high, 2.0);
    panel.Activate(false);
    // The initial read's ranges reach the gauges with the next layout pass.
    panel.setAspect(S::STATUS_PANEL_ASPECT_MINI);
    QCoreApplication::processEvents();
    panel.setAspect(S::STATUS_PANEL_ASPECT_MEDIUM);
    QCoreApplication::processEvents();
    QCOMPARE(rangeOf(panel, G::BATTERY_VOLTS), (GaugeRange{14, 33}));
    QCOMPARE(rangeOf(panel, G::BATTERY_AMPS), (GaugeRange{0, 94}));
    const qsizetype seen = root.reads.size();
    panel.Activate(true, 20);
    QTRY_VERIFY(root.reads.size() >= seen + 2);
    panel.Activate(false);

    QCOMPARE(gauges.gauge(G::POWER)->readoutText(), QStringLiteral("1500"));
    QCOMPARE(gauges.gauge(G::INPUT_VOLTS)->readoutText(), QStringLiteral("92"));
    QCOMPARE(gauges.gauge(G::BATTERY_AMPS)->readoutText(), QStringLiteral("25.0"));
    QCOMPARE(gauges.gauge(G::ENERGY)->readoutText(), QStringLiteral("3.7"));
    QVERIFY(gauges.lamp(1)->isActive());
    QVERIFY(!gauges.lamp(2)->isActive());
    QCOMPARE(panel.DeviceName(), QStringLiteral("DEMO"));
    QVERIFY(panel.Monitor()->alerts().IsSet(E::ALERT_PARTIAL_SHADE));
    QCOMPARE(panel.Monitor()->color(), 0xFFFF00u);
    QCOMPARE(panel.IconStatus(), S::STATUS_WARNING);
    QVERIFY(panel.MinimizeButton()->isVisible());

    QCoreApplication::processEvents();
    const QImage shot = ViewArtifacts::Grab(panel);
    QVERIFY(ViewArtifacts::Save(shot, QStringLiteral("status-dashboard")));

    using namespace GaugeProbes;
    // Power: 1.5 of 2 kW on a half sweep of 51°, 25.5° right of straight up.
    const QPointF power = QPointF(gauges.gauge(G::POWER)->pos()) + QPointF(120, 160);
    QVERIFY(needleTurned(shot, power, 25.5, 15, 65));
    // Battery volts: 27.6 on 14-33 with a half sweep of 58°.
    const QPointF battery = QPointF(gauges.gauge(G::BATTERY_VOLTS)->pos()) + QPointF(75, 100);
    const double batteryAngle = 2 * 58 * (27.6 - 14) / 19 - 58;
    QVERIFY(needleTurned(shot, battery, batteryAngle, 12, 35));

    // AUX 1 glows green, AUX 2 is unlit.
    const QPoint lamp1 = gauges.lamp(1)->geometry().center();
    const QPoint lamp2 = gauges.lamp(2)->geometry().center();
    QVERIFY2(isLitGreen(shot.pixel(lamp1)), qPrintable(QColor(shot.pixel(lamp1)).name()));
    QVERIFY(!isLitGreen(shot.pixel(lamp2)));

    // The monitor shows yellow for the warning and its icon in the second box.
    QVERIFY(ViewArtifacts::HasColorNear(shot, panel.Monitor()->Background()->geometry(), QColor(0xFFFF00), 30));
    QVERIFY(ViewArtifacts::DistinctColors(shot, panel.Monitor()->AlertBox(2)->geometry()) > 4);
}

QTEST_MAIN(TestStatusPanelDashboard)
#include "tst_StatusPanelDashboard.moc"
