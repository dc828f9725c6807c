#include "simulator/rules/SimSite.h"

#include <array>
#include <cmath>

namespace SimSite {

namespace {

constexpr PresetRow LOWER_48_ROWS[] = {
    {42, 50, 100, 126, {47.32, 122.18, {{70, 72}, {92, 30}, {60, 93}}}},
    {34, 42, 96, 126, {39.84, 117.03, {{75.8, -15}, {138, 20}, {60, 90}}}},
    {29, 34, 96, 126, {34.23, 118.3, {{64.8, -66.3}, {110, 20}, {60, 88}}}},
    {14, 29, 66, 106, {30.07, 95.45, {{-57.1, -119.8}, {170, 20}, {60, 75}}}},
    {29, 34, 58, 96, {36.6, 87.93, {{-59.1, -52.9}, {215, 20}, {60, 80}}}},
    {34, 42, 56, 96, {41.94, 87.67, {{-121.7, 9.7}, {160, 20}, {60, 95}}}},
    {42, 50, 56, 96, {46.26, 87.1, {{-122.2, 47.6}, {160, 20}, {60, 85}}}},
};

constexpr PresetRow CANADA_ROWS[] = {
    {49, 60, 100, 128, {52.11, 121.03, {{110, -230}, {185, 30}, {60, 80}}}},
    {60, 75, 110, 126, {62.2, 135.55, {{110, -140}, {138, 20}, {60, 90}}}},
    {60, 90, 55, 110, {65.2, 126.48, {{10, -140}, {110, 20}, {60, 88}}}},
    {49, 60, 55, 110, {52.23, 87.53, {{-60, -240}, {170, 20}, {60, 75}}}},
};

// The regions of the world map's ENTER, tested in this order.
struct Region
{
    double latLow, latHigh, longLow, longHigh;
    MapId map;
};
constexpr Region REGIONS[] = {
    {14, 49, 64, 128, MapId::Lower48},
    {47, 90, 56, 145, MapId::Canada},
    {46, 87, 137, 167, MapId::Alaska},
    {10, 30, 144, 170, MapId::Hawaii},
};

const QPointF RESTING_VERT_BAR(185, 30);
const QPointF RESTING_HORIZONTAL_BAR(60, 80);

const std::array<MapSpec, 5> MAPS{{
    {MapId::World, 185, "map", "world", "18", "map1_mc", "vertBar_mc", "horizontalBar_mc", "WORLD",
     {"13", "14", "15", "16"}, 3, 73, 310, 49, 109, 1.68, 1.98, -90, 90, -180, 180, false, {},
     MapStart{47.69, 122.34, {{}, {124, 36}, {60, 70}}}, {124, 36}, {60, 70}},
    {MapId::Lower48, 186, "map2", "lower48", "19", "usMap_mc", "vertBar_mc", "horizontalBar_mc", "LOWER 48",
     {"17", "18", "19", "20"}, 1.5, 73, 313, 47, 112, 0.11, 0.19, 30, 50, 50, 138, false, LOWER_48_ROWS,
     std::nullopt, RESTING_VERT_BAR, RESTING_HORIZONTAL_BAR},
    {MapId::Canada, 187, "canada", "canada", "20", "canadaMap_mc", "vertBar3_mc", "horizontalBar3_mc", "CANADA",
     {"21", "22", "23", "24"}, 2, 73, 313, 47, 112, 0.25, 0.27, 30, 90, 49, 138, true, CANADA_ROWS,
     std::nullopt, RESTING_VERT_BAR, RESTING_HORIZONTAL_BAR},
    {MapId::Alaska, 188, "ak", "alaska", "20a", "alaska_mc", "vertBar4_mc", "horizontalBar4_mc", "ALASKA",
     {"20a", "20ab", "20abc", "20ac"}, 2, 73, 313, 47, 112, 0.09, 0.4, 54, 90, 70, 200, false, {},
     MapStart{61, 149, {{-40, -115}, {185, 30}, {60, 80}}}, RESTING_VERT_BAR, RESTING_HORIZONTAL_BAR},
    {MapId::Hawaii, 189, "hi", "hawaii", "20b", "hi_mc", "vertBar5_mc", "horizontalBar5_mc", "HAWAII",
     {"20b", "20ba", "20bb", "20bc"}, 2, 73, 313, 47, 112, 0.09, 0.4, 11, 26, 96, 200, false, {},
     MapStart{21, 157, {{-2, -32}, {185, 30}, {60, 80}}}, RESTING_VERT_BAR, RESTING_HORIZONTAL_BAR},
}};

} // namespace

double toHundredths(double value)
{
    return std::trunc(value * 100) / 100;
}

std::span<const MapSpec> maps()
{
    return MAPS;
}

const MapSpec &map(MapId id)
{
    return MAPS[static_cast<size_t>(id)];
}

const MapSpec *mapNamed(const QString &name)
{
    for (const MapSpec &m : MAPS) {
        if (name == QLatin1String(m.name))
            return &m;
    }
    return nullptr;
}

const PresetRow *presetFor(const MapSpec &m, double lat, double long_)
{
    for (const PresetRow &row : m.presets) {
        if (row.holds(lat, long_))
            return &row;
    }
    return nullptr;
}

std::optional<MapId> regionOf(double lat, double long_)
{
    for (const Region &region : REGIONS) {
        if (lat > region.latLow && lat < region.latHigh && long_ > region.longLow && long_ < region.longHigh)
            return region.map;
    }
    return std::nullopt;
}

AxisStep stepAxis(double value, double bound, double bar, double edge, double speed, double degrees, bool raises)
{
    const bool atBound = raises ? value >= bound : value <= bound;
    if (atBound)
        return {toHundredths(bound), bar, 0};
    AxisStep step{value, bar, 0};
    const bool atEdge = raises ? bar <= edge : bar >= edge;
    if (atEdge) {
        step.bar = edge;
        step.pictureShift = raises ? speed : -speed;
    } else {
        step.bar = raises ? bar - speed : bar + speed;
    }
    step.value = toHundredths(raises ? value + degrees : value - degrees);
    return step;
}

Projection projectionOf(const MapSpec &m)
{
    Projection p{m.speed / m.longStep, m.speed / m.latStep, {}};
    if (m.id == MapId::World) {
        // The whole globe, 180 degrees west at the picture's left edge and
        // the north pole at its top.
        p.origin = {180 * p.pixelsPerLong, 90 * p.pixelsPerLat};
        return p;
    }
    // Each start point gives an origin; the picture takes their mean.
    QPointF sum;
    int count = 0;
    const auto add = [&](const MapStart &s) {
        const QPointF cross(s.placement.vertBar.x(), s.placement.horizontalBar.y());
        const QPointF inPicture = cross - s.placement.picture;
        sum += QPointF(inPicture.x() + p.pixelsPerLong * s.long_, inPicture.y() + p.pixelsPerLat * s.lat);
        ++count;
    };
    if (m.fixedStart)
        add(*m.fixedStart);
    for (const PresetRow &row : m.presets)
        add(row.start);
    if (count > 0)
        p.origin = sum / count;
    return p;
}

QPointF picturePlacing(const MapSpec &m, double lat, double long_, double crossX, double crossY)
{
    return QPointF(crossX, crossY) - projectionOf(m).at(lat, long_);
}

} // namespace SimSite
