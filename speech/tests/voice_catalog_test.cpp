/*
 * Tests two functions. EnglishVoiceOptions turns installed voices and installed variants into the
 * options offered to the listener. SplitVoiceName splits an option's words back into a family and
 * an entry. The option tests expect only English voices to be offered. Each comes alone and then
 * with its numbered variants. The split cases cover commas inside nested parentheses, stray or
 * unclosed parentheses, commas without a blank, and empty input.
 */
#include "speech/voice_catalog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarnwell {
namespace {

// Variants as installed, in a deliberately mixed order. In the expectations below, only m1, m2,
// m10 and f3 are offered, males before females and by number within each, so m10 comes after m2.
// Alex, whisper, female and femalex are never offered.
const std::vector<InstalledVoice> kVariants = {
    {"!v/f3", "female3", "variant", 2}, {"!v/m1", "male1", "variant", 1},
    {"!v/Alex", "Alex", "variant", 1},  {"!v/m10", "male10", "variant", 1},
    {"!v/m2", "male2", "variant", 1},   {"!v/whisper", "whisper", "variant", 1},
    {"!v/fx", "femalex", "variant", 2}, {"!v/f", "female", "variant", 2},
};

TEST(EnglishVoiceOptionsTest, EachEnglishVoiceAloneThenItsNumberedVariants) {
  // French and "enx" ("Englishish") are expected to be left out, so neither a language starting
  // with "en" nor a name starting with "English" is enough to count as English.
  const std::vector<InstalledVoice> voices = {
      {"gmw/en-US", "English (America)", "en-us", 1},
      {"roa/fr", "French", "fr-fr", 1},
      {"gmw/en", "English (Great Britain)", "en-gb", 1},
      {"gmw/enx", "Englishish", "enx", 1},
  };
  // An option's id is the voice identifier after the slash in lower case, with "+" and the
  // variant's file: "gmw/en-US" gives "en-us", and "gmw/en" gives "en" although its language is
  // en-gb. A last field of 1 names the voice alone "male".
  const std::vector<VoiceOption> expected = {
      {"en-us", "English (America), male"},
      {"en-us+m1", "English (America), male 1"},
      {"en-us+m2", "English (America), male 2"},
      {"en-us+m10", "English (America), male 10"},
      {"en-us+f3", "English (America), female 3"},
      {"en", "English (Great Britain), male"},
      {"en+m1", "English (Great Britain), male 1"},
      {"en+m2", "English (Great Britain), male 2"},
      {"en+m10", "English (Great Britain), male 10"},
      {"en+f3", "English (Great Britain), female 3"},
  };
  EXPECT_EQ(EnglishVoiceOptions(voices, kVariants), expected);
}

// A last field of 0 leaves the voice's name without a gender word; with no variants given, the
// voice is the only option.
TEST(EnglishVoiceOptionsTest, AVoiceOfNoKnownGenderIsNamedAlone) {
  const std::vector<VoiceOption> options =
      EnglishVoiceOptions({{"gmw/en-029", "English (Caribbean)", "en-029", 0}}, {});
  EXPECT_EQ(options, (std::vector<VoiceOption>{{"en-029", "English (Caribbean)"}}));
}

// Variants alone offer nothing; they only ever follow an installed English voice.
TEST(EnglishVoiceOptionsTest, NothingInstalledOffersNothing) {
  EXPECT_TRUE(EnglishVoiceOptions({}, kVariants).empty());
}

// `family` and `entry` are the expected halves of `voiceName`.
struct SplitCase {
  const char* name;
  std::string voiceName;
  std::string family;
  std::string entry;
};
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SplitVoiceNameTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitVoiceNameTest, FamilyAndEntry) {
  const SplitCase& c = GetParam();
  const VoiceNameParts parts = SplitVoiceName(c.voiceName);
  EXPECT_EQ(parts.family, c.family);
  EXPECT_EQ(parts.entry, c.entry);
}

// The cases split at the first ", " outside parentheses. A ")" with no matching "(" does not stop
// the split, a comma without a blank never splits, and an unclosed "(" prevents any split. With no
// split, both family and entry are the whole name, including for "".
INSTANTIATE_TEST_SUITE_P(
    Names, SplitVoiceNameTest,
    testing::Values(
        SplitCase{"Variant", "English (America), female 3", "English (America)", "female 3"},
        SplitCase{"CommaInsideTheParentheses", "English (America, New York City), male 1",
                  "English (America, New York City)", "male 1"},
        SplitCase{"VoiceAloneWithACommaInside", "English (America, New York City)",
                  "English (America, New York City)", "English (America, New York City)"},
        SplitCase{"VoiceAlone", "English (Caribbean)", "English (Caribbean)",
                  "English (Caribbean)"},
        SplitCase{"NestedParentheses", "English (Scotland (Edinburgh, Leith)), male 2",
                  "English (Scotland (Edinburgh, Leith))", "male 2"},
        SplitCase{"ClosingParenthesisFirst", "Odd), Name, male", "Odd)", "Name, male"},
        SplitCase{"ParenthesisNeverClosed", "Broken (one, male", "Broken (one, male",
                  "Broken (one, male"},
        SplitCase{"CommaWithoutBlank", "Plain,male, female 1", "Plain,male", "female 1"},
        SplitCase{"Empty", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
