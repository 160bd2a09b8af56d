#include "platform/book_format.h"

#include <algorithm>

#include "platform/markup_prolog.h"
#include "platform/rtf_reader.h"
#include "platform/text_file.h"

namespace tarnwell {
namespace {

// Local file header, and the end record of an archive without entries.
constexpr std::string_view kZipEntry = "PK\x03\x04";
constexpr std::string_view kEmptyZip = "PK\x05\x06";
// Comments and declarations before the root element are short; a file that
// has not reached it by then is taken for text.
constexpr std::size_t kSniffBytes = 64 * 1024;

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsMarkupBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The name right after `<html` or `<!doctype ` must end there.
bool EndsName(std::string_view rest) {
  return rest.empty() || IsMarkupBlank(rest.front()) || rest.front() == '>' || rest.front() == '/';
}

bool IsHtml(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, kSniffBytes);
  const auto start = PrologEnd(head);
  if (!start) return false;
  const std::string_view rest = head.substr(*start);
  if (StartsWithNoCase(rest, "<html")) return EndsName(rest.substr(5));
  if (StartsWithNoCase(rest, "<!doctype")) {
    const std::string_view name = SkipBlanks(rest.substr(9));
    return StartsWithNoCase(name, "html") && EndsName(name.substr(4));
  }
  return false;
}

}  // namespace

BookFormat DetectBookFormat(std::string_view bytes) {
  if (bytes.starts_with(kZipEntry) || bytes.starts_with(kEmptyZip)) return BookFormat::kEpub;
  // UTF-16 is told by its characters; a cut surrogate at the end changes nothing.
  if (const auto text = Utf16ToUtf8(bytes.substr(0, 2 * kSniffBytes))) {
    return IsHtml(*text) ? BookFormat::kHtml : BookFormat::kPlainText;
  }
  if (IsRichText(bytes)) return BookFormat::kRichText;
  if (IsHtml(bytes)) return BookFormat::kHtml;
  return BookFormat::kPlainText;
}

}  // namespace tarnwell
