#include <QtTest>

#include "SimFixtures.h"
#include "simulator/screens/ScreensPanelClock.h"

using namespace SimFixtures;

namespace {

constexpr double NaN = Sim::UNSET;

QDateTime at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// "hh:mm:ss MM/DD/YYYY" of a face.
QString shown(const PanelClock::Face &f)
{
    return QStringLiteral("%1:%2:%3 %4/%5/%6").arg(f.hour, f.minute, f.second, f.month, f.day, f.year);
}

// A clock screen of the test: its art places the panel clock; ENTER shows a
// data-saved popup as the clock screens do when reached from the panel menu.
void registerClockScreen(SimRegistry &r)
{
    registerPanelClock(r);
    r.handler(QStringLiteral("myEnter12"), [](PanelSimulator &s, const SimEvent &) { s.showDataSaved(); });
    r.script(171, [](PanelSimulator &s) {
        commonShape(s);
        s.bindKey(SimKey::Enter, SimInput::Click, QStringLiteral("myEnter12"));
    });
    SimScreenArt a = art(QStringLiteral("12"));
    PanelClock::place(a, 2, 0);
    r.art(171, a);
}

} // namespace

Q_DECLARE_METATYPE(PanelClock::Offsets)

// The panel clock's carries and roll-overs, the clock playing by itself on
// the screens that place it, and the data-saved popups.
class TestSimPanelClock : public QObject
{
    Q_OBJECT

private slots:
    void shiftsLikeACalendarClock_data();
    void shiftsLikeACalendarClock();
    void playsOnTheScreensThatPlaceIt();
    void onlyReads();
    void twoEntersGiveTwoPopups();
};

void TestSimPanelClock::shiftsLikeACalendarClock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<PanelClock::Offsets>("offsets");
    QTest::addColumn<QString>("face");
    using O = PanelClock::Offsets;
    // Offsets: seconds, minutes, hours, months, days, years.
    QTest::newRow("none") << at(2011, 5, 3, 9, 4, 7) << O{} << "09:04:07 05/03/2011";
    QTest::newRow("seconds carry into minutes and hours")
        << at(2011, 5, 3, 10, 59, 50) << O{15, 0, 0, 0, 0, 0} << "11:00:05 05/03/2011";
    QTest::newRow("minutes borrow from the hours")
        << at(2011, 5, 3, 10, 20, 0) << O{0, -45, 0, 0, 0, 0} << "09:35:00 05/03/2011";
    QTest::newRow("hours before midnight keep today's date")
        << at(2011, 5, 3, 0, 10, 0) << O{0, 0, -1, 0, 0, 0} << "23:10:00 05/03/2011";
    QTest::newRow("an hour past midnight keeps the date")
        << at(2011, 5, 3, 23, 30, 0) << O{0, 0, 1, 0, 0, 0} << "00:30:00 05/03/2011";
    QTest::newRow("a day of seconds shows the same time")
        << at(2011, 5, 3, 8, 0, 0) << O{86400 + 61, 0, 0, 0, 0, 0} << "08:01:01 05/03/2011";
    QTest::newRow("25 hours") << at(2011, 5, 3, 8, 0, 0) << O{0, 0, 25, 0, 0, 0} << "09:00:00 05/03/2011";
    QTest::newRow("31 January plus a month") << at(2011, 1, 31) << O{0, 0, 0, 1, 0, 0} << "12:00:00 03/03/2011";
    QTest::newRow("31 January plus a month, leap year")
        << at(2012, 1, 31) << O{0, 0, 0, 1, 0, 0} << "12:00:00 03/02/2012";
    QTest::newRow("31 March minus a month") << at(2011, 3, 31) << O{0, 0, 0, -1, 0, 0} << "12:00:00 03/03/2011";
    QTest::newRow("31 March minus a month, leap year")
        << at(2012, 3, 31) << O{0, 0, 0, -1, 0, 0} << "12:00:00 03/02/2012";
    QTest::newRow("December plus a month") << at(2011, 12, 15) << O{0, 0, 0, 1, 0, 0} << "12:00:00 01/15/2012";
    QTest::newRow("January minus a month") << at(2011, 1, 15) << O{0, 0, 0, -1, 0, 0} << "12:00:00 12/15/2010";
    QTest::newRow("25 months back") << at(2011, 1, 15) << O{0, 0, 0, -25, 0, 0} << "12:00:00 12/15/2008";
    QTest::newRow("a day past April shows April")
        << at(2011, 4, 30) << O{0, 0, 0, 0, 1, 0} << "12:00:00 04/01/2011";
    QTest::newRow("31 days past 30 April") << at(2011, 4, 30) << O{0, 0, 0, 0, 31, 0} << "12:00:00 04/31/2011";
    QTest::newRow("a day past December moves the year")
        << at(2011, 12, 31) << O{0, 0, 0, 0, 1, 0} << "12:00:00 12/01/2012";
    QTest::newRow("a day before 1 March, leap year")
        << at(2012, 3, 1) << O{0, 0, 0, 0, -1, 0} << "12:00:00 03/29/2012";
    QTest::newRow("29 February plus a year shows the day first")
        << at(2012, 2, 29) << O{0, 0, 0, 0, 0, 1} << "12:00:00 02/29/2013";
    QTest::newRow("a year before 1000") << at(2011, 5, 3) << O{0, 0, 0, 0, 0, -1500} << "12:00:00 05/03/511";
    QTest::newRow("seconds unset") << at(2011, 5, 3, 9, 4, 7) << O{NaN, 0, 0, 0, 0, 0} << "NaN:NaN:NaN 05/03/2011";
    QTest::newRow("minutes unset") << at(2011, 5, 3, 9, 4, 7) << O{0, NaN, 0, 0, 0, 0} << "NaN:NaN:07 05/03/2011";
    QTest::newRow("hours unset") << at(2011, 5, 3, 9, 4, 7) << O{0, 0, NaN, 0, 0, 0} << "NaN:04:07 05/03/2011";
    QTest::newRow("months unset") << at(2011, 5, 3, 9, 4, 7) << O{0, 0, 0, NaN, 0, 0} << "09:04:07 NaN/NaN/NaN";
    QTest::newRow("days unset") << at(2011, 5, 3, 9, 4, 7) << O{0, 0, 0, 0, NaN, 0} << "09:04:07 05/NaN/NaN";
    QTest::newRow("years unset") << at(2011, 5, 3, 9, 4, 7) << O{0, 0, 0, 0, 0, NaN} << "09:04:07 05/03/NaN";
    QTest::newRow("beyond a hundred million days")
        << at(2011, 5, 3) << O{0, 0, 0, 0, 1e8, 0} << "12:00:00 05/NaN/NaN";
    QTest::newRow("a huge year") << at(2011, 5, 3) << O{0, 0, 0, 0, 0, 1e300} << "12:00:00 05/03/NaN";
    QTest::newRow("infinite seconds") << at(2011, 5, 3) << O{qInf(), 0, 0, 0, 0, 0} << "NaN:NaN:NaN 05/03/2011";
    QTest::newRow("fractions are cut") << at(2011, 5, 3, 9, 4, 7) << O{2.9, -1.9, 0, 0, 0, 0} << "09:02:09 05/03/2011";
}

void TestSimPanelClock::shiftsLikeACalendarClock()
{
    QFETCH(QDateTime, now);
    QFETCH(PanelClock::Offsets, offsets);
    QFETCH(QString, face);
    QCOMPARE(shown(PanelClock::read(now, offsets)), face);
}

void TestSimPanelClock::playsOnTheScreensThatPlaceIt()
{
    PanelSimulatorDriver d(with(registerClockScreen));
    PanelSimulator &s = d.sim();
    s.state().varSeconds = s.state().varMinutes = s.state().varHours = s.state().varMonths = s.state().varDays = s.state().varYears = 0;
    d.setNow(at(2011, 12, 31, 23, 59, 58));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    // Shown with its screen, then read afresh at every refresh.
    QCOMPARE(d.lcdLines().at(2), QStringLiteral("23:59:58 12/31/2011"));
    d.setNow(at(2011, 12, 31, 23, 59, 59));
    s.state().varSeconds = 1;
    d.tick();
    QCOMPARE(d.lcdLines().at(2), QStringLiteral("00:00:00 12/31/2011"));
    s.state().varDays = 1;
    d.tick();
    QCOMPARE(d.text(PanelClock::DAY), QStringLiteral("01"));
    QCOMPARE(d.text(PanelClock::YEAR), QStringLiteral("2012"));
    // Screens that do not place it show nothing of it.
    d.goTo(1, QStringLiteral("Scene 15"));
    d.tick();
    QVERIFY(!s.shows(PanelClock::CLIP));
    QCOMPARE(d.text(PanelClock::HOUR), QString());
}

void TestSimPanelClock::onlyReads()
{
    PanelSimulatorDriver d(with(registerClockScreen));
    PanelSimulator &s = d.sim();
    s.state().varSeconds = s.state().varMinutes = 0;
    s.state().varHours = 3;
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    const QStringList names = SimState::fieldNames();
    QVariantList before;
    for (const QString &name : names)
        before.append(d.field(name));
    d.tick(5);
    QCOMPARE(d.text(PanelClock::HOUR), QStringLiteral("15")); // the driver's noon, plus 3
    QCOMPARE(d.text(PanelClock::MONTH), QStringLiteral("NaN")); // varMonths was never set
    for (int i = 0; i < names.size(); ++i) {
        const QVariant now = d.field(names[i]);
        const bool bothNaN = now.typeId() == QMetaType::Double && before[i].typeId() == QMetaType::Double
            && std::isnan(now.toDouble()) && std::isnan(before[i].toDouble());
        QVERIFY2(bothNaN || now == before[i], qPrintable(names[i]));
    }
}

void TestSimPanelClock::twoEntersGiveTwoPopups()
{
    PanelSimulatorDriver d(with(registerClockScreen));
    PanelSimulator &s = d.sim();
    s.state().backlite = 0.4;
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    d.click(SimKey::Enter);
    d.tick(5);
    d.click(SimKey::Enter);
    QCOMPARE(d.popupCount(), 2);
    QCOMPARE(d.currentScreen(), 171); // ENTER stays on its screen
    d.tick();
    s.state().backlite = 1;
    d.tick();
    QCOMPARE(s.display().popups.at(0).overlayAlpha, 0.4);
    QCOMPARE(s.display().popups.at(1).overlayAlpha, 0.4); // kept from its first step
    d.tick(37 - 8); // the first popup has taken 37 steps, its first in the frame it came in
    QCOMPARE(d.popupCount(), 2);
    d.tick(); // the first popup's 38th step
    QCOMPARE(d.popupCount(), 1);
    d.tick(4);
    QCOMPARE(d.popupCount(), 1);
    d.tick(); // the second's
    QCOMPARE(d.popupCount(), 0);
}

QTEST_GUILESS_MAIN(TestSimPanelClock)
#include "tst_SimPanelClock.moc"
