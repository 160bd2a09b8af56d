/*
 * Reads entries from a ZIP archive held in memory, through libzip, and throws BookLoadError with a
 * reader-facing message for every failure. The constructor first scans the raw tail for ZIP64 end
 * records claiming too many entries, before libzip sizes anything by that claim, then opens the
 * archive read-only and checks its entry count. Read looks a name up exactly, then ignoring case,
 * and checks the entry's stated size against the per-entry, ratio and running-total limits before
 * expanding anything. The total is kept in bytesRead_ across calls, so the order of reads decides
 * which entry trips it.
 */
#include "platform/zip_archive.h"

#include <zip.h>

#include <algorithm>

#include "platform/book_loader.h"

namespace tarnwell {
namespace {

// Limits are reported in whole megabytes, rounded down: a 1000-byte limit reads "0 MB".
constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
// The smallest central directory entry; no archive holds more entries than
// its bytes can describe.
constexpr std::uint64_t kDirectoryEntryBytes = 46;
// The end record sits in the last 22 bytes plus a comment of up to 64 KiB;
// the ZIP64 locator comes right before it.
constexpr std::size_t kEndSearchBytes = 22 + 0xFFFF + 20;

[[noreturn]] void Fail(const std::string& reason) {
  throw BookLoadError(reason);
}

// Least significant byte first: bytes 01 02 with width 2 give 0x0201. Callers check that `width`
// bytes exist.
std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// libzip sizes its table of entries by the count that an archive's ZIP64 end
// record claims, and a few bytes can claim billions: refuse any claim beyond
// the limit or beyond what the bytes can describe before libzip sees it.
void CheckClaimedEntries(std::string_view bytes, std::uint64_t maxEntries) {
  // A 1000-byte archive can describe at most 1000 / 46 + 1 = 22 entries, whatever the limit
  // allows.
  const std::uint64_t most = std::min(maxEntries, bytes.size() / kDirectoryEntryBytes + 1);
  const auto checkRecord = [&](std::uint64_t at) {
    // The offset may come from a locator and be anything, so it is compared with the size before
    // the subtraction.
    if (at > bytes.size() || bytes.size() - at < 56) return;
    if (bytes.substr(at, 4) != std::string_view("PK\x06\x06", 4)) return;
    const std::size_t record = static_cast<std::size_t>(at);
    // Offsets 24 and 32 of the ZIP64 end record hold the entries on this disk and in all.
    if (LittleEndian(bytes, record + 24, 8) > most || LittleEndian(bytes, record + 32, 8) > most) {
      Fail("its ZIP container claims more files than a book can hold");
    }
  };
  // Only the tail where the end record, its comment and the locator can sit is searched.
  const std::size_t tail = bytes.size() > kEndSearchBytes ? bytes.size() - kEndSearchBytes : 0;
  // Each locator holds the record's offset at +8; a record is checked wherever a locator points,
  // and every signature in the tail is also checked directly below.
  for (std::size_t at = bytes.find(std::string_view("PK\x06\x07", 4), tail);
       at != std::string_view::npos; at = bytes.find(std::string_view("PK\x06\x07", 4), at + 1)) {
    if (bytes.size() - at >= 20) checkRecord(LittleEndian(bytes, at + 8, 8));
  }
  for (std::size_t at = bytes.find(std::string_view("PK\x06\x06", 4), tail);
       at != std::string_view::npos; at = bytes.find(std::string_view("PK\x06\x06", 4), at + 1)) {
    checkRecord(at);
  }
}

std::string LibzipMessage(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string message = zip_error_strerror(&error);
  zip_error_fini(&error);
  return message;
}

std::string OpenFailure(int code) {
  switch (code) {
    case ZIP_ER_NOZIP:
      return "it is not a ZIP archive that can be read (damaged or cut short)";
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
      return "its ZIP container is damaged";
    case ZIP_ER_MULTIDISK:
      return "it is one part of a ZIP archive split over several files";
    case ZIP_ER_MEMORY:
      return "there is not enough memory to open its ZIP container";
  }
  return "its ZIP container cannot be opened (" + LibzipMessage(code) + ")";
}

std::string ReadFailure(std::string_view name, int code) {
  const std::string entry = std::string(name);
  switch (code) {
    case ZIP_ER_COMPNOTSUPP:
      return entry + " is compressed in a way this reader cannot expand";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      // Any sign of encryption gets the same message as the encryption check in Read.
      return std::string(kProtectedBookMessage);
    case ZIP_ER_MEMORY:
      return "there is not enough memory to read " + entry;
    case ZIP_ER_CRC:
      return entry + " is damaged (its checksum does not match)";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      return entry + " is damaged (its compressed data is broken)";
    case ZIP_ER_EOF:
      return entry + " is damaged (it is cut short)";
  }
  return entry + " is damaged (" + LibzipMessage(code) + ")";
}

}  // namespace

struct ZipArchive::Handle {
  zip_t* archive = nullptr;
  ~Handle() {
    if (archive) zip_discard(archive);  // read-only: nothing to write back
  }
};

ZipArchive::ZipArchive(std::string_view bytes, const ZipLimits& limits)
    : handle_(std::make_unique<Handle>()), limits_(limits) {
  // Runs before libzip opens anything, since libzip sizes its table of entries by the claimed
  // count.
  CheckClaimedEntries(bytes, limits.maxEntries);
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0 libzip neither copies nor frees the buffer, so `bytes` must outlive this archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source) {
    handle_->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // Only a successful open hands the source to the archive; on failure it is still ours to free.
    if (!handle_->archive) zip_source_free(source);
  }
  // The code is taken even on success but used only when the open failed.
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!handle_->archive) Fail(OpenFailure(code));
  const zip_int64_t entries = zip_get_num_entries(handle_->archive, 0);
  // A negative count from libzip is refused as well.
  if (entries < 0 || static_cast<std::uint64_t>(entries) > limits.maxEntries) {
    Fail("its ZIP container holds more files than a book can hold");
  }
}

ZipArchive::~ZipArchive() = default;

std::optional<std::uint64_t> ZipArchive::IndexOf(std::string_view name) const {
  // libzip looks names up as C strings: one with a NUL in it names no entry.
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string key(name);
  zip_int64_t index = zip_name_locate(handle_->archive, key.c_str(), 0);
  // The exact match comes first, so of two names differing only in case the exact one wins.
  if (index < 0) index = zip_name_locate(handle_->archive, key.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  return static_cast<std::uint64_t>(index);
}

bool ZipArchive::Contains(std::string_view name) const {
  return IndexOf(name).has_value();
}

std::optional<std::string> ZipArchive::Read(std::string_view name) {
  const auto index = IndexOf(name);
  if (!index) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(handle_->archive, *index, 0, &stat) != 0) {
    Fail(ReadFailure(name, zip_error_code_zip(zip_get_error(handle_->archive))));
  }
  // Checked before the sizes, so a protected entry always reports protection.
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    Fail(std::string(kProtectedBookMessage));
  }
  // A size libzip cannot state counts as 0; any data then found makes the read loop report an
  // inconsistency.
  const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
  const std::uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
  const std::string entry(name);
  if (size > limits_.maxEntryBytes) {
    Fail(entry + " expands to more than " + std::to_string(limits_.maxEntryBytes / kMegabyte) +
         " MB, more than any book needs");
  }
  // Only entries larger than ratioFreeBytes are checked, by integer division with 0 packed bytes
  // taken as 1: 8388608 bytes packed into 8000 gives 1048 to 1.
  if (size > limits_.ratioFreeBytes &&
      size / std::max<std::uint64_t>(packed, 1) > limits_.maxRatio) {
    Fail(entry + " is packed more than " + std::to_string(limits_.maxRatio) +
         " to 1, as zip bombs are");
  }
  // The room left, with the total capped so it cannot underflow: with a 3 MB total and three 1 MB
  // entries read, none is left, and a fourth entry of one byte fails.
  if (size > limits_.maxTotalBytes - std::min(bytesRead_, limits_.maxTotalBytes)) {
    Fail("it expands to more than " + std::to_string(limits_.maxTotalBytes / kMegabyte) +
         " MB, more than any book needs");
  }
  // Counted before the read, so an entry whose read fails still uses up its share.
  bytesRead_ += size;

  zip_file_t* file = zip_fopen_index(handle_->archive, *index, 0);
  if (!file) Fail(ReadFailure(name, zip_error_code_zip(zip_get_error(handle_->archive))));
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::uint64_t got = 0;
  int failure = ZIP_ER_OK;
  // libzip delivers no more than the stated size and checks the CRC at its end.
  for (;;) {
    char probe;
    // Once the stated size is filled, a one-byte probe tells the end (0) from surplus data, which
    // is an inconsistency.
    char* into = got < size ? bytes.data() + got : &probe;
    const zip_int64_t n = zip_fread(file, into, got < size ? size - got : 1);
    if (n < 0) {
      failure = zip_error_code_zip(zip_file_get_error(file));
      break;
    }
    if (n == 0) break;
    got += static_cast<std::uint64_t>(n);
    if (got > size) {
      failure = ZIP_ER_INCONS;
      break;
    }
  }
  // Closed before any throw so the open file is not left behind.
  zip_fclose(file);
  // Fewer bytes than stated means the entry was cut short.
  if (failure == ZIP_ER_OK && got != size) failure = ZIP_ER_EOF;
  if (failure != ZIP_ER_OK) Fail(ReadFailure(name, failure));
  return bytes;
}

}  // namespace tarnwell
