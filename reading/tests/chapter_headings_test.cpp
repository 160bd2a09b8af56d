#include "reading/chapter_headings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarnwell {
namespace {

constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

struct Heading {
  std::size_t position;
  std::string text;
  std::int32_t chapter;

  bool operator==(const Heading&) const = default;
};
void PrintTo(const Heading& h, std::ostream* os) {
  *os << "{" << h.position << ", \"" << h.text << "\", " << h.chapter << "}";
}

std::vector<Heading> HeadingsOf(std::string_view text) {
  std::vector<Heading> headings;
  for (const ChapterHeadingLine& line : FindChapterHeadings(text)) {
    headings.push_back({line.position, std::string(line.text), line.chapter});
  }
  return headings;
}

struct HeadingCase {
  const char* name;
  const char* text;  // a view's plain text
  std::vector<Heading> expected;
};
void PrintTo(const HeadingCase& c, std::ostream* os) {
  *os << c.name;
}

class ChapterHeadingsTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(ChapterHeadingsTest, FindsTheLinesTheReadingTakesForHeadings) {
  EXPECT_EQ(HeadingsOf(GetParam().text), GetParam().expected);
}

const HeadingCase kHeadingCases[] = {
    {"NoHeadings", "It was a dark night.\r\nThe river rose.\r\n", {}},
    {"HeadingLines",
     "Preface text.\r\nCHAPTER I\r\nThe town stood high.\r\nCHAPTER II\r\nMore.\r\n",
     {{15, "CHAPTER I", 1}, {48, "CHAPTER II", 2}}},
    // The longest numeral is tried first, so XIV is not taken for X or I.
    {"LongestNumeralWins", "CHAPTER XIV\r\n", {{0, "CHAPTER XIV", 14}}},
    {"BlanksAroundTheLine", "  CHAPTER V \r\n", {{0, "CHAPTER V", 5}}},
    // A heading the reading recognises in the first sentence of a longer line.
    {"HeadingWithItsTitle", "CHAPTER III. The Raft\r\n", {{0, "CHAPTER III. The Raft", 3}}},
    // Named in a later sentence, it moves the reading's chapter but heads nothing.
    {"NamedMidParagraph", "He turned back. See CHAPTER IV for that.\r\n", {}},
    // Case matters, as it does to the table's rows.
    {"LowerCaseIsNoHeading", "Chapter I\r\n", {}},
    // Beyond the table's numerals the reading knows no heading.
    {"ArabicNumeralIsNoHeading", "CHAPTER 12\r\n", {}},
    // The end of the text ends the last paragraph, as in the window.
    {"UnfinishedLastLine", "Start.\r\nCHAPTER I", {{8, "CHAPTER I", 1}}},
};
INSTANTIATE_TEST_SUITE_P(Text, ChapterHeadingsTest, ::testing::ValuesIn(kHeadingCases), kRowName);

}  // namespace
}  // namespace tarnwell
