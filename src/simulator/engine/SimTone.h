#pragma once

#include <QtGlobal>

#include <vector>

// The panel's tone, made in code: a short sine beep as signed 16-bit mono
// samples, faded in and out so it starts and ends without a click, and
// scaled so that its loudest sample is the chosen volume of full scale.
namespace SimTone {

inline constexpr int SAMPLE_RATE = 22050;   // samples per second
inline constexpr double FREQUENCY = 880;    // hertz
inline constexpr double DURATION_MS = 250;  // shorter than the PLAY screen's second
inline constexpr double FADE_MS = 10;
inline constexpr int FULL_SCALE = 32767;

// `volume` is 0 to 1; a value outside (or not a number) is taken as the
// nearer bound (0 for not a number).
std::vector<qint16> samples(double volume);

} // namespace SimTone
