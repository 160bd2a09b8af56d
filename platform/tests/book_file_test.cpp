/*
 * Tests loading books from files. The format is chosen by content whatever the extension, rich
 * text loaded as a book matches ParseRichText along with its chapter list, and each failure yields
 * a BookLoadError message naming the path as given. Every test writes into its own scratch folder,
 * and the failure cases are a table, one named test per row.
 */
#include "platform/book_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/book_loader.h"
#include "platform/rtf_reader.h"
#include "platform/tests/shown_text.h"
#include "testing/child_process.h"
#include "testing/epub_builder.h"
#include "testing/file_contents.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// Names each generated test after its row, as in
// Files/BookFileFailureTest.NamesTheFileAndTheFault/Missing.
constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

// The message of the BookLoadError that loading throws; "" when it throws none.
std::string LoadFailure(const fs::path& path) {
  try {
    LoadBook(path);
  } catch (const BookLoadError& error) {
    return error.what();
  }
  // Only BookLoadError is caught; any other exception escapes and fails the test.
  return "";
}

class BookFileTest : public ::testing::Test {
 protected:
  const test::TestFolder scratch_{"books"};
};

// The content decides, whatever the file is called.
TEST_F(BookFileTest, ReadsEachFormatByItsContent) {
  test::EpubBook epub;
  epub.chapters = {{"one.xhtml", test::XhtmlDocument("One", "<h1>One</h1><p>Text.</p>")}};
  // Every file's extension names a different format from its content, so a loader that went by
  // names would fail each check below.
  test::WriteFile(scratch_ / "epub.txt", test::MakeEpub(epub));
  test::WriteFile(scratch_ / "rich.epub",
                  "{\\rtf1\\ansi {\\b Bold}\\par CHAPTER I\\par Text.\\par}");
  test::WriteFile(scratch_ / "page.rtf",
                  "<!DOCTYPE html><html><head><title>A Page</title></head><body><h2>Start</h2>"
                  "<p>Text.</p></body></html>");
  test::WriteFile(scratch_ / "text.html", "CHAPTER I\nIt began.\n");

  const Book fromEpub = LoadBook(scratch_ / "epub.txt");
  EXPECT_EQ(fromEpub.format, BookFormat::kEpub);
  EXPECT_EQ(fromEpub.title, "The Lantern Keeper");
  EXPECT_EQ(ShownText(fromEpub.document), "One\nText.\n");

  const Book fromRtf = LoadBook(scratch_ / "rich.epub");
  EXPECT_EQ(fromRtf.format, BookFormat::kRichText);
  // The bold group shows as <b>Bold</b>, and each \par ends one line.
  EXPECT_EQ(ShapedText(fromRtf.document), "<b>Bold</b>\nCHAPTER I\nText.\n");
  const std::vector<TocEntry> rtfContents = {{"CHAPTER I", 1, 6}};
  EXPECT_EQ(fromRtf.toc, rtfContents);

  const Book fromHtml = LoadBook(scratch_ / "page.rtf");
  EXPECT_EQ(fromHtml.format, BookFormat::kHtml);
  EXPECT_EQ(fromHtml.title, "A Page");
  EXPECT_EQ(ShapedText(fromHtml.document), "## <b>Start</b>\nText.\n");
  const std::vector<TocEntry> htmlContents = {{"Start", 1, 0}};
  EXPECT_EQ(fromHtml.toc, htmlContents);

  const Book fromText = LoadBook(scratch_ / "text.html");
  EXPECT_EQ(fromText.format, BookFormat::kPlainText);
  EXPECT_EQ(fromText.title, "");
  const std::vector<TocEntry> textContents = {{"CHAPTER I", 1, 0}};
  EXPECT_EQ(fromText.toc, textContents);
}

// Rich text reads exactly as the reader reads its own book.
TEST(BookFile, ReadsRichTextAsTheReadersOwnBook) {
  const std::string novel = test::ReadFile(TARNWELL_NOVEL_FILE);
  ASSERT_FALSE(novel.empty());
  // Goes through the book path with the same limit that ParseRichText uses by default, so any
  // difference between the two comes from the book layer.
  const Book book = ReadBook(novel, "novel.rtf", kBookTextLimit);
  const RichDocument own = ParseRichText(novel);
  EXPECT_EQ(ShapedText(book.document), ShapedText(own));
  EXPECT_EQ(PlainText(book.document), PlainText(own));
  // Its chapters are the headings its reading announces: CHAPTER I to XLII.
  ASSERT_EQ(book.toc.size(), 42u);
  EXPECT_EQ(book.toc.front().title, "CHAPTER I");
  EXPECT_EQ(book.toc.back().title, "CHAPTER XLII");
  const std::string text = PlainText(book.document);
  for (const TocEntry& entry : book.toc) {
    // Each entry's position must point at its own title in the plain text, not just near it.
    EXPECT_EQ(text.substr(entry.position, entry.title.size()), entry.title);
  }
}

struct FailureCase {
  const char* name;
  std::string fileName;
  std::function<void(const fs::path&)> make;  // makes the file, or what stands in its place
  std::string message;                        // PATH stands for the file's path as given
};
// Lets gtest print a failing row by its name rather than by the bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class BookFileFailureTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  const test::TestFolder scratch_{"books"};
};

// Every message names the file as given and says what is wrong with it.
TEST_P(BookFileFailureTest, NamesTheFileAndTheFault) {
  const fs::path path = scratch_ / GetParam().fileName;
  GetParam().make(path);
  std::string expected = GetParam().message;
  // Replaces the first "PATH". A message without one would make find return npos and replace throw
  // std::out_of_range.
  expected.replace(expected.find("PATH"), 4, path.string());
  EXPECT_EQ(LoadFailure(path), expected);
}

const FailureCase kFailureCases[] = {
    {"Missing", "gone.epub", [](const fs::path&) {},
     "Cannot open file PATH: No such file or directory"},
    {"Folder", "folder.epub", [](const fs::path& path) { fs::create_directory(path); },
     "Cannot open file PATH: Is a directory"},
    // A pipe that nothing writes to would never end a read.
    {"Fifo", "pipe.epub", [](const fs::path& path) { ::mkfifo(path.c_str(), 0600); },
     "Cannot open file PATH: Not a regular file"},
    {"Huge", "huge.epub",
     [](const fs::path& path) {
       test::WriteFile(path, "");
       // 300 << 20 is 314572800 bytes, beyond the 256 MB that the message names, without writing
       // any data.
       fs::resize_file(path, std::uintmax_t{300} << 20);  // sparse: no disk used
     },
     "Failed to Load Stream: PATH: File too large (over 256 MB)"},
    {"Protected", "protected.epub",
     [](const fs::path& path) {
       test::EpubBook book;
       book.chapters = {{"one.xhtml", test::XhtmlDocument("One", "<p>Secret.</p>")}};
       // The encryption entry lists the chapter OEBPS/one.xhtml as encrypted, which the expected
       // message reports as a protected book.
       book.extraEntries = {{"META-INF/encryption.xml",
                             "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\""
                             " xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
                             "<enc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/"
                             "xmlenc#aes256-cbc\"/><enc:CipherData><enc:CipherReference "
                             "URI=\"OEBPS/one.xhtml\"/></enc:CipherData></enc:EncryptedData>"
                             "</encryption>"}};
       test::WriteFile(path, test::MakeEpub(book));
     },
     "PATH: This book is protected and cannot be read"},
    {"NestedBeyondAnyBook", "deep.html",
     [](const fs::path& path) {
       std::string markup = "<html><body>";
       // 600 nested divs pass the 500-deep limit. None is closed, so the failure comes from depth
       // alone.
       for (int i = 0; i < 600; ++i) markup += "<div>";
       test::WriteFile(path, markup + "lost");
     },
     "PATH: its markup nests elements more than 500 deep"},
    {"ChapterNestedBeyondAnyBook", "deep.epub",
     [](const fs::path& path) {
       std::string body;
       // The same depth inside an EPUB chapter; the message then also names the chapter's entry in
       // the archive.
       for (int i = 0; i < 600; ++i) body += "<span>";
       test::EpubBook book;
       book.chapters = {{"one.xhtml", test::XhtmlDocument("One", body + "lost")}};
       test::WriteFile(path, test::MakeEpub(book));
     },
     "PATH: in OEBPS/one.xhtml, its markup nests elements more than 500 deep"},
    {"DamagedZip", "cut.epub",
     [](const fs::path& path) { test::WriteFile(path, std::string("PK\x03\x04\x14\0\0\0", 8)); },
     "PATH: it is not a ZIP archive that can be read (damaged or cut short)"},
};
INSTANTIATE_TEST_SUITE_P(Files, BookFileFailureTest, ::testing::ValuesIn(kFailureCases), kRowName);

// Permissions bind only an ordinary user, so the load runs as one.
TEST(BookFile, UnreadableFileSaysWhy) {
  // The folder is readable by everyone so the ordinary user can reach the file, while the file
  // itself is readable only by its owner.
  const test::TestFolder folder{"books", test::FolderAccess::kEveryoneReads};
  const fs::path path = folder / "locked.epub";
  test::WriteFile(path, "text");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  const int status = test::RunAsOrdinaryUser([&] {
    // The child reports only 0 for the expected message or 1 for any other, so the parent checks
    // the status alone.
    return LoadFailure(path) == "Cannot open file " + path.string() + ": Permission denied" ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << "1: another message, 99: no ordinary user";
}

}  // namespace
}  // namespace tarnwell
