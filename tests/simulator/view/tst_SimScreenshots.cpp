#include <QtTest>

#include <QDir>

#include "simulator/engine/PanelSimulatorDriver.h"
#include "simulator/view/PanelSimulatorView.h"
#include "simulator/rules/SimPowerCurves.h"

namespace {

using G = SimPanelGeometry;

// The help panel's title line, in panel units.
const QRectF HELP_TITLE(406, 14, 330, 28);
const QPointF YELLOW_ON_LAMP(230, 154);
const QPointF RED_LAMP(158, 154);

} // namespace

// Screenshots of the first screen, the first status screen, the status
// animation and the status info screen, checked by probing their pixels:
// ink where the screen writes its values, the backlight where it writes
// none, the lamps and the help title.
class TestSimScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstScreen();
    void firstStatusScreen();
    void statusAnimation();
    void statusInfoScreen();
    void powerCurveInAmps();
    void powerCurveInVolts();
    void presetCurves();

private:
    // The panel rectangle of a clip of the shown screen.
    QRectF clipRect(const QString &name) const;
    QImage shot(const QString &name);
    // Pixels in a panel rectangle much darker than the lit LCD or the help
    // page: the ink of text and drawing.
    int inkIn(const QImage &image, const QRectF &panelRect) const;

    std::unique_ptr<PanelSimulatorDriver> _d;
    std::unique_ptr<PanelSimulatorView> _view;
    QString _artifacts;
};

void TestSimScreenshots::initTestCase()
{
    _artifacts = qEnvironmentVariable("VANTREL_TEST_ARTIFACTS", QDir::tempPath()) + QStringLiteral("/simulator");
    QVERIFY(QDir().mkpath(_artifacts));
    _d = std::make_unique<PanelSimulatorDriver>();
    _view = std::make_unique<PanelSimulatorView>(&_d->sim());
    _view->resize(int(G::WIDTH * 1.5), int(G::HEIGHT * 1.5));
    QVERIFY(_d->runUntilStopped());
}

QImage TestSimScreenshots::shot(const QString &name)
{
    const QImage image = _view->grab().toImage();
    const QString path = _artifacts + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!image.save(path))
        qWarning("could not save %s", qPrintable(path));
    return image;
}

int TestSimScreenshots::inkIn(const QImage &image, const QRectF &panelRect) const
{
    const QRect area = QRectF(_view->toWidget(panelRect.topLeft()) * image.devicePixelRatio(),
                              _view->toWidget(panelRect.bottomRight()) * image.devicePixelRatio())
                           .toRect()
                           .intersected(image.rect());
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 70 && c.green() < 85 && c.blue() < 70)
                ++ink;
        }
    }
    return ink;
}

void TestSimScreenshots::firstScreen()
{
    QCOMPARE(_d->currentScreen(), 130);
    const QImage image = shot(QStringLiteral("screen-130-first-screen"));
    QVERIFY(inkIn(image, G::cells(2, 12, 12)) > 40); // the version date
    QVERIFY(inkIn(image, G::cells(0, 11, 7)) > 40);  // the name
    QCOMPARE(inkIn(image, G::cells(3, 0, 30).adjusted(0, 2, 0, -2)), 0); // an empty row
    QCOMPARE(inkIn(image, G::cells(2, 27, 3)), 0); // after the date
    QVERIFY(inkIn(image, HELP_TITLE) > 20);        // "Welcome"
    const QColor on = image.pixelColor((_view->toWidget(YELLOW_ON_LAMP) * image.devicePixelRatio()).toPoint());
    const QColor red = image.pixelColor((_view->toWidget(RED_LAMP) * image.devicePixelRatio()).toPoint());
    QVERIFY2(on.red() > 200, qPrintable(on.name()));
    QVERIFY2(red.red() < 100, qPrintable(red.name()));
}

void TestSimScreenshots::firstStatusScreen()
{
    _d->goTo(QStringLiteral("start"), QStringLiteral("Scene 1"));
    _d->click(SimKey::Status);
    QCOMPARE(_d->currentScreen(), 1283);
    const QImage image = shot(QStringLiteral("screen-1283-first-status-screen"));
    // "28.6" right-aligned in its five cells, the first one left blank.
    QVERIFY(inkIn(image, G::cells(0, 21, 4)) > 40);
    QCOMPARE(inkIn(image, G::cells(0, 20, 1).adjusted(1, 0, -1, 0)), 0);
    QCOMPARE(inkIn(image, G::cells(0, 8, 12)), 0);
    // The status screens show no help title.
    QCOMPARE(inkIn(image, HELP_TITLE), 0);
}

void TestSimScreenshots::statusAnimation()
{
    _d->goTo(1, QStringLiteral("Scene 15"));
    _d->click(SimKey::Status);
    _d->click(SimKey::Status);
    _d->tick(40);
    const int frame = _d->currentScreen();
    QVERIFY(frame > 1296 && frame < 1524);
    const QImage day = shot(QStringLiteral("screen-status-animation-day"));
    const QRectF bank(G::LCD_LEFT + 196, G::LCD_TOP + 18, 40, 24);
    const int charged = inkIn(day, bank);
    QVERIFY(charged > 100);
    _d->tick(60);
    // The bank fills while the sun is up.
    QVERIFY(inkIn(shot(QStringLiteral("screen-status-animation-later")), bank) > charged);
}

void TestSimScreenshots::statusInfoScreen()
{
    _d->goTo(QStringLiteral("moon"), QStringLiteral("Scene 15"));
    _d->click(SimKey::Status);
    QCOMPARE(_d->currentScreen(), 1528);
    const QImage image = shot(QStringLiteral("screen-1528-status-info"));
    QVERIFY(inkIn(image, G::cells(0, 0, 11)) > 60);  // "VANTREL 150"
    QVERIFY(inkIn(image, G::cells(1, 12, 12)) > 40); // the two dates
    QVERIFY(inkIn(image, G::cells(2, 12, 12)) > 40);
    QVERIFY(inkIn(image, G::cells(3, 14, 2)) > 10); // "24", right-aligned
    QCOMPARE(inkIn(image, G::cells(3, 12, 2).adjusted(1, 0, -1, 0)), 0);
    QCOMPARE(inkIn(image, G::cells(0, 12, 7)), 0);
    QCOMPARE(inkIn(image, HELP_TITLE), 0);
}

QRectF TestSimScreenshots::clipRect(const QString &name) const
{
    for (const SimClipObject &clip : _d->sim().display().screenClips()) {
        if (clip.name == name)
            return clip.rect;
    }
    return {};
}

namespace {

// A small square around a point of a picture placed at `area`.
QRectF around(const QRectF &area, const QPointF &point, double half = 2.5)
{
    return QRectF(area.topLeft() + point - QPointF(half, half), QSizeF(2 * half, 2 * half));
}

} // namespace

void TestSimScreenshots::powerCurveInAmps()
{
    QVERIFY(_d->goTo(QStringLiteral("graph"), QStringLiteral("Scene 13")));
    const QRectF area = clipRect(QStringLiteral("ampsGraph"));
    QVERIFY(!area.isEmpty());
    const QImage image = shot(QStringLiteral("screen-1103-power-curve-amps"));
    const SimPowerCurves::Curve &curve = SimPowerCurves::shown();
    // Ink on every step of the curve.
    for (const SimPowerCurves::Step &step : curve.steps) {
        const QPointF at = SimPowerCurves::pointOf(curve, step, area.size());
        QVERIFY2(inkIn(image, around(area, at)) > 3, qPrintable(QStringLiteral("%1 V").arg(step.volts)));
    }
    // Nothing above the curve at low voltage, where it draws no current.
    QCOMPARE(inkIn(image, QRectF(area.left() + 4, area.top(), area.width() * 0.5, area.height() * 0.5)), 0);
    // The axes along the left and the bottom.
    QVERIFY(inkIn(image, QRectF(area.left() - 1, area.top() + 5, 2, area.height() - 10)) > 20);
    QVERIFY(inkIn(image, QRectF(area.left() + 5, area.bottom() - 1, area.width() - 10, 2)) > 60);
    QVERIFY(inkIn(image, G::cells(3, 0, 3)) > 20);  // "MEM"
    QVERIFY(inkIn(image, G::cells(3, 25, 5)) > 20); // "VOLTS"
}

void TestSimScreenshots::powerCurveInVolts()
{
    QVERIFY(_d->goTo(QStringLiteral("voltZ"), QStringLiteral("Scene 13")));
    const QRectF area = clipRect(QStringLiteral("voltsGraph"));
    QVERIFY(!area.isEmpty());
    const QImage image = shot(QStringLiteral("screen-1104-power-curve-volts"));
    const SimPowerCurves::Picture picture = SimPowerCurves::picture(QStringLiteral("voltsGraph"), area.size());
    QCOMPARE(picture.bars.size(), SimPowerCurves::STEPS);
    for (int k = 0; k < picture.bars.size(); ++k) {
        const QRectF bar = picture.bars[k].translated(area.topLeft());
        // Filled up to its height and empty above it.
        QVERIFY(inkIn(image, bar.adjusted(1, 2, -1, -2)) > 15);
        const QRectF above(bar.left() + 1, area.top(), bar.width() - 2, bar.top() - area.top() - 2);
        if (above.height() > 2)
            QCOMPARE(inkIn(image, above), 0);
        // The gap to the next bar stays clear.
        if (k + 1 < picture.bars.size()) {
            const double gap = (bar.right() + picture.bars[k + 1].left() + area.left()) / 2;
            QCOMPARE(inkIn(image, QRectF(gap - 0.5, area.top(), 1, area.height() - 3)), 0);
        }
    }
    // The taller bar is the later step.
    QVERIFY(inkIn(image, picture.bars.back().translated(area.topLeft()))
            > inkIn(image, picture.bars.front().translated(area.topLeft())));
}

void TestSimScreenshots::presetCurves()
{
    const QStringList presets = {"def12", "def24", "def36", "def48", "def300i"};
    for (const QString &label : presets) {
        QVERIFY(_d->goTo(label, QStringLiteral("Scene 13")));
        const QRectF area = clipRect(label);
        QVERIFY(!area.isEmpty());
        const QImage image = shot(QStringLiteral("screen-%1-preset-curve").arg(_d->currentScreen()));
        const SimPowerCurves::Curve *curve = SimPowerCurves::preset(label);
        for (int k : {0, 8, 15}) {
            const QPointF at = SimPowerCurves::pointOf(*curve, curve->steps[k], area.size());
            QVERIFY2(inkIn(image, around(area, at)) > 3, qPrintable(label));
        }
        // The top left of the picture stays clear: little current at low voltage.
        const double cutIn = curve->steps[0].volts / SimPowerCurves::voltsAxisEnd(*curve) * area.width();
        QCOMPARE(inkIn(image, QRectF(area.left() + 4, area.top(), std::max(4.0, cutIn - 8), area.height() * 0.5)), 0);
        QVERIFY(inkIn(image, G::cells(2, 0, int(curve->title.size()))) > 15); // the curve's name
    }
}

QTEST_MAIN(TestSimScreenshots)
#include "tst_SimScreenshots.moc"
