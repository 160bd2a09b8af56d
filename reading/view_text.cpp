/*
 * Converts UTF-8 lines to code page 1252 and ends each with CR LF, whether it ended in LF, CR LF
 * or nothing.
 */
#include "reading/view_text.h"

#include "reading/code_page_1252.h"

namespace tarnwell {

std::optional<std::string> ViewTextFromUtf8Lines(std::string_view utf8) {
  const auto bytes = Utf8ToCp1252(utf8);
  if (!bytes) return std::nullopt;
  std::string view;
  view.reserve(bytes->size() + bytes->size() / 16);
  std::string_view rest = *bytes;
  while (!rest.empty()) {
    const auto lineFeed = rest.find('\n');
    std::string_view line = rest.substr(0, lineFeed);
    // The trailing CR is dropped first so that CR LF input doesn't become CR CR LF.
    if (line.ends_with('\r')) line.remove_suffix(1);
    view.append(line);
    view.append("\r\n");
    if (lineFeed == std::string_view::npos) break;
    rest.remove_prefix(lineFeed + 1);
  }
  return view;
}

}  // namespace tarnwell
