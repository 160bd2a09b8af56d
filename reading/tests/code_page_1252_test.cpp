#include "code_page_1252.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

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
  EXPECT_EQ(Utf8ToCp1252("\u2014"), std::optional<std::string>("\x97"));
}

TEST(CodePage1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("a\u4e2db\U0001F600c"), std::optional<std::string>("a?b?c"));
}

TEST(CodePage1252, RejectsInvalidUtf8) {
  const std::string_view invalid[] = {
      "\xC3",              // truncated
      "\x80",              // lone continuation
      "\xC0\xAF",          // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xFF",
  };
  for (std::string_view text : invalid) EXPECT_FALSE(Utf8ToCp1252(text).has_value());
}

}  // namespace
}  // namespace tarnwell
