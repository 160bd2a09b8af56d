/*
 * Gathers a book's own pronunciations for speech: its phoneme spans, sorted by where they begin,
 * and the entries of its lexicons in the book's language, kept in code page 1252 and grouped by
 * the first word of their spelling. ForPlace then picks, for one stretch of view text, the spans
 * lying wholly inside it and the lexicon spellings standing there as whole words.
 */
#include "platform/book_pronunciations.h"

#include <algorithm>

#include "platform/pronunciation_lexicon.h"
#include "reading/code_page_1252.h"
#include "reading/text_primitives.h"

namespace tarnwell {
namespace {

// The language's primary subtag in small letters: "en" for "en-GB".
std::string PrimaryLanguage(std::string_view language) {
  std::string primary(language.substr(0, language.find('-')));
  for (char& c : primary) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return primary;
}

bool SameLanguage(std::string_view a, std::string_view b) {
  // A language missing on either side matches anything, so "en-GB" matches "EN" and "", but not
  // "fr".
  return a.empty() || b.empty() || PrimaryLanguage(a) == PrimaryLanguage(b);
}

// The first word of a spelling: up to its first blank.
std::string_view FirstWord(std::string_view text) {
  return text.substr(0, std::min(text.size(), text.find_first_of(" \t")));
}

bool StandsAsWholeWords(std::string_view text, std::size_t begin, std::size_t length) {
  const std::size_t end = begin + length;
  // The end may equal text.size() when the match touches the end, and that counts as a boundary
  // without reading past the text.
  return (begin == 0 || !IsWordCharacter(text[begin - 1])) &&
         (end >= text.size() || !IsWordCharacter(text[end]));
}

// How many times `word` stands as whole words in `text`.
int WholeWordCount(std::string_view text, std::string_view word) {
  int count = 0;
  for (std::size_t pos = text.find(word); pos != text.npos; pos = text.find(word, pos + 1)) {
    if (StandsAsWholeWords(text, pos, word.size())) ++count;
  }
  return count;
}

}  // namespace

// Sorting by begin lets ForPlace find its first span with lower_bound; stability keeps the book's
// order among spans that begin at the same place.
BookPronunciations::BookPronunciations(const Book& book) : spans_(book.pronunciations) {
  // A span nested in another is listed before it, as it ends first.
  std::stable_sort(
      spans_.begin(), spans_.end(),
      [](const PronunciationSpan& a, const PronunciationSpan& b) { return a.begin < b.begin; });
  for (const PronunciationLexicon& file : book.lexicons) {
    const std::optional<PronunciationLexiconContents> lexicon =
        ParsePronunciationLexicon(file.bytes);
    if (!lexicon) {
      problems_.push_back(file.name +
                          ": it is not a pronunciation lexicon, so its words are read as written");
      continue;
    }
    // A language on the link to the lexicon overrides the one declared inside it.
    const std::string& language = file.language.empty() ? lexicon->language : file.language;
    if (!SameLanguage(language, book.language)) continue;
    for (const LexiconEntry& entry : lexicon->entries) {
      for (const std::string& grapheme : entry.graphemes) {
        std::optional<std::string> written = Utf8ToCp1252(grapheme);
        // A grapheme that does not convert to code page 1252, or converts to nothing, cannot be
        // matched against the view text and is skipped.
        if (!written || written->empty()) continue;
        // A spelling beginning with a small letter is also stored capitalised, so "whale" matches
        // "Whale" too; the capital form is added first.
        if ((*written)[0] >= 'a' && (*written)[0] <= 'z') {
          std::string capitalised = *written;
          capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
          AddLexiconWord(std::move(capitalised), entry.phonemes, entry.alphabet);
        }
        AddLexiconWord(std::move(*written), entry.phonemes, entry.alphabet);
      }
    }
  }
}

void BookPronunciations::AddLexiconWord(std::string written, const std::string& phonemes,
                                        const std::string& alphabet) {
  // Keying by first word lets ForPlace look up candidates from the single word at each position,
  // while a spelling of several words is still checked against the full text from there.
  std::vector<LexiconWord>& words = lexiconWords_[std::string(FirstWord(written))];
  // The first entry for a spelling wins, as in a lexicon read top to bottom.
  if (std::any_of(words.begin(), words.end(),
                  [&](const LexiconWord& word) { return word.written == written; })) {
    return;
  }
  words.push_back({std::move(written), phonemes, alphabet});
}

std::vector<WordPronunciation> BookPronunciations::ForPlace(std::string_view viewText,
                                                            SourceSpan place) const {
  std::vector<WordPronunciation> words;
  // The place is clipped to the view text, and an empty or inverted place yields nothing.
  place.end = std::min(place.end, viewText.size());
  if (place.begin >= place.end) return words;
  const std::string_view text = viewText.substr(place.begin, place.end - place.begin);

  auto span = std::lower_bound(
      spans_.begin(), spans_.end(), place.begin,
      [](const PronunciationSpan& s, std::size_t position) { return s.begin < position; });
  for (; span != spans_.end() && span->begin < place.end; ++span) {
    // This span is skipped rather than ending the loop, because a later span may still end inside
    // the place.
    if (span->end > place.end) continue;
    std::string_view written = viewText.substr(span->begin, span->end - span->begin);
    const std::size_t lead = written.find_first_not_of(" \t");
    if (lead == written.npos || written.find_first_of("\r\n") != written.npos) continue;
    // A span " Ahab " beginning 10 characters into the place becomes "Ahab" at offset 11.
    written = written.substr(lead, written.find_last_not_of(" \t") + 1 - lead);
    const std::size_t offset = span->begin + lead - place.begin;
    if (!StandsAsWholeWords(text, offset, written.size())) continue;
    // Counting whole-word occurrences before the span tells which occurrence in the utterance it
    // belongs to, 0 for the first.
    words.push_back({std::string(written), span->phonemes, span->alphabet,
                     WholeWordCount(text.substr(0, offset), written)});
  }

  if (lexiconWords_.empty()) return words;
  std::vector<const LexiconWord*> found;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Only the start of a word is tried: a non-word character, or one that follows a word
    // character, moves on by one.
    if (!IsWordCharacter(text[pos]) || (pos > 0 && IsWordCharacter(text[pos - 1]))) {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && IsWordCharacter(text[end])) ++end;
    const auto candidates = lexiconWords_.find(std::string(text.substr(pos, end - pos)));
    if (candidates != lexiconWords_.end()) {
      for (const LexiconWord& word : candidates->second) {
        if (text.substr(pos).starts_with(word.written) &&
            StandsAsWholeWords(text, pos, word.written.size()) &&
            std::find(found.begin(), found.end(), &word) == found.end()) {
          found.push_back(&word);
        }
      }
    }
    pos = end;
  }
  for (const LexiconWord* word : found) {
    words.push_back({word->written, word->phonemes, word->alphabet});
  }
  return words;
}

}  // namespace tarnwell
