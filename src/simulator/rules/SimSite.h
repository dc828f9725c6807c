#pragma once

#include <QPointF>
#include <QString>

#include <optional>
#include <span>

// The site of the set-up wizard on its five location maps: each map's
// constants, start points and preset rows, the world map's region test and
// one step of a held arrow key. Coordinates are degrees, latitude north
// positive and longitude west positive; positions are the panel's pixels.
// Nothing here depends on the map pictures, which only illustrate.
namespace SimSite {

// Cuts to hundredths toward zero, in doubles as they come: 110.46 - 1.98
// lies just below 108.48 and so gives 108.47.
double toHundredths(double value);

enum class MapId { World, Lower48, Canada, Alaska, Hawaii };

// Where a map's entry puts the picture and the two cross-hair bars (the
// vertical bar's x and the horizontal bar's y are the cross-hair point).
struct Placement
{
    QPointF picture;
    QPointF vertBar;
    QPointF horizontalBar;
};

struct MapStart
{
    double lat;
    double long_;
    Placement placement;
};

// A preset row applies when the handed-over point lies strictly inside
// both ranges; it sets its own point, which need not lie inside them.
struct PresetRow
{
    double latLow, latHigh;
    double longLow, longHigh;
    MapStart start;

    bool holds(double lat, double long_) const
    {
        return lat > latLow && lat < latHigh && long_ > longLow && long_ < longHigh;
    }
};

struct MapSpec
{
    MapId id;
    int screen;
    const char *label;       // go-to label of its screen
    const char *name;        // what `mapNav2` records
    const char *tag;         // of its key instances and button handlers
    const char *picture;     // clip instances
    const char *vertBar;
    const char *horizontalBar;
    const char *title;       // shown on the LCD and as the help title
    // Suffixes of the hold handlers, in the order down, up, right, left.
    const char *holdSuffix[4];
    double speed;            // pixels per step
    double minLeft, maxRight, minUp, maxDown;
    double latStep, longStep;
    double minLat, maxLat, minLong, maxLong;
    bool twoDecimals;        // a step shows two decimals
    std::span<const PresetRow> presets;
    // The point every entry starts from (the world, Alaska and Hawaii maps).
    // The world map's entry places no picture: its art places it under the
    // start point.
    std::optional<MapStart> fixedStart;
    // The bars as the art places them, where the entry places none.
    QPointF restingVertBar;
    QPointF restingHorizontalBar;
};

std::span<const MapSpec> maps();
const MapSpec &map(MapId id);
const MapSpec *mapNamed(const QString &name);

// The world map's north stop: one hundredth short of its bound.
inline constexpr double WORLD_NORTH_MARGIN = 0.01;

// The first preset row of the map that holds the point; nullptr when none does.
const PresetRow *presetFor(const MapSpec &map, double lat, double long_);

// The regional map that the world map's ENTER opens for a point, in the
// order lower 48, Canada, Alaska, Hawaii; nullopt for every other point
// (ENTER then goes to the latitude screen).
std::optional<MapId> regionOf(double lat, double long_);

enum class Heading { South, North, East, West };

// One step along one axis. North and west raise the coordinate and move
// the bar toward its smaller edge; south and east the other way.
struct AxisStep
{
    double value;        // the coordinate, cut to hundredths
    double bar;          // the bar's new x or y
    double pictureShift; // how far the picture moves along the axis
};

// `bound` and `edge` are those of the direction of travel: a value at or
// beyond its bound is set onto it and nothing moves; otherwise a bar at or
// beyond its edge is set onto it and the picture moves the other way by
// `speed`, else the bar moves by `speed`; then the value moves by `degrees`.
AxisStep stepAxis(double value, double bound, double bar, double edge, double speed, double degrees,
                  bool raises);

// The picture's own coordinates: pixels of the picture per degree are
// those of the map's steps, so the cross-hair keeps over the point it
// shows while the keys move it. Regional pictures are placed so that their
// start points lie, on average, under their cross-hairs.
struct Projection
{
    double pixelsPerLong;
    double pixelsPerLat;
    QPointF origin; // where longitude 0 and latitude 0 fall in the picture

    QPointF at(double lat, double long_) const
    {
        return {origin.x() - pixelsPerLong * long_, origin.y() - pixelsPerLat * lat};
    }
};

Projection projectionOf(const MapSpec &map);
// Where the picture goes so that the point lies under the cross-hair.
QPointF picturePlacing(const MapSpec &map, double lat, double long_, double crossX, double crossY);

} // namespace SimSite
