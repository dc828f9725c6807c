#include <QtTest>

#include <cmath>

#include "simulator/rules/SimAux.h"

Q_DECLARE_METATYPE(SimAux::Group)
Q_DECLARE_METATYPE(SimAux::Caller)
Q_DECLARE_METATYPE(SimStepDirection)

namespace {

using SimAux::Group;
constexpr auto UP = SimStepDirection::Up;
constexpr auto DOWN = SimStepDirection::Down;

QString shown(double value)
{
    return Sim::numberText(value);
}

} // namespace

// The aux outputs' rules alone: callers, groups and every kind of step.
class TestSimAux : public QObject
{
    Q_OBJECT

private slots:
    void callerOfTheSelectors_data();
    void callerOfTheSelectors();
    void groupsOfTheModes_data();
    void groupsOfTheModes();
    void pairSteps_data();
    void pairSteps();
    void everyVoltStepIsOneTenth_data();
    void everyVoltStepIsOneTenth();
    void offsetAndWidthSteps_data();
    void offsetAndWidthSteps();
};

void TestSimAux::callerOfTheSelectors_data()
{
    QTest::addColumn<QVariant>("auxNav"); // invalid: no text at all
    QTest::addColumn<SimAux::Caller>("caller");
    QTest::newRow("main menu") << QVariant("yes") << SimAux::Caller::MainMenu;
    QTest::newRow("hydro") << QVariant("hydro") << SimAux::Caller::Hydro;
    QTest::newRow("solar") << QVariant("4setUp") << SimAux::Caller::Solar;
    QTest::newRow("empty") << QVariant("") << SimAux::Caller::Wind;
    QTest::newRow("absent") << QVariant() << SimAux::Caller::Wind;
    QTest::newRow("wind, never stored") << QVariant("wind") << SimAux::Caller::Wind;
    QTest::newRow("case counts") << QVariant("Yes") << SimAux::Caller::Wind;
}

void TestSimAux::callerOfTheSelectors()
{
    QFETCH(QVariant, auxNav);
    QFETCH(SimAux::Caller, caller);
    const Sim::Text flag = auxNav.isValid() ? Sim::Text(auxNav.toString()) : Sim::Text();
    QCOMPARE(SimAux::callerOf(flag), caller);
}

void TestSimAux::groupsOfTheModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Group>("group");
    QTest::addColumn<QString>("heading");
    const QString diversion = QStringLiteral("OFF AND ON V FOR DIVERSION");
    const QString relative = QStringLiteral("OFFSET RELATIVE TO STAGE V");
    for (const char *name : {"DIVERSION SLW+", "DIVERSION SLW-", "DIVERT DGTL F+", "DIVERT DGTL F-"})
        QTest::newRow(name) << name << Group::Diversion << diversion;
    for (const char *name : {"BAT DIV V REL+", "BAT DIV V REL-"})
        QTest::newRow(name) << name << Group::Relative << relative;
    for (const char *name : {"PV V TRIGGER +", "PV V TRIGGER -", "PV IN TRIG +", "PV IN TRIG -"})
        QTest::newRow(name) << name << Group::PvTrigger << diversion;
    for (const char *name : {"GEN STOP +", "MANUAL ON-OFF", "TOGGLE TEST", "BULK +", "diversion slw+", ""})
        QTest::newRow(name) << name << Group::None << QString();
}

void TestSimAux::groupsOfTheModes()
{
    QFETCH(QString, mode);
    QFETCH(Group, group);
    QFETCH(QString, heading);
    QCOMPARE(SimAux::groupOf(mode), group);
    QCOMPARE(SimAux::heading(group), heading);
    QCOMPARE(SimAux::groupOf(std::nullopt), Group::None);
}

void TestSimAux::pairSteps_data()
{
    QTest::addColumn<Group>("group");
    QTest::addColumn<bool>("low"); // the low value steps, else the high one
    QTest::addColumn<SimStepDirection>("direction");
    QTest::addColumn<double>("lowBefore");
    QTest::addColumn<double>("highBefore");
    QTest::addColumn<QString>("after"); // low, high

    const auto row = [](const char *name, Group g, bool low, SimStepDirection d, double l, double h, const char *a) {
        QTest::newRow(name) << g << low << d << l << h << QString::fromLatin1(a);
    };
    // Diversion: the high value stays at least a tenth above the low one.
    row("diversion low up from the start is held under high", Group::Diversion, true, UP, 8, 8.1, "8 8.1");
    row("diversion low up to one tenth under high", Group::Diversion, true, UP, 9.9, 10.1, "10 10.1");
    row("diversion low up two tenths under high", Group::Diversion, true, UP, 10, 10.2, "10.1 10.2");
    row("diversion low up on a sum off the grid", Group::Diversion, true, UP, 16.1, 20, "16.2 20");
    row("diversion low down at its bound", Group::Diversion, true, DOWN, 8, 8.1, "8 8.1");
    row("diversion low down", Group::Diversion, true, DOWN, 8.1, 9, "8 9");
    row("diversion low reaches 309.9 at most", Group::Diversion, true, UP, 309.9, 310, "309.9 310");
    row("diversion high down is held over low", Group::Diversion, false, DOWN, 8, 8.1, "8 8.1");
    row("diversion high down to one tenth over low", Group::Diversion, false, DOWN, 16.1, 16.3, "16.1 16.2");
    row("diversion high up at its bound", Group::Diversion, false, UP, 8, 310, "8 310");
    row("diversion high up to its bound", Group::Diversion, false, UP, 8, 309.9, "8 310");
    // Relative: a value that reaches its partner pushes it two tenths on.
    row("relative low up, no push", Group::Relative, true, UP, 0, 0.2, "0.1 0.2");
    row("relative low up pushes high", Group::Relative, true, UP, 0.1, 0.2, "0.2 0.4");
    row("relative push lands on tenths", Group::Relative, true, UP, 0, 0.1, "0.1 0.3");
    row("relative low up from a negative tenth", Group::Relative, true, UP, -0.3, 5, "-0.2 5");
    row("relative low up to zero", Group::Relative, true, UP, -0.1, 5, "0 5");
    row("relative low to its bound pushes past it", Group::Relative, true, UP, 29.9, 30, "30 30.2");
    row("relative high up comes back to its bound", Group::Relative, false, UP, 30, 30.2, "30 30");
    row("relative low at its bound pushes nothing", Group::Relative, true, UP, 30, 30, "30 30");
    row("relative low down, no pull", Group::Relative, true, DOWN, 0.1, 0.2, "0 0.2");
    row("relative high down pulls low", Group::Relative, false, DOWN, 0.3, 0.4, "0.1 0.3");
    row("relative high to its bound pulls past it", Group::Relative, false, DOWN, -30, -29.9, "-30.2 -30");
    row("relative low down comes back to its bound", Group::Relative, true, DOWN, -30.2, -30, "-30 -30");
    row("relative high up, no push", Group::Relative, false, UP, 0, 0.2, "0 0.3");
    // PV trigger: the low value is fixed, the high one runs 0 to 310.
    row("trigger low up changes nothing", Group::PvTrigger, true, UP, 6, 0, "6 0");
    row("trigger low down changes nothing", Group::PvTrigger, true, DOWN, 6, 0, "6 0");
    row("trigger high down at zero", Group::PvTrigger, false, DOWN, 6, 0, "6 0");
    row("trigger high up", Group::PvTrigger, false, UP, 6, 0, "6 0.1");
    row("trigger high up at its bound", Group::PvTrigger, false, UP, 6, 310, "6 310");
    row("no group changes nothing", Group::None, false, UP, 1, 2, "1 2");
}

void TestSimAux::pairSteps()
{
    QFETCH(Group, group);
    QFETCH(bool, low);
    QFETCH(SimStepDirection, direction);
    QFETCH(double, lowBefore);
    QFETCH(double, highBefore);
    QFETCH(QString, after);
    const SimAux::Limits limits;
    const SimAux::Pair before{lowBefore, highBefore};
    const SimAux::Pair stepped = low ? SimAux::stepLow(group, before, direction, limits)
                                     : SimAux::stepHigh(group, before, direction, limits);
    QCOMPARE(shown(stepped.low) + QLatin1Char(' ') + shown(stepped.high), after);
}

void TestSimAux::everyVoltStepIsOneTenth_data()
{
    QTest::addColumn<Group>("group");
    QTest::addColumn<bool>("low");
    QTest::addColumn<int>("fromTenths"); // every start on the way, one step each
    QTest::addColumn<int>("toTenths");
    QTest::newRow("diversion low") << Group::Diversion << true << 81 << 3097;
    QTest::newRow("diversion high") << Group::Diversion << false << 82 << 3099;
    QTest::newRow("relative low") << Group::Relative << true << -299 << 299;
    QTest::newRow("relative high") << Group::Relative << false << -299 << 299;
    QTest::newRow("trigger high") << Group::PvTrigger << false << 1 << 3099;
}

// Each start on the range, stepped once each way, lands on the very next
// tenth, as the text a user reads: 16.1 rises to 16.2, never 16.3.
void TestSimAux::everyVoltStepIsOneTenth()
{
    QFETCH(Group, group);
    QFETCH(bool, low);
    QFETCH(int, fromTenths);
    QFETCH(int, toTenths);
    const SimAux::Limits limits;
    const auto tenths = [](int n) { return QString::number(n / 10.0, 'f', 1); };
    const auto addZero = [](double v) { return Sim::addZero(v, QStringLiteral("0")); };
    for (int n = fromTenths; n <= toTenths; ++n) {
        const double value = n / 10.0;
        // The partner two tenths away, out of reach of a push.
        const SimAux::Pair up = low ? SimAux::stepLow(group, {value, value + 0.5}, UP, limits)
                                    : SimAux::stepHigh(group, {value - 0.5, value}, UP, limits);
        const SimAux::Pair down = low ? SimAux::stepLow(group, {value, value + 0.5}, DOWN, limits)
                                      : SimAux::stepHigh(group, {value - 0.5, value}, DOWN, limits);
        QCOMPARE(addZero(low ? up.low : up.high), tenths(n + 1));
        QCOMPARE(addZero(low ? down.low : down.high), tenths(n - 1));
    }
}

void TestSimAux::offsetAndWidthSteps_data()
{
    QTest::addColumn<bool>("width");
    QTest::addColumn<SimStepDirection>("direction");
    QTest::addColumn<double>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("offset up from zero") << false << UP << 0.0 << "0.1";
    QTest::newRow("offset down from zero") << false << DOWN << 0.0 << "-0.1";
    QTest::newRow("offset up to zero, not minus zero") << false << UP << -0.1 << "0";
    QTest::newRow("offset up off the grid") << false << UP << 16.1 << "16.2";
    QTest::newRow("offset up to its bound") << false << UP << 29.9 << "30";
    QTest::newRow("offset up at its bound") << false << UP << 30.0 << "30";
    QTest::newRow("offset down at its bound") << false << DOWN << -30.0 << "-30";
    QTest::newRow("width up") << true << UP << 1.0 << "2";
    QTest::newRow("width up at its bound") << true << UP << 5.0 << "5";
    QTest::newRow("width down at its bound") << true << DOWN << 1.0 << "1";
    QTest::newRow("width down") << true << DOWN << 5.0 << "4";
}

void TestSimAux::offsetAndWidthSteps()
{
    QFETCH(bool, width);
    QFETCH(SimStepDirection, direction);
    QFETCH(double, before);
    QFETCH(QString, after);
    const double stepped =
        width ? SimAux::stepWhole(before, direction, SimAux::WIDTH_MIN, SimAux::WIDTH_MAX, SimAux::WIDTH_UNIT)
              : SimAux::stepVolts(before, direction, SimAux::OFFSET_MIN, SimAux::OFFSET_MAX, SimAux::OFFSET_UNIT);
    QCOMPARE(shown(stepped), after);
    QVERIFY(!std::signbit(stepped) || stepped < 0);
}

QTEST_GUILESS_MAIN(TestSimAux)
#include "tst_SimAux.moc"
