#include "platform/book_format.h"

#include <algorithm>

#include "platform/rtf_reader.h"

namespace tarnwell {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Local file header, and the end record of an archive without entries.
constexpr std::string_view kZipEntry = "PK\x03\x04";
constexpr std::string_view kEmptyZip = "PK\x05\x06";
// Comments and declarations before the root element are short; a file that
// has not reached it by then is taken for text.
constexpr std::size_t kSniffBytes = 64 * 1024;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The name right after `<html` or `<!doctype ` must end there.
bool EndsName(std::string_view rest) {
  return rest.empty() || IsBlank(rest.front()) || rest.front() == '>' || rest.front() == '/';
}

bool IsHtml(std::string_view bytes) {
  std::string_view rest = bytes.substr(0, kSniffBytes);
  if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
  for (;;) {
    rest = SkipBlanks(rest);
    if (StartsWithNoCase(rest, "<html")) return EndsName(rest.substr(5));
    if (StartsWithNoCase(rest, "<!doctype")) {
      const std::string_view name = SkipBlanks(rest.substr(9));
      return StartsWithNoCase(name, "html") && EndsName(name.substr(4));
    }
    std::string_view end;
    if (rest.starts_with("<!--")) {
      end = "-->";
    } else if (rest.starts_with("<?")) {
      end = "?>";  // the XML declaration, or a processing instruction
    } else {
      return false;
    }
    const auto found = rest.find(end, 2);
    if (found == std::string_view::npos) return false;
    rest.remove_prefix(found + end.size());
  }
}

}  // namespace

BookFormat DetectBookFormat(std::string_view bytes) {
  if (bytes.starts_with(kZipEntry) || bytes.starts_with(kEmptyZip)) return BookFormat::kEpub;
  if (IsRichText(bytes)) return BookFormat::kRichText;
  if (IsHtml(bytes)) return BookFormat::kHtml;
  return BookFormat::kPlainText;
}

}  // namespace tarnwell
