// The silence between utterances as a listener hears it: tarnwell-pipeline
// reads a short text into a WAV file at each speed, and the gap at each kind
// of break is measured in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "speech/reading_pauses.h"
#include "testing/audio_analysis.h"
#include "testing/audio_files.h"
#include "testing/tools/pipeline_run.h"

namespace tarnwell {
namespace {

using enum UtteranceBoundary;

struct Break {
  const char* name;
  std::string text;  // one paragraph per line
  std::size_t gaps;  // how many gaps of this break the text holds
  int pauseMs;       // the pause it should get, at the normal pace
};

// A dash ends the first utterance of "Wait--": its half-second pause and the
// sentence's gap are one pause, the longer of the two.
const Break kBreaks[] = {
    {"sentence", "The boat was old. It leaked at every seam.\n", 1, BoundaryGapMs(kSentence)},
    {"paragraph", "The boat was old.\nIt leaked at every seam.\n", 1, BoundaryGapMs(kParagraph)},
    {"dialogue tag", "\"We sail at noon,\" she said.\n", 1, BoundaryGapMs(kDialogueTag)},
    {"dash at the end", "\"Wait--\" he said.\n", 1, std::max(BoundaryGapMs(kSentence), 500)},
    {"chapter heading", "It was over.\nCHAPTER II\nThe letter came.\n", 2,
     BoundaryGapMs(kChapterHeading)},
};

// What lies around a pause that is not pause: the kept fade of the last
// sound and the first, and the softest edges of the words. Below 1.0x they
// are slowed with the words.
constexpr double kEdgesMs = 90;

// The reader's own voice (Flite's rms), and eSpeak NG's: one timeline on both.
const char* const kVoices[] = {"", "en-us"};

// The longest silences inside the speech, longest first.
std::vector<double> LongestSilencesMs(const std::string& wavPath, std::size_t count) {
  const test::WavFile wav = test::ReadWav(wavPath);
  std::vector<double> lengths;
  for (const test::SilentSpan& span :
       test::InnerSilences(wav.samples, static_cast<int>(wav.sampleRate), 20)) {
    lengths.push_back(span.lengthMs);
  }
  std::sort(lengths.begin(), lengths.end(), std::greater<>());
  lengths.resize(std::min(lengths.size(), count));
  return lengths;
}

struct SpeedCase {
  const char* name;
  const char* rate;
  double factor;
};
void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << c.name;
}

class TimelineTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(TimelineTest, EachBreakHasItsPauseAndTheirOrderHolds) {
  const SpeedCase& speed = GetParam();
  for (const std::string voice : kVoices) {
    SCOPED_TRACE(voice.empty() ? "the reader's own voice" : voice);
    std::map<std::string, double> heard;
    for (const Break& b : kBreaks) {
      SCOPED_TRACE(b.name);
      const std::string wav = UniqueTempPath("timeline.wav");
      const std::string voiceOption = voice.empty() ? "" : " --voice " + voice;
      const RunResult run = RunPipeline(
          "--rate " + std::string(speed.rate) + voiceOption + " --wav '" + wav + "'", b.text);
      ASSERT_EQ(run.status, 0) << run.out;
      const std::vector<double> gaps = LongestSilencesMs(wav, b.gaps + 1);
      ASSERT_GE(gaps.size(), b.gaps) << "a gap was not heard";
      // The pause lasts 1/rate of its length, and the words themselves hold no
      // silence nearly as long.
      const double expected = b.pauseMs / speed.factor;
      for (std::size_t i = 0; i < b.gaps; ++i) {
        EXPECT_GE(gaps[i], expected - 10) << "gap " << i;
        EXPECT_LE(gaps[i], expected + kEdgesMs / std::min(1.0, speed.factor)) << "gap " << i;
      }
      if (gaps.size() > b.gaps) {
        EXPECT_LT(gaps[b.gaps], gaps[b.gaps - 1] * 0.7) << "a gap inside the words";
      }
      heard[b.name] = gaps[0];
      std::cout << (voice.empty() ? "rms" : voice) << " " << speed.name << " " << b.name << ": "
                << gaps[0] << " ms\n";
    }
    EXPECT_GT(heard["chapter heading"], heard["paragraph"]);
    EXPECT_GT(heard["paragraph"], heard["sentence"]);
    EXPECT_GT(heard["sentence"], heard["dialogue tag"]);
    EXPECT_GE(heard["sentence"], 60);
    // No stacking: the dash's pause does not add to the sentence's gap.
    EXPECT_LT(heard["dash at the end"], heard["sentence"] + 250 / speed.factor);
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, TimelineTest,
                         ::testing::Values(SpeedCase{"Half", "0.5", 0.5},
                                           SpeedCase{"Normal", "1", 1.0},
                                           SpeedCase{"Double", "2", 2.0},
                                           SpeedCase{"Triple", "3", 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
