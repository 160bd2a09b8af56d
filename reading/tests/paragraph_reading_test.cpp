// A paragraph from the view, taken apart sentence by sentence as a reading does.
#include "reading/paragraph_reading.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "reading/abbreviations.h"
#include "reading/book_text_markers.h"
#include "reading/sentence_splitter.h"
#include "reading/text_primitives.h"
#include "reading/view_reading.h"
#include "reading/voice_wrap.h"

namespace tarnwell {
namespace {

// The sentences (unwrapped) that a reading takes from one paragraph.
std::vector<std::string> Sentences(std::string_view paragraph) {
  // An empty sentence wraps to just the two tags, so open.size() is the opening and closing tags'
  // combined length.
  const std::string open = WrapSentenceInVoice("");
  // The search starts at 1 to skip the opening tag's own '<', so the first '<' it finds begins the
  // closing tag, and its index is the opening tag's length.
  const std::size_t openLength = open.find('<', 1);  // the opening tag's length
  std::vector<std::string> sentences;
  ParagraphReading reading(paragraph);
  // Each TakeWrappedSentence shortens the reading's rest; a paragraph that is only blanks yields
  // nothing.
  while (reading.HasMoreSentences()) {
    const std::string wrapped = reading.TakeWrappedSentence();
    // Starts after the opening tag and keeps the wrapped size less both tags, which drops the
    // closing tag from the end.
    sentences.push_back(wrapped.substr(openLength, wrapped.size() - open.size()));
  }
  return sentences;
}

using Sentences_t = std::vector<std::string>;

struct SentencesCase {
  const char* name;
  std::string paragraph;
  Sentences_t expected;
};
void PrintTo(const SentencesCase& c, std::ostream* os) {
  *os << c.name;
}

class ParagraphSentencesTest : public ::testing::TestWithParam<SentencesCase> {};

TEST_P(ParagraphSentencesTest, TakesSentencesInOrderWithTheSeparatorRemoved) {
  EXPECT_EQ(Sentences(GetParam().paragraph), GetParam().expected);
}

// Sentences are compared exactly, so each row also pins which character is dropped as a separator.
// In the ReadsTheRestAsOne rows, a question mark followed by the ellipsis byte or by a closing
// quote makes the whole remaining paragraph one sentence.
const SentencesCase kSentencesCases[] = {
    {"FullStops", "The rain stopped. We went out.\r\n", {"The rain stopped.", "We went out."}},
    {"CommaQuote",
     "\"Come here,\" she said. \"Now.\"\r\n",
     {"\"Come here,\"", "she said.", "\"Now.\""}},
    {"CommaSpaceQuote",
     "He said, \"Wait for me.\" Then he left.\r\n",
     {"He said,", "\"Wait for me.\"", "Then he left."}},
    // The second hyphen is the separator: the next sentence starts after the pair.
    {"QuestionDoubleHyphen", "Who is there?--is it you?\r\n", {"Who is there?-", "is it you?"}},
    {"QuestionEllipsisReadsTheRestAsOne",
     "Where did he go?\x85 Nobody knew.\r\n",
     {"Where did he go?\x85 Nobody knew."}},
    {"QuoteQuestionReadsTheRestAsOne",
     "Did he say \"yes\"? I think so.\r\n",
     {"Did he say \"yes\"? I think so."}},
    {"QuoteQuestionAfterExclamationReadsTheRestAsOne",
     "Come in! Did he say \"yes\"? I think so.\r\n",
     {"Come in! Did he say \"yes\"? I think so."}},
    // The digit after the full stop is the separator and is never spoken.
    {"NumberFullStopLosesADigit",
     "It cost 3.50 dollars. Too much.\r\n",
     {"It cost 3.", "0 dollars.", "Too much."}},
    {"BlanksAroundAreTrimmed",
     "  Leading blanks. Trailing blanks.   \r\n",
     {"Leading blanks.", "Trailing blanks."}},
    {"HeadingWithoutStop", "CHAPTER I\r\n", {"CHAPTER I"}},
};
INSTANTIATE_TEST_SUITE_P(Paragraphs, ParagraphSentencesTest, ::testing::ValuesIn(kSentencesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Abbreviations are expanded before splitting, so the full stops of 'Mr.', 'a.m.' and 'Dr.' are
// gone before sentence ends are sought; the inserted silence element stays inside the one
// sentence.
TEST(ParagraphReading, AbbreviationsDoNotEndTheSentence) {
  EXPECT_EQ(Sentences("Mr. Brown left at 9 a.m. with Dr. Lee\r\n"),
            Sentences_t{"Mister Brown left at 9 AM <silence msec=\"500\"/> with Doctor Lee"});
}

// The empty string and any mix of blanks, tabs and line breaks count as blank; a lone full stop is
// enough to make a paragraph readable.
TEST(ParagraphReading, BlankParagraphsAreSkipped) {
  EXPECT_TRUE(ParagraphReading::IsBlank("\r\n"));
  EXPECT_TRUE(ParagraphReading::IsBlank(" \t \r\n"));
  EXPECT_TRUE(ParagraphReading::IsBlank(""));
  EXPECT_FALSE(ParagraphReading::IsBlank(".\r\n"));
  // A paragraph of only a blank and a line break yields no sentence at all, not an empty one.
  EXPECT_FALSE(ParagraphReading(" \r\n").HasMoreSentences());
}

TEST(ParagraphReading, EveryParagraphEnds) {
  // Each step removes at least one character, whatever the bytes.
  const std::string alphabet = "ab .,!?:'\")-\x85\r\n\"";
  // The fixed seed gives the same 2000 paragraphs on every run, so a failure reproduces.
  std::mt19937 random(1234);
  for (int round = 0; round < 2000; ++round) {
    std::string paragraph;
    // Lengths run from 0 to 39 characters, drawn from an alphabet that holds the terminators,
    // quotes, hyphen and ellipsis byte the splitter reacts to.
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) paragraph.push_back(alphabet[random() % alphabet.size()]);
    ParagraphReading reading(paragraph);
    std::size_t steps = 0;
    while (reading.HasMoreSentences()) {
      const std::size_t before = reading.rest().size();
      reading.TakeWrappedSentence();
      // Strict shrinking of rest() at every step is what ensures the loop ends; the next assert
      // bounds the step count by the paragraph's length.
      ASSERT_LT(reading.rest().size(), before) << paragraph;
      ASSERT_LE(++steps, paragraph.size());
    }
  }
}

// The reading as first defined: at every step the whole rest is handed to the
// splitter, trimmed, and cut from the front.
std::vector<std::pair<std::string, std::string>> ReferenceSteps(std::string_view paragraph) {
  // Each step takes the first sentence of the untrimmed rest and trims it, then trims the rest and
  // cuts the sentence plus one more character from its front. For example, 'Who is there?-' is 14
  // characters and 15 are cut, so the second hyphen goes as the separator.
  std::vector<std::pair<std::string, std::string>> steps;  // wrapped sentence, rest after it
  // Book markers are applied before abbreviations, so the book's '<' and '&' are already hidden
  // when the table inserts its silence markup, and the two never mix.
  std::string rest = ExpandAbbreviations(MarkBookText(paragraph));
  while (!Trim(rest).empty()) {
    const std::string sentence = Trim(ExtractFirstSentence(rest));
    rest = Trim(rest);
    DeleteRange(rest, 1, static_cast<std::int64_t>(sentence.size()) + 1);
    steps.emplace_back(WrapSentenceInVoice(sentence), rest);
  }
  return steps;
}

// Each step's wrapped sentence and the rest left after it must equal ReferenceSteps, so
// ParagraphReading may work differently inside but must give identical results.
TEST(ParagraphReading, TakesTheSameStepsAsCuttingTheRestEachTime) {
  // Pieces that every terminator, abbreviation and blank rule reacts to.
  const std::string_view pieces[] = {"Mr.", "a.m.", " ",  ".",    "?",  "!",   "\"",  ":",
                                     "')",  "-",    "--", "\x85", ",",  "He",  "so",  "\r\n",
                                     "\t",  "<",    "&",  "G.G.", "?!", "...", "\x81"};
  std::mt19937 random(4321);
  for (int round = 0; round < 4000; ++round) {
    std::string paragraph;
    // Every tenth round builds up to 399 pieces instead of 39, so long paragraphs with many
    // sentences are covered as well.
    const int length = static_cast<int>(random() % (round % 10 == 0 ? 400 : 40));
    for (int i = 0; i < length; ++i) paragraph += pieces[random() % std::size(pieces)];
    paragraph += "\r\n";

    ParagraphReading reading(paragraph);
    std::vector<std::pair<std::string, std::string>> steps;
    while (reading.HasMoreSentences()) {
      std::string wrapped = reading.TakeWrappedSentence();
      steps.emplace_back(std::move(wrapped), std::string(reading.rest()));
    }
    // On failure the paragraph is printed, showing which input differed.
    ASSERT_EQ(steps, ReferenceSteps(paragraph)) << paragraph;
  }
}

struct SourceCase {
  const char* name;
  std::string_view paragraph;
  std::vector<std::string_view> sources;  // what each sentence was read from
};

class SentenceSourceTest : public testing::TestWithParam<SourceCase> {};

TEST_P(SentenceSourceTest, EachSentenceIsFoundAtItsCharacters) {
  const SourceCase& c = GetParam();
  ParagraphReading reading(c.paragraph);
  std::vector<std::string_view> sources;
  while (reading.HasMoreSentences()) {
    reading.TakeWrappedSentence();
    // The span holds offsets into the original paragraph, not into the expanded text, so it covers
    // 'a.m.' as written even though the spoken sentence holds 'AM' and a silence element.
    const SourceSpan span = reading.LastSentenceSource();
    sources.push_back(c.paragraph.substr(span.begin, span.end - span.begin));
  }
  EXPECT_EQ(sources, c.sources);
}

// These rows cover the ways the read text and the original differ in length or content: longer
// abbreviations, trimmed blanks, a skipped separator, and hidden markup characters.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, SentenceSourceTest,
    testing::Values(
        SourceCase{
            "Plain", "The rain stopped. We went out.\r\n", {"The rain stopped.", "We went out."}},
        SourceCase{"AbbreviationsLengthenTheText",
                   "Mr. Brown left at 9 a.m. and came back. Dr. Lee stayed.\r\n",
                   {"Mr. Brown left at 9 a.m. and came back.", "Dr. Lee stayed."}},
        SourceCase{"AbbreviationAtTheEnd", "  He rose at 6 a.m.  \r\n", {"He rose at 6 a.m."}},
        SourceCase{
            "SeparatorSkipped", "Who is there?--is it you?\r\n", {"Who is there?-", "is it you?"}},
        SourceCase{"BookMarkupCharacters", "A <b> & c. D.\r\n", {"A <b> & c.", "D."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinishUtterance, RemovesLineBreaksThenAppliesTheTable) {
  // chapter is an output argument; FinishUtterance sets it from the heading it reads, here from 0
  // to 5.
  std::int32_t chapter = 0;
  // Line breaks go first, so 'CHAPTER \r\nV' is 'CHAPTER V' by the time the table turns it into
  // 'Chapter Five'.
  EXPECT_EQ(FinishUtterance(WrapSentenceInVoice("CHAPTER \r\nV"), chapter),
            WrapSentenceInVoice("Chapter Five"));
  EXPECT_EQ(chapter, 5);
}

// The blank second paragraph adds nothing. The sentence ending 'at last.' holds the closing words,
// so the reading stops there: 'Not read.' and the last paragraph are never spoken.
TEST(ReadViewText, ReadsFromTheStartAndStopsAfterTheClosingWords) {
  const std::string view =
      "CHAPTER II\r\n"
      "\r\n"
      "One. Two.\r\n"
      "He went on, and the river carried him home at last. Not read.\r\n"
      "Never fetched.\r\n";
  std::vector<Utterance> spoken;
  const bool ended = ReadViewText(view, ListedPronunciationTable(),
                                  [&](const Utterance& u) { spoken.push_back(u); });
  EXPECT_TRUE(ended);
  // Four utterances: the heading, 'One.', 'Two.' and the sentence with the closing words.
  ASSERT_EQ(spoken.size(), 4u);
  EXPECT_EQ(spoken[0].markup, WrapSentenceInVoice("Chapter Two"));
  EXPECT_EQ(spoken[0].chapter, 2);
  EXPECT_EQ(spoken[2].markup, WrapSentenceInVoice("Two."));
  EXPECT_TRUE(HoldsEndOfBook(spoken[3].markup));
  // The chapter set by the heading carries over to every later utterance, up to the last.
  EXPECT_EQ(spoken[3].chapter, 2);
}

// place holds offsets into the whole view, so sentences after the blank line still map to their
// own characters, abbreviations as written.
TEST(ReadViewText, EachUtteranceKnowsItsPlaceInTheView) {
  const std::string view =
      "Mr. Lee came.\r\n\r\nAt 9 a.m. he left. They walked him home at last.\r\n";
  std::vector<std::string> places;
  ReadViewText(view, ListedPronunciationTable(), [&](const Utterance& u) {
    places.push_back(view.substr(u.place.begin, u.place.end - u.place.begin));
  });
  EXPECT_EQ(places, (std::vector<std::string>{"Mr. Lee came.", "At 9 a.m. he left.",
                                              "They walked him home at last."}));
}

TEST(ReadViewText, TheLastParagraphNeedNotEndWithALineBreak) {
  std::vector<std::string> spoken;
  const bool ended = ReadViewText("First.\r\nLast paragraph", ListedPronunciationTable(),
                                  [&](const Utterance& u) { spoken.push_back(u.markup); });
  // ended is false because no utterance held the closing words; an unfinished last paragraph is
  // still read in full.
  EXPECT_FALSE(ended);
  EXPECT_EQ(spoken, (std::vector<std::string>{WrapSentenceInVoice("First."),
                                              WrapSentenceInVoice("Last paragraph")}));
  // An empty view has no paragraphs at all.
  EXPECT_TRUE(ViewParagraphs("").empty());
}

// The paragraph a fetch takes from a place in the view's text.
struct NextParagraphCase {
  const char* name;
  std::string_view text;
  std::size_t start;
  std::string_view paragraph;
};
void PrintTo(const NextParagraphCase& c, std::ostream* os) {
  *os << c.name;
}

class NextViewParagraphTest : public testing::TestWithParam<NextParagraphCase> {};

// The window fetches from its UTF-16 text with the same rule: the same
// positions give the same paragraph.
TEST_P(NextViewParagraphTest, RunsThroughTheLineFeedOrToTheEnd) {
  const NextParagraphCase& c = GetParam();
  EXPECT_EQ(NextViewParagraph(c.text, c.start), c.paragraph);
  // Each byte becomes one UTF-16 unit, so the same start positions point at the same characters in
  // both texts.
  const std::u16string wide(c.text.begin(), c.text.end());
  const std::u16string_view paragraph = NextViewParagraph(std::u16string_view(wide), c.start);
  EXPECT_EQ(std::string(paragraph.begin(), paragraph.end()), c.paragraph);
}

// A start at or past the text's end gives an empty paragraph rather than failing; a start between
// '\r' and '\n' gives just the line feed.
INSTANTIATE_TEST_SUITE_P(
    Places, NextViewParagraphTest,
    testing::Values(NextParagraphCase{"ThroughTheLineFeed", "One.\r\nTwo.\r\n", 0, "One.\r\n"},
                    NextParagraphCase{"FromInsideAParagraph", "One.\r\nTwo.\r\n", 2, "e.\r\n"},
                    NextParagraphCase{"LastWithoutALineBreak", "One.\r\nLast one", 6, "Last one"},
                    NextParagraphCase{"OnlyParagraphWithoutALineBreak", "Alone", 0, "Alone"},
                    NextParagraphCase{"BetweenCarriageReturnAndLineFeed", "One.\r\nTwo.", 5, "\n"},
                    NextParagraphCase{"AfterTheLastLineBreak", "One.\r\n", 6, ""},
                    NextParagraphCase{"AtTheEndOfALastParagraph", "One.\r\nLast", 10, ""},
                    NextParagraphCase{"PastTheEnd", "One.", 9, ""},
                    NextParagraphCase{"EmptyText", "", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
