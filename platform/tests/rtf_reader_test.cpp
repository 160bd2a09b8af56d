// The reader's document structure: runs, formats, alignment and breaks, and
// what it rejects. The plain text of whole files is checked by the fixtures.
#include <gtest/gtest.h>

#include <string>

#include "rich_text.h"

namespace tarnwell {
namespace {

std::string Describe(const TextRun& run) {
  std::string flags;
  if (run.bold) flags += 'B';
  if (run.italic) flags += 'I';
  if (run.underline) flags += 'U';
  if (run.fontSizeHalfPoints != 0) flags += std::to_string(run.fontSizeHalfPoints);
  return flags.empty() ? run.text : "<" + flags + ">" + run.text;
}

// One line per paragraph: alignment, runs, and "|" when a break ends it.
std::string Describe(const RichDocument& document) {
  static const char* const kAlignments[] = {"L", "C", "R", "J"};
  std::string out;
  for (const auto& paragraph : document.paragraphs) {
    out += kAlignments[static_cast<int>(paragraph.alignment)];
    out += ":";
    for (const auto& run : paragraph.runs) out += "[" + Describe(run) + "]";
    if (paragraph.endsWithLineBreak) out += "|";
    out += "\n";
  }
  return out;
}

struct StructureCase {
  const char* name;
  const char* rtf;
  const char* expected;
};

constexpr StructureCase kStructureCases[] = {
    {"FinalTextWithoutBreak", R"({\rtf1 a\par b})", "L:[a]|\nL:[b]\n"},
    {"NoTextAfterLastBreak", R"({\rtf1 a\par})", "L:[a]|\n"},
    {"EmptyParagraphs", R"({\rtf1\par\par x})", "L:|\nL:|\nL:[x]\n"},
    {"BoldItalicUnderlineToggles", R"({\rtf1 a\b b\i c\b0\ul d\i0\ulnone e})",
     "L:[a][<B>b][<BI>c][<IU>d][e]\n"},
    {"GroupRestoresFormat", R"({\rtf1 {\b x{\i y}z}w})", "L:[<B>x][<BI>y][<B>z][w]\n"},
    {"PlainResetsFormat", R"({\rtf1\b\fs40 a\plain b})", "L:[<B40>a][b]\n"},
    {"FontSizes", R"({\rtf1\fs20 a\fs0 b\fs99999 c})", "L:[<20>a][bc]\n"},
    {"UnderlineKinds", R"({\rtf1\uldb a\ul0 b\ulw c})", "L:[<U>a][b][<U>c]\n"},
    {"AlignmentAtParagraphEnd", R"({\rtf1\qc a\par\pard b\qr\par\qj c\par})",
     "C:[a]|\nR:[b]|\nJ:[c]|\n"},
    {"LinePiecesShareAlignment", R"({\rtf1\pard\qc a\line b\line c\par\pard d})",
     "C:[a]|\nC:[b]|\nC:[c]|\nL:[d]\n"},
    {"LineKeepsCharacterFormat", R"({\rtf1\b a\line b})", "L:[<B>a]|\nL:[<B>b]\n"},
    {"FinalParagraphTakesLastAlignment", R"({\rtf1\qr a})", "R:[a]\n"},
    {"TabsInsideRuns", R"({\rtf1 a\tab b	c})", "L:[a\tb\tc]\n"},
    {"SkippedDestinationKeepsOuterFormat", R"({\rtf1\b{\*\x\i hidden}a})", "L:[<B>a]\n"},
    {"HiddenTextIsNotShown", R"({\rtf1 a{\v hidden}b\v c\v0 d\v e\plain f})", "L:[abdf]\n"},
    {"EscapedLineBreaksAndNulAreDropped", R"({\rtf1\uc0 a\'0d\'0a\'00\u13\u10 b})", "L:[ab]\n"},
    {"SoftBreaksOnlyEndTextParagraphs", R"({\rtf1 a\page b\par\page c\sect})",
     "L:[a]|\nL:[b]|\nL:[c]|\n"},
};

class RtfStructureTest : public testing::TestWithParam<StructureCase> {};

TEST_P(RtfStructureTest, BuildsParagraphsAndRuns) {
  EXPECT_EQ(Describe(ParseRichText(GetParam().rtf)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Structure, RtfStructureTest, testing::ValuesIn(kStructureCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct InvalidCase {
  const char* name;
  std::string bytes;
};

const InvalidCase kInvalidCases[] = {
    {"Empty", ""},
    {"PlainText", "Once upon a time"},
    {"HeaderNotAtStart", " {\\rtf1 a}"},
    {"OtherControlWord", "{\\rtfx a}"},
    {"MissingClosingBrace", "{\\rtf1 a{\\b b}"},
    {"ExtraClosingBrace", "{\\rtf1 a}}"},
    {"TextAfterDocument", "{\\rtf1 a}b"},
    {"TruncatedAfterBackslash", "{\\rtf1 a\\"},
    {"TruncatedHexEscape", "{\\rtf1 a\\'4"},
    {"BadHexEscape", "{\\rtf1 a\\'zz}"},
    {"BinaryPastEnd", "{\\rtf1 {\\bin99999999999 ab}}"},
    {"BinarySaturatedCount", "{\\rtf1 \\bin99999999999999999999999 x}"},
    {"DeepNesting", "{\\rtf1 " + std::string(100000, '{') + std::string(100001, '}')},
};

class RtfInvalidTest : public testing::TestWithParam<InvalidCase> {};

TEST_P(RtfInvalidTest, IsNotValidRichText) {
  try {
    ParseRichText(GetParam().bytes);
    FAIL() << "accepted";
  } catch (const RichTextError& error) {
    EXPECT_STREQ(error.what(), "Not valid rich text");
  }
}

INSTANTIATE_TEST_SUITE_P(Invalid, RtfInvalidTest, testing::ValuesIn(kInvalidCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseRichText, AcceptsTrailingBlanksAndPadding) {
  constexpr char kRtf[] = "{\\rtf1 a}\r\n \0\x1a";
  EXPECT_EQ(PlainText(ParseRichText(std::string_view(kRtf, sizeof kRtf - 1))), "a");
}

TEST(ParseRichText, AcceptsNestingThatWordProcessorsUse) {
  const std::string nested = "{\\rtf1 " + std::string(200, '{') + "a" + std::string(201, '}');
  EXPECT_EQ(PlainText(ParseRichText(nested)), "a");
}

TEST(ParseRichText, BinaryDataIsSkippedEvenWithBracesInside) {
  constexpr char kRtf[] = "{\\rtf1 a{\\*\\blip\\bin6 }{\\x\0}}b}";
  EXPECT_EQ(PlainText(ParseRichText(std::string_view(kRtf, sizeof kRtf - 1))), "ab");
}

TEST(TextLimit, DropsTextPastTheLimitButStillChecksTheWholeFile) {
  EXPECT_EQ(PlainText(ParseRichText("{\\rtf1 abc\\par def}", 6)), "abc\r\nd");
  EXPECT_EQ(PlainText(ParseRichText("{\\rtf1 abc\\par def}", 4)), "abc")
      << "a break that does not fit whole is dropped, and all after it";
  EXPECT_THROW(ParseRichText("{\\rtf1 abc\\par def", 2), RichTextError);
  EXPECT_EQ(PlainText(PlainTextDocument("ab\ncd", 5)), "ab\r\nc");
}

// A file far larger than the limit: memory stays bounded by the limit.
TEST(TextLimit, ManyBreaksStopAtTheLimit) {
  std::string rtf = "{\\rtf1 ";
  for (int i = 0; i < 200000; ++i) rtf += "\\par ";
  rtf += "}";
  EXPECT_EQ(ParseRichText(rtf, 1000).paragraphs.size(), 500u);
  EXPECT_EQ(PlainTextDocument(std::string(200000, '\n'), 1000).paragraphs.size(), 500u);
}

struct PlainCase {
  const char* name;
  const char* bytes;
  const char* expected;
};

constexpr PlainCase kPlainCases[] = {
    {"Empty", "", ""},
    {"OneLineWithoutBreak", "abc", "abc"},
    {"CrLf", "a\r\nb\r\n", "a\r\nb\r\n"},
    {"LfOnly", "a\nb", "a\r\nb"},
    {"CrOnly", "a\rb\r", "a\r\nb\r\n"},
    {"LfCrIsTwoBreaks", "a\n\rb", "a\r\n\r\nb"},
    {"BlankLines", "\n\n", "\r\n\r\n"},
    {"RtfLookingTextIsKept", "{\\rtf1 {\\b x}", "{\\rtf1 {\\b x}"},
};

class PlainTextDocumentTest : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainTextDocumentTest, SplitsLinesIntoParagraphs) {
  EXPECT_EQ(PlainText(PlainTextDocument(GetParam().bytes)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Plain, PlainTextDocumentTest, testing::ValuesIn(kPlainCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
