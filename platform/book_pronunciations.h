// What a book says about saying its words, ready for each utterance: the
// phoneme spans that fall in the text it was read from, and the words of the
// book's lexicons that stand there.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/book.h"
#include "reading/tracked_text.h"
#include "reading/word_pronunciation.h"

namespace tarnwell {

class BookPronunciations {
 public:
  // No pronunciations: every word is read as written.
  BookPronunciations() = default;

  // The book's phoneme spans, and the entries of each lexicon in the book's
  // language (or that names none). A lexicon that is not a PLS document is
  // passed over, its words read as written, and noted in Problems().
  explicit BookPronunciations(const Book& book);

  // The pronunciations for an utterance read from `viewText[place.begin,
  // place.end)` (the view's plain text, code page 1252, as the book's
  // positions count it): each span that lies wholly inside, for its own
  // occurrence, first; then each lexicon entry whose spelling stands there
  // as whole words (a spelling in small letters also with a capital first).
  std::vector<WordPronunciation> ForPlace(std::string_view viewText, SourceSpan place) const;

  bool Empty() const { return spans_.empty() && lexiconWords_.empty(); }

  // "<lexicon's name in the book>: <what is wrong>" for each lexicon passed over.
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  struct LexiconWord {
    std::string written;  // code page 1252
    std::string phonemes;
    std::string alphabet;
  };

  void AddLexiconWord(std::string written, const std::string& phonemes,
                      const std::string& alphabet);

  std::vector<PronunciationSpan> spans_;
  // By the spelling's first word, the entries whose spelling starts with it.
  std::unordered_map<std::string, std::vector<LexiconWord>> lexiconWords_;
  std::vector<std::string> problems_;
};

}  // namespace tarnwell
