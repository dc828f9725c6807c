#include <QtTest>

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>

#include "SimFixtures.h"
#include "controls/PanelSimulatorHost.h"
#include "simulator/view/PanelSimulatorView.h"

using namespace SimFixtures;

namespace {

// Panel points to probe: the LCD away from its text, and each lamp's lens.
const QPointF LCD_PROBE(301, 125);
const QRectF G_LCD = SimPanelGeometry::lcdRect();
// The display's glass with the backlight off: light enough for its ink.
const QColor UNLIT_GLASS(0x8a, 0x98, 0x78);
const QPointF RED_LAMP(158, 154);
const QPointF YELLOW_ON_LAMP(230, 154);

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The areas a view paints, as its paint events ask.
class PaintLog : public QObject
{
public:
    QList<QRect> rects;
    QRegion painted;

    void clear()
    {
        rects.clear();
        painted = QRegion();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            rects.append(static_cast<QPaintEvent *>(event)->rect());
            painted |= static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// Lets every repaint asked for so far happen, however busy the machine: a
// pixel at the corner is asked for last, and a widget paints all it was
// asked for together. True once that pixel is painted; the log then holds
// what was painted besides it.
bool flushPaints(QWidget &view, PaintLog &log)
{
    const QRect corner(0, 0, 1, 1);
    view.update(corner);
    if (!QTest::qWaitFor([&] { return log.painted.contains(corner.topLeft()); }, 60000))
        return false;
    log.painted -= corner;
    return true;
}

bool near(const QColor &a, const QColor &b, int tolerance = 14)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestPanelSimulatorView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsTheFirstScreen();
    void backlightOverlay_data();
    void backlightOverlay();
    void lampsLit();
    void popupOverThePanel();
    void drawsDisplayObjects();
    void mouseReachesTheKeys();
    void repaintsOnlyWhatChanged();
    void animationRepaintsOnlyTheCellsThatChange();
    void paneRunsItsSimulatorWhileHidden();
    void dashboardPageMakesItsSimulatorWhenFirstShown();

private:
    QImage shot(PanelSimulatorView &view, const QString &name);
    QColor pixel(PanelSimulatorView &view, const QImage &image, const QPointF &panelPoint);
    QString _artifacts;
};

void TestPanelSimulatorView::initTestCase()
{
    _artifacts = qEnvironmentVariable("VANTREL_TEST_ARTIFACTS", QDir::tempPath()) + QStringLiteral("/simulator");
    QVERIFY(QDir().mkpath(_artifacts));
}

QImage TestPanelSimulatorView::shot(PanelSimulatorView &view, const QString &name)
{
    const QImage image = view.grab().toImage();
    const QString path = _artifacts + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!image.save(path))
        qWarning("could not save %s", qPrintable(path));
    return image;
}

QColor TestPanelSimulatorView::pixel(PanelSimulatorView &view, const QImage &image, const QPointF &panelPoint)
{
    const QPointF at = view.toWidget(panelPoint) * image.devicePixelRatio();
    return image.pixelColor(at.toPoint());
}

void TestPanelSimulatorView::drawsTheFirstScreen()
{
    PanelSimulatorDriver d;
    PanelSimulatorView view(&d.sim());
    view.resize(760, 360);
    d.tick(100);
    QVERIFY(d.currentScreen() > 4 && d.currentScreen() < 130);
    const QImage logo = shot(view, QStringLiteral("panel-logo"));
    QCOMPARE(d.helpText(), QStringLiteral("Please Wait - Loading"));
    QVERIFY(d.runUntilStopped());
    QCOMPARE(d.currentScreen(), 130);
    const QImage image = shot(view, QStringLiteral("panel-first-screen"));
    QCOMPARE(image.size(), QSize(760, 360) * image.devicePixelRatio());
    // Backlight at its start level 0.4 over the unlit glass.
    QVERIFY(near(pixel(view, image, LCD_PROBE), mix(UNLIT_GLASS, QColor(0xc6, 0xf0, 0x5a), 0.4)));
    // Only the yellow-on lamp is lit after start-up.
    QVERIFY(pixel(view, image, YELLOW_ON_LAMP).red() > 200);
    QVERIFY(pixel(view, image, RED_LAMP).red() < 100);
    // The LCD rows of the first screen.
    QCOMPARE(d.lcdLines().at(2).trimmed(), QStringLiteral("VERSION  May 03, 2011"));
}

void TestPanelSimulatorView::backlightOverlay_data()
{
    QTest::addColumn<double>("level");
    QTest::newRow("off") << 0.0;
    QTest::newRow("full") << 1.0;
}

void TestPanelSimulatorView::backlightOverlay()
{
    QFETCH(double, level);
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    d.sim().state().backlite = level;
    d.goTo(1, QStringLiteral("Scene 13"));
    QCOMPARE(d.overlay(), level);
    PanelSimulatorView view(&d.sim());
    view.resize(760, 360);
    const QImage image = shot(view, QStringLiteral("panel-backlight-%1").arg(int(level * 100)));
    const QColor expected = level > 0 ? QColor(0xc6, 0xf0, 0x5a) : UNLIT_GLASS;
    QVERIFY2(near(pixel(view, image, LCD_PROBE), expected), qPrintable(pixel(view, image, LCD_PROBE).name()));
}

void TestPanelSimulatorView::lampsLit()
{
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    PanelSimulator &s = d.sim();
    s.state().backlite = 0.4;
    s.state().redLightAlpha = s.state().yellowLightAlpha = s.state().greenLightAlpha = 1;
    s.state().yellowLightAlphaOn = 0;
    d.goTo(1, QStringLiteral("Scene 15"));
    PanelSimulatorView view(&s);
    view.resize(1140, 540); // scaled up by half
    const QImage image = shot(view, QStringLiteral("panel-lamps-lit"));
    const QColor red = pixel(view, image, RED_LAMP);
    QVERIFY2(red.red() > 200 && red.green() < 150, qPrintable(red.name()));
    QVERIFY(pixel(view, image, QPointF(206, 154)).green() > 160); // green lamp
    QVERIFY(pixel(view, image, YELLOW_ON_LAMP).red() < 100);
}

void TestPanelSimulatorView::popupOverThePanel()
{
    PanelSimulatorDriver d(PanelSimulatorDriver::manual(false));
    PanelSimulator &s = d.sim();
    s.state().backlite = 1;
    d.goTo(1, QStringLiteral("Scene 13"));
    s.state().backlite = 0;
    d.goTo(QStringLiteral("mCharge"), QStringLiteral("Scene 13")); // the panel's backlight goes off
    s.state().backlite = 1;
    s.showDataSaved(); // lit from the frame it comes in, before any refresh
    PanelSimulatorView view(&s);
    view.resize(760, 360);
    const QImage image = shot(view, QStringLiteral("panel-data-saved"));
    // The popup is lit over an unlit display.
    QVERIFY(near(pixel(view, image, QPointF(130, 66)), QColor(0xc6, 0xf0, 0x5a)));
    QVERIFY(near(pixel(view, image, LCD_PROBE), UNLIT_GLASS));
}

void TestPanelSimulatorView::drawsDisplayObjects()
{
    // A location screen: map, cross-hair bars, value fields, soft-key captions.
    PanelSimulatorDriver d(with([](SimRegistry &r) {
        r.script(185, [](PanelSimulator &s) {
            commonShape(s);
            s.setHelp(QStringLiteral("Hold a key to move the cross-hair over the map."));
            s.setText(QStringLiteral("lat_txt"), QStringLiteral("45.52"));
            s.setText(QStringLiteral("northSouth_txt"), QStringLiteral("N"));
            s.moveBy(QStringLiteral("vertBar_mc"), 30, 0);
        });
        SimScreenArt a;
        a.withKeys(SimKeyMap::fromTag(QStringLiteral("18")).arrowClips(QStringLiteral("18")))
            .clip(QStringLiteral("map1_mc"), QRectF(20, 30, 360, 120), SimClipLook::Map, 1, QStringLiteral("world"))
            .clip(QStringLiteral("vertBar_mc"), QRectF(120, 40, 1, 80), SimClipLook::VerticalBar)
            .clip(QStringLiteral("horizontalBar_mc"), QRectF(64, 79, 260, 1), SimClipLook::HorizontalBar)
            .line(0, 0, QStringLiteral("LAT"))
            .field(QStringLiteral("lat_txt"), 0, 4, 6)
            .field(QStringLiteral("northSouth_txt"), 0, 11, 1)
            .captions(QStringLiteral("BACK"), QStringLiteral("NEXT"))
            .title(QStringLiteral("World map"));
        r.art(185, a);
    }));
    d.goTo(185, QStringLiteral("Scene 1"));
    QCOMPARE(d.lcdLines().at(0), QStringLiteral("LAT 45.52  N"));
    QVERIFY(d.lcdLines().at(3).startsWith(QStringLiteral("BACK")));
    QVERIFY(d.lcdLines().at(3).endsWith(QStringLiteral("NEXT")));
    QCOMPARE(d.sim().keyInstance(SimKey::ArrowLeft), QStringLiteral("left18_mc"));
    PanelSimulatorView view(&d.sim());
    view.resize(760, 360);
    const QImage image = shot(view, QStringLiteral("panel-location-map"));
    // The vertical bar, moved by the script, darkens its column of the LCD.
    const QColor bar = pixel(view, image, QPointF(150.2, 114));
    const QColor beside = pixel(view, image, QPointF(145.2, 114));
    QVERIFY2(bar.green() + 40 < beside.green(), qPrintable(bar.name() + beside.name()));
}

void TestPanelSimulatorView::mouseReachesTheKeys()
{
    QStringList log;
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        for (const char *input : {"press", "release", "leave", "click"})
            r.handler(QString::fromLatin1(input), logs(log, QString::fromLatin1(input)));
        r.script(171, [](PanelSimulator &s) {
            commonShape(s);
            const QString up = s.keyInstance(SimKey::Up);
            s.bind(up, SimInput::Press, QStringLiteral("press"));
            s.bind(up, SimInput::Release, QStringLiteral("release"));
            s.bind(up, SimInput::Leave, QStringLiteral("leave"));
            s.bind(up, SimInput::Click, QStringLiteral("click"));
        });
        r.art(171, art(QStringLiteral("12")));
    }));
    d.goTo(QStringLiteral("hrs"), QStringLiteral("Scene 1"));
    PanelSimulatorView view(&d.sim());
    view.resize(760, 360);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint up = view.keyRect(SimKey::Up).center().toPoint();
    const QPoint away = view.toWidget(QPointF(560, 200)).toPoint(); // over the help panel

    QTest::mouseMove(&view, up);
    QTest::mousePress(&view, Qt::LeftButton, {}, up);
    QCOMPARE(log, QStringList{"press"});
    QCOMPARE(d.sim().pressedKey(), std::optional<SimKey>(SimKey::Up));
    QTest::mouseMove(&view, away);
    QCOMPARE(log, (QStringList{"press", "leave"}));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, away);
    QCOMPARE(log, (QStringList{"press", "leave", "release"})); // away from the key: its release, no click
    QVERIFY(!d.sim().pressedKey());

    log.clear();
    QTest::mouseMove(&view, up);
    QTest::mousePress(&view, Qt::LeftButton, {}, up);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, up);
    QCOMPARE(log, (QStringList{"press", "release", "click"}));

    // MAIN MENU through the view leaves the screen.
    const QPoint menu = view.keyRect(SimKey::MainMenu).center().toPoint();
    QTest::mouseMove(&view, menu);
    QTest::mouseClick(&view, Qt::LeftButton, {}, menu);
    QCOMPARE(d.currentScreen(), 772);
}

void TestPanelSimulatorView::repaintsOnlyWhatChanged()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    PanelSimulatorView view(&d.sim());
    view.resize(760, 360);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    PaintLog log;
    view.installEventFilter(&log);
    QVERIFY(flushPaints(view, log));
    const auto area = [&](double x1, double y1, double x2, double y2) {
        return QRectF(view.toWidget(QPointF(x1, y1)), view.toWidget(QPointF(x2, y2))).toAlignedRect().adjusted(-3, -3, 3, 3);
    };
    const QRect display = area(52, 30, 336, 136);
    const QRect help = area(392, 8, 752, 352);

    // Still: refreshes paint nothing.
    log.clear();
    d.tick(10);
    QVERIFY(flushPaints(view, log));
    QVERIFY(log.painted.isEmpty());

    // A value field: the display alone.
    log.clear();
    d.sim().setText(QStringLiteral("dateUpdated_txt"), QStringLiteral("June 1, 2012"));
    d.sim().runPendingArrivals();
    QVERIFY(flushPaints(view, log));
    QVERIFY(!log.painted.isEmpty());
    QVERIFY2(display.contains(log.painted.boundingRect()), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                                          .arg(log.painted.boundingRect().x())
                                                                          .arg(log.painted.boundingRect().y())
                                                                          .arg(log.painted.boundingRect().width())
                                                                          .arg(log.painted.boundingRect().height())));
    QVERIFY(shot(view, QStringLiteral("panel-repainted")).size().width() > 0);

    // The help text: the help panel alone.
    log.clear();
    d.sim().setHelp(QStringLiteral("Another help text"));
    d.sim().runPendingArrivals();
    QVERIFY(flushPaints(view, log));
    QVERIFY(!log.painted.isEmpty());
    QVERIFY(help.contains(log.painted.boundingRect()));
    QVERIFY(!log.painted.intersects(display));
}

void TestPanelSimulatorView::paneRunsItsSimulatorWhileHidden()
{
    PanelSimulatorPane pane;
    pane.resize(900, 500);
    QVERIFY(!pane.isVisible());
    PanelSimulator *sim = pane.simulator();
    // It plays by itself from screen 1, shown or not.
    QTRY_VERIFY_WITH_TIMEOUT(sim->currentScreen() > 4, 3000);
    QCOMPARE(pane.minimizeButton()->text(), QStringLiteral("Minimize"));
    QCOMPARE(pane.minimizeButton()->size(), pane.minimizeButton()->sizeHint());
    QSignalSpy minimized(&pane, &PanelSimulatorPane::minimizeRequested);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QCOMPARE(pane.view()->geometry(), pane.rect());
    pane.minimizeButton()->click();
    QCOMPARE(minimized.count(), 1);
    // Two panes, two simulators.
    PanelSimulatorPane other;
    QVERIFY(other.simulator() != sim);
}

void TestPanelSimulatorView::dashboardPageMakesItsSimulatorWhenFirstShown()
{
    QWidget window;
    window.resize(800, 400);
    QWidget *page = MakePanelSimulator(&window);
    page->setGeometry(window.rect());
    page->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!page->findChild<PanelSimulatorView *>()); // a tab nobody opened has none
    page->show();
    auto *view = page->findChild<PanelSimulatorView *>(QStringLiteral("PanelSimulatorView"));
    QVERIFY(view);
    QCOMPARE(view->geometry(), page->rect());
    PanelSimulator *sim = view->simulator();
    QTRY_VERIFY_WITH_TIMEOUT(sim->currentScreen() > 4, 5000); // it runs by itself
    page->hide();
    page->show();
    QCOMPARE(page->findChildren<PanelSimulatorView *>().size(), 1); // made once
    QCOMPARE(view->simulator(), sim);
}

void TestPanelSimulatorView::animationRepaintsOnlyTheCellsThatChange()
{
    PanelSimulatorDriver d;
    QVERIFY(startUp(d));
    for (int i = 0; i < 3; ++i) // the first status screen, the second, the animation
        d.click(SimKey::Status);
    QVERIFY(d.isPlaying());
    PanelSimulatorView view(&d.sim());
    view.resize(1140, 540);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    PaintLog log;
    view.installEventFilter(&log);
    QVERIFY(flushPaints(view, log));
    const QRect glass = QRectF(view.toWidget(G_LCD.topLeft()), view.toWidget(G_LCD.bottomRight())).toAlignedRect();
    const auto areaOf = [](const QRegion &region) {
        qint64 area = 0;
        for (const QRect &r : region)
            area += qint64(r.width()) * r.height();
        return area;
    };

    // Through a day and a night and into the next day, a refresh at a time:
    // each repaints a few cells of the display and nothing else.
    qint64 largest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        log.clear();
        d.tick();
        QVERIFY(flushPaints(view, log));
        QVERIFY2(!log.painted.isEmpty(), qPrintable(QStringLiteral("frame %1 painted nothing").arg(frame)));
        QVERIFY2(glass.adjusted(-2, -2, 2, 2).contains(log.painted.boundingRect()),
                 qPrintable(QStringLiteral("frame %1 painted beyond the display").arg(frame)));
        largest = std::max(largest, areaOf(log.painted));
    }
    QVERIFY2(largest < areaOf(glass) / 2, qPrintable(QStringLiteral("%1 of %2 pixels").arg(largest).arg(areaOf(glass))));

    // What the window shows after all those small repaints is what one
    // repaint of the whole draws: nothing of an earlier frame stays behind.
    const QImage shown = view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), whole.size());
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            differ += shown.pixel(x, y) != whole.pixel(x, y);
    }
    if (differ) {
        shown.save(_artifacts + QStringLiteral("/animation-shown.png"));
        whole.save(_artifacts + QStringLiteral("/animation-whole.png"));
    }
    QCOMPARE(differ, 0);
}

QTEST_MAIN(TestPanelSimulatorView)
#include "tst_PanelSimulatorView.moc"
