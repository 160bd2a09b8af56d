// The document's plain text as the reading takes it: code page 1252, one byte
// for each position of the window's view, so that the tools hear what the
// window hears.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/rich_document.h"

namespace tarnwell {
namespace {

struct PlainTextCase {
  const char* name;
  std::string run;       // UTF-8, as a reader leaves it in a run
  std::string expected;  // code page 1252
};

void PrintTo(const PlainTextCase& c, std::ostream* os) {
  *os << c.name;
}

const PlainTextCase kPlainTextCases[] = {
    {"CurlyQuotesAndADashOfTheCodePage", "\xE2\x80\x9CYes\xE2\x80\x9D \xE2\x80\x94 she said",
     "\x93Yes\x94 \x97 she said"},
    {"LettersOfTheUpperHalf", "caf\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC", "caf\xE9 na\xEFve \x80"},
    {"LettersOutsideTheCodePage", "\xD0\x96\xD0\xB0\xD1\x80 said", "??? said"},
    // Beyond 16 bits: two positions in the view, as two UTF-16 units.
    {"AnEmoji",
     "a\xF0\x9F\x98\x80"
     "b",
     "a??b"},
    {"ARunThatMixesThem",
     "\xE2\x80\x9C\xD0\x96\xE2\x80\x9D \xF0\x9F\x98\x80 \xE2\x80\x94 caf\xC3\xA9",
     "\x93?\x94 ?? \x97 caf\xE9"},
    // A byte that starts no character is one "?", as the view decodes it; the
    // rest of the run stays.
    {"ABrokenByteAmongLetters", "caf\xC3 na\xC3\xAFve", "caf? na\xEFve"},
    {"AnEncodedSurrogate",
     "a\xED\xA0\xBD"
     "b",
     "a???b"},
};

class PlainTextTest : public ::testing::TestWithParam<PlainTextCase> {};

TEST_P(PlainTextTest, TurnsEachCharacterOnItsOwn) {
  RichDocument document;
  RichParagraph paragraph;
  paragraph.runs.push_back({GetParam().run});
  paragraph.runs.push_back({" end", true});
  document.paragraphs.push_back(paragraph);
  EXPECT_EQ(PlainText(document), GetParam().expected + " end\r\n");
}

INSTANTIATE_TEST_SUITE_P(Characters, PlainTextTest, ::testing::ValuesIn(kPlainTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
