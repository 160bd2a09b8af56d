// A book the listener opens: its text as rich text, and what the file says
// about it (title, author, table of contents, pronunciations). No GUI types.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/rich_document.h"

namespace tarnwell {

enum class BookFormat { kEpub, kRichText, kHtml, kPlainText };

// A place in the table of contents. `position` is where it leads in the view's
// plain text, every line break counted as two characters: the positions the
// view's selection, the bookmarks and the reading use.
struct TocEntry {
  std::string title;  // UTF-8
  int level = 1;      // 1 for the top, 2 for an entry nested in it, ...
  std::size_t position = 0;

  bool operator==(const TocEntry&) const = default;
};

// Text for which the book gives its own phonemes (an EPUB's ssml:ph), as
// positions in the view's plain text like TocEntry's, [begin, end).
struct PronunciationSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string phonemes;  // UTF-8, as the book writes them
  std::string alphabet;  // "ipa", "x-sampa", ... as declared; "" when none is

  bool operator==(const PronunciationSpan&) const = default;
};

// A pronunciation lexicon the book carries (an EPUB's PLS file), unparsed.
struct PronunciationLexicon {
  std::string name;      // its path inside the book
  std::string language;  // the hreflang of a link to it; "" when not given
  std::string bytes;     // the file as stored
};

struct Book {
  BookFormat format = BookFormat::kPlainText;
  RichDocument document;
  std::string title;          // UTF-8; "" when the file names none
  std::string author;         // UTF-8; several authors joined by ", "; "" when unnamed
  std::string language;       // as the file declares it ("en", "en-GB"); "" when it does not
  std::vector<TocEntry> toc;  // in the order the book lists them
  std::vector<PronunciationSpan> pronunciations;  // in reading order
  std::vector<PronunciationLexicon> lexicons;
};

// The most plain-text characters a book the listener opens may hold, a line
// break counted as two: some 13 times Moby-Dick, more than the longest novels,
// and a bound on memory for hostile files. (The reader's own novel keeps
// kBookTextLimit.)
inline constexpr std::size_t kListenerBookTextLimit = std::size_t{16} << 20;

}  // namespace tarnwell
