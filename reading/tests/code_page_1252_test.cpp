/*
 * Checks conversion between Windows code page 1252 and Unicode in three ways: single bytes to code
 * points and back, whole byte strings to UTF-8 and back, and rejection of malformed UTF-8. Each
 * parameterised row becomes one test named through kRowName, and PrintTo makes a failure name the
 * row. Converting from UTF-8 returns an optional: nullopt means the input is not valid UTF-8. A
 * valid character the code page cannot hold is still a value, written as '?'.
 */
#include "reading/code_page_1252.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarnwell {
namespace {

// Each row is one test, named after the row.
constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

// The 32 bytes 0x80..0x9F are where the code page differs from Latin-1.
struct HighByteCase {
  const char* name;
  unsigned char byte;
  char32_t codePoint;
};
// gtest uses this overload to print a failing row, so the report shows the row's name instead of
// the struct's raw bytes.
void PrintTo(const HighByteCase& c, std::ostream* os) {
  *os << c.name;
}

class HighByteTest : public ::testing::TestWithParam<HighByteCase> {};

// Each row is checked in both directions, so the mapping over 0x80..0x9F must be one-to-one; an
// undefined byte maps to the C1 code point of the same value, e.g. 0x81 to U+0081 and back.
TEST_P(HighByteTest, ConvertsBothWays) {
  EXPECT_EQ(Cp1252ToCodePoint(GetParam().byte), GetParam().codePoint);
  EXPECT_EQ(CodePointToCp1252(GetParam().codePoint), GetParam().byte);
}

// Windows' own table; the five undefined bytes pass through as C1 controls.
const HighByteCase kHighBytes[] = {
    {"Euro", 0x80, 0x20AC},
    {"Undefined81", 0x81, 0x0081},
    {"LowSingleQuote", 0x82, 0x201A},
    {"FWithHook", 0x83, 0x0192},
    {"LowDoubleQuote", 0x84, 0x201E},
    {"Ellipsis", 0x85, 0x2026},
    {"Dagger", 0x86, 0x2020},
    {"DoubleDagger", 0x87, 0x2021},
    {"Circumflex", 0x88, 0x02C6},
    {"PerMille", 0x89, 0x2030},
    {"CapitalSWithCaron", 0x8A, 0x0160},
    {"LeftAngleQuote", 0x8B, 0x2039},
    {"CapitalOE", 0x8C, 0x0152},
    {"Undefined8D", 0x8D, 0x008D},
    {"CapitalZWithCaron", 0x8E, 0x017D},
    {"Undefined8F", 0x8F, 0x008F},
    {"Undefined90", 0x90, 0x0090},
    {"LeftSingleQuote", 0x91, 0x2018},
    {"RightSingleQuote", 0x92, 0x2019},
    {"LeftDoubleQuote", 0x93, 0x201C},
    {"RightDoubleQuote", 0x94, 0x201D},
    {"Bullet", 0x95, 0x2022},
    {"EnDash", 0x96, 0x2013},
    {"EmDash", 0x97, 0x2014},
    {"SmallTilde", 0x98, 0x02DC},
    {"TradeMark", 0x99, 0x2122},
    {"SmallSWithCaron", 0x9A, 0x0161},
    {"RightAngleQuote", 0x9B, 0x203A},
    {"SmallOE", 0x9C, 0x0153},
    {"Undefined9D", 0x9D, 0x009D},
    {"SmallZWithCaron", 0x9E, 0x017E},
    {"CapitalYWithDiaeresis", 0x9F, 0x0178},
};
INSTANTIATE_TEST_SUITE_P(HighBytes, HighByteTest, ::testing::ValuesIn(kHighBytes), kRowName);

// The string holds all 256 bytes, NUL included; the round trip must give back every byte
// unchanged, including the five undefined ones.
TEST(CodePage1252, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const auto back = Utf8ToCp1252(Cp1252ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(CodePage1252, MapsTheHighControlRangeToTypography) {
  EXPECT_EQ(Cp1252ToUtf8("\x85"), "\u2026");
  EXPECT_EQ(Cp1252ToUtf8("\x93\x94"), "\u201c\u201d");
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20ac");
  EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\u00e9");
  // The reverse direction takes the multi-byte UTF-8 form of U+2014 back to the single byte 0x97.
  EXPECT_EQ(Utf8ToCp1252("\u2014"), std::optional<std::string>("\x97"));
}

TEST(CodePage1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(CodePointToCp1252(0x0416), std::nullopt);  // Cyrillic Zhe
  EXPECT_EQ(CodePointToCp1252(0x0100), std::nullopt);  // just past Latin-1
  // A character outside the page becomes exactly one '?', whether its UTF-8 form is three or four
  // bytes long, and the result is still a value rather than nullopt.
  EXPECT_EQ(Utf8ToCp1252("a\u4e2db\U0001F600c"), std::optional<std::string>("a?b?c"));
  // Written as raw bytes: the two-byte Zhe and the four-byte character become '?', while the
  // three-byte sequence lies in the page and becomes 0x80.
  EXPECT_EQ(Utf8ToCp1252("\xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80"),
            std::optional<std::string>("? \x80 ?"));
}

struct InvalidCase {
  const char* name;
  std::string_view utf8;
};
void PrintTo(const InvalidCase& c, std::ostream* os) {
  *os << c.name;
}

class InvalidUtf8Test : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidUtf8Test, IsRejected) {
  EXPECT_FALSE(Utf8ToCp1252(GetParam().utf8).has_value());
}

// Each row breaks UTF-8 differently: a lead byte with no continuation, a continuation with no
// lead, a two-byte form of an ASCII character, an encoded UTF-16 surrogate, a value above
// U+10FFFF, and a byte that never occurs in UTF-8.
const InvalidCase kInvalidCases[] = {
    {"Truncated", "\xC3"},
    {"LoneContinuation", "\x80"},
    {"Overlong", "\xC0\xAF"},
    {"Surrogate", "\xED\xA0\x80"},
    {"BeyondLastCodePoint", "\xF4\x90\x80\x80"},
    {"ByteFF", "\xFF"},
};
INSTANTIATE_TEST_SUITE_P(Utf8, InvalidUtf8Test, ::testing::ValuesIn(kInvalidCases), kRowName);

}  // namespace
}  // namespace tarnwell
