// The timeline between an engine and its output: the engine's silence at an
// utterance's edges is cut, the pause asked for is played before the sound,
// and nothing of the sound itself is lost.
#include "speech/timeline_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "speech/memory_audio_sink.h"
#include "speech/speech_error.h"

namespace tarnwell {
namespace {

constexpr int kRate = 16000;
constexpr int kSamplesPerMs = kRate / 1000;

// A stretch of the engine's output: a square wave of `level` (its root mean
// square), 0 for digital silence.
struct Stretch {
  int ms;
  int level;
};

std::vector<std::int16_t> Render(const std::vector<Stretch>& stretches) {
  std::vector<std::int16_t> samples;
  for (const Stretch& stretch : stretches) {
    for (int i = 0; i < stretch.ms * kSamplesPerMs; ++i) {
      // 200 Hz: 40 samples up, 40 down.
      samples.push_back(
          static_cast<std::int16_t>((i / 40) % 2 == 0 ? stretch.level : -stretch.level));
    }
  }
  return samples;
}

struct TrimCase {
  const char* name;
  int pauseMs;
  std::vector<Stretch> engine;
  int expectedMs;  // length of what is passed on
  int keptFromMs;  // the engine's output from here ...
  int keptToMs;    // ... to here is passed on unchanged ...
  int keptAtMs;    // ... starting here
};
void PrintTo(const TrimCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr int kLoud = 8000;
constexpr int kLeadIn = TimelineSink::kLeadInMs;
constexpr int kTail = TimelineSink::kTailMs;

const TrimCase kTrimCases[] = {
    {"EdgeSilenceIsCut",
     0,
     {{300, 0}, {200, kLoud}, {400, 0}},
     kLeadIn + 200 + kTail,
     300,
     500,
     kLeadIn},
    {"PauseComesBeforeTheSound",
     500,
     {{100, 0}, {200, kLoud}, {100, 0}},
     500 + kLeadIn + 200 + kTail,
     100,
     300,
     500 + kLeadIn},
    {"SilenceBetweenSoundsStays", 0, {{100, kLoud}, {250, 0}, {100, kLoud}}, 450, 0, 450, 0},
    {"NoiseBelowTheLevelIsSilence",
     0,
     {{200, 20}, {200, kLoud}, {200, 20}},
     kLeadIn + 200 + kTail,
     200,
     400,
     kLeadIn},
    {"SoftSoundIsKept",
     0,
     {{100, 0}, {50, 40}, {100, kLoud}, {100, 0}},
     kLeadIn + 150 + kTail,
     100,
     250,
     kLeadIn},
    {"ShortLeadingSilenceIsKeptWhole", 0, {{5, 0}, {100, kLoud}}, 5 + 100, 0, 105, 0},
    {"SoundToTheVeryEnd", 200, {{100, kLoud}}, 200 + 100, 0, 100, 200},
    {"NoSoundLeavesThePauseAlone", 200, {{300, 0}, {100, 20}}, 200, 0, 0, 200},
};

class TimelineSinkTest : public ::testing::TestWithParam<TrimCase> {
 protected:
  // Speaks one utterance through a timeline sink, the engine handing it on
  // in writes of `chunk` samples; returns what reached the output.
  static std::vector<std::int16_t> PassOn(const TrimCase& c, std::size_t chunk) {
    auto memory = std::make_unique<MemoryAudioSink>();
    const MemoryAudioSink& output = *memory;
    TimelineSink sink(std::move(memory));
    sink.SetPauseBeforeNext(c.pauseMs);
    sink.Begin(kRate);
    const std::vector<std::int16_t> samples = Render(c.engine);
    for (std::size_t at = 0; at < samples.size(); at += chunk) {
      sink.Write(std::span(samples).subspan(at, std::min(chunk, samples.size() - at)));
    }
    sink.Drain();
    EXPECT_EQ(output.SampleRate(), kRate);
    return output.Samples();
  }
};

TEST_P(TimelineSinkTest, CutsTheEdgesAndKeepsThePauseAndTheSound) {
  const TrimCase& c = GetParam();
  const std::vector<std::int16_t> engine = Render(c.engine);
  // In one write, and in writes that never fall on a 5 ms stretch.
  for (const std::size_t chunk : {engine.size() + 1, std::size_t{37}}) {
    SCOPED_TRACE(chunk);
    const std::vector<std::int16_t> out = PassOn(c, chunk);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(c.expectedMs * kSamplesPerMs));
    const auto pauseEnd = out.begin() + c.pauseMs * kSamplesPerMs;
    EXPECT_TRUE(std::all_of(out.begin(), pauseEnd, [](std::int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::equal(engine.begin() + c.keptFromMs * kSamplesPerMs,
                           engine.begin() + c.keptToMs * kSamplesPerMs,
                           out.begin() + c.keptAtMs * kSamplesPerMs))
        << "the sound was changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Utterances, TimelineSinkTest, ::testing::ValuesIn(kTrimCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimelineSinkFadeTest, CutsThroughNoiseWithoutAClick) {
  auto memory = std::make_unique<MemoryAudioSink>();
  const MemoryAudioSink& output = *memory;
  TimelineSink sink(std::move(memory));
  sink.Begin(kRate);
  sink.Write(Render({{200, 30}, {100, kLoud}, {200, 30}}));
  sink.Drain();
  const std::vector<std::int16_t>& out = output.Samples();
  ASSERT_EQ(out.size(), static_cast<std::size_t>((kLeadIn + 100 + kTail) * kSamplesPerMs));
  // The kept noise rises from nothing and falls back to it.
  EXPECT_LE(std::abs(out.front()), 1);
  EXPECT_LE(std::abs(out.back()), 1);
  EXPECT_GT(std::abs(out[kLeadIn * kSamplesPerMs - 1]), 25);
}

TEST(TimelineSinkPauseTest, HoldsForTheNextUtteranceOnly) {
  auto memory = std::make_unique<MemoryAudioSink>();
  const MemoryAudioSink& output = *memory;
  TimelineSink sink(std::move(memory));
  const std::vector<std::int16_t> sound = Render({{100, kLoud}});
  sink.SetPauseBeforeNext(300);
  sink.Begin(kRate);
  sink.Write(sound);
  sink.Drain();
  EXPECT_EQ(output.Samples().size(), sound.size() + 300 * kSamplesPerMs);
  sink.Begin(kRate);
  sink.Write(sound);
  sink.Drain();
  EXPECT_EQ(output.Samples(), sound);
}

TEST(TimelineSinkPauseTest, NeedsAnOutput) {
  EXPECT_THROW(TimelineSink(nullptr), SpeechError);
}

}  // namespace
}  // namespace tarnwell
