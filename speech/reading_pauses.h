// The silence the reader keeps between the utterances of a reading: a gap by
// the kind of break before each utterance, merged with the silence elements at
// the edges that face it. Engines cut their own silence from an utterance's
// edges and keep this pause instead, so that it is the same on every engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reading/pronunciation_table.h"
#include "reading/utterance_boundary.h"
#include "reading/word_pronunciation.h"

namespace tarnwell {

// The gap before an utterance at the normal pace, in milliseconds: longer for
// each larger break, none at the start of a reading.
int BoundaryGapMs(UtteranceBoundary boundary);

// Silence elements at the very start and end of an utterance of markup (code
// page 1252): those with nothing spoken between them and the edge (see
// IsSpokenText). Elements in a row add up. An utterance that speaks nothing
// has all its silence at its start.
struct EdgeSilences {
  int leadingMs = 0;
  int trailingMs = 0;

  friend bool operator==(const EdgeSilences&, const EdgeSilences&) = default;
};
EdgeSilences EdgeSilencesOf(std::string_view markupCp1252);

// The pause before each utterance of one reading, in milliseconds at the
// normal pace: the gap of its boundary, or the silence element at the end of
// the utterance before or at the start of this one when that is longer; they
// never add up. Nothing at the start of a reading, so that it starts at once.
class ReadingPauses {
 public:
  int Before(UtteranceBoundary boundary, std::string_view markupCp1252);

 private:
  int previousTrailingMs_ = 0;
};

// How long a pause of `milliseconds` at the normal pace lasts at
// `ratePercent`: every gap and every silence element takes 1/rate of its
// length, so that their order holds at every speed. A rate outside 50..300 %
// is taken as the nearest in range.
int PauseAtRate(int milliseconds, int ratePercent);

// An utterance of a reading with the pause the reader keeps before it.
struct TimedUtterance {
  std::string markup;     // code page 1252, as handed to the engine
  int pauseBeforeMs = 0;  // at the normal pace
  // The book's own pronunciations of its words (SetPronunciationsForNext).
  std::vector<WordPronunciation> words = {};

  friend bool operator==(const TimedUtterance&, const TimedUtterance&) = default;
};

// The utterances of a whole reading of a view's plain text (see ReadViewText),
// each with its pause.
std::vector<TimedUtterance> TimedReading(std::string_view plainText,
                                         const PronunciationTable& table);

}  // namespace tarnwell
