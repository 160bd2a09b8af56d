/*
 * Tests how sentence and paragraph places are found in one fixed text: where the reading splits
 * each paragraph into sentences, which paragraph a caret is in, and where a skip by sentence or
 * paragraph lands from a given place. Each expected place is written as `At(words)`, the 0-based
 * offset of those words in kText, so the cases stay readable and follow the text if it changes.
 * SkipFrom is checked through a table of named cases, and NeighbourStart and IndexAt on a short
 * list of ascending chapter starts.
 */
#include "reading/reading_places.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {
namespace {

// Two paragraphs of three and one sentences, a blank line, and a last one
// whose first sentence holds an abbreviation the splitter must not cut at.
constexpr std::string_view kText =
    "One a. One b! One c?\r\n"
    "Two a.\r\n"
    "\r\n"
    "  Mr. Three a. Three b.\r\n";

// Returns the 0-based offset of the first occurrence of `words`, so each needs to be unique enough
// to land where meant; "\r\nTwo" finds offset 20, the break that ends the first paragraph.
std::size_t At(std::string_view words) {
  return kText.find(words);
}

TEST(SentenceStartsTest, AreWhereTheReadingSplitsEachParagraph) {
  EXPECT_EQ(SentenceStarts(kText, 0),
            (std::vector<std::size_t>{At("One a"), At("One b"), At("One c")}));
  EXPECT_EQ(SentenceStarts(kText, At("Two a")), std::vector<std::size_t>{At("Two a")});
  // At("\r\n  Mr.") is 30, the break of the blank line, so +2 gives 32, the start of the last
  // paragraph; the first sentence is still expected at "Mr." (34), past the two leading blanks.
  EXPECT_EQ(SentenceStarts(kText, At("\r\n  Mr.") + 2),
            (std::vector<std::size_t>{At("Mr. Three"), At("Three b")}));
  // At("\r\n\r\n") is 28, the break after "Two a.", so +2 is 30, the start of the blank line
  // itself.
  EXPECT_TRUE(SentenceStarts(kText, At("\r\n\r\n") + 2).empty()) << "a blank paragraph";
  EXPECT_TRUE(SentenceStarts(kText, kText.size()).empty()) << "past the end";
}

TEST(ParagraphStartAtTest, FindsTheLineTheCaretIsOn) {
  EXPECT_EQ(ParagraphStartAt(kText, 0), 0u);
  EXPECT_EQ(ParagraphStartAt(kText, At("One c")), 0u);
  // Offset 20 is the carriage return ending the first paragraph; the test expects the break to
  // belong to the paragraph before it.
  EXPECT_EQ(ParagraphStartAt(kText, At("\r\nTwo")), 0u) << "a paragraph's own line break";
  EXPECT_EQ(ParagraphStartAt(kText, At("\r\nTwo") + 1), 0u);
  EXPECT_EQ(ParagraphStartAt(kText, At("Two a")), At("Two a"));
  EXPECT_EQ(ParagraphStartAt(kText, kText.size()), kText.size()) << "after the last line break";
  // A caret past the end of an empty text is expected to give 0 rather than the caret itself.
  EXPECT_EQ(ParagraphStartAt("", 5), 0u);
}

// One row of the skip table: where to start, which unit to skip by, which way, and the words
// expected at the result.
struct SkipCase {
  const char* name;
  std::string_view from;  // the words the place is at; "" for the end of the text
  int offset;             // characters on from there
  SkipUnit unit;
  bool forward;
  std::optional<std::string_view> to;  // nullopt: no place that way
};

const SkipCase kSkipCases[] = {
    {"next sentence in the paragraph", "One a", 0, SkipUnit::kSentence, true, "One b"},
    {"next sentence from inside one", "One a", 2, SkipUnit::kSentence, true, "One b"},
    {"next sentence in the next paragraph", "One c", 0, SkipUnit::kSentence, true, "Two a"},
    {"over a blank line", "Two a", 0, SkipUnit::kSentence, true, "Mr. Three"},
    {"nothing after the last sentence", "Three b", 0, SkipUnit::kSentence, true, std::nullopt},
    {"previous sentence", "One c", 0, SkipUnit::kSentence, false, "One b"},
    {"back to the start of the sentence one is in", "One c", 3, SkipUnit::kSentence, false,
     "One c"},
    {"previous paragraph's last sentence", "Two a", 0, SkipUnit::kSentence, false, "One c"},
    {"back over a blank line", "Mr. Three", 0, SkipUnit::kSentence, false, "Two a"},
    {"nothing before the first sentence", "One a", 0, SkipUnit::kSentence, false, std::nullopt},
    {"from the end of the text", "", 0, SkipUnit::kSentence, false, "Three b"},
    {"next paragraph", "One b", 0, SkipUnit::kParagraph, true, "Two a"},
    {"next paragraph over a blank line", "Two a", 0, SkipUnit::kParagraph, true, "Mr. Three"},
    {"no paragraph after the last", "Three b", 0, SkipUnit::kParagraph, true, std::nullopt},
    {"back to the start of the paragraph one is in", "One c", 0, SkipUnit::kParagraph, false,
     "One a"},
    {"previous paragraph from its start", "Mr. Three", 0, SkipUnit::kParagraph, false, "Two a"},
    {"no paragraph before the first", "One a", 0, SkipUnit::kParagraph, false, std::nullopt},
};

class SkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipTest, LeadsToTheNeighbouringPlace) {
  const SkipCase& c = GetParam();
  // An empty `from` starts at kText.size(), after the final line break; otherwise the start is the
  // words' offset plus `offset` characters, so a place inside a sentence can be tested.
  const std::size_t from = c.from.empty() ? kText.size() : At(c.from) + c.offset;
  const std::optional<std::size_t> to = SkipFrom(kText, from, c.unit, c.forward);
  if (!c.to) {
    EXPECT_EQ(to, std::nullopt);
  } else {
    // The optional holds a value here, so it is compared with the offset of the expected words.
    EXPECT_EQ(to, At(*c.to));
  }
}

// gtest requires parameter names of letters, digits and underscores only, so every other byte of a
// row name (blanks, apostrophes) becomes '_'; the row names must stay distinct after that.
INSTANTIATE_TEST_SUITE_P(Places, SkipTest, ::testing::ValuesIn(kSkipCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST(SkipTest, AnEmptyTextHasNoPlace) {
  EXPECT_EQ(SkipFrom("", 0, SkipUnit::kSentence, true), std::nullopt);
  EXPECT_EQ(SkipFrom("", 0, SkipUnit::kParagraph, false), std::nullopt);
}

// The starts must be ascending. From 25, inside the chapter at 20, going back gives 20, but from
// 20 itself it gives 10: a start counts as the neighbour only when it lies strictly on the far
// side. IndexAt gives the last start at or before the position, and nullopt before the first.
TEST(NeighbourStartTest, AndIndexAtWorkOnAscendingStarts) {
  const std::vector<std::size_t> chapters = {10, 20, 30};
  EXPECT_EQ(NeighbourStart(chapters, 20, true), 30u);
  EXPECT_EQ(NeighbourStart(chapters, 25, false), 20u);
  EXPECT_EQ(NeighbourStart(chapters, 20, false), 10u);
  EXPECT_EQ(NeighbourStart(chapters, 30, true), std::nullopt);
  EXPECT_EQ(NeighbourStart(chapters, 10, false), std::nullopt);
  EXPECT_EQ(IndexAt(chapters, 5), std::nullopt);
  EXPECT_EQ(IndexAt(chapters, 10), 0u);
  EXPECT_EQ(IndexAt(chapters, 29), 1u);
  EXPECT_EQ(IndexAt(chapters, 99), 2u);
}

}  // namespace
}  // namespace tarnwell
