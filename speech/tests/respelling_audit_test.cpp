// The audit against eSpeak NG itself: each respelling as the voice reads it
// alone, and as it reads it through our markup mapping.
#include "testing/speech/respelling_audit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "speech/espeak_engine.h"
#include "speech/memory_audio_sink.h"

namespace tarnwell {
namespace {

using test::AuditedRespelling;
using test::NormalisedPhonemes;

// The trace with each run of blanks and line breaks made one blank.
std::string OneLine(const std::string& trace) {
  std::string line;
  for (const char c : trace) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line += blank ? ' ' : c;
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

class RespellingAuditTest : public ::testing::TestWithParam<AuditedRespelling> {
 protected:
  RespellingAuditTest() : engine_(std::make_unique<MemoryAudioSink>()) {
    engine_.SetPhonemeTracing(true);
  }

  EspeakEngine engine_;
};

TEST_P(RespellingAuditTest, TodayIsWhatTheVoiceMakesOfTheRespellingAlone) {
  // Without the markup flag the text goes to eSpeak NG as it stands.
  engine_.Speak(GetParam().spoken, 0);
  EXPECT_EQ(OneLine(engine_.LastPhonemes()), GetParam().today);
}

TEST_P(RespellingAuditTest, ThroughTheMappingTheVoiceSaysWhatTheRowMeans) {
  engine_.Speak(test::SpokenMarkup(GetParam()), kSpeakIsXml);
  EXPECT_EQ(NormalisedPhonemes(engine_.LastPhonemes()), NormalisedPhonemes(GetParam().intended))
      << "spoken: " << OneLine(engine_.LastPhonemes());
}

INSTANTIATE_TEST_SUITE_P(Pairs, RespellingAuditTest, ::testing::ValuesIn(test::RespellingAudit()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
