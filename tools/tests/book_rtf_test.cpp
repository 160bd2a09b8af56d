#include "book_rtf.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "book_loader.h"
#include "file_contents.h"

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
      PlainText(LoadBookFile(root / "book" / "The Voyage of Jasper Tarnwell.rtf"));
  EXPECT_EQ(*view, shown);
}

}  // namespace
}  // namespace tarnwell
