/*
 * Checks SystemVoiceNameInWords against a table of voice names as a speech server lists them. Each
 * name is paired with a language tag and with the words expected back. Every row runs as its own
 * value-parameterised test, named after the row. The rows cover names written in words with a "+"
 * variant, names that are tags themselves, names of their own that get their language's words in
 * front, and languages that are empty, "none" or unknown.
 */
#include "speech/system_voice_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarnwell {
namespace {

// One row of the table. `name` becomes the generated test's suffix, so it must be a valid
// identifier and unique among the rows.
struct NameCase {
  const char* name;
  std::string voice;  // as the server lists it
  std::string language;
  std::string words;
};

// gtest prints a failing parameter through this overload, so a failure shows the row's name rather
// than the struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

// Some rows pin rules that are not obvious. "en_US" with language "en" still expects "English
// (America)", so the region is read from the voice name. "Mary" with "none" or "" expects the bare
// name. The unknown tag "xx-YY" is kept as written before the name.
const NameCase kNameCases[] = {
    // eSpeak NG through speech-dispatcher: a name in words, a variant after "+".
    {"EspeakVoice", "English (America)", "en-US", "English (America)"},
    {"EspeakVariant", "English (America)+Alicia", "en-US", "English (America), Alicia"},
    {"EspeakDialectNamed", "English (Lancaster)+Adam", "en-GB-X-GBCLAN",
     "English (Lancaster), Adam"},
    // A name that is a tag, as some modules list them.
    {"TagWithPrivatePart", "en-GB-X-GBCLAN", "en-GB-X-GBCLAN", "English (Great Britain), Clan"},
    {"TagInLowerCase", "en-gb-x-rp", "en-gb-x-rp", "English (Great Britain), RP"},
    {"TagWithDialect", "en-GB-SCOTLAND", "en-GB-SCOTLAND", "English (Great Britain), Scotland"},
    {"TagWithNumericRegion", "en-029", "en-029", "English (Caribbean)"},
    {"TagWithAbbreviation", "en-US-NYC", "en-US-NYC", "English (America), NYC"},
    {"TagWithUnderscore", "en_US", "en", "English (America)"},
    {"EspeakIdentifier", "gmw/en-GB-x-gbcwmd", "en-gb", "English (Great Britain), Cwmd"},
    {"TagAndVariant", "en-GB+Annie", "en-GB", "English (Great Britain), Annie"},
    // A name of its own gets its language's words before it.
    {"FliteVoice", "kal16", "en", "English, kal16"},
    {"OwnNameWithRegion", "Joanna", "en-US", "English (America), Joanna"},
    {"OtherLanguage", "voice1", "fr-FR", "French (France), voice1"},
    {"NoLanguage", "Mary", "none", "Mary"},
    {"EmptyLanguage", "Mary", "", "Mary"},
    {"UnknownLanguageStays", "robot", "xx-YY", "xx-YY, robot"},
    {"UnknownRegionInCapitals", "en-QQ", "en-QQ", "English (QQ)"},
};

class SystemVoiceNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SystemVoiceNameTest, SaysTheVoiceInWords) {
  const NameCase& c = GetParam();
  EXPECT_EQ(SystemVoiceNameInWords(c.voice, c.language), c.words);
}

// Each test is named Cases/SystemVoiceNameTest.SaysTheVoiceInWords/<row name>.
INSTANTIATE_TEST_SUITE_P(Cases, SystemVoiceNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
