#include "tools/export/audio_book_plan.h"

#include <algorithm>
#include <utility>

#include "platform/book_file.h"
#include "reading/pronunciation_table.h"
#include "reading/view_reading.h"

namespace tarnwell {
namespace {

bool FiredAHeading(const Utterance& utterance, const PronunciationTable& table) {
  return std::any_of(utterance.firedRows.begin(), utterance.firedRows.end(),
                     [&](std::size_t row) { return table[row].heading; });
}

// The paragraph of the view's text that holds `position`.
std::string_view ParagraphAt(std::string_view viewText, std::size_t position) {
  const std::size_t before = viewText.rfind('\n', position == 0 ? 0 : position - 1);
  const std::size_t start = position == 0 || before == std::string_view::npos ? 0 : before + 1;
  const std::size_t end = viewText.find('\n', position);
  return viewText.substr(start, end == std::string_view::npos ? end : end - start);
}

}  // namespace

AudioBookPlan PlanAudioBook(std::string_view viewText, BookCredits book) {
  AudioBookPlan plan;
  plan.book = std::move(book);
  const PronunciationTable& table = FullPronunciationTable();
  ReadingPauses pauses;
  plan.endsOnClosingWords = ReadViewText(viewText, table, [&](const Utterance& utterance) {
    int pauseBeforeMs = pauses.Before(utterance.boundary, utterance.markup);
    if (plan.chapters.empty() || plan.chapters.back().number != utterance.chapter) {
      if (!plan.chapters.empty()) plan.chapters.back().pauseAfterMs = std::exchange(pauseBeforeMs, 0);
      plan.chapters.push_back({.number = utterance.chapter,
                               .name = "",
                               .utterances = {},
                               .pauseAfterMs = 0,
                               .doneWeight = {}});
    }
    PlannedChapter& chapter = plan.chapters.back();
    if (chapter.name.empty() && FiredAHeading(utterance, table)) {
      chapter.name = HeadingName(ParagraphAt(viewText, utterance.place.begin));
    }
    chapter.doneWeight.push_back(chapter.Weight() + utterance.markup.size());
    chapter.utterances.push_back({utterance.markup, pauseBeforeMs});
  });
  for (PlannedChapter& chapter : plan.chapters) {
    if (chapter.name.empty()) chapter.name = plan.book.title;
  }
  return plan;
}

AudioBookPlan PlanBookFile(const std::filesystem::path& bookFile, BookFileKinds kinds,
                           std::size_t textLimit) {
  const Book book = LoadBook(bookFile, kinds, textLimit);
  return PlanAudioBook(PlainText(book.document), CreditsFor(book.title, book.author, bookFile));
}

}  // namespace tarnwell
