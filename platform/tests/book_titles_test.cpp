// The titles Recent Books lists the listener's books by: what the settings
// file keeps of a title, its order and limit, and a file written before
// titles were kept.
#include "platform/book_titles.h"

#include <gtest/gtest.h>

#include "platform/book_shelf.h"
#include "testing/file_contents.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

// One round-trip row: the book's path, the title handed to Remember, and what reading the settings
// file back should give.
struct TitleCase {
  const char* name;
  std::string path;
  std::string title;
  std::string kept;  // the title read back
};

class BookTitleRoundTrip : public ::testing::TestWithParam<TitleCase> {};

TEST_P(BookTitleRoundTrip, TheTitleComesBackFromTheSettingsFileOnOneLine) {
  const TitleCase& c = GetParam();
  const test::TestFolder folder("book-titles");
  const auto settings = folder / "tarnwell.INI";
  BookTitles titles;
  // WriteBookTitles gets both the pending update and the file as it stands now; nothing reaches
  // disk until Commit.
  titles.Remember(c.path, c.title);
  IniUpdate update(settings);
  WriteBookTitles(update, titles, IniFile(settings));
  update.Commit();
  // A fresh IniFile is read, so the result reflects the bytes written rather than anything held in
  // the update.
  const BookTitles read = ReadBookTitles(IniFile(settings));
  EXPECT_EQ(read.Books(), (std::vector<TitledBook>{{c.path, c.kept}}));
  EXPECT_EQ(read.TitleOf(c.path), c.kept);
}

// Line breaks and tabs collapse to single spaces and the ends are trimmed, which keeps the value
// on one INI line. In AnOddPath, the path's outer spaces, percent sign, brackets and equals sign
// all survive unchanged. Markup and UTF-8 in a title come back verbatim.
INSTANTIATE_TEST_SUITE_P(
    Titles, BookTitleRoundTrip,
    ::testing::Values(TitleCase{"Plain", "/b/lantern.epub", "The Lantern Keeper",
                                "The Lantern Keeper"},
                      TitleCase{"BreaksAndTabsRunTogether", "/b/x.epub",
                                "  The\r\nLantern\t\tKeeper \n", "The Lantern Keeper"},
                      TitleCase{"AnOddPath", " /b/100% [sure]=yes.epub ", "Sure", "Sure"},
                      TitleCase{"Utf8AndMarkupCharacters", "/b/y.epub", "Café <b>&amp; [Books]",
                                "Café <b>&amp; [Books]"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

TEST(BookTitles, KeepsTheNewestFirstOnceEachAndForgetsAnEmptyTitle) {
  BookTitles titles;
  titles.Remember("/b/1", "One");
  titles.Remember("/b/2", "Two");
  // Remembering a path again moves it to the front and replaces its title.
  titles.Remember("/b/1", "One again");
  titles.Remember("/b/3", "Three");
  // A title of only blanks forgets the book altogether, so the earlier title for /b/3 is gone as
  // well.
  titles.Remember("/b/3", " \r\n ");
  // Newest first: /b/1, remembered last among the survivors, leads /b/2.
  EXPECT_EQ(titles.Books(), (std::vector<TitledBook>{{"/b/1", "One again"}, {"/b/2", "Two"}}));
  EXPECT_EQ(titles.TitleOf("/b/3"), std::nullopt);
  EXPECT_EQ(titles.TitleOf("/B/1"), std::nullopt);  // paths keep their case
  // Adding kBooksRemembered + 5 more books pushes the oldest out. The last one added, numbered
  // kBooksRemembered + 4, is first.
  for (int i = 0; i < static_cast<int>(kBooksRemembered) + 5; ++i) {
    titles.Remember("/c/" + std::to_string(i), "Book");
  }
  EXPECT_EQ(titles.Books().size(), kBooksRemembered);
  EXPECT_EQ(titles.Books().front().path, "/c/" + std::to_string(kBooksRemembered + 4));
}

// A settings file from before titles were kept reads as it did: no titles,
// and writing them leaves [Books] and the other sections as they were.
TEST(BookTitles, AFileWrittenBeforeTitlesKeepsWorking) {
  const test::TestFolder folder("book-titles");
  const auto settings = folder / "tarnwell.INI";
  const std::string before =
      "[Bookmarks]\r\nCursor=5\r\n[Books]\r\nCount=1\r\nBook1=10 20 30 /b/one.txt\r\n";
  test::WriteFile(settings, before);
  // The file has a [Books] section but no titles, so reading titles gives an empty list rather
  // than failing.
  EXPECT_TRUE(ReadBookTitles(IniFile(settings)).Books().empty());
  const BookShelf shelf = ReadBookShelf(IniFile(settings));

  BookTitles titles;
  titles.Remember("/b/one.txt", "One");
  IniUpdate update(settings);
  WriteBookTitles(update, titles, IniFile(settings));
  update.Commit();
  const std::string after = test::ReadFile(settings);
  // The old bytes stay as an exact prefix, so the titles go into a section after them and nothing
  // before is rewritten.
  EXPECT_EQ(after.substr(0, before.size()), before);
  // The shelf read before and after writing must match, so [Books] is untouched in meaning as well
  // as in bytes.
  EXPECT_EQ(ReadBookShelf(IniFile(settings)).Books(), shelf.Books());
  EXPECT_EQ(ReadBookTitles(IniFile(settings)).TitleOf("/b/one.txt"), "One");
}

TEST(BookTitles, SpoiltPairsAreSkippedAndAShorterListEmptiesItsOldKeys) {
  const test::TestFolder folder("book-titles");
  const auto settings = folder / "tarnwell.INI";
  // Pair 2's path holds an escape that does not decode, pair 3's title is empty, and pair 4
  // repeats pair 1's path. All three are skipped, and for a repeated path the first pair in the
  // file wins.
  test::WriteFile(
      settings,
      "[Book Titles]\r\nCount=4\r\nPath1=/b/one\r\nTitle1=One\r\nPath2=/b/%zz\r\n"
      "Title2=Bad escape\r\nPath3=/b/three\r\nTitle3=\r\nPath4=/b/one\r\nTitle4=Again\r\n");
  const BookTitles read = ReadBookTitles(IniFile(settings));
  EXPECT_EQ(read.Books(), (std::vector<TitledBook>{{"/b/one", "One"}}));

  IniUpdate update(settings);
  WriteBookTitles(update, read, IniFile(settings));
  update.Commit();
  const IniFile file(settings);
  // Count drops to 1 for the one surviving pair.
  EXPECT_EQ(file.ReadInteger("Book Titles", "Count", 0), 1);
  // The keys past the new count read back as empty rather than as the default. They stay in the
  // file with empty values instead of being removed.
  for (const char* key : {"Path2", "Title2", "Path4", "Title4"}) {
    EXPECT_EQ(file.ReadString("Book Titles", key, "missing"), "") << key;
  }
}

}  // namespace
}  // namespace tarnwell
