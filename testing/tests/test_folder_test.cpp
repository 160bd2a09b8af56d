/*
 * Tests TestFolder, CurrentFolder and FolderContents. A TestFolder must be fresh and empty for
 * each object even for the same purpose, make one folder directly in the temporary folder whatever
 * slashes its purpose holds, go with everything in it whatever rights were taken away, and let
 * other users list or write by its FolderAccess. Tests acting as an ordinary user go through
 * RunAsOrdinaryUser and read their findings from its status.
 */
#include "testing/test_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_contents.h"

namespace tarnwell::test {
namespace {

namespace fs = std::filesystem;

TEST(TestFolder, IsFreshAndOfItsOwnEvenForTheSamePurpose) {
  const TestFolder first("same");
  const TestFolder second("same");
  EXPECT_NE(first.path(), second.path());
  for (const TestFolder* folder : {&first, &second}) {
    EXPECT_TRUE(fs::is_directory(folder->path()));
    EXPECT_TRUE(FolderContents(folder->path()).empty());
  }
}

// A parameterised test's name holds slashes; it names one folder all the same.
TEST(TestFolder, APurposeWithSlashesIsOneFolderInTheTemporaryFolder) {
  const TestFolder folder("Rows/Name/3");
  // The parent being the temporary folder itself shows that no folders were made for Rows or Name.
  EXPECT_EQ(folder.path().parent_path(), fs::temp_directory_path());
}

// Tests take rights away from what they made; an ordinary user could then not
// empty the folder unless they are given back first.
TEST(TestFolder, GoesWithEverythingInItWhateverItsRights) {
  const int status = RunAsOrdinaryUser([] {
    // The optional lets the folder be destroyed at a chosen point, before the check that it is
    // gone.
    std::optional<TestFolder> folder(std::in_place, "locked");
    const fs::path path = folder->path();
    fs::create_directories(path / "locked" / "inner");
    WriteFile(path / "locked" / "inner" / "file", "x");
    fs::permissions(path / "locked" / "inner", fs::perms::none);
    fs::permissions(path / "locked", fs::perms::none);
    // The top folder keeps only reading for its owner: its entries can be listed but not removed.
    fs::permissions(path, fs::perms::owner_read);
    folder.reset();
    // The returned value is the status the test sees: 1 when the folder outlived its destructor.
    return fs::exists(path) ? 1 : 0;
  });
  EXPECT_EQ(status, 0) << "1: left behind, " << kCannotDropRoot << ": could not drop root";
}

struct AccessCase {
  const char* name;
  FolderAccess access;
  bool othersList;
  bool othersWrite;
};
void PrintTo(const AccessCase& c, std::ostream* os) {
  *os << c.name;
}

class FolderAccessTest : public testing::TestWithParam<AccessCase> {};

TEST_P(FolderAccessTest, DecidesWhatAnOrdinaryUserMayDoInIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's rights need root to become them";
  const AccessCase& c = GetParam();
  const TestFolder folder("access", c.access);
  const int status = RunAsOrdinaryUser([&] {
    // Listing needs read and search rights on the folder, writing needs write and search rights.
    const bool lists = ::access(folder.path().c_str(), R_OK | X_OK) == 0;
    const bool writes = ::access(folder.path().c_str(), W_OK | X_OK) == 0;
    // Wrong findings add up as bits, so status 3 means both the listing and the writing check
    // disagreed with the case.
    return (lists == c.othersList ? 0 : 1) + (writes == c.othersWrite ? 0 : 2);
  });
  EXPECT_EQ(status, 0) << "1: listing, 2: writing, 3: both wrong";
}

INSTANTIATE_TEST_SUITE_P(
    Accesses, FolderAccessTest,
    testing::Values(AccessCase{"OwnerOnly", FolderAccess::kOwnerOnly, false, false},
                    AccessCase{"EveryoneReads", FolderAccess::kEveryoneReads, true, false},
                    AccessCase{"EveryoneWrites", FolderAccess::kEveryoneWrites, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurrentFolder, ReturnsToTheFolderBefore) {
  const fs::path before = fs::current_path();
  const TestFolder folder("current");
  {
    const CurrentFolder inside(folder.path());
    EXPECT_EQ(fs::current_path(), folder.path());
  }
  EXPECT_EQ(fs::current_path(), before);
}

TEST(FolderContents, NamesEveryEntrySortedHiddenOnesToo) {
  const TestFolder folder("contents");
  for (const char* name : {"b", ".hidden", "a"}) WriteFile(folder / name, "");
  fs::create_directory(folder / "c");
  // Names come in byte order, so the leading dot puts .hidden first, and a subfolder counts like a
  // file.
  EXPECT_EQ(FolderContents(folder.path()), (std::vector<std::string>{".hidden", "a", "b", "c"}));
  // A missing folder gives an empty list, not an error.
  EXPECT_TRUE(FolderContents(folder / "missing").empty());
}

}  // namespace
}  // namespace tarnwell::test
