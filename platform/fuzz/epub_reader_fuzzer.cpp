// Any bytes read as an EPUB must give a bounded book or BookLoadError, never
// a crash, a hang or runaway memory. Input that begins "PK" is taken as the
// archive itself (the container: libzip and the reader's limits); any other
// is a list of entries, each a name and its content, every part ended by a
// NUL byte, packed into an archive with the EPUB mimetype first, so that the
// fuzzer reaches the package document, the navigation, the NCX, the
// encryption list and the chapters without having to forge checksums.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/book_loader.h"
#include "platform/epub_reader.h"
#include "platform/fuzz/book_checks.h"

namespace {

constexpr std::size_t kFuzzTextLimit = 4096;

// Limits far below a book's, so that bombs are met at fuzzing sizes.
tarnwell::ZipLimits FuzzLimits() {
  tarnwell::ZipLimits limits;
  limits.maxTotalBytes = 8 << 20;
  limits.maxEntryBytes = 2 << 20;
  limits.ratioFreeBytes = 64 << 10;
  limits.maxEntries = 256;
  return limits;
}

// Packs the entries, stored, into an archive; "" when libzip refuses one.
std::string Pack(std::string_view input) {
  std::vector<std::pair<std::string, std::string>> entries = {{"mimetype", "application/epub+zip"}};
  while (!input.empty() && entries.size() < 64) {
    const auto nameEnd = input.find('\0');
    if (nameEnd == std::string_view::npos) break;
    const auto contentEnd = input.find('\0', nameEnd + 1);
    const auto content =
        input.substr(nameEnd + 1, contentEnd == std::string_view::npos ? std::string_view::npos
                                                                       : contentEnd - nameEnd - 1);
    entries.emplace_back(std::string(input.substr(0, nameEnd)), std::string(content));
    if (contentEnd == std::string_view::npos) break;
    input.remove_prefix(contentEnd + 1);
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!memory) return {};
  zip_source_keep(memory);
  zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, nullptr);
  if (!archive) {
    zip_source_free(memory);
    return {};
  }
  for (const auto& [name, content] : entries) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      continue;  // an empty or repeated name
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  std::string bytes;
  if (zip_close(archive) == 0) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(memory, &stat) == 0 && zip_source_open(memory) == 0) {
      bytes.resize(static_cast<std::size_t>(stat.size));
      if (zip_source_read(memory, bytes.data(), bytes.size()) !=
          static_cast<zip_int64_t>(bytes.size())) {
        bytes.clear();
      }
      zip_source_close(memory);
    }
  } else {
    zip_discard(archive);
  }
  zip_source_free(memory);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string bytes = input.starts_with("PK") ? std::string(input) : Pack(input);
  try {
    tarnwell::fuzz::CheckBook(tarnwell::ReadEpub(bytes, kFuzzTextLimit, FuzzLimits()),
                              kFuzzTextLimit);
  } catch (const tarnwell::BookLoadError&) {
  }
  return 0;
}
