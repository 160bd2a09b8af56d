// The steps around the splitter: abbreviations, the voice element, line breaks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "reading/abbreviations.h"
#include "reading/voice_wrap.h"

namespace tarnwell {
namespace {

// Each row is one test, named after the row.
constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

// One row: the input text and the exact string ExpandAbbreviations must return for it.
struct AbbreviationCase {
  const char* name;
  std::string_view text, expected;
};
void PrintTo(const AbbreviationCase& c, std::ostream* os) {
  *os << c.name;
}

class ExpandAbbreviationsTest : public ::testing::TestWithParam<AbbreviationCase> {};

TEST_P(ExpandAbbreviationsTest, SpellsOutTheTableInRowOrder) {
  EXPECT_EQ(ExpandAbbreviations(GetParam().text), GetParam().expected);
}

// Expected strings are exact, blanks included: 'a.m.' becomes 'AM', a blank and a 500 ms silence
// element, so expansion also puts markup into the text. Matching is case-sensitive and replaces
// every occurrence, even back to back.
const AbbreviationCase kAbbreviationCases[] = {
    {"TitlesOfAddress", "Mr. Brown and Dr. Lee", "Mister Brown and Doctor Lee"},
    {"ColonelInCapitalsAndNot", "COL. Ashby met Col. Ashby", "Colonel Ashby met Colonel Ashby"},
    {"Saint", "St. Ives", "Saint Ives"},
    {"NamelyBeforeReverend", "vizz.:--Rev. Pruitt and Rev. Pruitt",
     "namely, Reverend Pruitt and Reverend Pruitt"},
    {"TimesOfDayPause", "at 9 a.m. and 4 p.m.",
     "at 9 AM <silence msec=\"500\"/> and 4 PM <silence msec=\"500\"/>"},
    {"InitialsAfterABlank", "the G.G. boat", "the GG boat"},
    // Only " G.G." with its blank is replaced.
    {"InitialsAtTheStartStay", "G.G. at the start", "G.G. at the start"},
    {"CaseSensitive", "mr. dr. st. A.M.", "mr. dr. st. A.M."},
    {"EveryOccurrence", "Mr.Mr.", "MisterMister"},
    {"Empty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Rows, ExpandAbbreviationsTest, ::testing::ValuesIn(kAbbreviationCases),
                         kRowName);

struct WrapCase {
  const char* name;
  std::string_view sentence, expected;
};
void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << c.name;
}

class WrapSentenceInVoiceTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapSentenceInVoiceTest, JoinsTagsAndSentenceWithNothingBetween) {
  EXPECT_EQ(WrapSentenceInVoice(GetParam().sentence), GetParam().expected);
}

// The opening and closing tags are fixed, so an empty sentence still yields both; the Sentences
// helper in the paragraph reading tests measures the tags from exactly this empty wrap.
const WrapCase kWrapCases[] = {
    {"EmptySentence", "", "<VOICE REQUIRED=\"Name=Microsoft Sam\"></VOICE>"},
    {"QuotedSentence", "\"Come here,\"",
     "<VOICE REQUIRED=\"Name=Microsoft Sam\">\"Come here,\"</VOICE>"},
    {"PlainSentence", "He said,", "<VOICE REQUIRED=\"Name=Microsoft Sam\">He said,</VOICE>"},
    // Nothing in the sentence is escaped at this stage.
    {"MarkupCharactersAreNotEscaped", "a & b < c",
     "<VOICE REQUIRED=\"Name=Microsoft Sam\">a & b < c</VOICE>"},
};
INSTANTIATE_TEST_SUITE_P(Rows, WrapSentenceInVoiceTest, ::testing::ValuesIn(kWrapCases), kRowName);

// Each '\r' and '\n' is removed wherever it stands, not only as a pair, so a line break inside a
// sentence joins the words around it with nothing between; tabs and spaces stay.
TEST(RemoveLineBreaks, DeletesCarriageReturnsAndLineFeedsOnly) {
  EXPECT_EQ(RemoveLineBreaks("two\r\nwords"), "twowords");
  EXPECT_EQ(RemoveLineBreaks("a\rb\nc"), "abc");
  EXPECT_EQ(RemoveLineBreaks("no breaks\there"), "no breaks\there");
  EXPECT_EQ(RemoveLineBreaks(""), "");
}

}  // namespace
}  // namespace tarnwell
