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

constexpr int kRate = 8000;

// A stretch of `ms` milliseconds, loud (a full-scale square wave) or at
// `level` (quiet when at or below the quiet level).
struct Stretch {
  bool loud;
  int ms;
  std::int16_t level = 0;
};

std::vector<std::int16_t> Signal(const std::vector<Stretch>& stretches) {
  std::vector<std::int16_t> samples;
  for (const Stretch& stretch : stretches) {
    for (int i = 0; i < stretch.ms * kRate / 1000; ++i) {
      const std::int16_t level = stretch.loud ? 20000 : stretch.level;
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
  const auto spans = InnerSilences(Signal(c.signal), kRate, c.minimumMs);
  ASSERT_EQ(spans.size(), c.expected.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    EXPECT_DOUBLE_EQ(spans[i].startMs, c.expected[i].startMs) << "span " << i;
    EXPECT_DOUBLE_EQ(spans[i].lengthMs, c.expected[i].lengthMs) << "span " << i;
  }
}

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
  EXPECT_NEAR(SpokenLengthMs(Signal({{false, 100}, {true, 250}, {false, 100}}), kRate), 250,
              1000.0 / kRate);
  EXPECT_EQ(SpokenLengthMs(Signal({{false, 100}}), kRate), 0);
}

TEST(LongestInnerSilenceMs, IsTheLongestOfThem) {
  EXPECT_EQ(LongestInnerSilenceMs(
                Signal({{true, 50}, {false, 120}, {true, 50}, {false, 330}, {true, 50}}), kRate),
            330);
}

TEST(MedianPitchHz, FindsTheFundamentalOfAVoicedTone) {
  constexpr int kVoiceRate = 22050;
  std::vector<std::int16_t> tone;
  for (int i = 0; i < kVoiceRate / 2; ++i) {
    const double t = static_cast<double>(i) / kVoiceRate;
    tone.push_back(static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 150 * t) +
                                             3000 * std::sin(2 * std::numbers::pi * 300 * t)));
  }
  EXPECT_NEAR(MedianPitchHz(tone, kVoiceRate), 150, 3);
  EXPECT_EQ(MedianPitchHz(std::vector<std::int16_t>(kVoiceRate / 2, 0), kVoiceRate), 0);
}

TEST(Rms, IsTheRootMeanSquare) {
  EXPECT_DOUBLE_EQ(Rms(Signal({{false, 10, 1000}})), 1000);
  EXPECT_EQ(Rms({}), 0);
}

}  // namespace
}  // namespace tarnwell::test
