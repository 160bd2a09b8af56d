#include "tools/book_rtf.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/book_file.h"
#include "testing/file_contents.h"

namespace tarnwell {
namespace {

TEST(WriteBookRtf, EscapesSpecialsAndWritesHighBytesAsHex) {
  const auto rtf = WriteBookRtf({"Title\n\nA {b} c\\d \xe2\x80\xa6 caf\xc3\xa9\n", {}});
  ASSERT_TRUE(rtf.has_value());
  EXPECT_TRUE(rtf->starts_with("{\\rtf1\\ansi\\ansicpg1252"));
  EXPECT_NE(rtf->find("A \\{b\\} c\\\\d \\'85 caf\\'e9\\par"), std::string::npos) << *rtf;
  EXPECT_TRUE(rtf->ends_with("}\r\n"));
}

TEST(WriteBookRtf, SetsHeadingsApartAndRejectsInvalidUtf8) {
  const auto rtf = WriteBookRtf({"Title\n", {"CHAPTER I\n\nText.\n"}});
  ASSERT_TRUE(rtf.has_value());
  EXPECT_NE(rtf->find("\\qc\\cf2\\b\\f0\\fs28 CHAPTER I\\par"), std::string::npos);
  EXPECT_NE(rtf->find("\\b0\\f0\\fs24 Text.\\par"), std::string::npos);
  EXPECT_FALSE(WriteBookRtf({"bad \xff byte", {}}).has_value());
}

// The title page gives the document's title and author, as a word
// processor's document properties: what an export tags the audio book with.
TEST(WriteBookRtf, DescribesTheDocumentByItsTitlePage) {
  struct Case {
    const char* front;
    const char* info;
  };
  const Case cases[] = {
      {"The Ferry\n\nby Ann Reed\n\nP R E F A C E\n",
       "{\\info{\\title The Ferry}{\\author Ann Reed}}\\viewkind4"},
      {"The Ferry\n\nA preface.\n", "{\\info{\\title The Ferry}}\\viewkind4"},
      {"Caf\xc3\xa9 {Noir}\n\nby Ren\xc3\xa9\n",
       "{\\info{\\title Caf\\'e9 \\{Noir\\}}{\\author Ren\\'e9}}"},
  };
  for (const Case& c : cases) {
    const auto rtf = WriteBookRtf({c.front, {"CHAPTER I\n\nText.\n"}});
    ASSERT_TRUE(rtf.has_value());
    EXPECT_NE(rtf->find(c.info), std::string::npos) << *rtf;
  }
}

// The book file in the repository is exactly what its source builds, so the
// source is the one place to edit the novel.
TEST(BookFile, IsBuiltFromItsSource) {
  const std::filesystem::path root = TARNWELL_SOURCE_DIR;
  const auto built = BuildBookRtf(root / "book" / "source");
  ASSERT_TRUE(built.rtf.has_value()) << built.error;
  const std::filesystem::path book = root / "book" / "The Voyage of Jasper Tarnwell.rtf";
  ASSERT_TRUE(std::filesystem::is_regular_file(book)) << "book file missing";
  const std::string committed = test::ReadFile(book);
  EXPECT_TRUE(committed == *built.rtf)
      << "rebuild it: tarnwell-make-book book/source \"book/The Voyage of Jasper Tarnwell.rtf\"";
}

// The source's view text is the text the reader shows for the book file, so
// the tests and benchmarks that read the source read what the reader reads.
TEST(BookFile, ShowsTheSourceViewText) {
  const std::filesystem::path root = TARNWELL_SOURCE_DIR;
  const auto view = BookSourceViewText(ReadBookSource(root / "book" / "source"));
  ASSERT_TRUE(view.has_value());
  const std::string shown =
      PlainText(LoadBook(root / "book" / "The Voyage of Jasper Tarnwell.rtf").document);
  EXPECT_EQ(*view, shown);
}

TEST(BookFile, NamesItsTitleAndAuthor) {
  const std::filesystem::path root = TARNWELL_SOURCE_DIR;
  const RichDocument book = LoadBook(root / "book" / "The Voyage of Jasper Tarnwell.rtf").document;
  EXPECT_EQ(book.info.title, "The Voyage of Jasper Tarnwell");
  EXPECT_EQ(book.info.author, "Amos Pellinger");
}

}  // namespace
}  // namespace tarnwell
