/*
 * Finds where a markup document's content begins and locates its doctype declaration. PrologEnd
 * skips a UTF-8 byte order mark, blanks, comments and processing instructions. FindDoctype starts
 * there and scans to the doctype's closing '>', stepping over quoted strings and, inside a
 * bracketed internal subset, over comments, so that a '>' in either does not end it. Both give
 * nullopt when something they skip is never closed.
 */
#include "platform/markup_prolog.h"

#include <algorithm>

namespace tarnwell {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDoctype = "<!doctype";

// Past the `close` that ends what opened at `pos` with `open`; npos when none does.
std::size_t PastClose(std::string_view markup, std::size_t pos, std::string_view open,
                      std::string_view close) {
  // The search starts after the opening text, so "<!-->" or "<?>" is not closed by its own
  // characters.
  const auto found = markup.find(close, pos + open.size());
  return found == std::string_view::npos ? found : found + close.size();
}

}  // namespace

bool IsMarkupBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

std::optional<std::size_t> PrologEnd(std::string_view markup) {
  std::size_t pos = markup.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  for (;;) {
    while (pos < markup.size() && IsMarkupBlank(markup[pos])) ++pos;
    const std::string_view rest = markup.substr(pos);
    if (rest.starts_with("<!--")) {
      pos = PastClose(markup, pos, "<!--", "-->");
    } else if (rest.starts_with("<?")) {
      pos = PastClose(markup, pos, "<?", "?>");
    } else {
      return pos;
    }
    if (pos == std::string_view::npos) return std::nullopt;
  }
}

std::optional<MarkupSpan> FindDoctype(std::string_view markup) {
  const auto begin = PrologEnd(markup);
  if (!begin || !StartsWithNoCase(markup.substr(*begin), kDoctype)) return std::nullopt;
  bool inSubset = false;
  for (std::size_t pos = *begin + kDoctype.size(); pos < markup.size();) {
    const char c = markup[pos];
    if (c == '"' || c == '\'') {
      // A quoted string is skipped whole, so a '>' or bracket inside it is not markup.
      pos = PastClose(markup, pos, markup.substr(pos, 1), markup.substr(pos, 1));
    } else if (inSubset && markup.substr(pos).starts_with("<!--")) {
      pos = PastClose(markup, pos, "<!--", "-->");
    } else if (c == '>' && !inSubset) {
      return MarkupSpan{*begin, pos + 1};
    } else {
      // Brackets mark the internal subset, where a '>' ends inner declarations, not the doctype.
      if (c == '[') inSubset = true;
      if (c == ']') inSubset = false;
      ++pos;
    }
    if (pos == std::string_view::npos) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tarnwell
