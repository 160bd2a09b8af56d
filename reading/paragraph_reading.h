// One paragraph of the view, taken apart into the utterances a reading speaks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/end_of_book.h"
#include "reading/pronunciation_table.h"
#include "reading/sentence_splitter.h"
#include "reading/tracked_text.h"

namespace tarnwell {

// A paragraph as the view hands it (from the caret through the line feed),
// read one sentence at a time so that the window can process events between
// the steps of each sentence. The book's own "<", ">" and "&" are kept apart
// from markup all the way (see book_text_markers.h).
class ParagraphReading {
 public:
  // True when the paragraph holds nothing but blanks and line breaks: it is
  // skipped without a sound.
  static bool IsBlank(std::string_view paragraph);

  // Spells out the abbreviations of the whole paragraph; it is not trimmed.
  explicit ParagraphReading(std::string_view paragraph);

  ParagraphReading(const ParagraphReading&) = delete;
  ParagraphReading& operator=(const ParagraphReading&) = delete;

  // True while the rest of the paragraph, trimmed, is not empty.
  bool HasMoreSentences() const;

  // Splits off the next sentence, removes it and the one separator after it
  // from the rest, and returns the sentence wrapped in the voice element.
  // Every call shortens the rest by at least one character; the rest is
  // never copied, so a whole paragraph costs time in proportion to its length.
  std::string TakeWrappedSentence();

  // Where the sentence last taken stands in the paragraph as it was given:
  // the characters it was read from, before abbreviations were spelled out.
  SourceSpan LastSentenceSource() const { return lastSource_; }

  // What is left of the paragraph (abbreviations spelled out).
  std::string_view rest() const;

 private:
  TrackedText text_;
  SentenceCursor sentences_;
  std::size_t restBegin_ = 0;
  std::size_t restEnd_;
  SourceSpan lastSource_;
};

// The wrapped sentence made ready to speak: line breaks removed, then the
// pronunciation table, then the book's own "<", ">" and "&" spelled as
// character entities. `chapter` is updated by a chapter heading; the indexes
// of the rows that fired are appended to `firedRows` when given.
std::string FinishUtterance(std::string_view wrappedSentence, std::int32_t& chapter,
                            const PronunciationTable& table = FullPronunciationTable(),
                            std::vector<std::size_t>* firedRows = nullptr);

}  // namespace tarnwell
