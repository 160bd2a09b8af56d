/*
 * Finds the places a reading can go on from. ParagraphStartAt finds the line feed before a
 * position. SentenceStarts runs a separate ReadingCursor over one paragraph, so its starts match
 * the reader's own split. SkipFrom walks paragraph by paragraph and uses NeighbourStart inside
 * each, until one yields a place or the text runs out. IndexAt picks the chapter start at or
 * before a place for ReadingCursor::ChapterAt.
 */
#include "reading/reading_places.h"

#include <algorithm>

#include "reading/pronunciation_table.h"
#include "reading/reading_cursor.h"
#include "reading/view_reading.h"

namespace tarnwell {

std::size_t ParagraphStartAt(std::string_view plainText, std::size_t position) {
  if (plainText.empty()) return 0;
  // Example with "ab\ncd": position 5 searches back from 4, finds the line feed at 2 and returns
  // 3. Position 2, the line feed itself, searches from 1, finds none and returns 0.
  position = std::min(position, plainText.size());
  // The line feed that ends the paragraph before: none at or after `position`
  // counts, as `position` may be a paragraph's own line feed.
  const std::size_t lineFeed = position == 0 ? plainText.npos : plainText.rfind('\n', position - 1);
  return lineFeed == plainText.npos ? 0 : lineFeed + 1;
}

std::vector<std::size_t> SentenceStarts(std::string_view plainText, std::size_t paragraphStart) {
  // Only sentences are taken, never finished: the table is not consulted.
  ReadingCursor sentences(plainText, ListedPronunciationTable());
  sentences.ReadOnFrom(paragraphStart);
  // A blank paragraph, or a start past the end, leaves the cursor with no sentences, so the list
  // below stays empty.
  sentences.NextParagraph();
  std::vector<std::size_t> starts;
  while (sentences.HasMoreSentences()) starts.push_back(sentences.TakeSentence().place.begin);
  return starts;
}

namespace {

// The places of one paragraph for `unit`: its sentences' starts, or its first.
std::vector<std::size_t> PlacesOf(std::string_view plainText, std::size_t paragraphStart,
                                  SkipUnit unit) {
  std::vector<std::size_t> starts = SentenceStarts(plainText, paragraphStart);
  // For paragraph skips only the first sentence start counts as the paragraph's place.
  if (unit == SkipUnit::kParagraph && starts.size() > 1) starts.resize(1);
  return starts;
}

}  // namespace

std::optional<std::size_t> SkipFrom(std::string_view plainText, std::size_t place, SkipUnit unit,
                                    bool forward) {
  std::size_t paragraph = ParagraphStartAt(plainText, place);
  for (;;) {
    // The first paragraph that offers a neighbour wins. A blank paragraph offers none, so the loop
    // passes over it.
    if (const auto found = NeighbourStart(PlacesOf(plainText, paragraph, unit), place, forward)) {
      return found;
    }
    if (forward) {
      // The next paragraph starts right after this one's line feed; a length of 0 means the text
      // has ended.
      const std::size_t length = NextViewParagraph(plainText, paragraph).size();
      if (length == 0) return std::nullopt;
      paragraph += length;
    } else {
      if (paragraph == 0) return std::nullopt;
      // paragraph - 1 is the previous paragraph's line feed, which ParagraphStartAt maps to that
      // paragraph's start.
      paragraph = ParagraphStartAt(plainText, paragraph - 1);
    }
  }
}

std::optional<std::size_t> NeighbourStart(const std::vector<std::size_t>& starts, std::size_t place,
                                          bool forward) {
  if (forward) {
    // upper_bound finds the first start strictly after place. Going back, lower_bound and the one
    // before it give the last start strictly before place. With {0, 12, 30} and place 12, forward
    // gives 30 and back gives 0.
    const auto after = std::upper_bound(starts.begin(), starts.end(), place);
    if (after == starts.end()) return std::nullopt;
    return *after;
  }
  const auto atOrAfter = std::lower_bound(starts.begin(), starts.end(), place);
  if (atOrAfter == starts.begin()) return std::nullopt;
  return *std::prev(atOrAfter);
}

std::optional<std::size_t> IndexAt(const std::vector<std::size_t>& starts, std::size_t place) {
  const auto after = std::upper_bound(starts.begin(), starts.end(), place);
  if (after == starts.begin()) return std::nullopt;
  // The count of starts at or before place, minus one. With {0, 100, 250} and place 100,
  // upper_bound points at 250, index 2, so the result is 1.
  return static_cast<std::size_t>(after - starts.begin()) - 1;
}

}  // namespace tarnwell
