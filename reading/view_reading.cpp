/*
 * Splits a view's plain text into paragraphs, and reads a whole text by passing each utterance a
 * ReadingCursor yields to a callback.
 */
#include "reading/view_reading.h"

#include <optional>

#include "reading/reading_cursor.h"

namespace tarnwell {

std::vector<std::string_view> ViewParagraphs(std::string_view plainText) {
  std::vector<std::string_view> paragraphs;
  for (std::size_t start = 0;;) {
    const std::string_view paragraph = NextViewParagraph(plainText, start);
    if (paragraph.empty()) return paragraphs;
    paragraphs.push_back(paragraph);
    // Advancing by the paragraph's length lands just past its line feed, where the next paragraph
    // starts.
    start += paragraph.size();
  }
}

bool ReadViewText(std::string_view plainText, const PronunciationTable& table,
                  const std::function<void(const Utterance&)>& speak) {
  ReadingCursor cursor(plainText, table);
  while (const std::optional<Utterance> utterance = cursor.Next()) speak(*utterance);
  return cursor.ReachedClosingWords();
}

}  // namespace tarnwell
