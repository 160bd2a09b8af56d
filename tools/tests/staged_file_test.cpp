/*
 * Checks StagedFile, which writes a target through a hidden file in the same folder, named like
 * ".book.opus.<pid>.0.part", and puts it under the target name only on Publish. The order the
 * tests use is: construct, Append or WriteAt, Complete, then Publish with a flag saying whether an
 * existing file may be replaced. A StagedFile destroyed unpublished leaves nothing behind.
 * Publishing also removes hidden files that exports of the same target name left when their
 * process died. A folder the process may not write in is reported through ExportError when the
 * StagedFile is constructed.
 */
#include "tools/export/staged_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/test_folder.h"
#include "tools/export/export_error.h"

namespace tarnwell {
namespace {

namespace fs = std::filesystem;
using test::FolderContents;

using test::ReadFile;

// A folder that "nobody" may read, for the test that drops root.
class StagedFileTest : public ::testing::Test {
 protected:
  // kEveryoneReads lets the child running as "nobody" reach the folder; folder_ is declared after
  // scratch_, so it is built from a folder that already exists.
  const test::TestFolder scratch_{"staged", test::FolderAccess::kEveryoneReads};
  const fs::path folder_ = scratch_.path();
};

TEST_F(StagedFileTest, StandsUnderItsNameOnlyOncePublished) {
  const fs::path target = folder_ / "book.opus";
  {
    StagedFile file(target);
    file.Append("header....");
    file.Append("body");
    // WriteAt overwrites in place: "header...." fills bytes 0 to 9, so "HEAD" at offset 6 replaces
    // the four dots, giving "headerHEADbody", 14 bytes.
    file.WriteAt(6, "HEAD");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(FolderContents(folder_).size(), 1u) << "the hidden temporary file";
    EXPECT_TRUE(file.temporary().filename().string().starts_with(".book.opus."));
    file.Complete();
    EXPECT_EQ(file.size(), 14u);
    file.Publish(false);
  }
  EXPECT_EQ(FolderContents(folder_), std::vector<std::string>{"book.opus"});
  EXPECT_EQ(ReadFile(target), "headerHEADbody");
}

TEST_F(StagedFileTest, DroppedUnpublishedLeavesNothing) {
  {
    StagedFile file(folder_ / "book.opus");
    file.Append("half a book");
  }
  EXPECT_TRUE(FolderContents(folder_).empty());
}

TEST_F(StagedFileTest, KeepsAnExistingFileUnlessToldToReplaceIt) {
  const fs::path target = folder_ / "book.opus";
  test::WriteFile(target, "older");
  {
    StagedFile file(target);
    file.Append("newer");
    file.Complete();
    try {
      // The refusal happens at Publish, after Complete; the object then goes out of scope
      // unpublished, so its temporary file is removed and only the older file stays.
      file.Publish(false);
      FAIL() << "replaced an existing file";
    } catch (const ExportError& error) {
      EXPECT_EQ(std::string(error.what()), target.string() + " exists; add --force to replace it");
    }
  }
  EXPECT_EQ(FolderContents(folder_), std::vector<std::string>{"book.opus"});
  EXPECT_EQ(ReadFile(target), "older");
  // RefuseExisting runs the same check on its own and throws for a target that already exists.
  EXPECT_THROW(RefuseExisting(target), ExportError);

  StagedFile file(target);
  file.Append("newer");
  file.Complete();
  file.Publish(true);
  EXPECT_EQ(ReadFile(target), "newer");
}

// What an export killed outright left: removed by the next one of the same
// name, once its process is gone; a living export's file is kept.
TEST_F(StagedFileTest, RemovesTheLeftoversOfKilledExports) {
  // The child exits at once and waitpid reaps it, so its pid names a process that is gone.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string leftover = ".book.opus." + std::to_string(gone) + ".0.part";
  // The parent of the test process is alive, so a file carrying its pid counts as a living
  // export's and must survive.
  const std::string living = ".book.opus." + std::to_string(::getppid()) + ".0.part";
  // Same gone pid but another target name: cleanup touches only leftovers of the name being
  // published.
  const std::string other = ".other.opus." + std::to_string(gone) + ".0.part";
  for (const std::string& name : {leftover, living, other}) test::WriteFile(folder_ / name, "x");
  StagedFile file(folder_ / "book.opus");
  file.Complete();
  file.Publish(false);
  EXPECT_EQ(FolderContents(folder_), (std::vector<std::string>{living, other, "book.opus"}));
}

// Root writes anywhere; the child becomes "nobody" before it tries.
TEST_F(StagedFileTest, AFolderItMayNotWriteInIsAClearError) {
  // 0711: only the owner may write, and others may only pass through, so "nobody" cannot create
  // the temporary file.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const int status = test::RunAsOrdinaryUser([this] {
    try {
      StagedFile file(folder_ / "book.opus");
      return 1;
    } catch (const ExportError& error) {
      const std::string expected = "cannot write in " + folder_.string() + ": Permission denied";
      return error.what() == expected ? 0 : 2;
    }
  });
  EXPECT_EQ(status, 0) << "1: no error, 2: another message, 99: no drop";
  // A failed constructor must not leave a partial temporary file.
  EXPECT_TRUE(FolderContents(folder_).empty());
}

}  // namespace
}  // namespace tarnwell
