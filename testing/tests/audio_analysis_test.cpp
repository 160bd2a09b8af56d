/*
 * Tests the audio measures on made-up signals whose answers are known in advance. Signal builds
 * square-wave stretches for the silence and length measures, and sine tones and a glide test the
 * pitch measures. The silence cases run as one parameterised test, each case named by its name
 * field. The other tests check one function each, including the zero that each gives for an
 * all-silent input.
 */
#include "testing/audio_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace tarnwell::test {
namespace {

// At 8000 Hz a millisecond is 8 samples, so every stretch boundary falls on a whole sample.
constexpr int kRate = 8000;

// A stretch of `ms` milliseconds, loud (a full-scale square wave) or at
// `level` (quiet when at or below the quiet level).
struct Stretch {
  bool loud;
  int ms;
  // Defaults to 0, so a quiet stretch given no level is digital silence.
  std::int16_t level = 0;
};

std::vector<std::int16_t> Signal(const std::vector<Stretch>& stretches) {
  std::vector<std::int16_t> samples;
  for (const Stretch& stretch : stretches) {
    // A stretch has ms*8000/1000 samples, e.g. 200 ms gives 1600.
    for (int i = 0; i < stretch.ms * kRate / 1000; ++i) {
      const std::int16_t level = stretch.loud ? 20000 : stretch.level;
      // The sign alternates, so every sample has magnitude level and the signal averages to zero.
      samples.push_back(static_cast<std::int16_t>(i % 2 == 0 ? level : -level));
    }
  }
  return samples;
}

struct SilenceCase {
  const char* name;
  std::vector<Stretch> signal;
  double minimumMs;
  std::vector<SilentSpan> expected;
};
void PrintTo(const SilenceCase& c, std::ostream* os) {
  *os << c.name;
}

class InnerSilencesTest : public testing::TestWithParam<SilenceCase> {};

// The pause measures of every speech test rest on this.
TEST_P(InnerSilencesTest, FindsTheQuietStretchesBetweenSounds) {
  const SilenceCase& c = GetParam();
  // Signal rebuilds the case's waveform at kRate before the spans are measured.
  const auto spans = InnerSilences(Signal(c.signal), kRate, c.minimumMs);
  ASSERT_EQ(spans.size(), c.expected.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    // Exact comparison is possible because boundaries sit on whole samples, e.g. a span that
    // starts after 200 ms of sound starts at sample 1600.
    EXPECT_DOUBLE_EQ(spans[i].startMs, c.expected[i].startMs) << "span " << i;
    EXPECT_DOUBLE_EQ(spans[i].lengthMs, c.expected[i].lengthMs) << "span " << i;
  }
}

// E.g. ShorterThanTheMinimumIsLeftOut has quiet stretches of 200 ms at 100 ms and of 400 ms at 400
// ms; only the second reaches the 300 ms minimum. The quiet-level pair pins the boundary: exactly
// kQuietLevel counts as quiet, one above it as sound.
INSTANTIATE_TEST_SUITE_P(
    Signals, InnerSilencesTest,
    testing::Values(
        SilenceCase{"OnePause", {{true, 200}, {false, 500}, {true, 200}}, 300, {{200, 500}}},
        SilenceCase{"LeadInAndTailAreNotInner", {{false, 300}, {true, 200}, {false, 400}}, 0, {}},
        SilenceCase{"ShorterThanTheMinimumIsLeftOut",
                    {{true, 100}, {false, 200}, {true, 100}, {false, 400}, {true, 100}},
                    300,
                    {{400, 400}}},
        SilenceCase{"AtTheQuietLevelIsQuiet",
                    {{true, 100}, {false, 300, kQuietLevel}, {true, 100}},
                    0,
                    {{100, 300}}},
        SilenceCase{"JustAboveTheQuietLevelIsSound",
                    {{true, 100}, {false, 300, kQuietLevel + 1}, {true, 100}},
                    0,
                    {}},
        SilenceCase{"NothingLoud", {{false, 500}}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpokenLengthMs, RunsFromTheFirstToTheLastLoudSample) {
  // The tolerance 1000/8000 = 0.125 ms is one sample.
  EXPECT_NEAR(SpokenLengthMs(Signal({{false, 100}, {true, 250}, {false, 100}}), kRate), 250,
              1000.0 / kRate);
  EXPECT_EQ(SpokenLengthMs(Signal({{false, 100}}), kRate), 0);
}

TEST(LongestInnerSilenceMs, IsTheLongestOfThem) {
  // The inner silences are 120 ms and 330 ms; the silent stretches before and after are never
  // inner.
  EXPECT_EQ(LongestInnerSilenceMs(
                Signal({{true, 50}, {false, 120}, {true, 50}, {false, 330}, {true, 50}}), kRate),
            330);
}

// A tone of 200 ms with a single loud sample 100 ms after it: the sound is
// the tone alone.
TEST(SoundingLengthMs, IsTheToneWithoutAStraySample) {
  // Shadows the file's kRate; here 16000 samples are one second.
  constexpr int kRate = 16000;
  std::vector<std::int16_t> samples(kRate / 2, 0);
  // Samples 1600 to 4799 run from 100 ms to 300 ms: 3200 samples, a 200 ms tone.
  for (int i = 1600; i < 1600 + 3200; ++i) {
    samples[i] = static_cast<std::int16_t>(4000 * std::sin(2 * std::numbers::pi * 200 * i / kRate));
  }
  // Index 6400 is 400 ms, 100 ms after the tone ends.
  samples[1600 + 3200 + 1600] = 2000;
  EXPECT_NEAR(SoundingLengthMs(samples, kRate), 200, 10);
  // SpokenLengthMs runs from the tone's start at 100 ms to the stray sample at 400 ms, about 300
  // ms.
  EXPECT_GT(SpokenLengthMs(samples, kRate), 290) << "the stray sample counts there";
  EXPECT_EQ(SoundingLengthMs(std::vector<std::int16_t>(kRate, 0), kRate), 0);
}

TEST(MedianPitchHz, FindsTheFundamentalOfAVoicedTone) {
  constexpr int kVoiceRate = 22050;
  std::vector<std::int16_t> tone;
  // 11025 samples, half a second.
  for (int i = 0; i < kVoiceRate / 2; ++i) {
    const double t = static_cast<double>(i) / kVoiceRate;
    // A 150 Hz fundamental with a weaker second harmonic at 300 Hz, which must not be taken for
    // the pitch.
    tone.push_back(static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 150 * t) +
                                             3000 * std::sin(2 * std::numbers::pi * 300 * t)));
  }
  EXPECT_NEAR(MedianPitchHz(tone, kVoiceRate), 150, 3);
  EXPECT_NEAR(MeanPitchHz(tone, kVoiceRate), 150, 3);
  EXPECT_EQ(MedianPitchHz(std::vector<std::int16_t>(kVoiceRate / 2, 0), kVoiceRate), 0);
  EXPECT_EQ(MeanPitchHz(std::vector<std::int16_t>(kVoiceRate / 2, 0), kVoiceRate), 0);
}

// A glide from 100 to 200 Hz and back down, slowly at the top: the mean is
// the average over the voiced time, the median the middle window.
TEST(MeanPitchHz, AveragesTheWindowsAlongAGlide) {
  constexpr int kVoiceRate = 16000;
  std::vector<std::int16_t> voice;
  double phase = 0;
  for (int i = 0; i < kVoiceRate; ++i) {
    const double t = static_cast<double>(i) / kVoiceRate;
    // Rises linearly from 100 Hz to 200 Hz over the first half second, then falls back to 100 Hz.
    const double pitch = t < 0.5 ? 100 + 200 * t : 200 - 200 * (t - 0.5);
    // The phase is accumulated, so the changing frequency gives a continuous wave with no jumps.
    phase += 2 * std::numbers::pi * pitch / kVoiceRate;
    voice.push_back(static_cast<std::int16_t>(8000 * std::sin(phase)));
  }
  EXPECT_NEAR(MeanPitchHz(voice, kVoiceRate), 150, 8);
  const std::vector<double> windows = WindowPitchesHz(voice, kVoiceRate);
  // Enough windows are needed for the first and middle windows to stand for the start and the
  // peak.
  ASSERT_GT(windows.size(), 20u);
  EXPECT_NEAR(windows.front(), 100, 8);
  // The middle window falls near t = 0.5, where the glide peaks at 200 Hz.
  EXPECT_NEAR(windows[windows.size() / 2], 200, 10);
}

// A voice whose periods alternate a little (a weak component at half the
// pitch) is still heard at its pitch, not an octave below.
TEST(MedianPitchHz, PrefersThePitchToAWeakSubharmonic) {
  constexpr int kVoiceRate = 16000;
  std::vector<std::int16_t> voice;
  for (int i = 0; i < kVoiceRate / 2; ++i) {
    const double t = static_cast<double>(i) / kVoiceRate;
    // A 70 Hz component at a fifth of the amplitude makes every other 140 Hz period slightly
    // different.
    voice.push_back(static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 140 * t) +
                                              1600 * std::sin(2 * std::numbers::pi * 70 * t)));
  }
  EXPECT_NEAR(MedianPitchHz(voice, kVoiceRate), 140, 3);
}

TEST(Rms, IsTheRootMeanSquare) {
  // 10 ms is 80 samples of ±1000, so every square is 1000000 and the root mean square is exactly
  // 1000.
  EXPECT_DOUBLE_EQ(Rms(Signal({{false, 10, 1000}})), 1000);
  EXPECT_EQ(Rms({}), 0);
}

}  // namespace
}  // namespace tarnwell::test
