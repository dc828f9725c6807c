#include <QtTest>

#include "SimFixtures.h"
#include "support/ViewArtifacts.h"
#include "simulator/view/PanelSimulatorView.h"
#include "simulator/rules/SimSite.h"

using namespace SimFixtures;
using G = SimPanelGeometry;

Q_DECLARE_METATYPE(SimSite::MapId)

namespace {

// How dark a pixel is: the LCD's ink is far darker than its lit glass, and
// land is tinted between the two.
int lightness(const QColor &c)
{
    return c.red() + c.green() + c.blue();
}

} // namespace

// Screenshots of the five location maps with their cross-hairs, checked by
// probing pixels: the bars where the cross-hair point says, land where the
// picture's outlines put it, open sea elsewhere, and the coordinates.
class TestSimSiteScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void eachMapShowsItsCrossHairOverItsPicture_data();
    void eachMapShowsItsCrossHairOverItsPicture();
    void aHeldKeyMovesTheCrossHairThenThePicture();
    void latitudeAndSunriseScreens();

private:
    // The map of `id` entered with a point that opens it at its first start.
    static void openMap(PanelSimulatorDriver &d, SimSite::MapId id);
    QImage shot(PanelSimulatorView &view, const QString &name);
    static QColor pixel(const PanelSimulatorView &view, const QImage &image, const QPointF &panelPoint);
    // Where a coordinate lies on the panel, by the shown picture's place.
    static QPointF onPanel(PanelSimulatorDriver &d, const SimSite::MapSpec &m, double lat, double long_);
};

void TestSimSiteScreenshots::openMap(PanelSimulatorDriver &d, SimSite::MapId id)
{
    QVERIFY(startUp(d));
    // By way of the world map, which sets the hemisphere letters.
    QVERIFY(d.goTo(QStringLiteral("map"), QStringLiteral("Scene 1")));
    const SimSite::MapSpec &m = SimSite::map(id);
    if (!m.presets.empty()) {
        d.setField(QStringLiteral("lat"), m.presets.front().start.lat);
        d.setField(QStringLiteral("long"), m.presets.front().start.long_);
    }
    QVERIFY(d.goTo(QLatin1String(m.label), QStringLiteral("Scene 1")));
    QCOMPARE(d.currentScreen(), m.screen);
}

QImage TestSimSiteScreenshots::shot(PanelSimulatorView &view, const QString &name)
{
    const QImage image = ViewArtifacts::Grab(view);
    if (!ViewArtifacts::Save(image, QStringLiteral("simulator/") + name))
        qWarning("could not save %s", qPrintable(name));
    return image;
}

QColor TestSimSiteScreenshots::pixel(const PanelSimulatorView &view, const QImage &image, const QPointF &panelPoint)
{
    return image.pixelColor((view.toWidget(panelPoint) * image.devicePixelRatio()).toPoint());
}

QPointF TestSimSiteScreenshots::onPanel(PanelSimulatorDriver &d, const SimSite::MapSpec &m, double lat, double long_)
{
    return d.sim().pos(QLatin1String(m.picture)) + SimSite::projectionOf(m).at(lat, long_);
}

void TestSimSiteScreenshots::eachMapShowsItsCrossHairOverItsPicture_data()
{
    QTest::addColumn<SimSite::MapId>("map");
    // A point of the land the map shows strongest, and one of open sea or
    // of a neighbour's land, which is drawn fainter (lat, long). Both lie on
    // the glass away from the bars, the graticule and the texts.
    QTest::addColumn<QPointF>("land");
    QTest::addColumn<QPointF>("fainter");
    QTest::addColumn<QString>("latText");
    QTest::addColumn<QString>("longText");
    QTest::newRow("world") << SimSite::MapId::World << QPointF(40, 100) << QPointF(30, 140) << "47.69" << "122.34";
    QTest::newRow("lower 48, Canada beyond") << SimSite::MapId::Lower48 << QPointF(45.5, 118.8) << QPointF(49.3, 108)
                                             << "47.32" << "122.18";
    QTest::newRow("canada") << SimSite::MapId::Canada << QPointF(52.5, 117) << QPointF(51.5, 131.5) << "52.11"
                            << "121.03";
    QTest::newRow("alaska") << SimSite::MapId::Alaska << QPointF(62, 152) << QPointF(60.5, 168) << "61" << "149";
    QTest::newRow("hawaii") << SimSite::MapId::Hawaii << QPointF(19.6, 155.5) << QPointF(19.5, 159) << "21"
                            << "157";
}

void TestSimSiteScreenshots::eachMapShowsItsCrossHairOverItsPicture()
{
    QFETCH(SimSite::MapId, map);
    QFETCH(QPointF, land);
    QFETCH(QPointF, fainter);
    QFETCH(QString, latText);
    QFETCH(QString, longText);
    PanelSimulatorDriver d;
    openMap(d, map);
    const SimSite::MapSpec &m = SimSite::map(map);
    QCOMPARE(d.text(QStringLiteral("lat_txt")), latText);
    QCOMPARE(d.text(QStringLiteral("long_txt")), longText);

    PanelSimulatorView view(&d.sim());
    view.resize(int(G::WIDTH * 1.5), int(G::HEIGHT * 1.5));
    const QImage image = shot(view, QStringLiteral("site-map-") + QLatin1String(m.name));

    // The cross-hair: both bars are ink across the map, and the glass just
    // beside them is not (on one side at least: land may lie on the other);
    // the strip of the coordinates below the map has no bar.
    const double x = d.sim().pos(QLatin1String(m.vertBar)).x() + 0.75;
    const double y = d.sim().pos(QLatin1String(m.horizontalBar)).y() + 0.75;
    const double mapBottom = d.sim().display().clip(QLatin1String(m.vertBar))->window.bottom();
    QVERIFY(mapBottom > G::TEXT_TOP + 3 * G::ROW_HEIGHT && mapBottom < G::LCD_TOP + G::LCD_HEIGHT - 10);
    for (double along : {G::LCD_TOP + 4, mapBottom - 4}) {
        const int bar = lightness(pixel(view, image, QPointF(x, along)));
        const int beside = std::max(lightness(pixel(view, image, QPointF(x + 4, along))),
                                    lightness(pixel(view, image, QPointF(x - 4, along))));
        QVERIFY2(bar + 120 < beside, qPrintable(QStringLiteral("vertical bar %1 against %2").arg(bar).arg(beside)));
    }
    // Above the ink of the strip's digits.
    const int inStrip = lightness(pixel(view, image, QPointF(x, mapBottom + 0.5)));
    const int besideInStrip = lightness(pixel(view, image, QPointF(x + 4, mapBottom + 0.5)));
    QVERIFY2(std::abs(inStrip - besideInStrip) < 30, qPrintable(QStringLiteral("the vertical bar runs on into the "
                                                                               "strip: %1 against %2")
                                                                    .arg(inStrip)
                                                                    .arg(besideInStrip)));
    for (double along : {G::LCD_LEFT + 4, G::LCD_LEFT + G::LCD_WIDTH - 4}) {
        const int bar = lightness(pixel(view, image, QPointF(along, y)));
        const int beside = lightness(pixel(view, image, QPointF(along, y + 4)));
        QVERIFY2(bar + 120 < beside, qPrintable(QStringLiteral("horizontal bar %1 against %2").arg(bar).arg(beside)));
    }

    // The picture, where its projection puts the two points.
    const QPointF landPoint = onPanel(d, m, land.x(), land.y());
    const QPointF fainterPoint = onPanel(d, m, fainter.x(), fainter.y());
    QVERIFY(G::lcdRect().contains(landPoint) && G::lcdRect().contains(fainterPoint));
    const int landLight = lightness(pixel(view, image, landPoint));
    const int fainterLight = lightness(pixel(view, image, fainterPoint));
    QVERIFY2(landLight + 30 < fainterLight, qPrintable(QStringLiteral("%1 against %2").arg(landLight).arg(fainterLight)));

    // The coordinates and their letters on the bottom row.
    const auto inkIn = [&](const QRectF &cells) {
        int ink = 0;
        for (double py = cells.top() + 3; py < cells.bottom() - 3; py += 0.5)
            for (double px = cells.left(); px < cells.right(); px += 0.5)
                ink += lightness(pixel(view, image, QPointF(px, py))) < 200 ? 1 : 0;
        return ink;
    };
    QVERIFY(inkIn(G::cells(3, 18, 1)) > 10); // "N"
    QVERIFY(inkIn(G::cells(3, 28, 1)) > 10); // "W"
    QVERIFY(inkIn(G::cells(3, 14, 4)) > 30); // the latitude's last digits
    QVERIFY(inkIn(G::cells(3, 24, 4)) > 30); // the longitude's
}

void TestSimSiteScreenshots::aHeldKeyMovesTheCrossHairThenThePicture()
{
    PanelSimulatorDriver d;
    openMap(d, SimSite::MapId::World);
    const SimSite::MapSpec &m = SimSite::map(SimSite::MapId::World);
    PanelSimulatorView view(&d.sim());
    view.resize(int(G::WIDTH * 1.5), int(G::HEIGHT * 1.5));
    const double probeY = G::LCD_TOP + 6;

    // Ten steps east: the vertical bar moves 30 pixels right.
    d.press(SimKey::ArrowRight);
    d.tick(10);
    d.release(SimKey::ArrowRight);
    QCOMPARE(d.sim().pos(QLatin1String(m.vertBar)).x(), 154.0);
    QImage image = shot(view, QStringLiteral("site-map-world-ten-steps-east"));
    QVERIFY(lightness(pixel(view, image, QPointF(154.75, probeY)))
            < lightness(pixel(view, image, QPointF(124.75, probeY))) - 120);

    // Past the bottom edge the horizontal bar stays and the picture climbs:
    // the same land point rises by three pixels a step.
    d.press(SimKey::Down);
    d.tick(13);
    QCOMPARE(d.sim().pos(QLatin1String(m.horizontalBar)).y(), 109.0);
    const QPointF before = d.sim().pos(QLatin1String(m.picture));
    d.tick(5);
    d.release(SimKey::Down);
    QCOMPARE(d.sim().pos(QLatin1String(m.horizontalBar)).y(), 109.0);
    QCOMPARE(d.sim().pos(QLatin1String(m.picture)), before - QPointF(0, 15));
    image = shot(view, QStringLiteral("site-map-world-picture-moved"));
    // The picture is drawn where it moved to: land and sea where its
    // projection now puts them.
    const QPointF landPoint = onPanel(d, m, 40, 105);
    const QPointF seaPoint = onPanel(d, m, 30, 140);
    const int landLight = lightness(pixel(view, image, landPoint));
    const int seaLight = lightness(pixel(view, image, seaPoint));
    QVERIFY2(landLight + 30 < seaLight, qPrintable(QStringLiteral("%1 at %2,%3 against %4 at %5,%6")
                                                       .arg(landLight).arg(landPoint.x()).arg(landPoint.y())
                                                       .arg(seaLight).arg(seaPoint.x()).arg(seaPoint.y())));
    QCOMPARE(d.text(QStringLiteral("lat_txt")), QStringLiteral("17.45"));
}

void TestSimSiteScreenshots::latitudeAndSunriseScreens()
{
    PanelSimulatorDriver d;
    openMap(d, SimSite::MapId::World);
    d.setNow(QDateTime(QDate(2011, 1, 1), QTime(9, 0)));
    PanelSimulatorView view(&d.sim());
    view.resize(int(G::WIDTH * 1.5), int(G::HEIGHT * 1.5));
    const auto inkIn = [&](const QImage &image, const QRectF &cells) {
        int ink = 0;
        for (double py = cells.top() + 3; py < cells.bottom() - 3; py += 0.5)
            for (double px = cells.left(); px < cells.right(); px += 0.5)
                ink += lightness(pixel(view, image, QPointF(px, py))) < 200 ? 1 : 0;
        return ink;
    };

    QVERIFY(d.goTo(QStringLiteral("locate"), QStringLiteral("Scene 1")));
    QImage image = shot(view, QStringLiteral("site-latitude"));
    QVERIFY(inkIn(image, G::cells(1, 17, 5)) > 40); // "47.69", right-aligned
    QVERIFY(inkIn(image, G::cells(2, 16, 6)) > 40); // "122.34"
    QCOMPARE(inkIn(image, G::cells(1, 22, 8)), 0);  // nothing after the value
    QVERIFY(inkIn(image, G::cells(1, 1, 1)) > 5);   // the marker on the edited line
    QCOMPARE(inkIn(image, G::cells(2, 1, 1)), 0);

    d.click(SimKey::Enter);
    d.click(SimKey::Enter);
    QCOMPARE(d.currentScreen(), 198);
    image = shot(view, QStringLiteral("site-sunrise-and-sunset"));
    QCOMPARE(d.text(QStringLiteral("rise_txt")), QStringLiteral("07:57"));
    QVERIFY(inkIn(image, G::cells(1, 17, 5)) > 40); // "07:57"
    QVERIFY(inkIn(image, G::cells(2, 17, 5)) > 40); // "16:26"
    QCOMPARE(inkIn(image, G::cells(1, 23, 7)), 0);
}

QTEST_MAIN(TestSimSiteScreenshots)
#include "tst_SimSiteScreenshots.moc"
