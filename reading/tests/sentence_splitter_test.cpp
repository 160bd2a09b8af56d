/*
 * Checks ExtractFirstSentence on two tables of named rows: ordinary examples of each way a
 * sentence may end, and edge cases of blanks, text without a stop and patterns that interact. Each
 * row gives an input text and the exact first sentence expected, so the tables fix which pattern
 * wins when several occur, how many closing bytes stay with the sentence, and which sequences keep
 * the splitter from cutting. Both tables run through the one parameterized test.
 */
#include "reading/sentence_splitter.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwell {
namespace {

// `text` is the input and `sentence` the exact expected result, including any quotes or brackets
// kept at the cut.
struct SplitCase {
  const char* name;
  std::string text;
  std::string sentence;
};

// gtest calls this to print a parameter in failure messages, so a failing row shows its name
// rather than raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

// "He said," shows a comma cuts only before a space and a quote, and "Who is there?-" that a
// question before a double hyphen keeps one hyphen. Some rows expect the whole text back: a
// question followed by the ellipsis byte, or a closing quote followed by a question mark, keeps
// any earlier cut from being made.
class ExtractFirstSentenceTest : public testing::TestWithParam<SplitCase> {};

TEST_P(ExtractFirstSentenceTest, ReturnsTheFirstSentence) {
  EXPECT_EQ(ExtractFirstSentence(GetParam().text), GetParam().sentence);
}

// "\x85" is the ellipsis byte.
const SplitCase kExamples[] = {
    {"FullStop", "The rain stopped. We went out.", "The rain stopped."},
    {"CommaQuote", "\"Come here,\" she said. \"Now.\"", "\"Come here,\""},
    {"CommaSpaceQuote", "He said, \"Wait for me.\" Then he left.", "He said,"},
    {"FullStopQuoteWinsTie", "\"Wait for me.\" Then he left.", "\"Wait for me.\""},
    {"QuestionMark", "Is it late? Yes.", "Is it late?"},
    {"QuestionQuoteWinsTie", "\"Is it late?\" she asked.", "\"Is it late?\""},
    {"QuestionExclamationQuote", "\"Who are you?!\" he cried. Nobody answered.",
     "\"Who are you?!\""},
    {"Exclamation", "\"Stop!\" he cried.", "\"Stop!\""},
    {"QuestionDoubleHyphen", "Who is there?--is it you?", "Who is there?-"},
    {"QuestionEllipsisStops", "Where did he go?\x85 Nobody knew.",
     "Where did he go?\x85 Nobody knew."},
    {"QuoteQuestionStops", "Did he say \"yes\"? I think so.", "Did he say \"yes\"? I think so."},
    {"QuoteQuestionStopsBeforeExclamationRuns", "Come in! Did he say \"yes\"? I think so.",
     "Come in! Did he say \"yes\"? I think so."},
    {"EllipsisQuote", "\"Well\x85\" she said. Then she left.", "\"Well\x85\""},
    {"DoubleHyphenQuote", "\"Wait--\" he said. \"Listen.\"", "\"Wait--\""},
    {"Colon", "Note: the door was shut. We waited.", "Note:"},
    {"ApostropheParenthesis", "We saw the sign ('Keep Out') and stopped.",
     "We saw the sign ('Keep Out')"},
    {"FullStopInsideParentheses", "(Go home.) Then rest.", "(Go home."},
    {"LaterColonKeepsOneMore", "(Go home.) Then: rest.", "(Go home.)"},
    {"LaterColonTakesTheQuoteOfRow7", "\"Who are you?!\" he cried: \"Answer me.\"",
     "\"Who are you?!"},
    {"NumberFullStop", "It cost 3.50 dollars. Too much.", "It cost 3."},
    {"NoStop", "No stop at all here", "No stop at all here"},
};
// Row names become test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Examples, ExtractFirstSentenceTest, testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// Blanks are trimmed from the front only when a cut is found; text with no stopping pattern, even
// blanks alone, comes back unchanged. A colon before a full stop sets the cut, and bytes outside
// plain ASCII quotes, such as the typographic ones, match no pattern.
const SplitCase kEdgeCases[] = {
    {"Empty", "", ""},
    {"BlanksOnlyComeBackUnchanged", "  \t ", "  \t "},
    {"NoPatternKeepsBlanks", "  no stop here \r\n", "  no stop here \r\n"},
    {"LeadingBlanksAreTrimmed", "   Go. Now.", "Go."},
    {"ExclamationAtTheVeryEnd", "Run!", "Run!"},
    {"Row7AtTheVeryEnd", "Who?!\"", "Who?!\""},
    {"LoneEllipsisDoesNotEnd", "He paused\x85 then spoke. Again.", "He paused\x85 then spoke."},
    {"EllipsisAfterQuestionStopsEvenAfterEarlierExclamation", "Oh! Why?\x85 So.",
     "Oh! Why?\x85 So."},
    {"StopRowLosesToEarlierFullStop", "Yes. Did he say \"no\"? Maybe.", "Yes."},
    {"ExclamationKeepsClosingQuote", "\"Go!\" he said.", "\"Go!\""},
    {"ColonBeforeFullStopSetsTheCut", "Rule: go. Stop.", "Rule:"},
    {"ApostropheParenthesisLaterStillSetsExtra", "It cost 3.50 ('cheap')", "It cost 3.5"},
    {"TypographicQuotesAreNotPatterns", "\x93Hi,\x94 he said", "\x93Hi,\x94 he said"},
    {"CommaWithoutQuoteDoesNotCut", "Well, then", "Well, then"},
    {"TripleDashQuote", "\"No---\" he said.", "\"No---\""},
};
INSTANTIATE_TEST_SUITE_P(EdgeCases, ExtractFirstSentenceTest, testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
