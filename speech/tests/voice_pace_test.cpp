// The listener's speed on every built-in voice: a multiple of the voice's own
// normal pace, so that the same setting means the same thing on each.
#include "speech/voice_pace.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "speech/built_in_engine.h"
#include "speech/memory_audio_sink.h"
#include "speech/reading_time.h"
#include "testing/audio_analysis.h"

namespace tarnwell {
namespace {

const std::string kSentence =
    R"(<VOICE REQUIRED="Name=Microsoft Sam">The boat drifted slowly down the river toward the mill.</VOICE>)";

struct PaceCase {
  const char* voice;  // "" for the reader's own eSpeak NG voice
};

void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << (c.voice[0] == '\0' ? "reader's own" : c.voice);
}

class VoicePaceTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(VoicePaceTest, SpeedIsAMultipleOfTheVoicesPace) {
  auto sink = std::make_unique<MemoryAudioSink>();
  MemoryAudioSink& memory = *sink;
  const std::unique_ptr<SpeechEngine> engine = std::make_unique<BuiltInEngine>(std::move(sink));
  const auto lengthAt = [&](int ratePercent) {
    engine->SetListenerChoices({GetParam().voice, ratePercent});
    engine->Speak(kSentence, kSpeakIsXml);
    return test::SpokenLengthMs(memory.Samples(), memory.SampleRate());
  };
  const double normal = lengthAt(100);
  ASSERT_GT(normal, 1500);
  EXPECT_NEAR(lengthAt(200) / normal, 0.5, 0.07);
  EXPECT_NEAR(lengthAt(150) / normal, 1 / 1.5, 0.07);
  // eSpeak NG speaks no slower than 80 words a minute, a little above half
  // its voices' pace.
  EXPECT_NEAR(lengthAt(50) / normal, 2.0, 0.25);
}

// The estimate of a reading's time takes the table's words a minute: a
// paragraph spoken at 1.0x lasts about as long as its words at that pace.
TEST_P(VoicePaceTest, TheEstimatesWordsAMinuteAreWhatIsHeard) {
  const std::string paragraph =
      R"(<VOICE REQUIRED="Name=Microsoft Sam">The ferry left the landing before the fog had )"
      "lifted, and the men on its deck said nothing while the town slipped away behind them. "
      "By noon they could see the mill, its wheel turning slowly in the brown water, and "
      "beyond it the long road that climbed toward the farms on the hill.</VOICE>";
  auto sink = std::make_unique<MemoryAudioSink>();
  MemoryAudioSink& memory = *sink;
  const std::unique_ptr<SpeechEngine> engine = std::make_unique<BuiltInEngine>(std::move(sink));
  engine->SetListenerChoices({GetParam().voice, 100});
  engine->Speak(paragraph, kSpeakIsXml);
  const double heardMs = test::SpokenLengthMs(memory.Samples(), memory.SampleRate());
  const double estimatedMs =
      1000 * EstimatedSeconds({static_cast<double>(SpokenWords(paragraph)), 0},
                              VoiceWordsPerMinute(GetParam().voice), 100);
  EXPECT_NEAR(heardMs / estimatedMs, 1.0, 0.2) << heardMs << " ms heard";
}

const PaceCase kVoices[] = {{""},          {"en-us+f3"},  {"en-gb-scotland"}, {"flite:slt"},
                            {"flite:rms"}, {"flite:awb"}, {"flite:kal16"}};

INSTANTIATE_TEST_SUITE_P(Voices, VoicePaceTest, ::testing::ValuesIn(kVoices), [](const auto& info) {
  std::string name = info.param.voice[0] == '\0' ? "ReadersOwn" : info.param.voice;
  for (char& c : name) {
    if (c == ':' || c == '+' || c == '-') c = '_';
  }
  return name;
});

// A voice's variants speak at the pace of its voice file, and a voice the
// table does not know at its engine's own normal rate.
TEST(NormalPacePercentTest, VariantsShareTheirVoiceFilesPace) {
  EXPECT_EQ(NormalPacePercent("en-us+f3"), NormalPacePercent("en-us"));
  EXPECT_EQ(NormalPacePercent(""), NormalPacePercent("en-us"));
  EXPECT_EQ(NormalPacePercent("en-gb-scotland+m7"), NormalPacePercent("en-gb-scotland"));
  EXPECT_EQ(NormalPacePercent("xx-unknown"), 100);
  EXPECT_EQ(NormalPacePercent("flite:unknown"), 100);
}

// A voice not measured (a desktop voice) is estimated at the reader's own
// voice's pace until the reading has corrected it.
TEST(VoiceWordsPerMinuteTest, AVoiceNotMeasuredTakesTheReadersOwnPace) {
  EXPECT_EQ(VoiceWordsPerMinute("speech-dispatcher:flite"), VoiceWordsPerMinute(""));
  EXPECT_EQ(VoiceWordsPerMinute("en-us+f3"), VoiceWordsPerMinute("en-us"));
  EXPECT_GT(VoiceWordsPerMinute(""), 150);
}

}  // namespace
}  // namespace tarnwell
