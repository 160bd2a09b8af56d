// Measures synthesised speech so tests can assert on it with tolerances.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarnwell::test {

// A sample at or below 1 % of full scale is quiet.
inline constexpr int kQuietLevel = 327;

// True when the sample is above the quiet level.
bool IsLoud(std::int16_t sample);

struct SilentSpan {
  double startMs = 0;
  double lengthMs = 0;
};

// Quiet stretches strictly inside the speech (the lead-in and the trailing
// pause are left out), at least `minimumMs` long. A 10 ms window is quiet
// when no sample in it is loud.
std::vector<SilentSpan> InnerSilences(std::span<const std::int16_t> samples, int sampleRate,
                                      double minimumMs);

// The longest inner silence in milliseconds, 0 when there is none.
double LongestInnerSilenceMs(std::span<const std::int16_t> samples, int sampleRate);

// Root mean square of the samples, 0 for none.
double Rms(std::span<const std::int16_t> samples);

// Milliseconds from the first to the last loud sample.
double SpokenLengthMs(std::span<const std::int16_t> samples, int sampleRate);

// Milliseconds from the first to the last 10 ms window whose root mean square
// is above the quiet level: the length of the sound, where a stray loud
// sample in a decaying tail does not count.
double SoundingLengthMs(std::span<const std::int16_t> samples, int sampleRate);

// The median fundamental frequency of the voiced 30 ms windows, found by
// autocorrelation between 60 and 400 Hz; 0 when nothing is voiced.
double MedianPitchHz(std::span<const std::int16_t> samples, int sampleRate);

// The fundamental frequency of each voiced 30 ms window, in order, found as
// MedianPitchHz finds it.
std::vector<double> WindowPitchesHz(std::span<const std::int16_t> samples, int sampleRate);

// Their mean, 0 when nothing is voiced: for a word whose pitch falls a long
// way, where the median swings between its high start and its low end.
double MeanPitchHz(std::span<const std::int16_t> samples, int sampleRate);

}  // namespace tarnwell::test
