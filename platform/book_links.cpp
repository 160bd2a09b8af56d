/*
 * Resolves hrefs between a book's files into container entry names by string work alone. A scheme
 * marks the link external; otherwise the fragment and query are split off, and the rest is joined
 * to the base's folder, percent-decoded and normalised segment by segment. A link that is
 * absolute, climbs above the top or resolves to nothing keeps the default kind, kOutside.
 */
#include "platform/book_links.h"

#include <vector>

namespace tarnwell {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "scheme:" as URLs begin, which no relative path does before its first "/".
bool HasScheme(std::string_view href) {
  // "ch1.xhtml" reaches its end without a colon, and in "a/b:c" the "/" stops the scan first, so
  // neither counts as having a scheme.
  if (href.empty() || !IsAsciiLetter(href.front())) return false;
  for (const char c : href) {
    if (c == ':') return true;
    const bool schemeCharacter =
        IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!schemeCharacter) return false;
  }
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A "%" without two hex digits stays as written.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The "i + 2 < size" check keeps both hex digits inside the text: "%41" decodes to "A", while
    // a trailing "%4" or "%zz" is copied as written.
    const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      decoded.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

BookLink ResolveBookLink(std::string_view base, std::string_view href) {
  href = Trimmed(href);
  BookLink link;
  if (HasScheme(href)) {
    link.kind = BookLink::Kind::kExternal;
    return link;
  }
  const auto hash = href.find('#');
  if (hash != std::string_view::npos) {
    link.fragment = PercentDecoded(href.substr(hash + 1));
    href = href.substr(0, hash);
  }
  if (const auto query = href.find('?'); query != std::string_view::npos) {
    href = href.substr(0, query);
  }
  // The link is empty after the cuts when it was only "#note" or "?x", and it then points into
  // base itself.
  if (href.empty()) {
    link.kind = BookLink::Kind::kInside;
    link.entry = std::string(base);
    return link;
  }
  if (href.front() == '/') return link;  // absolute: never a name in the book

  std::vector<std::string> segments;
  const auto folderEnd = base.rfind('/');
  // The base's folder is kept up to its last "/", so "OEBPS/content.opf" contributes "OEBPS/" and
  // a top-level base contributes nothing. Decoding happens before the split, so an encoded "%2F"
  // also separates segments.
  const std::string path =
      (folderEnd == std::string_view::npos ? std::string()
                                           : std::string(base.substr(0, folderEnd + 1))) +
      PercentDecoded(href);
  std::size_t start = 0;
  // The "<=" lets the last segment, which has no "/" after it, be handled. Empty segments from
  // "//" are dropped, as are "." segments. With base "OEBPS/text/ch1.xhtml", the href
  // "../img/a.png" gives OEBPS, text, then ".." pops text, ending "OEBPS/img/a.png".
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view segment(path.data() + start, end - start);
    if (segment == "..") {
      if (segments.empty()) return link;  // climbs out of the book
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.emplace_back(segment);
    }
    start = end + 1;
  }
  if (segments.empty()) return link;
  link.kind = BookLink::Kind::kInside;
  for (const auto& segment : segments) {
    if (!link.entry.empty()) link.entry.push_back('/');
    link.entry += segment;
  }
  return link;
}

}  // namespace tarnwell
