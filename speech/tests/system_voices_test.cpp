/*
 * Tests two things, each through a table of value-parameterised cases. The first is the parsing
 * and formatting of "speech-dispatcher:" voice ids. The second is the mapping of the reader's
 * speed factor to a speech-dispatcher rate. For every id that parses, the parsed value is
 * formatted back and must equal the original string exactly, so ParseSystemVoiceId and
 * FormatSystemVoiceId have to stay inverses.
 */
#include "speech/system_voices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "speech/speech_dispatcher_engine.h"

namespace tarnwell {
namespace {

struct IdCase {
  const char* name;
  std::string id;
  // std::nullopt when the id must be rejected; otherwise the module and voice expected, which
  // formatting must turn back into `id`.
  std::optional<SystemVoiceId> parsed;
};

void PrintTo(const IdCase& c, std::ostream* os) {
  *os << c.name;
}

// Only the first "/" after the prefix ends the module: "generic/piper/en_GB" gives module
// "generic" and voice "piper/en_GB". The prefix must match in its exact case. An empty module or
// an empty voice after a "/" is rejected, while no "/" at all means the module's default voice.
const IdCase kIdCases[] = {
    {"ModuleDefault", "speech-dispatcher:flite", SystemVoiceId{"flite", ""}},
    {"ModuleAndVoice", "speech-dispatcher:flite/kal16", SystemVoiceId{"flite", "kal16"}},
    {"VoiceWithBlanksAndParentheses", "speech-dispatcher:espeak-ng/English (America)+Alicia",
     SystemVoiceId{"espeak-ng", "English (America)+Alicia"}},
    {"SlashInVoiceBelongsToTheVoice", "speech-dispatcher:generic/piper/en_GB",
     SystemVoiceId{"generic", "piper/en_GB"}},
    {"BuiltInVoice", "en-us", std::nullopt},
    {"PrefixAlone", "speech-dispatcher:", std::nullopt},
    {"EmptyModule", "speech-dispatcher:/kal16", std::nullopt},
    {"EmptyVoice", "speech-dispatcher:flite/", std::nullopt},
    {"PrefixInOtherCase", "Speech-Dispatcher:flite", std::nullopt},
    {"Empty", "", std::nullopt},
};

class SystemVoiceIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(SystemVoiceIdTest, ParsesOnlyWhatFormatMakes) {
  const IdCase& c = GetParam();
  EXPECT_EQ(ParseSystemVoiceId(c.id), c.parsed);
  // The round trip runs only for accepted ids; a rejected id has no parsed value to format.
  if (c.parsed) {
    EXPECT_EQ(FormatSystemVoiceId(*c.parsed), c.id);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemVoiceIdTest, ::testing::ValuesIn(kIdCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RateCase {
  const char* name;
  double factor;
  int rate;
};

void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.name;
}

const RateCase kRateCases[] = {
    {"Normal", 1.0, 0},
    {"Slowest", 0.5, -100},
    {"Fastest", 3.0, 100},
    {"DoubleIsAsFarUpAsHalfIsDown", 2.0, 63},
    {"ThreeQuarters", 0.75, -42},
    {"BelowTheRangeIsClamped", 0.1, -100},
    {"AboveTheRangeIsClamped", 10.0, 100},
    {"NotANumberIsTheSlowest", std::numeric_limits<double>::quiet_NaN(), -100},
};

class SpeechDispatcherRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(SpeechDispatcherRateTest, MapsTheReadersFactor) {
  EXPECT_EQ(SpeechDispatcherRate(GetParam().factor), GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeechDispatcherRateTest, ::testing::ValuesIn(kRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
