/*
 * Checks how a book source folder is read: a front file, then numbered chapter files taken in
 * number order until the first missing number. It also checks the message of each read failure and
 * the two ways a read source becomes text. Each folder case builds its own SourceFolder, writes
 * the named files and hands the folder's path to ReadBookSource. The paragraph and view-text tests
 * build a BookSource directly instead.
 */
#include "platform/book_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "testing/file_contents.h"
#include "testing/hang_guard.h"
#include "testing/special_files.h"
#include "testing/test_folder.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// A source folder of the test's own, holding the files of one case.
class SourceFolder : public test::TestFolder {
 public:
  explicit SourceFolder(const std::map<std::string, std::string>& files) : TestFolder("source") {
    // Files are written in the map's name order, so the order in which a case lists them carries
    // no meaning.
    for (const auto& [name, text] : files) test::WriteFile(path() / name, text);
  }
};

TEST(ReadBookSource, TakesTheFrontThenTheChaptersUpToTheFirstGap) {
  // chapter-03.txt is absent, so chapter-04.txt exists but is never read.
  const SourceFolder folder({{"front.txt", "Title\n"},
                             {"chapter-02.txt", "CHAPTER II\n"},
                             {"chapter-01.txt", "CHAPTER I\n"},
                             {"chapter-04.txt", "CHAPTER IV\n"}});
  const BookSource source = ReadBookSource(folder.path());
  EXPECT_EQ(source.front, "Title\n");
  // Only chapters 01 and 02 come back, in number order, although they were listed 02 before 01.
  EXPECT_EQ(source.chapters, (std::vector<std::string>{"CHAPTER I\n", "CHAPTER II\n"}));
}

// One failing folder: its regular files, the expected start and end of the error message, and the
// paths to turn into special files once the regular ones are written.
struct BrokenSourceCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::string messageStart;
  // Left empty, the end check passes for any message, since every string ends with the empty
  // string.
  std::string messageEnd = "";
  std::map<std::string, test::SpecialFile> specialFiles = {};
};
// Lets gtest print a failing row by its name rather than dumping the struct's bytes.
void PrintTo(const BrokenSourceCase& c, std::ostream* os) {
  *os << c.name;
}

class BrokenSource : public testing::TestWithParam<BrokenSourceCase> {};

TEST_P(BrokenSource, FailsWithAMessageNamingWhatIsMissing) {
  const SourceFolder folder(GetParam().files);
  for (const auto& [name, kind] : GetParam().specialFiles) {
    // Special files are made after the folder exists, next to the regular files it already holds.
    test::MakeSpecialFile(kind, folder.path() / name);
  }
  try {
    // The guard spans the read because one row makes a chapter a FIFO, and opening a FIFO for
    // reading blocks until a writer appears.
    const test::HangGuard guard;
    ReadBookSource(folder.path());
    // Reached only when no BookSourceError is thrown; an exception of any other type escapes and
    // fails the test as uncaught.
    FAIL() << "read a broken source";
  } catch (const BookSourceError& error) {
    const std::string message = error.what();
    // The folder's full path sits between the cause and the file name and differs on each run, so
    // only the message's two ends are compared.
    EXPECT_TRUE(message.starts_with(GetParam().messageStart)) << message;
    EXPECT_TRUE(message.ends_with(GetParam().messageEnd)) << message;
  }
}

// NoChapter and ChapterNumberingStartsAtTwo give the same message: a chapter 02 does not stand in
// for a missing 01.
INSTANTIATE_TEST_SUITE_P(
    Sources, BrokenSource,
    testing::Values(BrokenSourceCase{"NoFrontMatter",
                                     {{"chapter-01.txt", "x\n"}},
                                     "cannot read ",
                                     "/front.txt: No such file or directory"},
                    BrokenSourceCase{"AChapterThatIsAFifo",
                                     {{"front.txt", "x\n"}, {"chapter-01.txt", "y\n"}},
                                     "cannot read ",
                                     "/chapter-02.txt: Not a regular file",
                                     {{"chapter-02.txt", test::SpecialFile::kFifo}}},
                    BrokenSourceCase{"NoChapter", {{"front.txt", "x\n"}}, "no chapter-01.txt in "},
                    BrokenSourceCase{"ChapterNumberingStartsAtTwo",
                                     {{"front.txt", "x\n"}, {"chapter-02.txt", "y\n"}},
                                     "no chapter-01.txt in "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SourceParagraphs, AreTheLinesThatAreNotEmptyInReadingOrder) {
  // CRLF counts as a line end, so Title comes back without its CR, and blank lines leave nothing.
  // One. Two stays a single paragraph, so sentences are not split. The trailing blank lines
  // vanish, and Last is kept although no newline ends it.
  const BookSource source{"Title\r\n\r\nby Someone\n", {"CHAPTER I\n\nOne. Two\n\n\n", "Last"}};
  EXPECT_EQ(SourceParagraphs(source), (std::vector<std::string_view>{
                                          "Title", "by Someone", "CHAPTER I", "One. Two", "Last"}));
}

TEST(BookSourceViewText, PutsAnEmptyParagraphBetweenParagraphsAcrossFiles) {
  // Paragraphs from the front and the chapters are joined with CRLF and an empty paragraph between
  // them. The three-byte UTF-8 sequence comes out as a single byte.
  EXPECT_EQ(BookSourceViewText({"Title\n", {"CHAPTER I\n\nWait\xe2\x80\xa6 now.\n"}}),
            std::optional<std::string>("Title\r\n\r\nCHAPTER I\r\n\r\nWait\x85 now.\r\n"));
  // A byte that is not valid UTF-8 yields no text at all, rather than a partial one.
  EXPECT_FALSE(BookSourceViewText({"bad \xff\n", {}}).has_value());
}

}  // namespace
}  // namespace tarnwell
