/*
 * Writes an export's output under a temporary ".part" name beside the target and moves it to the
 * final name only after Complete has flushed and closed it. Every write goes through pwrite at an
 * explicit offset, so Append and overwrites of earlier bytes share one size_ counter. Publish
 * renames with or without replacing, falling back to a hard link where the file system cannot
 * refuse to replace, then syncs the folder. The destructor deletes the temporary file unless
 * Publish got past the rename.
 */
#include "tools/export/staged_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/temporary_files.h"
#include "tools/export/export_error.h"

namespace tarnwell {
namespace {

// File managers and players know ".part" as a file still being written.
constexpr std::string_view kTemporarySuffix = ".part";

std::string Reason(int error) {
  return std::strerror(error);
}

std::string ExistsMessage(const std::filesystem::path& path) {
  return path.string() + " exists; add --force to replace it";
}

}  // namespace

StagedFile::StagedFile(std::filesystem::path target) : target_(std::move(target)) {
  std::filesystem::path folder = target_.parent_path();
  // A bare file name has an empty parent; "." keeps the temporary file in the working folder.
  if (folder.empty()) folder = ".";
  fd_ = CreateTemporaryFile(folder, target_.filename().string(), kTemporarySuffix, temporary_);
  if (fd_ < 0) throw ExportError("cannot write in " + folder.string() + ": " + Reason(errno));
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!published_) ::unlink(temporary_.c_str());
}

void StagedFile::Fail(const char* what) const {
  throw ExportError(std::string("cannot ") + what + " " + target_.string() + ": " + Reason(errno));
}

void StagedFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes would loop forever, so it is reported as a full disk.
      if (written == 0) errno = ENOSPC;
      Fail("write");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
    // size_ is the highest offset ever written, so an overwrite inside the file leaves it alone
    // and Append still goes on at the end.
    if (offset > size_) size_ = offset;
  }
}

void StagedFile::Append(std::string_view bytes) {
  WriteAt(size_, bytes);
}

void StagedFile::Complete() {
  if (::fsync(fd_) != 0) Fail("write");
  const int fd = fd_;
  // fd_ is cleared before close, so the destructor does not close the descriptor a second time
  // when close fails and Fail throws.
  fd_ = -1;
  if (::close(fd) != 0) Fail("write");
}

void StagedFile::Publish(bool replace) {
  if (replace) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("rename the finished file to");
  } else if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(),
                         RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) throw ExportError(ExistsMessage(target_));
    // Folders whose file system cannot rename without replacing: a hard link
    // fails the same way when the name is taken.
    if (errno != EINVAL && errno != ENOSYS) Fail("rename the finished file to");
    if (::link(temporary_.c_str(), target_.c_str()) != 0) {
      if (errno == EEXIST) throw ExportError(ExistsMessage(target_));
      Fail("rename the finished file to");
    }
    ::unlink(temporary_.c_str());
  }
  // From here the temporary name no longer exists, so the destructor has nothing to unlink even if
  // the folder sync throws.
  published_ = true;
  const std::filesystem::path folder = target_.parent_path().empty() ? "." : target_.parent_path();
  SyncFolder(folder);
  RemoveAbandonedTemporaryFiles(folder, target_.filename().string(), kTemporarySuffix);
}

void RefuseExisting(const std::filesystem::path& path) {
  struct stat info {};
  // lstat does not follow links, so a dangling symbolic link under the name also counts as
  // existing.
  if (::lstat(path.c_str(), &info) == 0) throw ExportError(ExistsMessage(path));
}

}  // namespace tarnwell
