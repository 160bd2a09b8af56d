// What an audio book of a text speaks, chapter by chapter: exactly the
// utterances of a reading from the start of the text, ending after the closing
// words, cut where the chapter number changes, each part named after its
// heading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/book_file.h"
#include "reading/pronunciation_table.h"
#include "speech/reading_pauses.h"
#include "tools/export/book_names.h"

namespace tarnwell {

struct PlannedChapter {
  // The chapter number while it is read; for a book with its own contents,
  // how many of their places the reading has reached.
  std::int32_t number = 0;
  std::string name;                        // UTF-8: "Preface", "Chapter I", ...
  std::vector<TimedUtterance> utterances;  // in order, each with the reading's pause
  // The pause before the next chapter's heading, at the normal pace. It ends
  // this chapter rather than starting the next, so that every chapter (and its
  // chapter mark) starts with its heading's first sound.
  int pauseAfterMs = 0;
  std::vector<std::size_t> doneWeight;  // work done after each utterance, rising
  std::size_t Weight() const { return doneWeight.empty() ? 0 : doneWeight.back(); }
};

struct AudioBookPlan {
  BookCredits book;
  std::vector<PlannedChapter> chapters;
  bool endsOnClosingWords = false;
};

// Reads the view's plain text (code page 1252, CR LF breaks) with the
// pronunciation table (the full one unless told). A chapter heading starts a new chapter: the
// heading is the chapter's first utterance. Every utterance keeps the pause a reading keeps before
// it, but for a chapter's first, whose pause ends the chapter before. A part is named after its
// heading, the paragraph on which a heading row of the table fired ("CHAPTER II" gives "Chapter
// II", "P R E F A C E" gives "Preface"); the text before the first chapter, when no heading heads
// it, after the book's title. The work of an utterance is counted as the
// length of its markup. Never fails; an empty text gives no chapter.
AudioBookPlan PlanAudioBook(std::string_view viewText, BookCredits book,
                            const PronunciationTable& table = FullPronunciationTable());

// The plan of a book that carries its own table of contents (an EPUB, an
// HTML file): as above, but cut where the reading reaches each entry of the
// contents, nested ones too, each part named after its entry (entries that
// lead to one place make one part, their titles joined by " - "); the text
// before the first entry is named after the book. Every utterance carries the
// book's own pronunciations of its words.
AudioBookPlan PlanAudioBook(const Book& book, BookCredits credits,
                            const PronunciationTable& table = FullPronunciationTable());

// The plan of a book file of any format the reader knows (LoadBook), with the
// credits it gives (CreditsFor), opening only `kinds` of file and keeping the
// text up to `textLimit`: an EPUB or an HTML file by its own contents, rich
// and plain text by the chapter headings the reading finds. Throws what
// LoadBook throws.
AudioBookPlan PlanBookFile(const std::filesystem::path& bookFile, BookFileKinds kinds,
                           std::size_t textLimit,
                           const PronunciationTable& table = FullPronunciationTable());

}  // namespace tarnwell
