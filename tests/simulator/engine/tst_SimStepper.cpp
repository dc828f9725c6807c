#include <QtTest>

#include "SimFixtures.h"
#include "simulator/rules/SimRounding.h"
#include "simulator/engine/SimStepper.h"

using namespace SimFixtures;

namespace {

const QString FIELD = QStringLiteral("myText_txt");
using Dir = SimStepDirection;
using Order = SimStepper::Order;

// An editing screen of the test, 171 with tag 12: `batVolts` between the
// generic bounds, shown in its value field; up and down are hold keys.
void registerEditingScreen(SimRegistry &r, SimStepper stepper, double start = 8)
{
    r.script(171, [start](PanelSimulator &s) {
        commonShape(s);
        s.state().myMin = 0;
        s.state().myMax = 10;
        s.state().myUnit = 4;
        s.state().batVolts = start;
        s.setText(FIELD, Sim::numberText(s.state().batVolts));
        s.bindKey(SimKey::Up, SimInput::Press, QStringLiteral("mouseDownHandler12"));
        s.bindKey(SimKey::Down, SimInput::Press, QStringLiteral("mouseDownHandler13"));
    });
    r.art(171, art(QStringLiteral("12")));
    r.hold(SimHold::standard(QStringLiteral("12"), stepper, Dir::Up));
    r.hold(SimHold::standard(QStringLiteral("13"), stepper, Dir::Down));
}

SimStepper generic()
{
    return SimStepper(&SimState::batVolts, &SimState::myMin, &SimState::myMax, &SimState::myUnit).shownIn(FIELD);
}

} // namespace

Q_DECLARE_METATYPE(Dir)
Q_DECLARE_METATYPE(Order)

// The one step of the editing keys, repeated by hold keys once per display
// refresh and made once by press keys.
class TestSimStepper : public QObject
{
    Q_OBJECT

private slots:
    void stepRule_data();
    void stepRule();
    void holdOvershootsThenClamps();
    void stepThenClampNeverShowsBeyondTheBound();
    void holdStepsOncePerRefreshHeld();
    void releaseAwayFromTheKeyEndsTheHold();
    void holdNeverWritesIntoAScreenNoLongerShown();
    void boundsAreReadAtEveryStep();
    void rounding_data();
    void rounding();
    void pressKeyStepsOncePerPress();
    void unboundedStepperWithoutText();
};

void TestSimStepper::stepRule_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("bound");
    QTest::addColumn<double>("step");
    QTest::addColumn<Dir>("direction");
    QTest::addColumn<Order>("order");
    QTest::addColumn<double>("next");
    QTest::addColumn<bool>("clamped"); // set to the bound, not moved by the step
    QTest::newRow("up, room left") << 2.0 << 10.0 << 4.0 << Dir::Up << Order::TestFirst << 6.0 << false;
    QTest::newRow("up, less than a step below") << 8.0 << 10.0 << 4.0 << Dir::Up
                                   << Order::TestFirst << 12.0 << false;
    QTest::newRow("up, beyond the bound") << 12.0 << 10.0 << 4.0 << Dir::Up << Order::TestFirst << 10.0 << true;
    QTest::newRow("up, at the bound") << 10.0 << 10.0 << 4.0 << Dir::Up << Order::TestFirst << 10.0 << true;
    QTest::newRow("down, less than a step above") << 1.0 << 0.0 << 4.0 << Dir::Down
                                   << Order::TestFirst << -3.0 << false;
    QTest::newRow("down, below the bound") << -3.0 << 0.0 << 4.0 << Dir::Down << Order::TestFirst << 0.0 << true;
    QTest::newRow("step then clamp, up") << 8.0 << 10.0 << 4.0 << Dir::Up << Order::StepThenClamp << 10.0 << true;
    QTest::newRow("step then clamp, exactly on") << 6.0 << 10.0 << 4.0 << Dir::Up
                                   << Order::StepThenClamp << 10.0 << true;
    QTest::newRow("step then clamp, down") << 5.0 << 0.0 << 4.0 << Dir::Down << Order::StepThenClamp << 1.0 << false;
    QTest::newRow("step then clamp, down past") << 1.0 << 0.0 << 4.0 << Dir::Down << Order::StepThenClamp << 0.0 << true;
    QTest::newRow("no number stays so") << Sim::UNSET << 10.0 << 4.0 << Dir::Up
                                   << Order::TestFirst << Sim::UNSET << false;
}

void TestSimStepper::stepRule()
{
    QFETCH(double, value);
    QFETCH(double, bound);
    QFETCH(double, step);
    QFETCH(Dir, direction);
    QFETCH(Order, order);
    QFETCH(double, next);
    QFETCH(bool, clamped);
    bool setToBound = !clamped;
    const double result = SimStepper::next(value, bound, step, direction, order, &setToBound);
    QCOMPARE(setToBound, clamped);
    if (std::isnan(next))
        QVERIFY(std::isnan(result));
    else
        QCOMPARE(result, next);
}

void TestSimStepper::holdOvershootsThenClamps()
{
    PanelSimulatorDriver d(with([](SimRegistry &r) { registerEditingScreen(r, generic()); }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    d.press(SimKey::Up);
    d.tick();
    QCOMPARE(d.text(FIELD), QStringLiteral("12"));
    d.tick();
    QCOMPARE(d.text(FIELD), QStringLiteral("10"));
    // Held at the bound it is written again at every refresh.
    s.setText(FIELD, QString());
    d.tick();
    QCOMPARE(d.text(FIELD), QStringLiteral("10"));
    d.release(SimKey::Up);

    // A release between the two refreshes leaves the value past the bound.
    s.state().batVolts = 8;
    d.press(SimKey::Up);
    d.tick();
    d.release(SimKey::Up);
    d.tick(3);
    QCOMPARE(s.state().batVolts, 12.0);
    QCOMPARE(d.text(FIELD), QStringLiteral("12"));

    // The down key the same way at the lower bound.
    s.state().batVolts = 1;
    d.press(SimKey::Down);
    d.tick();
    QCOMPARE(d.text(FIELD), QStringLiteral("-3"));
    d.tick();
    QCOMPARE(d.text(FIELD), QStringLiteral("0"));
    d.release(SimKey::Down);
}

void TestSimStepper::stepThenClampNeverShowsBeyondTheBound()
{
    PanelSimulatorDriver d(with([](SimRegistry &r) { registerEditingScreen(r, generic().stepThenClamp()); }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    d.press(SimKey::Up);
    d.tick();
    QCOMPARE(d.text(FIELD), QStringLiteral("10"));
    d.tick();
    QCOMPARE(d.sim().state().batVolts, 10.0);
    d.release(SimKey::Up);
}

void TestSimStepper::holdStepsOncePerRefreshHeld()
{
    PanelSimulatorDriver d(with([](SimRegistry &r) { registerEditingScreen(r, generic(), 0); }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    s.state().myMax = 1000;
    d.press(SimKey::Up);
    d.release(SimKey::Up);
    d.tick(3);
    QCOMPARE(s.state().batVolts, 0.0);
    d.press(SimKey::Up);
    d.tick(7);
    d.release(SimKey::Up);
    QCOMPARE(s.state().batVolts, 28.0);
    QVERIFY(!s.isHolding());
    d.tick(2);
    QCOMPARE(s.state().batVolts, 28.0);
}

void TestSimStepper::releaseAwayFromTheKeyEndsTheHold()
{
    // The button comes up wherever the pointer is: the value stops where the
    // user let go instead of running on to its bound.
    PanelSimulatorDriver d(with([](SimRegistry &r) { registerEditingScreen(r, generic(), 0); }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    s.state().myMax = 1000;
    d.press(SimKey::Up);
    d.tick();
    d.leave(SimKey::Up); // no leave handler on this screen: the hold goes on
    d.tick();
    QCOMPARE(s.state().batVolts, 8.0);
    d.releaseOutside();
    QVERIFY(!s.isHolding());
    d.tick(5);
    QCOMPARE(s.state().batVolts, 8.0);
    QVERIFY(d.boundHandlers(SimKey::Up, SimInput::Release).isEmpty());

    // Released over another key: the same, and no click reaches either key.
    d.press(SimKey::Up);
    d.tick(2);
    d.release(SimKey::ArrowLeft);
    QVERIFY(!s.isHolding());
    d.tick(3);
    QCOMPARE(s.state().batVolts, 16.0);
}

void TestSimStepper::holdNeverWritesIntoAScreenNoLongerShown()
{
    PanelSimulatorDriver d(with([](SimRegistry &r) {
        registerEditingScreen(r, generic(), 0);
        // The next screen shows a field of the same name.
        r.script(172, [](PanelSimulator &s) {
            commonShape(s);
            s.setText(FIELD, QStringLiteral("other"));
        });
        r.art(172, art(QStringLiteral("12b")));
    }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    s.state().myMax = 1000;
    d.press(SimKey::Up);
    d.tick(2);
    d.releaseOutside();
    for (int screen : {172, 1283, 772}) {
        const SimScene *scene = SimTimeline::sceneOf(screen);
        d.goTo(screen - scene->first + 1, QString::fromLatin1(scene->name));
        d.tick(4);
        QCOMPARE(s.state().batVolts, 8.0);
        QVERIFY(!s.isHolding());
        if (screen == 172)
            QCOMPARE(d.text(FIELD), QStringLiteral("other"));
    }
    // Back on the editing screen nothing steps until a key is pressed.
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    d.tick(3);
    QCOMPARE(d.text(FIELD), QStringLiteral("0"));
}

void TestSimStepper::boundsAreReadAtEveryStep()
{
    PanelSimulatorDriver d(with([](SimRegistry &r) { registerEditingScreen(r, generic(), 0); }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    d.press(SimKey::Up);
    d.tick();
    s.state().myUnit = 1;
    s.state().myMax = 6;
    d.tick(5);
    QCOMPARE(s.state().batVolts, 6.0);
    d.release(SimKey::Up);
}

void TestSimStepper::rounding_data()
{
    QTest::addColumn<int>("when");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("never") << int(SimStepper::Rounding::Never)
                           << QStringList{"0.30000000000000004", "0.4", "0.5", "0.6", "0.7", "0.7999999999999999"};
    QTest::newRow("every step") << int(SimStepper::Rounding::EveryStep)
                                << QStringList{"0.3", "0.4", "0.5", "0.6", "0.7", "0.8"};
}

void TestSimStepper::rounding()
{
    QFETCH(int, when);
    QFETCH(QStringList, shown);
    const SimStepper stepper = SimStepper(&SimState::floatVolt, 0.0, 1.0, 0.1)
                                   .rounded(SimRound::toTenths, SimStepper::Rounding(when))
                                   .shownIn(FIELD);
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.script(171, [](PanelSimulator &s) {
            commonShape(s);
            s.state().floatVolt = 0.2;
            s.bindKey(SimKey::Up, SimInput::Press, QStringLiteral("mouseDownHandler12"));
        });
        r.art(171, art(QStringLiteral("12")));
        r.hold(SimHold::standard(QStringLiteral("12"), stepper, Dir::Up));
    }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    d.press(SimKey::Up);
    QStringList texts;
    for (int i = 0; i < shown.size(); ++i) {
        d.tick();
        texts.append(d.text(FIELD));
    }
    QCOMPARE(texts, shown);
    QCOMPARE(SimRound::toTenths(-0.25), -0.2); // halves round up
    QCOMPARE(SimRound::toTenths(57.15), 57.2);
}

void TestSimStepper::pressKeyStepsOncePerPress()
{
    // A press key of the bank-voltage kind: 12 to 72 by 12, step then clamp.
    const SimStepper stepper = SimStepper(&SimState::batVolts, 12.0, 72.0, 12.0).stepThenClamp().shownIn(FIELD);
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        r.pressKey(QStringLiteral("myUp8"), stepper, Dir::Up);
        r.pressKey(QStringLiteral("myDown8"), stepper, Dir::Down);
        r.script(209, [](PanelSimulator &s) {
            commonShape(s);
            s.state().batVolts = 48;
            s.bindKey(SimKey::Up, SimInput::Press, QStringLiteral("myUp8"));
            s.bindKey(SimKey::Down, SimInput::Press, QStringLiteral("myDown8"));
        });
        r.art(209, art(QStringLiteral("8")));
    }));
    d.goTo(209, QStringLiteral("Scene 1"));
    PanelSimulator &s = d.sim();
    d.press(SimKey::Up);
    QCOMPARE(d.text(FIELD), QStringLiteral("60")); // shown on the press itself
    d.tick(10);
    d.release(SimKey::Up);
    QCOMPARE(s.state().batVolts, 60.0);
    for (int i = 0; i < 3; ++i)
        d.click(SimKey::Up);
    QCOMPARE(s.state().batVolts, 72.0);
    for (int i = 0; i < 6; ++i)
        d.click(SimKey::Down);
    QCOMPARE(s.state().batVolts, 12.0);
    QCOMPARE(d.text(FIELD), QStringLiteral("12"));
}

void TestSimStepper::unboundedStepperWithoutText()
{
    // The clock offsets: one hour a refresh, without bounds and without text.
    PanelSimulatorDriver d(with([](SimRegistry &r) {
        r.script(171, [](PanelSimulator &s) {
            commonShape(s);
            s.setText(FIELD, QStringLiteral("placed"));
            s.bindKey(SimKey::Down, SimInput::Press, QStringLiteral("mouseDownHandler13"));
        });
        r.art(171, art(QStringLiteral("12")));
        SimStepper offset;
        offset.value = &SimState::varHours;
        r.hold(SimHold::standard(QStringLiteral("13"), offset, Dir::Down));
    }));
    PanelSimulator &s = d.sim();
    s.state().varHours = 0;
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    d.press(SimKey::Down);
    d.tick(30);
    d.release(SimKey::Down);
    QCOMPARE(s.state().varHours, -30.0);
    QCOMPARE(d.text(FIELD), QStringLiteral("placed"));
}

QTEST_GUILESS_MAIN(TestSimStepper)
#include "tst_SimStepper.moc"
