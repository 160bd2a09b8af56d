#include "book_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "child_process.h"
#include "file_contents.h"
#include "file_io.h"
#include "test_folder.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh current folder of its own.
class BookLoaderTest : public testing::Test {
 protected:
  const test::TestFolder scratch_{"book"};
  const fs::path folder_ = scratch_.path();
  const test::CurrentFolder inFolder_{folder_};
};

TEST_F(BookLoaderTest, MissingFileNamesThePathAsGiven) {
  try {
    LoadBookFile("The Voyage of Jasper Tarnwell.rtf");
    FAIL() << "loaded a missing file";
  } catch (const BookLoadError& error) {
    EXPECT_STREQ(error.what(), "Cannot open file The Voyage of Jasper Tarnwell.rtf");
  }
}

TEST_F(BookLoaderTest, OpenedButUnreadableFailsToLoadStream) {
  try {
    LoadBookFile(".");  // a folder opens read-only but cannot be read
    FAIL() << "loaded a folder";
  } catch (const BookLoadError& error) {
    EXPECT_STREQ(error.what(), "Failed to Load Stream");
  }
}

// A book that may be read but not written loads: the loader asks for reading only.
TEST_F(BookLoaderTest, LoadsReadOnlyFile) {
  test::WriteFile("book.rtf", "{\\rtf1 Chapter\\par One}");
  fs::permissions("book.rtf",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const int status = test::RunAsOrdinaryUser([] {
    if (access("book.rtf", R_OK) != 0) return 2;
    if (access("book.rtf", W_OK) == 0) return 3;
    try {
      return PlainText(LoadBookFile("book.rtf")) == "Chapter\r\nOne" ? 0 : 1;
    } catch (const BookLoadError&) {
      return 4;
    }
  });
  EXPECT_EQ(status, 0) << "1: wrong text, 2: unreadable, 3: writable, 4: not loaded, 99: no user";
}

// Hostile bytes of book size and beyond: a document bounded by the text limit.
// Without closing braces or control words the document never ends, and its
// groups nest far past the depth the reader keeps.
TEST_F(BookLoaderTest, HundredMegabytesOfRandomBytesGiveBoundedDocument) {
  std::mt19937_64 random(7);
  std::string bytes = "{\\rtf1 ";
  bytes.resize(100'000'000);
  for (std::size_t i = 7; i < bytes.size(); ++i) {
    const auto byte = static_cast<char>(random());
    bytes[i] = byte == '}' || byte == '\\' ? '{' : byte;
  }
  test::WriteFile("random.rtf", bytes);
  const std::size_t length = PlainText(LoadBookFile("random.rtf")).size();
  EXPECT_LE(length, kBookTextLimit);
  EXPECT_GE(length, kBookTextLimit - 1) << "a break that does not fit may leave one short";
}

// Far beyond any book: refused before it is read (a sparse file takes no disk).
TEST_F(BookLoaderTest, HugeFileFailsToLoadStream) {
  test::WriteFile("huge.rtf", "");
  fs::resize_file("huge.rtf", std::uintmax_t{1} << 30);
  try {
    LoadBookFile("huge.rtf");
    FAIL() << "loaded a huge file";
  } catch (const BookLoadError& error) {
    EXPECT_STREQ(error.what(), "Failed to Load Stream");
  }
}

// An endless source is cut off at the size limit instead of exhausting memory.
TEST(ReadWholeFile, StopsAnEndlessSourceAtTheLimit) {
  ReadFailure failure;
  EXPECT_EQ(ReadWholeFile("/dev/zero", 1 << 20, failure), std::nullopt);
  EXPECT_TRUE(failure.opened);
  EXPECT_EQ(failure.error, std::errc::file_too_large);
}

}  // namespace
}  // namespace tarnwell
