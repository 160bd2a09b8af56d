/*
 * Implements the cursor's reading steps over one text. Next repeats NextParagraph until a
 * paragraph with sentences is found, then runs TakeSentence and Finish. NextParagraph, ReadOnFrom
 * and SeekTo all move nextParagraph_ and clear the paragraph under way. Finish sets chapter_ and
 * reachedClosingWords_, which Next and ChapterAt read later. SeekTo resets the chapter, the
 * closing-words flag and the boundary tracker. It then rereads the sought paragraph from its
 * start.
 */
#include "reading/reading_cursor.h"

#include <utility>

#include "reading/end_of_book.h"
#include "reading/paragraph_reading.h"
#include "reading/reading_places.h"

namespace tarnwell {

ReadingCursor::ReadingCursor(std::string_view plainText, const PronunciationTable& table,
                             std::vector<std::size_t> chapterStarts)
    : text_(plainText), table_(&table), chapterStarts_(std::move(chapterStarts)) {}

ReadingCursor::~ReadingCursor() = default;
ReadingCursor::ReadingCursor(ReadingCursor&&) noexcept = default;
ReadingCursor& ReadingCursor::operator=(ReadingCursor&&) noexcept = default;

std::optional<Utterance> ReadingCursor::Next() {
  // Once an utterance held the closing words, Next gives nothing more until a seek clears the
  // flag.
  if (reachedClosingWords_) return std::nullopt;
  // A blank paragraph leaves paragraph_ empty, so HasMoreSentences is false and the loop moves on
  // to the next paragraph.
  while (!HasMoreSentences()) {
    if (!NextParagraph()) return std::nullopt;
  }
  return Finish(TakeSentence());
}

std::optional<ParagraphPlace> ReadingCursor::NextParagraph() {
  // Both are cleared first, so at the end of the text CurrentParagraph is nullopt, as the header
  // promises.
  paragraph_.reset();
  currentParagraph_.reset();
  const std::size_t start = nextParagraph_;
  const std::string_view paragraph = NextViewParagraph(text_, start);
  if (paragraph.empty()) return std::nullopt;
  // The size includes the paragraph's line feed, so the next call starts just after it.
  nextParagraph_ = start + paragraph.size();
  const bool blank = ParagraphReading::IsBlank(paragraph);
  if (!blank) StartParagraph(start, paragraph);
  currentParagraph_ = ParagraphPlace{start, paragraph.size(), blank};
  return currentParagraph_;
}

void ReadingCursor::StartParagraph(std::size_t start, std::string_view paragraph) {
  paragraph_ = std::make_unique<ParagraphReading>(paragraph);
  paragraphStart_ = start;
  startsParagraph_ = true;
}

bool ReadingCursor::HasMoreSentences() const {
  return paragraph_ && paragraph_->HasMoreSentences();
}

TakenSentence ReadingCursor::TakeSentence() {
  TakenSentence sentence;
  sentence.wrapped = paragraph_->TakeWrappedSentence();
  // std::exchange yields the flag and clears it, so only the first sentence taken from a paragraph
  // is marked as its start.
  sentence.startsParagraph = std::exchange(startsParagraph_, false);
  sentence.endsParagraph = !paragraph_->HasMoreSentences();
  sentence.boundary =
      boundaries_.Next(sentence.wrapped, sentence.startsParagraph, sentence.endsParagraph);
  const SourceSpan source = paragraph_->LastSentenceSource();
  // The splitter gives places within the paragraph. Adding the paragraph's start turns them into
  // places in the whole text: a paragraph at 100 with source [3, 20) gives [103, 120).
  sentence.place = {paragraphStart_ + source.begin, paragraphStart_ + source.end};
  return sentence;
}

Utterance ReadingCursor::Finish(TakenSentence sentence) {
  Utterance utterance;
  // chapter_ is copied into the utterance only after FinishUtterance has run, so the utterance
  // records the number as it stands after its own sentence.
  utterance.markup = FinishUtterance(sentence.wrapped, chapter_, *table_, &utterance.firedRows);
  utterance.wrapped = std::move(sentence.wrapped);
  utterance.chapter = chapter_;
  utterance.place = sentence.place;
  utterance.boundary = sentence.boundary;
  // This is set from every finished utterance, so a seek followed by Finish also sets it.
  reachedClosingWords_ = HoldsEndOfBook(utterance.markup);
  return utterance;
}

void ReadingCursor::ReadOnFrom(std::size_t position) {
  paragraph_.reset();
  currentParagraph_.reset();
  nextParagraph_ = position;
}

std::optional<TakenSentence> ReadingCursor::SeekTo(std::size_t position) {
  chapter_ = ChapterAt(position);
  reachedClosingWords_ = false;
  boundaries_ = BoundaryTracker();
  // A seek always rereads its paragraph from the start, so the sentences are split just as a
  // reading through that paragraph would split them.
  const std::size_t start = ParagraphStartAt(text_, position);
  ReadOnFrom(start);
  if (!NextParagraph() || !HasMoreSentences()) return std::nullopt;
  // The sentences before the one sought are taken only to find it; the
  // breaks they leave behind are not this reading's.
  TakenSentence sentence;
  do {
    sentence = TakeSentence();
  } while (sentence.place.end <= position && HasMoreSentences());
  // Sentences taken in the loop advanced the tracker, so a fresh tracker classifies the kept
  // sentence as the first of a reading.
  boundaries_ = BoundaryTracker();
  sentence.boundary =
      boundaries_.Next(sentence.wrapped, sentence.startsParagraph, sentence.endsParagraph);
  return sentence;
}

std::int32_t ReadingCursor::ChapterAt(std::size_t position) const {
  const auto index = IndexAt(chapterStarts_, position);
  // A position before every chapter start gets chapter 0.
  if (!index) return 0;
  const std::string_view paragraph = NextViewParagraph(text_, chapterStarts_[*index]);
  if (ParagraphReading::IsBlank(paragraph)) return chapter_;
  ParagraphReading heading(paragraph);
  // The heading is finished on a local copy of chapter_, so the cursor's own number and fired rows
  // stay as they were; a blank heading paragraph keeps the current number.
  std::int32_t chapter = chapter_;
  FinishUtterance(heading.TakeWrappedSentence(), chapter, *table_);
  return chapter;
}

}  // namespace tarnwell
