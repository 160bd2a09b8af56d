// The conversion that the RTF reader relies on for \'hh and \uN: the 32 bytes
// 0x80..0x9F that differ from Latin-1, both ways, and "?" for the rest.
#include "code_page_1252.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

struct HighByte {
  unsigned char byte;
  char32_t codePoint;
};

// Windows' own table; the five undefined bytes pass through as C1 controls.
constexpr HighByte kHighBytes[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

TEST(CodePage1252, HighBytesConvertBothWays) {
  for (const auto& entry : kHighBytes) {
    EXPECT_EQ(Cp1252ToCodePoint(entry.byte), entry.codePoint) << int{entry.byte};
    EXPECT_EQ(CodePointToCp1252(entry.codePoint), entry.byte) << int{entry.byte};
  }
}

TEST(CodePage1252, EveryByteSurvivesUtf8AndBack) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(CodePage1252, CharactersOutsideBecomeQuestionMarks) {
  EXPECT_EQ(CodePointToCp1252(0x0416), std::nullopt);  // Cyrillic Zhe
  EXPECT_EQ(CodePointToCp1252(0x0100), std::nullopt);  // just past Latin-1
  EXPECT_EQ(Utf8ToCp1252("\xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80"), "? \x80 ?");
  EXPECT_EQ(Utf8ToCp1252("\xC3"), std::nullopt) << "truncated UTF-8";
}

}  // namespace
}  // namespace tarnwell
