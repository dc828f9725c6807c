#include <QtTest>

#include <cmath>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"
#include "simulator/rules/SimSite.h"

using namespace SimFixtures;
using SimSite::MapId;

Q_DECLARE_METATYPE(SimKey)
Q_DECLARE_METATYPE(MapId)

namespace {

const QString SCENE_1 = QStringLiteral("Scene 1");

struct Hold
{
    SimKey key;
    int steps;
};

// Holds a key for `steps` displayed frames and lets go over it.
void hold(PanelSimulatorDriver &d, SimKey key, int steps)
{
    d.press(key);
    d.tick(steps);
    d.release(key);
    d.tick();
}

void openWorld(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    QVERIFY(d.goTo(QStringLiteral("map"), SCENE_1));
    QCOMPARE(d.currentScreen(), 185);
}

// A regional map entered with a point handed over, after the world map has
// set the letters.
void openRegional(PanelSimulatorDriver &d, const QString &label, double lat, double long_)
{
    openWorld(d);
    d.setField(QStringLiteral("lat"), lat);
    d.setField(QStringLiteral("long"), long_);
    QVERIFY(d.goTo(label, SCENE_1));
}

QString latText(const PanelSimulatorDriver &d)
{
    return d.text(QStringLiteral("lat_txt"));
}

QString longText(const PanelSimulatorDriver &d)
{
    return d.text(QStringLiteral("long_txt"));
}

} // namespace

// The five location maps: the headless rules (truncation, one step, the
// preset rows and the world map's regions) and the screens through their
// keys, with the worked numbers as the panel shows them.
class TestSimLocationMaps : public QObject
{
    Q_OBJECT

private slots:
    void truncationToHundredths_data();
    void truncationToHundredths();
    void addZeroFillsTheDecimals_data();
    void addZeroFillsTheDecimals();
    void oneStepTestsTheBoundThenTheEdge();
    void worldRegions_data();
    void worldRegions();
    void presetRows_data();
    void presetRows();

    void worldMapEntry();
    void worldMapSteps_data();
    void worldMapSteps();
    void aValueReleasedPastItsBoundStaysThere();
    void worldCrossHairMeetsItsEdgesThenMovesThePicture();
    void worldEnterOpensTheRegionsMap_data();
    void worldEnterOpensTheRegionsMap();
    void regionalEntryPlacesItsStart_data();
    void regionalEntryPlacesItsStart();
    void regionalEntryKeepsTheLetters();
    void regionalSteps_data();
    void regionalSteps();
    void returningFromTheLatitudeScreenAppliesTheRowsAgain_data();
    void returningFromTheLatitudeScreenAppliesTheRowsAgain();
    void softKeys_data();
    void softKeys();
    void leavingAHeldKeyStopsTheRepeat();
};

void TestSimLocationMaps::truncationToHundredths_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("seventh step east of the world start") << 110.46 - 1.98 << "108.47";
    QTest::newRow("across the equator") << 0.65 - 1.68 << "-1.02";
    QTest::newRow("a tenth up from 122.74") << 122.74 + 0.1 << "122.83";
    QTest::newRow("toward zero below it") << -0.35 - 0.1 << "-0.44";
    QTest::newRow("the world's north stop") << 89.99 << "89.99";
    QTest::newRow("a whole number") << -90.0 << "-90";
    QTest::newRow("not a number") << std::nan("") << "NaN";
}

void TestSimLocationMaps::truncationToHundredths()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(Sim::numberText(SimSite::toHundredths(value)), shown);
}

void TestSimLocationMaps::addZeroFillsTheDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pad");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 138.0 << "00" << "138.00";
    QTest::newRow("one decimal, pad of two") << 121.3 << "00" << "121.30";
    QTest::newRow("two decimals, pad of two") << 138.25 << "00" << "138.25";
    QTest::newRow("negative") << -0.5 << "00" << "-0.50";
    QTest::newRow("one decimal, pad of three") << 1.5 << "000" << "1.500";
    QTest::newRow("two decimals, pad of three") << 1.25 << "000" << "1.250";
    QTest::newRow("three decimals, pad of three") << 1.125 << "000" << "1.125";
    QTest::newRow("whole, pad of one") << 7.0 << "0" << "7.0";
    QTest::newRow("decimals, pad of one") << 1.5 << "0" << "1.5";
    QTest::newRow("more decimals than the pad") << 1.005 << "00" << "1.005";
}

void TestSimLocationMaps::addZeroFillsTheDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, pad);
    QFETCH(QString, text);
    QCOMPARE(Sim::addZero(value, pad), text);
}

void TestSimLocationMaps::oneStepTestsTheBoundThenTheEdge()
{
    using SimSite::stepAxis;
    // Inside the bound and away from the edge: the bar moves, then the value.
    SimSite::AxisStep s = stepAxis(47.69, 89.99, 70, 49, 3, 1.68, true);
    QCOMPARE(s.value, 49.37);
    QCOMPARE(s.bar, 67.0);
    QCOMPARE(s.pictureShift, 0.0);
    // At the edge the bar is set onto it and the picture moves the other way.
    s = stepAxis(10, -90, 110, 109, 3, 1.68, false);
    QCOMPARE(s.bar, 109.0);
    QCOMPARE(s.pictureShift, -3.0);
    QCOMPARE(Sim::numberText(s.value), QStringLiteral("8.32"));
    // At or beyond the bound nothing moves and the value is set onto it.
    s = stepAxis(91.37, 89.99, 49, 49, 3, 1.68, true);
    QCOMPARE(s.value, 89.99);
    QCOMPARE(s.bar, 49.0);
    QCOMPARE(s.pictureShift, 0.0);
    // The bound is tested before the step, so the step can pass it.
    QCOMPARE(stepAxis(89.9, 89.99, 60, 49, 3, 1.68, true).value, 91.58);
    // A value that holds no number stays so, and the bar still moves.
    s = stepAxis(std::nan(""), 180, 124, 73, 3, 1.98, true);
    QVERIFY(std::isnan(s.value));
    QCOMPARE(s.bar, 121.0);
}

void TestSimLocationMaps::worldRegions_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("long_");
    QTest::addColumn<int>("region"); // -1: none, the latitude screen
    QTest::newRow("start: lower 48 and Canada, lower 48 first") << 47.69 << 122.34 << int(MapId::Lower48);
    QTest::newRow("one step north") << 49.37 << 122.34 << int(MapId::Canada);
    QTest::newRow("Canada and Alaska, Canada first") << 47.69 << 138.14 << int(MapId::Canada);
    QTest::newRow("Alaska") << 47.69 << 146.04 << int(MapId::Alaska);
    QTest::newRow("Hawaii") << 29.21 << 146.04 << int(MapId::Hawaii);
    QTest::newRow("east of all four") << 47.69 << 52.96 << -1;
    QTest::newRow("on a range's end") << 14.0 << 100.0 << -1;
    QTest::newRow("on the lower 48's north end: Canada") << 49.0 << 100.0 << int(MapId::Canada);
    QTest::newRow("past the north stop") << 91.37 << 122.34 << -1;
    QTest::newRow("no number") << std::nan("") << 122.34 << -1;
}

void TestSimLocationMaps::worldRegions()
{
    QFETCH(double, lat);
    QFETCH(double, long_);
    QFETCH(int, region);
    const std::optional<MapId> found = SimSite::regionOf(lat, long_);
    QCOMPARE(found ? int(*found) : -1, region);
}

void TestSimLocationMaps::presetRows_data()
{
    QTest::addColumn<MapId>("map");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("long_");
    QTest::addColumn<int>("row"); // 1-based; 0: none
    QTest::newRow("lower 48 row 1") << MapId::Lower48 << 47.69 << 122.34 << 1;
    QTest::newRow("lower 48 row 2") << MapId::Lower48 << 38.0 << 110.0 << 2;
    QTest::newRow("lower 48 row 3") << MapId::Lower48 << 32.0 << 117.0 << 3;
    QTest::newRow("lower 48 row 4") << MapId::Lower48 << 27.53 << 104.52 << 4;
    QTest::newRow("lower 48 row 5") << MapId::Lower48 << 30.07 << 95.45 << 5;
    QTest::newRow("lower 48 row 6") << MapId::Lower48 << 40.0 << 80.0 << 6;
    QTest::newRow("lower 48 row 7") << MapId::Lower48 << 45.0 << 70.0 << 7;
    QTest::newRow("lower 48, on a row's end") << MapId::Lower48 << 42.0 << 110.0 << 0;
    QTest::newRow("lower 48, north of every row") << MapId::Lower48 << 55.0 << 100.0 << 0;
    QTest::newRow("canada row 1") << MapId::Canada << 49.37 << 122.34 << 1;
    QTest::newRow("canada rows 1 and 4: row 1") << MapId::Canada << 55.0 << 105.0 << 1;
    QTest::newRow("canada row 2") << MapId::Canada << 70.0 << 115.0 << 2;
    QTest::newRow("canada row 3") << MapId::Canada << 65.2 << 100.0 << 3;
    QTest::newRow("canada row 4") << MapId::Canada << 52.23 << 87.53 << 4;
    QTest::newRow("canada, its own row 2 point") << MapId::Canada << 62.2 << 135.55 << 0;
    QTest::newRow("canada, no number") << MapId::Canada << std::nan("") << 100.0 << 0;
}

void TestSimLocationMaps::presetRows()
{
    QFETCH(MapId, map);
    QFETCH(double, lat);
    QFETCH(double, long_);
    QFETCH(int, row);
    const SimSite::MapSpec &m = SimSite::map(map);
    const SimSite::PresetRow *found = SimSite::presetFor(m, lat, long_);
    QCOMPARE(found ? int(found - m.presets.data()) + 1 : 0, row);
}

void TestSimLocationMaps::worldMapEntry()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    d.setField(QStringLiteral("lat"), 10.0);
    d.setField(QStringLiteral("northSouth"), QStringLiteral("S"));
    QVERIFY(d.goTo(QStringLiteral("map"), SCENE_1));
    // Every entry starts afresh, whatever was chosen before.
    QCOMPARE(latText(d), QStringLiteral("47.69"));
    QCOMPARE(longText(d), QStringLiteral("122.34"));
    QCOMPARE(d.text(QStringLiteral("northSouth_txt")), QStringLiteral("N"));
    QCOMPARE(d.text(QStringLiteral("eastWest_txt")), QStringLiteral("W"));
    QCOMPARE(d.field(QStringLiteral("mapNav2")).toString(), QStringLiteral("world"));
    QCOMPARE(d.sim().pos(QStringLiteral("vertBar_mc")), QPointF(124, 36));
    QCOMPARE(d.sim().pos(QStringLiteral("horizontalBar_mc")), QPointF(60, 70));
    const QVariantMap expected{{"speed", 3.0},     {"latSpeed", 1.68}, {"minLeft", 73.0}, {"maxRight", 310.0},
                               {"minUp", 49.0},    {"maxDown", 109.0}, {"minLat", -90.0}, {"maxLat", 90.0},
                               {"minLong", -180.0}, {"maxLong", 180.0}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(d.field(it.key()).toDouble() == it.value().toDouble(), qPrintable(it.key()));
    QVERIFY(d.lcdLines().at(3).contains(QStringLiteral("47.69N")));
    QVERIFY(d.lcdLines().at(3).endsWith(QStringLiteral("122.34W")));
    QVERIFY(d.helpText().contains(QStringLiteral("north and south")));
    QVERIFY(d.helpText().endsWith(SimHelp::SIMULATION_NOTE));
    QCOMPARE(d.helpTitle(), QStringLiteral("World Map"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimLocationMaps::worldMapSteps_data()
{
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("letter");
    QTest::newRow("south 1") << SimKey::Down << 1 << "46.01" << "N";
    QTest::newRow("south 28") << SimKey::Down << 28 << "0.65" << "N";
    QTest::newRow("south 29") << SimKey::Down << 29 << "-1.02" << "S";
    QTest::newRow("south 82") << SimKey::Down << 82 << "-90.04" << "S";
    QTest::newRow("south 83") << SimKey::Down << 83 << "-90" << "S";
    QTest::newRow("south 100") << SimKey::Down << 100 << "-90" << "S";
    QTest::newRow("north 1") << SimKey::Up << 1 << "49.37" << "N";
    QTest::newRow("north 26") << SimKey::Up << 26 << "91.37" << "N";
    QTest::newRow("north 27") << SimKey::Up << 27 << "89.99" << "N";
    QTest::newRow("north 40") << SimKey::Up << 40 << "89.99" << "N";
    QTest::newRow("east 3") << SimKey::ArrowRight << 3 << "116.4" << "W";
    QTest::newRow("east 7") << SimKey::ArrowRight << 7 << "108.47" << "W";
    QTest::newRow("east 61") << SimKey::ArrowRight << 61 << "1.44" << "W";
    QTest::newRow("east 62") << SimKey::ArrowRight << 62 << "-0.54" << "E";
    QTest::newRow("east 153") << SimKey::ArrowRight << 153 << "-180.48" << "E";
    QTest::newRow("east 154") << SimKey::ArrowRight << 154 << "-180" << "E";
    QTest::newRow("west 8") << SimKey::ArrowLeft << 8 << "138.14" << "W";
    QTest::newRow("west 30") << SimKey::ArrowLeft << 30 << "181.57" << "W";
    QTest::newRow("west 31") << SimKey::ArrowLeft << 31 << "180" << "W";
}

void TestSimLocationMaps::worldMapSteps()
{
    QFETCH(SimKey, key);
    QFETCH(int, steps);
    QFETCH(QString, shown);
    QFETCH(QString, letter);
    PanelSimulatorDriver d;
    openWorld(d);
    const bool latitude = key == SimKey::Up || key == SimKey::Down;
    hold(d, key, steps);
    QCOMPARE(latitude ? latText(d) : longText(d), shown);
    QCOMPARE(d.text(latitude ? QStringLiteral("northSouth_txt") : QStringLiteral("eastWest_txt")), letter);
    QCOMPARE(d.field(latitude ? QStringLiteral("northSouth") : QStringLiteral("eastWest")).toString(), letter);
    QCOMPARE(Sim::numberText(d.field(latitude ? QStringLiteral("lat") : QStringLiteral("long")).toDouble()), shown);
    // The other coordinate and its letter stay as they were.
    QCOMPARE(latitude ? longText(d) : latText(d), latitude ? QStringLiteral("122.34") : QStringLiteral("47.69"));
    QCOMPARE(d.text(latitude ? QStringLiteral("eastWest_txt") : QStringLiteral("northSouth_txt")),
             latitude ? QStringLiteral("W") : QStringLiteral("N"));
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimLocationMaps::aValueReleasedPastItsBoundStaysThere()
{
    PanelSimulatorDriver d;
    openWorld(d);
    hold(d, SimKey::Up, 26);
    d.tick(10);
    QCOMPARE(latText(d), QStringLiteral("91.37"));
    // Past the north stop no region holds the point: on to the latitude.
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 193);
    QCOMPARE(latText(d), QStringLiteral("91.37"));
}

void TestSimLocationMaps::worldCrossHairMeetsItsEdgesThenMovesThePicture()
{
    struct Case
    {
        SimKey key;
        int steps;
        const char *bar;
        double edge;
    };
    // The bars start on the three-pixel grid of their edges and meet them exactly.
    const Case cases[] = {
        {SimKey::Up, 7, "horizontalBar_mc", 49},
        {SimKey::Down, 13, "horizontalBar_mc", 109},
        {SimKey::ArrowLeft, 17, "vertBar_mc", 73},
        {SimKey::ArrowRight, 62, "vertBar_mc", 310},
    };
    for (const Case &c : cases) {
        PanelSimulatorDriver d;
        openWorld(d);
        const bool vertical = QLatin1String(c.bar) == QLatin1String("vertBar_mc");
        const QPointF picture = d.sim().pos(QStringLiteral("map1_mc"));
        hold(d, c.key, c.steps);
        const QPointF bar = d.sim().pos(QLatin1String(c.bar));
        QCOMPARE(vertical ? bar.x() : bar.y(), c.edge);
        QCOMPARE(d.sim().pos(QStringLiteral("map1_mc")), picture);
        // From there the picture moves the other way, three pixels a step,
        // while the coordinate goes on changing.
        const QString before = vertical ? longText(d) : latText(d);
        hold(d, c.key, 2);
        QCOMPARE(d.sim().pos(QLatin1String(c.bar)), bar);
        const double sign = c.key == SimKey::Up || c.key == SimKey::ArrowLeft ? 1 : -1;
        QCOMPARE(d.sim().pos(QStringLiteral("map1_mc")),
                 picture + (vertical ? QPointF(6 * sign, 0) : QPointF(0, 6 * sign)));
        QVERIFY(before != (vertical ? longText(d) : latText(d)));
    }
    // The bars' other coordinates never change.
    PanelSimulatorDriver d;
    openWorld(d);
    hold(d, SimKey::ArrowRight, 5);
    hold(d, SimKey::Down, 5);
    QCOMPARE(d.sim().pos(QStringLiteral("vertBar_mc")), QPointF(139, 36));
    QCOMPARE(d.sim().pos(QStringLiteral("horizontalBar_mc")), QPointF(60, 85));
}

void TestSimLocationMaps::worldEnterOpensTheRegionsMap_data()
{
    QTest::addColumn<QList<Hold>>("holds");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("long_");
    QTest::newRow("at the start: lower 48 row 1") << QList<Hold>{} << 186 << "47.32" << "122.18";
    QTest::newRow("one north: Canada row 1") << QList<Hold>{{SimKey::Up, 1}} << 187 << "52.11" << "121.03";
    QTest::newRow("eight west: Canada, no row") << QList<Hold>{{SimKey::ArrowLeft, 8}} << 187 << "47.69" << "138.14";
    QTest::newRow("twelve west: Alaska") << QList<Hold>{{SimKey::ArrowLeft, 12}} << 188 << "61" << "149";
    QTest::newRow("eleven south, twelve west: Hawaii")
        << QList<Hold>{{SimKey::Down, 11}, {SimKey::ArrowLeft, 12}} << 189 << "21" << "157";
    QTest::newRow("twelve south, nine east: lower 48 row 4")
        << QList<Hold>{{SimKey::Down, 12}, {SimKey::ArrowRight, 9}} << 186 << "30.07" << "95.45";
    QTest::newRow("35 east: the latitude screen") << QList<Hold>{{SimKey::ArrowRight, 35}} << 193 << "47.69"
                                                  << "52.96";
}

void TestSimLocationMaps::worldEnterOpensTheRegionsMap()
{
    QFETCH(QList<Hold>, holds);
    QFETCH(int, screen);
    QFETCH(QString, lat);
    QFETCH(QString, long_);
    PanelSimulatorDriver d;
    openWorld(d);
    for (const Hold &h : holds)
        hold(d, h.key, h.steps);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), screen);
    QCOMPARE(latText(d), lat);
    QCOMPARE(longText(d), long_);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimLocationMaps::regionalEntryPlacesItsStart_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("long_");
    QTest::addColumn<QString>("latShown");
    QTest::addColumn<QString>("longShown");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPointF>("picturePos"); // NaN: not placed by the row
    QTest::addColumn<QPointF>("vertBar");
    QTest::addColumn<QPointF>("horizontalBar");
    const QString us = QStringLiteral("usMap_mc");
    const QString ca = QStringLiteral("canadaMap_mc");
    const QPointF none(std::nan(""), std::nan(""));
    QTest::newRow("lower 48 row 2") << "map2" << 38.0 << 110.0 << "39.84" << "117.03" << us << QPointF(75.8, -15)
                                    << QPointF(138, 20) << QPointF(60, 90);
    QTest::newRow("lower 48 row 3") << "map2" << 32.0 << 117.0 << "34.23" << "118.3" << us << QPointF(64.8, -66.3)
                                    << QPointF(110, 20) << QPointF(60, 88);
    QTest::newRow("lower 48 row 5") << "map2" << 30.07 << 95.45 << "36.6" << "87.93" << us << QPointF(-59.1, -52.9)
                                    << QPointF(215, 20) << QPointF(60, 80);
    QTest::newRow("lower 48 row 6") << "map2" << 40.0 << 80.0 << "41.94" << "87.67" << us << QPointF(-121.7, 9.7)
                                    << QPointF(160, 20) << QPointF(60, 95);
    QTest::newRow("lower 48 row 7") << "map2" << 45.0 << 70.0 << "46.26" << "87.1" << us << QPointF(-122.2, 47.6)
                                    << QPointF(160, 20) << QPointF(60, 85);
    QTest::newRow("lower 48, no row") << "map2" << 55.0 << 100.0 << "55" << "100" << us << none << QPointF(185, 30)
                                      << QPointF(60, 80);
    QTest::newRow("canada row 2") << "canada" << 70.0 << 115.0 << "62.2" << "135.55" << ca << QPointF(110, -140)
                                  << QPointF(138, 20) << QPointF(60, 90);
    QTest::newRow("canada row 3") << "canada" << 65.2 << 100.0 << "65.2" << "126.48" << ca << QPointF(10, -140)
                                  << QPointF(110, 20) << QPointF(60, 88);
    QTest::newRow("canada rows 1 and 4: row 1") << "canada" << 55.0 << 105.0 << "52.11" << "121.03" << ca
                                                << QPointF(110, -230) << QPointF(185, 30) << QPointF(60, 80);
    QTest::newRow("canada row 4") << "canada" << 52.23 << 87.53 << "52.23" << "87.53" << ca << QPointF(-60, -240)
                                  << QPointF(170, 20) << QPointF(60, 75);
    QTest::newRow("alaska, whatever the point") << "ak" << 20.0 << 20.0 << "61" << "149" << "alaska_mc"
                                                << QPointF(-40, -115) << QPointF(185, 30) << QPointF(60, 80);
    QTest::newRow("hawaii, whatever the point") << "hi" << 80.0 << 60.0 << "21" << "157" << "hi_mc"
                                                << QPointF(-2, -32) << QPointF(185, 30) << QPointF(60, 80);
}

void TestSimLocationMaps::regionalEntryPlacesItsStart()
{
    QFETCH(QString, label);
    QFETCH(double, lat);
    QFETCH(double, long_);
    QFETCH(QString, latShown);
    QFETCH(QString, longShown);
    QFETCH(QString, picture);
    QFETCH(QPointF, picturePos);
    QFETCH(QPointF, vertBar);
    QFETCH(QPointF, horizontalBar);
    PanelSimulatorDriver d;
    openRegional(d, label, lat, long_);
    QCOMPARE(latText(d), latShown);
    QCOMPARE(longText(d), longShown);
    if (!std::isnan(picturePos.x()))
        QCOMPARE(d.sim().pos(picture), picturePos);
    const SimSite::MapSpec *m = SimSite::mapNamed(d.field(QStringLiteral("mapNav2")).toString());
    QVERIFY(m);
    QCOMPARE(QLatin1String(m->label), label);
    QCOMPARE(d.sim().pos(QLatin1String(m->vertBar)).x(), vertBar.x());
    QCOMPARE(d.sim().pos(QLatin1String(m->horizontalBar)).y(), horizontalBar.y());
    QCOMPARE(d.field(QStringLiteral("speed")).toDouble(), m->speed);
    QCOMPARE(d.field(QStringLiteral("latSpeed")).toDouble(), m->latStep);
    QCOMPARE(d.field(QStringLiteral("longSpeed")).toDouble(), m->longStep);
    QCOMPARE(d.field(QStringLiteral("minLat2")).toDouble(), m->minLat);
    QCOMPARE(d.field(QStringLiteral("maxLong2")).toDouble(), m->maxLong);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimLocationMaps::regionalEntryKeepsTheLetters()
{
    PanelSimulatorDriver d;
    openWorld(d);
    d.setField(QStringLiteral("northSouth"), QStringLiteral("S"));
    d.setField(QStringLiteral("eastWest"), QStringLiteral("E"));
    QVERIFY(d.goTo(QStringLiteral("map2"), SCENE_1));
    QCOMPARE(latText(d), QStringLiteral("47.32"));
    QCOMPARE(d.text(QStringLiteral("northSouth_txt")), QStringLiteral("S"));
    QCOMPARE(d.text(QStringLiteral("eastWest_txt")), QStringLiteral("E"));
    // A step recomputes its own letter only.
    hold(d, SimKey::Up, 1);
    QCOMPARE(d.text(QStringLiteral("northSouth_txt")), QStringLiteral("N"));
    QCOMPARE(d.text(QStringLiteral("eastWest_txt")), QStringLiteral("E"));
}

void TestSimLocationMaps::regionalSteps_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("long_");
    QTest::addColumn<QList<Hold>>("holds");
    QTest::addColumn<QString>("latShown");
    QTest::addColumn<QString>("longShown");
    QTest::newRow("lower 48 row 4, one south") << "map2" << 27.53 << 104.52 << QList<Hold>{{SimKey::Down, 1}}
                                               << "29.96" << "95.45";
    QTest::newRow("lower 48 row 4, two south") << "map2" << 27.53 << 104.52 << QList<Hold>{{SimKey::Down, 2}} << "30"
                                               << "95.45";
    QTest::newRow("lower 48 beyond its north bound, up") << "map2" << 55.0 << 100.0 << QList<Hold>{{SimKey::Up, 1}}
                                                         << "50" << "100";
    QTest::newRow("lower 48 beyond its north bound, down") << "map2" << 55.0 << 100.0
                                                           << QList<Hold>{{SimKey::Down, 1}} << "54.89" << "100";
    QTest::newRow("canada row 1, one west") << "canada" << 49.37 << 122.34 << QList<Hold>{{SimKey::ArrowLeft, 1}}
                                            << "52.11" << "121.30";
    QTest::newRow("canada row 2, two north") << "canada" << 70.0 << 115.0 << QList<Hold>{{SimKey::Up, 2}} << "62.70"
                                             << "135.55";
    QTest::newRow("canada row 2, ten west") << "canada" << 70.0 << 115.0 << QList<Hold>{{SimKey::ArrowLeft, 10}}
                                            << "62.2" << "138.25";
    QTest::newRow("canada row 2, eleven west") << "canada" << 70.0 << 115.0 << QList<Hold>{{SimKey::ArrowLeft, 11}}
                                               << "62.2" << "138.00";
    QTest::newRow("alaska, 128 west") << "ak" << 0.0 << 0.0 << QList<Hold>{{SimKey::ArrowLeft, 128}} << "61"
                                      << "200.2";
    QTest::newRow("alaska, 129 west") << "ak" << 0.0 << 0.0 << QList<Hold>{{SimKey::ArrowLeft, 129}} << "61"
                                      << "200";
    QTest::newRow("hawaii, south to its bound") << "hi" << 0.0 << 0.0 << QList<Hold>{{SimKey::Down, 200}} << "11"
                                                << "157";
}

void TestSimLocationMaps::regionalSteps()
{
    QFETCH(QString, label);
    QFETCH(double, lat);
    QFETCH(double, long_);
    QFETCH(QList<Hold>, holds);
    QFETCH(QString, latShown);
    QFETCH(QString, longShown);
    PanelSimulatorDriver d;
    openRegional(d, label, lat, long_);
    for (const Hold &h : holds)
        hold(d, h.key, h.steps);
    QCOMPARE(latText(d), latShown);
    QCOMPARE(longText(d), longShown);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimLocationMaps::returningFromTheLatitudeScreenAppliesTheRowsAgain_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("long_");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("latShown");
    QTest::addColumn<QString>("longShown");
    // A preset point outside its own row moves on to another row's point.
    QTest::newRow("lower 48 row 3 gives row 2") << 32.0 << 117.0 << "map2" << "39.84" << "117.03";
    QTest::newRow("lower 48 row 4 gives row 5") << 27.53 << 104.52 << "map2" << "36.6" << "87.93";
    QTest::newRow("canada row 2 finds no row") << 70.0 << 115.0 << "canada" << "62.2" << "135.55";
    QTest::newRow("alaska starts again") << 0.0 << 0.0 << "ak" << "61" << "149";
}

void TestSimLocationMaps::returningFromTheLatitudeScreenAppliesTheRowsAgain()
{
    QFETCH(double, lat);
    QFETCH(double, long_);
    QFETCH(QString, label);
    QFETCH(QString, latShown);
    QFETCH(QString, longShown);
    PanelSimulatorDriver d;
    openRegional(d, label, lat, long_);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 193);
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.labels(), QStringList{label});
    QCOMPARE(latText(d), latShown);
    QCOMPARE(longText(d), longShown);
}

void TestSimLocationMaps::softKeys_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("screen");
    QTest::newRow("world, left soft key: daylight saving") << "map" << SimKey::SoftLeft << 180;
    QTest::newRow("world, MAIN MENU") << "map" << SimKey::MainMenu << 772;
    QTest::newRow("world, STATUS") << "map" << SimKey::Status << 1283;
    QTest::newRow("world, right soft key: nothing") << "map" << SimKey::SoftRight << 185;
    const QList<QPair<QString, int>> regional{{"map2", 186}, {"canada", 187}, {"ak", 188}, {"hi", 189}};
    for (const auto &[label, own] : regional) {
        const QByteArray l = label.toLatin1();
        QTest::newRow((l + ", left soft key: world").constData()) << label << SimKey::SoftLeft << 185;
        QTest::newRow((l + ", ENTER: latitude").constData()) << label << SimKey::Enter << 193;
        QTest::newRow((l + ", right soft key: nothing").constData()) << label << SimKey::SoftRight << own;
        QTest::newRow((l + ", MAIN MENU").constData()) << label << SimKey::MainMenu << 772;
        QTest::newRow((l + ", STATUS").constData()) << label << SimKey::Status << 1283;
    }
}

void TestSimLocationMaps::softKeys()
{
    QFETCH(QString, label);
    QFETCH(SimKey, key);
    QFETCH(int, screen);
    PanelSimulatorDriver d;
    openRegional(d, label, 36.0, 100.0);
    hold(d, SimKey::Up, 3);
    d.click(key);
    QCOMPARE(d.currentScreen(), screen);
    if (screen == 185 && key == SimKey::SoftLeft) {
        // The world map starts afresh.
        QCOMPARE(latText(d), QStringLiteral("47.69"));
        QCOMPARE(longText(d), QStringLiteral("122.34"));
    }
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimLocationMaps::leavingAHeldKeyStopsTheRepeat()
{
    PanelSimulatorDriver d;
    openWorld(d);
    d.press(SimKey::ArrowRight);
    d.tick(3);
    d.leave(SimKey::ArrowRight);
    d.tick(5);
    QCOMPARE(longText(d), QStringLiteral("116.4"));
    // A release after the leave, anywhere, changes nothing more.
    d.releaseOutside();
    d.tick(3);
    QCOMPARE(longText(d), QStringLiteral("116.4"));
    // Pressing the key again goes on from there.
    hold(d, SimKey::ArrowRight, 4);
    QCOMPARE(longText(d), QStringLiteral("108.47"));
    // Only the pressed key's routine runs.
    QCOMPARE(latText(d), QStringLiteral("47.69"));
}

QTEST_MAIN(TestSimLocationMaps)
#include "tst_SimLocationMaps.moc"
