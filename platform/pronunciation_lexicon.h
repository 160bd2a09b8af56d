// A pronunciation lexicon a book carries (PLS, as EPUB 3 uses it): which
// words it tells the voice how to say, and how.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

struct LexiconEntry {
  std::vector<std::string> graphemes;  // UTF-8, the spellings the entry is for
  std::string phonemes;                // UTF-8, as the lexicon writes them
  std::string alphabet;                // the phoneme's own, else the lexicon's

  bool operator==(const LexiconEntry&) const = default;
};

struct PronunciationLexiconContents {
  std::string language;  // its xml:lang; "" when it declares none
  std::vector<LexiconEntry> entries;
};

// The lexemes of a PLS document that give phonemes, each with its first
// phoneme that is not empty (an alias, which gives other words instead, is
// passed over). Nullopt
// when the bytes are not well-formed XML with a PLS lexicon at their root.
// Fetches nothing and expands no entity the document declares.
std::optional<PronunciationLexiconContents> ParsePronunciationLexicon(std::string_view bytes);

}  // namespace tarnwell
