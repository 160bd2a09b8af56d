// An EPUB's own table of contents: the EPUB 3 navigation document or the
// EPUB 2 NCX, as titled links at their nesting levels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/book_links.h"

namespace tarnwell {

struct ContentsLink {
  std::string title;       // UTF-8, blanks collapsed
  int level = 1;           // 1 at the top; each nesting adds one
  bool hasTarget = false;  // false for a heading entry without a link of its own
  BookLink target;
};

// The entries of the navigation document's toc (the nav element whose
// epub:type is "toc", else its first nav), in document order. `entry` is the
// document's name in the book, which its links are relative to. Never fails:
// a document without one gives no entries.
std::vector<ContentsLink> ReadNavigationContents(std::string_view entry, std::string_view bytes);

// The navPoints of an NCX's navMap, in document order. Never fails.
std::vector<ContentsLink> ReadNcxContents(std::string_view entry, std::string_view bytes);

}  // namespace tarnwell
