#include <QtTest>

#include "SimFixtures.h"
#include "simulator/rules/SimPowerCurves.h"

using namespace SimFixtures;

namespace {

const QList<int> PRESET_SCREENS = {1112, 1113, 1114, 1115, 1116};
const QStringList PRESET_LABELS = {"def12", "def24", "def36", "def48", "def300i"};
// What each preset's page names it by.
const QStringList PRESET_TITLES = {"12V", "24V", "36V", "48V", "300V IN"};
// The input voltage of each of the sixteen steps of the graph pages' curve.
const QList<double> SHOWN_VOLTS = {28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 53, 56, 60, 64};
const QList<int> PAGES = QList<int>{1103, 1104, 1109} + PRESET_SCREENS;

// Start-up, the main-menu row's reset, the ON/OFF page's right soft key.
void toAmpsGraph(PanelSimulatorDriver &d)
{
    QVERIFY(startUp(d));
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 772);
    QVERIFY(goToScreen(d, 832));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 1103);
}

QString slot(const PanelSimulatorDriver &d)
{
    return d.text("mn_txt");
}

} // namespace

// The power-curve pages: the two graph pages, the curve memory's nine
// spaces and the five presets after them, and the way back to the graph
// page the list was opened from; and the fixed curves they draw.
class TestSimPowerCurveGraphs : public QObject
{
    Q_OBJECT

private slots:
    void graphPagesSwapAndRecordTheirKind();
    void memoryStartsAtTheFirstSpace();
    void upWalksTheSpacesThenThePresets();
    void downWalksBackToTheFirstSpace();
    void upActsOnClickDownOnPress();
    void listReturnsToItsGraph_data();
    void listReturnsToItsGraph();
    void mainMenuOpensOnOffAndKeepsTheSpace();
    void otherKeysChangeNothing();
    void curves();
    void pictures();
};

void TestSimPowerCurveGraphs::graphPagesSwapAndRecordTheirKind()
{
    PanelSimulatorDriver d;
    toAmpsGraph(d);
    QCOMPARE(d.field("typePower").toString(), QStringLiteral("amps"));
    QCOMPARE(d.helpText(), QString());
    QVERIFY(d.sim().shows("ampsGraph"));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 1104);
    QCOMPARE(d.labels(), QStringList{"voltZ"});
    QCOMPARE(d.field("typePower").toString(), QStringLiteral("volts"));
    QVERIFY(d.sim().shows("voltsGraph"));
    d.click(SimKey::SoftRight);
    QCOMPARE(d.currentScreen(), 1103);
    QCOMPARE(d.labels(), QStringList{"graph"});
    d.click(SimKey::SoftLeft);
    QCOMPARE(d.currentScreen(), 1109);
    QCOMPARE(d.labels(), QStringList{"kovoMem"});
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPowerCurveGraphs::memoryStartsAtTheFirstSpace()
{
    PanelSimulatorDriver d;
    toAmpsGraph(d);
    d.click(SimKey::SoftLeft);
    QCOMPARE(slot(d), QStringLiteral("1"));
    QVERIFY2(d.lcdLines().at(1).contains(QLatin1String("1")), qPrintable(d.lcdLines().join(u'|')));
    d.press(SimKey::Down);
    d.release(SimKey::Down);
    QCOMPARE(slot(d), QStringLiteral("1"));
    QCOMPARE(d.field("mn").toDouble(), 1.0);
    QCOMPARE(d.field("mnMax").toDouble(), 9.0);
}

void TestSimPowerCurveGraphs::upWalksTheSpacesThenThePresets()
{
    PanelSimulatorDriver d;
    toAmpsGraph(d);
    d.click(SimKey::SoftLeft);
    for (int space = 2; space <= 9; ++space) {
        d.click(SimKey::Up);
        QCOMPARE(d.currentScreen(), 1109);
        QCOMPARE(slot(d), QString::number(space));
    }
    for (int k = 0; k < PRESET_SCREENS.size(); ++k) {
        d.click(SimKey::Up);
        QCOMPARE(d.currentScreen(), PRESET_SCREENS[k]);
        QCOMPARE(d.labels(), QStringList{PRESET_LABELS[k]});
        QVERIFY(d.sim().shows(PRESET_LABELS[k]));
        QVERIFY2(d.lcdLines().at(2).contains(PRESET_TITLES[k]), qPrintable(d.lcdLines().at(2)));
    }
    d.click(SimKey::Up); // the last preset ends the list
    QCOMPARE(d.currentScreen(), 1116);
    QCOMPARE(d.field("mn").toDouble(), 9.0);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPowerCurveGraphs::downWalksBackToTheFirstSpace()
{
    PanelSimulatorDriver d;
    toAmpsGraph(d);
    d.click(SimKey::SoftLeft);
    QVERIFY(d.setField("mn", 4.0));
    QVERIFY(goToScreen(d, 1116));
    for (int k = PRESET_SCREENS.size() - 2; k >= 0; --k) {
        d.click(SimKey::Down);
        QCOMPARE(d.currentScreen(), PRESET_SCREENS[k]);
    }
    d.click(SimKey::Down); // the first preset goes back to the last space
    QCOMPARE(d.currentScreen(), 1109);
    QCOMPARE(slot(d), QStringLiteral("9"));
    for (int space = 8; space >= 1; --space) {
        d.click(SimKey::Down);
        QCOMPARE(slot(d), QString::number(space));
    }
    d.click(SimKey::Down);
    QCOMPARE(slot(d), QStringLiteral("1"));
    QCOMPARE(d.currentScreen(), 1109);
}

void TestSimPowerCurveGraphs::upActsOnClickDownOnPress()
{
    PanelSimulatorDriver d;
    toAmpsGraph(d);
    d.click(SimKey::SoftLeft);
    d.press(SimKey::Up);
    d.tick(30);
    QCOMPARE(slot(d), QStringLiteral("1"));
    d.release(SimKey::Up);
    QCOMPARE(slot(d), QStringLiteral("2"));
    d.press(SimKey::Down);
    QCOMPARE(slot(d), QStringLiteral("1"));
    d.click(SimKey::Up);
    d.click(SimKey::Up);
    d.press(SimKey::Down);
    d.tick(30); // no repeat while held
    d.releaseOutside();
    QCOMPARE(slot(d), QStringLiteral("2"));
}

void TestSimPowerCurveGraphs::listReturnsToItsGraph_data()
{
    QTest::addColumn<int>("graph");
    QTest::newRow("opened from the amps graph") << 1103;
    QTest::newRow("opened from the volts graph") << 1104;
}

void TestSimPowerCurveGraphs::listReturnsToItsGraph()
{
    QFETCH(int, graph);
    PanelSimulatorDriver d;
    toAmpsGraph(d);
    struct Way
    {
        int page;
        SimKey key;
    };
    QList<Way> ways = {{1109, SimKey::SoftLeft}, {1109, SimKey::SoftRight}};
    for (int page : PRESET_SCREENS)
        ways.append({page, SimKey::SoftLeft});
    for (const Way &way : ways) {
        QVERIFY(goToScreen(d, graph));
        d.click(SimKey::SoftLeft);
        QCOMPARE(d.currentScreen(), 1109);
        QVERIFY(goToScreen(d, way.page));
        d.click(way.key);
        QCOMPARE(d.currentScreen(), graph);
    }
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPowerCurveGraphs::mainMenuOpensOnOffAndKeepsTheSpace()
{
    PanelSimulatorDriver d;
    toAmpsGraph(d);
    d.click(SimKey::SoftLeft);
    d.click(SimKey::Up);
    d.click(SimKey::Up);
    QCOMPARE(slot(d), QStringLiteral("3"));
    for (int page : PAGES) {
        QVERIFY(goToScreen(d, page));
        d.click(SimKey::MainMenu);
        QCOMPARE(d.currentScreen(), 832);
        QVERIFY(goToScreen(d, page));
        d.click(SimKey::Status);
        QCOMPARE(d.currentScreen(), 1283);
    }
    QVERIFY(goToScreen(d, 832));
    d.click(SimKey::SoftRight);
    d.click(SimKey::SoftLeft);
    QCOMPARE(slot(d), QStringLiteral("3"));
    // Only the row's reset brings the first space back.
    QVERIFY(goToScreen(d, 772));
    QVERIFY(goToScreen(d, 1109));
    QCOMPARE(slot(d), QStringLiteral("1"));
}

void TestSimPowerCurveGraphs::otherKeysChangeNothing()
{
    PanelSimulatorDriver d;
    toAmpsGraph(d);
    QVERIFY(goToScreen(d, 1109));
    for (int page : PAGES) {
        QVERIFY(goToScreen(d, page));
        const QStringList shown = d.lcdLines();
        QList<SimKey> keys = {SimKey::Enter, SimKey::ArrowLeft, SimKey::ArrowRight};
        if (page >= 1112)
            keys.append(SimKey::SoftRight);
        if (page <= 1104)
            keys += {SimKey::Up, SimKey::Down};
        for (SimKey key : keys) {
            d.click(key);
            QCOMPARE(d.currentScreen(), page);
            QCOMPARE(d.lcdLines(), shown);
        }
        QCOMPARE(d.popupCount(), 0);
        QCOMPARE(d.helpText(), QString());
    }
    QCOMPARE(d.field("mn").toDouble(), 1.0);
    QVERIFY(d.sim().problems().isEmpty());
}

void TestSimPowerCurveGraphs::curves()
{
    const auto risesByStep = [](const SimPowerCurves::Curve &curve) {
        for (int k = 1; k < SimPowerCurves::STEPS; ++k) {
            if (!(curve.steps[k].volts > curve.steps[k - 1].volts && curve.steps[k].amps >= curve.steps[k - 1].amps))
                return false;
        }
        return curve.steps.front().amps == 0;
    };
    QVERIFY(risesByStep(SimPowerCurves::shown()));
    for (const QString &label : PRESET_LABELS) {
        const SimPowerCurves::Curve *curve = SimPowerCurves::preset(label);
        QVERIFY2(curve, qPrintable(label));
        QVERIFY(!curve->title.isEmpty());
        QVERIFY(risesByStep(*curve));
    }
    QVERIFY(!SimPowerCurves::preset(QStringLiteral("def60")));
    QVERIFY(!SimPowerCurves::preset(QStringLiteral("graph")));

    struct End
    {
        double greatest, end;
    };
    for (const End &e : {End{0, 10}, End{3.5, 10}, End{10, 10}, End{10.1, 20}, End{64, 70}, End{300, 300}})
        QCOMPARE(SimPowerCurves::axisEnd(e.greatest), e.end);
    QCOMPARE(SimPowerCurves::voltsAxisEnd(SimPowerCurves::shown()), 70.0);
    QCOMPARE(SimPowerCurves::ampsAxisEnd(SimPowerCurves::shown()), 40.0);
}

void TestSimPowerCurveGraphs::pictures()
{
    const QSizeF size(200, 50);
    const QRectF inside(QPointF(0, 0), size);
    QStringList names = PRESET_LABELS;
    names.append(QStringLiteral("ampsGraph"));
    for (const QString &name : names) {
        const SimPowerCurves::Picture p = SimPowerCurves::picture(name, size);
        QCOMPARE(p.axes.size(), 2);
        QCOMPARE(p.line.size(), 16);
        QCOMPARE(p.marks.size(), 16);
        QVERIFY(p.bars.isEmpty());
        for (int k = 0; k < p.line.size(); ++k) {
            QVERIFY2(inside.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p.line[k]), qPrintable(name));
            if (k > 0)
                QVERIFY(p.line[k].x() > p.line[k - 1].x());
        }
        // The first step draws no current: on the volts axis.
        QCOMPARE(p.line.front().y(), size.height());
    }
    // The shown curve's last step, 34 A at 64 V, on axes ending at 40 A and 70 V.
    const QPointF last = SimPowerCurves::picture(QStringLiteral("ampsGraph"), size).line.back();
    QCOMPARE(last.x(), 64.0 / 70 * 200);
    QCOMPARE(last.y(), 50 - 34.0 / 40 * 50);

    const SimPowerCurves::Picture volts = SimPowerCurves::picture(QStringLiteral("voltsGraph"), size);
    // One bar a step, as high as its input voltage on an axis ending at 70 V.
    QCOMPARE(volts.bars.size(), 16);
    QVERIFY(volts.line.isEmpty());
    for (int k = 0; k < volts.bars.size(); ++k) {
        const QRectF &bar = volts.bars[k];
        QCOMPARE(bar.bottom(), size.height());
        QCOMPARE(bar.height(), SHOWN_VOLTS[k] / 70 * 50);
        if (k > 0)
            QVERIFY(bar.left() >= volts.bars[k - 1].right());
    }
    QVERIFY(SimPowerCurves::picture(QStringLiteral("clock"), size).isEmpty());
    QVERIFY(SimPowerCurves::picture(QStringLiteral("ampsGraph"), QSizeF()).isEmpty());
}

QTEST_MAIN(TestSimPowerCurveGraphs)
#include "tst_SimPowerCurveGraphs.moc"
