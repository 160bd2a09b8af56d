#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/book_contents.h"
#include "platform/tests/utf16_bytes.h"

namespace tarnwell {
namespace {

using namespace std::string_literals;

constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string utf8;
};
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class TextFileDecodingTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TextFileDecodingTest, IsUtf8ElseCodePage1252) {
  EXPECT_EQ(TextFileToUtf8(GetParam().bytes), GetParam().utf8);
}

const DecodeCase kDecodeCases[] = {
    {"Ascii", "Call me Jasper.", "Call me Jasper."},
    {"Utf8", "caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve", "caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve"},
    {"Utf8WithByteOrderMark", "\xEF\xBB\xBFHello", "Hello"},
    {"CharacterBeyond16Bits", "\xF0\x9F\x8C\x8A", "\xF0\x9F\x8C\x8A"},
    // One byte that cannot be UTF-8 makes the whole file code page 1252.
    {"CodePage1252", "caf\xE9 \x93quoted\x94", "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D"},
    {"MostlyUtf8WithOneStrayByte", "caf\xC3\xA9 \xE9", "caf\xC3\x83\xC2\xA9 \xC3\xA9"},
    {"TruncatedSequence", "end\xE2\x80", "end\xC3\xA2\xE2\x82\xAC"},
    {"OverlongSlash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
    {"EncodedSurrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    // A byte-order mark only counts in UTF-8; in code page 1252 it is three letters.
    {"MarkBeforeCodePage1252", "\xEF\xBB\xBF\xE9", "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9"},
    // UTF-16 is told by its byte-order mark alone.
    {"Utf16LittleEndian", test::Utf16Bytes("caf\xC3\xA9 \xE2\x80\x94 ok", test::Endian::kLittle),
     "caf\xC3\xA9 \xE2\x80\x94 ok"},
    {"Utf16BigEndian", test::Utf16Bytes("caf\xC3\xA9 \xE2\x80\x94 ok", test::Endian::kBig),
     "caf\xC3\xA9 \xE2\x80\x94 ok"},
    {"Utf16SurrogatePair", test::Utf16Bytes("wave \xF0\x9F\x8C\x8A", test::Endian::kLittle),
     "wave \xF0\x9F\x8C\x8A"},
    {"Utf16OnlyTheMark", "\xFF\xFE", ""},
    // Damage costs one replacement character each, never the rest of the text.
    {"Utf16UnpairedSurrogates",
     "\xFF\xFE"
     "a\0\x00\xD8"
     "b\0\x00\xDC"
     "c\0"s,
     "a\xEF\xBF\xBD"
     "b\xEF\xBF\xBD"
     "c"},
    {"Utf16OddLastByte", "\xFE\xFF\0a\0"s, "a\xEF\xBF\xBD"},
};
INSTANTIATE_TEST_SUITE_P(Bytes, TextFileDecodingTest, ::testing::ValuesIn(kDecodeCases), kRowName);

struct DocumentCase {
  const char* name;
  std::string bytes;
  std::string plainText;  // the view's text in code page 1252
};
void PrintTo(const DocumentCase& c, std::ostream* os) {
  *os << c.name;
}

class TextFileDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(TextFileDocumentTest, MakesOneParagraphPerLine) {
  EXPECT_EQ(PlainText(TextFileDocument(GetParam().bytes, kListenerBookTextLimit)),
            GetParam().plainText);
}

const DocumentCase kDocumentCases[] = {
    {"LineEndings", "one\r\ntwo\nthree\rfour", "one\r\ntwo\r\nthree\r\nfour"},
    {"EmptyLinesStay", "a\n\nb\n", "a\r\n\r\nb\r\n"},
    {"Utf8ToTheViewsCodePage",
     "\xEF\xBB\xBF\xE2\x80\x9C"
     "Ah,\xE2\x80\x9D she said.\n",
     "\x93"
     "Ah,\x94 she said.\r\n"},
    {"CodePage1252Kept",
     "\x93"
     "Ah,\x94 she said.\n",
     "\x93"
     "Ah,\x94 she said.\r\n"},
    // Outside the view's 16 bits a character is one "?", as the view counts it.
    {"CharacterBeyond16Bits", "wave \xF0\x9F\x8C\x8A.\n", "wave ?.\r\n"},
    {"UnicodeSeparatorsEndLines",
     "a\xE2\x80\xA8"
     "b\xE2\x80\xA9"
     "c",
     "a\r\nb\r\nc"},
    {"Utf16Lines",
     test::Utf16Bytes("one\r\ntwo\n\xE2\x80\x9C"
                      "three\xE2\x80\x9D",
                      test::Endian::kBig),
     "one\r\ntwo\r\n\x93three\x94"},
    // The view would take these for the edges of a frame.
    {"FrameMarkers",
     "a\xEF\xB7\x90"
     "b\xEF\xB7\x91\n",
     "a?b?\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Bytes, TextFileDocumentTest, ::testing::ValuesIn(kDocumentCases),
                         kRowName);

TEST(TextFileDocument, StopsAtTheTextLimit) {
  EXPECT_EQ(PlainText(TextFileDocument("abcdef\nghi\n", 8)), "abcdef\r\n");
  EXPECT_EQ(PlainText(TextFileDocument("ab\xC3\xA9"
                                       "cd",
                                       3)),
            "ab\xE9");
}

// Code page 1252 text reads as the novel's plain-text reading reads it.
TEST(TextFileDocument, ReadsCodePage1252AsThePlainTextReading) {
  std::string every;
  for (int byte = 1; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  ASSERT_FALSE(IsValidUtf8(every));
  EXPECT_EQ(PlainText(TextFileDocument(every, kListenerBookTextLimit)),
            PlainText(PlainTextDocument(every)));
}

// Plain text has no headings of its own: its table of contents is the lines
// that the reading takes for chapter headings, where the view shows them.
TEST(TextFileContents, AreTheChapterHeadingsTheReadingRecognises) {
  const RichDocument document = TextFileDocument(
      "The Voyage\n\nCHAPTER I\nIt began at dawn.\n  CHAPTER II  \nHe ran. No one saw CHAPTER "
      "III.\n",
      kListenerBookTextLimit);
  const std::vector<TocEntry> expected = {{"CHAPTER I", 1, 14}, {"CHAPTER II", 1, 44}};
  EXPECT_EQ(ChapterHeadingContents(document), expected);
  EXPECT_EQ(PlainText(document).substr(14, 9), "CHAPTER I");
  EXPECT_EQ(PlainText(document).substr(46, 10), "CHAPTER II");
}

}  // namespace
}  // namespace tarnwell
