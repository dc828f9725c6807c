#include "simulator/screens/ScreensWizardSite.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "simulator/engine/PanelSimulator.h"
#include "simulator/rules/SimMapPictures.h"
#include "simulator/engine/SimScreenGroups.h"
#include "simulator/rules/SimSite.h"
#include "simulator/rules/SimSunTimes.h"

namespace {

using namespace SimSite;

const QString LAT_TXT = QStringLiteral("lat_txt");
const QString LONG_TXT = QStringLiteral("long_txt");
const QString NORTH_SOUTH_TXT = QStringLiteral("northSouth_txt");
const QString EAST_WEST_TXT = QStringLiteral("eastWest_txt");

const QString NOTE = QStringLiteral("\n\n") + SimHelp::SIMULATION_NOTE;

const QString MAP_HELP = QStringLiteral(
    "Point the cross-hair at the site of the system. The up and down keys move it north and south, the left "
    "and right keys west and east; hold a key to keep it moving. At the edge of the display the map moves on "
    "under the cross-hair. On the world map, ENTER opens a closer map of the region where there is one; on "
    "a closer map, ENTER goes on to the latitude.");
const QString LATITUDE_HELP = QStringLiteral(
    "This screen shows the latitude and longitude chosen on the previous screen or screens. The up and down "
    "keys adjust the latitude by a tenth of a degree; fine-tuning the coordinates makes the sunrise and "
    "sunset times of the next screen more accurate. The coordinates of a site can be looked up on the "
    "Internet or read from a phone's GPS. ENTER saves the selection.");
const QString LONGITUDE_HELP = QStringLiteral(
    "This screen shows the latitude and longitude chosen on the previous screens. The up and down keys "
    "adjust the longitude by a tenth of a degree; fine-tuning the coordinates makes the sunrise and sunset "
    "times of the next screen more accurate. ENTER saves the selection.");
const QString SUN_HELP = QStringLiteral(
    "These are today's times of sunrise and sunset, in standard time, at the site selected on the previous "
    "screens.");

// The latitude and longitude screens' bounds; the latitude's upper stop is
// one hundredth short of its bound, as on the world map.
constexpr double FINE_LAT_MAX = 90, FINE_LAT_MIN = -90;
constexpr double FINE_LONG_MAX = 180, FINE_LONG_MIN = -180;
constexpr double FINE_UNIT = 0.1;

const char *helpTitle(MapId id)
{
    switch (id) {
    case MapId::World: return "World Map";
    case MapId::Lower48: return "Lower 48 States";
    case MapId::Canada: return "Canada";
    case MapId::Alaska: return "Alaska";
    case MapId::Hawaii: return "Hawaii";
    }
    return "";
}

QString named(const char *family, const MapSpec &m)
{
    return QLatin1String(family) + QLatin1String(m.tag);
}

// The first placement of a map's picture: under its first start point.
MapStart firstStart(const MapSpec &m)
{
    if (m.fixedStart)
        return *m.fixedStart;
    return m.presets.front().start;
}

SimScreenArt mapArt(const MapSpec &m)
{
    const MapStart start = firstStart(m);
    QPointF picture = start.placement.picture;
    if (m.id == MapId::World)
        picture = picturePlacing(m, start.lat, start.long_, start.placement.vertBar.x(),
                                 start.placement.horizontalBar.y());
    const QSizeF pictureSize = SimMapPictures::picture(QLatin1String(m.name)).extent.size();
    using G = SimPanelGeometry;
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(QLatin1String(m.tag)).arrowClips(QLatin1String(m.tag)))
        .clip(QLatin1String(m.picture), QRectF(picture, pictureSize), SimClipLook::Map, 1, QLatin1String(m.name))
        .clip(QLatin1String(m.vertBar), QRectF(m.restingVertBar, QSizeF(G::BAR_THICKNESS, G::LCD_HEIGHT + 4)),
              SimClipLook::VerticalBar)
        .clip(QLatin1String(m.horizontalBar),
              QRectF(m.restingHorizontalBar, QSizeF(G::LCD_WIDTH + 8, G::BAR_THICKNESS)), SimClipLook::HorizontalBar)
        .line(0, 0, QLatin1String(m.title))
        .title(QLatin1String(helpTitle(m.id)));

    // The bottom line lies in a strip of the glass below the lowest place
    // of any map's cross-hair, so that no bar runs through its text; the
    // picture and the bars keep to the glass above it.
    double lowest = 0;
    for (const MapSpec &each : maps())
        lowest = std::max(lowest, each.maxDown + G::BAR_THICKNESS);
    const double stripTop = std::ceil(lowest + 0.5);
    const QRectF glass = G::lcdRect();
    const QRectF window(glass.topLeft(), QPointF(glass.right(), stripTop));
    for (SimArtClip &clip : art.clips)
        clip.window = window;
    const auto strip = [&](int column, int width) {
        return QRectF(G::cells(0, column, width).left(), stripTop, width * G::COLUMN_WIDTH, glass.bottom() - stripTop);
    };
    art.texts += {
        {{}, strip(0, 4), QStringLiteral("BACK"), SimAlign::Left},
        {LAT_TXT, strip(11, 7), {}, SimAlign::Right},
        {NORTH_SOUTH_TXT, strip(18, 1), {}, SimAlign::Left},
        {LONG_TXT, strip(21, 7), {}, SimAlign::Right},
        {EAST_WEST_TXT, strip(28, 1), {}, SimAlign::Left},
    };
    return art;
}

void place(PanelSimulator &sim, const MapSpec &m, const Placement &at, bool picture)
{
    if (picture)
        sim.setPos(QLatin1String(m.picture), at.picture);
    sim.setPos(QLatin1String(m.vertBar), at.vertBar);
    sim.setPos(QLatin1String(m.horizontalBar), at.horizontalBar);
}

QString coordinateText(const MapSpec &m, double value)
{
    return m.twoDecimals ? Sim::addZero(value, QStringLiteral("00")) : Sim::numberText(value);
}

void showLatitude(PanelSimulator &sim, const QString &text)
{
    SimState &v = sim.state();
    v.northSouth = v.lat < 0 ? QStringLiteral("S") : QStringLiteral("N");
    sim.setText(LAT_TXT, text);
    sim.setText(NORTH_SOUTH_TXT, *v.northSouth);
}

void showLongitude(PanelSimulator &sim, const QString &text)
{
    SimState &v = sim.state();
    v.eastWest = v.long_ < 0 ? QStringLiteral("E") : QStringLiteral("W");
    sim.setText(LONG_TXT, text);
    sim.setText(EAST_WEST_TXT, *v.eastWest);
}

// Every entry sets the map's steps, ranges and bounds again, then its start
// point: the fixed one, the first preset row that holds the point handed
// over, or the point as it stands.
void enterMap(PanelSimulator &sim, const MapSpec &m)
{
    SimState &v = sim.state();
    const bool world = m.id == MapId::World;
    v.mapNav2 = QLatin1String(m.name);
    v.speed = m.speed;
    v.latSpeed = m.latStep;
    v.minLeft = m.minLeft;
    v.maxRight = m.maxRight;
    v.minUp = m.minUp;
    v.maxDown = m.maxDown;
    if (world) {
        v.minLat = m.minLat;
        v.maxLat = m.maxLat;
        v.minLong = m.minLong;
        v.maxLong = m.maxLong;
    } else {
        v.longSpeed = m.longStep;
        v.minLat2 = m.minLat;
        v.maxLat2 = m.maxLat;
        v.minLong2 = m.minLong;
        v.maxLong2 = m.maxLong;
    }

    if (m.fixedStart) {
        v.lat = m.fixedStart->lat;
        v.long_ = m.fixedStart->long_;
        place(sim, m, m.fixedStart->placement, !world);
    } else if (const PresetRow *row = presetFor(m, v.lat, v.long_)) {
        v.lat = row->start.lat;
        v.long_ = row->start.long_;
        place(sim, m, row->start.placement, true);
    } else if (std::isfinite(v.lat) && std::isfinite(v.long_)) {
        // No row: the bars stay where the art has them and the picture is
        // brought under the point.
        sim.setPos(QLatin1String(m.picture), picturePlacing(m, v.lat, v.long_, sim.pos(QLatin1String(m.vertBar)).x(),
                                                            sim.pos(QLatin1String(m.horizontalBar)).y()));
    }

    if (world) {
        v.northSouth = QStringLiteral("N");
        v.eastWest = QStringLiteral("W");
    }
    // The letters as the last step left them; the numbers as shortest text.
    sim.setText(NORTH_SOUTH_TXT, v.northSouth.value_or(QString()));
    sim.setText(EAST_WEST_TXT, v.eastWest.value_or(QString()));
    sim.setText(LAT_TXT, Sim::numberText(v.lat));
    sim.setText(LONG_TXT, Sim::numberText(v.long_));
}

// One step of a held arrow key: the coordinate by the map's step, and the
// cross-hair bar or, at its edge, the picture by `speed`.
SimRoutine mapStep(const MapSpec &m, Heading heading)
{
    return [&m, heading](PanelSimulator &sim) {
        SimState &v = sim.state();
        const bool world = m.id == MapId::World;
        const bool latitude = heading == Heading::North || heading == Heading::South;
        const bool raises = heading == Heading::North || heading == Heading::West;
        double bound = 0;
        double edge = 0;
        double degrees = 0;
        if (latitude) {
            if (world)
                bound = raises ? v.maxLat - WORLD_NORTH_MARGIN : v.minLat;
            else
                bound = raises ? v.maxLat2 : v.minLat2;
            edge = raises ? v.minUp : v.maxDown;
            degrees = v.latSpeed;
        } else {
            if (world)
                bound = raises ? v.maxLong : v.minLong;
            else
                bound = raises ? v.maxLong2 : v.minLong2;
            edge = raises ? v.minLeft : v.maxRight;
            degrees = world ? m.longStep : v.longSpeed;
        }
        const QString bar = QLatin1String(latitude ? m.horizontalBar : m.vertBar);
        const QPointF barAt = sim.pos(bar);
        double &value = latitude ? v.lat : v.long_;
        const AxisStep step = stepAxis(value, bound, latitude ? barAt.y() : barAt.x(), edge, v.speed, degrees, raises);
        value = step.value;
        sim.setPos(bar, latitude ? QPointF(barAt.x(), step.bar) : QPointF(step.bar, barAt.y()));
        if (step.pictureShift != 0)
            sim.moveBy(QLatin1String(m.picture), latitude ? 0 : step.pictureShift, latitude ? step.pictureShift : 0);
        if (latitude)
            showLatitude(sim, coordinateText(m, value));
        else
            showLongitude(sim, coordinateText(m, value));
    };
}

void registerMap(SimRegistry &r, const MapSpec &m)
{
    using namespace SimSceneName;
    SimScreen s = r.screen(m.screen);
    s.art(mapArt(m)).label(QLatin1String(m.label)).mainMenu(named("menuBtna", m)).status(named("statusBtna", m)).help(MAP_HELP + NOTE);

    if (m.id == MapId::World) {
        s.on(SimKey::SoftLeft, named("myBack", m), SimGo::stopAt(s.target(QStringLiteral("2E1"))));
        // ENTER opens the region's map; a point outside all four goes on to the latitude.
        std::array<std::optional<SimTarget>, 5> regional;
        for (const MapSpec &other : maps()) {
            if (other.id != MapId::World)
                regional[static_cast<size_t>(other.id)] = s.target(QLatin1String(other.label));
        }
        const SimTarget locate = s.target(QStringLiteral("locate"));
        s.on(SimKey::Enter, named("myEnter", m), [regional, locate](PanelSimulator &sim, const SimEvent &) {
            const std::optional<MapId> region = regionOf(sim.state().lat, sim.state().long_);
            sim.goToAndStop(region ? *regional[static_cast<size_t>(*region)] : locate);
        });
    } else {
        s.on(SimKey::SoftLeft, named("myBack", m), SimGo::stopAt(s.target(QStringLiteral("map"))))
            .on(SimKey::Enter, named("myEnter", m), SimGo::stopAt(s.target(QStringLiteral("locate"))));
    }
    const std::array<std::pair<SimKey, Heading>, 4> keys{{{SimKey::Down, Heading::South},
                                                          {SimKey::Up, Heading::North},
                                                          {SimKey::ArrowRight, Heading::East},
                                                          {SimKey::ArrowLeft, Heading::West}}};
    for (size_t i = 0; i < keys.size(); ++i)
        s.hold(keys[i].first, SimHold::standard(QLatin1String(m.holdSuffix[i]), mapStep(m, keys[i].second)));
    s.script([&m](PanelSimulator &sim) { enterMap(sim, m); });
}

SimScreenArt fineArt(const QString &tag, bool latitude)
{
    const QString latField = latitude ? LAT_TXT : QStringLiteral("lat2_txt");
    const QString longField = latitude ? LONG_TXT : QStringLiteral("long2_txt");
    SimScreenArt art;
    art.withKeys(SimKeyMap::fromTag(tag).arrowClips(tag))
        .centred(0, latitude ? QStringLiteral("ADJUST THE LATITUDE") : QStringLiteral("ADJUST THE LONGITUDE"))
        .line(latitude ? 1 : 2, 1, QStringLiteral(">"))
        .line(1, 3, QStringLiteral("LATITUDE"))
        .field(latField, 1, 14, 8, {}, SimAlign::Right)
        .line(2, 3, QStringLiteral("LONGITUDE"))
        .field(longField, 2, 14, 8, {}, SimAlign::Right)
        .captions(QStringLiteral("BACK"), QString())
        .title(latitude ? QStringLiteral("Latitude") : QStringLiteral("Longitude"));
    return art;
}

// The step of the latitude and longitude keys: a tenth, cut to hundredths.
SimStepper fineStepper(Sim::Number SimState::*value, SimStepLimit lower, SimStepLimit upper,
                       Sim::Number SimState::*unit, const QString &field)
{
    return SimStepper(value, lower, upper, unit).rounded(SimSite::toHundredths).shownIn(field);
}

void registerFineEntry(SimRegistry &r)
{
    // Back to the map shown last; Hawaii for any other value.
    std::array<SimTarget, 5> mapTargets{r.localTarget(QStringLiteral("map"), SimSceneName::SCENE_1),
                                        r.localTarget(QStringLiteral("map2"), SimSceneName::SCENE_1),
                                        r.localTarget(QStringLiteral("canada"), SimSceneName::SCENE_1),
                                        r.localTarget(QStringLiteral("ak"), SimSceneName::SCENE_1),
                                        r.localTarget(QStringLiteral("hi"), SimSceneName::SCENE_1)};

    const SimStepper latStep = fineStepper(&SimState::lat, &SimState::minLat2, FINE_LAT_MAX - WORLD_NORTH_MARGIN,
                                           &SimState::latUnit, LAT_TXT);
    SimScreen latitude = r.screen(193);
    latitude.art(fineArt(QStringLiteral("21"), true))
        .label(QStringLiteral("locate"))
        .mainMenu(QStringLiteral("menuBtna21"))
        .status(QStringLiteral("statusBtna21"))
        .help(LATITUDE_HELP + NOTE)
        .on(SimKey::SoftLeft, QStringLiteral("myBack25"),
            [mapTargets](PanelSimulator &sim, const SimEvent &) {
                const MapSpec *shown = sim.state().mapNav2 ? mapNamed(*sim.state().mapNav2) : nullptr;
                sim.goToAndStop(mapTargets[static_cast<size_t>(shown ? shown->id : MapId::Hawaii)]);
            })
        .on(SimKey::Enter, QStringLiteral("myEnter25"), SimGo::stopAt(latitude.target(QStringLiteral("long"))))
        .hold(SimKey::Up, SimHold::standard(QStringLiteral("25"), latStep, SimStepDirection::Up))
        .hold(SimKey::Down, SimHold::standard(QStringLiteral("26"), latStep, SimStepDirection::Down))
        .script([](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.maxLat2 = FINE_LAT_MAX;
            v.minLat2 = FINE_LAT_MIN;
            v.maxLong2 = FINE_LONG_MAX;
            v.minLong2 = FINE_LONG_MIN;
            // Shown as they came: the entry neither cuts nor clamps them.
            sim.setText(LAT_TXT, Sim::numberText(v.lat));
            sim.setText(LONG_TXT, Sim::numberText(v.long_));
            v.latUnit = FINE_UNIT;
        });

    SimScreen longitude = r.screen(194);
    const QString long2 = QStringLiteral("long2_txt");
    const SimStepper longStep =
        fineStepper(&SimState::long_, &SimState::minLong2, &SimState::maxLong2, &SimState::longUnit, long2);
    longitude.art(fineArt(QStringLiteral("22"), false))
        .label(QStringLiteral("long"))
        .mainMenu(QStringLiteral("menuBtna22"))
        .status(QStringLiteral("statusBtna22"))
        .help(LONGITUDE_HELP + NOTE)
        .on(SimKey::SoftLeft, QStringLiteral("myBack27"), SimGo::stopAt(longitude.target(QStringLiteral("locate"))))
        .on(SimKey::Enter, QStringLiteral("myEnter27"), SimGo::stopAt(longitude.target(QStringLiteral("sunCalc"))))
        .hold(SimKey::Up, SimHold::standard(QStringLiteral("27"), longStep, SimStepDirection::Up))
        .hold(SimKey::Down, SimHold::standard(QStringLiteral("28"), longStep, SimStepDirection::Down))
        .script([long2](PanelSimulator &sim) {
            SimState &v = sim.state();
            v.maxLong2 = FINE_LONG_MAX;
            v.minLong2 = FINE_LONG_MIN;
            sim.setText(QStringLiteral("lat2_txt"), Sim::numberText(v.lat));
            sim.setText(long2, Sim::numberText(v.long_));
            v.latUnit = FINE_UNIT;
            v.longUnit = FINE_UNIT;
        });
}

void registerSunTimes(SimRegistry &r)
{
    SimScreen sun = r.screen(198);
    sun.art(SimScreenArt()
                .withKeys(SimKeyMap::fromTag(QStringLiteral("23")))
                .centred(0, QStringLiteral("TODAY AT THE SITE"))
                .line(1, 6, QStringLiteral("SUNRISE"))
                .field(QStringLiteral("rise_txt"), 1, 17, 6)
                .line(2, 6, QStringLiteral("SUNSET"))
                .field(QStringLiteral("set_txt"), 2, 17, 6)
                .captions(QStringLiteral("BACK"), QString())
                .title(QStringLiteral("Sunrise and Sunset")))
        .label(QStringLiteral("sunCalc"))
        .mainMenu(QStringLiteral("menuBtna23"))
        .status(QStringLiteral("statusBtna23"))
        .help(SUN_HELP + NOTE)
        .on(SimKey::SoftLeft, QStringLiteral("myBack28"), SimGo::stopAt(sun.target(QStringLiteral("long"))))
        .on(SimKey::Enter, QStringLiteral("myEnter28"), SimGo::stopAt(sun.target(QStringLiteral("batChem"))))
        .script([](PanelSimulator &sim) {
            // The computer's own date at entry: no clock offsets, no daylight saving.
            const QDate today = sim.now().date();
            SimState &v = sim.state();
            v.myMonth = today.month();
            v.myDay = today.day();
            v.myYear = today.year();
            const SimSunTimes::Day d = SimSunTimes::compute(today, v.lat, v.long_);
            v.n1 = d.n1;
            v.n2 = d.n2;
            v.n3 = d.n3;
            v.n = d.n;
            v.Y = d.Y;
            v.eqTime = d.eqTime;
            v.decl = d.decl;
            v.zOffset = d.zOffset;
            v.ha = d.ha;
            v.solarNoon = d.solarNoon;
            v.sunRise = d.sunRise;
            v.sunSet = d.sunSet;
            sim.setText(QStringLiteral("rise_txt"), SimSunTimes::clockText(d.sunRise));
            sim.setText(QStringLiteral("set_txt"), SimSunTimes::clockText(d.sunSet));
        });
}

} // namespace

void registerWizardSite(SimRegistry &r)
{
    for (const MapSpec &m : maps())
        registerMap(r, m);
    registerFineEntry(r);
    registerSunTimes(r);
    // Where the world map's left soft key leads back to: the daylight-saving screen.
    r.label(180, QStringLiteral("2E1"));
}
