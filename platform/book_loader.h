// Reading a book's bytes: the one bound on its size, the kinds of file it may
// be, and the messages for a book that cannot be read, for the window and every
// tool. platform/book_file.h turns the bytes into a book.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tarnwell {

class BookLoadError : public std::runtime_error {
  using runtime_error::runtime_error;
};

// A book is a few megabytes; reading stops well before memory runs short, and
// endless sources such as /dev/zero end here too.
inline constexpr std::size_t kMaxBookBytes = std::size_t{256} << 20;

// What may be read as a book.
enum class BookFileKinds {
  // A regular file or a link to one: what the window opens by name, so that
  // nothing there (a FIFO, a device) can keep it from starting.
  kRegularFile,
  // Also a pipe handed over by path (`tarnwell-pipeline <(...)`), for the
  // tools, whose book the user names; a FIFO in the file system is refused.
  kRegularFileOrPipe,
};

// The bytes of the book file, up to kMaxBookBytes, opened read-only and
// without ever waiting to open it. Throws
// BookLoadError("Cannot open file <path as given>: <reason>") when it cannot
// be opened or is of a kind not read, and
// BookLoadError("Failed to Load Stream: <path as given>: <reason>") when it
// cannot be read or is larger than the bound.
std::string ReadBookBytes(const std::filesystem::path& path, BookFileKinds kinds);

// The bytes of a book on standard input, bounded and reported as above, with
// "standard input" for the path.
std::string ReadBookFromStandardInput();

}  // namespace tarnwell
