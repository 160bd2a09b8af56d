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

// The file's bytes, read through a read-only descriptor; nullopt with `failure`
// filled in when the file cannot be opened or read, or holds more than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         ReadFailure& failure);

// Replaces the file's contents with `bytes` so that, whatever happens (a crash,
// a kill, a full disk), the file holds either its old or its new contents: the
// bytes go to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target. An existing file keeps its
// permission bits; temporary files of killed writers are removed. Returns the
// system's error, or an empty error_code.
std::error_code ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tarnwell
