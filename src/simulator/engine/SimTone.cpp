#include "simulator/engine/SimTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SimTone {

std::vector<qint16> samples(double volume)
{
    const double level = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    const int count = int(std::lround(SAMPLE_RATE * DURATION_MS / 1000));
    const int fade = int(std::lround(SAMPLE_RATE * FADE_MS / 1000));

    std::vector<double> wave(static_cast<std::size_t>(count), 0.0);
    double loudest = 0;
    for (int i = 0; i < count; ++i) {
        // Raised-cosine edges: zero at the first and the last sample.
        const int edge = std::min(i, count - 1 - i);
        const double envelope = edge >= fade ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fade);
        wave[std::size_t(i)] = envelope * std::sin(2 * std::numbers::pi * FREQUENCY * i / SAMPLE_RATE);
        loudest = std::max(loudest, std::abs(wave[std::size_t(i)]));
    }

    // The sampled crest falls a little short of 1: scale by the loudest
    // sample taken, so the peak is the volume exactly.
    const double scale = loudest > 0 ? level * FULL_SCALE / loudest : 0.0;
    std::vector<qint16> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[std::size_t(i)] = qint16(std::lround(wave[std::size_t(i)] * scale));
    return out;
}

} // namespace SimTone
