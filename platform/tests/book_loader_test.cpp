#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/book_file.h"
#include "platform/file_io.h"
#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/hang_guard.h"
#include "testing/special_files.h"
#include "testing/test_folder.h"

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

// What stands where the book is looked for, and what loading it says.
enum class BookEntry {
  kMissing,
  kFolder,
  kFifo,
  kDeviceLink,
  kDanglingLink,
  kHugeFile,          // far beyond any book: refused before it is read (sparse, takes no disk)
  kUnreadableFile,    // opens, but every read fails
  kLinkToAnOpenPipe,  // a pipe this process holds, reached as a shell's `<(...)` gives it
};

struct BookEntryCase {
  const char* name;
  BookEntry entry;
  BookFileKinds kinds;
  const char* message;  // nullptr: loads "Plain" from the pipe
};

void PrintTo(const BookEntryCase& row, std::ostream* out) {
  *out << row.name;
}

constexpr auto kWindow = BookFileKinds::kRegularFile;
constexpr auto kTool = BookFileKinds::kRegularFileOrPipe;

const BookEntryCase kBookEntryCases[] = {
    {"Missing", BookEntry::kMissing, kWindow,
     "Cannot open file book.rtf: No such file or directory"},
    {"Folder", BookEntry::kFolder, kWindow, "Cannot open file book.rtf: Is a directory"},
    {"FolderForATool", BookEntry::kFolder, kTool, "Cannot open file book.rtf: Is a directory"},
    {"Fifo", BookEntry::kFifo, kWindow, "Cannot open file book.rtf: Not a regular file"},
    // Its writer may never come; a pipe handed over already has one.
    {"FifoForATool", BookEntry::kFifo, kTool, "Cannot open file book.rtf: Not a regular file"},
    {"DeviceLink", BookEntry::kDeviceLink, kWindow,
     "Cannot open file book.rtf: Not a regular file"},
    {"DeviceLinkForATool", BookEntry::kDeviceLink, kTool,
     "Cannot open file book.rtf: Not a regular file"},
    {"DanglingLink", BookEntry::kDanglingLink, kWindow,
     "Cannot open file book.rtf: No such file or directory"},
    {"HugeFile", BookEntry::kHugeFile, kWindow,
     "Failed to Load Stream: book.rtf: File too large (over 256 MB)"},
    {"HugeFileForATool", BookEntry::kHugeFile, kTool,
     "Failed to Load Stream: book.rtf: File too large (over 256 MB)"},
    {"UnreadableFile", BookEntry::kUnreadableFile, kWindow,
     "Failed to Load Stream: book.rtf: Input/output error"},
    {"LinkToAnOpenPipe", BookEntry::kLinkToAnOpenPipe, kWindow,
     "Cannot open file book.rtf: Not a regular file"},
    {"LinkToAnOpenPipeForATool", BookEntry::kLinkToAnOpenPipe, kTool, nullptr},
};

class BookEntryTest : public BookLoaderTest, public testing::WithParamInterface<BookEntryCase> {
 protected:
  ~BookEntryTest() override {
    if (pipe_[0] >= 0) ::close(pipe_[0]);
  }

  void Make(BookEntry entry) {
    switch (entry) {
      case BookEntry::kMissing:
        return;
      case BookEntry::kFolder:
        return test::MakeSpecialFile(test::SpecialFile::kFolder, "book.rtf");
      case BookEntry::kFifo:
        return test::MakeSpecialFile(test::SpecialFile::kFifo, folder_ / "book.rtf");
      case BookEntry::kDeviceLink:
        return test::MakeSpecialFile(test::SpecialFile::kDeviceLink, folder_ / "book.rtf");
      case BookEntry::kDanglingLink:
        return test::MakeSpecialFile(test::SpecialFile::kDanglingLink, folder_ / "book.rtf");
      case BookEntry::kHugeFile:
        test::WriteFile("book.rtf", "");
        return fs::resize_file("book.rtf", std::uintmax_t{1} << 30);
      case BookEntry::kUnreadableFile:
        // Reading a process's memory at address 0 fails, whoever reads it.
        return fs::create_symlink("/proc/self/mem", "book.rtf");
      case BookEntry::kLinkToAnOpenPipe:
        ASSERT_EQ(::pipe(pipe_), 0);
        ASSERT_EQ(::write(pipe_[1], "Plain\n", 6), 6);
        ::close(pipe_[1]);
        return fs::create_symlink("/dev/fd/" + std::to_string(pipe_[0]), "book.rtf");
    }
  }

 private:
  int pipe_[2] = {-1, -1};
};

TEST_P(BookEntryTest, LoadsOrSaysWhyAndNeverWaits) {
  const BookEntryCase& row = GetParam();
  Make(row.entry);
  const test::HangGuard guard;
  try {
    const std::string text = PlainText(LoadBook("book.rtf", row.kinds).document);
    EXPECT_EQ(row.message, nullptr) << "loaded " << text;
    EXPECT_EQ(text, "Plain\r\n");
  } catch (const BookLoadError& error) {
    EXPECT_STREQ(error.what(), row.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, BookEntryTest, testing::ValuesIn(kBookEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
      return PlainText(LoadBook("book.rtf").document) == "Chapter\r\nOne" ? 0 : 1;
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
  const std::size_t length =
      PlainText(LoadBook("random.rtf", BookFileKinds::kRegularFile, kBookTextLimit).document)
          .size();
  EXPECT_LE(length, kBookTextLimit);
  EXPECT_GE(length, kBookTextLimit - 1) << "a break that does not fit may leave one short";
}

// An endless source is cut off at the size limit instead of exhausting memory.
TEST(ReadOpenFile, StopsAnEndlessSourceAtTheLimit) {
  const int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(zero, 0);
  ReadFailure failure;
  EXPECT_EQ(ReadOpenFile(zero, 1 << 20, failure), std::nullopt);
  ::close(zero);
  EXPECT_TRUE(failure.opened);
  EXPECT_EQ(failure.error, std::errc::file_too_large);
}

}  // namespace
}  // namespace tarnwell
