// How the book's readers use code page 1252, the code page of a document that
// declares none: every byte above 0x7F, however the file spells it, reaches
// the reading pipeline as the same byte, and the window shows the character
// the code page gives it.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "platform/rtf_reader.h"
#include "platform/tests/shown_text.h"
#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

std::string Byte(int byte) {
  return std::string(1, static_cast<char>(byte));
}

std::string HexEscape(int byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\'%02x", byte);
  return escape;
}

// One way for a rich-text file to spell a byte's character.
struct SpellingCase {
  const char* name;
  std::string (*rtf)(int byte);
};
void PrintTo(const SpellingCase& c, std::ostream* os) {
  *os << c.name;
}

class RtfCodePage1252Test : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(RtfCodePage1252Test, EveryHighByteReachesThePipelineUnchanged) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const RichDocument document = ParseRichText(GetParam().rtf(byte));
    EXPECT_EQ(PlainText(document), Byte(byte)) << HexEscape(byte);
    EXPECT_EQ(ShownText(document), Cp1252ToUtf8(Byte(byte))) << HexEscape(byte);
  }
}

const SpellingCase kSpellings[] = {
    {"HexEscapeWithoutDeclaration", [](int b) { return "{\\rtf1 " + HexEscape(b) + "}"; }},
    {"HexEscapeInDeclaredCodePage",
     [](int b) { return "{\\rtf1\\ansi\\ansicpg1252 " + HexEscape(b) + "}"; }},
    {"HexEscapeInAnsiFont",
     [](int b) {
       return "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f1\\fcharset0 A;}}\\f1 " + HexEscape(b) + "}";
     }},
    {"RawByte", [](int b) { return "{\\rtf1 " + Byte(b) + "}"; }},
    {"UnicodeEscape",
     [](int b) {
       const char32_t codePoint = Cp1252ToCodePoint(static_cast<unsigned char>(b));
       return "{\\rtf1\\u" + std::to_string(codePoint) + "?}";
     }},
};
INSTANTIATE_TEST_SUITE_P(Spellings, RtfCodePage1252Test, ::testing::ValuesIn(kSpellings),
                         [](const auto& info) { return std::string(info.param.name); });

// A book given as plain text is read in code page 1252 too.
TEST(PlainTextCodePage1252, EveryByteButLineBreaksReachesThePipelineUnchanged) {
  std::string bytes;
  for (int byte = 0; byte <= 0xFF; ++byte) {
    if (byte != '\r' && byte != '\n') bytes += Byte(byte);
  }
  const RichDocument document = PlainTextDocument(bytes);
  EXPECT_EQ(PlainText(document), bytes);
  EXPECT_EQ(ShownText(document), Cp1252ToUtf8(bytes));
}

}  // namespace
}  // namespace tarnwell
