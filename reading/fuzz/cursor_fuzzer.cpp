// Any bytes as a whole view's text: a reading must end, its utterances must
// stand in the text in order, and a seek to any place must find its sentence
// there or after it, never before its paragraph.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reading/pronunciation_table.h"
#include "reading/reading_cursor.h"
#include "reading/reading_places.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwell;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadingCursor cursor(text, ListedPronunciationTable());
  // Two sentences split inside one spelled-out abbreviation both stand on
  // the whole of it, so places may overlap there; they never go back.
  SourceSpan last;
  while (const auto utterance = cursor.Next()) {
    const SourceSpan place = utterance->place;
    if (place.begin < last.begin || place.end < last.end) std::abort();
    if (place.end < place.begin || place.end > size) std::abort();
    last = place;
  }
  // A few places spread over the text, and one past its end.
  for (std::size_t position = 0; position <= size + 1; position += size / 7 + 1) {
    const auto taken = cursor.SeekTo(position);
    if (!taken) continue;
    if (taken->place.end > size) std::abort();
    if (taken->place.begin < ParagraphStartAt(text, position)) std::abort();
    if (taken->boundary != UtteranceBoundary::kReadingStart) std::abort();
  }
  return 0;
}
