/*
 * Turns a reading of a text into an audio-book plan. ReadViewText calls back once per utterance.
 * PlanBuilder groups consecutive utterances with the same key into parts and moves the pause at
 * each cut onto the part before. The two PlanAudioBook overloads differ in the key and the name:
 * the chapter number with heading names, or the count of contents places reached with their
 * titles. Finish names the parts left unnamed after the book. PlanBookFile picks between the
 * overloads by the book's format.
 */
#include "tools/export/audio_book_plan.h"

#include <algorithm>
#include <utility>

#include "platform/book_file.h"
#include "platform/book_pronunciations.h"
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
  // Searches back from position − 1, so a newline right at `position` is not taken as the
  // paragraph's start. For "ab\ncd\nef" at 3: before = 2, start = 3, end = 5, giving "cd".
  const std::size_t before = viewText.rfind('\n', position == 0 ? 0 : position - 1);
  const std::size_t start = position == 0 || before == std::string_view::npos ? 0 : before + 1;
  const std::size_t end = viewText.find('\n', position);
  return viewText.substr(start, end == std::string_view::npos ? end : end - start);
}

// Builds the plan utterance by utterance, a new part wherever the part's key
// changes; a part its caller leaves unnamed is named after the book.
class PlanBuilder {
 public:
  explicit PlanBuilder(BookCredits book) { plan_.book = std::move(book); }

  // Adds the utterance, with its pause and the book's pronunciations of its
  // words, to the part `key`; returns the part.
  PlannedChapter& Add(const Utterance& utterance, std::int32_t key,
                      std::vector<WordPronunciation> words = {}) {
    // The reading's pause is computed for every utterance, including one that starts a part.
    int pauseBeforeMs = pauses_.Before(utterance.boundary, utterance.markup);
    // A key that returns after another key starts a new part; parts are cut on changes, not
    // grouped by key.
    if (plan_.chapters.empty() || plan_.chapters.back().number != key) {
      if (!plan_.chapters.empty()) {
        // The pause moves to the previous part and the new part's first utterance gets 0. An 800
        // ms pause before a heading ends the part before it.
        plan_.chapters.back().pauseAfterMs = std::exchange(pauseBeforeMs, 0);
      }
      plan_.chapters.push_back(
          {.number = key, .name = "", .utterances = {}, .pauseAfterMs = 0, .doneWeight = {}});
    }
    PlannedChapter& chapter = plan_.chapters.back();
    // Totals accumulate, and Weight() is read before the push: markups of lengths 10 and 5 give
    // 10, 15.
    chapter.doneWeight.push_back(chapter.Weight() + utterance.markup.size());
    chapter.utterances.push_back({utterance.markup, pauseBeforeMs, std::move(words)});
    return chapter;
  }

  AudioBookPlan Finish(bool endsOnClosingWords) {
    plan_.endsOnClosingWords = endsOnClosingWords;
    for (PlannedChapter& chapter : plan_.chapters) {
      // Any unnamed part takes the title, not only the one before the first chapter.
      if (chapter.name.empty()) chapter.name = plan_.book.title;
    }
    // The builder is emptied; it must not be used after Finish.
    return std::move(plan_);
  }

 private:
  AudioBookPlan plan_;
  ReadingPauses pauses_;
};

// The places the contents lead to, in the order of the text, each with its
// entries' titles.
std::vector<std::pair<std::size_t, std::string>> ContentsPlaces(const std::vector<TocEntry>& toc) {
  // A stable sort keeps contents order among entries at one place. "Part One" and "Chapter 1" both
  // at 500 join as "Part One - Chapter 1".
  std::vector<TocEntry> entries = toc;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TocEntry& a, const TocEntry& b) { return a.position < b.position; });
  std::vector<std::pair<std::size_t, std::string>> places;
  for (const TocEntry& entry : entries) {
    if (!places.empty() && places.back().first == entry.position) {
      places.back().second += " - " + entry.title;
    } else {
      places.emplace_back(entry.position, entry.title);
    }
  }
  return places;
}

}  // namespace

AudioBookPlan PlanAudioBook(std::string_view viewText, BookCredits book,
                            const PronunciationTable& table) {
  PlanBuilder builder(std::move(book));
  const bool closed = ReadViewText(viewText, table, [&](const Utterance& utterance) {
    PlannedChapter& chapter = builder.Add(utterance, utterance.chapter);
    // Only the first utterance that fires a heading names the part; later headings in it change
    // nothing.
    if (chapter.name.empty() && FiredAHeading(utterance, table)) {
      chapter.name = HeadingName(ParagraphAt(viewText, utterance.place.begin));
    }
  });
  return builder.Finish(closed);
}

AudioBookPlan PlanAudioBook(const Book& book, BookCredits credits,
                            const PronunciationTable& table) {
  const std::string viewText = PlainText(book.document);
  const BookPronunciations pronunciations(book);
  const auto places = ContentsPlaces(book.toc);
  PlanBuilder builder(std::move(credits));
  const bool closed = ReadViewText(viewText, table, [&](const Utterance& utterance) {
    // The entries the reading has reached: the part is the last of them.
    const auto reached = std::upper_bound(
        places.begin(), places.end(), utterance.place.begin,
        [](std::size_t position, const auto& place) { return position < place.first; });
    const auto part = static_cast<std::int32_t>(reached - places.begin());
    PlannedChapter& chapter =
        builder.Add(utterance, part, pronunciations.ForPlace(viewText, utterance.place));
    // Part 0 has no entry, so Finish names it after the book.
    if (chapter.name.empty() && part > 0) chapter.name = places[part - 1].second;
  });
  return builder.Finish(closed);
}

AudioBookPlan PlanBookFile(const std::filesystem::path& bookFile, BookFileKinds kinds,
                           std::size_t textLimit, const PronunciationTable& table) {
  const Book book = LoadBook(bookFile, kinds, textLimit);
  BookCredits credits = CreditsFor(book.title, book.author, bookFile);
  // Only EPUB and HTML go by their contents and carry the book's pronunciations; every other
  // format is planned from its plain text by headings.
  if (book.format == BookFormat::kEpub || book.format == BookFormat::kHtml) {
    return PlanAudioBook(book, std::move(credits), table);
  }
  return PlanAudioBook(PlainText(book.document), std::move(credits), table);
}

}  // namespace tarnwell
