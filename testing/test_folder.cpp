/*
 * Makes temporary folders for tests, removes them again, switches the working directory for a
 * scope, and lists a folder's entries. A folder's name joins its purpose, the process id and a
 * process-wide counter. That keeps parallel processes apart, and it also keeps repeated folders in
 * one process apart. Before removing a folder, teardown gives the owner full rights on it and on
 * every folder under it, so remove_all can get into each one.
 */
#include "testing/test_folder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace tarnwell::test {
namespace {

namespace fs = std::filesystem;

// kOwnerOnly breaks out of the switch into owner_all, and so does any value the switch does not
// list.
fs::perms Permissions(FolderAccess access) {
  switch (access) {
    case FolderAccess::kEveryoneReads:
      return fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
             fs::perms::others_read | fs::perms::others_exec;
    case FolderAccess::kEveryoneWrites:
      return fs::perms::all;
    case FolderAccess::kOwnerOnly:
      break;
  }
  return fs::perms::owner_all;
}

// A test may have taken the owner's rights to a folder away; without them an
// ordinary user cannot empty it.
void LetTheOwnerRemoveAll(const fs::path& folder) {
  std::error_code error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
  // Errors end the walk without throwing; remove_all then deals with whatever could not be
  // reopened.
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Links are skipped, because fs::permissions follows them and would change a folder outside
    // this tree.
    if (it->is_directory(error) && !it->is_symlink(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
}

}  // namespace

TestFolder::TestFolder(std::string_view purpose, FolderAccess access) {
  // Static, so two folders with the same purpose in one process differ, e.g. tarnwell_wav_4321_0
  // and then tarnwell_wav_4321_1.
  static std::atomic<int> counter{0};
  std::string name = "tarnwell_" + std::string(purpose) + "_" + std::to_string(::getpid()) + "_" +
                     std::to_string(counter++);
  std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name has slashes
  path_ = fs::temp_directory_path() / name;
  // Anything already there under this name is removed, so the folder starts empty.
  fs::remove_all(path_);
  fs::create_directories(path_);
  // Set after creation, so the process umask cannot narrow the mode; otherwise kEveryoneWrites
  // could end up without group or others write.
  fs::permissions(path_, Permissions(access));
}

TestFolder::~TestFolder() {
  LetTheOwnerRemoveAll(path_);
  std::error_code error;
  // The error-code form, because a destructor must not throw.
  fs::remove_all(path_, error);
}

CurrentFolder::CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
  fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
  std::error_code error;
  // Error-code form: if the old directory has gone, the destructor still does not throw.
  fs::current_path(previous_, error);
}

std::vector<std::string> FolderContents(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // On an error the iterator starts at its end, so the result is empty.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting lets tests compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tarnwell::test
