#include "modules/VantrelDataLoggerQuery_p.h"

namespace LogQuery {

QList<Point> Average(const QList<Point> &points, qsizetype n)
{
    if (n == -1)
        n = points.size();
    QList<Point> averaged;
    if (n < 1)
        return averaged;
    averaged.reserve(points.size() / n);
    for (qsizetype first = 0; first + n <= points.size(); first += n) {
        // Times are summed as offsets from the run's first one, so that
        // millisecond times of today keep their last digits.
        const double t0 = points[first].timestamp;
        double time = 0;
        double value = 0;
        for (qsizetype i = first; i < first + n; ++i) {
            time += points[i].timestamp - t0;
            value += points[i].value;
        }
        averaged.append({value / double(n), t0 + time / double(n)});
    }
    return averaged;
}

} // namespace LogQuery
