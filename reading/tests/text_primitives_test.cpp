#include "text_primitives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace tarnwell {
namespace {

TEST(PositionOf, IsOneBasedExactAndZeroForEmptyStrings) {
  struct Case {
    std::string_view pattern, text;
    std::size_t expected;
  };
  const Case cases[] = {
      {"b", "abcb", 2}, {"abc", "abc", 1}, {"x", "abc", 0},    {"", "abc", 0},       {"a", "", 0},
      {"", "", 0},      {"A", "abc", 0},   {"abcd", "abc", 0}, {"\x85", "a\x85", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PositionOf(c.pattern, c.text), c.expected) << c.pattern << " in " << c.text;
    EXPECT_EQ(ContainsText(c.pattern, c.text), c.expected > 0);
  }
}

TEST(ReplaceAll, ScansLeftToRightWithoutOverlapOrRescan) {
  struct Case {
    std::string_view text, pattern, replacement, expected;
  };
  const Case cases[] = {
      {"---", "--", "P", "P-"},  // no overlap
      {"----", "--", "P", "PP"},
      {"aaa", "a", "aa", "aaaaaa"},  // the replacement is never searched again
      {"abab", "ab", "b", "bb"},
      {"xyz", "", "Q", "xyz"},  // empty pattern changes nothing
      {"", "a", "b", ""},
      {"THE THE", "THE ", "the ", "the THE"},
      {"Aa", "a", "b", "Ab"},  // case-sensitive
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement), c.expected)
        << c.text << " / " << c.pattern;
  }
}

TEST(Trim, RemovesBytesUpToSpaceFromBothEndsOnly) {
  struct Case {
    std::string_view text, expected;
  };
  const Case cases[] = {
      {"  a b  ", "a b"},
      {"\r\n\tword\r\n", "word"},
      {std::string_view("\0\x01x\x1f", 4), "x"},
      {"\x85x\x85", "\x85x\x85"},  // the ellipsis stays
      {"\xA0x\xA0", "\xA0x\xA0"},  // so does the no-break space
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Trim(c.text), c.expected);
}

TEST(DeleteRange, RemovesNothingOutOfRangeAndStopsAtTheEnd) {
  struct Case {
    std::int64_t index, count;
    std::string_view expected;
  };
  const Case cases[] = {
      {1, 1, "bcd"},   {2, 2, "ad"},   {3, 100, "ab"}, {4, 1, "abc"},   {0, 2, "abcd"},
      {-1, 2, "abcd"}, {5, 1, "abcd"}, {2, 0, "abcd"}, {2, -3, "abcd"},
  };
  for (const Case& c : cases) {
    std::string text = "abcd";
    DeleteRange(text, c.index, c.count);
    EXPECT_EQ(text, c.expected) << c.index << "," << c.count;
  }
}

}  // namespace
}  // namespace tarnwell
