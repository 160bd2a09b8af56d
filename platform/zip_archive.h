// A ZIP archive held in memory, read entry by entry with libzip. Entries are
// only ever read by name into memory, never extracted, so no entry name can
// reach the file system.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

// What reading an archive may cost: a zip bomb stops at these.
struct ZipLimits {
  std::uint64_t maxTotalBytes = std::uint64_t{512} << 20;  // all entries read, expanded
  std::uint64_t maxEntryBytes = std::uint64_t{64} << 20;   // one entry, expanded
  // Expanded to compressed size: text deflates some 3 to 10 to 1, while a
  // bomb's entries deflate a thousand to one. Entries up to `ratioFreeBytes`
  // may be packed however tightly, as they cost nothing.
  std::uint64_t maxRatio = 200;
  std::uint64_t ratioFreeBytes = std::uint64_t{1} << 20;
  std::uint64_t maxEntries = 100'000;  // books hold hundreds of files
};

class ZipArchive {
 public:
  // Opens the archive in `bytes`, which must outlive it. Throws BookLoadError
  // saying what is wrong when the bytes are not a ZIP archive that can be read.
  explicit ZipArchive(std::string_view bytes, const ZipLimits& limits = {});
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // True when an entry has this name (see Read).
  bool Contains(std::string_view name) const;

  // The bytes of the entry named exactly `name`, else of one whose name
  // differs only in case (books packed on systems that ignore it); nullopt when
  // there is none. Throws BookLoadError naming the entry when it is encrypted
  // ("This book is protected and cannot be read"), damaged, compressed in a way
  // libzip cannot expand, or beyond the limits.
  std::optional<std::string> Read(std::string_view name);

 private:
  struct Handle;
  std::optional<std::uint64_t> IndexOf(std::string_view name) const;

  std::unique_ptr<Handle> handle_;
  ZipLimits limits_;
  std::uint64_t bytesRead_ = 0;
};

// The message for a book whose content is encrypted.
inline constexpr std::string_view kProtectedBookMessage =
    "This book is protected and cannot be read";

}  // namespace tarnwell
