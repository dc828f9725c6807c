#include "utils/Contrast.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Contrast {
namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double distance(const QColor &a, const QColor &b)
{
    const double r = a.red() - b.red();
    const double g = a.green() - b.green();
    const double bl = a.blue() - b.blue();
    return std::sqrt(r * r + g * g + bl * bl);
}

// The first step of `color` towards `target` that reads on `ground`.
std::optional<QColor> firstReadable(const QColor &color, const QColor &target, const QColor &ground, double least)
{
    // Steps finer than one 8-bit level of the channel that moves most.
    constexpr int STEPS = 512;
    for (int i = 1; i <= STEPS; ++i) {
        const QColor shade = Mix(color, target, double(i) / STEPS);
        if (Ratio(shade, ground) >= least)
            return shade;
    }
    return std::nullopt;
}

} // namespace

double Luminance(const QColor &color)
{
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double Ratio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsLargeText(double pixels, bool bold)
{
    // 18 pt and 14 pt at 96 pixels an inch.
    constexpr double LARGE_PIXELS = 18 * 96 / 72.0;
    constexpr double LARGE_BOLD_PIXELS = 14 * 96 / 72.0;
    return pixels >= LARGE_PIXELS - 0.01 || (bold && pixels >= LARGE_BOLD_PIXELS - 0.01);
}

QColor Mix(const QColor &from, const QColor &to, double t)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const double k = std::clamp(t, 0.0, 1.0);
    const auto channel = [k](int x, int y) { return int(std::lround(x + (y - x) * k)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()), a.alpha());
}

QColor ReadableShade(const QColor &color, const QColor &ground, double least)
{
    const QColor c = color.toRgb();
    if (Ratio(c, ground) >= least)
        return c;
    const std::optional<QColor> darker = firstReadable(c, QColor(Qt::black), ground, least);
    const std::optional<QColor> lighter = firstReadable(c, QColor(Qt::white), ground, least);
    if (darker && lighter)
        return distance(*darker, c) <= distance(*lighter, c) ? *darker : *lighter;
    if (darker || lighter)
        return darker ? *darker : *lighter;
    QColor best = Ratio(QColor(Qt::black), ground) >= Ratio(QColor(Qt::white), ground) ? QColor(Qt::black)
                                                                                     : QColor(Qt::white);
    best.setAlpha(c.alpha());
    return best;
}

} // namespace Contrast
