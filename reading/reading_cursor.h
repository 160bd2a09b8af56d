// One reading of a view's plain text (code page 1252, line breaks as CR LF),
// as a cursor: it hands out the utterances in order, goes on from another
// place when asked, and knows the place and the chapter of each utterance.
// Whole readings take one utterance after the other (Next); the window takes
// the same steps one at a time, with its pump points between them:
//
//   NextParagraph      the paragraph to select (blank ones are skipped)
//   TakeSentence       split off the next sentence and wrap it
//   Finish             make it ready to speak; the chapter number moves here
//
// The cursor keeps views into the text and the table: both must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/pronunciation_table.h"
#include "reading/tracked_text.h"
#include "reading/utterance_boundary.h"
#include "reading/view_reading.h"

namespace tarnwell {

class ParagraphReading;

// A paragraph as NextViewParagraph takes it: [start, start + size) of the text.
struct ParagraphPlace {
  std::size_t start = 0;
  std::size_t size = 0;
  bool blank = false;  // nothing to read: the reading goes on with the next one

  friend bool operator==(const ParagraphPlace&, const ParagraphPlace&) = default;
};

// A sentence split off its paragraph and wrapped in the voice element, not yet
// made ready to speak.
struct TakenSentence {
  std::string wrapped;
  SourceSpan place;  // in the whole text, before abbreviations were spelled out
  UtteranceBoundary boundary = UtteranceBoundary::kReadingStart;
  bool startsParagraph = false;
  bool endsParagraph = false;
};

class ReadingCursor {
 public:
  // Starts before the first paragraph of `plainText`. `chapterStarts`
  // (ascending) are the places of the book's table of contents; a seek takes
  // its chapter number from them (see ChapterAt).
  ReadingCursor(std::string_view plainText, const PronunciationTable& table,
                std::vector<std::size_t> chapterStarts = {});
  ~ReadingCursor();
  ReadingCursor(ReadingCursor&&) noexcept;
  ReadingCursor& operator=(ReadingCursor&&) noexcept;

  // ---- a whole reading

  // The next utterance, made ready to speak; nullopt once the utterance that
  // holds the book's closing words has been given, or at the end of the text.
  std::optional<Utterance> Next();

  // The last utterance finished held the closing words: a whole reading ends
  // there. Cleared by a seek.
  bool ReachedClosingWords() const { return reachedClosingWords_; }

  // ---- the steps of a reading

  // The paragraph after the one read last (or from ReadOnFrom's place):
  // through its line feed, or to the end of the text. nullopt when nothing is
  // left: the end of the text, where the caller decides whether to wait.
  std::optional<ParagraphPlace> NextParagraph();

  // The paragraph taken last, by NextParagraph or a seek; nullopt before the
  // first, at the end of the text and after ReadOnFrom. The window selects it.
  std::optional<ParagraphPlace> CurrentParagraph() const { return currentParagraph_; }

  // True while the paragraph taken last has a sentence left.
  bool HasMoreSentences() const;

  // Splits off the next sentence of the paragraph and classifies the break
  // before it. Only while HasMoreSentences().
  TakenSentence TakeSentence();

  // The taken sentence made ready to speak with the table: the chapter number
  // moves when a heading row fires.
  Utterance Finish(TakenSentence sentence);

  // ---- places

  // The next paragraph is taken from `position` through the next line feed,
  // as the window reads on from its caret; the rest of the paragraph under
  // way is dropped. The breaks between utterances go on as they were.
  void ReadOnFrom(std::size_t position);

  // Goes on from the sentence that holds `position`, or the first after it in
  // its paragraph (the paragraph's last when none follows): it is returned
  // taken, and the reading goes on after it. The reading starts afresh there:
  // its boundary is kReadingStart, and the chapter number becomes
  // ChapterAt(position). nullopt when the paragraph there is blank or past
  // the end: the reading goes on with the next paragraph.
  std::optional<TakenSentence> SeekTo(std::size_t position);

  // The chapter number the reading records for `position`: 0 before the first
  // chapter start; else the number that the first sentence of the paragraph
  // at the last chapter start at or before `position` records, counting from
  // the current number (a start whose line names no chapter keeps it).
  std::int32_t ChapterAt(std::size_t position) const;

  std::int32_t Chapter() const { return chapter_; }
  // The number to count on from, when a reading goes on from a place saved
  // with its chapter.
  void SetChapter(std::int32_t chapter) { chapter_ = chapter; }

 private:
  void StartParagraph(std::size_t start, std::string_view paragraph);

  std::string_view text_;
  const PronunciationTable* table_;
  std::vector<std::size_t> chapterStarts_;
  std::size_t nextParagraph_ = 0;  // where NextParagraph takes the next one
  std::optional<ParagraphPlace> currentParagraph_;
  std::unique_ptr<ParagraphReading> paragraph_;  // its sentences, unless it is blank
  std::size_t paragraphStart_ = 0;
  bool startsParagraph_ = false;  // the next sentence taken is the paragraph's first
  BoundaryTracker boundaries_;
  std::int32_t chapter_ = 0;
  bool reachedClosingWords_ = false;
};

}  // namespace tarnwell
