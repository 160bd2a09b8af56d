#include "platform/file_io.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/temporary_files.h"

namespace tarnwell {
namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

std::error_code LastError() {
  return {errno, std::generic_category()};
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting the error that close() may reveal (delayed writes).
  std::error_code Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code{} : LastError();
  }

 private:
  int fd_;
};

std::error_code WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Our own refusal, where the system has no code of its own: a path that names
// something we do not read or replace. Equal to std::errc::invalid_argument.
class FileKindCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "tarnwell file kind"; }
  std::string message(int) const override { return "Not a regular file"; }
  std::error_condition default_error_condition(int) const noexcept override {
    return std::errc::invalid_argument;
  }
};

// The file that a write must replace: a symbolic link's target, so the link
// stays. Only a regular file, a link to one, or nothing at all may be replaced.
std::filesystem::path WriteTarget(const std::filesystem::path& path, std::error_code& error) {
  error.clear();
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    if (errno != ENOENT) {
      error = LastError();
      return {};
    }
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(path, ignored);
    return ignored ? path : absolute;
  }
  if (S_ISLNK(entry.st_mode)) {
    const auto target = std::filesystem::canonical(path, error);  // a dangling link fails here
    if (error) return {};
    if (KindOfPath(target) != PathKind::kRegularFile) error = NotARegularFileError();
    return target;
  }
  if (!S_ISREG(entry.st_mode)) error = NotARegularFileError();
  std::error_code ignored;
  const auto absolute = std::filesystem::absolute(path, ignored);
  return ignored ? path : absolute;
}

// Reads an open descriptor to its end, or up to `maxBytes`.
std::optional<std::string> ReadDescriptor(int fd, std::size_t maxBytes, ReadFailure& failure) {
  std::string bytes;
  // A regular file's size is known up front: refuse an oversized one without
  // reading it, and read the rest without reallocations.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
      failure.error = std::make_error_code(std::errc::file_too_large);
      return std::nullopt;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      failure.error = LastError();
      return std::nullopt;
    }
    if (got == 0) return bytes;
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
      failure.error = std::make_error_code(std::errc::file_too_large);
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

enum class PathsRead { kRegularFile, kRegularFileOrPipe };

// A pipe made by pipe(2), which a process hands on as /dev/fd/N (a shell's
// `<(...)`), as against a FIFO in the file system: the first already has its
// writer, the second may never get one.
bool IsAnonymousPipe(int fd) {
  struct statfs fileSystem {};
  return ::fstatfs(fd, &fileSystem) == 0 && fileSystem.f_type == PIPEFS_MAGIC;
}

// Why `mode` is not read; an empty error_code when it is.
std::error_code RefusalOfKind(mode_t mode, PathsRead accepted) {
  if (S_ISREG(mode)) return {};
  if (S_ISFIFO(mode) && accepted == PathsRead::kRegularFileOrPipe) return {};
  if (S_ISDIR(mode)) return std::make_error_code(std::errc::is_a_directory);
  return NotARegularFileError();
}

// Opens nothing that is not accepted, and never waits: the kind is checked
// before the open, which is non-blocking, and again on the open file, since
// the path may have changed meanwhile. An accepted pipe then blocks as usual,
// so that its writer is waited for.
std::optional<std::string> ReadPath(const std::filesystem::path& path, PathsRead accepted,
                                    std::size_t maxBytes, ReadFailure& failure) {
  failure = {};
  struct stat entry {};
  if (::stat(path.c_str(), &entry) != 0) {
    failure.error = LastError();
    return std::nullopt;
  }
  failure.error = RefusalOfKind(entry.st_mode, accepted);
  if (failure.error) return std::nullopt;
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    failure.error = LastError();
    return std::nullopt;
  }
  if (::fstat(file.get(), &entry) != 0) {
    failure.error = LastError();
    return std::nullopt;
  }
  failure.error = RefusalOfKind(entry.st_mode, accepted);
  if (failure.error) return std::nullopt;
  if (S_ISFIFO(entry.st_mode)) {
    if (!IsAnonymousPipe(file.get())) {
      failure.error = NotARegularFileError();
      return std::nullopt;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
      failure.error = LastError();
      return std::nullopt;
    }
  }
  failure.opened = true;
  return ReadDescriptor(file.get(), maxBytes, failure);
}

}  // namespace

std::error_code NotARegularFileError() {
  static const FileKindCategory category;
  return {1, category};
}

PathKind KindOfPath(const std::filesystem::path& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? PathKind::kNothing : PathKind::kOther;
  }
  if (S_ISLNK(entry.st_mode) && ::stat(path.c_str(), &entry) != 0) return PathKind::kOther;
  return S_ISREG(entry.st_mode) ? PathKind::kRegularFile : PathKind::kOther;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           ReadFailure& failure) {
  return ReadPath(path, PathsRead::kRegularFile, maxBytes, failure);
}

std::optional<std::string> ReadRegularFileOrPipe(const std::filesystem::path& path,
                                                 std::size_t maxBytes, ReadFailure& failure) {
  return ReadPath(path, PathsRead::kRegularFileOrPipe, maxBytes, failure);
}

std::optional<std::string> ReadOpenFile(int fd, std::size_t maxBytes, ReadFailure& failure) {
  failure = {};
  failure.opened = true;
  return ReadDescriptor(fd, maxBytes, failure);
}

std::error_code ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code targetError;
  const auto target = WriteTarget(path, targetError);
  if (targetError) return targetError;
  const auto folder = target.parent_path();
  const std::string name = target.filename().string();
  std::filesystem::path temporaryName;
  Descriptor temporary(CreateTemporaryFile(folder, name, kTemporarySuffix, temporaryName));
  if (temporary.get() < 0) return LastError();

  auto fail = [&](std::error_code error) {
    ::unlink(temporaryName.c_str());
    return error;
  };
  // A new file gets the usual permissions (0666 less the umask, applied by
  // open); an existing one keeps its own.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 &&
      ::fchmod(temporary.get(), existing.st_mode & 07777) != 0) {
    return fail(LastError());
  }
  if (auto error = WriteAll(temporary.get(), bytes)) return fail(error);
  if (::fsync(temporary.get()) != 0) return fail(LastError());
  if (auto error = temporary.Close()) return fail(error);
  if (::rename(temporaryName.c_str(), target.c_str()) != 0) return fail(LastError());
  SyncFolder(folder);
  RemoveAbandonedTemporaryFiles(folder, name, kTemporarySuffix);
  return {};
}

FileUpdateLock::FileUpdateLock(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path target = WriteTarget(path, error);
  if (error) target = path;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return;
  int locked;
  while ((locked = ::flock(folder_, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    ::close(folder_);
    folder_ = -1;
  }
}

FileUpdateLock::~FileUpdateLock() {
  if (folder_ >= 0) ::close(folder_);  // closing the last descriptor releases the lock
}

}  // namespace tarnwell
