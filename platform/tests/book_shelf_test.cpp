// The listener's books as the settings file remembers them: the record's
// text, the order and limit of the shelf, a changed file, and [Books] in a
// real settings file.
#include "platform/book_shelf.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/test_folder.h"

namespace tarnwell {
namespace {

// Fills in a default place and stamp; the parameter order (path, place, stamp) differs from
// ShelvedBook's (path, stamp, place).
ShelvedBook Book(std::string path, std::int32_t place = 0, FileStamp stamp = {100, 5}) {
  return ShelvedBook{std::move(path), stamp, place};
}

struct RecordCase {
  const char* name;
  std::string path;
};

class BookRecordRoundTrip : public ::testing::TestWithParam<RecordCase> {};

// Whatever the path holds comes back from the file's text as it was, one line.
TEST_P(BookRecordRoundTrip, ThePathComesBackFromTheSettingsFile) {
  // A size beyond 32 bits and a negative time check that the record carries numbers of full width
  // and with a sign.
  const ShelvedBook book = Book(GetParam().path, 4242, {123456789012ULL, -77});
  const std::string text = BookRecordText(book);
  // The record is stored as a single settings value, so the LineBreaks row must come out without
  // raw CR or LF and still parse back to the same path.
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  EXPECT_EQ(ParseBookRecord(text), book) << text;

  // A second round trip goes through a real file: WriteBookShelf stages the shelf in the
  // IniUpdate, and Commit runs before the shelf is read back.
  const test::TestFolder folder("book-shelf");
  IniUpdate update(folder / "tarnwell.INI");
  WriteBookShelf(update, BookShelf({book}), IniFile(folder / "tarnwell.INI"));
  update.Commit();
  const BookShelf read = ReadBookShelf(IniFile(folder / "tarnwell.INI"));
  ASSERT_EQ(read.Books().size(), 1u);
  EXPECT_EQ(read.Books()[0], book);
}

// Each path holds characters that the settings file or the record's percent escapes could misread:
// end blanks, percent signs and escape lookalikes, '=', ';', brackets, quotes, line breaks and
// non-ASCII letters.
INSTANTIATE_TEST_SUITE_P(
    Paths, BookRecordRoundTrip,
    ::testing::Values(RecordCase{"Plain", "/home/ann/Books/moby.epub"},
                      RecordCase{"Blanks", "/home/ann/My Books/The Lantern Keeper.epub"},
                      RecordCase{"TrailingBlank", "/home/ann/odd name "},
                      RecordCase{"LeadingBlankInName", "/ann/ x.txt"},
                      RecordCase{"Percent", "/home/ann/100% true.txt"},
                      RecordCase{"EscapeLookalike", "/home/ann/%41.txt"},
                      RecordCase{"Equals", "/home/ann/a=b.txt"},
                      RecordCase{"Semicolon", "/home/ann/;notes.txt"},
                      RecordCase{"Quotes", "/home/ann/\"quoted\""},
                      RecordCase{"Brackets", "/home/ann/[Books]"},
                      RecordCase{"LineBreaks", "/home/ann/a\nb\r.txt"},
                      RecordCase{"Utf8", "/home/ann/Bücher/Ñandú.epub"}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

struct BadRecordCase {
  const char* name;
  const char* text;
};

class BadBookRecord : public ::testing::TestWithParam<BadRecordCase> {};

TEST_P(BadBookRecord, IsNotARecord) {
  EXPECT_EQ(ParseBookRecord(GetParam().text), std::nullopt);
}

// Records are size, time, place and an absolute path, separated by single blanks. The place must
// be non-negative and fit in 32 bits, and every '%' must be followed by two hex digits, which
// rules out '%4' at the end and '%zz'.
INSTANTIATE_TEST_SUITE_P(Texts, BadBookRecord,
                         ::testing::Values(BadRecordCase{"Empty", ""},
                                           BadRecordCase{"NoPath", "1 2 3 "},
                                           BadRecordCase{"MissingField", "1 2 /a"},
                                           BadRecordCase{"NotANumber", "1 x 3 /a"},
                                           BadRecordCase{"NegativePlace", "1 2 -3 /a"},
                                           BadRecordCase{"PlaceTooBig", "1 2 99999999999 /a"},
                                           BadRecordCase{"RelativePath", "1 2 3 books/a.txt"},
                                           BadRecordCase{"CutEscape", "1 2 3 /a%4"},
                                           BadRecordCase{"BadEscape", "1 2 3 /a%zz"}),
                         [](const ::testing::TestParamInfo<BadRecordCase>& info) {
                           return info.param.name;
                         });

TEST(BookShelf, OpensAtThePlaceOfAnUnchangedFileAndAtTheStartOfAChangedOne) {
  // Only an equal path and equal stamp give the stored place 900. A differing size or time gives
  // place 0 with changed set. An unknown path gives 0 unchanged, and paths are matched with case.
  const BookShelf shelf({Book("/b/one.epub", 900, {100, 5})});
  struct Case {
    const char* name;
    std::string path;
    FileStamp stamp;
    std::int32_t place;
    bool changed;
  };
  const Case cases[] = {
      {"same file", "/b/one.epub", {100, 5}, 900, false},
      {"another size", "/b/one.epub", {101, 5}, 0, true},
      {"another time", "/b/one.epub", {100, 6}, 0, true},
      {"never opened", "/b/two.epub", {100, 5}, 0, false},
      {"path differs in case", "/b/ONE.epub", {100, 5}, 0, false},
  };
  for (const Case& c : cases) {
    const BookOpening opening = shelf.OpeningOf(c.path, c.stamp);
    EXPECT_EQ(opening.place, c.place) << c.name;
    EXPECT_EQ(opening.changed, c.changed) << c.name;
  }
}

TEST(BookShelf, KeepsTheNewestFirstOnceEachWithinTheLimit) {
  BookShelf shelf;
  // Places equal the index, so the newest path from the loop is /b/104; the expectations below
  // then hold only for kBooksRemembered being 100.
  for (int i = 0; i < static_cast<int>(kBooksRemembered) + 5; ++i) {
    shelf.Remember(Book("/b/" + std::to_string(i), i));
  }
  // /b/7 is still on the shelf, so it moves to the front without adding a book, and the shelf
  // stays at its limit.
  shelf.Remember(Book("/b/7", 7000));  // opened again: first, with its new place
  ASSERT_EQ(shelf.Books().size(), kBooksRemembered);
  EXPECT_EQ(shelf.Books()[0], Book("/b/7", 7000));
  EXPECT_EQ(shelf.Books()[1].path, "/b/104");
  // 105 books went in and 100 are kept, so /b/0 to /b/4 are gone and /b/5 is the oldest left.
  EXPECT_EQ(shelf.Books().back().path, "/b/5");  // 0..4 were the oldest and went
  const std::vector<std::string> recent = shelf.Recent();
  ASSERT_EQ(recent.size(), kRecentBooksShown);
  EXPECT_EQ(recent[0], "/b/7");
  EXPECT_EQ(recent[1], "/b/104");
  // Recent follows the shelf's order: /b/7, then /b/104 down to /b/96 at index 9.
  EXPECT_EQ(recent[9], "/b/96");
}

TEST(BookShelf, AFileWithDuplicatesOrSpoiltRecordsReadsWhatItCan) {
  const test::TestFolder folder("book-shelf");
  {
    std::ofstream file(folder / "tarnwell.INI", std::ios::binary);
    // Count=4 limits reading to Book1 through Book4, so Book5 is ignored. Book2 does not parse and
    // is skipped. Book3 repeats Book1's path, and the first record read is the one kept.
    file << "[Bookmarks]\r\nCursor=5\r\n[Books]\r\nCount=4\r\n"
            "Book1=10 20 30 /b/one.txt\r\nBook2=nonsense\r\nBook3=1 2 3 /b/one.txt\r\n"
            "Book4=4 5 6 /b/two.txt\r\nBook5=7 8 9 /b/beyond-count.txt\r\n";
  }
  const BookShelf shelf = ReadBookShelf(IniFile(folder / "tarnwell.INI"));
  EXPECT_EQ(shelf.Books(), (std::vector<ShelvedBook>{Book("/b/one.txt", 30, {10, 20}),
                                                     Book("/b/two.txt", 6, {4, 5})}));
}

TEST(BookShelf, AShorterShelfEmptiesTheKeysItNoLongerUsesAndLeavesOtherSectionsAlone) {
  const test::TestFolder folder("book-shelf");
  const auto settings = folder / "tarnwell.INI";
  {
    std::ofstream file(settings, std::ios::binary);
    file << "[Bookmarks]\r\nCursor=5\r\n";
  }
  IniUpdate first(settings);
  WriteBookShelf(first, BookShelf({Book("/b/1"), Book("/b/2"), Book("/b/3")}), IniFile(settings));
  first.Commit();
  IniUpdate second(settings);
  WriteBookShelf(second, BookShelf({Book("/b/9")}), IniFile(settings));
  second.Commit();
  const IniFile file(settings);
  EXPECT_EQ(ReadBookShelf(file).Books(), std::vector<ShelvedBook>{Book("/b/9")});
  // ReadString returns an empty string, not the 'missing' default, so the unused keys are left
  // present with empty values rather than removed.
  EXPECT_EQ(file.ReadString("Books", "Book2", "missing"), "");
  EXPECT_EQ(file.ReadString("Books", "Book3", "missing"), "");
  // The Bookmarks section written before either update keeps its Cursor value.
  EXPECT_EQ(file.ReadInteger("Bookmarks", "Cursor", 0), 5);
}

// Two windows sharing the file each keep their own book: the one that writes
// last keeps the place the other wrote meanwhile, and the older books.
TEST(BookShelf, RememberingKeepsWhatAnotherWindowShelvedMeanwhile) {
  const test::TestFolder folder("book-shelf");
  const auto settings = folder / "tarnwell.INI";
  // The starting shelf is written and committed before the two updates open.
  IniUpdate start(settings);
  WriteBookShelf(start, BookShelf({Book("/b/mine", 1), Book("/b/theirs", 2), Book("/b/old", 3)}),
                 IniFile(settings));
  start.Commit();

  IniUpdate mine(settings);
  RememberOnShelf(mine, Book("/b/mine", 10));
  IniUpdate theirs(settings);
  // Both updates are opened before either commits, and theirs commits first. The expected result
  // holds only if mine's commit takes in the place 20 that theirs wrote after mine was opened.
  RememberOnShelf(theirs, Book("/b/theirs", 20));
  theirs.Commit();
  mine.Commit();

  EXPECT_EQ(
      ReadBookShelf(IniFile(settings)).Books(),
      (std::vector<ShelvedBook>{Book("/b/mine", 10), Book("/b/theirs", 20), Book("/b/old", 3)}));
}

TEST(FileStamp, TellsAChangedFileAndNoFile) {
  const test::TestFolder folder("book-shelf");
  const auto path = folder / "book.txt";
  // A path that does not exist and a folder both give nullopt.
  EXPECT_EQ(StampOf(path), std::nullopt);
  EXPECT_EQ(StampOf(folder.path()), std::nullopt);  // a folder is no book
  { std::ofstream(path) << "Call me."; }
  const auto first = StampOf(path);
  ASSERT_TRUE(first.has_value());
  // 'Call me.' is 8 bytes.
  EXPECT_EQ(first->size, 8u);
  EXPECT_EQ(StampOf(path), first);
  // The same size, written a moment later: only the time tells.
  std::filesystem::last_write_time(
      path, std::filesystem::last_write_time(path) + std::chrono::seconds(3));
  // Moving the write time forward 3 seconds keeps the size at 8 but changes the stamp.
  const auto second = StampOf(path);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->size, 8u);
  EXPECT_NE(second, first);
}

}  // namespace
}  // namespace tarnwell
