#pragma once

#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

// The pictures of the location maps, drawn in code: coarse coastlines and a
// graticule in each map's own projection (SimSite::projectionOf), in the
// picture's pixels from its clip's top-left corner. They illustrate the
// point; no coordinate is read from them.
namespace SimMapPictures {

struct Land
{
    QPolygonF outline;
    bool ownRegion = false; // the land the map is about (all of it on the world map), drawn stronger
};

struct Picture
{
    QList<Land> land;
    QList<QLineF> graticule;
    QRectF extent; // the map's coordinate bounds
};

// The picture of a map by its name ("world", "lower48", "canada",
// "alaska", "hawaii"); an empty picture for any other name.
const Picture &picture(const QString &name);

} // namespace SimMapPictures
