// The reader's document structure: runs, formats, alignment and breaks, and
// what it rejects. The plain text of whole files is checked by the fixtures.
#include "platform/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/tests/shown_text.h"
#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

// Flags come in a fixed order: bold, italic, underline, then the size in half points when it is
// not zero. A bold run "a" of size 40 prints "<B40>a". A run with no format prints as its bare
// text, with no brackets.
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
  // Indexed by the alignment's integer value, so this order must follow ParagraphAlignment's
  // values; an alignment added to that enum would index past these four entries.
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

// The name becomes the test's name, so it must be unique and made only of letters and digits.
// Expected is the whole Describe output.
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

// A UTF-8 byte-order mark or blanks before the header are read past, as the damage cases show, but
// a UTF-16 mark, text ahead of "{" or a different control word such as \rtfx is rejected.
const InvalidCase kInvalidCases[] = {
    {"Empty", ""},
    {"PlainText", "Once upon a time"},
    {"BlanksOnly", " \r\n\t"},
    {"ByteOrderMarkOnly", "\xEF\xBB\xBF"},
    {"TextBeforeHeader", "x{\\rtf1 a}"},
    {"OtherControlWord", "{\\rtfx a}"},
    {"OtherByteOrderMark", "\xFF\xFE{\\rtf1 a}"},
};

class RtfInvalidTest : public testing::TestWithParam<InvalidCase> {};

// The check and the parse must agree: IsRichText says no, and ParseRichText throws RichTextError
// with exactly this message.
TEST_P(RtfInvalidTest, IsNotValidRichText) {
  EXPECT_FALSE(IsRichText(GetParam().bytes));
  try {
    ParseRichText(GetParam().bytes);
    // Reached only when the parse returns normally. An exception of another type is not caught
    // here and fails the test through gtest.
    FAIL() << "accepted";
  } catch (const RichTextError& error) {
    EXPECT_STREQ(error.what(), "Not valid rich text");
  }
}

INSTANTIATE_TEST_SUITE_P(Invalid, RtfInvalidTest, testing::ValuesIn(kInvalidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage that word processors read past; the document is what could be read.
struct DamageCase {
  const char* name;
  std::string bytes;
  const char* expected;
};

// Anything after the document's closing brace is ignored. Groups still open at the end of input
// close with their formats kept. A hex escape that is cut short or has non-hex digits stays as
// literal text. In DeepNesting, 100001 closing braces are one more than the 100000 opened, so the
// last one closes the document and "b" is dropped.
const DamageCase kDamageCases[] = {
    {"ByteOrderMark", "\xEF\xBB\xBF{\\rtf1 a}", "L:[a]\n"},
    {"BlanksBeforeHeader", "\r\n \t{\\rtf1 a}", "L:[a]\n"},
    {"ByteOrderMarkAndBlankLine", "\xEF\xBB\xBF\r\n{\\rtf1 a}", "L:[a]\n"},
    {"ExtraClosingBrace", "{\\rtf1 a\\par}}", "L:[a]|\n"},
    {"TextAndGroupsAfterDocument", "{\\rtf1 a}b\\par{\\rtf1 c}\\'zz{", "L:[a]\n"},
    {"MissingClosingBraces", "{\\rtf1\\qc a\\par{\\b b{\\i c", "C:[a]|\nC:[<B>b][<BI>c]\n"},
    {"CutInsideSkippedDestination", "{\\rtf1 a\\par{\\*\\x hid", "L:[a]|\n"},
    {"CutAfterBackslash", "{\\rtf1 a\\", "L:[a]\n"},
    {"CutInsideControlWord", "{\\rtf1 a\\b", "L:[a]\n"},
    {"CutInsideHexEscape", "{\\rtf1 a\\'4", "L:[a\\'4]\n"},
    {"BadHexEscapeIsText", "{\\rtf1 a\\'zz b}", "L:[a\\'zz b]\n"},
    {"BadHexEscapeThenControlWord", "{\\rtf1 a\\'4\\b b}", "L:[a\\'4][<B>b]\n"},
    {"BadHexEscapeInSkippedDestination", "{\\rtf1{\\*\\x \\'q}a}", "L:[a]\n"},
    {"BinaryPastEnd", "{\\rtf1 a{\\*\\x\\bin99999999999 ab}}", "L:[a]\n"},
    {"BinarySaturatedCount", "{\\rtf1 a\\bin99999999999999999999999 x}", "L:[a]\n"},
    // Groups past the depth limit share the deepest kept group's state, and
    // still count toward the closing of the document.
    {"DeepNesting",
     "{\\rtf1 " + std::string(100000, '{') + "\\b a" + std::string(100001, '}') + "b",
     "L:[<B>a]\n"},
};

class RtfDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(RtfDamageTest, ReadsWhatCanBeRead) {
  EXPECT_TRUE(IsRichText(GetParam().bytes));
  EXPECT_EQ(Describe(ParseRichText(GetParam().bytes)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Damage, RtfDamageTest, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which code page decodes an 8-bit character. \'e0 is "à" in 1252, "а" in
// 1251, "ŕ" in 1250 and "‡" in Mac Roman.
struct CodePageCase {
  const char* name;
  const char* rtf;
  const char* shown;
};

// A font's \fcharset or \cpg, once chosen with \f, overrides \ansicpg, and an escaped \'e0 decodes
// the same as a raw 0xE0 byte. \plain returns to the \deff font, and a font choice ends with its
// group. Unsupported code pages fall back instead of failing.
constexpr CodePageCase kCodePageCases[] = {
    {"NoDeclarationIs1252", R"({\rtf1 \'e0})", "à"},
    {"AnsiCodePage", R"({\rtf1\ansi\ansicpg1251 \'e0})", "а"},
    {"RawBytesToo", "{\\rtf1\\ansi\\ansicpg1251 \xe0}", "а"},
    {"UnsupportedCodePageStays1252", R"({\rtf1\ansi\ansicpg932 \'e0})", "à"},
    {"MacCharacterSet", R"({\rtf1\mac \'e0})", "‡"},
    {"PcCharacterSet", R"({\rtf1\pc \'e0})", "α"},
    {"PcaCharacterSet", R"({\rtf1\pca \'e0})", "Ó"},
    {"FontCharsetOverridesDocument",
     R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset238 B;}}\'e0\f0\'e0\f1\'e0})",
     "аàŕ"},
    {"DefaultFontApplies",
     R"({\rtf1\ansi\deff1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\'e0})", "а"},
    {"FontEndsWithItsGroup", R"({\rtf1{\fonttbl{\f1\fcharset204 B;}}{\f1\'e0}\'e0})", "аà"},
    {"PlainReturnsToDefaultFont",
     R"({\rtf1\deff0{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\f1\'e0\plain\'e0})", "аà"},
    {"FontTableWithoutGroups", R"({\rtf1{\fonttbl\f0\fcharset0 A;\f1\fcharset238 B;}\f1\'e0})",
     "ŕ"},
    {"FontCodePage", R"({\rtf1{\fonttbl{\f1\cpg10000 B;}}\f1\'e0})", "‡"},
    {"SymbolAndDefaultCharsetsKeepDocument",
     R"({\rtf1\ansicpg1251{\fonttbl{\f1\fcharset2 S;}{\f2\fcharset1 D;}}\f1\'e0\f2\'e0})", "аа"},
    {"UnsupportedFontCharsetKeepsDocument",
     R"({\rtf1\ansicpg1251{\fonttbl{\f1\fcharset128 J;}}\f1\'e0})", "а"},
    {"UndefinedByteIsReplacementCharacter", R"({\rtf1\ansicpg1253 \'aa})", "\uFFFD"},
    {"UndefinedByteOf1252StaysAControl", R"({\rtf1 \'81})", "\u0081"},
    {"FontOutsideTheTableIsNoDefinition",
     R"({\rtf1{\fonttbl{\f1\fcharset204 B;}}{\*\x\f1\fcharset238}\f1\'e0})", "а"},
    {"NamedCharactersIgnoreCodePage", R"({\rtf1\ansicpg1251\emdash\ldblquote\bullet})", "—“•"},
    {"UnicodeBeyond1252IsShown", R"({\rtf1\u1078?\u8364?})", "ж€"},
    {"UnicodePairIsOneQuestionMark", R"({\rtf1\u-10179?\u-8704?})", "?"},
};

class RtfCodePageTest : public testing::TestWithParam<CodePageCase> {};

// The window shows the characters; the reading pipeline gets code page 1252.
TEST_P(RtfCodePageTest, DecodesInTheCodePageInForce) {
  // PlainText is code page 1252 and is compared with the optional from Utf8ToCp1252, so the case
  // passes only when that conversion succeeds and matches. For "ж€", both sides must read "?\x80".
  const RichDocument document = ParseRichText(GetParam().rtf);
  EXPECT_EQ(ShownText(document), GetParam().shown);
  EXPECT_EQ(PlainText(document), Utf8ToCp1252(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(CodePages, RtfCodePageTest, testing::ValuesIn(kCodePageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The explicit length keeps the embedded NUL, where a C-string view would stop, and drops only the
// literal's own terminator.
TEST(ParseRichText, AcceptsTrailingBlanksAndPadding) {
  constexpr char kRtf[] = "{\\rtf1 a}\r\n \0\x1a";
  EXPECT_EQ(PlainText(ParseRichText(std::string_view(kRtf, sizeof kRtf - 1))), "a");
}

TEST(ParseRichText, AcceptsNestingThatWordProcessorsUse) {
  const std::string nested = "{\\rtf1 " + std::string(200, '{') + "a" + std::string(201, '}');
  EXPECT_EQ(PlainText(ParseRichText(nested)), "a");
}

// After "\bin6" and its space, the six bytes '}', '{', '\', 'x', NUL and '}' are taken as data, so
// none of them opens or closes a group. The next "}" closes the \* group, and "b" is text again.
TEST(ParseRichText, BinaryDataIsSkippedEvenWithBracesInside) {
  constexpr char kRtf[] = "{\\rtf1 a{\\*\\blip\\bin6 }{\\x\0}}b}";
  EXPECT_EQ(PlainText(ParseRichText(std::string_view(kRtf, sizeof kRtf - 1))), "ab");
}

TEST(TextLimit, DropsTextPastTheLimit) {
  // With a limit of 6, "abc" uses 3, the CR LF break uses 2 and "d" uses the last one. With a
  // limit of 4, the break would need places 4 and 5, so it is dropped along with all that follows.
  EXPECT_EQ(PlainText(ParseRichText("{\\rtf1 abc\\par def}", 6)), "abc\r\nd");
  EXPECT_EQ(PlainText(ParseRichText("{\\rtf1 abc\\par def}", 4)), "abc")
      << "a break that does not fit whole is dropped, and all after it";
  // "a", "ж" (kept as "?") and "€" (0x80) fill the limit of 3, so "bc" is dropped.
  EXPECT_EQ(PlainText(ParseRichText("{\\rtf1 a\\u1078?\\u8364?bc", 3)), "a?\x80")
      << "a character counts one, however long its UTF-8";
  EXPECT_EQ(PlainText(PlainTextDocument("ab\ncd", 5)), "ab\r\nc");
}

// A file far larger than the limit: memory stays bounded by the limit.
TEST(TextLimit, ManyBreaksStopAtTheLimit) {
  std::string rtf = "{\\rtf1 ";
  for (int i = 0; i < 200000; ++i) rtf += "\\par ";
  rtf += "}";
  // Each break costs two characters, CR and LF, so a limit of 1000 keeps 500 of the 200000 breaks,
  // in rich text and plain text alike.
  EXPECT_EQ(ParseRichText(rtf, 1000).paragraphs.size(), 500u);
  EXPECT_EQ(PlainTextDocument(std::string(200000, '\n'), 1000).paragraphs.size(), 500u);
}

struct PlainCase {
  const char* name;
  const char* bytes;
  const char* expected;
};

// CR, LF and CR LF each end one line, but LF followed by CR is two breaks. Text that looks like
// RTF stays as it stands.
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

// The document's own description: its title and author, in the code page in
// force, never shown as text.
struct InfoCase {
  const char* name;
  std::string rtf;
  std::string title;   // UTF-8
  std::string author;  // UTF-8
  const char* shown;   // the document as Describe gives it
};

const InfoCase kInfoCases[] = {
    {"TitleAndAuthor", R"({\rtf1{\info{\title The Ferry}{\author Ann Reed}}Text})", "The Ferry",
     "Ann Reed", "L:[Text]\n"},
    {"EscapesAndUnicode",
     R"({\rtf1\ansicpg1252{\info{\title Caf\'e9 \{1\}}{\author \u352?tefan}}a})", "Caf\xC3\xA9 {1}",
     "\xC5\xA0tefan", "L:[a]\n"},
    {"OtherInfoFieldsLeftOut",
     R"({\rtf1{\info{\subject S}{\title T}{\operator O}{\creatim\yr2024}}a})", "T", "", "L:[a]\n"},
    {"NestedDestinationLeftOut", R"({\rtf1{\info{\title A{\*\bkmkstart x}B{\v hid}C}}a})", "ABC",
     "", "L:[a]\n"},
    {"TitleOutsideInfoIsText", R"({\rtf1 {\title Shown}})", "", "", "L:[Shown]\n"},
    {"NoInfo", R"({\rtf1 a})", "", "", "L:[a]\n"},
    {"HostileLengthCut", "{\\rtf1{\\info{\\title " + std::string(5000, 'x') + "}}a}",
     std::string(1024, 'x'), "", "L:[a]\n"},
};

class RtfInfoTest : public testing::TestWithParam<InfoCase> {};

TEST_P(RtfInfoTest, ReadsTheTitleAndAuthor) {
  const InfoCase& c = GetParam();
  const RichDocument document = ParseRichText(c.rtf);
  EXPECT_EQ(document.info.title, c.title);
  EXPECT_EQ(document.info.author, c.author);
  EXPECT_EQ(Describe(document), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Info, RtfInfoTest, testing::ValuesIn(kInfoCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell
