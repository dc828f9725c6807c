#pragma once

// Internals of the logger's queries, shared by its query and export code and
// by their tests.

#include <QFile>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

#include "modules/LogStore.h"

namespace LogQuery {

// The points of one register in one manifest that a query has not passed
// yet. Times follow from the manifest; values are read from the register
// file only when a point is taken, so a query holds no more than its result.
struct PointRun
{
    std::shared_ptr<const TempManifest> manifest;
    QString path;
    qint64 count = 0; // points of the register in the manifest
    qint64 first = 0; // points before it are dropped
    // A taken point keeps the grid time it served for the rest of the query.
    std::optional<double> firstTime;
    std::optional<double> firstValue;

    qint64 size() const { return count - first; }
    double time(qint64 i) const;
    // Drops the points before i; point i now carries time t.
    void take(qint64 i, double t, double value);
};

// A manifest of a query with its points, keyed by position in registersLogged.
struct LoadedManifest
{
    std::shared_ptr<const TempManifest> manifest;
    QMap<qsizetype, PointRun> data;
};

struct SearchResult
{
    enum Kind { Before, After, Found } kind;
    qint64 index; // of the point found; 0 for Before
};

// The halving walk over points in ascending time. It stops on a point whose
// time is t or next to t (it may step over an exact match).
SearchResult BinaryValueSearch(double t, const PointRun &points);
// The last of the manifests (in the order of their start) that begins at or
// before t; the first when t comes before them all.
qsizetype BinaryRangeSearch(double t, const QList<TempManifest> &manifests);

std::optional<qint64> wholeMillis(double ms);

// One sample as read from a register file.
struct Point
{
    double value = 0;
    double timestamp = 0; // ms since 1970 UTC
    bool operator==(const Point &) const = default;
};

// Every complete run of n consecutive points (all of them when n is -1)
// becomes one point at the run's mean time with its mean value; an
// incomplete last run is dropped, and so is everything for any other n
// below 1.
QList<Point> Average(const QList<Point> &points, qsizetype n = -1);

// Reads single samples, keeping the last file open for the next read.
class SampleReader
{
public:
    double value(const PointRun &run, qint64 i);
    double read(const QString &path, qint64 offset);

private:
    QFile _file;
};

} // namespace LogQuery
