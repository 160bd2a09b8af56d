/*
 * Checks DetectBookFormat against a table of byte strings, each paired with the BookFormat it
 * should be told as, run once per row through a value-parameterized suite. The rows cover zip
 * headers, rich text, HTML and XHTML behind declarations, comments and doctypes, and near misses
 * that must stay plain text. They also cover UTF-16 input built by test::Utf16Bytes in either byte
 * order.
 */
#include "platform/book_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/tests/utf16_bytes.h"

namespace tarnwell {
namespace {

// Names each generated test after its row's name field, so a failure reports the case rather than
// an index; gtest accepts only letters, digits and underscores here, which every row name keeps
// to.
constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

struct FormatCase {
  const char* name;
  std::string bytes;
  BookFormat expected;
};
// Lets gtest print a row by its name instead of dumping its bytes, which can hold NULs and bytes
// that are not text.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class BookFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(BookFormatTest, IsToldByTheContent) {
  // One detection call per row; the row's expected format alone decides pass or fail.
  EXPECT_EQ(DetectBookFormat(GetParam().bytes), GetParam().expected);
}

// The std::string(pointer, length) form keeps embedded NUL bytes: the zip row's six bytes end in a
// NUL that a plain literal would stop before, and the empty archive needs 18 NULs after its four
// header bytes.
const FormatCase kFormatCases[] = {
    {"ZipArchive", std::string("PK\x03\x04\x14\x00", 6) + "mimetypeapplication/epub+zip",
     BookFormat::kEpub},
    {"EmptyZipArchive", std::string("PK\x05\x06", 4) + std::string(18, '\0'), BookFormat::kEpub},
    {"RichText", "{\\rtf1\\ansi Hello}", BookFormat::kRichText},
    {"RichTextAfterMarkAndBlanks", "\xEF\xBB\xBF \r\n{\\rtf1 Hello}", BookFormat::kRichText},
    {"HtmlElement", "<html><body>Hi</body></html>", BookFormat::kHtml},
    {"HtmlInCapitals", "<HTML>\n<BODY>Hi</BODY></HTML>", BookFormat::kHtml},
    {"HtmlDoctype", "<!DOCTYPE html>\n<head><title>t</title></head>", BookFormat::kHtml},
    {"XhtmlAfterDeclarationCommentAndDoctype",
     "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<!DOCTYPE html PUBLIC "
     "\"-//W3C//DTD XHTML 1.1//EN\" \"xhtml11.dtd\">\n<html "
     "xmlns=\"http://www.w3.org/1999/xhtml\">",
     BookFormat::kHtml},
    {"XmlThatIsNotXhtml", "<?xml version=\"1.0\"?><package version=\"3.0\"/>",
     BookFormat::kPlainText},
    {"SvgDoctype", "<!DOCTYPE svg><svg/>", BookFormat::kPlainText},
    {"HtmlLikeElementName", "<htmlish>words</htmlish>", BookFormat::kPlainText},
    {"CommentNeverClosed", "<!-- <html>", BookFormat::kPlainText},
    // Text that talks about markup is still text.
    {"TextMentioningHtml", "How to write <html> by hand\n", BookFormat::kPlainText},
    {"PlainText", "CHAPTER I\nIt was a dark night.\n", BookFormat::kPlainText},
    {"Empty", "", BookFormat::kPlainText},
    {"PkWithoutZipHeader", "PK is what we called him.\n", BookFormat::kPlainText},
    {"HtmlInUtf16LittleEndian",
     test::Utf16Bytes("<!-- hi -->\n<html><body>Hi</body></html>", test::Endian::kLittle),
     BookFormat::kHtml},
    {"XhtmlInUtf16BigEndian",
     test::Utf16Bytes("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE html><html/>",
                      test::Endian::kBig),
     BookFormat::kHtml},
    {"TextInUtf16", test::Utf16Bytes("CHAPTER I\n<html> is a word.\n", test::Endian::kLittle),
     BookFormat::kPlainText},
    // Rich text is never UTF-16: its words shown as text are still read.
    {"RichTextWordsInUtf16", test::Utf16Bytes("{\\rtf1 Hello}", test::Endian::kLittle),
     BookFormat::kPlainText},
};
// Generated names take the form Bytes/BookFormatTest.IsToldByTheContent/ZipArchive, one per row.
INSTANTIATE_TEST_SUITE_P(Bytes, BookFormatTest, ::testing::ValuesIn(kFormatCases), kRowName);

}  // namespace
}  // namespace tarnwell
