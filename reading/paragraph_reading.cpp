#include "paragraph_reading.h"

#include "abbreviations.h"
#include "pronunciation_pass.h"
#include "sentence_splitter.h"
#include "text_primitives.h"
#include "voice_wrap.h"

namespace tarnwell {

bool HoldsEndOfBook(std::string_view markup) {
  return ContainsText(EndOfBookPhrase, markup);
}

bool ParagraphReading::IsBlank(std::string_view paragraph) {
  return Trim(paragraph).empty();
}

ParagraphReading::ParagraphReading(std::string_view paragraph)
    : rest_(ExpandAbbreviations(paragraph)) {}

bool ParagraphReading::HasMoreSentences() const {
  return !Trim(rest_).empty();
}

std::string ParagraphReading::TakeWrappedSentence() {
  // The splitter sees the rest untrimmed; the removal counts from the trimmed rest.
  const std::string sentence = Trim(ExtractFirstSentence(rest_));
  rest_ = Trim(rest_);
  DeleteRange(rest_, 1, static_cast<std::int64_t>(sentence.size()) + 1);
  return WrapSentenceInVoice(sentence);
}

std::string FinishUtterance(std::string_view wrappedSentence, std::int32_t& chapter,
                            const PronunciationTable& table, std::vector<std::size_t>* firedRows) {
  std::string markup(wrappedSentence);
  if (!Trim(markup).empty()) markup = RemoveLineBreaks(markup);
  return ApplyPronunciationRules(markup, chapter, table, firedRows);
}

}  // namespace tarnwell
