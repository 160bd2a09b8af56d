/*
 * Reads a book's raw bytes from a path or standard input under the kMaxBookBytes bound. Each
 * failure becomes a BookLoadError whose text tells apart a file that could not be opened from one
 * that could not be read.
 */
#include "platform/book_loader.h"

#include <unistd.h>

#include "platform/file_io.h"

namespace tarnwell {
namespace {

std::string Reason(const std::error_code& error) {
  // With the bound at 256 << 20 bytes, shifting right by 20 reports it as "(over 256 MB)".
  if (error == std::errc::file_too_large) {
    return error.message() + " (over " + std::to_string(kMaxBookBytes >> 20) + " MB)";
  }
  return error.message();
}

// The designed texts come first, the file and the system's reason after them.
[[noreturn]] void ThrowLoadError(const std::string& name, const ReadFailure& failure) {
  if (!failure.opened)
    throw BookLoadError("Cannot open file " + name + ": " + Reason(failure.error));
  throw BookLoadError("Failed to Load Stream: " + name + ": " + Reason(failure.error));
}

}  // namespace

std::string ReadBookBytes(const std::filesystem::path& path, BookFileKinds kinds) {
  ReadFailure failure;
  // Only kRegularFile keeps to regular files; the other kind also lets a pipe through.
  auto bytes = kinds == BookFileKinds::kRegularFile
                   ? ReadRegularFile(path, kMaxBookBytes, failure)
                   : ReadRegularFileOrPipe(path, kMaxBookBytes, failure);
  if (!bytes) ThrowLoadError(path.string(), failure);
  return std::move(*bytes);
}

std::string ReadBookFromStandardInput() {
  ReadFailure failure;
  auto bytes = ReadOpenFile(STDIN_FILENO, kMaxBookBytes, failure);
  if (!bytes) ThrowLoadError("standard input", failure);
  return std::move(*bytes);
}

}  // namespace tarnwell
