// Folders of a test's own: ctest runs the tests in parallel processes, and a
// test leaves nothing behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::test {

// Who besides the owner may use a test folder: tests that drop root to an
// ordinary user need it to reach, or also write in, the folder.
enum class FolderAccess {
  kOwnerOnly,       // rwx------
  kEveryoneReads,   // rwxr-xr-x
  kEveryoneWrites,  // rwxrwxrwx
};

// A fresh, empty folder under the system's temporary folder, named for its
// purpose, this process and a counter. Removed with everything in it when the
// object goes, whatever permissions the test gave the folders inside.
// Throws std::filesystem::filesystem_error when it cannot be made.
class TestFolder {
 public:
  explicit TestFolder(std::string_view purpose, FolderAccess access = FolderAccess::kOwnerOnly);
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Makes `folder` the current directory while the object lives, then returns to
// the one before. Throws std::filesystem::filesystem_error when it cannot.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// The names in `folder`, sorted, hidden ones included; none when it cannot be
// read.
std::vector<std::string> FolderContents(const std::filesystem::path& folder);

}  // namespace tarnwell::test
