#include "reading/view_reading.h"

#include <utility>

#include "reading/paragraph_reading.h"

namespace tarnwell {

std::vector<std::string_view> ViewParagraphs(std::string_view plainText) {
  std::vector<std::string_view> paragraphs;
  for (std::size_t start = 0;;) {
    const std::string_view paragraph = NextViewParagraph(plainText, start);
    if (paragraph.empty()) return paragraphs;
    paragraphs.push_back(paragraph);
    start += paragraph.size();
  }
}

bool ReadViewText(std::string_view plainText, const PronunciationTable& table,
                  const std::function<void(const Utterance&)>& speak) {
  std::int32_t chapter = 0;
  BoundaryTracker boundaries;
  for (std::string_view paragraph : ViewParagraphs(plainText)) {
    if (ParagraphReading::IsBlank(paragraph)) continue;
    const auto paragraphStart = static_cast<std::size_t>(paragraph.data() - plainText.data());
    ParagraphReading reading(paragraph);
    bool startsParagraph = true;
    while (reading.HasMoreSentences()) {
      Utterance utterance;
      utterance.wrapped = reading.TakeWrappedSentence();
      utterance.boundary = boundaries.Next(utterance.wrapped, std::exchange(startsParagraph, false),
                                           !reading.HasMoreSentences());
      const SourceSpan source = reading.LastSentenceSource();
      utterance.place = {paragraphStart + source.begin, paragraphStart + source.end};
      utterance.markup = FinishUtterance(utterance.wrapped, chapter, table, &utterance.firedRows);
      utterance.chapter = chapter;
      speak(utterance);
      if (HoldsEndOfBook(utterance.markup)) return true;
    }
  }
  return false;
}

}  // namespace tarnwell
