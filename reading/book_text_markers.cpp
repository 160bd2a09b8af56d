/*
 * Converts book text to the pipeline's marker form and back: MarkBookText swaps "<", ">" and "&"
 * for marker bytes one for one, and SpellBookMarkersAsEntities later expands each marker into an
 * XML entity.
 */
#include "reading/book_text_markers.h"

namespace tarnwell {

std::string MarkBookText(std::string_view bookText) {
  std::string marked(bookText);
  for (char& c : marked) {
    switch (c) {
      case '<':
        c = kBookLessThan;
        break;
      case '>':
        c = kBookGreaterThan;
        break;
      case '&':
        c = kBookAmpersand;
        break;
      // A marker byte already in the book would later be spelled as an entity, so it becomes 0x7F
      // instead.
      case kBookLessThan:
      case kBookGreaterThan:
      case kBookAmpersand:
        c = '\x7F';
        break;
      default:
        break;
    }
  }
  return marked;
}

std::string SpellBookMarkersAsEntities(std::string_view markup) {
  std::string spelled;
  spelled.reserve(markup.size());
  for (const char c : markup) {
    switch (c) {
      case kBookLessThan:
        spelled += "&lt;";
        break;
      case kBookGreaterThan:
        spelled += "&gt;";
        break;
      case kBookAmpersand:
        spelled += "&amp;";
        break;
      default:
        spelled += c;
    }
  }
  return spelled;
}

}  // namespace tarnwell
