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
  bool opened = false;    // false: the file could not be opened at all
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

// The file's bytes, read through a read-only descriptor; nullopt with `failure`
// filled in when the file cannot be opened or read, or holds more than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         ReadFailure& failure);

// Like ReadWholeFile, but opens nothing except a regular file (or the one a
// link leads to), and never blocks: for nothing at all the error is
// std::errc::no_such_file_or_directory, for anything else that is there
// std::errc::invalid_argument.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           ReadFailure& failure);

// Replaces the file's contents with `bytes` so that, whatever happens (a crash,
// a kill, a full disk), the file holds either its old or its new contents: the
// bytes go to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target. A link is kept and the regular
// file it leads to is replaced; anything else but a regular file is never
// replaced (std::errc::invalid_argument, or the error of a dangling link). An
// existing file keeps its permission bits; temporary files of killed writers
// are removed. Returns the system's error, or an empty error_code.
std::error_code ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tarnwell
