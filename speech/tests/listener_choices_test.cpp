// The listener's choices as a hand-edited settings file or a command line
// gives them.
#include "speech/listener_choices.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarnwell {
namespace {

// The voices that choices are matched against, each as {id, readable name}.
const std::vector<VoiceOption> kOffered = {
    {"en-us", "English (America), male"},
    {"en-us+f3", "English (America), female 3"},
    {"en-gb-x-rp", "English (Received Pronunciation), male"},
};

// voiceText and rateText are the raw values as read; expected is the {voice, rate} result.
struct SettingsCase {
  const char* name;
  const char* voiceText;
  const char* rateText;
  ListenerChoices expected;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.name;
}

// What a [Speech] section, written by the reader or edited by hand, gives.
const SettingsCase kSettingsCases[] = {
    {"AsWritten", "en-us+f3", "150", {"en-us+f3", 150}},
    {"Defaults", "", "100", {"", 100}},
    {"KeysMissing", "", "", {"", 100}},
    {"SlowestAndFastest", "en-us", "50", {"en-us", 50}},
    {"Fastest", "en-us", "300", {"en-us", 300}},
    {"BlanksAround", "  en-gb-x-rp\t", " 120 ", {"en-gb-x-rp", 120}},
    {"VoiceInOtherCase", "EN-US+F3", "+80", {"en-us+f3", 80}},
    {"RateBelowRange", "en-us", "49", {"en-us", 100}},
    {"RateAboveRange", "en-us", "301", {"en-us", 100}},
    {"RateNegative", "en-us", "-150", {"en-us", 100}},
    {"RateZero", "en-us", "0", {"en-us", 100}},
    {"RateAsFactor", "en-us", "1.5", {"en-us", 100}},
    {"RateWithPercentSign", "en-us", "150%", {"en-us", 100}},
    {"RateWord", "en-us", "fast", {"en-us", 100}},
    {"RateHuge", "en-us", "99999999999999999999", {"en-us", 100}},
    {"RateHex", "en-us", "0x96", {"en-us", 100}},
    {"RateSignAlone", "en-us", "+", {"en-us", 100}},
    {"VoiceNotInstalled", "en-us+f9", "150", {"", 150}},
    {"VoiceByReadableName", "English (America), female 3", "150", {"", 150}},
    {"VoiceWithInnerBlank", "en-us +f3", "150", {"", 150}},
};

// Voice and rate fall back independently: a bad rate keeps the voice, and a voice not offered by
// id becomes "" while the rate is kept. The voice is matched by id only, ignoring case and
// surrounding blanks, and the offered id's spelling is stored. The rate must be decimal digits
// with an optional plus sign and surrounding blanks, within 50 to 300. Anything else, including a
// factor, a percent sign, hex or an overflowing number, gives 100.
class ParseListenerChoicesTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ParseListenerChoicesTest, OutOfRangeOrForeignValuesFallBackToTheDefault) {
  const SettingsCase& c = GetParam();
  EXPECT_EQ(ParseListenerChoices(c.voiceText, c.rateText, kOffered), c.expected);
}

INSTANTIATE_TEST_SUITE_P(HandEdited, ParseListenerChoicesTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// percent is nullopt where the text is refused.
struct FactorCase {
  const char* name;
  const char* text;
  std::optional<int> percent;
};

void PrintTo(const FactorCase& c, std::ostream* os) {
  *os << c.name;
}

// A factor is digits with at most one point and an optional trailing x or X, with no blanks, sign,
// comma or exponent. It is rounded half up to hundredths and must land in 50 to 300 percent. So
// "0.495" rounds to 50 and passes while "0.49" gives 49 and fails, and "150" means 15000 percent.
// Leading zeros do not overflow.
const FactorCase kFactorCases[] = {
    {"Whole", "2", 200},
    {"Half", "0.5", 50},
    {"LeadingPoint", ".75", 75},
    {"TrailingPoint", "3.", 300},
    {"WithX", "1.5x", 150},
    {"WithCapitalX", "2X", 200},
    {"Hundredths", "1.23", 123},
    {"RoundedDown", "1.234", 123},
    {"RoundedUp", "1.235", 124},
    {"RoundedIntoRange", "0.495", 50},
    {"JustBelow", "0.49", std::nullopt},
    {"JustAbove", "3.01", std::nullopt},
    {"Zero", "0", std::nullopt},
    {"Negative", "-1", std::nullopt},
    {"Empty", "", std::nullopt},
    {"XAlone", "x", std::nullopt},
    {"PointAlone", ".", std::nullopt},
    {"Comma", "1,5", std::nullopt},
    {"TwoPoints", "1.2.3", std::nullopt},
    {"Exponent", "2e0", std::nullopt},
    {"Percent", "150", std::nullopt},
    {"Blank", " 2", std::nullopt},
    {"ManyDigits", "00000000000000000002", 200},
};

class ParseRateFactorTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(ParseRateFactorTest, GivesPercentOfTheNormalRate) {
  EXPECT_EQ(ParseRateFactor(GetParam().text), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseRateFactorTest, ::testing::ValuesIn(kFactorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike ParseListenerChoices, which kept only an id, this finds a voice by its trimmed,
// case-insensitive id or its full readable name. It returns null for a partial name or empty text.
TEST(FindVoiceOptionTest, ByIdOrReadableNameIgnoringCase) {
  ASSERT_NE(FindVoiceOption(kOffered, "en-us+f3"), nullptr);
  EXPECT_EQ(FindVoiceOption(kOffered, "english (america), female 3")->id, "en-us+f3");
  EXPECT_EQ(FindVoiceOption(kOffered, " EN-GB-X-RP ")->id, "en-gb-x-rp");
  EXPECT_EQ(FindVoiceOption(kOffered, "English (America)"), nullptr);
  EXPECT_EQ(FindVoiceOption(kOffered, ""), nullptr);
}

}  // namespace
}  // namespace tarnwell
