// A whole reading of a view's plain text, from its first position, without a
// window: what the reader would hand the speech engine, in order. Every reading
// from start to end (the tools, the tests, the benchmarks, the audio-book
// export) goes through ReadViewText, which takes the utterances from a
// ReadingCursor (reading_cursor.h); a reader that runs its own work between
// the steps takes them from a cursor itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/pronunciation_table.h"
#include "reading/tracked_text.h"
#include "reading/utterance_boundary.h"

namespace tarnwell {

// One sentence of a reading, as spoken and as the steps before made it.
struct Utterance {
  std::string markup;                  // code page 1252, as handed to the engine
  std::string wrapped;                 // the sentence in its voice element, before the table ran
  std::int32_t chapter = 0;            // the chapter number after this utterance
  std::vector<std::size_t> firedRows;  // indexes into the table, in firing order
  // The characters of the view's plain text the sentence was read from
  // (before abbreviations were spelled out), as [begin, end).
  SourceSpan place;
  // The break before this utterance, which decides the pause the reader keeps.
  UtteranceBoundary boundary = UtteranceBoundary::kReadingStart;
};

// The paragraph of a view's plain text that starts at `start`: through the
// next line feed, or to the end of the text when none follows (a book need
// not end with a line break). Empty when `start` is at or past the end:
// nothing is left to read. The window reads its view's text (UTF-16) with
// the same rule as the tools read theirs (code page 1252).
template <typename Char>
std::basic_string_view<Char> NextViewParagraph(std::basic_string_view<Char> plainText,
                                               std::size_t start) {
  if (start >= plainText.size()) return {};
  const std::size_t lineFeed = plainText.find(Char('\n'), start);
  const std::size_t end = lineFeed == plainText.npos ? plainText.size() : lineFeed + 1;
  return plainText.substr(start, end - start);
}

// The paragraphs of a view's plain text, from its start, as NextViewParagraph
// takes them one after the other.
std::vector<std::string_view> ViewParagraphs(std::string_view plainText);

// Reads `plainText` (line breaks as CR LF) from its start, paragraph by
// paragraph, calling `speak` for every utterance; ends after the utterance
// that holds the closing words of the book, or at the end of the text.
// Returns true when the closing words ended the reading.
bool ReadViewText(std::string_view plainText, const PronunciationTable& table,
                  const std::function<void(const Utterance&)>& speak);

}  // namespace tarnwell
