#include "reading/paragraph_reading.h"

#include "reading/abbreviations.h"
#include "reading/book_text_markers.h"
#include "reading/pronunciation_pass.h"
#include "reading/text_primitives.h"
#include "reading/voice_wrap.h"

namespace tarnwell {
namespace {

TrackedText ExpandedParagraph(std::string_view paragraph) {
  // Marking keeps every byte in place, so the tracked positions stay those of
  // the paragraph as given.
  TrackedText text(MarkBookText(paragraph));
  ExpandAbbreviations(text);
  return text;
}

}  // namespace

bool ParagraphReading::IsBlank(std::string_view paragraph) {
  return Trim(paragraph).empty();
}

ParagraphReading::ParagraphReading(std::string_view paragraph)
    : text_(ExpandedParagraph(paragraph)),
      sentences_(text_.text()),
      restEnd_(text_.text().size()) {}

std::string_view ParagraphReading::rest() const {
  return std::string_view(text_.text()).substr(restBegin_, restEnd_ - restBegin_);
}

bool ParagraphReading::HasMoreSentences() const {
  for (const char c : rest()) {
    if (!IsBlankByte(c)) return true;
  }
  return false;
}

std::string ParagraphReading::TakeWrappedSentence() {
  // The splitter sees the rest untrimmed; the removal counts from the trimmed rest.
  const std::string_view sentence = sentences_.TrimmedFirstSentence(restBegin_, restEnd_);
  const std::string& text = text_.text();
  while (restBegin_ < restEnd_ && IsBlankByte(text[restBegin_])) ++restBegin_;
  while (restEnd_ > restBegin_ && IsBlankByte(text[restEnd_ - 1])) --restEnd_;
  // A trimmed sentence starts where the trimmed rest does.
  lastSource_ = text_.SourceOf(restBegin_, restBegin_ + sentence.size());
  restBegin_ = std::min(restEnd_, restBegin_ + sentence.size() + 1);
  return WrapSentenceInVoice(sentence);
}

std::string FinishUtterance(std::string_view wrappedSentence, std::int32_t& chapter,
                            const PronunciationTable& table, std::vector<std::size_t>* firedRows) {
  std::string markup(wrappedSentence);
  if (!Trim(markup).empty()) markup = RemoveLineBreaks(markup);
  return SpellBookMarkersAsEntities(ApplyPronunciationRules(markup, chapter, table, firedRows));
}

}  // namespace tarnwell
