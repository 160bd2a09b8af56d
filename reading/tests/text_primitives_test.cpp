/*
 * Checks the byte-string primitives row by row: the 1-based search and its yes/no form,
 * left-to-right replacement, blank trimming and in-place deletion by 1-based index. Each primitive
 * has its own case struct, a table of named rows and one parameterized test, with a PrintTo that
 * shows only the row name in failure messages. The rows pin down the edges: empty strings, case,
 * overlap, bytes above 127 and out-of-range arguments.
 */
#include "reading/text_primitives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace tarnwell {
namespace {

// Each row is one test, named after the row.
constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

struct PositionCase {
  const char* name;
  std::string_view pattern, text;
  std::size_t expected;
};
void PrintTo(const PositionCase& c, std::ostream* os) {
  *os << c.name;
}

class PositionOfTest : public ::testing::TestWithParam<PositionCase> {};

// ContainsText is checked on the same rows, so it must agree with PositionOf > 0 everywhere.
TEST_P(PositionOfTest, IsOneBasedExactAndZeroForEmptyStrings) {
  const PositionCase& c = GetParam();
  EXPECT_EQ(PositionOf(c.pattern, c.text), c.expected);
  EXPECT_EQ(ContainsText(c.pattern, c.text), c.expected > 0);
}

// Positions are 1-based: "b" in "abcb" is found at 0-based 1, so 2 is expected, and 0 means not
// found or an empty argument. The ellipsis byte row shows bytes above 127 are matched as plain
// bytes.
const PositionCase kPositionCases[] = {
    {"FirstOfTwoOccurrences", "b", "abcb", 2},
    {"WholeText", "abc", "abc", 1},
    {"Absent", "x", "abc", 0},
    {"EmptyPattern", "", "abc", 0},
    {"EmptyText", "a", "", 0},
    {"BothEmpty", "", "", 0},
    {"CaseSensitive", "A", "abc", 0},
    {"PatternLongerThanText", "abcd", "abc", 0},
    {"EllipsisByte", "\x85", "a\x85", 2},
};
INSTANTIATE_TEST_SUITE_P(Rows, PositionOfTest, ::testing::ValuesIn(kPositionCases), kRowName);

struct ReplaceCase {
  const char* name;
  std::string_view text, pattern, replacement, expected;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ScansLeftToRightWithoutOverlapOrRescan) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement), c.expected);
}

// "---" with "--" gives "P-" because the scan resumes after the match; "aaa" with "a" to "aa"
// gives six a's because inserted text is not searched again.
const ReplaceCase kReplaceCases[] = {
    {"MatchesDoNotOverlap", "---", "--", "P", "P-"},
    {"AdjacentMatches", "----", "--", "P", "PP"},
    {"ReplacementIsNeverSearchedAgain", "aaa", "a", "aa", "aaaaaa"},
    {"ShorterReplacementMakesNoNewMatch", "abab", "ab", "b", "bb"},
    {"EmptyPatternChangesNothing", "xyz", "", "Q", "xyz"},
    {"EmptyText", "", "a", "b", ""},
    {"TrailingBlankBelongsToThePattern", "THE THE", "THE ", "the ", "the THE"},
    {"CaseSensitive", "Aa", "a", "b", "Ab"},
};
INSTANTIATE_TEST_SUITE_P(Rows, ReplaceAllTest, ::testing::ValuesIn(kReplaceCases), kRowName);

struct TrimCase {
  const char* name;
  std::string_view text, expected;
};
void PrintTo(const TrimCase& c, std::ostream* os) {
  *os << c.name;
}

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesBytesUpToSpaceFromBothEndsOnly) {
  EXPECT_EQ(Trim(GetParam().text), GetParam().expected);
}

// The NUL row needs an explicit length of 4, or the view would end at the first byte. Bytes 0x85
// and 0xA0 are above 32, so Trim keeps them.
const TrimCase kTrimCases[] = {
    {"BlanksAtBothEndsInnerBlankKept", "  a b  ", "a b"},
    {"LineBreaksAndTabs", "\r\n\tword\r\n", "word"},
    {"ControlBytesFromNul", std::string_view("\0\x01x\x1f", 4), "x"},
    {"EllipsisStays", "\x85x\x85", "\x85x\x85"},
    {"NoBreakSpaceStays", "\xA0x\xA0", "\xA0x\xA0"},
    {"BlanksOnly", "   ", ""},
    {"Empty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Rows, TrimTest, ::testing::ValuesIn(kTrimCases), kRowName);

// The index is 1-based and both fields are signed, so the negative rows can be written.
struct DeleteCase {
  const char* name;
  std::int64_t index, count;
  std::string_view expected;  // of "abcd"
};
void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.name;
}

class DeleteRangeTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteRangeTest, RemovesNothingOutOfRangeAndStopsAtTheEnd) {
  std::string text = "abcd";
  DeleteRange(text, GetParam().index, GetParam().count);
  EXPECT_EQ(text, GetParam().expected);
}

// For index 3 and count 100 on "abcd", only 4 - 3 + 1 = 2 bytes are available, leaving "ab".
const DeleteCase kDeleteCases[] = {
    {"FirstCharacter", 1, 1, "bcd"},
    {"Middle", 2, 2, "ad"},
    {"CountPastTheEndStopsThere", 3, 100, "ab"},
    {"LastCharacter", 4, 1, "abc"},
    {"IndexZeroIsOutOfRange", 0, 2, "abcd"},
    {"NegativeIndex", -1, 2, "abcd"},
    {"IndexPastTheEnd", 5, 1, "abcd"},
    {"ZeroCount", 2, 0, "abcd"},
    {"NegativeCount", 2, -3, "abcd"},
};
INSTANTIATE_TEST_SUITE_P(Rows, DeleteRangeTest, ::testing::ValuesIn(kDeleteCases), kRowName);

}  // namespace
}  // namespace tarnwell
