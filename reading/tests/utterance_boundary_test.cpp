// The break before each utterance of a reading, as ReadViewText finds it: the
// splitter, the paragraphs and the classification together.
#include "reading/utterance_boundary.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"

namespace tarnwell {
namespace {

using enum UtteranceBoundary;

// Runs the whole reading of the view text with the full pronunciation table and collects, in
// order, the boundary given to each utterance; blank lines yield no utterance and so no entry.
std::vector<UtteranceBoundary> Boundaries(std::string_view viewText) {
  std::vector<UtteranceBoundary> boundaries;
  ReadViewText(viewText, FullPronunciationTable(),
               [&](const Utterance& utterance) { boundaries.push_back(utterance.boundary); });
  return boundaries;
}

struct BoundaryCase {
  const char* name;
  std::string viewText;
  std::vector<UtteranceBoundary> expected;
};
void PrintTo(const BoundaryCase& c, std::ostream* os) {
  *os << c.name;
}

class UtteranceBoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(UtteranceBoundaryTest, EachUtteranceGetsTheBreakBeforeIt) {
  EXPECT_EQ(Boundaries(GetParam().viewText), GetParam().expected);
}

// Each row gives a view text and the boundary expected before each of its utterances. A heading on
// either side gives kChapterHeading, so both the heading and the sentence after it get one. A new
// paragraph wins over a tag, and a tag needs a lower-case start after a quote closed by a comma,
// exclamation or question; "Mary" or a quote closed by a full stop or dashes gives kSentence.
// Capitals, quotes or punctuation alone in a longer paragraph give no heading.
const BoundaryCase kBoundaryCases[] = {
    {"FirstUtteranceStartsTheReading", "The boat was old.\r\n", {kReadingStart}},
    {"SentenceOfTheSameParagraph", "The boat was old. It leaked.\r\n", {kReadingStart, kSentence}},
    {"NewParagraph", "The boat was old.\r\nIt leaked.\r\n", {kReadingStart, kParagraph}},
    {"BlankLinesAreNoUtterances",
     "The boat was old.\r\n\r\n  \r\nIt leaked.\r\n",
     {kReadingStart, kParagraph}},
    {"TagAfterComma", "\"Come here,\" she said.\r\n", {kReadingStart, kDialogueTag}},
    {"TagAfterExclamation", "\"Jasper!\" called Aunt Hester.\r\n", {kReadingStart, kDialogueTag}},
    {"TagAfterQuestion", "\"Is it late?\" she asked.\r\n", {kReadingStart, kDialogueTag}},
    {"TagOpeningWithAnAccentedLetter",
     "\"Non,\" \xE9"
     "crivit-il.\r\n",
     {kReadingStart, kDialogueTag}},
    // The quote and its tag, then the quote goes on: a sentence again.
    {"QuoteAfterTag",
     "\"Come here,\" she said. \"Now.\"\r\n",
     {kReadingStart, kDialogueTag, kSentence}},
    {"NameAfterQuoteIsASentence", "\"Come here,\" Mary said.\r\n", {kReadingStart, kSentence}},
    {"WordsAfterAClosedQuoteAreASentence",
     "\"We sail.\" then they sailed.\r\n",
     {kReadingStart, kSentence}},
    {"DashBeforeQuoteIsASentence", "\"Wait--\" he said.\r\n", {kReadingStart, kSentence}},
    {"LowerCaseAfterDashesIsASentence",
     "Who is there?--is it you?\r\n",
     {kReadingStart, kSentence}},
    {"TagOnAParagraphOfItsOwnIsAParagraph",
     "\"Come here,\"\r\nshe said.\r\n",
     {kReadingStart, kParagraph}},
    {"BeforeAndAfterAHeading",
     "It ended.\r\nCHAPTER II\r\nThe letter came. It was wet.\r\n",
     {kReadingStart, kChapterHeading, kChapterHeading, kSentence}},
    {"SpacedHeading",
     "by Amos Pellinger\r\nP R E F A C E\r\nThis is the story.\r\n",
     {kReadingStart, kChapterHeading, kChapterHeading}},
    {"HeadingThatStartsTheReading",
     "CHAPTER I\r\nThe town stood high.\r\n",
     {kReadingStart, kChapterHeading}},
    {"ShoutInQuotesIsNoHeading",
     "It ended.\r\n\"HELP!\"\r\nNobody came.\r\n",
     {kReadingStart, kParagraph, kParagraph}},
    {"CapitalsOfALongerParagraphAreNoHeading",
     "It ended.\r\nSTOP. GO.\r\nNobody came.\r\n",
     {kReadingStart, kParagraph, kSentence, kParagraph}},
    {"PunctuationAloneIsNoHeading",
     "It ended.\r\n* * *\r\nNobody came.\r\n",
     {kReadingStart, kParagraph, kParagraph}},
};

// Row names become test names, so they must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Readings, UtteranceBoundaryTest, ::testing::ValuesIn(kBoundaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
