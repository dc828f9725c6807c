#include <QtTest>

#include <cmath>

#include "SimFixtures.h"
#include "simulator/engine/SimScreenGroups.h"
#include "simulator/rules/SimSunTimes.h"

using namespace SimFixtures;

Q_DECLARE_METATYPE(SimKey)

namespace {

const QString SCENE_1 = QStringLiteral("Scene 1");

// Start-up, the world map (which hands over its point and name), then the
// point the test wants.
void siteFrom(PanelSimulatorDriver &d, double lat, double long_)
{
    QVERIFY(startUp(d));
    QVERIFY(d.goTo(QStringLiteral("map"), SCENE_1));
    d.setField(QStringLiteral("lat"), lat);
    d.setField(QStringLiteral("long"), long_);
}

QString fieldText(PanelSimulatorDriver &d, const char *name)
{
    return Sim::numberText(d.field(QLatin1String(name)).toDouble());
}

} // namespace

// The latitude and longitude screens and the sunrise and sunset screen:
// tenth steps cut to hundredths with their stops, the way back to the map
// shown last, and the times for the site on the computer's date, headless
// and through the keys on an injected clock.
class TestSimSiteEntry : public QObject
{
    Q_OBJECT

private slots:
    void heldStepsStopAtTheBounds_data();
    void heldStepsStopAtTheBounds();
    void entryShowsTheValuesAsTheyCame();
    void entrySetsTheBoundsAndSteps();
    void leftSoftKeyReturnsToTheMapShownLast_data();
    void leftSoftKeyReturnsToTheMapShownLast();
    void enterLeadsOnWhateverTheValues();
    void keysLeaveTheCoordinatesAsTheyAre();
    void leavingAHeldKeyStopsTheRepeat();

    void sunComputationInTheOrderGiven();
    void leapYearsAreEveryFourth_data();
    void leapYearsAreEveryFourth();
    void convertToTime_data();
    void convertToTime();
    void clockTextWrapsIntoTheDay_data();
    void clockTextWrapsIntoTheDay();
    void sunriseScreenAtFixedDates_data();
    void sunriseScreenAtFixedDates();
    void theDateIsReadOnceAtEntryAndOnlyTheDate();
};

void TestSimSiteEntry::heldStepsStopAtTheBounds_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("long_");
    QTest::addColumn<QStringList>("shown"); // after each displayed frame of holding
    QTest::newRow("latitude up from 89.95") << "locate" << SimKey::Up << 89.95 << 0.0
                                            << QStringList{"90.05", "89.99", "89.99"};
    QTest::newRow("latitude up from 89.9") << "locate" << SimKey::Up << 89.9 << 0.0 << QStringList{"90", "89.99"};
    QTest::newRow("latitude 90 from a map") << "locate" << SimKey::Up << 90.0 << 0.0 << QStringList{"89.99"};
    QTest::newRow("latitude down from -89.95") << "locate" << SimKey::Down << -89.95 << 0.0
                                               << QStringList{"-90.05", "-90", "-90"};
    QTest::newRow("latitude down across the equator, cut toward zero")
        << "locate" << SimKey::Down << 0.05 << 0.0 << QStringList{"-0.05", "-0.15", "-0.25", "-0.35", "-0.44"};
    QTest::newRow("longitude up from 122.74, cut not rounded") << "long" << SimKey::Up << 0.0 << 122.74
                                                               << QStringList{"122.83"};
    QTest::newRow("longitude up from 179.95") << "long" << SimKey::Up << 0.0 << 179.95
                                              << QStringList{"180.05", "180", "180"};
    QTest::newRow("longitude down from -179.95") << "long" << SimKey::Down << 0.0 << -179.95
                                                 << QStringList{"-180.05", "-180"};
    QTest::newRow("longitude 200 from a map, up") << "long" << SimKey::Up << 0.0 << 200.0 << QStringList{"180"};
    QTest::newRow("longitude 200 from a map, down") << "long" << SimKey::Down << 0.0 << 200.0
                                                    << QStringList{"199.9", "199.8"};
}

void TestSimSiteEntry::heldStepsStopAtTheBounds()
{
    QFETCH(QString, screen);
    QFETCH(SimKey, key);
    QFETCH(double, lat);
    QFETCH(double, long_);
    QFETCH(QStringList, shown);
    PanelSimulatorDriver d;
    siteFrom(d, lat, long_);
    QVERIFY(d.goTo(screen, SCENE_1));
    const bool latitude = screen == QLatin1String("locate");
    const QString field = latitude ? QStringLiteral("lat_txt") : QStringLiteral("long2_txt");
    const QString other = latitude ? QStringLiteral("long_txt") : QStringLiteral("lat2_txt");
    const QString otherBefore = d.text(other);
    d.press(key);
    for (const QString &text : shown) {
        d.tick();
        QCOMPARE(d.text(field), text);
        QCOMPARE(fieldText(d, latitude ? "lat" : "long"), text);
    }
    d.release(key);
    d.tick(3);
    QCOMPARE(d.text(field), shown.last());
    // The other coordinate is neither changed nor redrawn.
    QCOMPARE(d.text(other), otherBefore);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimSiteEntry::entryShowsTheValuesAsTheyCame()
{
    // Beyond the bounds, as an overshoot on the world map or the Alaska
    // map's longitudes leave them: neither screen cuts or clamps them.
    PanelSimulatorDriver d;
    siteFrom(d, 91.37, 200.0);
    QVERIFY(d.goTo(QStringLiteral("locate"), SCENE_1));
    QCOMPARE(d.text(QStringLiteral("lat_txt")), QStringLiteral("91.37"));
    QCOMPARE(d.text(QStringLiteral("long_txt")), QStringLiteral("200"));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 194);
    QCOMPARE(d.text(QStringLiteral("lat2_txt")), QStringLiteral("91.37"));
    QCOMPARE(d.text(QStringLiteral("long2_txt")), QStringLiteral("200"));

    // After the Alaska map's start: whole numbers without a point, and no
    // hemisphere letters on these screens.
    PanelSimulatorDriver a;
    siteFrom(a, 47.69, 146.04);
    a.click(SimKey::Enter);
    QCOMPARE(a.currentScreen(), 188);
    a.click(SimKey::Enter);
    QCOMPARE(a.currentScreen(), 193);
    const QStringList lines = a.lcdLines();
    QVERIFY2(lines.at(1).endsWith(QStringLiteral(" 61")), qPrintable(lines.join(u'|')));
    QVERIFY2(lines.at(2).endsWith(QStringLiteral(" 149")), qPrintable(lines.join(u'|')));
    QVERIFY(a.sim().problems().isEmpty());
}

void TestSimSiteEntry::entrySetsTheBoundsAndSteps()
{
    // The lower 48 map leaves its own bounds; the latitude screen sets the globe's.
    PanelSimulatorDriver d;
    siteFrom(d, 47.69, 122.34);
    QVERIFY(d.goTo(QStringLiteral("map2"), SCENE_1));
    QCOMPARE(d.field(QStringLiteral("maxLat2")).toDouble(), 50.0);
    QVERIFY(std::isnan(d.field(QStringLiteral("latUnit")).toDouble()));
    d.click(SimKey::Enter);
    QCOMPARE(d.field(QStringLiteral("maxLat2")).toDouble(), 90.0);
    QCOMPARE(d.field(QStringLiteral("minLat2")).toDouble(), -90.0);
    QCOMPARE(d.field(QStringLiteral("maxLong2")).toDouble(), 180.0);
    QCOMPARE(d.field(QStringLiteral("minLong2")).toDouble(), -180.0);
    QCOMPARE(d.field(QStringLiteral("latUnit")).toDouble(), 0.1);
    QVERIFY(std::isnan(d.field(QStringLiteral("longUnit")).toDouble()));
    d.click(SimKey::Enter);
    QCOMPARE(d.field(QStringLiteral("longUnit")).toDouble(), 0.1);
    QCOMPARE(d.helpTitle(), QStringLiteral("Longitude"));
    QVERIFY(d.helpText().endsWith(SimHelp::SIMULATION_NOTE));
}

void TestSimSiteEntry::leftSoftKeyReturnsToTheMapShownLast_data()
{
    QTest::addColumn<QVariant>("mapNav2"); // invalid: unset
    QTest::addColumn<int>("screen");
    QTest::newRow("world") << QVariant(QStringLiteral("world")) << 185;
    QTest::newRow("lower 48") << QVariant(QStringLiteral("lower48")) << 186;
    QTest::newRow("canada") << QVariant(QStringLiteral("canada")) << 187;
    QTest::newRow("alaska") << QVariant(QStringLiteral("alaska")) << 188;
    QTest::newRow("hawaii") << QVariant(QStringLiteral("hawaii")) << 189;
    QTest::newRow("empty: hawaii") << QVariant(QString()) << 189;
    QTest::newRow("any other: hawaii") << QVariant(QStringLiteral("World")) << 189;
    QTest::newRow("unset: hawaii") << QVariant() << 189;
}

void TestSimSiteEntry::leftSoftKeyReturnsToTheMapShownLast()
{
    QFETCH(QVariant, mapNav2);
    QFETCH(int, screen);
    PanelSimulatorDriver d;
    siteFrom(d, 47.69, 122.34);
    QVERIFY(d.goTo(QStringLiteral("locate"), SCENE_1));
    QVERIFY(d.setField(QStringLiteral("mapNav2"), mapNav2));
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), screen);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimSiteEntry::enterLeadsOnWhateverTheValues()
{
    for (double value : {47.69, -91.0, std::nan("")}) {
        PanelSimulatorDriver d;
        siteFrom(d, value, value);
        QVERIFY(d.goTo(QStringLiteral("locate"), SCENE_1));
        d.click(SimKey::Enter);
        QCOMPARE(d.currentScreen(), 194);
        d.click(SimKey::Enter);
        QCOMPARE(d.currentScreen(), 198);
        d.click(SimKey::Enter);
        QCOMPARE(d.currentScreen(), 202); // the first battery chemistry screen
        QVERIFY(d.sim().problems().isEmpty());
    }
}

void TestSimSiteEntry::keysLeaveTheCoordinatesAsTheyAre()
{
    struct Case
    {
        const char *from;
        SimKey key;
        int to;
    };
    const Case cases[] = {
        {"long", SimKey::SoftLeft, 193},   {"sunCalc", SimKey::SoftLeft, 194}, {"locate", SimKey::MainMenu, 772},
        {"long", SimKey::Status, 1283},    {"sunCalc", SimKey::MainMenu, 772}, {"sunCalc", SimKey::Status, 1283},
        {"locate", SimKey::SoftRight, 193}, {"locate", SimKey::ArrowLeft, 193}, {"long", SimKey::ArrowRight, 194},
        {"sunCalc", SimKey::Up, 198},       {"sunCalc", SimKey::SoftRight, 198}, {"sunCalc", SimKey::ArrowLeft, 198},
    };
    for (const Case &c : cases) {
        PanelSimulatorDriver d;
        siteFrom(d, 45.53, 122.67);
        QVERIFY(d.goTo(QLatin1String(c.from), SCENE_1));
        d.click(c.key);
        d.tick(2);
        QCOMPARE(d.currentScreen(), c.to);
        QCOMPARE(fieldText(d, "lat"), QStringLiteral("45.53"));
        QCOMPARE(fieldText(d, "long"), QStringLiteral("122.67"));
        QVERIFY(d.sim().problems().isEmpty());
    }
}

void TestSimSiteEntry::leavingAHeldKeyStopsTheRepeat()
{
    PanelSimulatorDriver d;
    siteFrom(d, 45.0, 122.0);
    QVERIFY(d.goTo(QStringLiteral("locate"), SCENE_1));
    d.press(SimKey::Up);
    d.tick(3);
    d.leave(SimKey::Up);
    d.tick(4);
    QCOMPARE(d.text(QStringLiteral("lat_txt")), QStringLiteral("45.3"));
    d.press(SimKey::Up);
    d.tick(2);
    d.release(SimKey::Up);
    d.tick(2);
    QCOMPARE(d.text(QStringLiteral("lat_txt")), QStringLiteral("45.5"));
}

void TestSimSiteEntry::sunComputationInTheOrderGiven()
{
    // The world map's start on 1 January 2011.
    const SimSunTimes::Day d = SimSunTimes::compute(QDate(2011, 1, 1), 47.69, 122.34);
    QCOMPARE(d.n, 1.0);
    QCOMPARE(d.Y, 0.0);
    QCOMPARE(QString::number(d.eqTime, 'f', 3), QStringLiteral("-2.903"));
    QCOMPARE(QString::number(d.decl, 'f', 6), QStringLiteral("-0.402448"));
    QCOMPARE(QString::number(d.zOffset, 'f', 3), QStringLiteral("12.263"));
    QCOMPARE(QString::number(d.ha, 'f', 6), QStringLiteral("4.243277"));
    QCOMPARE(QString::number(d.solarNoon, 'f', 6), QStringLiteral("12.204384"));
    QCOMPARE(QString::number(d.sunRise, 'f', 6), QStringLiteral("7.961107"));
    QCOMPARE(QString::number(d.sunSet, 'f', 6), QStringLiteral("16.447661"));
    QCOMPARE(SimSunTimes::convertToTime(Sim::numberText(d.sunRise)), QStringLiteral("07:57"));
    QCOMPARE(SimSunTimes::convertToTime(Sim::numberText(d.sunSet)), QStringLiteral("16:26"));

    // Where the sun stays up or down, neither time exists.
    const SimSunTimes::Day polar = SimSunTimes::compute(QDate(2011, 6, 21), 70, 20);
    QVERIFY(std::isnan(polar.ha) && std::isnan(polar.sunRise) && std::isnan(polar.sunSet));
    QVERIFY(!std::isnan(polar.solarNoon));
    // At a pole too: its cosine is not quite zero.
    QVERIFY(std::isnan(SimSunTimes::compute(QDate(2011, 3, 20), 90, 0).sunRise));
    QVERIFY(std::isnan(SimSunTimes::compute(QDate(2011, 3, 20), -90, 0).sunSet));
    // The nominal zones are 15 degrees wide: 7.5 west lies in the zone of 15.
    QCOMPARE(SimSunTimes::compute(QDate(2011, 1, 1), 0, 7.5).zOffset + SimSunTimes::compute(QDate(2011, 1, 1), 0, 0).eqTime,
             -30.0);
    QCOMPARE(SimSunTimes::compute(QDate(2011, 1, 1), 0, -7.5).zOffset + SimSunTimes::compute(QDate(2011, 1, 1), 0, 0).eqTime,
             -30.0);
}

void TestSimSiteEntry::leapYearsAreEveryFourth_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("n");
    QTest::newRow("1 March 2012") << QDate(2012, 3, 1) << 61.0;
    QTest::newRow("1 March 2011") << QDate(2011, 3, 1) << 60.0;
    QTest::newRow("31 December 2011") << QDate(2011, 12, 31) << 365.0;
    QTest::newRow("31 December 2012") << QDate(2012, 12, 31) << 366.0;
    QTest::newRow("1 March 2100, counted as a leap year") << QDate(2100, 3, 1) << 61.0;
    QTest::newRow("28 February 2011") << QDate(2011, 2, 28) << 59.0;
}

void TestSimSiteEntry::leapYearsAreEveryFourth()
{
    QFETCH(QDate, date);
    QFETCH(double, n);
    QCOMPARE(SimSunTimes::compute(date, 47.69, 122.34).n, n);
}

void TestSimSiteEntry::convertToTime_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("time");
    QTest::newRow("whole") << "12" << "12:00";
    QTest::newRow("half") << "7.5" << "07:30";
    QTest::newRow("quarter") << "7.25" << "07:15";
    QTest::newRow("a twentieth") << "16.05" << "16:03";
    QTest::newRow("a tenth") << "6.1" << "06:06";
    QTest::newRow("just short of the hour") << "7.999" << "07:59";
    QTest::newRow("many digits, cut") << "7.961106630179143" << "07:57";
    QTest::newRow("digits that a double would round up") << "7.99999999999999999999" << "07:59";
    QTest::newRow("just before midnight") << "-0.5" << "00:30";
    QTest::newRow("not a number") << "NaN" << "NaN:Na";
    QTest::newRow("no number at all") << "" << "NaN:Na";
    QTest::newRow("not a plain number") << "1e3" << "NaN:Na";
}

void TestSimSiteEntry::convertToTime()
{
    QFETCH(QString, hours);
    QFETCH(QString, time);
    QCOMPARE(SimSunTimes::convertToTime(hours), time);
}

void TestSimSiteEntry::clockTextWrapsIntoTheDay_data()
{
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("time");
    QTest::newRow("inside the day, unchanged") << 16.447660805154193 << "16:26";
    QTest::newRow("midnight") << 0.0 << "00:00";
    QTest::newRow("a sunrise before midnight") << -0.40038155797638275 << "23:35";
    QTest::newRow("a sunset after midnight") << 24.444620876228498 << "00:26";
    QTest::newRow("not a number") << std::nan("") << "NaN:Na";
}

void TestSimSiteEntry::clockTextWrapsIntoTheDay()
{
    QFETCH(double, hours);
    QFETCH(QString, time);
    QCOMPARE(SimSunTimes::clockText(hours), time);
}

void TestSimSiteEntry::sunriseScreenAtFixedDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("long_");
    QTest::addColumn<QString>("rise");
    QTest::addColumn<QString>("set");
    QTest::newRow("world start, 1 January 2011") << QDate(2011, 1, 1) << 47.69 << 122.34 << "07:57" << "16:26";
    QTest::newRow("world start, 21 June 2011") << QDate(2011, 6, 21) << 47.69 << 122.34 << "04:10" << "20:10";
    QTest::newRow("world start, 1 March 2012") << QDate(2012, 3, 1) << 47.69 << 122.34 << "06:50" << "17:53";
    QTest::newRow("world start, 1 March 2011") << QDate(2011, 3, 1) << 47.69 << 122.34 << "06:52" << "17:52";
    QTest::newRow("0, 0 on 21 December 2011") << QDate(2011, 12, 21) << 0.0 << 0.0 << "05:54" << "18:01";
    QTest::newRow("south and east, 21 June 2011") << QDate(2011, 6, 21) << -33.9 << -151.2 << "06:59" << "16:53";
    QTest::newRow("65 N, 21 June 2011") << QDate(2011, 6, 21) << 65.0 << 20.0 << "01:19" << "23:23";
    QTest::newRow("midnight sun at 66.5 N") << QDate(2011, 6, 21) << 66.5 << 20.0 << "NaN:Na" << "NaN:Na";
    QTest::newRow("midnight sun at 70 N") << QDate(2011, 6, 21) << 70.0 << 20.0 << "NaN:Na" << "NaN:Na";
    QTest::newRow("polar night at 70 N") << QDate(2011, 12, 21) << 70.0 << 20.0 << "NaN:Na" << "NaN:Na";
    QTest::newRow("sunrise the evening before") << QDate(2011, 6, 21) << 65.7 << -7.4 << "23:35" << "23:27";
    QTest::newRow("sunset after midnight") << QDate(2011, 6, 21) << 65.7 << 7.4 << "00:35" << "00:26";
}

void TestSimSiteEntry::sunriseScreenAtFixedDates()
{
    QFETCH(QDate, date);
    QFETCH(double, lat);
    QFETCH(double, long_);
    QFETCH(QString, rise);
    QFETCH(QString, set);
    PanelSimulatorDriver d;
    siteFrom(d, lat, long_);
    d.setNow(QDateTime(date, QTime(13, 30)));
    QVERIFY(d.goTo(QStringLiteral("long"), SCENE_1));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 198);
    QCOMPARE(d.text(QStringLiteral("rise_txt")), rise);
    QCOMPARE(d.text(QStringLiteral("set_txt")), set);
    QVERIFY(d.lcdLines().at(1).contains(rise));
    QVERIFY(d.lcdLines().at(2).contains(set));
    QCOMPARE(d.field(QStringLiteral("myYear")).toDouble(), double(date.year()));
    QCOMPARE(d.field(QStringLiteral("myMonth")).toDouble(), double(date.month()));
    QCOMPARE(d.field(QStringLiteral("myDay")).toDouble(), double(date.day()));
    QVERIFY(d.helpText().endsWith(SimHelp::SIMULATION_NOTE));
    // The keys work as usual, times or none.
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 194);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimSiteEntry::theDateIsReadOnceAtEntryAndOnlyTheDate()
{
    PanelSimulatorDriver d;
    siteFrom(d, 47.69, 122.34);
    // The clock offsets and the hour of the day play no part.
    d.setField(QStringLiteral("varDays"), 200.0);
    d.setField(QStringLiteral("varHours"), 13.0);
    d.setNow(QDateTime(QDate(2011, 1, 1), QTime(23, 59, 59)));
    QVERIFY(d.goTo(QStringLiteral("sunCalc"), SCENE_1));
    QCOMPARE(d.text(QStringLiteral("rise_txt")), QStringLiteral("07:57"));
    QCOMPARE(d.field(QStringLiteral("n")).toDouble(), 1.0);
    // Midnight passes while the screen is shown: the times stay.
    d.setNow(QDateTime(QDate(2011, 6, 21), QTime(0, 0, 1)));
    d.tick(30);
    QCOMPARE(d.text(QStringLiteral("rise_txt")), QStringLiteral("07:57"));
    QCOMPARE(d.text(QStringLiteral("set_txt")), QStringLiteral("16:26"));
    // Entering again works them out again.
    d.click(SimKey::SoftLeft);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 198);
    QCOMPARE(d.text(QStringLiteral("rise_txt")), QStringLiteral("04:10"));
    QCOMPARE(d.text(QStringLiteral("set_txt")), QStringLiteral("20:10"));
    QCOMPARE(d.field(QStringLiteral("n")).toDouble(), 172.0);
}

QTEST_MAIN(TestSimSiteEntry)
#include "tst_SimSiteEntry.moc"
