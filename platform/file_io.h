// Whole-file reading and crash-safe whole-file replacement (POSIX).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tarnwell {

// Why a whole-file read failed.
struct ReadFailure {
  // false: not opened for reading (missing, not allowed, or of a kind the read
  // refuses); true: opened, but its reading failed.
  bool opened = false;
  std::error_code error;  // std::errc::file_too_large past `maxBytes`
};

// What a path names, following symbolic links.
enum class PathKind {
  kNothing,      // no entry at all
  kRegularFile,  // a regular file, or a link that leads to one
  kOther,        // a folder, FIFO, device or socket, a link to one, or a dangling link
};

// Never opens the path, so it never blocks.
PathKind KindOfPath(const std::filesystem::path& path);

// The error for a path that names something a read or write here refuses (a
// FIFO, a device, a socket): its message is "Not a regular file", and it
// compares equal to std::errc::invalid_argument.
std::error_code NotARegularFileError();

// The bytes of a regular file (or of the one a link leads to), through a
// read-only descriptor; nullopt with `failure` filled in when it cannot be
// opened or read, or holds more than `maxBytes`. Opens nothing else and never
// blocks: the error is the system's for a path that is not there (a dangling
// link included), std::errc::is_a_directory for a folder and
// NotARegularFileError() for anything else.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           ReadFailure& failure);

// Like ReadRegularFile, but also reads to its end a pipe that this process
// was handed by path, such as /dev/fd/63 from a shell's `<(...)`. A FIFO in
// the file system is still refused: its open would wait for a writer that may
// never come.
std::optional<std::string> ReadRegularFileOrPipe(const std::filesystem::path& path,
                                                 std::size_t maxBytes, ReadFailure& failure);

// Reads an open descriptor (standard input, say) to its end, or up to
// `maxBytes`; as ReadRegularFile otherwise, with `failure.opened` always true.
std::optional<std::string> ReadOpenFile(int fd, std::size_t maxBytes, ReadFailure& failure);

// Replaces the file's contents with `bytes` so that, whatever happens (a crash,
// a kill, a full disk), the file holds either its old or its new contents: the
// bytes go to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target. A link is kept and the regular
// file it leads to is replaced; anything else but a regular file is never
// replaced (NotARegularFileError(), or the error of a dangling link). An
// existing file keeps its permission bits; temporary files of killed writers
// are removed. Returns the system's error, or an empty error_code.
std::error_code ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// While it lives, no other holder's read-and-replace of the same file runs,
// in this process or another: an exclusive advisory lock (flock) on the
// folder the file (or the file a link leads to) lies in, since the file
// itself is replaced and a lock on it would go with it. Waits for the lock.
// Where the folder cannot be opened or locked it locks nothing, and the
// write goes on unguarded as before.
class FileUpdateLock {
 public:
  explicit FileUpdateLock(const std::filesystem::path& path);
  ~FileUpdateLock();
  FileUpdateLock(const FileUpdateLock&) = delete;
  FileUpdateLock& operator=(const FileUpdateLock&) = delete;

 private:
  int folder_ = -1;
};

}  // namespace tarnwell
