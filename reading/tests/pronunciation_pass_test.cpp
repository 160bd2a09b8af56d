// What the ordered table does to wrapped sentences. Each case names the rule
// of order or the row it shows.
#include "reading/pronunciation_pass.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "reading/voice_wrap.h"

namespace tarnwell {
namespace {

// The pause markup that dash runs, colons and ellipses become; P splices it between two pieces so
// the expected texts below stay short.
constexpr std::string_view kPause = "<silence msec=\"500\"/>";

// Input and expected text pass through the same wrapping, so a case names only bare sentences,
// whatever the wrapper adds.
std::string Wrapped(std::string_view sentence) {
  return WrapSentenceInVoice(sentence);
}

// The name is also the test's parameter name in the instantiation below, so it must be unique and
// hold only letters, digits or underscores.
struct PassCase {
  const char* name;
  std::string sentence;  // wrapped before the pass
  std::string expected;  // wrapped for the comparison
};
// gtest finds this through argument-dependent lookup, so a failing case prints as its name instead
// of the struct's raw bytes.
void PrintTo(const PassCase& c, std::ostream* os) {
  *os << c.name;
}

// For example P("wait", "now") is wait, the pause, then now; an empty before gives a text that
// opens with the pause, as in the colon and ellipsis case.
std::string P(std::string_view before, std::string_view after = "") {
  return std::string(before) + std::string(kPause) + std::string(after);
}

class ListedPassTest : public testing::TestWithParam<PassCase> {};

TEST_P(ListedPassTest, GivesTheListedResult) {
  // Set to 7, not 0, so the second check can tell that no row here wrote to the chapter, which the
  // pass takes by reference.
  std::int32_t chapter = 7;
  // The listed table is passed explicitly, so these cases exercise the listed rows alone, not the
  // table merged with book rows.
  const std::string result =
      ApplyPronunciationRules(Wrapped(GetParam().sentence), chapter, ListedPronunciationTable());
  EXPECT_EQ(result, Wrapped(GetParam().expected));
  EXPECT_EQ(chapter, 7) << "no heading in these sentences";
}

// Order shows in these rows: wait---now gives one pause, so the three-dash row runs before the
// two-dash one; a----b thus loses three dashes to a pause and keeps a hyphen. Likewise HIMSELF and
// YOU'RE are rewritten before HIM or YOU could claim their start.
const PassCase kCases[] = {
    {"AndOr", "salt and/or pepper", "salt and or pepper"},
    {"TripleDashIsOnePause", "wait---now", P("wait", "now")},
    {"DoubleDashIsOnePause", "wait--now", P("wait", "now")},
    {"FourDashesArePauseAndHyphen", "a----b", P("a", "-b")},
    {"CrStammerKeepsEveryDoubleDash", "cr--cracked--open", "cr--cracked--open"},
    {"CrStammerStillPausesTripleDash", "cr--cr---open", "cr--cr" + P("", "open")},
    {"ColonAndEllipsisArePauses", "Note: wait\x85 go", P("Note", " wait") + P("", " go")},
    {"PrefaceIsSpelledOut", "P R E F A C E", "preface"},
    {"InnerArticle", "I saw THE boat", "I saw <emph>thee</emph> boat"},
    {"StartArticle", "THE boat sank", "<emph>the</emph> boat sank"},
    {"HimselfIsNotHimPlusSelf", "he did it HIMSELF", "he did it <emph>himself</emph>"},
    {"YoureBeforeYou", "if YOU'RE right", "if <emph>you're</emph> right"},
    {"TheydBeforeThey", "if THEY'D come", "if <emph>they'd</emph> come"},
    {"ThemBetweenBlanks", "ask THEM now", "ask <emph>them</emph> now"},
    {"ThemBeforePunctuation", "ask THEM.", "ask <emph>them</emph>."},
    {"ThemAtTheStart", "THEM again", "<emph>them</emph> again"},
    {"MeBeforeFullStopDropsIt", "give it to ME.", "give it to <emph>me</emph>"},
    {"UsBeforeFullStopAddsABlank", "for US.", "for <emph>us</emph>. "},
    {"DontDropsTheBlankAfter", "I DON'T know", "I <emph>DON'T</emph>know"},
    {"StartOfSentenceIsCatchesTheEndOfAWord", "THIS way", "TH<emph>is</emph> way"},
    {"PartOfSpeechHint", "to estimate it", "to <partofsp part=\"verb\">estimate</partofsp> it"},
    {"NounHint", "she was present", "she was <partofsp part=\"noun\">present</partofsp>"},
    {"RespellingInsideLongerWord", "he waited a minute", "he wait id a men it"},
    {"HeartedCompoundBeforeHearted", "a good-hearted man", "a good heart id man"},
    {"EyedBetweenBlanksFirst", "he eyed it", "he I'd it"},
    {"EyedInsideAWord", "blue-eyed", "blue-ide"},
    {"SellGuardHoldsThenEveryPatternGoes", "SELL IT, SELLER, SELL ",
     "<emph>SELL</emph> IT, "
     "<emph>SELL</emph>ER, "
     "<emph>SELL</emph> "},
    {"HonestAnyOf", "HONEST and Honest", "<emph>on ist</emph>  and <emph>on ist</emph> "},
    {"RegnalNumber", "King George III.", "King George the third "},
    {"DoctorExclamationDropsTheMark", "DOCTOR!", "<emph>doctor</emph>"},
    {"QuoteHere", "\"HERE is", "<emph>here</emph> is"},
    {"UntouchedSentence", "quiet words only", "quiet words only"},
    {"ClosingWordsComeThrough", "And the river carried him home at last.",
     "And the river carried him home at last."},
};
INSTANTIATE_TEST_SUITE_P(OrderRules, ListedPassTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeadingCase {
  const char* name;
  std::string_view heading, spoken;
  std::int32_t chapter;
};
void PrintTo(const HeadingCase& c, std::ostream* os) {
  *os << c.name;
}

class ChapterHeadingTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(ChapterHeadingTest, EveryHeadingSetsItsOwnChapter) {
  // Starts at 0 so the expected number can only come from the heading's row; these calls omit the
  // table argument and use the pass's default.
  std::int32_t chapter = 0;
  EXPECT_EQ(ApplyPronunciationRules(Wrapped(GetParam().heading), chapter),
            Wrapped(GetParam().spoken));
  EXPECT_EQ(chapter, GetParam().chapter);
}

// Numerals with a subtractive pair (IV, IX, XIX, XL) and numbers above twenty spoken as two words;
// the full stop after XIV survives, unlike the one after III in RegnalNumber.
const HeadingCase kHeadingCases[] = {
    {"One", "CHAPTER I", "Chapter One", 1},
    {"Four", "CHAPTER IV", "Chapter Four", 4},
    {"Nine", "CHAPTER IX", "Chapter Nine", 9},
    {"Ten", "CHAPTER X", "Chapter Ten", 10},
    {"FourteenKeepsItsFullStop", "CHAPTER XIV.", "Chapter Fourteen.", 14},
    {"Nineteen", "CHAPTER XIX", "Chapter Nineteen", 19},
    {"TwentyFourInTwoWords", "CHAPTER XXIV", "Chapter Twenty Four", 24},
    {"ThirtyEightTheLongestNumeral", "CHAPTER XXXVIII", "Chapter Thirty Eight", 38},
    {"Forty", "CHAPTER XL", "Chapter Forty", 40},
    {"FortyTwoTheLastChapter", "CHAPTER XLII", "Chapter Forty Two", 42},
};
INSTANTIATE_TEST_SUITE_P(Headings, ChapterHeadingTest, ::testing::ValuesIn(kHeadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Heading rows run from 42 down to 1 in the table, so the XX row fires before the II row and the
// later row leaves its number, 2.
TEST(ApplyPronunciationRules, TwoHeadingsLeaveTheSmallerNumber) {
  std::int32_t chapter = 0;
  EXPECT_EQ(ApplyPronunciationRules(Wrapped("CHAPTER XX and CHAPTER II"), chapter),
            Wrapped("Chapter Twenty and Chapter Two"));
  EXPECT_EQ(chapter, 2);
}

TEST(ApplyPronunciationRules, PrefaceAndPlainTextLeaveTheChapterAlone) {
  // Neither the spelled-out preface nor Chapter in mixed case fires a heading row, so a chapter
  // set earlier carries through both calls.
  std::int32_t chapter = 5;
  ApplyPronunciationRules(Wrapped("P R E F A C E"), chapter);
  ApplyPronunciationRules(Wrapped("Chapter and verse"), chapter);
  EXPECT_EQ(chapter, 5);
}

TEST(ApplyPronunciationRules, EmptyTextComesBackEmpty) {
  std::int32_t chapter = 0;
  EXPECT_EQ(ApplyPronunciationRules("", chapter), "");
}

TEST(ApplyPronunciationRules, ReportsTheRowsThatFired) {
  std::int32_t chapter = 0;
  // Filled with indexes into the table that was passed, in firing order, so the checks below read
  // the rows back through that same table.
  std::vector<std::size_t> fired;
  const PronunciationTable& table = ListedPronunciationTable();
  ApplyPronunciationRules(Wrapped("CHAPTER III"), chapter, table, &fired);
  ASSERT_EQ(fired.size(), 2u) << "the and/or row always fires, then the heading";
  EXPECT_EQ(table[fired[0]].guards[0], "/");
  // A heading row carries its number in chapter; III gives 3.
  EXPECT_EQ(table[fired[1]].chapter, 3);
}

}  // namespace
}  // namespace tarnwell
