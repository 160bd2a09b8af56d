/*
 * Measures 16-bit mono test audio: loudness per sample, quiet stretches, spoken length and pitch.
 * Lengths are returned in milliseconds and pitches in hertz. InnerSilences and WindowPitchesHz do
 * the window scanning, and the functions after each of them summarise their result. SpokenLengthMs
 * and SoundingLengthMs scan the samples directly.
 */
#include "testing/audio_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnwell::test {
namespace {

constexpr double kWindowMs = 10;

}  // namespace

bool IsLoud(std::int16_t sample) {
  return std::abs(static_cast<int>(sample)) > kQuietLevel;
}

std::vector<SilentSpan> InnerSilences(std::span<const std::int16_t> samples, int sampleRate,
                                      double minimumMs) {
  // At 22050 Hz a window is 220 samples. A trailing part shorter than one window is not examined.
  const auto window = static_cast<std::size_t>(sampleRate * kWindowMs / 1000);
  std::vector<bool> quiet;
  for (std::size_t begin = 0; begin + window <= samples.size(); begin += window) {
    const auto slice = samples.subspan(begin, window);
    quiet.push_back(std::none_of(slice.begin(), slice.end(), IsLoud));
  }
  std::vector<SilentSpan> spans;
  const auto firstLoud = std::find(quiet.begin(), quiet.end(), false);
  const auto lastLoud = std::find(quiet.rbegin(), quiet.rend(), false).base();
  // Each pass skips a run of loud windows, then measures the quiet run up to the next loud one.
  // Take windows quiet, loud, quiet, quiet, loud, quiet: the range runs from index 1 to 5, and one
  // span is recorded, starting at 20 ms and 20 ms long. If every window is quiet, firstLoud lies
  // past lastLoud and nothing is recorded.
  for (auto it = firstLoud; it < lastLoud;) {
    const auto end = std::find(it, lastLoud, false);
    const double length = static_cast<double>(end - it) * kWindowMs;
    if (end > it && length >= minimumMs) {
      spans.push_back({static_cast<double>(it - quiet.begin()) * kWindowMs, length});
    }
    it = std::find(end, lastLoud, true);
  }
  return spans;
}

double LongestInnerSilenceMs(std::span<const std::int16_t> samples, int sampleRate) {
  double longest = 0;
  for (const SilentSpan& span : InnerSilences(samples, sampleRate, 0)) {
    longest = std::max(longest, span.lengthMs);
  }
  return longest;
}

double Rms(std::span<const std::int16_t> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

double SpokenLengthMs(std::span<const std::int16_t> samples, int sampleRate) {
  const auto first = std::find_if(samples.begin(), samples.end(), IsLoud);
  if (first == samples.end()) return 0;
  // One past the last loud sample, so a lone loud sample counts as one sample's duration.
  const auto last = std::find_if(samples.rbegin(), samples.rend(), IsLoud).base();
  return static_cast<double>(last - first) * 1000.0 / sampleRate;
}

double SoundingLengthMs(std::span<const std::int16_t> samples, int sampleRate) {
  const auto window = static_cast<std::size_t>(std::max(sampleRate / 100, 1));
  std::size_t first = samples.size();
  std::size_t last = 0;
  for (std::size_t begin = 0; begin < samples.size(); begin += window) {
    const auto frame = samples.subspan(begin, std::min(window, samples.size() - begin));
    if (Rms(frame) <= kQuietLevel) continue;
    first = std::min(first, begin);
    last = begin + frame.size();
  }
  // With no loud frame, first stays at the size and last at 0. The final frame may be shorter than
  // 10 ms.
  if (first >= last) return 0;
  return static_cast<double>(last - first) * 1000.0 / sampleRate;
}

std::vector<double> WindowPitchesHz(std::span<const std::int16_t> samples, int sampleRate) {
  const auto window = static_cast<std::size_t>(sampleRate * 30 / 1000);
  // The lags bound the pitch: at 22050 Hz they run from 55 to 367 samples, about 401 to 60 Hz.
  // Each frame reads longestLag samples past its window, so frame[i + lag] stays inside it.
  const auto shortestLag = static_cast<std::size_t>(sampleRate / 400);
  const auto longestLag = static_cast<std::size_t>(sampleRate / 60);
  std::vector<double> pitches;
  for (std::size_t begin = 0; begin + window + longestLag <= samples.size(); begin += window) {
    const auto frame = samples.subspan(begin, window + longestLag);
    double energy = 0;
    for (std::size_t i = 0; i < window; ++i) energy += static_cast<double>(frame[i]) * frame[i];
    // A mean square below 1000², that is, an RMS under 1000.
    if (energy < window * 1000.0 * 1000.0) continue;  // quiet or unvoiced
    // Two extra slots so that sums[lag + 1] exists at the longest lag. Slots outside the searched
    // range stay 0.
    std::vector<double> sums(longestLag + 2, 0);
    double best = 0;
    for (std::size_t lag = shortestLag; lag <= longestLag; ++lag) {
      for (std::size_t i = 0; i < window; ++i)
        sums[lag] += static_cast<double>(frame[i]) * frame[i + lag];
      best = std::max(best, sums[lag]);
    }
    // Every multiple of the period correlates about as well as the period
    // itself, and a voice that alternates a little between periods makes the
    // double one win: the shortest peak close to the best is the fundamental.
    std::size_t bestLag = 0;
    for (std::size_t lag = shortestLag; lag <= longestLag && bestLag == 0; ++lag) {
      const bool peak = sums[lag] >= sums[lag - 1] && sums[lag] >= sums[lag + 1];
      if (peak && sums[lag] >= 0.9 * best) bestLag = lag;
    }
    // A window is kept only when its best correlation exceeds 30 % of the zero-lag energy. Its
    // pitch is rate / lag, so lag 100 at 22050 Hz gives 220.5 Hz.
    if (bestLag != 0 && best > 0.3 * energy)
      pitches.push_back(static_cast<double>(sampleRate) / bestLag);
  }
  return pitches;
}

double MedianPitchHz(std::span<const std::int16_t> samples, int sampleRate) {
  std::vector<double> pitches = WindowPitchesHz(samples, sampleRate);
  if (pitches.empty()) return 0;
  // For an even count this takes the upper middle value: of 100, 110, 120 and 130 Hz it returns
  // 120.
  std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
  return pitches[pitches.size() / 2];
}

double MeanPitchHz(std::span<const std::int16_t> samples, int sampleRate) {
  const std::vector<double> pitches = WindowPitchesHz(samples, sampleRate);
  if (pitches.empty()) return 0;
  double sum = 0;
  for (const double pitch : pitches) sum += pitch;
  return sum / static_cast<double>(pitches.size());
}

}  // namespace tarnwell::test
