// What a listener hears between two utterances of a reading: the kind of
// break, which decides how long the reader stays silent before the second.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

enum class UtteranceBoundary {
  kReadingStart,    // the first utterance of a reading: nothing comes before it
  kDialogueTag,     // words that carry on the quote before them: "Come in," she said.
  kSentence,        // the next sentence of the same paragraph
  kParagraph,       // the first sentence of a paragraph
  kChapterHeading,  // a heading, or the first sentence after one
};

// One utterance's sentence, as the boundary before or after it sees it.
struct SentenceInParagraph {
  std::string_view sentence;  // trimmed, code page 1252, without its voice element
  bool startsParagraph = false;
  bool endsParagraph = false;
};

// True for a heading: a paragraph of one sentence set in capitals, without
// quotes ("CHAPTER XIV", "P R E F A C E").
bool IsHeading(const SentenceInParagraph& sentence);

// The boundary before `current`; `previous` is the utterance spoken before it
// in the same reading, nullopt when `current` starts the reading. A heading on
// either side wins, then a new paragraph; a dialogue tag is a sentence of the
// same paragraph that begins with a lower-case letter after one that ends in
// ,"  !"  or  ?" (the splitter cuts a quote from the words that follow it).
UtteranceBoundary ClassifyBoundary(const std::optional<SentenceInParagraph>& previous,
                                   const SentenceInParagraph& current);

// Follows one reading utterance by utterance, remembering the one before, and
// classifies each boundary. ReadingCursor (every whole reading) and the
// window's read loop use it, so that every reading has the same timeline.
class BoundaryTracker {
 public:
  // The boundary before the sentence just taken from its paragraph, as
  // ParagraphReading::TakeWrappedSentence returned it (in its voice element).
  UtteranceBoundary Next(std::string_view wrappedSentence, bool startsParagraph,
                         bool endsParagraph);

 private:
  std::optional<std::string> previousSentence_;
  bool previousStartsParagraph_ = false;
  bool previousEndsParagraph_ = false;
};

}  // namespace tarnwell
