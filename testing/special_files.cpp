/*
 * Makes the non-regular entries a test asks for and describes what stands at a path without
 * opening it. MakeSpecialFile builds each kind in place, with a device link pointing at a node
 * from DeviceFor; DescribeEntry uses lstat and stat so a link, its target and that target's type
 * all show in the text.
 */
#include "testing/special_files.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tarnwell::test {
namespace {

namespace fs = std::filesystem;

// Reads errno when it throws, so it must be called straight after the call that failed.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The null device's numbers on Linux.
constexpr unsigned kNullMajor = 1;
constexpr unsigned kNullMinor = 3;

fs::path DeviceFor(const fs::path& path) {
  // Without root the link points at /dev/null itself; as root a fresh node "<name>.device" with
  // the null device's numbers is made beside the path, and an existing one makes mknod fail and
  // this throw.
  if (::geteuid() != 0) return "/dev/null";  // cannot be replaced without root
  const fs::path node = path.parent_path() / (path.filename().string() + ".device");
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(kNullMajor, kNullMinor)) != 0) {
    Fail("mknod " + node.string());
  }
  return node;
}

std::string DescribeMode(mode_t mode, dev_t device) {
  if (S_ISREG(mode)) return "regular file";
  if (S_ISDIR(mode)) return "folder";
  if (S_ISFIFO(mode)) return "FIFO";
  if (S_ISSOCK(mode)) return "socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return std::string(S_ISCHR(mode) ? "character" : "block") + " device " +
           std::to_string(major(device)) + ":" + std::to_string(minor(device));
  }
  // Any type not matched above is described as "link".
  return "link";
}

}  // namespace

void MakeSpecialFile(SpecialFile kind, const fs::path& path) {
  switch (kind) {
    case SpecialFile::kDeviceLink:
      fs::create_symlink(DeviceFor(path), path);
      return;
    case SpecialFile::kFifo:
      if (::mkfifo(path.c_str(), 0666) != 0) Fail("mkfifo " + path.string());
      return;
    case SpecialFile::kFolder:
      fs::create_directory(path);
      return;
    case SpecialFile::kDanglingLink:
      fs::create_symlink(path.parent_path() / "nothing here", path);
      return;
  }
}

std::string DescribeEntry(const fs::path& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return "nothing";
  if (!S_ISLNK(entry.st_mode)) return DescribeMode(entry.st_mode, entry.st_rdev);
  std::string description = "link to " + fs::read_symlink(path).string();
  struct stat target {};
  // stat follows the link where lstat did not, so a non-root device link reads "link to /dev/null,
  // a character device 1:3", and a link to nothing ends in ", dangling".
  description += ::stat(path.c_str(), &target) == 0
                     ? ", a " + DescribeMode(target.st_mode, target.st_rdev)
                     : ", dangling";
  return description;
}

}  // namespace tarnwell::test
