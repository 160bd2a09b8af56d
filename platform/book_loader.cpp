#include "file_io.h"
#include "book_loader.h"
#include "rtf_reader.h"

namespace tarnwell {
namespace {

// A book is a few megabytes; reading stops well before memory runs short, and
// endless sources such as /dev/zero end here too.
constexpr std::size_t kMaxBookBytes = std::size_t{256} << 20;

}  // namespace

RichDocument LoadBookFile(const std::filesystem::path& path) {
  ReadFailure failure;
  const auto bytes = ReadWholeFile(path, kMaxBookBytes, failure);
  if (!bytes && !failure.opened) throw BookLoadError("Cannot open file " + path.string());
  // Opened but unreadable: neither the rich-text nor the plain-text reading can succeed.
  if (!bytes) throw BookLoadError("Failed to Load Stream");
  return IsRichText(*bytes) ? ParseRichText(*bytes) : PlainTextDocument(*bytes);
}

}  // namespace tarnwell
