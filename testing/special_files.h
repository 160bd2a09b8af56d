// Entries that are not regular files, made for tests of code that must leave
// them alone: what the settings file may turn out to be on a user's disk.
#pragma once

#include <filesystem>
#include <string>

namespace tarnwell::test {

enum class SpecialFile {
  kDeviceLink,    // a symbolic link to a character device that discards writes
  kFifo,          // a named pipe without a writer: opening it to read would block
  kFolder,        // a folder
  kDanglingLink,  // a symbolic link to nothing
};

// Makes `kind` at `path`, and beside it whatever it needs (the device node,
// made afresh when running as root so that no system device is ever at
// risk). Throws std::runtime_error when it cannot.
void MakeSpecialFile(SpecialFile kind, const std::filesystem::path& path);

// What stands at `path`, without opening it: its type, and for a link its
// target and the target's type. Two descriptions differ when the entry was
// replaced.
std::string DescribeEntry(const std::filesystem::path& path);

}  // namespace tarnwell::test
