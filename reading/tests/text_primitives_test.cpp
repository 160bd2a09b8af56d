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

TEST(Substring, FollowsItsOutOfRangeRules) {
  struct Case {
    std::int64_t index, count;
    std::string_view expected;
  };
  const Case cases[] = {
      {1, 3, "abc"}, {2, 2, "bc"},  {4, 1, "d"}, {4, 10, "d"},  // a long count stops at the end
      {0, 2, "ab"},  {-5, 2, "ab"},                             // index below 1 is 1, count kept
      {5, 1, ""},    {100, 1, ""},                              // past the end
      {2, -1, ""},   {2, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Substring("abcd", c.index, c.count), c.expected) << c.index << "," << c.count;
  }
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

TEST(ChangeFileExt, ReplacesOnlyTheFileNamesExtension) {
  struct Case {
    std::string_view path, expected;
  };
  const Case cases[] = {
      {"/opt/tarnwell/tarnwell", "/opt/tarnwell/tarnwell.INI"},
      {"/home/a.b/tarnwell", "/home/a.b/tarnwell.INI"},  // a full stop in a folder name
      {"/opt/tarnwell.exe", "/opt/tarnwell.INI"},
      {"tarnwell.x.y", "tarnwell.x.INI"},
      {"C:\\dir.d\\reader", "C:\\dir.d\\reader.INI"},
      {"C:reader.exe", "C:reader.INI"},
      {"", ".INI"},
      {"/dir/.hidden", "/dir/.INI"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeFileExt(c.path, ".INI"), c.expected) << c.path;
}

TEST(SettingsInteger, ReadsDecimalAndHexThatFit32BitsWithNothingAfter) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"+42", 42},
      {"-2000", -2000},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$10", 16},
      {"0xFFFFFFFF", -1},  // a 32-bit pattern
      {"0x7FFFFFFF", 2147483647},
      {"0x100000000", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"0xG", std::nullopt},
      {"12abc", std::nullopt},
      {"12 ", std::nullopt},
      {"1.5", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSettingsInteger(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ReadSettingsInteger(c.text, 77), c.expected.value_or(77));
  }
}

TEST(SettingsInteger, WritesPlainDecimalThatReadsBack) {
  for (std::int32_t value : {0, 1, -1, 122, -2000, std::numeric_limits<std::int32_t>::max(),
                             std::numeric_limits<std::int32_t>::min()}) {
    const std::string text = FormatSettingsInteger(value);
    EXPECT_EQ(ParseSettingsInteger(text), value) << text;
  }
  EXPECT_EQ(FormatSettingsInteger(-2000), "-2000");
  EXPECT_EQ(FormatSettingsInteger(84), "84");
}

}  // namespace
}  // namespace tarnwell
